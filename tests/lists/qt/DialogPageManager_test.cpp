/*
 * Exercises DialogPageManager, which lists pages from one of four sources chosen by tab and
 * reports each user action through a signal instead of acting itself. The fixture feeds fixed
 * lists through the Sources callbacks, and watch() records every signal, so each test drives the
 * dialog and then checks what was emitted. The tests show closed lists reversed, blank and closing
 * pages hidden, and replaceClosedPages sent only by OK on a closed list.
 */
#include "lists/qt/DialogPageManager.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTabBar>
#include <QTreeWidget>

#include <optional>
#include <string>
#include <vector>

namespace tarnel {
namespace {

// Reads column 1 of each top-level row in display order, which is where the tests expect the
// address.
std::vector<std::string> urls(QTreeWidget* list) {
    std::vector<std::string> out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out.push_back(list->topLevelItem(i)->text(1).toStdString());
    return out;
}

std::vector<bool> ticks(QTreeWidget* list) {
    std::vector<bool> out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out.push_back(list->topLevelItem(i)->checkState(0) == Qt::Checked);
    return out;
}

class DialogPageManagerTest : public ::testing::Test {
  protected:
    DialogPageManagerTest() {
        sources.lastVisit = [] {
            // The first row's third field is 4 and the second's -1; the first test expects only
            // the first to come back locked().
            return std::vector<PageListEntry>{{"http://locked/", "Locked", 4}, {"http://b/", "B", -1}};
        };
        sources.lastClosed = [] {
            return std::vector<ClosedPage>{{"http://old1/", "O1"}, {"http://old2/", "O2"}};
        };
        // Captures this, so the list reflects current as it is when the dialog asks for it.
        sources.current = [this] { return current; };
        sources.closed = [] {
            return std::vector<ClosedPage>{{"http://c1/", "C1"}, {"http://c2/", "C2"}, {"http://c3/", "C3"}};
        };
    }
    // Call after constructing the dialog and before driving it; anything emitted earlier, such as
    // during construction, is not recorded.
    void watch(DialogPageManager& dlg) {
        QObject::connect(&dlg, &DialogPageManager::openPages,
                         [this](const std::vector<PageListEntry>& pages) { opened.push_back(pages); });
        QObject::connect(&dlg, &DialogPageManager::activatePage,
                         [this](PageId id) { activated.push_back(id); });
        QObject::connect(&dlg, &DialogPageManager::closePages, [this](const std::vector<PageId>& ids) {
            // Ids from every emission are flattened in emission order, which the third test relies
            // on when it expects 11 then 7.
            closed.insert(closed.end(), ids.begin(), ids.end());
        });
        QObject::connect(&dlg, &DialogPageManager::saveCurrentPages, [this] { ++saves; });
        QObject::connect(&dlg, &QDialog::finished, [this](int r) { finished.push_back(r); });
        QObject::connect(&dlg, &DialogPageManager::replaceClosedPages,
                         [this](const std::vector<ClosedPage>& rows) { ring = rows; });
    }

    // The last field is the page id: the third test activates x as 7 and closes z as 11, while the
    // blank page and y, whose fourth field is true, are not listed.
    std::vector<PageListEntry> current = {{"about:blank", "", -1, false, 3},
                                          {"http://x/", "X", 5, false, 7},
                                          {"http://y/", "Y", -1, true, 9},
                                          {"http://z/", "Z", -1, false, 11}};
    DialogPageManager::Sources sources;
    std::vector<std::vector<PageListEntry>> opened;
    std::vector<PageId> activated;
    std::vector<PageId> closed;
    int saves = 0;
    std::vector<int> finished;
    std::optional<std::vector<ClosedPage>> ring;
};

TEST_F(DialogPageManagerTest, LastVisitStartsTickedAndOkOpensThemWithTheirLock) {
    DialogPageManager dlg(sources, DialogPageManager::LastVisit, false, nullptr);
    watch(dlg);
    EXPECT_EQ(dlg.tabs()->currentIndex(), 0);
    EXPECT_EQ(urls(dlg.list()), (std::vector<std::string>{"http://locked/", "http://b/"}));
    EXPECT_EQ(ticks(dlg.list()), (std::vector<bool>{true, true}));
    // OK on the last-visit list opens every ticked row in one batch and neither saves nor touches
    // the ring.
    dlg.accept();
    ASSERT_EQ(opened.size(), 1u);
    ASSERT_EQ(opened[0].size(), 2u);
    EXPECT_TRUE(opened[0][0].locked());
    EXPECT_FALSE(opened[0][1].locked());
    EXPECT_EQ(saves, 0);
    EXPECT_FALSE(ring.has_value());
}

TEST_F(DialogPageManagerTest, ClosedListsShowTheNewestFirstAndOkRebuildsTheRingFromTheRows) {
    DialogPageManager dlg(sources, DialogPageManager::LastVisit, false, nullptr);
    watch(dlg);
    // The tab enum values double as tab indexes, so switching the tab is enough to swap the list.
    dlg.tabs()->setCurrentIndex(DialogPageManager::LastClosed);
    EXPECT_EQ(urls(dlg.list()), (std::vector<std::string>{"http://old2/", "http://old1/"}));
    EXPECT_EQ(ticks(dlg.list()), (std::vector<bool>{false, false}));

    dlg.showList(DialogPageManager::Closed);
    EXPECT_EQ(urls(dlg.list()), (std::vector<std::string>{"http://c3/", "http://c2/", "http://c1/"}));
    dlg.list()->setCurrentItem(dlg.list()->topLevelItem(0));
    // The newest row, c3, goes from the list only; these rows are records, not open pages.
    dlg.deleteCurrentRow();
    EXPECT_TRUE(closed.empty()) << "rows of closed pages close no page";
    dlg.accept();
    EXPECT_TRUE(opened.empty()) << "nothing ticked, nothing opened";
    ASSERT_TRUE(ring.has_value());
    UndoCloseRing rebuilt;
    // Feeding the remaining rows, c2 then c1, into a fresh ring puts the list's first row at the
    // ring's front.
    ReplaceClosedPages(rebuilt, *ring);
    EXPECT_EQ(rebuilt.entries().front().url, "http://c2/");
    EXPECT_EQ(rebuilt.size(), 2);
}

TEST_F(DialogPageManagerTest, OpenPagesAreActivatedClosedAndSavedThroughTheCaller) {
    DialogPageManager dlg(sources, DialogPageManager::Current, false, nullptr);
    watch(dlg);
    // Blank and closing pages are not listed.
    EXPECT_EQ(urls(dlg.list()), (std::vector<std::string>{"http://x/", "http://z/"}));
    // The test chooses no row, yet x, the first listed, is activated with its id 7.
    dlg.openCurrentRow();
    EXPECT_EQ(activated, (std::vector<PageId>{7}));
    dlg.openTickedRows();
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(finished.empty()) << "on the open pages the button does nothing";

    dlg.list()->topLevelItem(1)->setCheckState(0, Qt::Checked);
    // Only z is ticked, so closePages carries its id 11 and its row disappears.
    dlg.deleteTickedRows();
    EXPECT_EQ(closed, (std::vector<PageId>{11}));
    EXPECT_EQ(urls(dlg.list()), (std::vector<std::string>{"http://x/"}));
    dlg.deleteCurrentRow();
    EXPECT_EQ(closed, (std::vector<PageId>{11, 7}));

    bool offline = false;
    QObject::connect(&dlg, &DialogPageManager::workOfflineClicked, [&offline](bool on) { offline = on; });
    dlg.findChild<QCheckBox*>()->click();
    EXPECT_TRUE(offline);

    // OK on the open pages asks the caller to save once and closes the dialog as accepted, opening
    // nothing.
    dlg.accept();
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(finished, (std::vector<int>{QDialog::Accepted}));
}

TEST_F(DialogPageManagerTest, OpenTickedRowsOpensInListOrderAndCloses) {
    DialogPageManager dlg(sources, DialogPageManager::Closed, false, nullptr);
    watch(dlg);
    dlg.tickAll(true);
    dlg.list()->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    // Opening the ticked rows also ends the dialog, with Rejected as its result.
    dlg.openTickedRows();
    ASSERT_EQ(opened.size(), 1u);
    ASSERT_EQ(opened[0].size(), 2u);
    EXPECT_EQ(opened[0][0].url, "http://c3/");
    EXPECT_EQ(opened[0][1].url, "http://c1/");
    EXPECT_EQ(finished, (std::vector<int>{QDialog::Rejected}));
    EXPECT_FALSE(ring.has_value()) << "only OK rebuilds the ring";
}

} // namespace
} // namespace tarnel
