/*
 * Keeps one record per page (pages_) and the tab order (tabs_), and drives every windowing change
 * through the host's roles; the rules never touch a widget themselves. Opening runs OpenUrl, then
 * findReusablePage or createPage, then AddPageTab and ActivatePage, and ends with the host's
 * navigation. Closing runs ClosePage, which drops the tab, picks the next page to come forward,
 * forgets the record and only then destroys the window. active_, selected_, lastActivated_ and
 * activating_ are shared by activation, closing and refusal, and host calls can re-enter this
 * class, so records are looked up again by id after each such call. Settings are read on every
 * use, and the maximise state is written back after every decision it makes.
 */
#include "frame/PageWindowManager.h"

#include "app/SettingsStore.h"
#include "base/CommandIds.h"
#include "base/UrlUtil.h"
#include "frame/OpenText.h"
#include "frame/TabRules.h"
#include "lang/StringIds.h"

#include <algorithm>
#include <string_view>

namespace tarnel {

namespace {

// Open flag bit that keeps a page behind: it overrides every reason a new or reused page would
// otherwise come forward.
constexpr int kOpenFlagBackground = 4;
// Open flag bit that makes AddPageTab swap the two positions next to the selected tab.
constexpr int kOpenFlagReverse = 8;

} // namespace

// Each queued open-all item opens without a source and without asking to come forward. deferBulk_
// decides whether its navigation waits for activation, and a title is only set when a page
// actually came out.
PageWindowManager::PageWindowManager(PageWindowHost& host, SettingsStore& settings, const Clock& clock)
    : host_(host), settings_(settings), clock_(clock),
      queue_(settings, host.queue(),
             [this](const OpenQueue::Item& item) {
                 PageId page =
                     OpenUrl(item.alwaysNew ? OpenMode::New : OpenMode::ReuseAndNavigate, OpenKind::Text,
                             item.text, kNoPage, false, item.downloadFlags, deferBulk_);
                 if (page != kNoPage && !item.title.empty())
                     SetPageTitle(page, item.title);
             }),
      pageMax_(settings.integer(SettingKey::PageMax)) {}

// Not cached, so a changed setting takes effect on the next call that reads it.
int PageWindowManager::setting(SettingKey key) const {
    return settings_.integer(key);
}

bool PageWindowManager::activateValue() const {
    return setting(SettingKey::ActiveFileNew) != 0;
}

// Called after each PageMaxState decision so the stored setting always matches the in-memory
// state.
void PageWindowManager::syncPageMax() {
    settings_.set(SettingKey::PageMax, pageMax_.storedValue());
}

// Null for an id with no record. The pointer is only used until the next host call that could
// close the page.
PageRecord* PageWindowManager::find(PageId page) {
    const auto it = pages_.find(page);
    return it == pages_.end() ? nullptr : &it->second;
}

const PageRecord* PageWindowManager::Page(PageId page) const {
    const auto it = pages_.find(page);
    return it == pages_.end() ? nullptr : &it->second;
}

// Returns -2, never -1, when the page has no tab or is kNoPage, so callers test >= 0. Example:
// tabs_ {5,7,9} and page 7 give 1.
int PageWindowManager::FindPageTab(PageId page) const {
    const auto it = std::find(tabs_.begin(), tabs_.end(), page);
    return it == tabs_.end() || page == kNoPage ? -2 : static_cast<int>(it - tabs_.begin());
}

// Out of range, negative or past the end, gives kNoPage instead of failing.
PageId PageWindowManager::PageAtTab(int index) const {
    return index >= 0 && index < TabCount() ? tabs_[static_cast<std::size_t>(index)] : kNoPage;
}

// ---------------------------------------------------------------------------------------------------------
// Opening

PageId PageWindowManager::OpenUrl(OpenMode mode, OpenKind kind, const std::string& rawText, PageId source,
                                  bool activate, int downloadFlags, bool deferLoad, TabPlacement placement,
                                  int openFlags) {
    std::string text = CleanOpenText(rawText);
    if (!text.empty()) {
        // A refused scheme, or text taken by another program, opens no page at all.
        if (HoldsRefusedScheme(text) || host_.texts().tryOpenOutside(text))
            return kNoPage;
        // Only non-empty text is completed; empty text goes to navigatePage as is.
        text = host_.texts().completeBareDomain(text);
    }
    // An unknown source is dropped here, which lets findReusablePage dereference find(source)
    // without a check.
    if (!find(source))
        source = kNoPage;

    // OpenMode::New never reuses; Reuse and ReuseAndNavigate look for an idle blank page first.
    PageId used = mode != OpenMode::New ? findReusablePage(source, activate) : kNoPage;
    const bool reused = used != kNoPage;
    if (!reused) {
        used = createPage(source, activate, openFlags);
        if (used == kNoPage)
            return kNoPage;
        // The address bar shows the text at once only for a new page the caller wants in front.
        if (activate && !text.empty())
            host_.bars().setAddressText(text);
    }

    PageRecord& page = *find(used);
    page.showOnNavigate = true;
    page.tabInOrder = placement == TabPlacement::InOrder;
    page.progress = kProgressIdle;
    host_.windows().inheritViewSettings(used, source);
    // Reuse mode keeps the page's URL, and the same mode skips navigation below. OpenKind::Home
    // leaves the URL for the view to fill.
    if (mode != OpenMode::Reuse && kind == OpenKind::Text)
        page.url = text;
    else if (mode != OpenMode::Reuse && kind == OpenKind::Blank)
        page.url = url::kAboutBlank;
    // A reused page was already in the tab strip, so it is activated directly here; a new page is
    // activated only after it has a tab.
    if (reused && (tabs_.empty() || activate)) {
        page.active = true;
        ActivatePage(used);
    }
    if (!reused) {
        // A page window has its tab from the moment it exists: a blank page never navigates anywhere the
        // view would see, and a page without a tab can be neither reached nor reused.
        page.openFlags |= openFlags;
        if ((openFlags & kOpenFlagBackground) != 0)
            page.active = false;
        // An index of -1 and an empty title let the NewSequence setting and the reverse flag place
        // the tab.
        AddPageTab(used, -1, {});
        if (PageRecord* made = find(used); made && made->active)
            ActivatePage(used);
        // The host calls made while activating can close the page; then the caller gets kNoPage
        // rather than an id with no record.
        if (!find(used))
            return kNoPage;
    }
    // -1 means the page keeps the download flags it inherited from the source or the frame's
    // defaults.
    if (downloadFlags != -1)
        host_.windows().setPageDownloadFlags(used, downloadFlags);
    // Only a freshly created page that did not come forward waits; for example, a page opened in
    // bulk behind the active one loads when first activated.
    if (deferLoad && mode != OpenMode::Reuse && !reused && used != active_)
        host_.windows().deferNavigation(used);
    if (mode != OpenMode::Reuse)
        host_.windows().navigatePage(used, kind, text);
    return used;
}

// Two passes: first the window the source last opened, then the first idle blank tab in tab order.
// Returns kNoPage when neither qualifies.
PageId PageWindowManager::findReusablePage(PageId source, bool activate) {
    // A page that just asked for a new window and got an empty one: that window is the one to fill.
    if (source != kNoPage && setting(SettingKey::FilteBlank) != 0) {
        const PageRecord& src = *find(source);
        if (PageRecord* last = find(src.lastOpened); last && !last->closing) {
            // fresh means the source opened that window less than kBlankReuseWindow ago; an empty
            // URL only counts while it is fresh, while about:blank always counts.
            const bool fresh = clock_.now() - src.openedTime < kBlankReuseWindow;
            if (last->url == url::kAboutBlank || (last->url.empty() && fresh)) {
                last->progress = 0;
                return last->id;
            }
        }
    }
    // Only pages with negative progress are taken, which is the idle state the rest of this class
    // tests with progress < 0; a loading page is skipped.
    for (PageId id : tabs_) {
        PageRecord& page = *find(id);
        // A page with a close on its way would take the navigation down with it.
        if (page.closing || page.progress >= 0)
            continue;
        // The engine's URL is stored in the record, so later passes do not ask again.
        if (page.url.empty())
            page.url = host_.windows().pageControlUrl(id);
        if (page.url == url::kAboutBlank) {
            page.progress = kProgressIdle;
            // A page opened behind stays behind even when it fills an idle blank page ("ActiveNew" off).
            page.activateOnNavigate = activate || setting(SettingKey::ActiveNew) != 0;
            if (!page.activateOnNavigate && id != active_)
                host_.windows().keepPageBehind(id);
            return id;
        }
    }
    return kNoPage;
}

// Ids come from a counter that is never wound back, so an id is never reused, not even after a
// failed creation.
PageId PageWindowManager::createPage(PageId source, bool activate, int openFlags) {
    const PageId id = nextId_++;
    PageWindowCreation how;
    how.source = source;
    how.activate = activate;
    const std::optional<bool> activeMax =
        find(active_) ? std::optional<bool>(host_.windows().isPageWindowMaximised(active_)) : std::nullopt;
    how.maximised = pageMax_.decideNewPageMaximised(activeMax);
    syncPageMax();
    // A page opened behind an existing active page starts hidden; the first page, or one asked to
    // come forward, is shown at once.
    how.visible = activate || !activeMax;

    PageRecord& page = pages_[id];
    page.id = id;
    page.activateRequest = activate;
    // forceActiveNew_ is set only while refuseActivation opens its replacement blank page.
    page.active = tabs_.empty() || setting(SettingKey::ActiveNew) != 0 || activate || forceActiveNew_;
    // A page opened behind is behind from its first moment: its window is shown behind the others even when
    // it is the first one (pages restored before the page that was in front).
    if ((openFlags & kOpenFlagBackground) != 0)
        page.active = false;
    // On failure the record goes too, so no id is left without a window.
    if (!host_.windows().createPageWindow(id, how)) {
        pages_.erase(id);
        return kNoPage;
    }
    // Observers hear of the page only once its window exists.
    notify([id](PageObserver& o) { o.pageOpened(id); });
    return id;
}

// Example: tabs {A,B,C,D} with from 0 and to 2 become {B,C,A,D}. Every index from the lower end
// onward shifts, hence renumbering from min(from, to).
void PageWindowManager::MoveTab(int from, int to) {
    const int count = TabCount();
    if (from < 0 || from >= count || to < 0 || to >= count || from == to)
        return;
    PageId moved = tabs_[static_cast<size_t>(from)];
    tabs_.erase(tabs_.begin() + from);
    tabs_.insert(tabs_.begin() + to, moved);
    if (setting(SettingKey::ShowIndex))
        renumberTabs(std::min(from, to));
    host_.tabs().postUpdateTabTips();
    notify([moved, from, to](PageObserver& o) { o.tabMoved(moved, from, to); });
}

// Returns the new tab index, the existing index when the page already has a tab (so a second call
// changes nothing), or -2 without a record.
int PageWindowManager::AddPageTab(PageId pageId, int index, const std::string& title) {
    PageRecord* page = find(pageId);
    if (!page)
        return -2;
    if (const int existing = FindPageTab(pageId); existing >= 0)
        return existing;

    const int count = TabCount();
    // cur is -1 when nothing is selected, because -2 is raised to -1.
    const int cur = std::max(FindPageTab(selected_), -1);
    const bool reverse = (page->openFlags & kOpenFlagReverse) != 0;
    // Sequence 0 appends at the end, 1 goes after the selected tab and 2 at its place; reverse
    // swaps the two choices. Any other value uses the caller's index. Example: 4 tabs with the
    // selection at 1 and sequence 1 give pos 2. A page marked tabInOrder always uses sequence 0,
    // so index is then ignored.
    const int sequence = page->tabInOrder ? 0 : setting(SettingKey::NewSequence);
    int pos = index;
    switch (sequence) {
    case 0:
        pos = reverse ? cur : count;
        break;
    case 1:
        pos = reverse ? cur : cur + 1;
        break;
    case 2:
        pos = reverse ? cur + 1 : cur;
        break;
    default:
        break;
    }
    // Keeps pos inside 0..count; a caller index of -1 with an unknown sequence becomes 0.
    pos = std::clamp(pos, 0, count);

    if (!title.empty() && page->title.empty())
        page->title = title;
    tabs_.insert(tabs_.begin() + pos, pageId);
    host_.tabs().insertTab(pos, pageId);

    // The selection stays on the page it was on unless the new page is to come forward.
    if (page->active) {
        selected_ = pageId;
        host_.tabs().selectTab(pos);
    } else if (selected_ != kNoPage) {
        host_.tabs().selectTab(FindPageTab(selected_));
    }

    host_.tabs().postRecalcTabBar(1);
    if (TabCount() <= 2)
        host_.bars().refreshNavigationBar();
    // Tabs from pos onward have new indexes, so their titles are redrawn.
    if (sequence != 0)
        renumberTabs(pos);
    return pos;
}

// Opening with OpenMode::Reuse takes an idle blank page or a new one without navigating it,
// leaving the caller to fill it.
PageId PageWindowManager::PanelTargetPage(bool newWindowSetting, bool ctrlHeld) {
    if (find(active_) && !newWindowSetting && !ctrlHeld)
        return active_;
    return OpenUrl(OpenMode::Reuse, OpenKind::Home, {}, kNoPage, false);
}

PageId PageWindowManager::OpenDialogTarget(bool inNewWindow) {
    if (find(active_) && !inNewWindow)
        return active_;
    return OpenUrl(OpenMode::Reuse, OpenKind::Home, {}, kNoPage, false);
}

// ---------------------------------------------------------------------------------------------------------
// Closing

bool PageWindowManager::ClosePage(PageId pageId) {
    // Returns false when there is no record, when the user refuses to close a locked page, or when
    // the last tab is a blank page that KeepOnePage keeps.
    PageRecord* page = find(pageId);
    if (!page)
        return false;
    // A refused close leaves the page an ordinary open page again, so later close-all passes see it.
    if (page->locked && setting(SettingKey::ConfirmCloseLock) != 0 &&
        !host_.questions().askYesNo(str::kAskCloseLocked)) {
        page->closing = false;
        return false;
    }
    const int n = TabCount();
    const int idx = FindPageTab(pageId);
    if (setting(SettingKey::KeepOnePage) != 0 && n == 1 && idx == 0 && page->url == url::kAboutBlank) {
        page->closing = false;
        return false;
    }

    // Only a page with a tab touches the strip and the undo-close list.
    if (idx >= 0) {
        tabs_.erase(tabs_.begin() + idx);
        host_.tabs().removeTab(idx);
        if (setting(SettingKey::ShowIndex) != 0)
            renumberTabs(idx);
        // A window closed before it had an address (a blocked popup) has nothing to reopen.
        if (!page->url.empty() && page->url != url::kAboutBlank) {
            undo_.push(page->url, page->title);
            host_.bars().rebuildUndoCloseMenu();
        }
        host_.tabs().postRecalcTabBar(setting(SettingKey::AutoTab) != 0 ? 1 : 0);
        host_.tabs().postUpdateTabTips();
    }
    if (page->isProtected)
        --protectedCount_;
    // The closing page was the only tab, so the bars no longer describe any page.
    if (n == 1 && idx >= 0) {
        host_.bars().setAddressText({});
        host_.bars().refreshNavigationBar();
    }

    const bool hasDuplicate = FindPageTab(page->duplicateOf) >= 0;
    // Only the page in front hands the front on: a window closed behind the others (a blocked popup, a
    // duplicate whose original has already come forward) leaves the front where it is.
    if (idx >= 0 && (active_ == pageId || (hasDuplicate && active_ != page->duplicateOf))) {
        const PageId next = nextActiveAfterClose(*page, idx);
        if (next != kNoPage) {
            // pendingNextActive_ stays set until the window is destroyed, so activations the
            // window system reports meanwhile for another page leave the tab selection alone.
            pendingNextActive_ = next;
            ActivatePage(next);
        }
    }

    // Observers get the record before it is erased.
    notify([page](PageObserver& o) { o.pageClosed(*page); });
    // The record and every reference to it go before the window is destroyed, so any activation
    // the host reports while destroying finds no record for this id.
    forget(pageId);
    host_.windows().destroyPageWindow(pageId);
    pendingNextActive_ = kNoPage;

    // KeepOnePage replaces the last closed page with a new blank one.
    if (tabs_.empty()) {
        host_.bars().setStatusText({});
        host_.windows().setPageCaption(kNoPage, {});
        if (setting(SettingKey::KeepOnePage) != 0)
            RunCommand(cmd::NewBlankPage);
    }
    return true;
}

// Example: tabs A B C D, closing C at 2 leaves A B D. CloseSequence 0 gives D, 1 gives D (index
// 2), 2 gives B. Closing the last tab D with sequence 1 gives kNoPage, and so does any sequence
// once no tab is left.
PageId PageWindowManager::nextActiveAfterClose(const PageRecord& page, int removedIndex) const {
    if (FindPageTab(page.duplicateOf) >= 0 && setting(SettingKey::ActiveNew) != 0)
        return page.duplicateOf;
    switch (setting(SettingKey::CloseSequence)) {
    case 0:
        return PageAtTab(std::max(TabCount() - 1, 0));
    case 1:
        return PageAtTab(removedIndex); // the right neighbour; none after the last tab
    case 2:
        return PageAtTab(std::max(removedIndex - 1, 0));
    default:
        return kNoPage;
    }
}

// The stored password is overwritten with zeros before its entry is erased.
void PageWindowManager::forget(PageId page) {
    pages_.erase(page);
    if (auto it = passwords_.find(page); it != passwords_.end()) {
        std::fill(it->second.begin(), it->second.end(), '\0');
        passwords_.erase(it);
    }
    for (PageId* ref : {&selected_, &active_, &lastActivated_, &targetPage_})
        if (*ref == page)
            *ref = kNoPage;
}

// ---------------------------------------------------------------------------------------------------------
// Activation

bool PageWindowManager::ActivatePage(PageId pageId, ActivationSource source) {
    // activating_ holds the page this class is bringing forward, so the window system's echo of
    // that same activation returns at once.
    if (source == ActivationSource::Framework && pageId == activating_)
        return true; // the window system echoing the activation this call is making
    PageRecord* page = find(pageId);
    if (!page)
        return false;
    if (page->progress == kProgressFinished)
        page->progress = kProgressIdle;

    // The password is asked only when the page is not already the active one.
    if (page->isProtected && pageId != active_) {
        bool wrong = false;
        const bool ok = askPagePassword(*page, wrong);
        page = find(pageId); // the dialog may have let the page close
        if (!page)
            return false;
        if (!ok) {
            refuseActivation(*page, wrong);
            return false;
        }
    }

    // The page is the active one for everything the window side does while it comes forward.
    if (PageRecord* previous = find(active_); previous && previous != page)
        previous->active = false;
    // The old active page loses its flag before the host call, so the window side sees only one
    // active page.
    page->active = true;
    // A framework activation already happened in the window system, so it is not passed back. The
    // outer activating_ is restored to allow nested activations.
    if (source != ActivationSource::Framework) {
        const PageId outer = activating_;
        activating_ = pageId;
        host_.windows().activatePage(pageId);
        activating_ = outer;
        page = find(pageId);
        if (!page)
            return false;
    }
    if (page->url != url::kAboutBlank)
        host_.windows().focusPage(pageId);
    // A repeat activation of the page already in front stops here; a protected page always goes
    // the full way.
    if (!page->isProtected && pageId == lastActivated_ && pageId == active_)
        return true;

    lastActivated_ = active_ = pageId;
    notify([pageId](PageObserver& o) { o.pageActivated(pageId); });
    if (setting(SettingKey::ForbidMainTitle) == 0)
        host_.windows().setPageCaption(pageId, page->shownTitle());
    if (!page->url.empty())
        host_.bars().setAddressText(page->url);

    // The window system picking its own successor while a close has already chosen one must not move the
    // tab selection.
    if (source == ActivationSource::Framework && pendingNextActive_ != kNoPage &&
        pendingNextActive_ != pageId)
        return true;
    if (const int idx = FindPageTab(pageId); idx >= 0) {
        // A tab click has already selected the tab, so selecting it again would look like a second
        // click.
        if (source != ActivationSource::TabClick)
            host_.tabs().selectTab(idx);
        selected_ = pageId;
        refreshTabIcon(*page);
    }
    host_.windows().showPageStatus(pageId);
    return true;
}

// Returns false with wrong left unset when the prompt is cancelled, and sets wrong when the answer
// does not match or the page has no stored password. The prompt always starts empty.
bool PageWindowManager::askPagePassword(const PageRecord& page, bool& wrong) {
    const std::optional<PasswordAnswer> answer = host_.questions().askPassword(PasswordAnswer{});
    if (!answer)
        return false;
    const auto it = passwords_.find(page.id);
    if (it != passwords_.end() && PasswordMatches(answer->password, it->second))
        return true;
    wrong = true;
    return false;
}

void PageWindowManager::refuseActivation(PageRecord& page, bool wrongPassword) {
    if (wrongPassword)
        host_.questions().showMessage(str::kWrongPassword);
    // Whatever comes forward instead goes the full way (caption, tab selection), even the page that was
    // active before the refused one.
    lastActivated_ = page.id;
    // Protected or closing tabs cannot stand in for the refused page.
    const bool anyOpenPage = std::any_of(tabs_.begin(), tabs_.end(), [&](PageId id) {
        const PageRecord& p = *find(id);
        return !p.isProtected && !p.closing;
    });
    if (!anyOpenPage) {
        // Something must be active: a fresh blank page, coming forward whatever "ActiveNew" says.
        forceActiveNew_ = true;
        OpenUrl(OpenMode::New, OpenKind::Blank, {}, kNoPage, false);
        forceActiveNew_ = false;
        host_.bars().focusAddressBar();
        return;
    }
    const int n = TabCount();
    // The walk starts at the refused page's tab, else at the selected tab, else at the last tab.
    int from = FindPageTab(page.id);
    if (from < 0)
        from = FindPageTab(selected_);
    if (from < 0)
        from = n - 1;
    // Walks right and wraps round; k runs to n, so the start comes last and is skipped if it is
    // the refused page. Example: n 4 and from 2 try tabs 3, 0, 1 and 2.
    for (int k = 1; k <= n; ++k) {
        const PageId candidate = tabs_[static_cast<std::size_t>((from + k) % n)];
        if (candidate != page.id && !find(candidate)->closing) {
            ActivatePage(candidate);
            return;
        }
    }
}

// A change in the icon's presence changes the tab's width in the button style, hence the
// recalculation there.
void PageWindowManager::refreshTabIcon(PageRecord& page) {
    const int before = page.stateIcon;
    const int after =
        tabIconOnActivation(before, page.locked, page.isProtected, page.progress < 0,
                            setting(SettingKey::ShowFavIcon) != 0, setting(SettingKey::ShowRead) != 0);
    if (after == before)
        return;
    SetTabImage(page.id, after);
    if (tabIconPresenceChanged(before, after) && setting(SettingKey::TabStyle) == kTabStyleButtons)
        host_.tabs().postRecalcTabBar(0);
}

// Returns false only when the active page is protected and the password was not given; cancelling
// shows no message.
bool PageWindowManager::OnMainWindowRestore() {
    const PageRecord* page = find(active_);
    if (!page || !page->isProtected)
        return true;
    bool wrong = false;
    if (askPagePassword(*page, wrong))
        return true;
    if (wrong)
        host_.questions().showMessage(str::kWrongPassword);
    return false;
}

// ---------------------------------------------------------------------------------------------------------
// Page states

void PageWindowManager::SetTabImage(PageId pageId, int icon) {
    PageRecord* page = find(pageId);
    if (!page)
        return;
    // "ShowRead" shows the already-read icon where the plain one would be; no site icons are known here.
    const std::optional<int> shown = ChooseTabImage(icon, page->stateIcon, setting(SettingKey::ShowRead) != 0,
                                                    setting(SettingKey::ShowFavIcon) != 0, {});
    // ChooseTabImage may decline the change, and then the stored icon and the tab stay as they
    // are.
    if (!shown)
        return;
    page->stateIcon = *shown;
    if (const int idx = FindPageTab(pageId); idx >= 0)
        host_.tabs().tabChanged(idx);
}

// A protected page cannot be locked or unlocked. The icon is swapped only while the page is idle,
// and savedIcon keeps the icon to return to.
void PageWindowManager::ToggleLock(PageId pageId) {
    PageRecord* page = find(pageId);
    if (!page || page->isProtected)
        return;
    page->locked = !page->locked;
    if (page->progress < 0) {
        if (page->locked) {
            page->savedIcon = page->stateIcon;
            SetTabImage(pageId, tabicon::kLocked);
        } else {
            SetTabImage(pageId, page->savedIcon);
        }
    }
    if (setting(SettingKey::TabStyle) == kTabStyleButtons)
        host_.tabs().postRecalcTabBar(0);
}

void PageWindowManager::ToggleMark(PageId pageId) {
    PageRecord* page = find(pageId);
    if (!page)
        return;
    // Marking and unmarking toggle between the marked icon and savedIcon, which lock and protect
    // also use.
    if (page->stateIcon == tabicon::kMarked) {
        SetTabImage(pageId, page->savedIcon);
    } else {
        page->savedIcon = page->stateIcon;
        SetTabImage(pageId, tabicon::kMarked);
    }
}

void PageWindowManager::ToggleProtect(PageId pageId) {
    if (!find(pageId))
        return;
    const bool wasProtected = find(pageId)->isProtected;
    const PasswordAnswer initial = wasProtected ? PasswordAnswer{{}, rememberPassword_}
                                                : PasswordAnswer{rememberedPassword_, rememberPassword_};
    const std::optional<PasswordAnswer> answer = host_.questions().askPassword(initial);
    PageRecord* page = find(pageId);
    // Nothing changes if the prompt was cancelled, or if the page closed or changed its protection
    // while the prompt was open.
    if (!answer || !page || page->isProtected != wasProtected)
        return;

    if (!wasProtected) {
        // An empty password protects nothing.
        if (answer->password.empty())
            return;
        page->isProtected = true;
        passwords_[pageId] = answer->password;
        ++protectedCount_;
        if (page->progress < 0) {
            page->savedIcon = page->stateIcon;
            SetTabImage(pageId, tabicon::kProtected);
        }
    } else {
        if (!PasswordMatches(answer->password, passwords_[pageId])) {
            host_.questions().showMessage(str::kWrongPassword);
            return;
        }
        page->isProtected = false;
        passwords_.erase(pageId);
        --protectedCount_;
        if (page->stateIcon == tabicon::kProtected)
            SetTabImage(pageId, page->savedIcon);
    }
    // Without the remember box ticked nothing of the password is kept.
    rememberPassword_ = answer->remember;
    // The remember choice and password change only on a successful protect or unprotect; the
    // earlier returns keep the previous ones.
    rememberedPassword_ = answer->remember ? answer->password : std::string();
}

// ---------------------------------------------------------------------------------------------------------
// Facts from the view

void PageWindowManager::SetPageUrl(PageId pageId, std::string url) {
    // An unknown id is ignored, as in every setter below.
    if (PageRecord* page = find(pageId))
        page->url = std::move(url);
}

void PageWindowManager::SetPageTitle(PageId pageId, std::string title) {
    PageRecord* page = find(pageId);
    if (!page)
        return;
    page->title = std::move(title);
    // A fixed title stays on the tab and the caption whatever the page calls itself.
    if (page->fixedTitle.empty())
        showTitle(*page);
}

void PageWindowManager::SetFixedTitle(PageId pageId, std::string title) {
    PageRecord* page = find(pageId);
    if (!page)
        return;
    page->fixedTitle = std::move(title);
    showTitle(*page);
}

std::string PageWindowManager::TabTitle(PageId pageId) const {
    const PageRecord* page = Page(pageId);
    if (!page)
        return {};
    // Falls back to the URL when no title is shown. FindPageTab's -2 for a page without a tab goes
    // through to NumberedTabTitle.
    const std::string& text = page->shownTitle().empty() ? page->url : page->shownTitle();
    return NumberedTabTitle(text, FindPageTab(pageId), setting(SettingKey::ShowIndex) != 0);
}

void PageWindowManager::showTitle(const PageRecord& page) {
    // The one road of a title to the tab and the captions.
    if (const int idx = FindPageTab(page.id); idx >= 0)
        host_.tabs().tabChanged(idx);
    // ForbidMainTitle keeps the frame caption free of page titles, here and in ActivatePage.
    if (setting(SettingKey::ForbidMainTitle) == 0)
        host_.windows().setPageCaption(page.id, page.shownTitle());
    notify([id = page.id](PageObserver& o) { o.titleChanged(id); });
}

void PageWindowManager::RemoveObserver(PageObserver& observer) {
    // Removes every registration of the observer; one not registered leaves the list unchanged.
    observers_.erase(std::remove(observers_.begin(), observers_.end(), &observer), observers_.end());
}

void PageWindowManager::OnPageNavigated(PageId pageId) {
    if (find(pageId))
        notify([pageId](PageObserver& o) { o.pageNavigated(pageId); });
}

void PageWindowManager::OnDocumentComplete(PageId pageId) {
    if (find(pageId))
        notify([pageId](PageObserver& o) { o.documentComplete(pageId); });
}

void PageWindowManager::renumberTabs(int from) {
    // A negative start is raised to 0.
    for (int i = std::max(0, from); i < TabCount(); ++i)
        host_.tabs().tabChanged(i);
}

void PageWindowManager::SetOpenFlags(PageId pageId, int flags) {
    PageRecord* page = find(pageId);
    if (!page)
        return;
    // Replaces all flags, unlike OpenUrl, which ORs them in; the background bit only sends back a
    // page that is not the active one.
    page->openFlags = flags;
    if ((flags & kOpenFlagBackground) != 0 && pageId != active_)
        page->active = false;
}

// ---------------------------------------------------------------------------------------------------------
// Child frame window events

void PageWindowManager::OnPageMaximiseCommand() {
    pageMax_.onMaximiseCommand();
    syncPageMax();
}

void PageWindowManager::OnPageRestoreOrMinimiseCommand() {
    // Cascading and tiling restore the windows themselves; that is not the user's restore.
    if (arranging_)
        return;
    pageMax_.onRestoreOrMinimiseCommand();
    syncPageMax();
}

// Returns the fit PageMaxState chose for the resized view, after the new state is stored.
PageMaxState::Fit PageWindowManager::OnViewSized(PageId, bool childMaximised) {
    const PageMaxState::Fit fit = pageMax_.onViewSized(childMaximised);
    syncPageMax();
    return fit;
}

// Returns the tabs from last to first, leaving out except. Example: tabs A B C with except B give
// C, A.
std::vector<PageId> PageWindowManager::RefitOrder(PageId except) const {
    std::vector<PageId> order;
    for (auto it = tabs_.rbegin(); it != tabs_.rend(); ++it)
        if (*it != except)
            order.push_back(*it);
    return order;
}

} // namespace tarnel
