#pragma once
#include "lists/FavoritesDrop.h"

#include <QDockWidget>

class QMenu;
#include <filesystem>
#include <set>
#include <string>

class QAction;
class QTreeWidgetItem;

namespace tarnel {

class FavoritesFeature;
class FavoritesTree;
class FrameServices;

// "收藏": the side panel with the favorites as a tree. A click opens a link or lists a folder; links and
// folders are renamed, deleted, moved and copied (Ctrl) by dragging, and reordered; every change goes to the
// files and the stored orders at once.
class FavoritesPanel : public QDockWidget {
    Q_OBJECT
  public:
    FavoritesPanel(FavoritesFeature& feature, FrameServices& frame);

    FavoritesTree* tree() const { return tree_; }
    // Lists the root again; folders that were open stay open.
    void refill();
    bool foldersOnly() const { return foldersOnly_; }
    void setFoldersOnly(bool on);
    // The item of a file or folder, when it is listed.
    QTreeWidgetItem* itemFor(const std::filesystem::path& path) const;

    // The actions of the context menus, for a given item (used by the menus and by tests).
    void openInNewWindow(QTreeWidgetItem* item);
    void copyAddress(QTreeWidgetItem* item);
    void deleteItem(QTreeWidgetItem* item);
    bool renameItem(QTreeWidgetItem* item, const QString& newLabel);
    void editAddress(QTreeWidgetItem* item);
    void newFolderIn(QTreeWidgetItem* folderItem);
    void reorder(QTreeWidgetItem* folderItem);
    void setStartFolder(QTreeWidgetItem* folderItem);
    // Copies a link into the start-up favorites folder, never over a file there.
    void addToStartFolder(QTreeWidgetItem* item);
    void drop(QTreeWidgetItem* item, QTreeWidgetItem* target, DropPlace place, bool copy);

  private:
    void listInto(QTreeWidgetItem* parent, const std::filesystem::path& folder);
    void clicked(QTreeWidgetItem* item);
    void showMenu(const QPoint& pos);
    // "添加到群组" for one link, filled by the groups' feature.
    void addGroupMenu(QMenu* menu, const QString& label, const QString& url);
    // Asks for words and lists the shortcuts below the folder that hold them.
    void findIn(QTreeWidgetItem* folderItem);
    void changed();
    void report(int result);
    std::filesystem::path folderOf(QTreeWidgetItem* item) const;

    FavoritesFeature& feature_;
    FrameServices& frame_;
    FavoritesTree* tree_ = nullptr;
    QAction* foldersOnlyAction_ = nullptr;
    bool foldersOnly_ = false;
    std::string editingLabel_;
};

} // namespace tarnel
