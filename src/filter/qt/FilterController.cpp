/*
 * Ties the filters to the frame and the web engine. The constructor installs the blocked-image
 * handler and the request interceptor, hooks in as the page policy and loads Filter.ini. URL lists
 * are kept as plain vectors for the options pages and compiled in the background by urlLists_.
 * Later edits go through setUrlLists, which recompiles, saves and re-registers. Popup decisions
 * are gathered from the view and page into PopupFacts for JudgePopup and PopupFilter. Commands
 * flip the shared SettingsStore switches, and registerHandler must run after any switch the
 * interceptor reads.
 */
#include "filter/qt/FilterController.h"

#include "app/SettingsStore.h"
#include "app/qt/TarnelApp.h"

#include "base/Ascii.h"
#include "base/CommandIds.h"
#include "base/UrlUtil.h"
#include "filter/ContentRules.h"
#include <algorithm>

#include "filter/PatternList.h"
#include "filter/PopupJudge.h"
#include "filter/qt/BlockedImageScheme.h"
#include "filter/qt/DownProp.h"
#include "filter/qt/PopupAddressDialog.h"
#include "filter/qt/PopupProp.h"
#include "filter/qt/UrlFilterInterceptor.h"
#include "filter/qt/UrlFilterProp.h"
#include "frame/CollectorSink.h"
#include "frame/CommandDispatcher.h"
#include "frame/qt/ChildFrame.h"
#include "frame/qt/FrameServices.h"
#include "frame/qt/OptionsDialog.h"
#include "lang/Lang.h"
#include "lang/StringIds.h"
#include "lang/qt/LangUi.h"
#include "platform/ProfileFile.h"
#include "platform/Registry.h"
#include "view/TarnelView.h"
#include "view/qt/WebEngineControl.h"
#include <QHostAddress>
#include <QHostInfo>

#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QWebEngineProfile>
#include <chrono>
#include <utility>

namespace tarnel {

namespace {
// Collector line type used for each request the interceptor reports as filtered.
constexpr int kCollectorUrlFilterLine = 15;

} // namespace

FilterController::FilterController(FrameServices& frame)
    : QObject(&frame.window()), frame_(frame), app_(frame.app()), profile_(frame.webProfile()),
      popup_(app_.settings(), *this), file_(app_.layout().userDir / "Filter.ini") {
    // The handler is a child of the profile, so it lives as long as the profile does.
    profile_->installUrlSchemeHandler(BlockedImageScheme::kScheme, new BlockedImageScheme(profile_));
    // The interceptor reads the compiled lists through urlLists_. It is not installed here:
    // registerHandler installs it once the settings are loaded.
    interceptor_ = new UrlFilterInterceptor(urlLists_, this);
    connect(interceptor_, &UrlFilterInterceptor::filtered, this, [this](const QString& url) {
        collectorLine(kCollectorUrlFilterLine, LoadLangString(str::kLogContentFilter) + url.toStdString());
    });
    frame_.addPagePolicy(*this);
    frame_.setFilteredPages([this] { return popup_.filteredCount(); },
                            [this] { popup_.resetFilteredCount(); });
    frame_.setContentFilterAdder([this](const std::string& pattern) { addContentPattern(pattern); });
    // Lists are loaded last, after the interceptor exists. The compile runs in the background, so
    // construction does not wait for it.
    loadLists();
}

void FilterController::exitStep(ExitStep step) {
    if (step == ExitStep::FinalSettings) {
        SettingsStore& s = app_.settings();
        // EnableFilter is rebuilt from the four filter switches as they stand at exit.
        s.set(SettingKey::EnableFilter,
              recomputeEnableFilter(s.integer(SettingKey::EnableFilter), s.flag(SettingKey::KillPop),
                                    s.flag(SettingKey::UseUrlFilter), s.flag(SettingKey::UseDialogFilter),
                                    s.flag(SettingKey::UseFlyingFilter)));
    } else if (step == ExitStep::SaveLists) {
        saveChangedLists();
    }
}

FilterController::~FilterController() {
    // The frame must no longer call into this controller once it is gone.
    frame_.setContentFilterAdder({});
    // The engine may still ask the interceptor while pages go away.
    if (registered_ && profile_)
        profile_->setUrlRequestInterceptor(nullptr);
    // Any compile still running finishes before urlLists_ is destroyed.
    urlLists_.wait();
}

void FilterController::loadLists() {
    FilterLists lists = file_.load();
    popup_.popupList() = PatternList(std::move(lists.popFilter));
    popup_.exceptionList() = PatternList(std::move(lists.popUnFilter));
    // The lists just read match the file, so no save is due.
    popup_.clearListsChanged();
    urlFilter_ = std::move(lists.urlFilter);
    urlExceptions_ = std::move(lists.urlUnFilter);
    // urlFilter_ and urlExceptions_ keep the plain text the options pages show and compare
    // against.
    urlLists_.compileAsync(urlFilter_, urlExceptions_);
}

void FilterController::registerHandler() {
    const SettingsStore& s = app_.settings();
    // Both switches are pushed on every call, even when the registration itself stays as it is.
    interceptor_->setUrlFilterOn(s.flag(SettingKey::UseUrlFilter));
    interceptor_->setLogFiltered(s.flag(SettingKey::OutputSaveUrlFilter));
    const bool want = s.flag(SettingKey::UseUrlFilter) || s.flag(SettingKey::UseDialogFilter);
    // Returns early when the interceptor is already in the wanted state or the profile is gone.
    // With the URL filter off and the dialog filter on, it stays installed but
    // setUrlFilterOn(false) is in effect.
    if (want == registered_ || !profile_)
        return;
    profile_->setUrlRequestInterceptor(want ? interceptor_ : nullptr);
    registered_ = want;
}

void FilterController::saveChangedLists() {
    if (!popup_.listsChanged())
        return;
    // The changed flag is cleared only when the write succeeds, so a failed save is retried at the
    // next saveChanged.
    if (file_.savePopupLists(popup_.popupList().entries(), popup_.exceptionList().entries()))
        popup_.clearListsChanged();
}

void FilterController::setPopupLists(std::vector<std::string> popup, std::vector<std::string> exceptions) {
    // Unchanged lists are not written: a save would renumber them and drop what the file holds beyond.
    if (popup == popup_.popupList().entries() && exceptions == popup_.exceptionList().entries())
        return;
    popup_.popupList() = PatternList(std::move(popup));
    popup_.exceptionList() = PatternList(std::move(exceptions));
    // Marked first, so that a failed save leaves the lists still due.
    popup_.markListsChanged();
    saveChangedLists();
}

void FilterController::setUrlLists(std::vector<std::string> filter, std::vector<std::string> exceptions) {
    // Unchanged lists cause no recompile and no file write.
    if (filter == urlFilter_ && exceptions == urlExceptions_)
        return;
    urlFilter_ = std::move(filter);
    urlExceptions_ = std::move(exceptions);
    // Compile, save, then registerHandler, which pushes the current switches to the interceptor.
    urlLists_.compileAsync(urlFilter_, urlExceptions_);
    file_.saveUrlLists(urlFilter_, urlExceptions_);
    registerHandler();
}

void FilterController::addContentPattern(const std::string& pattern) {
    // An empty pattern, or one already in the list, changes nothing.
    if (pattern.empty() || std::find(urlFilter_.begin(), urlFilter_.end(), pattern) != urlFilter_.end())
        return;
    // A copy is edited so that setUrlLists sees the new list differ from urlFilter_ and applies
    // it.
    std::vector<std::string> filter = urlFilter_;
    filter.push_back(pattern);
    setUrlLists(std::move(filter), urlExceptions_);
    // With the URL filter off, the pattern is saved but the open pages are not rescanned.
    if (!frame_.app().settings().flag(SettingKey::UseUrlFilter))
        return;
    // The pages shown lose what the new pattern names at once.
    urlLists_.wait();
    for (CTarnelView* view : frame_.pageViews())
        blankAds(*view);
}

bool FilterController::isUrlFiltered(const std::string& url) const {
    // The index compares addresses as given, and its patterns are lowercase.
    return urlLists_.filtered(ascii::lower(url));
}

// ------------------------------------------------------------------------------------------ page hooks

bool FilterController::judgePopup(CTarnelView& view) {
    CChildFrame* page = frame_.pageOf(view);
    // Without a frame for the view, nothing is judged a popup.
    if (!page)
        return false;
    WebEngineControl& control = page->control();
    const std::string& linkAtClick = page->linkAtClick();
    const CTarnelView::Fields& f = view.fields();
    PopupFacts facts;
    facts.secondsSinceAction = view.ActionAgeForNewWindow(control.newWindowUserInitiated());
    facts.actionPending = f.actionPending;
    facts.lastClickKind = f.lastClickKind;
    facts.progress = view.page().progress;
    facts.controlBusy = control.busy();
    facts.bound = app_.settings().popupBoundSeconds();
    facts.filterRefresh = app_.settings().flag(SettingKey::FilterRefresh);
    facts.openedByProgram = control.newWindowFromProgram();
    // Both links are passed as callables returning the page's link at its click and the link last
    // noted by notePageClick.
    PopupVerdict v = JudgePopup(
        facts, [&] { return linkAtClick; }, [&] { return frameClickLink_; });
    // The verdict's progress is written back to the page, and its click kind is forgotten when the
    // verdict asks.
    view.page().progress = static_cast<int>(v.progress);
    if (v.resetClickKind)
        view.ForgetClickKind();
    return v.popup;
}

bool FilterController::isPopupListed(const std::string& url, bool ctrlHeld) {
    return popup_.isListed(url, ctrlHeld);
}

bool FilterController::isPopupExcepted(const std::string& url) {
    return popup_.isExcepted(url);
}

bool FilterController::confirmPopupBlock(const std::string& url, bool ask) {
    return popup_.confirmBlock(url, ask);
}

void FilterController::logPopupBlock(const std::string& url, int kind) {
    popup_.logBlock(url, kind);
}

int FilterController::downloadFlagsForLocality(CTarnelView& view, const std::string& url, int flags) {
    const SettingsStore& s = app_.settings();
    const CTarnelView::Fields& f = view.fields();
    // With DownAll at 0, or flags fixed on the view, the requested flags are returned unchanged.
    if (s.integer(SettingKey::DownAll) == 0 || f.downloadFlagsFixed)
        return flags;
    int next = LocalityDownloadFlags(s.integer(SettingKey::DownAll), url, view.page().url, flags,
                                     f.savedDownloadFlags, localNetworkPrefix_);
    // The view and the engine are updated only when the locality rule changed the flags.
    if (next != flags) {
        view.UseDownloadFlags(next);
        applyDownloadFlags(view);
    }
    return next;
}

void FilterController::applyDownloadFlags(CTarnelView& view) {
    int flags = view.fields().downloadFlags;
    if (app_.settings().flag(SettingKey::DisDownActivex))
        flags |= download::kNoActiveXDownload;
    view.control().setDownloadFlags(flags);
}

std::string FilterController::killerScript() {
    // The script is read and parsed once and then cached, even when the file is missing or fails
    // to parse. So the warning shows once for each load, and the FloatingAdFilter command clears
    // the cache to force a reload.
    if (!killer_) {
        std::optional<std::string> text;
        bool ok = false;
        std::string bytes = readWholeFile(app_.layout().resourceDir / "KillFlyAd.htm", &ok);
        if (ok)
            text = std::move(bytes);
        KillerScript k = ParseKillerFile(text);
        if (k.parseError)
            QMessageBox::warning(&frame_.window(), LangString(str::kAppTitle),
                                 LangString(str::kScriptContentError));
        killer_ = k.text;
    }
    return *killer_;
}

void FilterController::killFloatingAds(CTarnelView& view) {
    view.RunProgramScript(killerScript());
}

void FilterController::blankAds(CTarnelView& view) {
    // Two steps: the page reports its element addresses, the filter decides here, and only the elements
    // it names are replaced. The page's script never sees the lists.
    QPointer<FilterController> self(this);
    const std::uint64_t id = view.id();
    view.control().runScript(AdElementUrlsScript(), [self, id](const ScriptValue& v) {
        if (!self)
            return;
        // A result that is not a list of strings is ignored.
        const auto* urls = std::get_if<std::vector<std::string>>(&v);
        if (!urls)
            return;
        std::vector<std::pair<int, std::string>> targets;
        // Each target keeps its index in the reported list. For example, ["", "a", "b"] with only
        // "b" filtered gives {(2, "b")}.
        for (std::size_t i = 0; i < urls->size(); ++i)
            if (!(*urls)[i].empty() && self->isUrlFiltered((*urls)[i]))
                targets.emplace_back(static_cast<int>(i), (*urls)[i]);
        if (targets.empty())
            return;
        // The view is found again by id, because the page may have closed while its script ran. A
        // closed page gets nothing.
        for (CTarnelView* page : self->frame_.pageViews())
            if (page->id() == id)
                page->control().runScript(
                    BlankElementsScript(targets, self->app_.settings().text(SettingKey::BlankContent)));
    });
}

void FilterController::reloadUnshownImages(CTarnelView& view) {
    view.control().runScript(ReloadImagesScript());
}

bool FilterController::filterDialog(CTarnelView& view, const std::string& url) {
    // The age of the last action on the page the user is looking at.
    CTarnelView* active = nullptr;
    if (CChildFrame* child = frame_.activeChild())
        active = &child->view();
    const CTarnelView& judged = active ? *active : view;
    CChildFrame* page = frame_.pageOf(view);
    // Ctrl counts as held only when the view's frame is found.
    return popup_.filterDialog(url, judged.SecondsSinceAction(), page && page->desktop().ctrlHeld());
}

// ------------------------------------------------------------------------------------------ the popup UI

void FilterController::playBlockSound() {
    const QString file = QString::fromStdString((app_.layout().resourceDir / "PopFilter.wav").string());
    // When the sound file is missing, nothing plays.
    if (!QFileInfo::exists(file))
        return;
    // A sound player of the desktop, when there is one; the file is one argument, never a shell word.
    for (const char* player : {"paplay", "aplay"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(player));
        if (!path.isEmpty()) {
            // The first player found is started detached. When neither is found, nothing plays.
            QProcess::startDetached(path, {file});
            return;
        }
    }
}

std::optional<PopupFilterUi::ConfirmAnswer> FilterController::askBlockPopup(const std::string& url) {
    auto r = PopupAddressDialog::ask(PopupAddressDialog::confirmForm(), QString::fromStdString(url),
                                     &frame_.window());
    // An empty answer means the dialog was cancelled.
    if (!r)
        return std::nullopt;
    // The edited address and the dialog's first two checkboxes, in that order.
    return ConfirmAnswer{r->address.toStdString(), r->checks.at(0), r->checks.at(1)};
}

void FilterController::collectorLine(int type, const std::string& text) {
    frame_.collector().AddToCollector(text, type);
}

void FilterController::writeSettingNow(SettingKey key) {
    const SettingKey keys[] = {key};
    // Only this one key is written to the settings file, right away.
    app_.settings().write(app_.settingsFile(), keys);
}

void FilterController::lateInit() {
    // Resolved off the start's path; until it answers, the local network is only the loopback names.
    QHostInfo::lookupHost(QHostInfo::localHostName(), this, [this](const QHostInfo& info) {
        // The first IPv4 address found sets the prefix. When there is none, the prefix keeps its
        // previous value.
        for (const QHostAddress& a : info.addresses())
            if (a.protocol() == QAbstractSocket::IPv4Protocol) {
                localNetworkPrefix_ = LocalNetworkPrefixOf(a.toString().toStdString());
                return;
            }
    });
}

// ------------------------------------------------------------------------------------------ commands

void FilterController::toggleSetting(SettingKey key) {
    SettingsStore& s = app_.settings();
    // A set flag becomes 0 and anything else becomes 1. The store is then marked dirty so it is
    // saved later.
    s.set(key, s.flag(key) ? 0 : 1);
    app_.setSettingsDirty();
}

void FilterController::togglePageFlag(int bit) {
    CChildFrame* child = frame_.activeChild();
    if (!child)
        return;
    child->view().ToggleDownloadFlag(bit);
    applyDownloadFlags(child->view());
    // The page reloads to apply the new flags unless Ctrl is held.
    if (!child->desktop().ctrlHeld())
        child->view().Refresh();
}

void FilterController::addActivePageToPopupList() {
    CChildFrame* child = frame_.activeChild();
    if (!child)
        return;
    // The engine's location is preferred, with the view's recorded address as fallback.
    std::string url = child->control().locationUrl();
    if (url.empty())
        url = child->view().page().url;
    if (url.empty() || url == url::kAboutBlank)
        return;
    auto r = PopupAddressDialog::ask(PopupAddressDialog::addToListForm(), QString::fromStdString(url),
                                     &frame_.window());
    if (!r)
        return;
    popup_.addToPopupList(r->address.toStdString());
    // The dialog's first checkbox also closes the page.
    if (r->checks.at(0))
        child->close();
}

void FilterController::toggleAllFilters() {
    const bool flying = ToggleAllFilters(app_.settings());
    app_.setSettingsDirty();
    registerHandler();
    // When the toggle turns the floating filter on, the active page's floating ads are removed at
    // once.
    if (flying)
        if (CChildFrame* child = frame_.activeChild())
            killFloatingAds(child->view());
}

void FilterController::bindCommands(CommandDispatcher& commands) {
    SettingsStore& s = app_.settings();
    // Each switch command is always enabled and is ticked while its flag is set.
    auto tick = [&s](SettingKey key) { return [&s, key] { return CommandState{true, s.flag(key)}; }; };
    commands.bind(
        cmd::AddToPopupFilter, [this] { addActivePageToPopupList(); },
        [this] {
            return CommandState{frame_.activeChild() != nullptr, false};
        });
    commands.bind(cmd::SetupAdFilter, [this] { frame_.showOptions(PopupProp::kSection); });
    commands.bind(
        cmd::PopupFilter, [this] { toggleSetting(SettingKey::KillPop); }, tick(SettingKey::KillPop));
    // The request filter reads these switches: it is registered again after each change.
    for (const auto& [id, key] : {std::pair{cmd::DialogFilter, SettingKey::UseDialogFilter},
                                  std::pair{cmd::ContentFilter, SettingKey::UseUrlFilter}}) {
        commands.bind(
            id,
            [this, key = key] {
                toggleSetting(key);
                registerHandler();
            },
            tick(key));
    }
    commands.bind(
        cmd::FloatingAdFilter,
        [this, &s] {
            toggleSetting(SettingKey::UseFlyingFilter);
            if (s.flag(SettingKey::UseFlyingFilter)) {
                // The cached script is dropped so the file is read again when the filter is
                // switched on.
                killer_.reset();
                if (CChildFrame* child = frame_.activeChild())
                    killFloatingAds(child->view());
            }
        },
        tick(SettingKey::UseFlyingFilter));
    commands.bind(
        cmd::AllFilters, [this] { toggleAllFilters(); },
        [&s] {
            return CommandState{true, AnyFilterOn(s)};
        });
    commands.bind(
        cmd::BlockActiveXDownload, [this] { toggleSetting(SettingKey::DisDownActivex); },
        tick(SettingKey::DisDownActivex));

    // What this engine cannot do is shown disabled, and the status bar says why.
    const std::pair<int, int> unsupported[] = {{cmd::NoImageAnimation, str::kNoImageAnimationUnsupported},
                                               {cmd::BlockFlash, str::kFlashUnsupported},
                                               {cmd::AllowJava, str::kJavaUnsupported}};
    for (const auto& [id, why] : unsupported)
        commands.bind(
            id, [] {},
            [why = why] {
                return CommandState{false, false, why};
            });

    struct PageBit {
        int id;
        int bit;
        bool tickedWhenSet;
    };
    // A "no" bit is ticked while clear: with kNoScripts set, AllowScripts shows unticked.
    static constexpr PageBit kBits[] = {
        {cmd::DownloadImages, download::kImages, true},      {cmd::DownloadVideos, download::kVideos, true},
        {cmd::DownloadSounds, download::kSounds, true},      {cmd::AllowScripts, download::kNoScripts, false},
        {cmd::AllowActiveX, download::kNoActiveXRun, false},
    };
    for (const PageBit& b : kBits) {
        commands.bind(
            b.id, [this, bit = b.bit] { togglePageFlag(bit); },
            [this, b] {
                CChildFrame* child = frame_.activeChild();
                // Without an active page, the command is disabled and unticked.
                if (!child)
                    return CommandState{false, false};
                bool set = (child->view().fields().downloadFlags & b.bit) != 0;
                return CommandState{true, set == b.tickedWhenSet};
            });
    }
}

void FilterController::addOptionsPages(OptionsDialog& dialog) {
    dialog.addPage(new PopupProp(*this));
    dialog.addPage(new CUrlFilterProp(*this));
    dialog.addPage(new CDownProp(app_.registry()));
}

} // namespace tarnel
