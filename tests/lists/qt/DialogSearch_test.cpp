/*
 * Checks how DialogSearch edits its engine list: the fixture starts it on one ticked engine and a
 * separator, and the tests type into the named fields, click named buttons and read the result
 * back through engines(). MessageBoxes answers warnings so a refusal does not block the test.
 */
#include "lists/qt/DialogSearch.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace tarnel {
namespace {

// Clicks OK on every message box that opens and keeps their texts.
class MessageBoxes {
  public:
    MessageBoxes() {
        // The timer fires inside the event loop a modal box runs, so a box opened by a click is
        // answered before that click returns.
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts_ << box->text();
                box->button(QMessageBox::Ok)->click();
            }
        });
        timer_.start(10);
    }
    const QStringList& texts() const { return texts_; }

  private:
    QTimer timer_;
    QStringList texts_;
};

class DialogSearchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SearchEngineList list;
        // One ticked engine with a %s address, then a "--" row that engines() later reports as a
        // separator.
        list.replace({{true, "One", "http://one/?q=%s", "", ""}, {false, "--", "", "", ""}});
        dialog_ = std::make_unique<DialogSearch>(list, "/tmp", nullptr);
        rows_ = dialog_->findChild<QTreeWidget*>("engineList");
    }
    void fill(const QString& name, const QString& path) {
        dialog_->findChild<QLineEdit*>("engineName")->setText(name);
        dialog_->findChild<QLineEdit*>("enginePath")->setText(path);
    }
    // Looked up as QAbstractButton so push and tool buttons both work by object name.
    void click(const char* name) { dialog_->findChild<QAbstractButton*>(name)->click(); }

    std::unique_ptr<DialogSearch> dialog_;
    QTreeWidget* rows_ = nullptr;
};

} // namespace

TEST_F(DialogSearchTest, InsertRefusesAnAddressWithoutPlaceholderAndATakenName) {
    MessageBoxes boxes;
    rows_->setCurrentItem(rows_->topLevelItem(0));
    fill("Two", "http://two/");
    click("engineInsert");
    fill("One", "http://other/?q=%u");
    // The first insert lacks a placeholder and this one reuses the name One; each shows one box
    // and adds no row.
    click("engineInsert");
    EXPECT_EQ(rows_->topLevelItemCount(), 2);
    EXPECT_EQ(boxes.texts().size(), 2);

    // Accepted: after the selected row, unticked, path trimmed at its right end only.
    fill(" Two ", " http://two/?q=%u  ");
    click("engineInsert");
    ASSERT_EQ(rows_->topLevelItemCount(), 3);
    const std::vector<SearchEngine> engines = dialog_->engines();
    EXPECT_EQ(engines[1], (SearchEngine{false, "Two", " http://two/?q=%u", "", ""}));
    EXPECT_TRUE(engines[0].ticked);
    EXPECT_TRUE(engines[2].isSeparator());
}

TEST_F(DialogSearchTest, UpdateKeepsTheTickAndRowsMoveWithIt) {
    rows_->setCurrentItem(rows_->topLevelItem(0));
    fill("Renamed", "http://r/?q=%s");
    click("engineUpdate");
    // The selected row moves and stays selected, so the second click meets it already last.
    click("engineDown");
    click("engineDown"); // already last: stays
    const std::vector<SearchEngine> engines = dialog_->engines();
    ASSERT_EQ(engines.size(), 2u);
    EXPECT_TRUE(engines[0].isSeparator());
    EXPECT_EQ(engines[1], (SearchEngine{true, "Renamed", "http://r/?q=%s", "", ""}));
    click("engineDelete");
    EXPECT_EQ(dialog_->engines().size(), 1u);
}

} // namespace tarnel
