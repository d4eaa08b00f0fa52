/*
 * Shows the visited pages as a three-level tree of day, site and page, read from the reader store
 * and changed only through jobs posted to the writer. refill rebuilds the whole tree from a search
 * of the store. It is called when the search text changes, after a deletion, and by the owner.
 * Only page items carry an address under kUrlRole. Opening, deleting, the hover status and the
 * context menu tell pages from day and site rows by whether that address is empty.
 */
#include "lists/qt/HistoryPanel.h"

#include "app/qt/ProgramIcons.h"
#include "frame/qt/FrameServices.h"
#include "lang/StringIds.h"
#include "lang/qt/LangUi.h"
#include "lists/HistoryStore.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>

namespace tarnel {

namespace {
// The page address lives in this item role; day and site rows leave it unset, so it reads as an
// empty string for them.
constexpr int kUrlRole = Qt::UserRole;
}

HistoryPanel::HistoryPanel(FrameServices& frame, HistoryWriter& writer, HistoryStore& reader)
    : QDockWidget(LangString(str::kHistoryCaption), &frame.window()), frame_(frame), writer_(writer),
      reader_(reader) {
    setObjectName(QStringLiteral("HistoryPanel"));
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    auto* body = new QWidget(this);
    search_ = new QLineEdit(body);
    search_->setObjectName(QStringLiteral("historySearch"));
    search_->setPlaceholderText(LangString(str::kHistorySearch));
    search_->setClearButtonEnabled(true);
    tree_ = new QTreeWidget(body);
    tree_->setObjectName(QStringLiteral("historyTree"));
    tree_->setHeaderHidden(true);
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    // Tracking lets itemEntered fire on plain hover, so the status bar shows the address under the
    // mouse without a button held.
    tree_->setMouseTracking(true);
    // The filter sees key presses before the tree does, so Delete and Enter reach eventFilter
    // first.
    tree_->installEventFilter(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(search_);
    layout->addWidget(tree_);
    setWidget(body);
    connect(search_, &QLineEdit::textChanged, this, &HistoryPanel::refill);
    connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        // The modifiers are read from the keyboard at the time of the click, since itemClicked
        // carries no event.
        open(item, QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier));
    });
    connect(tree_, &QTreeWidget::itemEntered, this,
            [this](QTreeWidgetItem* item) { frame_.setStatusText(item->data(0, kUrlRole).toString()); });
    connect(tree_, &QWidget::customContextMenuRequested, this, &HistoryPanel::showMenu);
}

void HistoryPanel::refill() {
    // Flushing first makes visits and removals still queued on the writer show in the list read
    // next.
    writer_.flush();
    const std::vector<HistoryDay> days = GroupHistory(reader_.find(search_->text().toStdString()));
    // Whitespace-only text counts as no search, for the expansion below; the text is still passed
    // to find untrimmed.
    const bool searching = !search_->text().trimmed().isEmpty();
    tree_->setUpdatesEnabled(false);
    tree_->clear();
    const QDate today = QDate::currentDate();
    const QIcon folder = ProgramIcons::standard(QStyle::SP_DirIcon);
    const QIcon page = ProgramIcons::standard(QStyle::SP_FileIcon);
    for (const HistoryDay& d : days) {
        const QDate date = QDateTime::fromSecsSinceEpoch(d.dayStart).date();
        // A day whose start falls on today's date gets the "today" string, the day before gets
        // "yesterday", and any older day gets a short locale date.
        const QString label = date == today               ? LangString(str::kHistoryToday)
                              : date == today.addDays(-1) ? LangString(str::kHistoryYesterday)
                                                          : QLocale().toString(date, QLocale::ShortFormat);
        auto* day = new QTreeWidgetItem(tree_, {label});
        day->setIcon(0, folder);
        for (const HistorySite& s : d.sites) {
            auto* site = new QTreeWidgetItem(day, {QString::fromStdString(s.site)});
            site->setIcon(0, folder);
            for (const HistoryEntry& e : s.pages) {
                const QString url = QString::fromStdString(e.url);
                auto* item =
                    new QTreeWidgetItem(site, {e.title.empty() ? url : QString::fromStdString(e.title)});
                item->setData(0, kUrlRole, url);
                item->setIcon(0, page);
                // The visits string is filled with the address first and then the visit count.
                item->setToolTip(0, LangString(str::kHistoryVisits).arg(url).arg(e.visits));
            }
            // While searching every site row is open; otherwise sites start closed.
            site->setExpanded(searching);
        }
        // Without a search only today's day row opens, so older days show just their headings.
        day->setExpanded(searching || date == today);
    }
    tree_->setUpdatesEnabled(true);
}

QTreeWidgetItem* HistoryPanel::itemFor(const std::string& url) const {
    const QString wanted = QString::fromStdString(url);
    // The walk is depth-first over every item and returns the first one whose stored address
    // matches.
    for (QTreeWidgetItemIterator it(tree_); *it; ++it)
        if ((*it)->data(0, kUrlRole).toString() == wanted)
            return *it;
    return nullptr;
}

void HistoryPanel::open(QTreeWidgetItem* item, bool newWindow) {
    if (!item)
        return;
    const QString url = item->data(0, kUrlRole).toString();
    // A day or site row has no address, so a click or Enter folds or unfolds it instead of opening
    // anything.
    if (url.isEmpty()) {
        item->setExpanded(!item->isExpanded());
        return;
    }
    frame_.openAddress(url, newWindow);
}

void HistoryPanel::deleteItem(QTreeWidgetItem* item) {
    if (!item)
        return;
    // The item and everything below it (a site, a day).
    std::vector<std::string> urls;
    // The lambda goes through std::function so it can call itself on each child.
    std::function<void(QTreeWidgetItem*)> collect = [&](QTreeWidgetItem* i) {
        if (const QString url = i->data(0, kUrlRole).toString(); !url.isEmpty())
            urls.push_back(url.toStdString());
        for (int c = 0; c < i->childCount(); ++c)
            collect(i->child(c));
    };
    collect(item);
    // The addresses are copied into the job, which the writer may run after this function has
    // returned.
    writer_.post([urls](HistoryStore& s) {
        for (const std::string& u : urls)
            s.remove(u);
    });
    // refill flushes the writer before reading, so the pages removed here are already gone from
    // the new list.
    refill();
}

bool HistoryPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tree_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete) {
            deleteItem(tree_->currentItem());
            // Returning true consumes the key, so the tree does not also act on it.
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            open(tree_->currentItem(), key->modifiers().testFlag(Qt::ControlModifier));
            return true;
        }
    }
    // Every other event, and other keys, go on to the base class.
    return QDockWidget::eventFilter(watched, event);
}

void HistoryPanel::showMenu(const QPoint& pos) {
    QTreeWidgetItem* item = tree_->itemAt(pos);
    if (!item)
        return;
    auto* menu = new QMenu(this);
    // A new menu is made for each request and deletes itself once it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // "Open in new" is offered only for page items; every item, day and site rows included, can be
    // deleted.
    if (!item->data(0, kUrlRole).toString().isEmpty())
        connect(menu->addAction(LangString(str::kHistoryOpenNew)), &QAction::triggered, this,
                [this, item] { open(item, true); });
    connect(menu->addAction(LangString(str::kHistoryDelete)), &QAction::triggered, this,
            [this, item] { deleteItem(item); });
    menu->popup(tree_->viewport()->mapToGlobal(pos));
}

} // namespace tarnel
