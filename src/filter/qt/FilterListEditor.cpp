/*
 * A Qt widget that shows one list of filter patterns beside a column of three buttons and edits it
 * in place. setEntries fills the list from stored strings, the buttons and double clicks change
 * it, and entries reads it back with each line normalised by PatternList. A caller therefore loads
 * the entries before showing the widget and reads them back when committing.
 */
#include "filter/qt/FilterListEditor.h"

#include "filter/PatternList.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnel {

FilterListEditor::FilterListEditor(const Ids& ids, QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    list_ = new QListWidget(this);
    list_->setProperty("ctrlId", ids.list);
    list_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    layout->addWidget(list_, 1);
    auto* buttons = new QVBoxLayout;
    // Captures buttons and this by reference. It is only called inside this constructor, before
    // buttons is handed to the outer layout.
    auto add = [&](int id, const char* text, void (FilterListEditor::*slot)()) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setProperty("ctrlId", id);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
    };
    add(ids.insert, "插入", &FilterListEditor::insertEntry);
    add(ids.remove, "删除", &FilterListEditor::removeSelected);
    add(ids.edit, "编辑", &FilterListEditor::editSelected);
    buttons->addStretch(1);
    layout->addLayout(buttons);
}

void FilterListEditor::setEntries(const std::vector<std::string>& entries) {
    list_->clear();
    for (const std::string& e : entries) {
        auto* item = new QListWidgetItem(QString::fromStdString(e), list_);
        // A QListWidgetItem is not editable by default, so the flag is added here. Without it,
        // neither a double click nor the 编辑 button could edit the item.
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
}

std::vector<std::string> FilterListEditor::entries() const {
    std::vector<std::string> out;
    for (int i = 0; i < list_->count(); ++i)
        out.push_back(PatternList::normalizeEntry(list_->item(i)->text().toStdString()));
    return out;
}

void FilterListEditor::insertEntry() {
    auto* item = new QListWidgetItem(QStringLiteral("http://www."), list_);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    list_->setCurrentItem(item);
    list_->editItem(item);
}

void FilterListEditor::removeSelected() {
    // Example with three rows: deleting row 2 selects the new row 1, and deleting row 0 selects
    // the old row 1, which is now row 0. With no current row nothing happens. After the only row
    // is deleted, nothing is selected.
    int row = list_->currentRow();
    if (row < 0)
        return;
    delete list_->takeItem(row);
    if (list_->count() > 0)
        list_->setCurrentRow(std::min(row, list_->count() - 1));
}

void FilterListEditor::editSelected() {
    if (QListWidgetItem* item = list_->currentItem())
        list_->editItem(item);
}

} // namespace tarnel
