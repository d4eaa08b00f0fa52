/*
 * Tests three group dialogs against real files: DialogGroupUrl for one entry and its flag word,
 * DialogGroupSelect for saving chosen pages as a .cgp file, and DialogGroup for the folder of
 * groups and their members. Controls are found either by accessors or by their integer ctrlId
 * property through byId. Each test works in a TempDir and reads results back with GroupFile, so
 * what lands on disk is the checked outcome. MessageBoxAnswer clicks through warnings that would
 * otherwise block a modal call.
 */
#include "lists/GroupFile.h"
#include "lists/qt/DialogGroup.h"
#include "lists/qt/DialogGroupSelect.h"
#include "lists/qt/DialogGroupUrl.h"
#include "platform/IniDocument.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <string>
#include <vector>

namespace tarnel {
namespace {

using test::TempDir;

// Returns the first child of type W whose ctrlId equals id, or nullptr; a child without that
// property reads as 0.
template <class W> W* byId(QWidget* dialog, int id) {
    for (W* w : dialog->findChildren<W*>())
        if (w->property("ctrlId").toInt() == id)
            return w;
    return nullptr;
}

// Answers the next message box that opens with `button` and keeps its text.
class MessageBoxAnswer {
  public:
    explicit MessageBoxAnswer(QMessageBox::StandardButton button) {
        // Polls every 10 ms while alive and keeps the text of the last box it answered, so each
        // use is scoped around one call.
        QObject::connect(&timer_, &QTimer::timeout, [this, button] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                text_ = box->text();
                box->button(button)->click();
            }
        });
        timer_.start(10);
    }
    const QString& text() const { return text_; }

  private:
    QTimer timer_;
    QString text_;
};

std::vector<QString> column(QTreeWidget* list, int col) {
    std::vector<QString> out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out.push_back(list->topLevelItem(i)->text(col));
    return out;
}

TEST(DialogGroupUrlTest, OkNeedsAnAddressAndTheBoxesMakeTheFlagWord) {
    // Blank name, an address of spaces only and -1 flags, which the own-scheme box shows as
    // unchecked.
    const GroupEntry start{"", "   ", true, -1};
    // The third argument is the flag word the boxes show while the entry has no scheme of its own.
    DialogGroupUrl dlg(start, true, 0x10 | 0x80, nullptr);
    auto* ok = byId<QPushButton>(&dlg, 1);
    auto* own = byId<QCheckBox>(&dlg, 1203);
    ASSERT_TRUE(ok && own);
    // Without a scheme of its own the boxes show the program's defaults and cannot be changed.
    EXPECT_FALSE(own->isChecked());
    EXPECT_TRUE(byId<QCheckBox>(&dlg, 1057)->isChecked());
    EXPECT_FALSE(byId<QCheckBox>(&dlg, 1060)->isChecked());
    EXPECT_FALSE(byId<QCheckBox>(&dlg, 1057)->isEnabled());
    EXPECT_FALSE(ok->isEnabled());

    // Leading spaces are dropped: entry() reports the address without them.
    byId<QPlainTextEdit>(&dlg, 1048)->setPlainText("  http://a.example/");
    EXPECT_FALSE(ok->isEnabled()) << "the name is required";
    byId<QLineEdit>(&dlg, 1016)->setText("A");
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_EQ(dlg.entry(), (GroupEntry{"A", "http://a.example/", true, -1}));

    own->setChecked(true);
    EXPECT_TRUE(byId<QCheckBox>(&dlg, 1057)->isEnabled());
    byId<QCheckBox>(&dlg, 1057)->setChecked(false); // no images
    byId<QCheckBox>(&dlg, 1058)->setChecked(true);  // sounds
    byId<QCheckBox>(&dlg, 1062)->setChecked(false); // no ActiveX
    byId<QCheckBox>(&dlg, 1222)->setChecked(false);
    const GroupEntry e = dlg.entry();
    // Once the own box is on, downloadFlags comes from the boxes instead of staying -1.
    EXPECT_EQ(e.downloadFlags, 0x40 | 0x80 | 0x200);
    EXPECT_FALSE(e.openWithGroup);

    // A stored word of 0x20 ticks the own box, and entry() gives it back unchanged when nothing is
    // touched.
    DialogGroupUrl stored({"S", "http://s/", true, 0x20}, false, 0x10, nullptr);
    EXPECT_TRUE(byId<QCheckBox>(&stored, 1203)->isChecked());
    EXPECT_TRUE(byId<QCheckBox>(&stored, 1059)->isChecked());
    EXPECT_FALSE(byId<QCheckBox>(&stored, 1057)->isChecked());
    EXPECT_EQ(stored.entry().downloadFlags, 0x20);
}

TEST(DialogGroupSelectTest, OkAppendsTheTickedRowsInListOrder) {
    TempDir dir;
    const std::vector<GroupEntry> pages = {
        {"A", "http://a/", true, -1}, {"B", "http://b/", true, 0x10}, {"C", "http://c/", true, -1}};
    {
        DialogGroupSelect dlg(dir.path(), pages, {"old"}, 0, nullptr);
        EXPECT_EQ(dlg.nameBox()->currentText().size(), 14); // "MM_DD-hh.mm.ss"
        dlg.list()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        // Moving C up one puts it before B, so the saved order is C then B, with A left out by its
        // tick.
        dlg.list()->setCurrentItem(dlg.list()->topLevelItem(2));
        dlg.moveSelected(-1);
        EXPECT_EQ(column(dlg.list(), 1), (std::vector<QString>{"http://a/", "http://c/", "http://b/"}));
        dlg.nameBox()->setEditText("news");
        dlg.accept();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(dlg.savedGroup(), "news");
    }
    const std::vector<GroupEntry> saved = {{"C", "http://c/", true, -1}, {"B", "http://b/", true, 0x10}};
    EXPECT_EQ(GroupFile(dir / "news.cgp").entries(), saved);

    // The same name again appends.
    DialogGroupSelect again(dir.path(), {pages[0]}, {"news"}, 0, nullptr);
    again.nameBox()->setEditText("news");
    again.accept();
    EXPECT_EQ(GroupFile(dir / "news.cgp").entries().size(), 3u);
}

TEST(DialogGroupSelectTest, AForbiddenNameKeepsTheDialogOpenAndWritesNothing) {
    TempDir dir;
    DialogGroupSelect dlg(dir.path(), {{"A", "http://a/", true, -1}}, {}, 0, nullptr);
    for (const char* bad : {"../escape", "a/b", "a\\b", "a:b"}) {
        dlg.nameBox()->setEditText(bad);
        // Made before accept() so its timer answers the box accept() opens; a new one per name
        // keeps the texts apart.
        MessageBoxAnswer answer(QMessageBox::Ok);
        dlg.accept();
        EXPECT_TRUE(answer.text().contains("无法创建群组")) << bad;
        EXPECT_NE(dlg.result(), QDialog::Accepted) << bad;
    }
    // No refused name left a file inside the folder or beside it.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "escape.cgp"));
}

class DialogGroupTest : public ::testing::Test {
  protected:
    DialogGroupTest() {
        // Three entries with CRLF line ends; the third has a name but no url.
        TempDir::writeFile(dir / "a.cgp", "[Group]\r\nname0=A0\r\nurl0=http://a0/\r\n"
                                          "state1=0\r\nname1=A1\r\nurl1=http://a1/\r\ndownload1=16\r\n"
                                          "name2=No address\r\n");
        TempDir::writeFile(dir / "b.cgp", "[Group]\r\nname0=B0\r\nurl0=http://b0/\r\n");
    }
    // The start group is a, so a's row starts ticked.
    DialogGroup::Settings settings{"a", true, false};
    TempDir dir;
};

TEST_F(DialogGroupTest, SwitchingGroupsSavesTheEditedMembers) {
    DialogGroup dlg(dir.path(), {"b", "a"}, settings, 0, nullptr);
    QTreeWidget* groups = dlg.groupList();
    // Rows follow the given name order, only the start group's row is ticked, and the member list
    // shows row 0's group, b.
    EXPECT_EQ(groups->topLevelItem(0)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(groups->topLevelItem(1)->checkState(0), Qt::Checked);
    EXPECT_EQ(column(dlg.memberList(), 0), (std::vector<QString>{"B0"}));

    dlg.selectGroup(1);
    QTreeWidget* members = dlg.memberList();
    // The entry without an address is shown, with an empty address, and ends the list.
    EXPECT_EQ(column(members, 0), (std::vector<QString>{"A0", "A1", "No address"}));
    EXPECT_EQ(column(members, 1), (std::vector<QString>{"http://a0/", "http://a1/", ""}));
    EXPECT_EQ(members->topLevelItem(1)->checkState(0), Qt::Unchecked);

    members->setCurrentItem(members->topLevelItem(0));
    // Inserted after the current row with an empty name; saving names it blank1.
    dlg.insertMember({"", "http://new/", true, -1});
    // Leaving the group writes it; the saved file drops the entry with no address and keeps A1's
    // state and its flags of 16.
    dlg.selectGroup(0);
    const std::vector<GroupEntry> saved = {
        {"A0", "http://a0/", true, -1}, {"blank1", "http://new/", true, -1}, {"A1", "http://a1/", false, 16}};
    EXPECT_EQ(GroupFile(dir / "a.cgp").entries(), saved);
}

TEST_F(DialogGroupTest, RenameDeleteInsertAndOkWriteTheFolder) {
    DialogGroup dlg(dir.path(), {"b", "a"}, settings, 0, nullptr);
    // Onto an existing group: refused, both files as they were.
    EXPECT_FALSE(dlg.renameGroup(1, "b"));
    EXPECT_EQ(dlg.groupList()->topLevelItem(1)->text(0), "a");
    EXPECT_EQ(GroupFile(dir / "b.cgp").entries().size(), 1u);
    // GroupFile counts two entries for a.cgp, leaving out the one without an address.
    EXPECT_EQ(GroupFile(dir / "a.cgp").entries().size(), 2u);
    // Typed into the row: the file follows, and so does the start group.
    dlg.groupList()->topLevelItem(1)->setText(0, " c ");
    EXPECT_EQ(dlg.groupList()->topLevelItem(1)->text(0), "c");
    EXPECT_TRUE(std::filesystem::exists(dir / "c.cgp"));
    EXPECT_FALSE(std::filesystem::exists(dir / "a.cgp"));
    // A name with a path part is refused and the row text goes back to c.
    dlg.groupList()->topLevelItem(1)->setText(0, "../up");
    EXPECT_EQ(dlg.groupList()->topLevelItem(1)->text(0), "c");

    // Creates a file under a default name, selects its row and shows no members.
    dlg.insertGroup();
    EXPECT_TRUE(std::filesystem::exists(dir / "新建群组.cgp"));
    EXPECT_EQ(dlg.groupList()->currentItem()->text(0), "新建群组");
    EXPECT_TRUE(dlg.memberList()->topLevelItemCount() == 0);

    // Deleting b removes its file and moves the selection to c.
    dlg.deleteGroup(0);
    EXPECT_FALSE(std::filesystem::exists(dir / "b.cgp"));
    EXPECT_EQ(dlg.groupList()->currentItem()->text(0), "c");
    // Moves c down one, after the new group, which is the order accept() writes to order.txt.
    dlg.moveGroup(1);

    dlg.accept();
    EXPECT_EQ(TempDir::readFile(dir / "order.txt"), "新建群组.cgp\r\nc.cgp\r\n");
    EXPECT_EQ(dlg.settings().startGroup, "c");
}

TEST_F(DialogGroupTest, DroppingAMemberOnAnotherGroupMovesOrCopiesIt) {
    DialogGroup dlg(dir.path(), {"b", "a"}, settings, 0, nullptr);
    dlg.selectGroup(1);
    // Member row 0, A0, is copied onto group row 0, b; a keeps its three rows.
    EXPECT_TRUE(dlg.dropMember(0, 0, true)); // copy A0 to b
    EXPECT_EQ(dlg.memberList()->topLevelItemCount(), 3);
    // Moving A0 again leaves b with one copy and removes it from a.
    EXPECT_TRUE(dlg.dropMember(0, 0, false)); // move: b already has it, a loses it
    EXPECT_EQ(column(dlg.memberList(), 0), (std::vector<QString>{"A1", "No address"}));
    // Target row 1 is a, the group on show, so the drop is refused.
    EXPECT_FALSE(dlg.dropMember(0, 1, false)) << "the group shown is no target";
    const std::vector<GroupEntry> b = {{"B0", "http://b0/", true, -1}, {"A0", "http://a0/", true, -1}};
    EXPECT_EQ(GroupFile(dir / "b.cgp").entries(), b);

    // Ticks and the tick of the start group go out through settings().
    dlg.groupList()->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(dlg.settings().startGroup, "");
    dlg.groupList()->topLevelItem(0)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(dlg.settings().startGroup, "b");
    // The box with ctrlId 1223 feeds closeAllBefore.
    byId<QCheckBox>(&dlg, 1223)->setChecked(true);
    EXPECT_TRUE(dlg.settings().closeAllBefore);
}

} // namespace
} // namespace tarnel
