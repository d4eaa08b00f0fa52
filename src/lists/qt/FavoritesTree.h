#pragma once
#include "lists/FavoritesDrop.h"

#include <QTimer>
#include <QTreeWidget>
#include <filesystem>

namespace tarnel {

// The favorites panel's tree. It draws the drag itself and reports a drop as the item dragged, the item it
// was dropped at and where relative to it; the panel carries the drop out on the files.
class FavoritesTree : public QTreeWidget {
    Q_OBJECT
  public:
    static constexpr int kPathRole = Qt::UserRole;
    static constexpr int kFolderRole = Qt::UserRole + 1;
    static constexpr int kListedRole = Qt::UserRole + 2;
    static constexpr int kUrlRole = Qt::UserRole + 3;

    explicit FavoritesTree(QWidget* parent);

    static std::filesystem::path pathOf(const QTreeWidgetItem* item);
    static bool isFolder(const QTreeWidgetItem* item);

    // Where a drop at pos goes: on the lower half of an item, onto it (into it when it is a folder); on the
    // upper half, after the item above it at the same level, or at the start of its parent when it is first.
    // False when there is no item there.
    bool dropTargetAt(const QPoint& pos, QTreeWidgetItem** target, DropPlace* place) const;

    // How long a dragged item rests on a folder before the folder opens.
    static constexpr int kExpandDelayMs = 2000;

  signals:
    void dropped(QTreeWidgetItem* item, QTreeWidgetItem* target, DropPlace place, bool copy);
    // A dragged item rested on this folder: list it and open it.
    void expandWanted(QTreeWidgetItem* folder);

  protected:
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;

  private:
    void restOn(const QPoint& pos);

    QTimer* expandTimer_ = nullptr;
    QTreeWidgetItem* resting_ = nullptr; // the folder the drop goes onto while the timer runs
};

} // namespace tarnel
