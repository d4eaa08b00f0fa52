#pragma once

#include <QIcon>

namespace tarnel {

// The program's own pictures, drawn here so they look the same on every desktop theme: the program icon
// (window, task bar, tray), the home button and the glyph of a page window that has no site icon yet.
class ProgramIcons {
  public:
    static QIcon program();
    static QIcon home();
    static QIcon page();
};

} // namespace tarnel
