#pragma once
#include "frame/PageObserver.h"
#include "frame/qt/Feature.h"
#include "lists/BookmarksHtml.h"
#include "lists/FavoritesFolder.h"
#include "lists/FavoritesOrder.h"

#include <QIcon>
#include <QObject>
#include <QString>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QToolBar;

namespace tarnel {

class FavoritesPanel;
class FrameServices;
class SiteIcons;

// The favorites: a folder tree of Internet shortcut files in the profile ("Favorites", or the folder the
// settings name), their menus with the add-here and open-all items, adding pages, opening them, import and
// export of the common bookmarks file, the stored folder orders, the links bar, the favorites panel at the
// side and the site icons the tabs show.
class FavoritesFeature : public QObject, public Feature, public PageObserver {
    Q_OBJECT
  public:
    explicit FavoritesFeature(FrameServices& frame);
    ~FavoritesFeature() override;

    // --- Feature
    void bindCommands(CommandDispatcher& commands) override;
    void loadSettings() override;
    void lateInit() override;
    void pageCreated(CChildFrame& page) override;
    void optionsApplied() override { rebuildMenus(); }
    void exitStep(ExitStep step) override;

    // --- PageObserver
    void documentComplete(PageId page) override;

    std::filesystem::path root() const { return root_; }
    std::filesystem::path linksFolder() const { return links_; }
    FavoritesOrder& order() { return *order_; }
    SiteIcons& siteIcons() { return *icons_; }
    // Null until the panel is first shown.
    FavoritesPanel* panel() const { return panel_; }
    QToolBar* linksBar() const { return linksBar_; }
    QToolBar* favoritesBar() const { return favoritesBar_; }
    bool showHidden() const;

    // The menus, the links bar and the panel made again from the folders (after any change).
    void rebuildMenus();
    // Opens a favorite's file: in the active page, or a new one (the setting, Ctrl held, or forceNew).
    void openFavorite(const std::filesystem::path& file, bool forceNew = false);
    // Opens every link of a folder (no sub-folders) through the open-all queue.
    void openAllIn(const std::filesystem::path& folder);
    // Asks for a name and folder with DialogAddToFav and writes the shortcut; folder -1 offers every folder.
    // Returns the file written.
    std::optional<std::filesystem::path> addWithDialog(const std::string& title, const std::string& url,
                                                       int pageFlags,
                                                       std::optional<std::filesystem::path> folder);
    BookmarksHtml::ImportCount importFrom(const std::filesystem::path& file, bool* ok);
    bool exportTo(const std::filesystem::path& file);
    void toggleSidePanel();
    // The pictures of a folder and of a link without a site icon.
    static QIcon folderIcon();
    static QIcon linkIcon();
    // The folders below the root (the root first), for choosing where a favorite goes.
    std::vector<std::filesystem::path> allFolders() const;

  private:
    void makePanel();
    void rebuildLists(bool withBars);
    // The two bars from their folders, once, when the start has put its first page up.
    void fillBarsAfterStart();
    // Stops waiting for the first page to fill the bars; whether it was waiting.
    bool endBarWait();
    void fillBars();
    void fillFolder(QMenu* menu, QAction* before, const std::filesystem::path& folder);
    // A bar of a folder's contents: its folders as buttons with their menus, and its links when links is set.
    void fillBar(QToolBar* bar, const std::filesystem::path& folder, bool links);
    void addPage(int target);
    void addFromPage(const QString& url, const QString& title);
    void importCommand();
    void exportCommand();
    void resetOrder();
    void showIcon(const QString& siteRoot);

    FrameServices& frame_;
    std::filesystem::path root_;
    std::filesystem::path links_;
    std::unique_ptr<FavoritesOrder> order_;
    SiteIcons* icons_ = nullptr;
    FavoritesPanel* panel_ = nullptr;
    QToolBar* linksBar_ = nullptr;
    QToolBar* favoritesBar_ = nullptr;
    // The bars wait for the first page: filled earlier they would repaint the window while it loads.
    bool barsWaiting_ = false;
    // What the menu ids of this build of the menus mean: link n, folder k.
    std::vector<std::filesystem::path> linkFiles_;
    std::vector<std::filesystem::path> menuFolders_;
};

} // namespace tarnel
