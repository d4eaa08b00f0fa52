#pragma once

#include "frame/MenuLayout.h"

#include <QList>
#include <QString>

#include <functional>
#include <string_view>

class QAction;
class QMenu;
class QMenuBar;
class QObject;
class QWidget;

namespace tarnel {

// Turns menu layouts into Qt menus. Every command item becomes a QAction whose data() is the
// command id and whose trigger goes to the one dispatcher. The accelerator text stays after a
// tab in the action text, which QMenu draws in its shortcut column; no key is bound here, the
// accelerator table does that.
class MenuBuilder {
  public:
    using Dispatcher = std::function<void(int id)>;

    // Where a run-time list goes: the menu and an invisible marker action; the owner inserts
    // its items before the marker.
    struct ListSlot {
        QMenu* menu = nullptr;
        QAction* marker = nullptr;
    };

    // Adds the layout's top-level popups to the bar.
    static void populateMenuBar(QMenuBar* bar, const MenuLayout& layout, const Dispatcher& dispatch);
    // Adds the layout's items to the menu.
    static void populateMenu(QMenu* menu, const MenuLayout& layout, const Dispatcher& dispatch);
    // A new menu titled and filled from the layout, owned by parent.
    static QMenu* buildMenu(const MenuLayout& layout, QWidget* parent, const Dispatcher& dispatch);

    // Searches menus and their submenus depth first; a QMenuBar or a QMenu may be given.
    static QAction* findAction(QWidget* root, int id);
    static QList<QAction*> findActions(QWidget* root, int id);
    static ListSlot findList(QWidget* root, std::string_view rangeName);

    // Apply to every action of the command (a command may stand in several places).
    static void setCommandChecked(QWidget* root, int id, bool checked);
    static void setCommandEnabled(QWidget* root, int id, bool enabled);

    // The object name of a list marker, for the given range.
    static QString listMarkerName(std::string_view rangeName);

  private:
    // target is a QMenuBar or a QMenu.
    static void addItems(QWidget* target, const MenuLayout& layout, const Dispatcher& dispatch);
    static QAction* makeCommandAction(const MenuLayout& item, QObject* parent, const Dispatcher& dispatch);
};

} // namespace tarnel
