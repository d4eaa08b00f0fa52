#pragma once

#include <QIcon>
#include <QStyle>

namespace tarnel {

// The program's own pictures, drawn here so they look the same on every desktop theme: the program icon
// (window, task bar, tray), the home button and the glyph of a page window that has no site icon yet.
class ProgramIcons {
  public:
    static QIcon program();
    static QIcon home();
    static QIcon page();
    // The application style's standard picture, asked of the style once: the style reads its picture files
    // again at every request, and the bars, menus and lists ask for the same few many times at start.
    static QIcon standard(QStyle::StandardPixmap which);
};

} // namespace tarnel
