#pragma once
#include "frame/qt/Feature.h"

#include <QObject>

class QMenu;
class QSystemTrayIcon;

namespace tarnel {

class FrameServices;

// The icon in the desktop's tray: its menu runs the tray menu's commands, a click shows or hides the main
// window. Nothing where the desktop has no tray.
class TrayIcon : public QObject, public Feature {
    Q_OBJECT
  public:
    explicit TrayIcon(FrameServices& frame);
    QSystemTrayIcon* icon() const { return tray_; }
    // The tray menu in the interface language, its commands run by frame; owned by the main window.
    static QMenu* makeMenu(FrameServices& frame);
    // The window goes first at exit; the icon with it.
    void exitStep(ExitStep step) override;

  private:
    QSystemTrayIcon* tray_ = nullptr;
};

} // namespace tarnel
