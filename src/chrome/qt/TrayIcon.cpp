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
    auto* menu = new QMenu(&frame.window());
    MenuBuilder::populateMenu(menu, trayMenuLayout(), [&frame](int id) { frame.runCommand(id); });
    TranslateMenu(menu, "MenuTray");
    connect(menu, &QMenu::aboutToShow, this, [&frame, menu] { frame.refreshMenu(menu); });
    tray_->setContextMenu(menu);
    connect(tray_, &QSystemTrayIcon::activated, this, [&frame](QSystemTrayIcon::ActivationReason r) {
        if (r == QSystemTrayIcon::Trigger)
            frame.runCommand(cmd::ShowHide);
    });
    tray_->show();
}

void TrayIcon::exitStep(ExitStep step) {
    if (step == ExitStep::FinalSettings && tray_)
        tray_->hide();
}

} // namespace tarnel
