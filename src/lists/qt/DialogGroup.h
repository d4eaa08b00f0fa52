#pragma once
#include "lists/GroupEntry.h"
#include "lists/GroupFolder.h"

#include <QDialog>
#include <filesystem>
#include <string>
#include <vector>

class QCheckBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tarnel {

// "设置群组": the group manager. Left the groups in menu order (the ticked one is the start group), right
// the members of the selected group. Creating, renaming and deleting a group act on its file at once;
// a member list is saved when another group is selected and on OK; OK also rewrites "order.txt". The
// caller reads settings() after OK and rebuilds its group menu.
class DialogGroup : public QDialog {
    Q_OBJECT
  public:
    struct Settings {
        std::string startGroup;
        bool showMembers = true;     // "GroupMenuShowMember"
        bool closeAllBefore = false; // "CloseAllBeforeNewGroup"
    };

    DialogGroup(std::filesystem::path groupFolder, const std::vector<std::string>& groupNames,
                Settings settings, int defaultFlags, QWidget* parent = nullptr);

    Settings settings() const;
    QTreeWidget* groupList() const { return groups_; }
    QTreeWidget* memberList() const { return members_; }

    std::vector<std::string> groupNames() const;
    // The rows of the member list; a row without an address is shown but not saved.
    std::vector<GroupEntry> members() const;

    // The actions behind the buttons, after any question or editor they ask.
    void selectGroup(int row);
    void insertGroup();
    // Renames the group's file; the row keeps its old name when the rename is refused.
    bool renameGroup(int row, const QString& name);
    void deleteGroup(int row);
    void moveGroup(int by);
    void insertMember(GroupEntry entry);
    void replaceMember(int row, GroupEntry entry);
    void deleteMember();
    void moveMember(int by);
    // Appends the member to another group (once); a move also takes it out of this list.
    bool dropMember(int memberRow, int groupRow, bool copy);

  public slots:
    void accept() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QTreeWidgetItem* addGroupRow(const std::string& name);
    void groupChanged(QTreeWidgetItem* item);
    void showGroup(QTreeWidgetItem* item);
    void saveShownGroup();
    void fillMembers(const std::string& name);
    QTreeWidgetItem* makeMemberRow(const GroupEntry& entry) const;
    GroupEntry memberAt(int row) const;
    void setStartGroup(const std::string& name);
    void updateButtons();
    void askDeleteGroup();
    void editMember();
    void askInsertMember();

    GroupFolder folder_;
    int defaultFlags_ = 0;
    std::string startGroup_;
    std::string shown_; // the group whose members the right list holds
    bool membersDirty_ = false;
    QTreeWidget* groups_ = nullptr;
    QTreeWidget* members_ = nullptr;
    QCheckBox* showMembers_ = nullptr;
    QCheckBox* closeAll_ = nullptr;
    QPushButton* insertMember_ = nullptr;
};

} // namespace tarnel
