#pragma once
#include "frame/CommandDispatcher.h"
#include "frame/FrameMessage.h"
#include "platform/Clock.h"
#include "view/ViewHost.h"
#include "view/qt/ExternalBridge.h"

#include <QMainWindow>
#include <array>
#include <memory>
#include <string>

class QComboBox;
class QVBoxLayout;
class QLabel;
class QMdiArea;
class QMenu;
class QProgressBar;
class QSystemTrayIcon;
class QTimer;
class QWebEnginePage;
class QWebEngineProfile;

namespace tarnel {

class AddressInput;
class CChildFrame;
class CTarnelApp;
class CTarnelView;
class DownloadWindow;
class FilterController;
class FrameBars;
class GroupController;
class FramePageHost;
class CTabBar;
class PageWindowManager;

// The main window: menu bar, tool bar, address bar, tab strip, the page windows' area, status bar and tray
// icon. Every command goes through one dispatcher, so features plug in by command id.
class CMainFrame : public QMainWindow {
    Q_OBJECT
  public:
    explicit CMainFrame(CTarnelApp& app);
    ~CMainFrame() override;

    CTarnelApp& app() { return app_; }
    const Clock& clock() const { return clock_; }
    CommandDispatcher& commands() { return commands_; }
    PageWindowManager& manager() { return *manager_; }
    FramePageHost& pages() { return *pages_; }
    QMdiArea* pageArea() const { return mdi_; }
    CTabBar* tabStrip() const { return tabs_; }
    QComboBox* addressBar() const { return address_; }
    QWebEngineProfile* webProfile() const { return webProfile_; }
    DownloadWindow* downloads() const { return downloads_; }
    FilterController& filters() { return *filters_; }
    GroupController& groups() { return *groups_; }

    void LoadSettings();
    void showWithPlacement();
    void postMessage(FrameMessage message, int param);
    void postCommand(int id);
    bool runCommand(int id);

    // Opens a text from the command line, another instance or the address bar.
    void openInitialTarget(const std::string& text);
    void openFromInstance(bool open, const std::string& text);
    // Ends the program without questions (screenshot runs, tests).
    void closeUnattended();
    bool anyPageLoading() const;
    // The engine page of the active page window, if any.
    QWebEnginePage* activeWebPage();
    CChildFrame* activeChild() const;
    bool activeChildMaximised() const;
    // The resolved folders for saved pages, sorted saves and images, each ending with a separator.
    const std::array<std::string, 3>& saveFolders() const { return saveFolders_; }

    // What page windows ask of the frame.
    std::vector<CTarnelView*> pageViews() const;
    CTarnelView* openPageWindow(const OpenRequest& request, quint64 sourcePage);
    void activateView(CTarnelView& view);
    void setTabText(int index, const std::string& text);
    void updateCaption(const QString& pageTitle);
    void setStatusText(const QString& text);
    void setStatusProgress(int percent);
    void setSecureIndicator(bool secure);
    void setAddressText(const std::string& text);
    void focusAddressBar();
    void refreshNavigationBar();
    void rebuildUndoCloseMenu();
    void setLastClickPoint(int x, int y) { lastClickX_ = x, lastClickY_ = y; }
    void setLastRequestedUrl(const std::string& url) { lastRequestedUrl_ = url; }
    const std::string& lastRequestedUrl() const { return lastRequestedUrl_; }
    std::string lockedStartPage() const { return lockedStartPage_; }
    void setLockedStartPage(const std::string& url) { lockedStartPage_ = url; }
    // True while the rules themselves make a page window active, so the window system's echo is known.
    void setActivatingByRule(bool on) { activatingByRule_ = on; }
    // What program pages may ask of the frame through "window.external".
    ExternalBridge::Handlers bridgeHandlers();

  signals:
    void pageLoadFinished(bool ok, const QString& url);
    void lateInitDone();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void handleMessage(FrameMessage message, int param);
    void OnLateInit();
    void createBars();
    void createTray();
    void bindCommands();
    void bindPageCommands();
    void refreshCommandStates(QMenu* menu);
    void openAddress(const QString& url, bool newWindow);
    bool runExitPath();
    // Opens the options dialog; startPage picks the page shown first.
    void showOptions(int startPage = 0);
    void rebuildWindowMenu(QMenu* menu);
    void connectTabBar();
    void placeTabBar();
    void showTabMenu(int index, const QPoint& at);

    CTarnelApp& app_;
    SteadyClock clock_;
    CommandDispatcher commands_;
    std::unique_ptr<FramePageHost> pages_;
    std::unique_ptr<PageWindowManager> manager_;
    QMdiArea* mdi_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    CTabBar* tabs_ = nullptr;
    QComboBox* address_ = nullptr;
    AddressInput* addressInput_ = nullptr;
    QLabel* statusText_ = nullptr;
    QLabel* secure_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QSystemTrayIcon* tray_ = nullptr;
    QTimer* frameTimer_ = nullptr;
    QWebEngineProfile* webProfile_ = nullptr;
    DownloadWindow* downloads_ = nullptr;
    FilterController* filters_ = nullptr;
    FrameBars* bars_ = nullptr;
    GroupController* groups_ = nullptr;
    QMenu* undoMenu_ = nullptr;
    std::array<std::string, 3> saveFolders_;
    std::string lastRequestedUrl_;
    std::string lockedStartPage_;
    int lastClickX_ = 0;
    int lastClickY_ = 0;
    bool activatingByRule_ = false;
    bool unattended_ = false;
    bool exiting_ = false;
    bool wasMinimized_ = false;
};

} // namespace tarnel
