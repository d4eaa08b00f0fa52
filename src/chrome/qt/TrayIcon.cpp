/*
 * Shows a tray icon whose context menu runs the tray menu layout's commands and whose single click
 * toggles the main window. Without a system tray nothing is made, and tray_ stays null.
 */
#include "chrome/qt/TrayIcon.h"

#include "base/CommandIds.h"
#include "frame/MenuLayout.h"
#include "frame/qt/FrameServices.h"
#include "frame/qt/MenuBuilder.h"
#include "lang/qt/LangUi.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QSystemTrayIcon>

namespace tarnel {

TrayIcon::TrayIcon(FrameServices& frame) : QObject(&frame.window()) {
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    tray_ = new QSystemTrayIcon(QApplication::windowIcon(), this);
    tray_->setContextMenu(makeMenu(frame));
    connect(tray_, &QSystemTrayIcon::activated, this, [&frame](QSystemTrayIcon::ActivationReason r) {
        // Only a plain click toggles the window; other activation reasons, such as a double click,
        // are ignored.
        if (r == QSystemTrayIcon::Trigger)
            frame.runCommand(cmd::ShowHide);
    });
    tray_->show();
}

QMenu* TrayIcon::makeMenu(FrameServices& frame) {
    auto* menu = new QMenu(&frame.window());
    MenuBuilder::populateMenu(menu, trayMenuLayout(), [&frame](int id) { frame.runCommand(id); });
    TranslateMenu(menu, "MenuTray");
    // Before each opening the frame refreshes the items' states.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [&frame, menu] { frame.refreshMenu(menu); });
    return menu;
}

void TrayIcon::exitStep(ExitStep step) {
    // The null check covers desktops without a tray.
    if (step == ExitStep::FinalSettings && tray_)
        tray_->hide();
}

} // namespace tarnel
