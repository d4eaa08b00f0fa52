/*
 * Keeps the left dock area to one visible panel: showing a panel hides every other visible left
 * dock and sets the panel's width, and a new panel is docked on the left and kept hidden until the
 * toggle shows it.
 */
#include "lists/qt/SidePanelDock.h"

#include <QDockWidget>
#include <QMainWindow>

namespace tarnel {

bool toggleSidePanel(QMainWindow& window, QDockWidget* panel, int width) {
    if (!panel)
        return false;
    if (panel->isVisible()) {
        panel->hide();
        return false;
    }
    for (QDockWidget* dock : window.findChildren<QDockWidget*>())
        if (dock != panel && dock->isVisible() && window.dockWidgetArea(dock) == Qt::LeftDockWidgetArea)
            dock->hide();
    panel->show();
    // The width is applied after show, as the dock is sized only while it is visible.
    window.resizeDocks({panel}, {width}, Qt::Horizontal);
    return true;
}

void dockSidePanel(QMainWindow& window, QDockWidget* panel) {
    window.addDockWidget(Qt::LeftDockWidgetArea, panel);
    panel->hide();
}

} // namespace tarnel
