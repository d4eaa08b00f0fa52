/*
 * Builds Qt menus and menu bars from a MenuLayout tree, and later finds their actions again by
 * command id or by list name. addItems walks the layout recursively and adds one action per item:
 * a QMenu for a popup, a command QAction whose data() holds the id and whose triggered signal
 * calls the shared Dispatcher, a separator, or, only inside a QMenu, an invisible named marker for
 * a run-time list. The lookups walk the same tree through each action's menu() and match commands
 * only by a valid data() and markers only by object name.
 */
#include "frame/qt/MenuBuilder.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QVariant>

namespace tarnel {

namespace {

// Converts using the view's explicit length, so a string_view that is not null-terminated is read
// correctly.
QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The new menu is parented to parent, so Qt deletes it along with that widget.
QMenu* makePopup(const MenuLayout& layout, QWidget* parent) {
    auto* menu = new QMenu(toQString(layout.text), parent);
    // Popups carry no command; only command actions hold an id.
    menu->menuAction()->setData(QVariant());
    return menu;
}

// Searches depth first: a submenu is searched where its menu action stands, before the siblings
// that follow it. With firstOnly, each iteration first checks whether out already holds a match,
// and each recursive level returns the same way, so at most one action is collected. For example,
// if id 7 sits under both File and Edit, firstOnly returns only the File action.
void collectActions(QWidget* root, int id, QList<QAction*>& out, bool firstOnly) {
    for (QAction* action : root->actions()) {
        if (firstOnly && !out.isEmpty())
            return;
        if (QMenu* sub = action->menu()) {
            collectActions(sub, id, out, firstOnly);
            continue;
        }
        const QVariant data = action->data();
        // Separators, list markers and popup menu actions have no valid data, so they never match;
        // without isValid, toInt() would give 0 and match id 0.
        if (data.isValid() && data.toInt() == id)
            out.append(action);
    }
}

} // namespace

void MenuBuilder::populateMenuBar(QMenuBar* bar, const MenuLayout& layout, const Dispatcher& dispatch) {
    addItems(bar, layout, dispatch);
}

void MenuBuilder::populateMenu(QMenu* menu, const MenuLayout& layout, const Dispatcher& dispatch) {
    addItems(menu, layout, dispatch);
}

QMenu* MenuBuilder::buildMenu(const MenuLayout& layout, QWidget* parent, const Dispatcher& dispatch) {
    QMenu* menu = makePopup(layout, parent);
    addItems(menu, layout, dispatch);
    return menu;
}

// Each popup is filled recursively before its menu action is attached, so the submenu is complete
// when it joins target. Items are appended in layout order, and the children of non-popup items
// are never walked.
void MenuBuilder::addItems(QWidget* target, const MenuLayout& layout, const Dispatcher& dispatch) {
    // A menu bar and a menu take the same actions: a popup's menu action, a command, a separator.
    for (const MenuLayout& item : layout.children) {
        switch (item.kind) {
        case MenuLayout::Kind::Popup: {
            QMenu* popup = makePopup(item, target);
            addItems(popup, item, dispatch);
            target->addAction(popup->menuAction());
            break;
        }
        case MenuLayout::Kind::Command:
            target->addAction(makeCommandAction(item, target, dispatch));
            break;
        case MenuLayout::Kind::Separator: {
            auto* separator = new QAction(target);
            separator->setSeparator(true);
            target->addAction(separator);
            break;
        }
        case MenuLayout::Kind::DynamicList: {
            // On a QMenuBar this item is skipped entirely, so a run-time list can exist only
            // inside a popup.
            if (!qobject_cast<QMenu*>(target))
                break; // a menu bar holds no run-time lists
            auto* marker = new QAction(target);
            // findList later finds the marker only by this object name, so two lists with the same
            // range name resolve to whichever comes first depth first.
            marker->setObjectName(listMarkerName(item.text));
            marker->setVisible(false);
            target->addAction(marker);
            break;
        }
        }
    }
}

// The lambda captures its own copy of the dispatcher and the id, so the action keeps working after
// the layout and the caller's dispatcher are gone. An empty dispatcher makes a trigger do nothing.
// Because the connection's context is the action, the connection ends when the action is deleted.
QAction* MenuBuilder::makeCommandAction(const MenuLayout& item, QObject* parent, const Dispatcher& dispatch) {
    auto* action = new QAction(toQString(item.displayText()), parent);
    const int id = item.id;
    action->setData(id);
    QObject::connect(action, &QAction::triggered, action, [dispatch, id] {
        if (dispatch)
            dispatch(id);
    });
    return action;
}

QAction* MenuBuilder::findAction(QWidget* root, int id) {
    QList<QAction*> found;
    collectActions(root, id, found, true);
    // An empty result means no action in the tree carries that id.
    return found.isEmpty() ? nullptr : found.first();
}

QList<QAction*> MenuBuilder::findActions(QWidget* root, int id) {
    QList<QAction*> found;
    collectActions(root, id, found, false);
    return found;
}

// Returns the first marker found depth first. slot.menu is the menu that directly holds the
// marker, and it is null if root is not a QMenu. Both pointers null means no list of that name
// exists.
MenuBuilder::ListSlot MenuBuilder::findList(QWidget* root, std::string_view rangeName) {
    const QString name = listMarkerName(rangeName);
    for (QAction* action : root->actions()) {
        if (QMenu* sub = action->menu()) {
            if (ListSlot slot = findList(sub, rangeName); slot.marker)
                return slot;
        } else if (action->objectName() == name) {
            return {qobject_cast<QMenu*>(root), action};
        }
    }
    return {};
}

void MenuBuilder::setCommandChecked(QWidget* root, int id, bool checked) {
    for (QAction* action : findActions(root, id)) {
        // Made checkable first, because setChecked has no effect on a QAction that is not
        // checkable.
        action->setCheckable(true);
        action->setChecked(checked);
    }
}

void MenuBuilder::setCommandEnabled(QWidget* root, int id, bool enabled) {
    for (QAction* action : findActions(root, id))
        action->setEnabled(enabled);
}

QString MenuBuilder::listMarkerName(std::string_view rangeName) {
    return QStringLiteral("tarnel-list:") + toQString(rangeName);
}

} // namespace tarnel
