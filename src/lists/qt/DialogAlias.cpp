/*
 * Shows a copy of an alias table as a two-column list. Insert, Edit (also a double-click) and
 * Delete change only the rows, with DialogInputAlias asking for the name and address. result()
 * builds a new AliasTable from the rows in list order; the table passed in is only read.
 */
#include "lists/qt/DialogAlias.h"
#include "lists/qt/DialogInputAlias.h"

#include "frame/qt/DialogButtons.h"
#include "lang/StringIds.h"
#include "lang/qt/LangUi.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarnel {

DialogAlias::DialogAlias(const AliasTable& table, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("设置网址缩写"));
    list_ = new QTreeWidget(this);
    // The control id is set as the "ctrlId" property directly, the way the other controls here get
    // theirs.
    list_->setProperty("ctrlId", 1045);
    list_->setRootIsDecorated(false);
    list_->setHeaderLabels({LangString(str::kColumnAlias), LangString(str::kColumnAddress)});
    list_->header()->resizeSection(0, 60);
    for (const AliasTable::Entry& e : table.entries())
        new QTreeWidgetItem(list_, {QString::fromStdString(e.name), QString::fromStdString(e.url)});
    auto* insert = new QPushButton(QStringLiteral("插入(&I)"), this);
    insert->setProperty("ctrlId", 1047);
    auto* edit = new QPushButton(QStringLiteral("编辑(&E)"), this);
    edit->setProperty("ctrlId", 1043);
    auto* remove = new QPushButton(QStringLiteral("删除(&D)"), this);
    remove->setProperty("ctrlId", 1046);
    connect(insert, &QPushButton::clicked, this, &DialogAlias::insert);
    connect(edit, &QPushButton::clicked, this, &DialogAlias::edit);
    connect(remove, &QPushButton::clicked, this, &DialogAlias::remove);
    connect(list_, &QTreeWidget::itemDoubleClicked, this, &DialogAlias::edit);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(insert);
    buttons->addWidget(edit);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addLayout(buttons);
    layout->addWidget(makeOkCancelButtons(this));
    resize(480, 360);
    TranslateDialog(this, "DialogAlias");
}

void DialogAlias::insert() {
    DialogInputAlias input({}, {}, this);
    // A cancelled or not filled input adds no row.
    if (input.exec() == QDialog::Accepted && input.filled())
        new QTreeWidgetItem(list_, {input.name(), input.url()});
}

void DialogAlias::edit() {
    QTreeWidgetItem* row = list_->currentItem();
    // Without a current row there is nothing to edit.
    if (!row)
        return;
    DialogInputAlias input(row->text(0), row->text(1), this);
    if (input.exec() == QDialog::Accepted && input.filled()) {
        row->setText(0, input.name());
        row->setText(1, input.url());
    }
}

void DialogAlias::remove() {
    QTreeWidgetItem* row = list_->currentItem();
    if (!row)
        return;
    // The index is taken before the delete so the row that moves into its place, or the new last
    // row, becomes current: deleting row 2 of 3 leaves 2 rows and selects min(2, 1) = 1.
    const int index = list_->indexOfTopLevelItem(row);
    delete row;
    const int count = list_->topLevelItemCount();
    if (count > 0) {
        QTreeWidgetItem* next = list_->topLevelItem(std::min(index, count - 1));
        list_->setCurrentItem(next);
        list_->scrollToItem(next);
    }
    list_->setFocus();
}

AliasTable DialogAlias::result() const {
    AliasTable table;
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = list_->topLevelItem(i);
        // Rows go to set in list order with names trimmed and addresses as typed, so how a
        // repeated name ends up is decided by AliasTable::set.
        table.set(row->text(0).trimmed().toStdString(), row->text(1).toStdString());
    }
    return table;
}

} // namespace tarnel
