/*
 * Holds the favorites items for the panel and handles dragging within itself: a drop is turned
 * into a target item and a place and sent out as the dropped signal, while the toolkit never moves
 * items itself. While a drag rests on a closed folder, a single-shot timer asks the panel to list
 * and open that folder through expandWanted. pathOf and isFolder read the path and folder roles
 * that the panel sets on each item.
 */
#include "lists/qt/FavoritesTree.h"

#include <QDropEvent>

namespace tarnel {

FavoritesTree::FavoritesTree(QWidget* parent) : QTreeWidget(parent) {
    setObjectName(QStringLiteral("favoritesTree"));
    setProperty("ctrlId", 100);
    setHeaderHidden(true);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setMouseTracking(true);
    // A double click neither opens nor closes a folder here; the panel's single-click handler does
    // that.
    setExpandsOnDoubleClick(false);
    expandTimer_ = new QTimer(this);
    expandTimer_->setSingleShot(true);
    expandTimer_->setInterval(kExpandDelayMs);
    connect(expandTimer_, &QTimer::timeout, this, [this] {
        // Checked again at timeout: the drag may have moved on or left, which clears resting_.
        if (resting_ && isFolder(resting_))
            emit expandWanted(resting_);
        resting_ = nullptr;
    });
}

// A null item gives an empty path.
std::filesystem::path FavoritesTree::pathOf(const QTreeWidgetItem* item) {
    return item ? std::filesystem::path(item->data(0, kPathRole).toString().toStdString())
                : std::filesystem::path();
}

bool FavoritesTree::isFolder(const QTreeWidgetItem* item) {
    return item && item->data(0, kFolderRole).toBool();
}

// Finds where a drop at pos goes; false only when no item is under it. The lower half of a row, or
// any part of the first top-level row, targets that item: Into a folder, After a link, and Before
// in the upper half of the first row. The upper half of another row means after the previous
// sibling, or into the parent for a first child. For example, the upper half of a folder's third
// child gives the second child with After.
bool FavoritesTree::dropTargetAt(const QPoint& pos, QTreeWidgetItem** target, DropPlace* place) const {
    QTreeWidgetItem* under = itemAt(pos);
    if (!under)
        return false;
    const QRect r = visualItemRect(under);
    if (pos.y() >= r.center().y() || (under == topLevelItem(0))) {
        *target = under;
        *place = isFolder(under) ? DropPlace::Into : DropPlace::After;
        if (pos.y() < r.center().y())
            *place = DropPlace::Before;
        return true;
    }
    QTreeWidgetItem* parent = under->parent();
    const int index = parent ? parent->indexOfChild(under) : indexOfTopLevelItem(under);
    if (index > 0) {
        *target = parent ? parent->child(index - 1) : topLevelItem(index - 1);
        *place = DropPlace::After;
    } else if (parent) {
        *target = parent;
        *place = DropPlace::Into;
    } else {
        *target = under;
        *place = DropPlace::Before;
    }
    return true;
}

void FavoritesTree::dragMoveEvent(QDragMoveEvent* event) {
    restOn(event->position().toPoint());
    // The folder wait is updated before the source check, so drags from outside still open folders
    // as they pass.
    if (event->source() != this) {
        event->ignore();
        return;
    }
    QTreeWidget::dragMoveEvent(event);
    // Ctrl held makes the drag a copy; otherwise it is a move.
    event->setDropAction(event->modifiers().testFlag(Qt::ControlModifier) ? Qt::CopyAction : Qt::MoveAction);
    event->accept();
}

void FavoritesTree::restOn(const QPoint& pos) {
    // A folder any drag would go onto opens once the drag rests there (an outside drag may be looking for the
    // folder to drop on after); moving to another target starts over.
    QTreeWidgetItem* target = nullptr;
    DropPlace place = DropPlace::After;
    QTreeWidgetItem* onto =
        dropTargetAt(pos, &target, &place) && place == DropPlace::Into && isFolder(target) && !target->isExpanded()
            ? target
            : nullptr;
    // Staying over the same folder leaves the timer running, so the delay counts from the first
    // arrival.
    if (onto == resting_)
        return;
    resting_ = onto;
    if (onto)
        expandTimer_->start();
    else
        expandTimer_->stop();
}

void FavoritesTree::dragLeaveEvent(QDragLeaveEvent* event) {
    expandTimer_->stop();
    resting_ = nullptr;
    QTreeWidget::dragLeaveEvent(event);
}

void FavoritesTree::dropEvent(QDropEvent* event) {
    expandTimer_->stop();
    resting_ = nullptr;
    // The dragged item is taken to be the current item, the one the drag started from.
    QTreeWidgetItem* item = currentItem();
    QTreeWidgetItem* target = nullptr;
    DropPlace place = DropPlace::After;
    // The tree is never changed by the toolkit: the panel lists it again from the files.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    // Only drags from this tree with a target reach the panel; others are accepted and do nothing.
    if (event->source() != this || !item || !dropTargetAt(event->position().toPoint(), &target, &place))
        return;
    emit dropped(item, target, place, event->modifiers().testFlag(Qt::ControlModifier));
}

} // namespace tarnel
