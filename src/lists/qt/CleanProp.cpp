/*
 * Builds an options page with two multi-select lists, each filled from its List's read callback
 * when one is set. The Delete and Clear All buttons change only the widgets; commitExtra later
 * hands each list's remaining rows, top to bottom, to the matching write callback, so nothing
 * leaves the page before that call.
 */
#include "lists/qt/CleanProp.h"

#include "lang/qt/LangUi.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnel {

namespace {
// Collects the row texts in the order the list shows them, which is the order write receives.
std::vector<std::string> rows(const QListWidget* list) {
    std::vector<std::string> out;
    for (int i = 0; i < list->count(); ++i)
        out.push_back(list->item(i)->text().toStdString());
    return out;
}
} // namespace

// The QVBoxLayout is made first, with this page as parent, because addList reaches it through
// layout(); the final stretch keeps both group boxes at the top.
CCleanProp::CCleanProp(List typedAddresses, List keywords, QWidget* parent)
    : OptionsPage(parent), typed_(std::move(typedAddresses)), keywords_(std::move(keywords)) {
    auto* layout = new QVBoxLayout(this);
    typedList_ = addList(3100, QStringLiteral("地址栏列表"), 3101, typed_);
    typedList_->setObjectName(QStringLiteral("typedAddresses"));
    keywordList_ = addList(3110, QStringLiteral("关键字列表"), 3111, keywords_);
    keywordList_->setObjectName(QStringLiteral("keywords"));
    layout->addStretch();
}

// firstId is the list's control id and the two buttons take the next two ids, so 3101 gives 3102
// for Delete and 3103 for Clear All. A List without read starts empty.
QListWidget* CCleanProp::addList(int groupId, const QString& title, int firstId, const List& source) {
    auto* box = withCtrlId(new QGroupBox(title, this), groupId);
    auto* row = new QHBoxLayout(box);
    auto* list = withCtrlId(new QListWidget(box), firstId);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    if (source.read)
        for (const std::string& entry : source.read())
            list->addItem(QString::fromStdString(entry));
    row->addWidget(list, 1);
    auto* buttons = new QVBoxLayout;
    auto* remove = withCtrlId(new QPushButton(QStringLiteral("删除(&D)"), box), firstId + 1);
    remove->setObjectName(QStringLiteral("remove"));
    auto* clear = withCtrlId(new QPushButton(QStringLiteral("全部清除(&L)"), box), firstId + 2);
    clear->setObjectName(QStringLiteral("clear"));
    // Deleting a QListWidgetItem also takes it out of its list, so this removes every selected
    // row.
    connect(remove, &QPushButton::clicked, list, [list] { qDeleteAll(list->selectedItems()); });
    connect(clear, &QPushButton::clicked, list, &QListWidget::clear);
    buttons->addWidget(remove);
    buttons->addWidget(clear);
    buttons->addStretch();
    row->addLayout(buttons);
    // Needs the QVBoxLayout the constructor set on the page before its first call.
    static_cast<QVBoxLayout*>(layout())->addWidget(box);
    return list;
}

// A List without write is skipped, so its rows are not handed on.
void CCleanProp::commitExtra() {
    if (typed_.write)
        typed_.write(rows(typedList_));
    if (keywords_.write)
        keywords_.write(rows(keywordList_));
}

} // namespace tarnel
