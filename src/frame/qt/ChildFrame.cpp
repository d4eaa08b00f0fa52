#include "frame/qt/ChildFrame.h"

#include "app/qt/ProgramIcons.h"
#include "app/qt/TarnelApp.h"
#include "base/UrlUtil.h"
#include "frame/PageWindowManager.h"
#include "frame/qt/PageWindowSite.h"
#include "frame/qt/TabBar.h"
#include "lang/StringIds.h"
#include "lang/qt/LangUi.h"
#include "platform/Registry.h"
#include "view/PagePolicies.h"
#include "view/qt/ExternalBridge.h"
#include "view/qt/LoadUrl.h"
#include "view/qt/WebEngineControl.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QUrl>
#include <QWebEngineView>

namespace tarnel {

CChildFrame::CChildFrame(PageWindowSite& frame, PageId id, QWebEngineProfile* profile)
    : QMdiSubWindow(nullptr), frame_(frame), id_(id) {
    setAttribute(Qt::WA_DeleteOnClose, false); // the page window rules decide when it goes
    control_ = new WebEngineControl(profile, this);
    setWidget(control_->view());
    setWindowTitle(QString::fromUtf8(url::kAboutBlank.data(), url::kAboutBlank.size()));
    // The site's own icon once it has one, a page glyph before.
    setWindowIcon(ProgramIcons::page());
    connect(control_->page(), &QWebEnginePage::iconChanged, this,
            [this](const QIcon& icon) { setWindowIcon(icon.isNull() ? ProgramIcons::page() : icon); });
    resize(520, 320);
    view_ = std::make_unique<CTarnelView>(*control_, *this, frame.app().settings(), frame.clock());
    control_->setEvents(this);
    ExternalBridge::attach(control_->page(), frame.bridgeHandlers());
    control_->setHomeUrl(frame_.pageDesktop().systemStartPage());
    frame.policies().applyDownloadFlags(*view_);
    control_->setDialogFilter(
        [this](const std::string& url) { return frame_.policies().filterDialog(*view_, url); });

    scrollTimer_.setTimerType(Qt::PreciseTimer);
    connect(&scrollTimer_, &QTimer::timeout, this, [this] { view_->onScrollTimer(); });
    connect(&refreshTimer_, &QTimer::timeout, this, [this] { view_->onRefreshTimer(); });
    connect(control_, &WebEngineControl::loadFinished, this,
            [this](bool ok) { emit loadFinished(ok, QString::fromStdString(control_->locationUrl())); });
    connect(control_, &WebEngineControl::navigationCanceled, this, [this] { view_->onNavigationCanceled(); });
    connect(control_, &WebEngineControl::scriptError, this,
            [this](const QString& message, int line, const QString& source) {
                // "Silent" keeps script errors out of sight; otherwise the active page reports them in the
                // status bar.
                if (!frame_.app().settings().flag(SettingKey::Silent) && view_->page().active)
                    frame_.setStatusText(LangString(str::kScriptErrorStatus).arg(message, source).arg(line));
            });
    watchInput();
    connect(control_->view(), &QWebEngineView::loadStarted, this, &CChildFrame::watchInput);
}

CChildFrame* CChildFrame::ofEngineSurface(QWidget* widget, const QWidget& mainWindow) {
    for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        if (auto* child = qobject_cast<CChildFrame*>(w)) {
            if (child->window() != &mainWindow || child->control().view()->focusProxy() != widget)
                return nullptr;
            return child;
        }
    }
    return nullptr;
}

CChildFrame::~CChildFrame() {
    scrollTimer_.stop();
    refreshTimer_.stop();
    // The view goes first: it must not see events of a dying engine page.
    control_->setEvents(nullptr);
    view_.reset();
    delete control_;
}

void CChildFrame::navigate(OpenKind kind, const std::string& text) {
    if (deferNext_) {
        deferNext_ = false;
        if (!view_->page().active) {
            pending_ = Pending{kind, text};
            // A shown engine page starts a renderer of its own for an empty document; the deferred page
            // stays hidden to the engine until it has somewhere to go.
            control_->view()->hide();
            view_->ShowDeferred(kind == OpenKind::Text ? text : std::string());
            // Not loaded yet: the same as a discarded page until someone looks at it.
            view_->page().sleep = static_cast<int>(SleepState::Discarded);
            return;
        }
    }
    if (!navigated_) {
        navigated_ = true;
        view_->InitialNavigation(kind, text);
        return;
    }
    if (kind == OpenKind::Home)
        view_->Navigate(frame_.pageDesktop().systemStartPage());
    else if (kind == OpenKind::Text && !text.empty())
        view_->Navigate(text);
    else
        view_->Navigate(std::string(url::kAboutBlank));
}

void CChildFrame::runDeferredNavigation() {
    if (!pending_)
        return;
    Pending p = std::move(*pending_);
    pending_.reset();
    view_->page().sleep = static_cast<int>(SleepState::Awake);
    navigate(p.kind, p.text);
    control_->view()->show();
}

void CChildFrame::setShownToEngine(bool shown) {
    if (pending_)
        return;
    if (!shown && !hiddenSince_)
        hiddenSince_ = std::chrono::steady_clock::now();
    if (shown)
        hiddenSince_.reset();
    QWebEnginePage* page = control_->page();
    if (!page)
        return;
    const bool cameOnScreen = shown && !view_->page().onScreen;
    view_->page().onScreen = shown;
    if (shown && page->lifecycleState() != QWebEnginePage::LifecycleState::Active)
        page->setLifecycleState(QWebEnginePage::LifecycleState::Active);
    page->setVisible(shown);
    if (shown && view_->page().sleep != 0) {
        view_->page().sleep = 0;
        if (CTabBar* tabs = frame_.tabStrip())
            tabs->update();
    }
    if (cameOnScreen)
        view_->OnShown();
}

std::chrono::steady_clock::duration CChildFrame::hiddenFor() const {
    return hiddenSince_ ? std::chrono::steady_clock::now() - *hiddenSince_
                        : std::chrono::steady_clock::duration{};
}

void CChildFrame::sleep(SleepState state) {
    QWebEnginePage* page = control_->page();
    if (!page || !hiddenSince_ || state == SleepState::Awake)
        return;
    // The engine sleeps only pages it does not show; its view may have been shown again by the window
    // system since (a page window laid out behind the active one).
    page->setVisible(false);
    page->setLifecycleState(state == SleepState::Frozen ? QWebEnginePage::LifecycleState::Frozen
                                                        : QWebEnginePage::LifecycleState::Discarded);
    view_->page().sleep = static_cast<int>(state);
    if (CTabBar* tabs = frame_.tabStrip())
        tabs->update();
}

// --- engine events
void CChildFrame::onStatusTextChange(const std::string& text) {
    view_->onStatusTextChange(text);
}

void CChildFrame::onProgressChange(long progress, long maximum) {
    view_->onProgressChange(progress, maximum);
}

void CChildFrame::onCommandStateChange(int command, bool enabled) {
    view_->onCommandStateChange(command, enabled);
    if (view_->page().active)
        frame_.refreshNavigationBar();
}

void CChildFrame::onTitleChange(const std::string& title) {
    view_->onTitleChange(title);
}

void CChildFrame::onBeforeNavigate(const NavigationRequest& request, bool& cancel) {
    view_->onBeforeNavigate(request, cancel);
}

BrowserControl* CChildFrame::onNewWindow(bool& cancel) {
    return view_->onNewWindow(cancel);
}

void CChildFrame::onNavigateComplete(const std::string& url) {
    view_->onNavigateComplete(url);
    frame_.manager().OnPageNavigated(id_);
}

void CChildFrame::onDocumentComplete(const std::string& url) {
    view_->onDocumentComplete(url);
    frame_.manager().OnDocumentComplete(id_);
}

void CChildFrame::onWindowClosing() {
    view_->onWindowClosing();
}

// --- input bookkeeping: the engine's render widget is the focus proxy of the view, and changes after loads.
void CChildFrame::watchInput() {
    QWidget* proxy = control_->view()->focusProxy();
    if (!proxy || proxy == watchedProxy_)
        return;
    if (watchedProxy_)
        watchedProxy_->removeEventFilter(this);
    watchedProxy_ = proxy;
    proxy->installEventFilter(this);
}

bool CChildFrame::eventFilter(QObject* watched, QEvent* event) {
    // A maximised sub-window would append " - [page title]" to the main window's caption, which already
    // shows the page's title: the frame's caption is the frame's alone.
    if (watched == window() && event->type() == QEvent::WindowTitleChange)
        return false;
    if (watched != watchedProxy_)
        return QMdiSubWindow::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        // The engine loads an address dropped on a page: one that would run script in this page's site,
        // or carry a document of its own, is taken from it here.
        if (dropLoadsRefusedScheme(static_cast<QDropEvent*>(event)->mimeData(), false)) {
            event->ignore();
            return true;
        }
        break;
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        QPoint p = e->position().toPoint();
        linkAtClick_ = control_->hoveredLink();
        frame_.policies().notePageClick(linkAtClick_);
        if (e->button() == Qt::LeftButton)
            view_->onLeftButtonDown(p.x(), p.y());
        else if (e->button() == Qt::RightButton)
            view_->onRightButtonDown(p.x(), p.y());
        else if (e->button() == Qt::MiddleButton)
            view_->onMiddleButtonDown(p.x(), p.y());
        break;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            view_->onLeftButtonUp();
        break;
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(event);
        // Enter follows a link, Space presses a button: both are the user asking.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Space)
            view_->onEnterKey();
        break;
    }
    default:
        break;
    }
    return QMdiSubWindow::eventFilter(watched, event);
}

bool CChildFrame::event(QEvent* event) {
    // See eventFilter: the page's title stays on its own title bar.
    if (event->type() == QEvent::WindowTitleChange) {
        // Only a title bar on show needs painting again; a maximised page window has none, and a repaint
        // of the window under its page costs a whole frame where the window is composed through GL.
        if (!isMaximized() && !isMinimized())
            update();
        return true;
    }
    return QMdiSubWindow::event(event);
}

void CChildFrame::changeEvent(QEvent* event) {
    QMdiSubWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !isVisible())
        return;
    // The user maximised or restored the page window (its title bar buttons, its system menu): the
    // page-maximised state follows, so new pages and the next start open the same way.
    const Qt::WindowStates before = static_cast<QWindowStateChangeEvent*>(event)->oldState();
    PageWindowManager& m = frame_.manager();
    bool toggled = true;
    if (isMaximized() && !(before & Qt::WindowMaximized))
        m.OnPageMaximiseCommand();
    else if (!isMaximized() && (before & Qt::WindowMaximized))
        m.OnPageRestoreOrMinimiseCommand();
    else
        toggled = false;
    if (toggled) {
        const PageMaxState::Fit fit = m.OnViewSized(id_, isMaximized());
        (void)fit; // the engine view fills its window; there is no border to move out of sight
    }
    frame_.pageWindowStateChanged(*this, toggled && !isMaximized());
}

void CChildFrame::closeEvent(QCloseEvent* event) {
    // The rules decide: a declined close (a locked page kept open) leaves the window as it is.
    if (frame_.manager().ClosePage(id_))
        event->accept();
    else
        event->ignore();
}

// --- ViewHost: the roles; chrome and desktop are the frame's, shared by every page
PageChrome& CChildFrame::chrome() {
    return frame_.pageChrome();
}

PageDesktop& CChildFrame::desktop() {
    return frame_.pageDesktop();
}

// --- ViewHost: the page's facts
PageRecord& CChildFrame::page() {
    if (PageRecord* r = frame_.manager().MutablePage(id_))
        return *r;
    // Closed: what is left of the page answers from a copy that takes no more events.
    detached_.id = id_;
    return detached_;
}

const PageRecord& CChildFrame::page() const {
    return const_cast<CChildFrame*>(this)->page();
}

// --- ViewHost: page windows
std::vector<CTarnelView*> CChildFrame::pageViews() const {
    return frame_.pageViews();
}

CTarnelView* CChildFrame::openPageWindow(const OpenRequest& request) {
    return frame_.openPageWindow(request, id_);
}

void CChildFrame::activatePageWindow(CTarnelView& view) {
    frame_.activateView(view);
}

void CChildFrame::closePageWindow() {
    // The view has marked itself closing. Never from inside the view's own handler: the close runs once the
    // handler has returned.
    QMetaObject::invokeMethod(
        this, [this] { close(); }, Qt::QueuedConnection);
}

void CChildFrame::showPageWindow() {
    if (!isVisible())
        showInPageArea(frame_.manager().pageMax().state() == 1 || frame_.activeChildMaximised());
}

void CChildFrame::showInPageArea(bool maximised) {
    // The page area makes every window it shows its active one. A page that is not to come forward goes
    // behind the active page, which keeps the front, the address box and the caption.
    const bool front = view_->page().active;
    QMdiArea* area = frame_.pageArea();
    QMdiSubWindow* before = area->activeSubWindow();
    if (!front) {
        shownBehind_ = true;
        frame_.setActivatingByRule(true);
    }
    // A page behind the one in front is shown at its normal size: maximised, it would take the front window's
    // place as the maximised one.
    if (maximised && front)
        showMaximized();
    else
        show();
    if (!front) {
        if (before && before != this && area->activeSubWindow() != before)
            area->setActiveSubWindow(before);
        frame_.setActivatingByRule(false);
    }
}

void CChildFrame::addTab() {
    frame_.manager().AddPageTab(id_, -1, view_->page().url);
}
int CChildFrame::tabIndex() const {
    return frame_.manager().FindPageTab(id_);
}

bool CChildFrame::tabLocked() const {
    const PageRecord* r = frame_.manager().Page(id_);
    return r && r->locked;
}

bool CChildFrame::tabProtected() const {
    const PageRecord* r = frame_.manager().Page(id_);
    return r && r->isProtected;
}

void CChildFrame::setTabImage(int icon) {
    frame_.manager().SetTabImage(id_, icon);
}

void CChildFrame::setFrameTitle(const std::string& title) {
    frame_.manager().SetPageTitle(id_, title);
}

std::optional<std::string> CChildFrame::documentProtocol() const {
    // A page that loaded over https got here without a certificate error (those stop the load).
    QUrl u = control_->page()->url();
    if (u.isEmpty())
        return std::nullopt;
    return u.scheme() == QLatin1String("https") ? std::string("HyperText Transfer Protocol with Privacy")
                                                : std::string("HyperText Transfer Protocol");
}

void CChildFrame::startScrollTimer(int intervalMs) {
    scrollTimer_.start(std::max(1, intervalMs));
}
void CChildFrame::stopScrollTimer() {
    scrollTimer_.stop();
}
void CChildFrame::startRefreshTimer(int seconds) {
    refreshTimer_.start(std::max(1, seconds) * 1000);
}
void CChildFrame::stopRefreshTimer() {
    refreshTimer_.stop();
}

void CChildFrame::scrollPageBy(int pixels, bool smooth) {
    control_->runScript("window.scrollBy({top: " + std::to_string(pixels) + ", behavior: '" +
                        (smooth ? "smooth" : "instant") + "'});");
}

ScrollGeometry CChildFrame::scrollGeometry() const {
    QWidget* v = control_->view();
    QPoint cursor = v->mapFromGlobal(QCursor::pos());
    ScrollGeometry g;
    g.cursorX = cursor.x();
    g.cursorY = cursor.y();
    g.viewWidth = v->width();
    g.viewHeight = v->height();
    g.controlHeight = v->height();
    g.vScrollBarWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    g.hScrollBarHeight = g.vScrollBarWidth;
    return g;
}

// --- ViewHost: the policies the features registered
PagePolicy& CChildFrame::policy() {
    return frame_.policies();
}

} // namespace tarnel
