#pragma once
#include "frame/PageSleep.h"
#include "frame/PageWindowHost.h"
#include "view/TarnelView.h"
#include "view/ViewHost.h"
#include <utility>

#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <memory>
#include <optional>

class QWebEngineProfile;

namespace tarnel {

class PageWindowSite;
class WebEngineControl;

// One page window: a child window of the frame holding one engine page and the page view that decides
// about it. It carries out the view's decisions (ViewHost) on its own widgets and through the frame.
class CChildFrame : public QMdiSubWindow,
                    public ViewHost,
                    public PageWindows,
                    public PageTimers,
                    public BrowserEvents {
    Q_OBJECT
  public:
    // The page window whose engine surface this widget is, in that main window; nothing for any other widget.
    static CChildFrame* ofEngineSurface(QWidget* widget, const QWidget& mainWindow);
    CChildFrame(PageWindowSite& frame, PageId id, QWebEngineProfile* profile);
    ~CChildFrame() override;

    PageId pageId() const { return id_; }
    CTarnelView& view() { return *view_; }
    const CTarnelView& view() const { return *view_; }
    WebEngineControl& control() { return *control_; }
    bool navigatedOnce() const { return navigated_; }
    // The link under the pointer at the last click in the page; empty when there was none.
    const std::string& linkAtClick() const { return linkAtClick_; }
    void navigate(OpenKind kind, const std::string& text);
    // The next navigation waits for runDeferredNavigation(), which the first activation calls.
    void deferNextNavigation() { deferNext_ = true; }
    void runDeferredNavigation();
    // Keeps the engine from painting a page nobody sees; it may throttle it. Shown again, a sleeping page
    // wakes (a discarded one loads again).
    void setShownToEngine(bool shown);
    // How long the engine has not shown the page (zero while shown).
    std::chrono::steady_clock::duration hiddenFor() const;
    // Freezes or discards a page the engine does not show.
    void sleep(SleepState state);

    // ViewHost
    PageRecord& page() override;
    const PageRecord& page() const override;
    PageWindows& windows() override { return *this; }
    PageChrome& chrome() override;
    PageDesktop& desktop() override;
    PageTimers& timers() override { return *this; }

    // PageWindows
    std::vector<CTarnelView*> pageViews() const override;
    CTarnelView* openPageWindow(const OpenRequest& request) override;
    void activatePageWindow(CTarnelView& view) override;
    void closePageWindow() override;
    bool pageWindowVisible() const override { return isVisible(); }
    void showPageWindow() override;
    // Shows the window in the page area; only a page that is to be active comes to the front.
    void showInPageArea(bool maximised);
    // The page area activates a window it shows after the show itself; for a window shown behind, that
    // activation is not the user's and is taken back once. Cleared when the rules activate the page.
    bool takeShownBehind() { return std::exchange(shownBehind_, false); }
    void clearShownBehind() { shownBehind_ = false; }
    void markShownBehind() { shownBehind_ = true; }
    bool shownBehind() const { return shownBehind_; }
    void addTab() override;
    int tabIndex() const override;
    bool tabLocked() const override;
    bool tabProtected() const override;
    void setTabImage(int icon) override;
    void setFrameTitle(const std::string& title) override;
    std::optional<std::string> documentProtocol() const override;
    void startScrollTimer(int intervalMs) override;
    void stopScrollTimer() override;
    void startRefreshTimer(int seconds) override;
    void stopRefreshTimer() override;
    void scrollPageBy(int pixels, bool smooth) override;
    ScrollGeometry scrollGeometry() const override;
    PagePolicy& policy() override;

    // BrowserEvents: each goes to the view, then what the page window rules keep about the page follows.
    void onStatusTextChange(const std::string& text) override;
    void onProgressChange(long progress, long maximum) override;
    void onCommandStateChange(int command, bool enabled) override;
    void onTitleChange(const std::string& title) override;
    void onBeforeNavigate(const NavigationRequest& request, bool& cancel) override;
    BrowserControl* onNewWindow(bool& cancel) override;
    void onNavigateComplete(const std::string& url) override;
    void onDocumentComplete(const std::string& url) override;
    void onWindowClosing() override;

  signals:
    void loadFinished(bool ok, const QString& url);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

  private:
    void watchInput();

    PageWindowSite& frame_;
    PageId id_;
    WebEngineControl* control_ = nullptr;
    std::unique_ptr<CTarnelView> view_;
    QTimer scrollTimer_;
    QTimer refreshTimer_;
    QPointer<QWidget> watchedProxy_;
    // The link under the mouse at the last click: the engine reports hovering, not hit tests.
    std::string linkAtClick_;
    bool navigated_ = false;
    bool deferNext_ = false;
    std::optional<std::chrono::steady_clock::time_point> hiddenSince_;
    struct Pending {
        OpenKind kind;
        std::string text;
    };
    std::optional<Pending> pending_;
    bool closeApproved_ = false;
    PageRecord detached_;
    bool shownBehind_ = false;
};

} // namespace tarnel
