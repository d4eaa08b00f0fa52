#pragma once
#include "frame/CommandDispatcher.h"
#include "frame/FrameMessage.h"
#include "view/qt/ExternalBridge.h"

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <string>

class QComboBox;
class QLabel;
class QMdiArea;
class QProgressBar;
class QSystemTrayIcon;
class QTimer;
class QWebEnginePage;
class QWebEngineProfile;

namespace tarnel {

class CTarnelApp;
class DownloadWindow;
class SinglePageHost;

// The main window: menu bar, tool bar, address bar, the page windows' area, status bar and tray icon.
// Every command goes through one dispatcher, so features plug in by command id.
class CMainFrame : public QMainWindow {
    Q_OBJECT
  public:
    explicit CMainFrame(CTarnelApp& app);
    ~CMainFrame() override;

    CommandDispatcher& commands() { return commands_; }
    QMdiArea* pageArea() const { return mdi_; }
    QComboBox* addressBar() const { return address_; }
    QWebEngineProfile* webProfile() const { return webProfile_; }
    DownloadWindow* downloads() const { return downloads_; }

    void LoadSettings();
    void showWithPlacement();
    void postMessage(FrameMessage message, int param);
    void postCommand(int id);
    bool runCommand(int id);

    void openInitialTarget(const std::string& text);
    void openFromInstance(bool open, const std::string& text);
    // Ends the program without questions (screenshot runs, tests).
    void closeUnattended();
    bool anyPageLoading() const;
    // The resolved folders for saved pages, sorted saves and images, each ending with a separator.
    const std::array<std::string, 3>& saveFolders() const { return saveFolders_; }
    void setStatusText(const QString& text);
    // The engine page of the active page window, if any.
    QWebEnginePage* activeWebPage();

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
    void refreshCommandStates(QMenu* menu);
    void navigateCurrent(const QString& text);
    SinglePageHost* currentPage();
    SinglePageHost* ensurePage();
    void updateCaption(const QString& pageTitle);
    bool runExitPath();
    void showOptions();
    ExternalBridge::Handlers bridgeHandlers();

    CTarnelApp& app_;
    CommandDispatcher commands_;
    QMdiArea* mdi_ = nullptr;
    QComboBox* address_ = nullptr;
    QLabel* statusText_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QSystemTrayIcon* tray_ = nullptr;
    QTimer* frameTimer_ = nullptr;
    QWebEngineProfile* webProfile_ = nullptr;
    DownloadWindow* downloads_ = nullptr;
    QPointer<SinglePageHost> page_;
    bool unattended_ = false;
    bool exiting_ = false;
    bool wasMinimized_ = false;
    std::array<std::string, 3> saveFolders_;
};

} // namespace tarnel
