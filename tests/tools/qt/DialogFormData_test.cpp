/*
 * Drives DialogFormData against a FormStore read from a temporary FormData.ini whose sections are
 * saved forms keyed by address, plus General. The Hooks set whether values are sealed and accept
 * any master password, so the dialog raises no prompt of its own. Tests pick rows in the forms and
 * items trees by object name, then check what is shown and what reaches the store and the file.
 */
#include "support/TempDir.h"
#include "tools/FormStore.h"
#include "tools/qt/DialogFormData.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

namespace tarnel {
namespace {

using tarnel::test::TempDir;

class DialogFormDataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        TempDir::writeFile(file(),
                           "[http://a.test/1]\nuser=ann\n[http://a.test/2]\nuser=bob\nFormAutoSubmit=1\n"
                           "[General]\nmail=m\n");
        store_ = std::make_unique<FormStore>(file(), FormCrypto::Cost::Least);
    }
    std::filesystem::path file() const { return dir_ / "FormData.ini"; }
    void make(bool sealing) {
        DialogFormData::Hooks hooks;
        hooks.sealing = [sealing] { return sealing; };
        hooks.legacyLetters = [] { return false; };
        hooks.setMasterPassword = [](const QString&) { return true; };
        dialog_ = std::make_unique<DialogFormData>(*store_, false, std::move(hooks));
    }
    template <class W> W* child(const char* name) {
        return dialog_->findChild<W*>(QString::fromLatin1(name));
    }
    QTreeWidget* forms() { return child<QTreeWidget>("forms"); }
    QTreeWidget* items() { return child<QTreeWidget>("items"); }
    // Joins one column of every top-level row with '|' so a whole list compares as one string.
    QString rows(QTreeWidget* list, int column = 0) {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(column);
        return out.join('|');
    }

    TempDir dir_;
    std::unique_ptr<FormStore> store_;
    std::unique_ptr<DialogFormData> dialog_;
};

TEST_F(DialogFormDataTest, ChoosingAFormShowsItsItemsAndItsAutoSubmit) {
    make(false);
    EXPECT_EQ(rows(forms()), "http://a.test/1|http://a.test/2|General");
    EXPECT_EQ(rows(items()), "user");
    EXPECT_EQ(rows(items(), 1), "ann");
    EXPECT_FALSE(child<QCheckBox>("autoSubmit")->isChecked());
    forms()->setCurrentItem(forms()->topLevelItem(1));
    // The section's own keys are not items.
    EXPECT_EQ(rows(items()), "user");
    // FormAutoSubmit=1 in the second section ticks the box.
    EXPECT_TRUE(child<QCheckBox>("autoSubmit")->isChecked());
    child<QCheckBox>("autoSubmit")->click();
    // Clicking the box writes to the store at once, with no OK needed.
    EXPECT_FALSE(store_->autoSubmit("http://a.test/2"));
}

TEST_F(DialogFormDataTest, DeletingAFormSelectsTheRowNowInItsPlace) {
    make(false);
    forms()->setCurrentItem(forms()->topLevelItem(1));
    // Deleting the middle row chooses the row that moved into its place.
    child<QPushButton>("deleteForm")->click();
    EXPECT_EQ(rows(forms()), "http://a.test/1|General");
    EXPECT_EQ(forms()->currentItem()->text(0), "General");
    child<QPushButton>("deleteForm")->click(); // the last row: the one before it is chosen
    EXPECT_EQ(forms()->currentItem()->text(0), "http://a.test/1");
    // Each delete removes its section from the store as well, leaving one.
    EXPECT_EQ(store_->sections(), std::vector<std::string>{"http://a.test/1"});
}

TEST_F(DialogFormDataTest, AnEditedValueIsSealedWhileSealingIsOn) {
    // A key must exist before sealing can be on.
    ASSERT_TRUE(store_->ensureKey());
    make(true);
    items()->setCurrentItem(items()->topLevelItem(0));
    // Editing opens a modal input and click() does not return until it closes. This timer fills
    // the input and presses OK once it is the active modal widget.
    QTimer::singleShot(100, [] {
        QWidget* input = QApplication::activeModalWidget();
        auto* text = input ? input->findChild<QPlainTextEdit*>() : nullptr;
        if (!text)
            return;
        text->setPlainText(QStringLiteral("carol"));
        input->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    child<QPushButton>("editItem")->click();
    EXPECT_EQ(rows(items(), 1), "carol");
    // The list and the store return "carol" in clear, yet the file never holds it as plain text.
    EXPECT_EQ(TempDir::readFile(file()).find("carol"), std::string::npos);
    EXPECT_EQ(store_->value("http://a.test/1", "user", false).value_or(""), "carol");
}

} // namespace
} // namespace tarnel
