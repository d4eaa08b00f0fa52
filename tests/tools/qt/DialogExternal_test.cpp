#include "tools/qt/DialogExternal.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <string>
#include <vector>

namespace tarnel {
namespace {

class DialogExternalTest : public ::testing::Test {
  protected:
    void make(std::vector<ExternalTool> tools) {
        dialog_ = std::make_unique<DialogExternal>(std::move(tools), nullptr);
    }
    template <class W> W* child(const char* name) {
        return dialog_->findChild<W*>(QString::fromLatin1(name));
    }
    void type(const char* field, const char* text) {
        child<QLineEdit>(field)->setText(QString::fromUtf8(text));
    }
    void press(const char* button) { child<QPushButton>(button)->click(); }
    QTreeWidget* list() { return child<QTreeWidget>("tools"); }
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (int i = 0; i < list()->topLevelItemCount(); ++i)
            out.push_back(list()->topLevelItem(i)->text(0).toStdString());
        return out;
    }
    std::unique_ptr<DialogExternal> dialog_;
};

TEST_F(DialogExternalTest, InsertTakesACommandOrASeparatorAndNamesAnEntryByItsCommand) {
    make({});
    // Neither a command nor a separator's name: nothing is added.
    type("name", "Nothing");
    press("insert");
    EXPECT_EQ(list()->topLevelItemCount(), 0);
    // A separator needs no command.
    type("name", "--");
    press("insert");
    // An empty name takes the command.
    type("command", "/usr/bin/tool");
    type("parameters", "$current_url");
    child<QCheckBox>("autoStart")->setChecked(true);
    press("insert");
    EXPECT_EQ(names(), (std::vector<std::string>{"--", "/usr/bin/tool"}));
    // The fields are emptied after each insert.
    EXPECT_TRUE(child<QLineEdit>("command")->text().isEmpty());
    EXPECT_FALSE(child<QCheckBox>("autoStart")->isChecked());
    dialog_->accept();
    ASSERT_EQ(dialog_->tools().size(), 2u);
    EXPECT_TRUE(dialog_->tools()[0].separator());
    EXPECT_EQ(dialog_->tools()[1].parameters, "$current_url");
    EXPECT_TRUE(dialog_->tools()[1].autoStart);
}

TEST_F(DialogExternalTest, UpdateMoveDeleteAndTheRowsCheckBoxesAreTheRunMarks) {
    make({{"A", "/bin/a", "", "", false, false, false},
          {"B", "/bin/b", "", "", false, false, true},
          {"C", "/bin/c", "", "", false, false, false}});
    EXPECT_EQ(list()->topLevelItem(1)->checkState(0), Qt::Checked);
    // Selecting a row fills the fields; an update rewrites that row's entry.
    list()->setCurrentItem(list()->topLevelItem(0));
    EXPECT_EQ(child<QLineEdit>("command")->text(), QStringLiteral("/bin/a"));
    type("name", "A2");
    child<QCheckBox>("autoClose")->setChecked(true);
    press("update");
    // Moved down one, then the last row deleted.
    press("down");
    EXPECT_EQ(names(), (std::vector<std::string>{"B", "A2", "C"}));
    list()->setCurrentItem(list()->topLevelItem(2));
    press("remove");
    EXPECT_EQ(names(), (std::vector<std::string>{"B", "A2"}));
    EXPECT_EQ(list()->currentItem(), list()->topLevelItem(1));
    // A row's box ticked by hand marks it; OK keeps the boxes as the marks.
    list()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    list()->topLevelItem(1)->setCheckState(0, Qt::Checked);
    dialog_->accept();
    const std::vector<ExternalTool>& t = dialog_->tools();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_FALSE(t[0].run);
    EXPECT_TRUE(t[1].run);
    EXPECT_EQ(t[1].name, "A2");
    EXPECT_TRUE(t[1].autoClose);
}

} // namespace
} // namespace tarnel
