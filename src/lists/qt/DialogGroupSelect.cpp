/*
 * Saves a chosen set of open pages as a group. The constructor fills a two-column list with one
 * ticked row per page, in the order given, and keeps each page's download flags in the row's item
 * data because the list has no column for them. The name box offers the existing group names but
 * starts with a name made from the current time. Rows can be ticked, moved and edited before OK.
 * rows() rebuilds the entries from the items, and accept() appends only the ticked ones to the
 * named group, staying open with a warning whenever the folder, the name or the write is refused.
 */
#include "lists/qt/DialogGroupSelect.h"

#include "frame/qt/DialogButtons.h"
#include "lang/StringIds.h"
#include "lang/qt/LangUi.h"
#include "lists/GroupFolder.h"
#include "lists/GroupNames.h"
#include "lists/qt/DialogGroupUrl.h"
#include "lists/qt/GroupDialogParts.h"

#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarnel {

namespace {

// The item-data slot on column 0 that holds a row's download flags; makeRow writes it, and
// editSelected and rows() read it back.
constexpr int kFlagsRole = Qt::UserRole;

// Every row starts checkable and ticked, with the title in column 0 and the address in column 1.
QTreeWidgetItem* makeRow(const GroupEntry& page) {
    auto* item = new QTreeWidgetItem({QString::fromStdString(page.name), QString::fromStdString(page.url)});
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Checked);
    item->setData(0, kFlagsRole, page.downloadFlags);
    return item;
}

} // namespace

DialogGroupSelect::DialogGroupSelect(std::filesystem::path groupFolder, const std::vector<GroupEntry>& pages,
                                     const std::vector<std::string>& groupNames, int defaultFlags,
                                     QWidget* parent)
    : QDialog(parent), folder_(std::move(groupFolder)), defaultFlags_(defaultFlags) {
    setWindowTitle(QStringLiteral("选择地址"));
    resize(560, 400);

    list_ = new QTreeWidget(this);
    list_->setColumnCount(2);
    list_->setHeaderLabels({LangString(str::kColumnName), LangString(str::kColumnAddress)});
    list_->setRootIsDecorated(false);
    list_->setAllColumnsShowFocus(true);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->header()->resizeSection(0, 150);
    list_->header()->setStretchLastSection(true);
    for (const GroupEntry& page : pages)
        list_->addTopLevelItem(makeRow(page));
    // Making the first row current lets Edit and the arrows act at once without a click first.
    if (list_->topLevelItemCount() > 0)
        list_->setCurrentItem(list_->topLevelItem(0));
    connect(list_, &QTreeWidget::itemDoubleClicked, this, &DialogGroupSelect::editSelected);

    name_ = new QComboBox(this);
    name_->setEditable(true);
    // NoInsert keeps a typed name out of the drop-down; accept() reads the typed text through
    // currentText() instead.
    name_->setInsertPolicy(QComboBox::NoInsert);
    for (const std::string& n : groupNames)
        name_->addItem(QString::fromStdString(n));
    // Adding the first name makes it the current entry of the editable box, so this call replaces
    // it. OK without changes therefore writes to a time-named group, not to the first existing
    // one.
    setTimeName();

    auto* timeButton = groupDialogButton(this, 1290, QStringLiteral("获取时间(&T)"));
    connect(timeButton, &QPushButton::clicked, this, &DialogGroupSelect::setTimeName);
    auto* all = groupDialogButton(this, 1196, QStringLiteral("全选(&A)"));
    connect(all, &QPushButton::clicked, this, [this] { tickAll(true); });
    auto* none = groupDialogButton(this, 1197, QStringLiteral("不选(&N)"));
    connect(none, &QPushButton::clicked, this, [this] { tickAll(false); });
    auto* edit = groupDialogButton(this, 1043, QStringLiteral("编辑(&E)"));
    connect(edit, &QPushButton::clicked, this, &DialogGroupSelect::editSelected);

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(name_, 1);
    nameRow->addWidget(timeButton);
    auto* tools = new QHBoxLayout;
    tools->addWidget(all);
    tools->addWidget(none);
    tools->addWidget(edit);
    tools->addStretch(1);
    tools->addLayout(upDownArrows(this, [this](int by) { moveSelected(by); }));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(nameRow);
    layout->addWidget(list_, 1);
    layout->addLayout(tools);
    layout->addWidget(makeOkCancelButtons(this));
    TranslateDialog(this, "DialogGroupSelect");
}

// Builds the name from the local month, day, hour, minute and second; the year is not passed. The
// text is selected so that typing replaces it.
void DialogGroupSelect::setTimeName() {
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    name_->setEditText(
        QString::fromStdString(groupNameForTime(d.month(), d.day(), t.hour(), t.minute(), t.second())));
    name_->lineEdit()->selectAll();
}

void DialogGroupSelect::tickAll(bool ticked) {
    for (int i = 0; i < list_->topLevelItemCount(); ++i)
        list_->topLevelItem(i)->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
}

void DialogGroupSelect::moveSelected(int by) {
    // The item carries its tick and flags with it.
    moveCurrentRow(list_, by);
}

// Opens the member editor on the current row with nameRequired false, so an empty name may come
// back. The row's flags go in so the editor can show them, and defaultFlags_ is shown when they
// are -1.
void DialogGroupSelect::editSelected() {
    QTreeWidgetItem* item = list_->currentItem();
    if (!item)
        return;
    GroupEntry row{item->text(0).toStdString(), item->text(1).toStdString(), true,
                   item->data(0, kFlagsRole).toInt()};
    auto edited = DialogGroupUrl::edit(this, row, false, defaultFlags_);
    if (!edited)
        return;
    // Only the name and the address change here; the tick and the page's flags stay.
    std::vector<std::string> names;
    // The edited row itself is left out of the names, so its own old name is not taken as a clash
    // when a blank name is replaced.
    for (int i = 0; i < list_->topLevelItemCount(); ++i)
        if (list_->topLevelItem(i) != item)
            names.push_back(list_->topLevelItem(i)->text(0).toStdString());
    item->setText(0,
                  QString::fromStdString(edited->name.empty() ? makeUniqueBlankName(names) : edited->name));
    item->setText(1, QString::fromStdString(edited->url));
}

// Each row comes back with openWithGroup true and its tick state, in the order the list now shows.
std::vector<DialogGroupSelect::Row> DialogGroupSelect::rows() const {
    std::vector<Row> out;
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list_->topLevelItem(i);
        // No open flag is stored: every saved page opens with its group.
        GroupEntry page{item->text(0).toStdString(), item->text(1).toStdString(), true,
                        item->data(0, kFlagsRole).toInt()};
        out.push_back({std::move(page), item->checkState(0) == Qt::Checked});
    }
    return out;
}

void DialogGroupSelect::accept() {
    const std::string name = name_->currentText().toStdString();
    // A GroupFolder is built from the stored path on each OK, so a folder created or removed while
    // the dialog was open is seen.
    GroupFolder folder(folder_);
    if (!folder.ensure()) {
        LangMessageBox(this, str::kGroupFolderMissing, QMessageBox::Ok, QMessageBox::Warning);
        return;
    }
    // An empty result means the folder refused the typed name; the dialog stays open so the name
    // can be changed.
    auto group = folder.group(name);
    if (!group) {
        LangMessageBox(this, str::kBadGroupName, QMessageBox::Ok, QMessageBox::Warning);
        return;
    }
    // Only ticked rows are written, in list order, so the arrows decide their order in the group
    // file.
    std::vector<GroupEntry> ticked;
    for (Row& row : rows())
        if (row.ticked)
            ticked.push_back(std::move(row.page));
    // On a failed append, whether the folder still exists decides the message: if it is there, the
    // name is blamed; if not, the missing folder is reported.
    if (!group->append(ticked)) {
        LangMessageBox(this, folder.exists() ? str::kBadGroupName : str::kGroupFolderMissing, QMessageBox::Ok,
                       QMessageBox::Warning);
        return;
    }
    // saved_ is set only here, after a successful write, so savedGroup() names a group only after
    // a real save.
    saved_ = name;
    QDialog::accept();
}

} // namespace tarnel
