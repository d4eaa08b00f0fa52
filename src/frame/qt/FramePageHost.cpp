#include "frame/qt/FramePageHost.h"

#include "app/qt/TarnelApp.h"
#include "base/CommandIds.h"
#include "frame/PageWindowManager.h"
#include "frame/TabRules.h"
#include "frame/qt/ChildFrame.h"
#include "frame/qt/DialogInput.h"
#include "frame/qt/DialogPassword.h"
#include "frame/qt/PageWindowSite.h"
#include "frame/qt/TabBar.h"
#include "lang/StringIds.h"
#include "lang/qt/LangUi.h"
#include "view/PagePolicies.h"
#include "view/qt/WebEngineControl.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QWebEngineView>

namespace tarnel {

FramePageHost::FramePageHost(PageWindowSite& frame) : QObject(&frame.window()), frame_(frame) {
    connect(&queueTimer_, &QTimer::timeout, this, [this] { frame_.manager().OnQueueTimer(); });
}

FramePageHost::~FramePageHost() = default;

CChildFrame* FramePageHost::child(PageId id) const {
    auto it = children_.find(id);
    return it == children_.end() ? nullptr : it->second;
}

CChildFrame* FramePageHost::childOf(const CTarnelView& view) const {
    for (const auto& [id, c] : children_)
        if (&c->view() == &view)
            return c;
    return nullptr;
}

CChildFrame* FramePageHost::activeChild() const {
    return child(frame_.manager().ActivePage());
}

std::vector<CTarnelView*> FramePageHost::pageViews() const {
    std::vector<CTarnelView*> out;
    const PageWindowManager& m = frame_.manager();
    for (int i = 0; i < m.TabCount(); ++i)
        if (CChildFrame* c = child(m.PageAtTab(i)))
            out.push_back(&c->view());
    // Pages that have no tab yet come last.
    for (const auto& [id, c] : children_)
        if (m.FindPageTab(id) < 0)
            out.push_back(&c->view());
    return out;
}

void FramePageHost::destroyAll() {
    auto all = std::move(children_);
    children_.clear();
    for (auto& [id, c] : all)
        delete c;
}

bool FramePageHost::createPageWindow(PageId id, const PageWindowCreation& how) {
    auto* c = new CChildFrame(frame_, id, frame_.webProfile());
    children_[id] = c;
    // A page asked to the front comes forward at its first navigation.
    if (PageRecord* r = frame_.manager().MutablePage(id); r && how.activate)
        r->openFlags |= CTarnelView::kOpenForeground;
    frame_.pageArea()->addSubWindow(c);
    connect(c, &CChildFrame::loadFinished, this,
            [this](bool ok, const QString& url) { frame_.pageLoadFinished(ok, url); });
    frame_.pageCreated(*c);
    if (how.visible)
        c->showInPageArea(how.maximised);
    // A page opened behind the active one is hidden to the engine from the start (and counts as hidden for
    // sleeping); one asked to the front is shown when it is activated.
    if (!how.activate)
        c->setShownToEngine(onScreen(c, frontChild()));
    return true;
}

void FramePageHost::destroyPageWindow(PageId id) {
    CChildFrame* c = child(id);
    if (!c)
        return;
    children_.erase(id);
    c->hide();
    // May run inside the window's own close handling: delete once that has returned.
    c->deleteLater();
    updateEngineVisibility();
}

void FramePageHost::requestClosePage(PageId id) {
    if (CChildFrame* c = child(id))
        QMetaObject::invokeMethod(
            c, [c] { c->close(); }, Qt::QueuedConnection);
}

void FramePageHost::inheritViewSettings(PageId page, PageId source) {
    CChildFrame* to = child(page);
    CChildFrame* from = child(source);
    if (!to)
        return;
    to->view().InheritFrom(from ? &from->view() : nullptr,
                           frame_.app().settings().integer(SettingKey::DefaultProperty));
    frame_.policies().applyDownloadFlags(to->view());
}

void FramePageHost::keepPageBehind(PageId id) {
    if (CChildFrame* c = child(id))
        c->markShownBehind();
}

void FramePageHost::deferNavigation(PageId id) {
    if (CChildFrame* c = child(id))
        c->deferNextNavigation();
}

void FramePageHost::setPageDownloadFlags(PageId id, int flags) {
    CChildFrame* c = child(id);
    if (!c)
        return;
    c->view().SetOwnDownloadFlags(flags);
    frame_.policies().applyDownloadFlags(c->view());
}

void FramePageHost::navigatePage(PageId id, OpenKind kind, const std::string& text) {
    CChildFrame* c = child(id);
    if (!c)
        return;
    c->navigate(kind, text);
}

void FramePageHost::activatePage(PageId id) {
    CChildFrame* c = child(id);
    if (!c)
        return;
    if (!c->isVisible())
        c->show();
    // The rules have already moved "active" to this page; the other pages' scrolling stops.
    for (const auto& [other, w] : children_)
        if (w != c)
            w->view().StopScrollTimer();
    c->clearShownBehind();
    c->runDeferredNavigation();
    c->setShownToEngine(true);
    frame_.setActivatingByRule(true);
    frame_.maximiseLikeTheOthers(c);
    frame_.pageArea()->setActiveSubWindow(c);
    frame_.setActivatingByRule(false);
    c->view().StartScrollTimer();
    updateEngineVisibility();
    frame_.setAddressText(c->view().page().url);
    frame_.updateCaption(c->windowTitle());
}

void FramePageHost::focusPage(PageId id) {
    CChildFrame* c = child(id);
    if (!c)
        return;
    QPointer<CChildFrame> guard(c);
    QMetaObject::invokeMethod(
        c,
        [this, guard, id] {
            // Only a page that is still the active one and already shows its content takes the focus: an
            // engine view given the focus before its page has rendered stalls that page's first load.
            if (!guard || frame_.manager().ActivePage() != id)
                return;
            QWidget* proxy = guard->control().view()->focusProxy();
            if (proxy && guard->control().view()->isVisible())
                proxy->setFocus();
        },
        Qt::QueuedConnection);
}

bool FramePageHost::isPageWindowMaximised(PageId id) const {
    CChildFrame* c = child(id);
    return c && c->isMaximized();
}

std::string FramePageHost::pageControlUrl(PageId id) const {
    CChildFrame* c = child(id);
    return c ? c->control().locationUrl() : std::string();
}

void FramePageHost::setPageCaption(PageId id, const std::string& caption) {
    // No page: the frame shows its own name alone.
    if (id == kNoPage) {
        frame_.updateCaption(QString());
        return;
    }
    if (CChildFrame* c = child(id)) {
        c->setWindowTitle(QString::fromStdString(caption));
        if (id == frame_.manager().ActivePage())
            frame_.updateCaption(QString::fromStdString(caption));
    }
}

void FramePageHost::showPageStatus(PageId id) {
    CChildFrame* c = child(id);
    if (!c)
        return;
    long progress = c->view().page().progress;
    frame_.setStatusProgress(progress >= 0 && progress < 100 ? static_cast<int>(progress) : -1);
    frame_.setSecureIndicator(c->view().fields().secure);
    // The page's own status text (the link under the pointer, if any), not what the page before left there.
    frame_.showPageStatusText(QString::fromStdString(c->control().hoveredLink()));
}

void FramePageHost::arrangePageWindows(int command) {
    QMdiArea* area = frame_.pageArea();
    switch (command) {
    case cmd::Cascade:
        area->cascadeSubWindows();
        break;
    case cmd::TileHorizontally:
    case cmd::TileVertically: {
        // Side by side (vertically) or one above the other (horizontally), each over the whole area.
        QList<QMdiSubWindow*> shown;
        for (QMdiSubWindow* w : area->subWindowList(QMdiArea::CreationOrder))
            if (w->isVisible() && !w->isMinimized())
                shown.append(w);
        if (shown.isEmpty())
            break;
        const QRect all = area->viewport()->rect();
        const int n = static_cast<int>(shown.size());
        for (int i = 0; i < n; ++i) {
            QMdiSubWindow* w = shown[i];
            if (w->isMaximized())
                w->showNormal();
            if (command == cmd::TileVertically) {
                const int width = all.width() / n;
                w->setGeometry(i * width, 0, i == n - 1 ? all.width() - i * width : width, all.height());
            } else {
                const int height = all.height() / n;
                w->setGeometry(0, i * height, all.width(), i == n - 1 ? all.height() - i * height : height);
            }
        }
        break;
    }
    case cmd::RestorePage:
        if (QMdiSubWindow* w = area->activeSubWindow())
            w->showNormal();
        break;
    case cmd::MinimizePage:
        if (QMdiSubWindow* w = area->activeSubWindow())
            w->showMinimized();
        break;
    default:
        break;
    }
    updateEngineVisibility();
}

void FramePageHost::insertTab(int index, PageId id) {
    frame_.tabStrip()->insertPageTab(index, id);
}

void FramePageHost::removeTab(int index) {
    QSignalBlocker quiet(frame_.tabStrip());
    frame_.tabStrip()->removeTab(index);
}

void FramePageHost::selectTab(int index) {
    frame_.tabStrip()->selectQuietly(index);
}

void FramePageHost::tabChanged(int index) {
    frame_.refreshTab(frame_.manager().PageAtTab(index));
}

void FramePageHost::postRecalcTabBar(int param) {
    frame_.postMessage(FrameMessage::RecalcTabbar, param);
}
void FramePageHost::postUpdateTabTips() {
    frame_.postMessage(FrameMessage::UpdateTabTips, 0);
}
void FramePageHost::setAddressText(const std::string& text) {
    frame_.setAddressText(text);
}
void FramePageHost::focusAddressBar() {
    frame_.focusAddressBar();
}
void FramePageHost::setStatusText(const std::string& text) {
    frame_.setStatusText(QString::fromStdString(text));
}
void FramePageHost::refreshNavigationBar() {
    frame_.refreshNavigationBar();
}
void FramePageHost::rebuildUndoCloseMenu() {
    frame_.rebuildUndoCloseMenu();
}

bool FramePageHost::askYesNo(int stringId) {
    return LangMessageBox(&frame_.window(), stringId, QMessageBox::Yes | QMessageBox::No,
                          QMessageBox::Question) == QMessageBox::Yes;
}

std::optional<std::string> FramePageHost::askText(int promptId, const std::string& prefill) {
    const auto mode = promptId == str::kPromptAddress ? DialogInput::Mode::Address : DialogInput::Mode::Text;
    auto text =
        DialogInput::ask(&frame_.window(), LangString(promptId), QString::fromStdString(prefill), mode);
    if (!text)
        return std::nullopt;
    return text->toStdString();
}

std::optional<PasswordAnswer> FramePageHost::askPassword(const PasswordAnswer& initial) {
    auto r = DialogPassword::ask(&frame_.window(), LangString(str::kPasswordPrompt), true,
                                 QString::fromStdString(initial.password), initial.remember);
    if (!r)
        return std::nullopt;
    return PasswordAnswer{r->password.toStdString(), r->remember};
}

void FramePageHost::showMessage(int stringId) {
    LangMessageBox(&frame_.window(), stringId, QMessageBox::Ok, QMessageBox::Information);
}

void FramePageHost::startQueueTimer(int, int intervalMs) {
    queueTimer_.start(std::max(1, intervalMs));
}
void FramePageHost::stopQueueTimer(int) {
    queueTimer_.stop();
}

void FramePageHost::offerProgramStart(const std::string& item) {
    // A list named a program: it runs only when the user says so, as a program with no arguments.
    QString program = QString::fromStdString(item);
    auto answer = QMessageBox::question(&frame_.window(), LangString(str::kAppTitle),
                                        LangString(str::kAskRunListedProgram).arg(program));
    if (answer == QMessageBox::Yes && QFileInfo(program).isExecutable() &&
        !QProcess::startDetached(program, {}))
        LangMessageBox(&frame_.window(), str::kRunToolFailed, QMessageBox::Ok, QMessageBox::Warning);
}

bool FramePageHost::tryOpenOutside(const std::string& text) {
    return frame_.openOutside(text);
}

std::string FramePageHost::clipboardText() {
    return QGuiApplication::clipboard()->text().toStdString();
}

std::string FramePageHost::selectedText(PageId id) {
    CChildFrame* c = child(id);
    return c ? c->control().page()->selectedText().toStdString() : std::string();
}

void FramePageHost::requestSelectedLinks(PageId id, std::function<void(std::vector<std::string>)> done) {
    CChildFrame* c = child(id);
    if (!c) {
        done({});
        return;
    }
    // The links the selection touches, in document order, as absolute addresses.
    static const std::string kScript = R"((function () {
  var s = window.getSelection(), out = [];
  if (!s || s.rangeCount === 0 || s.isCollapsed) return out;
  var links = document.querySelectorAll('a[href]');
  for (var i = 0; i < links.length; ++i)
    if (s.containsNode(links[i], true)) out.push(links[i].href);
  return out;
})())";
    c->control().runScript(kScript, [done = std::move(done)](const ScriptValue& v) {
        const auto* links = std::get_if<std::vector<std::string>>(&v);
        done(links ? *links : std::vector<std::string>{});
    });
}

const CChildFrame* FramePageHost::frontChild() const {
    // The record says which page is in front as soon as the rules decide it; the rules' active page follows
    // only once the page window has been brought forward.
    for (const auto& [id, c] : children_)
        if (c->view().page().active)
            return c;
    return activeChild();
}

bool FramePageHost::onScreen(const CChildFrame* c, const CChildFrame* active) const {
    // While page windows are maximised only the active one can be seen (also right after an activation, when
    // the new page window may not be maximised yet).
    const bool onlyActiveShows = active && (active->isMaximized() || frame_.manager().pageMax().state() == 1);
    return c->isVisible() && !c->isMinimized() && (!onlyActiveShows || c == active);
}

void FramePageHost::updateEngineVisibility() {
    const CChildFrame* active = frontChild();
    for (const auto& [id, c] : children_) {
        const bool shown = onScreen(c, active);
        // A sleeping page wakes when it is brought forward, not when it merely shows behind: right after an
        // activation the new page window may not be maximised yet, and every page would count as on screen.
        if (shown && c != active && c->view().page().sleep != 0)
            continue;
        c->setShownToEngine(shown);
    }
}

} // namespace tarnel
