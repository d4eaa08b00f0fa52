/*
 * Edits the group files of a folder: the left list has one row per group, the right list the
 * members of the current group. Group rows keep the on-disk name in kNameRole and a check mark for
 * the start group; editing a row's text renames the file through folder_.rename. Member edits stay
 * in the list until saveShownGroup writes them, which it does only when membersDirty_ is set,
 * before another group is shown and on accept. Accept also saves the group order. A member dragged
 * onto another group is moved there, or copied with Ctrl held.
 */
#include "lists/qt/DialogGroup.h"

#include "frame/qt/DialogButtons.h"
#include "lang/StringIds.h"
#include "lang/qt/LangUi.h"
#include "lists/GroupNames.h"
#include "lists/GroupOrder.h"
#include "lists/qt/DialogGroupUrl.h"
#include "lists/qt/GroupDialogParts.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarnel {

namespace {

// Both roles are Qt::UserRole; they cannot clash because each is used only on its own list's
// items.
constexpr int kNameRole = Qt::UserRole;  // group rows: the file's name as it is on disk
constexpr int kFlagsRole = Qt::UserRole; // member rows: download-control flags

QString toQ(const std::string& s) {
    return QString::fromStdString(s);
}

// Shared setup of both lists: flat rows, whole-row single selection and the control id as the
// "ctrlId" property.
QTreeWidget* makeList(QWidget* parent, int id) {
    auto* list = new QTreeWidget(parent);
    list->setProperty("ctrlId", id);
    list->setRootIsDecorated(false);
    list->setAllColumnsShowFocus(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

} // namespace

DialogGroup::DialogGroup(std::filesystem::path groupFolder, const std::vector<std::string>& groupNames,
                         Settings settings, int defaultFlags, QWidget* parent)
    : QDialog(parent), folder_(std::move(groupFolder)), defaultFlags_(defaultFlags),
      startGroup_(std::move(settings.startGroup)) {
    setWindowTitle(QStringLiteral("设置群组"));
    resize(640, 420);

    groups_ = makeList(this, 1102);
    groups_->setHeaderHidden(true);
    // Groups are renamed in place, with the edit key or a click on the already selected row; the
    // new text reaches groupChanged through itemChanged.
    groups_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    groups_->setAcceptDrops(true);
    // An item view receives drag and drop events on its viewport, so the filter is installed there
    // and eventFilter handles them.
    groups_->viewport()->installEventFilter(this);
    members_ = makeList(this, 1101);
    members_->setHeaderLabels({LangString(str::kColumnName), LangString(str::kColumnAddress)});
    members_->header()->resizeSection(0, 100);
    members_->header()->setStretchLastSection(true);
    members_->setDragEnabled(true);
    // Members can only be dragged out; eventFilter takes the drop on the group list.
    members_->setDragDropMode(QAbstractItemView::DragOnly);

    showMembers_ = new QCheckBox(QStringLiteral("在群组菜单中显示子项"), this);
    showMembers_->setProperty("ctrlId", 1222);
    showMembers_->setChecked(settings.showMembers);
    closeAll_ = new QCheckBox(QStringLiteral("打开新的群组前关闭所有页面"), this);
    closeAll_->setProperty("ctrlId", 1223);
    closeAll_->setChecked(settings.closeAllBefore);

    auto* insertGroupButton = groupDialogButton(this, 1094, QStringLiteral("插入"));
    connect(insertGroupButton, &QPushButton::clicked, this, &DialogGroup::insertGroup);
    auto* deleteGroupButton = groupDialogButton(this, 1095, QStringLiteral("删除"));
    connect(deleteGroupButton, &QPushButton::clicked, this, &DialogGroup::askDeleteGroup);
    insertMember_ = groupDialogButton(this, 1002, QStringLiteral("插入"));
    connect(insertMember_, &QPushButton::clicked, this, &DialogGroup::askInsertMember);
    auto* deleteMemberButton = groupDialogButton(this, 1004, QStringLiteral("删除"));
    connect(deleteMemberButton, &QPushButton::clicked, this, &DialogGroup::deleteMember);
    auto* editMemberButton = groupDialogButton(this, 1043, QStringLiteral("编辑"));
    connect(editMemberButton, &QPushButton::clicked, this, &DialogGroup::editMember);

    auto* groupTools = new QHBoxLayout;
    groupTools->addWidget(insertGroupButton);
    groupTools->addWidget(deleteGroupButton);
    groupTools->addStretch(1);
    groupTools->addLayout(upDownArrows(this, [this](int by) { moveGroup(by); }));
    auto* memberTools = new QHBoxLayout;
    memberTools->addWidget(insertMember_);
    memberTools->addWidget(deleteMemberButton);
    memberTools->addWidget(editMemberButton);
    memberTools->addStretch(1);
    memberTools->addLayout(upDownArrows(this, [this](int by) { moveMember(by); }));

    auto* grid = new QGridLayout;
    grid->addWidget(withCtrlId(new QLabel(QStringLiteral("当前群组:"), this), 2000), 0, 0);
    grid->addWidget(withCtrlId(new QLabel(QStringLiteral("群组子项:"), this), 2001), 0, 1);
    grid->addWidget(groups_, 1, 0);
    grid->addWidget(members_, 1, 1);
    grid->addLayout(groupTools, 2, 0);
    grid->addLayout(memberTools, 2, 1);
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addWidget(showMembers_);
    layout->addWidget(closeAll_);
    layout->addWidget(makeOkCancelButtons(this));

    // itemChanged is connected only after the rows are added, so loading them never reaches
    // groupChanged.
    for (const std::string& name : groupNames)
        addGroupRow(name);
    connect(groups_, &QTreeWidget::itemChanged, this, &DialogGroup::groupChanged);
    connect(groups_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { showGroup(current); });
    // Any member item change, such as ticking its check box, marks the shown group for writing.
    connect(members_, &QTreeWidget::itemChanged, this, [this] { membersDirty_ = true; });
    connect(members_, &QTreeWidget::itemDoubleClicked, this, &DialogGroup::editMember);
    // Making the first row current fires currentItemChanged, which shows its members; with no
    // groups nothing is shown and updateButtons keeps member insert disabled.
    if (groups_->topLevelItemCount() > 0)
        groups_->setCurrentItem(groups_->topLevelItem(0));
    updateButtons();
    TranslateDialog(this, "DialogGroup");
}

// kNameRole keeps the name on disk so groupChanged can tell an edited text from the current name.
// Signals are blocked so setting the check state does not reach groupChanged.
QTreeWidgetItem* DialogGroup::addGroupRow(const std::string& name) {
    QSignalBlocker block(groups_);
    auto* item = new QTreeWidgetItem(groups_, {toQ(name)});
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsEditable);
    item->setData(0, kNameRole, toQ(name));
    // An empty startGroup_ ticks no row, even a row whose name is empty.
    item->setCheckState(0, !startGroup_.empty() && name == startGroup_ ? Qt::Checked : Qt::Unchecked);
    return item;
}

// Names come from kNameRole, the on-disk names, in row order; accept saves this order.
std::vector<std::string> DialogGroup::groupNames() const {
    std::vector<std::string> names;
    for (int i = 0; i < groups_->topLevelItemCount(); ++i)
        names.push_back(groups_->topLevelItem(i)->data(0, kNameRole).toString().toStdString());
    return names;
}

DialogGroup::Settings DialogGroup::settings() const {
    return {startGroup_, showMembers_->isChecked(), closeAll_->isChecked()};
}

// Leaves at most one row ticked: the row with that name, or none for an empty name. Signals are
// blocked so unticking the other rows does not run groupChanged again.
void DialogGroup::setStartGroup(const std::string& name) {
    startGroup_ = name;
    QSignalBlocker block(groups_);
    for (int i = 0; i < groups_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = groups_->topLevelItem(i);
        const bool start = !name.empty() && item->data(0, kNameRole).toString().toStdString() == name;
        item->setCheckState(0, start ? Qt::Checked : Qt::Unchecked);
    }
}

// itemChanged fires for a text edit and for a check toggle alike; a text differing from the stored
// name is a rename, otherwise the check is compared with startGroup_. Ticking a second row moves
// the start group to it, which unticks the first.
void DialogGroup::groupChanged(QTreeWidgetItem* item) {
    const std::string name = item->data(0, kNameRole).toString().toStdString();
    if (item->text(0) != toQ(name)) {
        renameGroup(groups_->indexOfTopLevelItem(item), item->text(0));
        return;
    }
    const bool ticked = item->checkState(0) == Qt::Checked;
    if (ticked && name != startGroup_)
        setStartGroup(name);
    else if (!ticked && name == startGroup_)
        setStartGroup({});
}

// The row shows r.name whether or not the rename worked, so it matches what folder_ reports. Only
// on Renamed do shown_ and startGroup_ follow the new name; a missing row or any other status
// returns false.
bool DialogGroup::renameGroup(int row, const QString& name) {
    QTreeWidgetItem* item = groups_->topLevelItem(row);
    if (!item)
        return false;
    const std::string old = item->data(0, kNameRole).toString().toStdString();
    const GroupFolder::RenameResult r = folder_.rename(old, name.toStdString());
    {
        QSignalBlocker block(groups_);
        item->setText(0, toQ(r.name));
        item->setData(0, kNameRole, toQ(r.name));
    }
    if (r.status != GroupFolder::RenameStatus::Renamed)
        return false;
    if (shown_ == old)
        shown_ = r.name;
    if (startGroup_ == old)
        startGroup_ = r.name;
    return true;
}

// Writes the pending edits of the group shown so far before the member list is replaced; a null
// item, when no row is current, empties the list.
void DialogGroup::showGroup(QTreeWidgetItem* item) {
    saveShownGroup();
    fillMembers(item ? item->data(0, kNameRole).toString().toStdString() : std::string());
    updateButtons();
}

void DialogGroup::saveShownGroup() {
    // Nothing is written without a shown group or without changes; if the group file cannot be
    // had, the edits are dropped and the flag still clears.
    if (shown_.empty() || !membersDirty_)
        return;
    if (auto group = folder_.group(shown_))
        group->write(members());
    membersDirty_ = false;
}

void DialogGroup::fillMembers(const std::string& name) {
    // Blocked so clearing and filling do not fire itemChanged and set membersDirty_ again.
    QSignalBlocker block(members_);
    members_->clear();
    shown_ = name;
    membersDirty_ = false;
    auto group = folder_.group(name);
    if (!group)
        return;
    GroupFile::Contents contents = group->read();
    // An unfinished entry of the file is listed as the last member, so a later save includes it
    // with the others.
    if (contents.unfinished)
        contents.entries.push_back(*contents.unfinished);
    for (const GroupEntry& e : contents.entries)
        members_->addTopLevelItem(makeMemberRow(e));
}

QTreeWidgetItem* DialogGroup::makeMemberRow(const GroupEntry& entry) const {
    auto* item = new QTreeWidgetItem({toQ(entry.name), toQ(entry.url)});
    // Rows can be dragged, but nothing can be dropped onto a member row.
    item->setFlags((item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled) &
                   ~Qt::ItemIsDropEnabled);
    item->setCheckState(0, entry.openWithGroup ? Qt::Checked : Qt::Unchecked);
    // The download flags are kept in kFlagsRole so memberAt gives them back unchanged.
    item->setData(0, kFlagsRole, entry.downloadFlags);
    return item;
}

// A row out of range gives a default GroupEntry.
GroupEntry DialogGroup::memberAt(int row) const {
    const QTreeWidgetItem* item = members_->topLevelItem(row);
    if (!item)
        return {};
    return {item->text(0).toStdString(), item->text(1).toStdString(), item->checkState(0) == Qt::Checked,
            item->data(0, kFlagsRole).toInt()};
}

std::vector<GroupEntry> DialogGroup::members() const {
    std::vector<GroupEntry> out;
    for (int i = 0; i < members_->topLevelItemCount(); ++i)
        out.push_back(memberAt(i));
    return out;
}

void DialogGroup::selectGroup(int row) {
    if (QTreeWidgetItem* item = groups_->topLevelItem(row))
        groups_->setCurrentItem(item);
}

void DialogGroup::insertGroup() {
    folder_.ensure(); // a folder deleted since the start is made again; only a failure is reported
    auto name = folder_.createNewGroup(groupNames());
    // A warning is shown only when the failure left the folder missing.
    if (!name) {
        if (!folder_.exists())
            LangMessageBox(this, str::kGroupFolderMissing, QMessageBox::Ok, QMessageBox::Warning);
        return;
    }
    QTreeWidgetItem* item = addGroupRow(*name);
    groups_->setCurrentItem(item);
    // The editor opens only when the dialog is visible, not while it is being set up.
    if (isVisible())
        groups_->editItem(item, 0);
}

void DialogGroup::askDeleteGroup() {
    const int row = groups_->indexOfTopLevelItem(groups_->currentItem());
    if (row < 0)
        return;
    if (LangMessageBox(this, str::kAskDeleteGroup, QMessageBox::Yes | QMessageBox::No,
                       QMessageBox::Question) == QMessageBox::Yes)
        deleteGroup(row);
}

// The file is removed first, and the start group cleared if it was this one. fillMembers with an
// empty name drops the shown members without writing them. The row is taken out with signals
// blocked, and a current-row change during that sends nothing, so the final showGroup shows
// whatever row is current afterwards, or empties the list when none is left.
void DialogGroup::deleteGroup(int row) {
    QTreeWidgetItem* item = groups_->topLevelItem(row);
    if (!item)
        return;
    const std::string name = item->data(0, kNameRole).toString().toStdString();
    folder_.remove(name);
    if (name == startGroup_)
        startGroup_.clear();
    // The shown members belong to the deleted file: nothing to save.
    fillMembers({});
    {
        QSignalBlocker block(groups_);
        delete groups_->takeTopLevelItem(row);
    }
    const int count = groups_->topLevelItemCount();
    if (count > 0)
        groups_->setCurrentItem(groups_->topLevelItem(std::min(row, count - 1)));
    showGroup(groups_->currentItem());
}

void DialogGroup::moveGroup(int by) {
    moveCurrentRow(groups_, by);
}

// A new member starts as a blank GroupEntry, edited with the dialog's default flags.
void DialogGroup::askInsertMember() {
    if (auto entry = DialogGroupUrl::edit(this, GroupEntry{}, false, defaultFlags_))
        insertMember(std::move(*entry));
}

// Ignored without a shown group. A blank name gets a placeholder from makeUniqueBlankName against
// the other members' names. The row goes after the current one, or at the end: with row 2 current
// it is inserted at 3.
void DialogGroup::insertMember(GroupEntry entry) {
    if (shown_.empty())
        return;
    if (entry.name.empty()) {
        std::vector<std::string> names;
        for (const GroupEntry& m : members())
            names.push_back(m.name);
        entry.name = makeUniqueBlankName(names);
    }
    const int at = members_->currentItem() ? members_->indexOfTopLevelItem(members_->currentItem()) + 1
                                           : members_->topLevelItemCount();
    QTreeWidgetItem* item = makeMemberRow(entry);
    {
        QSignalBlocker block(members_);
        members_->insertTopLevelItem(at, item);
    }
    members_->setCurrentItem(item);
    membersDirty_ = true;
}

void DialogGroup::editMember() {
    const int row = members_->indexOfTopLevelItem(members_->currentItem());
    if (row < 0)
        return;
    if (auto entry = DialogGroupUrl::edit(this, memberAt(row), false, defaultFlags_))
        replaceMember(row, std::move(*entry));
}

// The edited row's own name is left out of the taken names, so its old name does not count against
// its new one.
void DialogGroup::replaceMember(int row, GroupEntry entry) {
    QTreeWidgetItem* item = members_->topLevelItem(row);
    if (!item)
        return;
    if (entry.name.empty()) {
        std::vector<std::string> names;
        for (int i = 0; i < members_->topLevelItemCount(); ++i)
            if (i != row)
                names.push_back(memberAt(i).name);
        entry.name = makeUniqueBlankName(names);
    }
    QSignalBlocker block(members_);
    item->setText(0, toQ(entry.name));
    item->setText(1, toQ(entry.url));
    item->setCheckState(0, entry.openWithGroup ? Qt::Checked : Qt::Unchecked);
    item->setData(0, kFlagsRole, entry.downloadFlags);
    membersDirty_ = true;
}

// After the delete, the row moved into its place, or the new last row, becomes current.
void DialogGroup::deleteMember() {
    const int row = members_->indexOfTopLevelItem(members_->currentItem());
    if (row < 0)
        return;
    {
        QSignalBlocker block(members_);
        delete members_->takeTopLevelItem(row);
    }
    membersDirty_ = true;
    const int count = members_->topLevelItemCount();
    if (count > 0)
        members_->setCurrentItem(members_->topLevelItem(std::min(row, count - 1)));
}

// The group is marked dirty only if the current row's index changed, so a move that leaves it in
// place keeps the group clean.
void DialogGroup::moveMember(int by) {
    const int before = members_->indexOfTopLevelItem(members_->currentItem());
    moveCurrentRow(members_, by);
    if (members_->indexOfTopLevelItem(members_->currentItem()) != before)
        membersDirty_ = true;
}

// Refuses a drop onto the shown group itself, a row out of range, a member without URL and a
// failed add. Any AddResult other than Failed counts as success, so on a move the row leaves the
// shown group even when the target already had it.
bool DialogGroup::dropMember(int memberRow, int groupRow, bool copy) {
    QTreeWidgetItem* target = groups_->topLevelItem(groupRow);
    if (!target || memberRow < 0 || memberRow >= members_->topLevelItemCount())
        return false;
    const std::string name = target->data(0, kNameRole).toString().toStdString();
    if (name == shown_)
        return false;
    auto group = folder_.group(name);
    const GroupEntry entry = memberAt(memberRow);
    if (!group || entry.url.empty() || group->addIfAbsent(entry) == GroupFile::AddResult::Failed)
        return false;
    // On a move the row is taken out of the shown group, which is marked dirty; on a copy the
    // shown group is unchanged.
    if (!copy) {
        QSignalBlocker block(members_);
        delete members_->takeTopLevelItem(memberRow);
        membersDirty_ = true;
    }
    return true;
}

// Only events for the group list's viewport are handled here; all others go to QDialog.
bool DialogGroup::eventFilter(QObject* watched, QEvent* event) {
    if (watched != groups_->viewport())
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* e = static_cast<QDragMoveEvent*>(event);
        QTreeWidgetItem* target = groups_->itemAt(e->position().toPoint());
        // Accepts only drags from the member list onto a row other than the shown group, the same
        // checks dropMember makes, so the cursor shows a refusal where a drop would do nothing.
        const bool ok = e->source() == members_ && target &&
                        target->data(0, kNameRole).toString().toStdString() != shown_;
        if (ok)
            e->acceptProposedAction();
        else
            e->ignore();
        // Returning true keeps the tree view's own drag handling out.
        return true;
    }
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        QTreeWidgetItem* target = groups_->itemAt(e->position().toPoint());
        if (e->source() == members_ && target) {
            const bool copy = e->modifiers().testFlag(Qt::ControlModifier);
            // The member list allows a single selection, so the dragged member is taken as its
            // current row.
            dropMember(members_->indexOfTopLevelItem(members_->currentItem()),
                       groups_->indexOfTopLevelItem(target), copy);
            // The list has done what a move means; the dragging view must not remove anything itself.
            e->setDropAction(Qt::CopyAction);
            e->accept();
        }
        return true;
    }
    default:
        return QDialog::eventFilter(watched, event);
    }
}

void DialogGroup::updateButtons() {
    // Members can be inserted only while a group is shown.
    insertMember_->setEnabled(!shown_.empty());
}

// Writes the shown group's pending edits and saves the group order from the rows before the dialog
// closes.
void DialogGroup::accept() {
    saveShownGroup();
    GroupOrder::save(folder_.path(), groupNames());
    QDialog::accept();
}

} // namespace tarnel
