/*
 * Drives one page window's browser control and turns its engine events into updates of the page's
 * shared record and the host's chrome. These events are before-navigate, new window, navigate and
 * document complete, title, progress, status and command state. Popup, hand-off, folder and ad
 * rules go through the host's combined policy. Input handlers stamp lastActionTime, and
 * withinPopupBound measures its age against the popup bound, so a navigation shortly after a
 * click, Enter or bound command counts as the user's. Scroll and refresh timers run through the
 * host's timers and are tracked by running flags. Once closeThisPage sets closing, most handlers
 * return at once.
 */
#include "view/TarnelView.h"

#include "base/CommandIds.h"
#include "base/UrlUtil.h"

#include "app/SettingsStore.h"
#include "lang/Lang.h"
#include "lang/StringIds.h"
#include "view/PageCommands.h"
#include "view/PageUrl.h"
#include "view/ViewHost.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <system_error>

namespace tarnel {

namespace {

constexpr int kFirstOpenLinkCommand = cmd::OpenLink;
constexpr int kLastOpenLinkCommand = cmd::OpenLinkBackground;

// Kinds of work that wait until the page shows.
enum ShownWork { kReloadImages, kBackground, kKillFloating, kBlankAds };

bool textEndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool isScriptUrl(std::string_view url) {
    return textContains(url, "javascript:") || textContains(url, "vbscript:");
}

} // namespace

CTarnelView::CTarnelView(BrowserControl& control, ViewHost& host, const SettingsStore& settings,
                         const Clock& clock)
    : control_(control), host_(host), settings_(settings), clock_(clock) {
    // The per-page values start from the stored defaults; InheritFrom can later replace the
    // download flags and the proxy with the opener's.
    f_.downloadFlags = settings.integer(SettingKey::DefaultProperty);
    // savedDownloadFlags keeps a copy that SetOwnDownloadFlags and ToggleDownloadFlag update
    // together with the live flags.
    f_.savedDownloadFlags = f_.downloadFlags;
    f_.textSize = settings.integer(SettingKey::DefFontSize);
    f_.refreshInterval = settings.integer(SettingKey::AutoRefresh);
    f_.scrollSpeed = settings.integer(SettingKey::SrSpeed);
    f_.scrollAfterLoad = settings.flag(SettingKey::AutoScrollAfterDL);
    f_.webProxyTemplate = settings.text(SettingKey::DefaultWebProxy);
    // Every page starts at the stored text size, which the menu ticks.
    control_.setTextSize(f_.textSize);
}

CTarnelView::~CTarnelView() = default;

std::string CTarnelView::locationUrl() const {
    // exactLocation is set when onBeforeNavigate accepts an address holding \x01 and '@', so the
    // URL recorded then is reported instead of the engine's location.
    return f_.exactLocation ? page().url : control_.locationUrl();
}

// ---------------------------------------------------------------- navigation started by the program

void CTarnelView::InitialNavigation(OpenKind kind, const std::string& url) {
    // Marks the coming navigation as the program's own, which canOpenFolder and
    // handleBeforeNavigate read. The proxy template is reread so a changed setting applies.
    f_.selfNavigation = true;
    f_.webProxyTemplate = settings_.text(SettingKey::DefaultWebProxy);
    if (kind == OpenKind::Home) {
        control_.goHome();
        return;
    }
    // Only a Text open with a non-empty address goes there; any other kind, or empty text, opens
    // about:blank.
    Navigate(kind == OpenKind::Text && !url.empty() ? url : std::string(url::kAboutBlank));
}

void CTarnelView::Navigate(const std::string& url, const std::string& targetFrame, bool noPlain) {
    // The record takes the requested URL before the engine answers, so onBeforeNavigate's
    // fresh-window test (empty URL) and the listed-popup comparison already see it.
    page().url = url;
    f_.selfNavigation = true;
    if (page().active)
        host_.chrome().setAddressBarText(url);
    std::optional<std::string> proxied;
    if (f_.webProxyOn) {
        if (f_.webProxyTemplate.empty())
            f_.webProxyTemplate = settings_.text(SettingKey::DefaultWebProxy);
        // webProxyUrl gives nothing for a non-web address or for one already going through the
        // proxy; such an address falls through to the plain navigation.
        proxied = webProxyUrl(f_.webProxyTemplate, url);
    }
    // With noPlain set, an address the proxy declines is not navigated at all.
    if (proxied)
        control_.navigate(*proxied, targetFrame);
    else if (!noPlain)
        control_.navigate(url, targetFrame);
    // Progress returns to not started (-1) until the engine reports loading.
    page().progress = -1;
}

void CTarnelView::GoBack() {
    // backEnabled and forwardEnabled follow onCommandStateChange, so a step the engine reports as
    // unavailable is never requested.
    if (f_.backEnabled)
        control_.goBack(1);
}

void CTarnelView::GoForward() {
    if (f_.forwardEnabled)
        control_.goForward(1);
}

// ---------------------------------------------------------------- before navigate

bool CTarnelView::withinPopupBound(const std::optional<Clock::time_point>& since) const {
    // No recorded action is never within the bound.
    if (!since)
        return false;
    double seconds = std::chrono::duration<double>(clock_.now() - *since).count();
    // Both ends are open. A zero or negative age fails, and so does an age at or beyond the bound:
    // with a bound of 2, an age of 1.5 passes and 2.0 does not.
    return seconds > 0 && seconds < settings_.popupBoundSeconds();
}

bool CTarnelView::openForeground(int flags) const {
    // The background bit wins over everything else; otherwise the ActiveNew setting or the
    // foreground bit brings the page forward. Flags holding both bits therefore open behind.
    if (flags & kOpenBackground)
        return false;
    return settings_.flag(SettingKey::ActiveNew) || (flags & kOpenForeground);
}

CTarnelView* CTarnelView::findOtherByTargetName(const std::string& name) const {
    auto views = host_.windows().pageViews();
    // Walks the window list from its end, so when several windows share the target name, the last
    // one listed takes the navigation.
    for (auto it = views.rbegin(); it != views.rend(); ++it)
        if (*it != this && (*it)->f_.targetName == name)
            return *it;
    return nullptr;
}

CTarnelView* CTarnelView::findOtherByUrl(const std::string& url) const {
    // Returns the first other window in list order whose record holds exactly this URL; no
    // normalisation is applied.
    for (auto* view : host_.windows().pageViews())
        if (view != this && view->page().url == url)
            return view;
    return nullptr;
}

// A page must never be able to make the desktop open something: only a navigation the user started
// (the program's own, or within the popup bound of a click or Enter) reaches the shell, and only for a
// folder that exists. Anything else is left to the engine.
bool CTarnelView::canOpenFolder(const std::string& url) const {
    if (!f_.selfNavigation && !withinPopupBound(f_.lastActionTime))
        return false;
    auto path = localPathOfFileUrl(url);
    std::error_code ec;
    // The error_code overload keeps a missing or unreadable path from throwing; it simply gives
    // false.
    return path && std::filesystem::is_directory(*path, ec);
}

void CTarnelView::onBeforeNavigate(const NavigationRequest& request, bool& cancel) {
    // A closing page ignores the event and leaves cancel as the engine passed it.
    if (f_.closing)
        return;
    // Frames inside the page navigate on their own; only the lock applies to them.
    if (!request.isMainFrame) {
        if (f_.refreshLock)
            cancel = true;
        return;
    }
    const std::string& url = request.url;
    // location records every main-frame request, including ones cancelled below.
    f_.location = url;
    // Both a \x01 byte and an '@' must be present; either one alone passes without a question.
    if (textContains(url, "\x01") && textContains(url, "@")) {
        // "http://good.example\x01@evil.example" shows one host and loads another.
        if (settings_.flag(SettingKey::ConfirmUnsafePage) &&
            !host_.chrome().askYesNo(url + "\r\n\r\n" + LoadLangString(str::kSpoofedAddress) +
                                     LoadLangString(str::kAskBrowseAnyway))) {
            cancel = true;
            closeThisPage();
            return;
        }
        // Once accepted, the page reports the requested URL through locationUrl instead of what
        // the engine shows.
        f_.exactLocation = true;
        page().url = url;
    }

    const std::string& target = request.targetFrame;
    // A target name containing "No__Name" is skipped, so such a window never records the name or
    // hands its URL to another window.
    if (settings_.flag(SettingKey::UseTargetFrameName) && !target.empty() &&
        !textContains(target, "No__Name")) {
        CTarnelView* named = findOtherByTargetName(target);
        // Only a window whose record has no URL yet gives way; a window already showing a page
        // keeps navigating itself and just records the name.
        if (named && page().url.empty()) {
            // A fresh window for a target that already has one: the existing window takes the URL.
            cancel = true;
            named->Navigate(url);
            closeThisPage();
            return;
        }
        f_.targetName = target;
    }

    handleBeforeNavigate(request, cancel);
    // Cleared here as well because handleBeforeNavigate can return before its own reset, so the
    // program's mark lasts for one navigation only.
    f_.selfNavigation = false;
}

void CTarnelView::markLoadStarting(const std::string& url) {
    page().progress = 0;
    // The status bar and tab icon change only for the active page and for http, file or
    // drive-letter addresses such as "C:\a", whose second character is ':'.
    if (page().active &&
        (textStartsWith(url, "http:") || textStartsWith(url, "file:") || (url.size() > 1 && url[1] == ':'))) {
        host_.chrome().setStatusProgress(0);
        setStateIcon(tabicon::kLoadRequested);
    }
}

void CTarnelView::blockAsPopup(const std::string& url, long progress) {
    // popupClosed makes the rest of handleBeforeNavigate skip the address and show steps, and lets
    // onNavigateComplete close the window on the engine's cancelled page.
    f_.popupClosed = true;
    f_.blockedPopupUrl = url;
    page().progress = progress;
}

bool CTarnelView::sendLinkToNewWindow(const std::string& url, bool hasPostData) {
    // Without a recorded action the navigation is the page's own doing. A navigation carrying post
    // data is never moved to a new window.
    if (!f_.lastActionTime || hasPostData)
        return false;
    if (!withinPopupBound(f_.lastActionTime)) {
        // An action older than the bound is forgotten, so it cannot excuse later navigations.
        f_.lastActionTime.reset();
        return false;
    }
    if (settings_.flag(SettingKey::KillPop) && settings_.flag(SettingKey::KillDupWin)) {
        // With duplicate-window blocking on, an address already open elsewhere brings that window
        // forward instead of opening another one.
        if (CTarnelView* open = findOtherByUrl(url)) {
            host_.windows().activatePageWindow(*open);
            return true;
        }
    }
    bool script = isScriptUrl(url);
    std::size_t hash = url.find('#');
    // A link such as "page.html#part" whose text before '#' begins the current URL is a jump
    // within the document and stays in this page.
    bool sameDocument =
        hash != std::string::npos && textStartsWith(page().url, std::string_view(url).substr(0, hash));
    if (f_.selfNavigation || sameDocument || script || textContains(url, "mailto:")) {
        // Script links keep the open flags, so a window the script then asks for in onNewWindow
        // still uses them.
        if (!script)
            f_.openFlags = 0;
        return false;
    }
    bool foreground = openForeground(f_.openFlags);
    OpenRequest open;
    open.mode = OpenMode::New;
    open.kind = OpenKind::Text;
    open.text = url;
    open.source = this;
    open.activate = foreground;
    // Exactly one of the foreground and background bits is sent; the choice is made here, not by
    // the receiving window.
    open.openFlags = foreground ? kOpenForeground : kOpenBackground;
    open.downloadFlags = f_.downloadFlags;
    host_.windows().openPageWindow(open);
    f_.openFlags = 0;
    // Remembered so that the repeat check in handleBeforeNavigate cancels this URL if it arrives
    // here again within the bound.
    f_.lastBeforeNavigateUrl = url;
    return true;
}

void CTarnelView::handleBeforeNavigate(const NavigationRequest& request, bool& cancel) {
    std::string url = request.url;
    // A locked page refuses every main-frame navigation until Refresh clears the lock.
    if (f_.refreshLock) {
        cancel = true;
        return;
    }
    if (host_.policy().handOffDownload(url)) {
        cancel = true;
        return;
    }
    // Holding Ctrl keeps FTP addresses in the page instead of passing them to the FTP program.
    if (!host_.desktop().ctrlHeld() && (textStartsWith(url, "ftp://") || textStartsWith(url, "ftp.")) &&
        host_.policy().handOffFtp(url)) {
        cancel = true;
        return;
    }
    if (settings_.flag(SettingKey::OpenFolderOut) && !namesAFile(url) && looksLikeFolderUrl(url) &&
        canOpenFolder(url)) {
        // canOpenFolder has already proved that the path exists, so the optional is filled here.
        host_.desktop().openLocalFolder(localPathOfFileUrl(url)->string());
        cancel = true;
        return;
    }

    // A new navigation resets the search texts and the tool-run mark, which lets
    // onDocumentComplete run marked plug-ins again.
    f_.toolsRun = false;
    f_.findText.clear();
    f_.highlightText.clear();
    host_.chrome().setLastRequestedUrl(url);
    url = normalisePageUrl(url);

    if (!f_.downloadFlagsFixed)
        f_.downloadFlags = host_.policy().downloadFlagsForLocality(*this, url, f_.downloadFlags);

    // The same URL again right after the link went elsewhere: a script or a second Enter repeating it.
    if (url == f_.lastBeforeNavigateUrl && withinPopupBound(f_.lastActionTime)) {
        f_.lastBeforeNavigateUrl.clear();
        cancel = true;
        return;
    }
    // Cleared in every case, so only the very next navigation can match.
    f_.lastBeforeNavigateUrl.clear();

    // Moving to a new window is tried when links always open new windows, when the tab is locked,
    // or when an open mode is pending.
    if (settings_.flag(SettingKey::LinkInNewWindow) || host_.windows().tabLocked() || f_.openFlags != 0)
        if (sendLinkToNewWindow(url, request.hasPostData))
            cancel = true;

    // Taken and reset here. The listed check below applies only to the program's own navigation.
    bool selfNavigation = f_.selfNavigation;
    f_.selfNavigation = false;
    const bool killPop = settings_.flag(SettingKey::KillPop);

    bool listedBlock = false;
    // Only a program navigation to the address already in the record is checked against the list,
    // and about:blank never is.
    if (selfNavigation && killPop && settings_.flag(SettingKey::KillListWin) && url != url::kAboutBlank &&
        url == normalisePageUrl(page().url)) {
        if (host_.policy().isPopupListed(url, host_.desktop().ctrlHeld())) {
            if (host_.policy().confirmPopupBlock(url, false)) {
                cancel = true;
                blockAsPopup(url, -1);
                host_.policy().logPopupBlock(url, 2);
                host_.chrome().setStatusText(LoadLangString(str::kPopupListBlocked) + url);
                listedBlock = true;
            }
        } else {
            markLoadStarting(url);
        }
    }

    // The first navigations of a window a page opened: if another page window already shows the URL,
    // bring that one forward instead.
    if (killPop && settings_.flag(SettingKey::KillDupWin) && f_.duplicateCheck > 0 && !f_.popupClosed &&
        f_.openedByPage && url != url::kAboutBlank) {
        // onNewWindow sets duplicateCheck to 1, so only the first qualifying navigation of a
        // page-opened window is compared with the other windows.
        --f_.duplicateCheck;
        CTarnelView* duplicate = nullptr;
        for (auto* view : host_.windows().pageViews()) {
            if (view != this && view->page().url == url) {
                duplicate = view;
                break;
            }
        }
        if (duplicate) {
            cancel = true;
            blockAsPopup(url, -1);
            // Zeroed, not just decremented, so no further duplicate check runs for this window.
            f_.duplicateCheck = 0;
            // The record names the window found, so others can see which page this one duplicated.
            page().duplicateOf = duplicate->id();
            host_.windows().activatePageWindow(*duplicate);
        } else {
            markLoadStarting(url);
        }
    }

    // Any cancellation clears the popup suspicion, so a window cancelled for another reason is not
    // also judged as a popup. Only the listed block closes the window here.
    if (cancel) {
        f_.popupSuspect = false;
        if (listedBlock) {
            closeThisPage();
            return;
        }
    }

    if (f_.popupSuspect) {
        f_.popupSuspect = false;
        // An excepted address passes without a question. Otherwise the user is asked (ask true),
        // and a yes closes the window and logs it as kind 0, automatic.
        if (!host_.policy().isPopupExcepted(url) && host_.policy().confirmPopupBlock(url, true)) {
            cancel = true;
            blockAsPopup(url, -1);
            closeThisPage();
            host_.policy().logPopupBlock(url, 0);
            return;
        }
    }

    // A non-https address drops the secure mark at once; onNavigateComplete sets it again for
    // https from the document's protocol.
    if (!textStartsWith(url, "https"))
        f_.secure = false;
    if (page().active)
        host_.chrome().setSecureIndicator(f_.secure);

    // A blocked popup stops here, so its address never reaches the record, the address bar or the
    // tab.
    if (f_.popupClosed)
        return;
    // A window a page opened learns its address here: the address box and caption follow it when it is
    // activated, not the opener's.
    if (page().url.empty()) {
        page().url = url;
        if (page().active)
            host_.chrome().setAddressBarText(url);
    }
    const int frameFlags = page().openFlags;
    // The same test as openForeground, but made on the open flags the record received from the
    // opener rather than on this view's pending flags.
    const bool bringForward = !(frameFlags & kOpenBackground) &&
                              (settings_.flag(SettingKey::ActiveNew) || (frameFlags & kOpenForeground));
    if (page().activateOnNavigate && bringForward)
        host_.windows().activatePageWindow(*this);
    // Cleared whether or not the window came forward, so only the first navigation can activate
    // it.
    page().activateOnNavigate = false;

    // The first navigation shows the window and adds its tab once; showOnNavigate then stays
    // false.
    if (page().showOnNavigate) {
        host_.windows().showPageWindow();
        host_.windows().addTab();
        if (bringForward)
            host_.windows().activatePageWindow(*this);
        setStateIcon(tabicon::kLoadStarted);
        recalcTabBarIfCompact();
        host_.chrome().postUpdateTabTips();
        page().showOnNavigate = false;
    }
}

// ---------------------------------------------------------------- new window, complete events

void CTarnelView::ShowDeferred(const std::string& url) {
    page().url = url;
    // After the first show, the call only updates the record's URL.
    if (!page().showOnNavigate)
        return;
    // The window itself stays hidden behind the others until it is activated.
    host_.windows().addTab();
    setStateIcon(tabicon::kLoadStarted);
    recalcTabBarIfCompact();
    host_.chrome().postUpdateTabTips();
    page().showOnNavigate = false;
}

BrowserControl* CTarnelView::onNewWindow(bool& cancel) {
    // cancel starts true, so every early return refuses the window; it becomes false only once a
    // new page is ready.
    cancel = true;
    if (f_.closing)
        return nullptr;
    // Ctrl held exempts the window from popup judgement, and judgePopup is asked only when both
    // popup settings are on.
    bool popup = settings_.flag(SettingKey::KillPop) && settings_.flag(SettingKey::KillAutoWin) &&
                 !host_.desktop().ctrlHeld() && host_.policy().judgePopup(*this);
    // This window request uses up the pending action.
    f_.actionPending = false;

    const bool foreground = openForeground(f_.openFlags);
    OpenRequest open;
    // Reuse allows the window manager to hand back an idle blank page, which is why closeThisPage
    // marks the record at once.
    open.mode = OpenMode::Reuse;
    open.kind = OpenKind::Blank;
    open.source = this;
    open.activate = foreground;
    open.openFlags = foreground ? kOpenForeground : kOpenBackground;
    open.downloadFlags = f_.downloadFlags;
    CTarnelView* page = host_.windows().openPageWindow(open);
    if (!page)
        return nullptr;

    // The new view's fields are set directly. popupSuspect makes its first navigation face
    // confirmPopupBlock, and duplicateCheck 1 allows it one duplicate-window check.
    Fields& n = page->f_;
    n.popupSuspect = popup;
    f_.openFlags = 0;
    // The blank-window rule needs to know which window this page opened last and when; the same window
    // handed back twice (a reused blank page) forgets the record.
    PageRecord& self = this->page();
    if (self.lastOpened == page->id()) {
        self.lastOpened = kNoPage;
        self.openedTime = {};
    } else {
        self.lastOpened = page->id();
        self.openedTime = clock_.now();
    }
    n.downloadFlags = f_.downloadFlags;
    n.openedByPage = true;
    n.popupClosed = false;
    n.closing = false;
    n.duplicateCheck = 1;
    // Progress 0 marks the new page as loading before its first event arrives.
    page->page().progress = 0;
    cancel = false;
    // The engine loads the new window into the control returned here.
    return &page->control_;
}

// Closes a window that was never shown, or a page-opened window already blocked as a popup.
void CTarnelView::onNavigationCanceled() {
    if (f_.closing)
        return;
    // What the engine shows for a cancelled navigation is never a page of its own.
    if (!host_.windows().pageWindowVisible() || (f_.popupClosed && f_.openedByPage))
        closeThisPage();
}

void CTarnelView::onNavigateComplete(const std::string& url) {
    if (f_.closing)
        return;
    f_.location = url;
    if ((!host_.windows().pageWindowVisible() || (f_.popupClosed && f_.openedByPage)) && !url.empty()) {
        const std::string& blocked = f_.blockedPopupUrl;
        bool cancelledPage = url == "about:NavigationCanceled" || (!blocked.empty() && url == blocked) ||
                             (!blocked.empty() && textEndsWith(url, "navcancl.htm#" + blocked));
        if (host_.chrome().mainWindowVisible() || cancelledPage) {
            closeThisPage();
            return;
        }
    }
    if (textStartsWith(url, "https")) {
        auto protocol = host_.windows().documentProtocol();
        // A missing protocol text counts as not secure.
        f_.secure = protocol && isSecureProtocolText(*protocol);
        if (page().active)
            host_.chrome().setSecureIndicator(f_.secure);
    }
}

void CTarnelView::checkLockedHomepage() {
    std::string current = host_.desktop().systemStartPage();
    std::string locked = host_.desktop().lockedStartPage();
    // Nothing to do while the system start page matches the locked one.
    if (current == locked)
        return;
    // A system start page reset to about:blank is adopted as the new locked page; any other change
    // is overwritten with the locked page.
    if (current == url::kAboutBlank)
        host_.desktop().setLockedStartPage(current);
    else
        host_.desktop().writeSystemStartPage(locked);
}

void CTarnelView::onDocumentComplete(const std::string& url) {
    if (f_.closing)
        return;
    // The reported location wins over the event's URL, which only fills in an empty location.
    std::string shown = locationUrl();
    if (shown.empty())
        shown = url;
    page().url = normalisePageUrl(shown);

    // shown == page().url holds only when normalising left the address unchanged, so drive paths
    // are not checked against the list here.
    if (settings_.flag(SettingKey::KillPop) && settings_.flag(SettingKey::KillListWin) && !f_.popupClosed &&
        !shown.empty() && shown == page().url &&
        host_.policy().isPopupListed(shown, host_.desktop().ctrlHeld()) &&
        host_.policy().confirmPopupBlock(shown, false)) {
        blockAsPopup(shown, ViewStatus::kFinished);
        closeThisPage();
        host_.policy().logPopupBlock(shown, 2);
        host_.chrome().setStatusText(LoadLangString(str::kPopupListBlocked) + shown);
        return;
    }

    // The engine reports completion of the main document only, so each event finishes the page.
    page().progress = ViewStatus::kFinished;
    if (page().active) {
        std::string clip;
        // BlankMonitorClip 0 is off and 2 offers any clipboard text; other values offer only text
        // isNavigableLink accepts. In every case this happens on about:blank only.
        int monitorClip = settings_.integer(SettingKey::BlankMonitorClip);
        if (page().url == url::kAboutBlank && monitorClip != 0) {
            std::string text = host_.desktop().clipboardText();
            if (monitorClip == 2 || isNavigableLink(text))
                clip = std::move(text);
        }
        // Clipboard text is offered in the address bar in place of the page URL rather than set
        // there.
        if (clip.empty())
            host_.chrome().setAddressBarText(page().url);
        else
            host_.chrome().offerAddressBarText(clip);
        host_.chrome().setStatusProgress(-1);
    }

    if (page().active) {
        // The locked and protected icons come first, and a tab still showing load-started keeps
        // that icon.
        if (host_.windows().tabLocked())
            setStateIcon(tabicon::kLocked);
        else if (host_.windows().tabProtected())
            setStateIcon(tabicon::kProtected);
        else if (page().stateIcon != tabicon::kLoadStarted)
            setStateIcon(tabicon::kPlain);
        StartScrollTimer();
    } else if (page().url != url::kAboutBlank) {
        // An inactive page gets the loaded-in-background icon, except about:blank.
        setStateIcon(tabicon::kLoadedInactive);
    }
    recalcTabBarIfCompact();

    if (settings_.flag(SettingKey::LockHomepage))
        checkLockedHomepage();
    // toolsRun limits marked plug-ins to one run per navigation; handleBeforeNavigate clears it.
    if (settings_.flag(SettingKey::AutoRunExternal) && !f_.toolsRun) {
        host_.policy().runMarkedPlugins(*this);
        f_.toolsRun = true;
    }
    // Image reloading is one of the kinds of work that wait until the page shows; whenShown passes
    // it on with the page's onScreen state.
    if (page().url != url::kAboutBlank && settings_.flag(SettingKey::ReloadUnShownImage))
        whenShown(kReloadImages, [this] { host_.policy().reloadUnshownImages(*this); });
    if (f_.queuedCommand != 0) {
        // A queued command runs once, after the page is brought forward so that the command acts
        // on it.
        int command = f_.queuedCommand;
        f_.queuedCommand = 0;
        host_.windows().activatePageWindow(*this);
        host_.chrome().sendCommand(command);
    }
    if (settings_.flag(SettingKey::AutoSetBG)) {
        // No script means the colour setting gave nothing to apply.
        if (auto script = backgroundColourScript(settings_.text(SettingKey::BGColor)))
            whenShown(kBackground, [this, code = *script] { control_.runScript(code); });
    }
}

void CTarnelView::whenShown(int kind, std::function<void()> work) {
    whenShown_.run(page().onScreen, kind, std::move(work));
}

void CTarnelView::onWindowClosing() {
    // Skipped when closeThisPage has already run, so the window is not closed twice.
    if (!f_.closing)
        closeThisPage();
}

void CTarnelView::closeThisPage() {
    // Setting closing first makes every later engine event for this page return at once.
    f_.closing = true;
    // The record says so at once: the window closes only after this handler returns, and until then an
    // idle blank page must not be handed to the next window a page asks for (or to a typed address).
    page().closing = true;
    host_.windows().closePageWindow();
}

// ---------------------------------------------------------------- title, progress, status, commands

void CTarnelView::setStateIcon(int icon) {
    // The page rules keep the icon in the page's record and show it on the tab.
    host_.windows().setTabImage(icon);
}

void CTarnelView::recalcTabBarIfCompact() {
    // Only tab style 2 needs the tab bar recalculated after an icon or tab change.
    if (settings_.integer(SettingKey::TabStyle) == 2)
        host_.chrome().postRecalcTabBar(0);
}

void CTarnelView::onTitleChange(const std::string& title) {
    if (f_.closing)
        return;
    // The title goes to the page's record; the tab and the captions follow from there, once each.
    host_.windows().setFrameTitle(title);
    // Every title change also compares the location; a different non-empty one replaces the
    // record's URL and, for the active page, the address-bar text.
    const std::string location = locationUrl();
    const bool urlChanged = !location.empty() && location != page().url;
    if (urlChanged)
        page().url = location;
    if (urlChanged && page().active)
        host_.chrome().setAddressBarText(page().url);
    // The tab bar is recalculated on every title change unless AutoTab is set.
    if (!settings_.flag(SettingKey::AutoTab))
        host_.chrome().postRecalcTabBar(0);
}

void CTarnelView::onProgressChange(long progress, long maximum) {
    if (f_.closing)
        return;
    // The old progress is kept to tell below whether loading started or ended.
    const long before = page().progress;
    const long percent = ViewStatus::progressPercent(progress, maximum);
    page().progress = percent;
    if (page().active) {
        host_.chrome().setStatusProgress(static_cast<int>(percent));
        // Progress from 1 to 19 stops auto-scroll; any other value lets StartScrollTimer decide
        // again under its own rules.
        if (percent >= 1 && percent <= 19)
            StopScrollTimer(); // a new page started loading
        else
            StartScrollTimer();
    }

    const int phase = ViewStatus::progressPhase(percent);
    // An unchanged phase icon needs no update, while negative percents always go on to choose a
    // finished icon.
    if (percent >= 0 && phase == page().stateIcon)
        return;
    const int iconBefore = page().stateIcon;
    // An event whose progress and maximum are both 0 is treated as the last one of the load.
    const bool finalEvent = progress == 0 && maximum == 0;
    if (percent >= 0)
        setStateIcon(phase);
    else if (host_.windows().tabLocked())
        setStateIcon(tabicon::kLocked);
    else if (host_.windows().tabProtected())
        setStateIcon(tabicon::kProtected);
    else if (page().stateIcon != tabicon::kLoadStarted) {
        if (page().active)
            setStateIcon(tabicon::kPlain);
        else if (finalEvent && page().url != url::kAboutBlank)
            setStateIcon(tabicon::kLoadedInactive);
    }
    const int iconAfter = page().stateIcon;
    // Recalculated only when progress moved across idle, since the product is at most zero (40
    // then -1 gives -40), and the icon changed across zero too. The long long cast keeps the
    // product from overflowing.
    if (static_cast<long long>(before) * percent <= 0 && iconBefore * iconAfter <= 0 &&
        iconBefore != iconAfter)
        recalcTabBarIfCompact();

    // Focus and ad clean-up run only on that last event.
    if (!finalEvent)
        return;
    if (host_.chrome().mainWindowActive()) {
        // An active blank page puts focus in the address bar for typing; otherwise the page takes
        // focus unless the input bar holds it.
        if (page().active && page().url == url::kAboutBlank)
            host_.chrome().focusAddressBar();
        else if (!host_.chrome().inputBarHasFocus())
            host_.chrome().focusActivePage();
    }
    // Skipped while the tab still shows the load-started icon.
    if (page().stateIcon != tabicon::kLoadStarted) {
        if (settings_.flag(SettingKey::UseFlyingFilter))
            whenShown(kKillFloating, [this] { host_.policy().killFloatingAds(*this); });
        if (settings_.flag(SettingKey::KillBlank) && settings_.flag(SettingKey::UseUrlFilter))
            whenShown(kBlankAds, [this] { host_.policy().blankAds(*this); });
    }
}

void CTarnelView::onStatusTextChange(const std::string& text) {
    if (f_.closing || !page().active)
        return;
    // Nothing is shown when filterStatusText returns no text.
    if (auto shown = status_.filterStatusText(text, settings_.flag(SettingKey::DisScrollText)))
        host_.chrome().setPageStatusText(*shown);
}

void CTarnelView::onCommandStateChange(int command, bool enabled) {
    // Command 2 sets the back state and 1 the forward state; other commands are ignored.
    if (command == 2)
        f_.backEnabled = enabled;
    else if (command == 1)
        f_.forwardEnabled = enabled;
}

// ---------------------------------------------------------------- timers

void CTarnelView::ToggleAutoScroll() {
    f_.autoScrollOn = !f_.autoScrollOn;
    // Turning this page's scroll off keeps the timer while all pages auto-scroll.
    if (f_.autoScrollOn)
        StartScrollTimer();
    else if (!host_.chrome().allPagesAutoScroll())
        StopScrollTimer();
}

void CTarnelView::AllPagesAutoScrollChanged(bool on) {
    // All-pages mode restarts the timer at the paused interval, at which onScrollTimer does not
    // scroll until mouse control picks a shorter interval.
    if (on) {
        StopScrollTimer();
        f_.scrollInterval = ViewStatus::kPausedScrollInterval;
        host_.timers().startScrollTimer(f_.scrollInterval);
        f_.scrollTimerRunning = true;
    } else if (!f_.autoScrollOn) {
        StopScrollTimer();
    }
}

bool CTarnelView::ToggleScrollAfterLoad() {
    f_.scrollAfterLoad = !f_.scrollAfterLoad;
    return f_.scrollAfterLoad;
}

void CTarnelView::MouseSpeedControlChanged(bool mouseControls) {
    // Turning mouse control off restarts a running timer, so its interval is worked out again from
    // the speed alone.
    if (!mouseControls && f_.scrollTimerRunning) {
        StopScrollTimer();
        StartScrollTimer();
    }
}

void CTarnelView::SetScrollSpeed(int speed) {
    f_.scrollSpeed = speed;
    // A running timer restarts at once with the new speed; a stopped one uses it when it next
    // starts.
    if (f_.scrollTimerRunning) {
        StopScrollTimer();
        StartScrollTimer();
    }
}

void CTarnelView::InheritFrom(const CTarnelView* opener, int defaultDownloadFlags) {
    if (opener) {
        const Fields& o = opener->f_;
        f_.downloadFlags = o.downloadFlags;
        f_.savedDownloadFlags = o.savedDownloadFlags;
        f_.webProxyOn = o.webProxyOn;
        f_.webProxyTemplate = o.webProxyTemplate;
    }
    // A negative value, whether from the opener or from the stored default, is replaced by
    // defaultDownloadFlags.
    if (f_.downloadFlags < 0)
        f_.downloadFlags = defaultDownloadFlags;
}

void CTarnelView::SetOwnDownloadFlags(int flags) {
    f_.downloadFlags = flags;
    f_.savedDownloadFlags = flags;
    // downloadFlagsFixed stops handleBeforeNavigate from recomputing the flags by locality.
    f_.downloadFlagsFixed = true;
}

void CTarnelView::ToggleDownloadFlag(int bit) {
    // XOR flips the given bit, so flags 5 toggled with bit 4 give 1; the saved copy follows.
    f_.downloadFlags ^= bit;
    f_.savedDownloadFlags = f_.downloadFlags;
}

void CTarnelView::RunProgramScript(const std::string& code) {
    const int kind = f_.lastClickKind;
    // Clicks during the program's own script see kind 2, and the earlier kind is restored
    // afterwards, so the user's last click kind survives.
    f_.lastClickKind = 2;
    control_.runScript(code);
    f_.lastClickKind = kind;
}

std::optional<double> CTarnelView::SecondsSinceAction() const {
    if (!f_.lastActionTime)
        return std::nullopt;
    // The age in seconds as a double: 1500 ms gives 1.5.
    return std::chrono::duration<double>(clock_.now() - *f_.lastActionTime).count();
}

std::optional<double> CTarnelView::ActionAgeForNewWindow(bool engineSaysUserInitiated) {
    // The engine's word that the user's input (a click, a key, the middle button) asked for this window is
    // a fresh action whether the page opens it through a target=_blank link or through window.open: both
    // are judged alike. The engine grants that word once per input.
    if (engineSaysUserInitiated) {
        f_.actionPending = true;
        f_.lastActionTime = clock_.now();
        return 0.0;
    }
    return SecondsSinceAction();
}

void CTarnelView::StartScrollTimer() {
    if (!(f_.autoScrollOn || host_.chrome().allPagesAutoScroll()) || f_.scrollSpeed == 0 ||
        f_.scrollTimerRunning)
        return;
    // With scroll-after-load on, the timer waits for progress 100 or a negative value. At 60% it
    // returns here, and onProgressChange tries again later.
    if (!(page().progress == 100 || page().progress < 0 || !f_.scrollAfterLoad))
        return;
    // The interval is derived from the seed factor and the speed, and depends on whether mouse
    // control is set.
    f_.scrollInterval = ViewStatus::scrollInterval(settings_.speedSeedFactor(), f_.scrollSpeed,
                                                   settings_.flag(SettingKey::MouseCtrlSpeed));
    host_.timers().startScrollTimer(f_.scrollInterval);
    f_.scrollTimerRunning = true;
}

void CTarnelView::StopScrollTimer() {
    // Stopping a stopped timer does nothing, so repeated stop calls are ignored.
    if (!f_.scrollTimerRunning)
        return;
    host_.timers().stopScrollTimer();
    f_.scrollTimerRunning = false;
}

void CTarnelView::onScrollTimer() {
    if (!(f_.autoScrollOn || host_.chrome().allPagesAutoScroll()))
        return;
    // An interval at or above the paused value only polls without scrolling, and a closing page
    // never scrolls.
    if (f_.scrollInterval < ViewStatus::kPausedScrollInterval && !f_.closing) {
        const int pageDivisor = settings_.integer(SettingKey::AutoScrollPage);
        // scrollAccumulator belongs to this view and is handed to pageScrollStep on each tick.
        // Only a positive step scrolls, and it pages when AutoScrollPage is above 0.
        const int step = ViewStatus::pageScrollStep(
            pageDivisor, host_.timers().scrollGeometry().controlHeight, f_.scrollAccumulator);
        if (step > 0)
            host_.timers().scrollPageBy(step, pageDivisor > 0);
    }
    if (settings_.flag(SettingKey::MouseCtrlSpeed)) {
        // When mouse control yields a new interval, the timer restarts with it and scrollInterval
        // keeps the value.
        if (auto interval =
                ViewStatus::mouseScrollInterval(host_.timers().scrollGeometry(), f_.scrollInterval)) {
            f_.scrollInterval = *interval;
            host_.timers().startScrollTimer(*interval);
            f_.scrollTimerRunning = true;
        }
    }
}

void CTarnelView::SetAutoRefresh(bool on) {
    f_.autoRefreshOn = on;
    // Only a change of state touches the timer, so repeating a call with the same value does
    // nothing.
    if (on && !f_.refreshTimerRunning) {
        // A zero interval would reload the page without pause.
        host_.timers().startRefreshTimer(std::max(f_.refreshInterval, 1));
        f_.refreshTimerRunning = true;
    } else if (!on && f_.refreshTimerRunning) {
        host_.timers().stopRefreshTimer();
        f_.refreshTimerRunning = false;
    }
}

void CTarnelView::onRefreshTimer() {
    if (!f_.autoRefreshOn || f_.closing)
        return;
    // The active page refreshes only when AutoRefreshActive allows it; pages in the background
    // always refresh.
    if (page().active && !settings_.flag(SettingKey::AutoRefreshActive))
        return;
    Refresh();
}

void CTarnelView::Refresh() {
    // A blank page is never reloaded.
    if (page().url == url::kAboutBlank)
        return;
    // A tab with the plain icon is about to change icons, so the compact tab bar is recalculated.
    if (page().stateIcon == tabicon::kPlain)
        recalcTabBarIfCompact();
    setStateIcon(tabicon::kLoadRequested);
    if (textStartsWith(page().url, "res://")) {
        // An error page: go again to the address it failed on.
        Navigate(errorPageReloadUrl(host_.chrome().addressBarText()));
        return;
    }
    // Clearing the lock before reloading lets the refresh pass handleBeforeNavigate, which cancels
    // every navigation while the lock is set.
    f_.refreshLock = false;
    control_.refresh();
}

// ---------------------------------------------------------------- input

bool CTarnelView::ranButtonCommand(MouseButton button) {
    int command = host_.chrome().runButtonCommand(button);
    // Zero means no command is bound to the button.
    if (!command)
        return false;
    // Opening a link through a bound command counts as the user's action, like a click on it.
    if (command >= kFirstOpenLinkCommand && command <= kLastOpenLinkCommand) {
        f_.lastActionTime = clock_.now();
        f_.actionPending = true;
    }
    return true;
}

void CTarnelView::onLeftButtonDown(int x, int y) {
    host_.chrome().setLastClickPoint(x, y);
    if (ranButtonCommand(MouseButton::Left))
        return;
    // The click is recorded only when a rule reads it: new-window links, popup blocking or a
    // locked tab.
    if (settings_.flag(SettingKey::LinkInNewWindow) || settings_.flag(SettingKey::KillAutoWin) ||
        host_.windows().tabLocked()) {
        f_.lastActionTime = clock_.now();
        f_.lastClickKind = 0;
        f_.actionPending = true;
        f_.lastClickPoint = {x, y};
    }
}

void CTarnelView::onRightButtonDown(int x, int y) {
    host_.chrome().setLastClickPoint(x, y);
    if (ranButtonCommand(MouseButton::Right)) {
        f_.capture = true;
        return;
    }
    if (settings_.flag(SettingKey::LinkInNewWindow) || settings_.flag(SettingKey::KillAutoWin) ||
        host_.windows().tabLocked()) {
        f_.lastRightClickTime = clock_.now();
        f_.lastClickKind = 1;
        // A right click records only its own time and leaves no pending action, so it cannot
        // excuse a popup.
        f_.actionPending = false;
    }
}

void CTarnelView::onMiddleButtonDown(int x, int y) {
    host_.chrome().setLastClickPoint(x, y);
    // The middle button is recorded whatever the settings.
    f_.lastActionTime = clock_.now();
    f_.lastClickKind = 0;
    f_.actionPending = true;
    f_.lastClickPoint = {x, y};
}

void CTarnelView::onLeftButtonUp() {
    f_.lastActionTime = clock_.now();
    f_.actionPending = true;
    // Releasing the left button clears the repeat URL, so a second click on the same link is not
    // cancelled as a repeat.
    f_.lastBeforeNavigateUrl.clear();
}

void CTarnelView::onEnterKey() {
    f_.lastActionTime = clock_.now();
    f_.lastClickKind = 0;
    f_.actionPending = true;
}

bool CTarnelView::onCtrlArrowKey(bool next, bool textFieldFocused) {
    // A focused text field keeps Ctrl+arrow for itself; false lets the key go on.
    if (textFieldFocused)
        return false;
    host_.chrome().sendCommand(next ? cmd::NextPage : cmd::PreviousPage);
    return true;
}

} // namespace tarnel
