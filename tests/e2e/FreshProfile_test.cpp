// A first start on an empty profile, driven as a new user would: saving the open pages as a group, and
// setting the home page in the options and going there with the Home button.
#include "base/CommandIds.h"
#include "frame/PageWindowManager.h"
#include "frame/qt/MainFrame.h"
#include "frame/qt/OptionsDialog.h"
#include "lists/qt/DialogGroupSelect.h"
#include "support/qt/EngineAppTest.h"
#include "support/qt/LocalHttpServer.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <filesystem>
#include <gtest/gtest.h>

using namespace tarnel;
using tarnel::test::LocalHttpServer;
using tarnel::test::waitUntil;

using FreshProfile = tarnel::test::EngineAppTest;

namespace {
// Starts on an empty profile and works the program through its own dialogs and toolbar, as a new
// user would. The first test saves the open pages as a group, accepting the default name, and
// expects exactly one .cgp file in the profile's groups directory with no warning box. The second
// test sets the home page in the options dialog and checks that the toolbar's Home button requests
// that page. Modal dialogs are handled from single-shot timers while runCommand blocks. The helper
// finds a toolbar button by matching each action's data to a command ID, and returns nullptr when
// the bar or the action is missing.
QWidget* toolButton(CMainFrame* frame, int command) {
    auto* bar = frame->findChild<QToolBar*>("MainToolBar");
    if (!bar)
        return nullptr;
    for (QAction* a : bar->actions())
        if (a->data().toInt() == command)
            return bar->widgetForAction(a);
    return nullptr;
}
} // namespace

TEST_F(FreshProfile, TheOpenPagesSaveAsAGroupWithTheDefaultName) {
    LocalHttpServer server;
    server.serve("/a.html", "<html><title>A</title>a</html>");
    ASSERT_TRUE(load(server.url("/a.html")));
    const auto groups = dir_ / "groups";
    bool warned = false;
    bool saved = false;
    QTimer::singleShot(200, [&] {
        auto* dialog = qobject_cast<DialogGroupSelect*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // A message box over the dialog would mean the save failed.
        QTimer::singleShot(300, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                warned = true;
                box->accept();
            }
        });
        QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                          Qt::LeftButton);
        // The save counts as done only if clicking OK closed the dialog. Otherwise the dialog is
        // rejected so that runCommand can return.
        saved = !dialog->isVisible();
        if (!saved)
            dialog->reject();
    });
    ASSERT_TRUE(frame_->runCommand(cmd::SaveAllAsGroup));
    EXPECT_FALSE(warned);
    EXPECT_TRUE(saved);
    int files = 0;
    // Only files with the .cgp extension are counted, so other files in the directory do not
    // affect the count of exactly one group.
    for (const auto& e : std::filesystem::directory_iterator(groups))
        files += e.path().extension() == ".cgp";
    EXPECT_EQ(files, 1);
}

TEST_F(FreshProfile, TheHomePageSetInTheOptionsIsWhereHomeGoes) {
    LocalHttpServer server;
    server.serve("/home.html", "<html><title>home</title>h</html>");
    server.serve("/a.html", "<html><title>A</title>a</html>");
    ASSERT_TRUE(load(server.url("/a.html")));
    QTimer::singleShot(200, [&] {
        auto* dialog = qobject_cast<OptionsDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        auto* home = dialog->findChild<QLineEdit*>("homePage");
        // Switches to the options page that holds the home page field, so the field is visible and
        // can take the typed keys.
        for (int i = 0; i < dialog->pageCount(); ++i)
            if (dialog->page(i)->isAncestorOf(home))
                dialog->showPage(i);
        home->setFocus();
        // Selecting the existing text first makes the typed URL replace it instead of being added
        // to it.
        home->selectAll();
        QTest::keyClicks(home, server.url("/home.html"));
        QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                          Qt::LeftButton);
    });
    ASSERT_TRUE(frame_->runCommand(cmd::Options));
    QWidget* homeButton = toolButton(frame_, cmd::GoHome);
    ASSERT_TRUE(homeButton);
    // The Home button is clicked as a widget, so the check covers the button's link to the
    // command, not just the command itself.
    QTest::mouseClick(homeButton, Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return server.requestCount("/home.html") == 1; }));
}
