/*
 * The page manager shows one of four page lists, chosen by a tab whose index is the List value.
 * fill() rebuilds the rows from the matching Sources callback, and any callback may be absent.
 * Each row keeps the page's icon, id and active flag in its item data, so rowAt can rebuild the
 * entry. The buttons act on the current row or on the ticked rows and report through signals. On
 * the Current list, opening activates a page and deleting closes it. On the other lists, opening
 * emits openPages, and OK on the Closed list sends back every row still shown.
 */
#include "lists/qt/DialogPageManager.h"

#include "frame/qt/DialogButtons.h"
#include "frame/qt/DialogInput.h"
#include "lang/StringIds.h"
#include "lang/qt/LangUi.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarnel {

namespace {

// The three item-data slots on column 0 carry the parts of PageListEntry that have no column of
// their own; addRow writes them and rowAt reads them.
constexpr int kIconRole = Qt::UserRole;
constexpr int kPageRole = Qt::UserRole + 1;
constexpr int kActiveRole = Qt::UserRole + 2;

QString toQ(const std::string& s) {
    return QString::fromStdString(s);
}

// A closed page has only an address and a title; the other fields stay as a default PageListEntry
// has them.
PageListEntry fromClosed(const ClosedPage& page) {
    PageListEntry e;
    e.url = page.url;
    e.title = page.title;
    return e;
}

} // namespace

DialogPageManager::DialogPageManager(Sources sources, List list, bool offline, QWidget* parent)
    : QDialog(parent), sources_(std::move(sources)) {
    setWindowTitle(QStringLiteral("页面管理器"));
    resize(640, 440);

    tabs_ = new QTabBar(this);
    tabs_->setProperty("ctrlId", 1236);
    // The tab order must match the List values, because tab indexes and List values are converted
    // into each other directly.
    for (const char* text : {"上次已访问页面", "上次已关闭页面", "当前访问页面", "当前关闭页面"})
        tabs_->addTab(QString::fromUtf8(text));

    rows_ = new QTreeWidget(this);
    rows_->setProperty("ctrlId", 1258);
    rows_->setColumnCount(2);
    rows_->setHeaderLabels({LangString(str::kColumnName), LangString(str::kColumnAddress)});
    rows_->setRootIsDecorated(false);
    rows_->setAllColumnsShowFocus(true);
    rows_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Selection marks only the current row; the tick boxes choose rows for the "selected" actions
    // separately.
    rows_->setSelectionMode(QAbstractItemView::SingleSelection);
    rows_->header()->setSectionsMovable(true);
    rows_->header()->resizeSection(0, 200);
    rows_->header()->setStretchLastSection(true);
    // Mouse events reach the tree's viewport, not the tree widget, so the filter sits there to
    // catch right-button double-clicks.
    rows_->viewport()->installEventFilter(this);
    connect(rows_, &QTreeWidget::itemDoubleClicked, this, &DialogPageManager::openCurrentRow);

    offline_ = new QCheckBox(QStringLiteral("脱机浏览以下页面(&W)"), this);
    offline_->setProperty("ctrlId", 1203);
    offline_->setChecked(offline);
    connect(offline_, &QCheckBox::clicked, this, &DialogPageManager::workOfflineClicked);

    struct Button {
        int id;
        const char* text;
        void (DialogPageManager::*action)();
    };
    // Entries with a null action need an argument and are connected below with lambdas.
    const Button kButtons[] = {
        {1196, "全选(&A)", nullptr},
        {1197, "不选(&N)", nullptr},
        {1319, "打开当前项", &DialogPageManager::openCurrentRow},
        {1317, "打开所选项", &DialogPageManager::openTickedRows},
        {1320, "删除当前项", &DialogPageManager::deleteCurrentRow},
        {1309, "删除所选项", &DialogPageManager::deleteTickedRows},
        {1318, "编辑名称(&T)", nullptr},
        {1315, "编辑地址(&U)", nullptr},
    };
    auto* buttonGrid = new QGridLayout;
    int n = 0;
    for (const Button& b : kButtons) {
        auto* push = new QPushButton(QString::fromUtf8(b.text), this);
        push->setProperty("ctrlId", b.id);
        push->setAutoDefault(false);
        if (b.action)
            connect(push, &QPushButton::clicked, this, b.action);
        // Four buttons per row: the sixth button (n = 5) goes to row 1, column 1.
        buttonGrid->addWidget(push, n / 4, n % 4);
        ++n;
    }
    // Finds a button by its "ctrlId" property among all child push buttons, returning null when
    // none matches; every id looked up below appears in kButtons.
    auto button = [this](int id) {
        for (auto* b : findChildren<QPushButton*>())
            if (b->property("ctrlId").toInt() == id)
                return b;
        return static_cast<QPushButton*>(nullptr);
    };
    connect(button(1196), &QPushButton::clicked, this, [this] { tickAll(true); });
    connect(button(1197), &QPushButton::clicked, this, [this] { tickAll(false); });
    connect(button(1318), &QPushButton::clicked, this, [this] { askText(0); });
    connect(button(1315), &QPushButton::clicked, this, [this] { askText(1); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(rows_, 1);
    layout->addWidget(offline_);
    layout->addLayout(buttonGrid);
    layout->addWidget(makeOkCancelButtons(this));

    // The list and the tab are set before currentChanged is connected, so this setCurrentIndex
    // does not trigger showList, and fill() runs once here.
    list_ = list;
    tabs_->setCurrentIndex(list);
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) { showList(static_cast<List>(index)); });
    fill();
    TranslateDialog(this, "DialogPageManager");
}

// When the tab itself called this, the index already matches; when code calls it, the blocker
// stops currentChanged from calling showList a second time.
void DialogPageManager::showList(List list) {
    list_ = list;
    if (tabs_->currentIndex() != list) {
        QSignalBlocker block(tabs_);
        tabs_->setCurrentIndex(list);
    }
    fill();
}

// With top set, the row goes before all others, so rows added later end up above earlier ones. The
// icon is set only for a non-negative index and when an icon source exists.
void DialogPageManager::addRow(const PageListEntry& page, bool top, bool ticked) {
    auto* item = new QTreeWidgetItem({toQ(page.title), toQ(page.url)});
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
    item->setData(0, kIconRole, page.icon);
    item->setData(0, kPageRole, QVariant::fromValue<qulonglong>(page.page));
    item->setData(0, kActiveRole, page.active);
    if (page.icon >= 0 && sources_.icon)
        item->setIcon(0, sources_.icon(page.icon));
    if (top)
        rows_->insertTopLevelItem(0, item);
    else
        rows_->addTopLevelItem(item);
}

// Last-visited rows start ticked and every other list starts unticked; the current list shows only
// pages that IsPageWorthListing accepts. The first row becomes current so that the row buttons
// have a target.
void DialogPageManager::fill() {
    rows_->clear();
    switch (list_) {
    case LastVisit:
        if (sources_.lastVisit)
            for (const PageListEntry& page : sources_.lastVisit())
                addRow(page, false, true);
        break;
    case Current:
        if (sources_.current)
            for (const PageListEntry& page : sources_.current())
                if (IsPageWorthListing(page))
                    addRow(page, false, false);
        break;
    case LastClosed:
    case Closed: {
        // Oldest first in the source; each goes on top, so the newest close leads.
        auto& source = list_ == LastClosed ? sources_.lastClosed : sources_.closed;
        if (source)
            for (const ClosedPage& page : source())
                addRow(fromClosed(page), true, false);
        break;
    }
    }
    if (rows_->topLevelItemCount() > 0)
        rows_->setCurrentItem(rows_->topLevelItem(0));
}

// An out-of-range row gives a default entry. The title and address are read from the row as
// edited, so edits reach openPages and replaceClosedPages.
PageListEntry DialogPageManager::rowAt(int row) const {
    const QTreeWidgetItem* item = rows_->topLevelItem(row);
    if (!item)
        return {};
    PageListEntry e;
    e.title = item->text(0).toStdString();
    e.url = item->text(1).toStdString();
    e.icon = item->data(0, kIconRole).toInt();
    e.page = item->data(0, kPageRole).toULongLong();
    e.active = item->data(0, kActiveRole).toBool();
    return e;
}

std::vector<int> DialogPageManager::tickedIndexes() const {
    std::vector<int> out;
    for (int i = 0; i < rows_->topLevelItemCount(); ++i)
        if (rows_->topLevelItem(i)->checkState(0) == Qt::Checked)
            out.push_back(i);
    return out;
}

std::vector<PageListEntry> DialogPageManager::tickedRows() const {
    std::vector<PageListEntry> out;
    for (int i : tickedIndexes())
        out.push_back(rowAt(i));
    return out;
}

void DialogPageManager::tickAll(bool ticked) {
    for (int i = 0; i < rows_->topLevelItemCount(); ++i)
        rows_->topLevelItem(i)->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
}

// The dialog stays open. On the Current list the page id goes to activatePage; on the other lists
// the row goes to openPages as a list of one.
void DialogPageManager::openCurrentRow() {
    const int row = rows_->indexOfTopLevelItem(rows_->currentItem());
    if (row < 0)
        return;
    const PageListEntry page = rowAt(row);
    if (list_ == Current)
        emit activatePage(page.page);
    else
        emit openPages({page});
}

// This does nothing on the Current list. Otherwise it closes through reject(), so the openPages
// and replaceClosedPages in accept() do not run a second time.
void DialogPageManager::openTickedRows() {
    if (list_ == Current)
        return;
    const std::vector<PageListEntry> ticked = tickedRows();
    if (!ticked.empty())
        emit openPages(ticked);
    reject();
}

void DialogPageManager::removeRow(int row) {
    delete rows_->takeTopLevelItem(row);
}

// Only on the Current list does deleting close a page. On the other lists just the row goes, and
// on the Closed list that removal is sent back by accept().
void DialogPageManager::deleteCurrentRow() {
    const int row = rows_->indexOfTopLevelItem(rows_->currentItem());
    if (row < 0)
        return;
    if (list_ == Current)
        emit closePages({rowAt(row).page});
    removeRow(row);
    const int count = rows_->topLevelItemCount();
    // The next row stays current: deleting index 4 of five rows leaves four, so index 3 becomes
    // current.
    if (count > 0)
        rows_->setCurrentItem(rows_->topLevelItem(std::min(row, count - 1)));
    // Clicking the button took focus away, so it is handed back to the list for keyboard use.
    rows_->setFocus();
}

void DialogPageManager::deleteTickedRows() {
    const std::vector<int> ticked = tickedIndexes();
    if (list_ == Current) {
        std::vector<PageId> pages;
        for (int i : ticked)
            pages.push_back(rowAt(i).page);
        if (!pages.empty())
            emit closePages(pages);
    }
    // Rows are removed from the highest index down, so earlier removals do not shift the rows
    // still to go: ticks at 1 and 3 remove 3, then 1.
    for (auto it = ticked.rbegin(); it != ticked.rend(); ++it)
        removeRow(*it);
}

// Any column other than 1 edits the title column.
void DialogPageManager::setSelectedText(int column, const QString& text) {
    if (QTreeWidgetItem* item = rows_->currentItem())
        item->setText(column == 1 ? 1 : 0, text);
}

// The prompt starts from the cell's current text and uses address mode for column 1. Cancel leaves
// the row unchanged, and the edit changes only the dialog's row.
void DialogPageManager::askText(int column) {
    QTreeWidgetItem* item = rows_->currentItem();
    if (!item)
        return;
    const auto text = DialogInput::ask(this, LangString(column == 1 ? str::kPromptAddress : str::kPromptName),
                                       item->text(column),
                                       column == 1 ? DialogInput::Mode::Address : DialogInput::Mode::Text);
    if (text)
        setSelectedText(column, *text);
}

// A right-button double-click on a row makes it current and edits the column under the pointer.
// The event is consumed even over empty space, and all other events pass on.
bool DialogPageManager::eventFilter(QObject* watched, QEvent* event) {
    if (watched == rows_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::RightButton) {
            if (QTreeWidgetItem* item = rows_->itemAt(e->position().toPoint())) {
                rows_->setCurrentItem(item);
                askText(rows_->columnAt(e->position().toPoint().x()) == 1 ? 1 : 0);
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// On the Current list OK only asks for the open pages to be saved. On the others it opens the
// ticked rows, and on the Closed list it also sends back every remaining row in the order shown,
// newest first, with edited titles and addresses.
void DialogPageManager::accept() {
    if (list_ == Current) {
        emit saveCurrentPages();
    } else {
        const std::vector<PageListEntry> ticked = tickedRows();
        if (!ticked.empty())
            emit openPages(ticked);
        if (list_ == Closed) {
            std::vector<ClosedPage> rows;
            for (int i = 0; i < rows_->topLevelItemCount(); ++i) {
                const PageListEntry page = rowAt(i);
                rows.push_back({page.url, page.title});
            }
            emit replaceClosedPages(rows);
        }
    }
    QDialog::accept();
}

} // namespace tarnel
