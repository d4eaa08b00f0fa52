// The main tool bar as the user arranges it, its text labels, the lock of the bars, and which bars come back
// at the next start.
#include "app/SettingsStore.h"
#include "app/qt/TarnelApp.h"
#include "base/CommandIds.h"
#include "frame/qt/MainFrame.h"
#include "lang/StringIds.h"
#include "lang/qt/LangUi.h"
#include "platform/ProfileFile.h"
#include "support/qt/EngineAppTest.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace tarnel;

namespace {

// Adds a [Bands] section to the base fixture's settings, so each test here starts from a profile
// that has bandb1 set to 0.
class ToolBars : public tarnel::test::EngineAppTest {
  protected:
    std::string settingsText() const override {
        return EngineAppTest::settingsText() + "[Bands]\nbandb1=0\n";
    }
    QToolBar* tools() { return frame_->findChild<QToolBar*>("MainToolBar"); }
    QToolBar* addressBar() { return frame_->findChild<QToolBar*>("AddressBar"); }
    // Returns the bar's actions in their order. A separator is written as 0 and any other action
    // as the command id kept in its data, so the result compares directly with lists of cmd ids.
    std::vector<int> buttons() {
        std::vector<int> ids;
        for (QAction* a : tools()->actions())
            ids.push_back(a->isSeparator() ? 0 : a->data().toInt());
        return ids;
    }
    // Picks the row whose text starts with that word and clicks the dialog's button.
    static void pickAndClick(QDialog* d, const char* list, const QString& row, const char* button) {
        auto* l = d->findChild<QListWidget*>(list);
        // The loop does not stop at the first match, so when several rows start with the word the
        // last of them is picked. When none does, the current row stays as it was and the button
        // acts on that row.
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->text().startsWith(row))
                l->setCurrentRow(i);
        QTest::mouseClick(d->findChild<QPushButton*>(button), Qt::LeftButton);
    }
};

} // namespace

TEST_F(ToolBars, TheCustomisedBarIsBuiltAndKeptWithItsLabels) {
    ASSERT_TRUE(tools());
    ASSERT_EQ(buttons(), (std::vector<int>{cmd::Back, cmd::Forward, cmd::Stop, cmd::Refresh, cmd::GoHome,
                                           cmd::NewBlankPage, cmd::Options}));
    // Runs inside the dialog's own event loop, which runCommand below enters. Trace: removing
    // Options leaves six buttons. Moving Back down swaps it with Forward. The separator then goes
    // after Back at position 2, which gives the list in arranged. Choosing text option 1 and
    // pressing Return accepts the dialog.
    QTimer::singleShot(200, [] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d)
            return;
        pickAndClick(d, "current", QStringLiteral("Tarnel 选项"), "remove");
        pickAndClick(d, "current", QStringLiteral("后退"), "down");              // Forward, Back, ...
        pickAndClick(d, "available", LangString(str::kToolbarSeparator), "add"); // after Back
        d->findChild<QComboBox*>("textOptions")->setCurrentIndex(1);
        QTest::keyClick(d, Qt::Key_Return);
    });
    ASSERT_TRUE(frame_->runCommand(cmd::CustomizeToolbar));
    const std::vector<int> arranged = {cmd::Forward, cmd::Back,        0, cmd::Stop, cmd::Refresh,
                                       cmd::GoHome,  cmd::NewBlankPage};
    EXPECT_EQ(buttons(), arranged);
    EXPECT_EQ(tools()->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_TRUE(frame_->commands().state(cmd::ToolbarText).checked);
    // The skin's images reach the rebuilt buttons too (the default skin's blue arrow).
    const QImage back = tools()->actions()[1]->icon().pixmap(24, 24).toImage();
    bool blue = false;
    for (int y = 0; y < back.height(); ++y)
        for (int x = 0; x < back.width(); ++x)
            blue = blue || QColor(back.pixel(x, y)) == QColor(40, 110, 210);
    EXPECT_TRUE(blue);

    // Turns the labels off again before the commit, so the value saved for TextLabel must be 0.
    frame_->runCommand(cmd::ToolbarText);
    EXPECT_EQ(tools()->toolButtonStyle(), Qt::ToolButtonIconOnly);
    frame_->runCommand(cmd::LockToolbars);
    EXPECT_TRUE(frame_->commands().state(cmd::LockToolbars).checked);
    EXPECT_FALSE(tools()->isMovable());
    EXPECT_FALSE(addressBar()->isMovable());

    frame_->commitSession();
    const ProfileFile ini(dir_ / "User" / "Tarnel.ini");
    // The saved list has seven values with 0 in third place, the same place the separator holds in
    // arranged.
    EXPECT_EQ(ini.readString("Toolbar", "Buttons"), "32788,32787,0,32778,32779,32789,32772");
    EXPECT_EQ(ini.readInt("Settings", "TextLabel", -1), 0);
    EXPECT_EQ(ini.readInt("Settings", "LockToolbar", -1), 1);
}

TEST_F(ToolBars, TheBarsShownAtTheEndComeBackAtTheStart) {
    // "bandb1=0": the address bar starts hidden.
    ASSERT_TRUE(addressBar());
    EXPECT_TRUE(addressBar()->isHidden());
    EXPECT_FALSE(tools()->isHidden());
    // Each toggle flips its bar: the hidden address bar is shown and the tool bar is hidden. The
    // commit should therefore save bandb0 as 0 and bandb1 as 1.
    frame_->runCommand(cmd::ToggleAddressBar);
    frame_->runCommand(cmd::ToggleToolbar);
    frame_->commitSession();
    const ProfileFile ini(dir_ / "User" / "Tarnel.ini");
    EXPECT_EQ(ini.readInt("Bands", "bandb0", -1), 0);
    EXPECT_EQ(ini.readInt("Bands", "bandb1", -1), 1);
    EXPECT_FALSE(ini.hasKey("Bands", "bandb3")) << "the tab bar is shown as by default: nothing written";
}
