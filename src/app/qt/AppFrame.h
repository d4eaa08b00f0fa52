#pragma once
#include <QMainWindow>
#include <QString>
#include <functional>
#include <string>

namespace tarnel {

class CTarnelApp;

// What the application object needs of its main window during start-up, idle time and the end. The frame
// itself lives above the application; the composition root hands the application a factory for it.
class AppFrame : public QMainWindow {
    Q_OBJECT
  public:
    using QMainWindow::QMainWindow;

    // The load-phase keys: window rectangle and what the frame restores before it is shown.
    virtual void LoadSettings() = 0;
    virtual void showWithPlacement() = 0;
    // Opens a text from the command line or another instance.
    virtual void openInitialTarget(const std::string& text) = 0;
    virtual void openFromInstance(bool open, const std::string& text) = 0;
    virtual void postCommand(int id) = 0;
    // The second start-up phase, run from the event loop.
    virtual void postLateInit() = 0;
    // The favorites display is to be refreshed (value as the idle work received it).
    virtual void postDeferredRefresh(int value) = 0;
    // Starts the next tool marked to start with the browser; false once the list is done.
    virtual bool startNextAutoTool() = 0;
    // A settings save has started: the frame's lists write what changed.
    virtual void saveChangedLists() = 0;
    // Ends the program through the exit path, asking nothing (screenshot runs, termination signals).
    virtual void closeUnattended() = 0;
    // The desktop session is ending: saves what the exit path saves, asking nothing.
    virtual void commitSession() = 0;
    // Waits for the first page, writes a PNG of the window and reports the exit code.
    virtual void startScreenshotRun(const QString& file, std::function<void(int)> done) = 0;
};

using FrameFactory = std::function<AppFrame*(CTarnelApp&)>;

} // namespace tarnel
