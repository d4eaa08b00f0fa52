/*
 * Declares the program's main window, which serves two interfaces at once: AppFrame, for the
 * application's start, hand-off and exit hooks, and PageWindowSite, for the page windows it hosts.
 * It also serves the services grouped under the FrameServices label, which is all that registered
 * features see. Features are owned in registration order and are visited in that order by every
 * hook. Many services are optional callbacks that some feature installs later through a setter.
 * Until one is installed, the matching query answers false, empty or zero, or sends its data to a
 * sink that discards it.
 */
#pragma once
#include "app/qt/AppFrame.h"
#include "frame/CollectorSink.h"
#include "frame/CommandDispatcher.h"
#include "frame/FrameMessage.h"
#include "frame/qt/Feature.h"
#include "frame/qt/PageWindowSite.h"
#include "platform/Clock.h"
#include "view/PagePolicies.h"
#include "view/ViewHost.h"
#include "view/qt/ExternalBridge.h"

#include <array>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// The Qt widget types are only held by pointer, so forward declarations are enough and no Qt
// widget headers are needed here.
class QComboBox;
class QVBoxLayout;
class QLabel;
class QMdiArea;
class QMenu;
class QProgressBar;
class QTimer;
class QWebEnginePage;
class QWebEngineProfile;

namespace tarnel {

// Both helpers are held only through raw pointers below, never owned by a unique_ptr in this
// class.
class PageSleeper;
class BarPacer;

class CChildFrame;
class CTarnelApp;
class CTarnelView;
class FrameChrome;
class FrameDesktop;
class FramePageHost;
class CTabBar;
class PageWindowManager;

// The main window: menu bar, tool bar, address bar, tab strip, the page windows' area, status bar and tray
// icon. Every command goes through one dispatcher; the features registered on it bring their own commands,
// options pages, menu lists, page policies and exit steps, and see the frame only as FrameServices.
class CMainFrame : public AppFrame, public PageWindowSite {
    Q_OBJECT
  public:
    // The frame keeps a reference to the app, so the app must outlive the frame.
    explicit CMainFrame(CTarnelApp& app);
    ~CMainFrame() override;

    // Registers a feature: it binds its commands now and takes part in every later hook.
    void addFeature(std::unique_ptr<Feature> feature);
    // The registered feature of that type (tests and the composition root).
    template <class F> F& feature() const {
        // Linear search by dynamic_cast in registration order, so a base type returns the first
        // feature derived from it; finding none is a logic error and throws.
        for (const auto& f : features_)
            if (auto* found = dynamic_cast<F*>(f.get()))
                return *found;
        throw std::logic_error("feature not registered");
    }

    // AppFrame
    void LoadSettings() override;
    void showWithPlacement() override;
    void openInitialTarget(const std::string& text) override;
    void openFromInstance(bool open, const std::string& text) override;
    void postCommand(int id) override;
    void postLateInit() override;
    void postDeferredRefresh(int value) override;
    void saveChangedLists() override;
    void closeUnattended() override;
    void commitSession() override;
    void startScreenshotRun(const QString& file, std::function<void(int)> done) override;
    // Runs between the saving stages of the exit path (tests slow the exit down with it).
    void setExitPause(std::function<void()> pause) { exitPause_ = std::move(pause); }

    // FrameServices
    CTarnelApp& app() override { return app_; }
    const Clock& clock() const override { return clock_; }
    CommandDispatcher& commands() override { return commands_; }
    bool runCommand(int id) override;
    PageWindowManager& manager() override { return *manager_; }
    CChildFrame* page(PageId id) const override;
    CChildFrame* activeChild() const override;
    CChildFrame* pageOf(const CTarnelView& view) const override;
    std::vector<CTarnelView*> pageViews() const override;
    void openAddress(const QString& url, bool newWindow) override;
    void addPagePolicy(PagePolicy& policy) override { policies_.add(policy); }
    // Returns the frame itself, which through AppFrame is a QMainWindow.
    QMainWindow& window() override { return *this; }
    CTabBar* tabStrip() const override { return tabs_; }
    QComboBox* addressBar() const override { return address_; }
    QWebEngineProfile* webProfile() const override { return webProfile_; }
    void setStatusText(const QString& text) override;
    void setPageStatusText(const QString& text) override;
    void showPageStatusText(const QString& text) override;
    MenuBuilder::ListSlot menuList(std::string_view range) override;
    void rebuildUndoCloseMenu() override;
    void setMenuKeys(std::function<std::string(int id)> keyText) override;
    void setOutsideOpener(std::function<bool(const std::string& text)> opener) override {
        outsideOpener_ = std::move(opener);
    }
    // False when no opener has been installed; otherwise whatever the opener returns.
    bool openOutside(const std::string& text) override { return outsideOpener_ && outsideOpener_(text); }
    void setSearcher(Searcher searcher) override { searcher_ = std::move(searcher); }
    std::vector<std::string> searchEngineNames() const override {
        // An empty list until a searcher with an engineNames function is set.
        return searcher_.engineNames ? searcher_.engineNames() : std::vector<std::string>{};
    }
    std::string searchUrl(const std::string& text, int engine = -1) const override {
        // The engine index is passed through unchanged, -1 by default; the result is an empty
        // string when the searcher has no searchUrl function.
        return searcher_.searchUrl ? searcher_.searchUrl(text, engine) : std::string();
    }
    void setContentFilterAdder(std::function<void(const std::string& pattern)> adder) override {
        contentFilterAdder_ = std::move(adder);
    }
    bool hasContentFilter() const override { return static_cast<bool>(contentFilterAdder_); }
    // True only means the pattern was handed to the installed adder; it says nothing of what the
    // adder did with it.
    bool addToContentFilter(const std::string& pattern) override {
        if (!contentFilterAdder_)
            return false;
        contentFilterAdder_(pattern);
        return true;
    }
    void fillMenu(MenuKind kind, QMenu* menu) override {
        // Every feature appends to the same menu in turn, so the menu's entries follow the order
        // in which features were added.
        eachFeature([kind, menu](Feature& f) { f.fillMenu(kind, menu); });
    }
    void setDraggedLink(DraggedLink link) override { draggedLink_ = std::move(link); }
    void setSiteIconIndex(std::function<int(const std::string& url)> index) override {
        siteIconIndex_ = std::move(index);
    }
    const DraggedLink& draggedLink() const override { return draggedLink_; }
    void fillLinkMenu(QMenu* menu, DraggedLink link) override;
    void focusActivePage() override;
    // Command states are refreshed for exactly the menu passed in.
    void refreshMenu(QMenu* menu) override { refreshCommandStates(menu); }
    void showOptions(std::string_view startSection = {}) override;
    const std::array<std::string, 3>& saveFolders() const override { return saveFolders_; }
    // Zero until a count function is installed.
    int filteredPages() const override { return filteredPages_ ? filteredPages_() : 0; }
    // Count and reset are replaced together; passing empty functions turns both back into no-ops.
    void setFilteredPages(std::function<int()> count, std::function<void()> reset) override {
        filteredPages_ = std::move(count);
        resetFilteredPages_ = std::move(reset);
    }
    void resetFilteredPages() override {
        if (resetFilteredPages_)
            resetFilteredPages_();
    }
    void setFtpOpener(std::function<bool(const std::string& url)> opener) override {
        ftpOpener_ = std::move(opener);
    }
    // Like openOutside, this is false both when no opener exists and when the opener declines;
    // hasFtpOpener tells those two cases apart.
    bool openFtp(const std::string& url) override { return ftpOpener_ && ftpOpener_(url); }
    bool hasFtpOpener() const override { return static_cast<bool>(ftpOpener_); }
    void setAutoToolStarter(std::function<bool()> starter) override { autoToolStarter_ = std::move(starter); }
    // False when no starter is set, so a caller looping until false stops at once.
    bool startNextAutoTool() override { return autoToolStarter_ && autoToolStarter_(); }
    // Never a dangling reference: without an installed sink the no-op collector takes the data,
    // and setCollector(nullptr) returns to that state.
    CollectorSink& collector() override { return collector_ ? *collector_ : noCollector_; }
    void setCollector(CollectorSink* sink) override { collector_ = sink; }

    // PageWindowSite
    PagePolicies& policies() override { return policies_; }
    QMdiArea* pageArea() const override { return mdi_; }
    bool activeChildMaximised() const override;
    void maximiseLikeTheOthers(QMdiSubWindow* window) override;
    void pageWindowStateChanged(QMdiSubWindow& window, bool leftMaximised) override;
    // Gives every page window but the front one its normal size and keeps the front one active (maximised
    // when asked), as the frame's own arrangement.
    void arrangeAround(QMdiSubWindow& front, bool maximise);
    CTarnelView* openPageWindow(const OpenRequest& request, PageId sourcePage) override;
    void activateView(CTarnelView& view) override;
    void postMessage(FrameMessage message, int param) override;
    void pageCreated(CChildFrame& page) override;
    // The page's result is re-emitted as the frame's pageLoaded signal, so listeners need no
    // access to individual pages.
    void pageLoadFinished(bool ok, const QString& url) override { emit pageLoaded(ok, url); }
    void updateCaption(const QString& pageTitle) override;
    void setStatusProgress(int percent) override;
    void setSecureIndicator(bool secure) override;
    void refreshTab(PageId page) override;
    void setAddressText(const std::string& text) override;
    void focusAddressBar() override;
    void refreshNavigationBar() override;
    void setActivatingByRule(bool on) override { activatingByRule_ = on; }
    PageChrome& pageChrome() override;
    PageDesktop& pageDesktop() override;
    ExternalBridge::Handlers bridgeHandlers() override;
    PageScriptCalls& pageScriptCalls() override { return pageScriptCalls_; }
    AddressAssigners& addressAssigners() override { return addressAssigners_; }
    // Dereferences sleeper_, which starts as null, so this may only be called once the sleeper
    // pointer has been set.
    PageSleeper& sleeper() { return *sleeper_; }

    // Dereferences pages_ and so shares the same precondition: it is valid only after pages_ has
    // been created.
    FramePageHost& pages() { return *pages_; }
    bool anyPageLoading() const;
    // The engine page of the active page window, if any.
    QWebEnginePage* activeWebPage();

  signals:
    // The first (or a later) page finished loading.
    void pageLoaded(bool ok, const QString& url);
    void lateInitDone();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    // Fallback sink that accepts items and drops them, returned by collector() when no real sink
    // is set.
    struct NoCollector : CollectorSink {
        void AddToCollector(const std::string&, int) override {}
    };
    // Calls each feature by reference in registration order; the vector keeps ownership
    // throughout.
    template <class F> void eachFeature(F&& call) {
        for (const auto& f : features_)
            call(*f);
    }

    void handleMessage(FrameMessage message, int param);
    void OnLateInit();
    void createBars();
    void bindCommands();
    void bindPageCommands();
    void refreshCommandStates(QMenu* menu);
    // Maps a command id to the key text shown in menus; it is installed through setMenuKeys.
    std::function<std::string(int id)> menuKeys_;
    QString caption_;
    bool runExitPath();
    bool confirmExit();
    void applyPageSafety();
    void saveForExit(bool hideWindow);
    void rebuildWindowMenu(QMenu* menu);
    void connectTabBar();
    void placeTabBar();
    void showTabMenu(int index, const QPoint& at);

    CTarnelApp& app_;
    // Served to callers through the Clock interface, so they see only the abstract clock.
    SteadyClock clock_;
    CommandDispatcher commands_;
    PagePolicies policies_;
    NoCollector noCollector_;
    // Not owned; it selects between an installed sink and noCollector_.
    CollectorSink* collector_ = nullptr;
    std::function<bool()> autoToolStarter_;
    std::function<bool(const std::string&)> ftpOpener_;
    std::function<int()> filteredPages_;
    std::function<void()> resetFilteredPages_;
    // Members are destroyed in reverse declaration order, so features_ is destroyed before the
    // page host, manager and chrome helpers it may still refer to.
    std::unique_ptr<FrameChrome> chrome_;
    std::unique_ptr<FrameDesktop> desktop_;
    std::unique_ptr<FramePageHost> pages_;
    PageSleeper* sleeper_ = nullptr;
    std::unique_ptr<PageWindowManager> manager_;
    // After the page rules: features go first, while what they observe still exists.
    std::vector<std::unique_ptr<Feature>> features_;
    QMdiArea* mdi_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    CTabBar* tabs_ = nullptr;
    QComboBox* address_ = nullptr;
    QLabel* statusText_ = nullptr;
    // The status text last posted is a page's own (not a message of the program).
    bool pageStatusShown_ = true;
    QLabel* secure_ = nullptr;
    QProgressBar* progress_ = nullptr;
    // Status, progress and tab changes of loading pages go out together.
    BarPacer* barPacer_ = nullptr;
    QTimer* frameTimer_ = nullptr;
    QWebEngineProfile* webProfile_ = nullptr;
    // A fixed set of three folders, handed out by reference through saveFolders().
    std::array<std::string, 3> saveFolders_;
    // Set only through setActivatingByRule.
    bool activatingByRule_ = false;
    bool unattended_ = false;
    std::function<bool(const std::string& text)> outsideOpener_;
    Searcher searcher_;
    DraggedLink draggedLink_;
    PageScriptCalls pageScriptCalls_;
    AddressAssigners addressAssigners_;
    std::function<int(const std::string& url)> siteIconIndex_;
    std::function<void(const std::string& pattern)> contentFilterAdder_;
    // Texts other starts handed over while a dialog was open, opened once it closes.
    std::vector<std::pair<bool, std::string>> pendingHandOffs_;
    // Timer owned by the frame's widget tree alongside pendingHandOffs_, which holds the queued
    // hand-offs.
    QTimer* handOffRetry_ = nullptr;
    // Empty unless setExitPause installed a callback.
    std::function<void()> exitPause_;
    bool exiting_ = false;
    bool wasMinimized_ = false;
};

} // namespace tarnel
