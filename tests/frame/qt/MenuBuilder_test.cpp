/*
 * Builds the main, tray and drag-text menus from their layouts with MenuBuilder and checks the Qt
 * objects it makes. Popups carry titles but no data, while each command becomes an action whose
 * data holds its id. List markers are hidden placeholders without data. Triggering an action hands
 * its id to the dispatcher given at build time. The lookup and state helpers search a whole menu
 * tree by that id, so one command placed in several popups is reached through every copy.
 */
#include "base/CommandIds.h"
#include "base/CommandTable.h"
#include "frame/MenuLayout.h"
#include "frame/qt/MenuBuilder.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace tarnel {
namespace {

// Owns a bar filled from the main layout and records, in order, every id the dispatcher receives.
// The dispatcher captures this, so moving the object would leave the bar writing into the old
// instance.
struct BuiltMainMenu {
    std::vector<int> dispatched;
    std::unique_ptr<QMenuBar> bar = std::make_unique<QMenuBar>();

    BuiltMainMenu() {
        MenuBuilder::populateMenuBar(bar.get(), mainMenuLayout(),
                                     [this](int id) { dispatched.push_back(id); });
    }
};

// Returns the popup of the top-level action at index. It gives null for an index out of range and
// for an action that has no menu.
QMenu* topMenu(QMenuBar* bar, int index) {
    const QList<QAction*> actions = bar->actions();
    if (index < 0 || index >= actions.size())
        return nullptr;
    return actions[index]->menu();
}

TEST(MenuBuilder, MenuBarHasTheTopLevelPopupsInOrderWithoutIds) {
    BuiltMainMenu built;
    const QStringList expected = {"文件(&F)", "编辑(&E)", "查看(&V)", "收藏(&A)",
                                  "群组(&G)", "工具(&T)", "帮助(&H)"};
    const QList<QAction*> actions = built.bar->actions();
    ASSERT_EQ(actions.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actions[i]->text(), expected[i]);
        ASSERT_NE(actions[i]->menu(), nullptr);
        // A popup's own action holds no id; only command actions carry data.
        EXPECT_FALSE(actions[i]->data().isValid());
    }
    QMenu* file = topMenu(built.bar.get(), 0);
    ASSERT_NE(file, nullptr);
    QMenu* fileNew = file->actions().first()->menu();
    ASSERT_NE(fileNew, nullptr);
    EXPECT_EQ(fileNew->title(), "新建(&N)");
    EXPECT_FALSE(fileNew->menuAction()->data().isValid());
}

TEST(MenuBuilder, EveryLayoutCommandBecomesOneActionCarryingItsId) {
    BuiltMainMenu built;
    std::vector<int> ids;
    // Walks depth-first in menu order. It enters submenus, takes the id of each action with data,
    // and skips separators and list markers because they have none. The result must equal the
    // layout's command ids in the same order, so a command placed twice counts twice.
    std::function<void(QWidget*)> walk = [&](QWidget* w) {
        for (QAction* a : w->actions()) {
            if (a->menu())
                walk(a->menu());
            else if (a->data().isValid())
                ids.push_back(a->data().toInt());
        }
    };
    walk(built.bar.get());
    EXPECT_EQ(ids, commandIdsOf(mainMenuLayout()));

    QAction* back = MenuBuilder::findAction(built.bar.get(), cmd::Back);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->data().toInt(), cmd::Back);
    // The accelerator stays after the tab for QMenu's shortcut column; no key is bound.
    EXPECT_EQ(back->text(), "后退(&B)\tAlt+Left");
    EXPECT_TRUE(back->shortcut().isEmpty());

    // An id that the layout never uses yields null, not an error.
    EXPECT_EQ(MenuBuilder::findAction(built.bar.get(), 12345), nullptr);
    // A command standing in two popups is found in both.
    EXPECT_EQ(MenuBuilder::findActions(built.bar.get(), cmd::BlockFlash).size(), 2);
}

TEST(MenuBuilder, TriggeringAnActionCallsTheDispatcherWithItsId) {
    BuiltMainMenu built;
    // trigger() fires synchronously, so by the end of the loop the dispatcher has seen all four
    // ids, in this order.
    for (int id : {cmd::NewBlankPage, cmd::Exit, cmd::EncodingUserDefined, cmd::SelectLanguage}) {
        QAction* action = MenuBuilder::findAction(built.bar.get(), id);
        ASSERT_NE(action, nullptr) << id;
        action->trigger();
    }
    EXPECT_EQ(built.dispatched, (std::vector<int>{cmd::NewBlankPage, cmd::Exit, cmd::EncodingUserDefined,
                                                  cmd::SelectLanguage}));
}

TEST(MenuBuilder, CheckedAndEnabledStateReachEveryCopyOfACommand) {
    BuiltMainMenu built;
    // Setting the checked state also makes the actions checkable, as the checks below show;
    // enabled and checked are set independently.
    MenuBuilder::setCommandChecked(built.bar.get(), cmd::BlockFlash, true);
    MenuBuilder::setCommandEnabled(built.bar.get(), cmd::BlockFlash, false);
    const QList<QAction*> copies = MenuBuilder::findActions(built.bar.get(), cmd::BlockFlash);
    ASSERT_EQ(copies.size(), 2);
    for (QAction* a : copies) {
        EXPECT_TRUE(a->isCheckable());
        EXPECT_TRUE(a->isChecked());
        EXPECT_FALSE(a->isEnabled());
    }
    MenuBuilder::setCommandChecked(built.bar.get(), cmd::BlockFlash, false);
    EXPECT_FALSE(copies.first()->isChecked());
    // Other commands are untouched.
    EXPECT_FALSE(MenuBuilder::findAction(built.bar.get(), cmd::AllowJava)->isCheckable());
    EXPECT_TRUE(MenuBuilder::findAction(built.bar.get(), cmd::AllowJava)->isEnabled());
}

TEST(MenuBuilder, ListMarkersSitWhereTheRunTimeListsGo) {
    BuiltMainMenu built;
    // findList returns the popup holding a range's marker and the marker action itself. The marker
    // is hidden, carries no data and stands at index 3 of its popup, where the run-time entries
    // go.
    const MenuBuilder::ListSlot undo = MenuBuilder::findList(built.bar.get(), range::UndoClose);
    ASSERT_NE(undo.menu, nullptr);
    ASSERT_NE(undo.marker, nullptr);
    EXPECT_EQ(undo.menu->title(), "撤消关闭(&U)");
    EXPECT_FALSE(undo.marker->isVisible());
    EXPECT_FALSE(undo.marker->data().isValid());
    EXPECT_EQ(undo.menu->actions().indexOf(undo.marker), 3);

    const MenuBuilder::ListSlot tools = MenuBuilder::findList(built.bar.get(), range::Tools);
    ASSERT_NE(tools.menu, nullptr);
    EXPECT_EQ(tools.menu->title(), "扩展工具栏(&E)");
    // A range that the main layout does not place yields a null marker.
    EXPECT_EQ(MenuBuilder::findList(built.bar.get(), range::DragSearchEngines).marker, nullptr);
}

TEST(MenuBuilder, PopupMenusUseTheirOwnWordingAndDispatch) {
    std::vector<int> dispatched;
    const MenuBuilder::Dispatcher dispatch = [&](int id) { dispatched.push_back(id); };
    // populateMenu fills an existing menu. buildMenu, further down, makes a new menu titled by its
    // layout with a null parent, so the unique_ptr owns it. Both feed the same dispatcher, which
    // records the ids in one list.
    auto tray = std::make_unique<QMenu>();
    MenuBuilder::populateMenu(tray.get(), trayMenuLayout(), dispatch);
    QAction* links = MenuBuilder::findAction(tray.get(), cmd::LinkList);
    ASSERT_NE(links, nullptr);
    EXPECT_EQ(links->text(), "链接列表(&L)...\tAlt+L");
    links->trigger();

    std::unique_ptr<QMenu> dragText(MenuBuilder::buildMenu(dragTextMenuLayout(), nullptr, dispatch));
    EXPECT_EQ(dragText->title(), "文件");
    QAction* open = MenuBuilder::findAction(dragText.get(), cmd::DragOpen);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->text(), "打开");
    open->trigger();
    EXPECT_EQ(dispatched, (std::vector<int>{cmd::LinkList, cmd::DragOpen}));
}

} // namespace
} // namespace tarnel
