#pragma once

class QDockWidget;
class QMainWindow;

namespace tarnel {

// The side bar holds one panel at a time. Hides a shown panel, or shows it in place of the other left
// panels at the side bar's width; true when it was shown (the caller fills it then).
bool toggleSidePanel(QMainWindow& window, QDockWidget* panel, int width);
// A panel made when first asked for joins the side bar hidden; the toggle shows it.
void dockSidePanel(QMainWindow& window, QDockWidget* panel);

} // namespace tarnel
