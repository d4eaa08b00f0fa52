/*
 * Shows the favorites folder tree in a dock panel and turns the panel's clicks, in-place edits,
 * drags and context-menu commands into operations on the shortcut files and folders. Folders are
 * listed lazily: listInto adds one level in the feature's stored order and marks that folder
 * listed, and refill rebuilds the whole tree while reopening the folders that were open. Each item
 * carries its normalized path, a folder flag and, for links, its address in data roles that
 * FavoritesTree reads back. After a change to the files the panel calls the feature's rebuildMenus
 * so menus and bars follow, and mostly lists itself again from the files rather than editing items
 * in place.
 */
#include "lists/qt/FavoritesPanel.h"

#include "app/SettingsStore.h"
#include "app/qt/ProgramIcons.h"
#include "app/qt/TarnelApp.h"
#include "base/CommandIds.h"
#include "base/CommandTable.h"
#include "frame/MenuLayout.h"
#include "frame/qt/DialogInput.h"
#include "frame/qt/FrameServices.h"
#include "frame/qt/MenuBuilder.h"
#include "lang/Lang.h"
#include "lang/StringIds.h"
#include "lang/qt/LangUi.h"
#include "lists/qt/FavoritesFeature.h"
#include "lists/qt/FavoritesTree.h"
#include "lists/qt/SiteIcons.h"
#include "platform/HandOffMessage.h"

#include <QAction>
#include <QClipboard>
#include <QFont>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <system_error>

namespace tarnel {

namespace fs = std::filesystem;

namespace {
// Normalizes the path lexically so it can serve as an item's path key; for example
// "Fav/./News/../Daily.url" becomes "Fav/Daily.url". itemFor and the start-folder checks compare
// these exact strings.
QString pathText(const fs::path& p) {
    return QString::fromStdString(p.lexically_normal().string());
}
} // namespace

FavoritesPanel::FavoritesPanel(FavoritesFeature& feature, FrameServices& frame)
    : QDockWidget(LangString(761), &frame.window()), feature_(feature), frame_(frame) {
    setObjectName(QStringLiteral("FavoritesPanel"));
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    auto* body = new QWidget(this);
    auto* bar = new QToolBar(body);
    bar->setObjectName(QStringLiteral("favoritesPanelBar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->setIconSize(QSize(16, 16));
    bar->addAction(FavoritesFeature::linkIcon(), LangString(762),
                   [this] { frame_.runCommand(cmd::AddToFavorites); });
    // The menu item's text without its key and dots.
    QString newFolder = LangString(str::kFavNewFolder);
    // Drops a "(&X)" accelerator group, any single "&" and trailing dots; for example "New
    // Folder(&N)..." becomes "New Folder".
    newFolder.remove(QRegularExpression(QStringLiteral("\\(&.\\)|&|\\.\\.\\.$")));
    bar->addAction(ProgramIcons::standard(QStyle::SP_FileDialogNewFolder), newFolder,
                   [this] { newFolderIn(nullptr); });
    foldersOnlyAction_ = bar->addAction(FavoritesFeature::folderIcon(), LangString(776),
                                        [this](bool on) { setFoldersOnly(on); });
    foldersOnlyAction_->setCheckable(true);
    tree_ = new FavoritesTree(body);
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(tree_);
    setWidget(body);

    connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { clicked(item); });
    connect(tree_, &QTreeWidget::itemEntered, this, [this](QTreeWidgetItem* item) {
        frame_.setStatusText(item->data(0, FavoritesTree::kUrlRole).toString());
    });
    connect(tree_, &QWidget::customContextMenuRequested, this, &FavoritesPanel::showMenu);
    connect(tree_, &FavoritesTree::dropped, this, &FavoritesPanel::drop);
    // Folders are listed only when first opened; kListedRole marks those already listed so a
    // repeated drag rest does not add their children twice.
    connect(tree_, &FavoritesTree::expandWanted, this, [this](QTreeWidgetItem* folder) {
        if (!folder->data(0, FavoritesTree::kListedRole).toBool())
            listInto(folder, FavoritesTree::pathOf(folder));
        folder->setExpanded(true);
    });
    // Handles the end of an in-place rename started from the context menu, which stores the old
    // label in editingLabel_ first. Changes made while editingLabel_ is empty, or that leave the
    // text as it was, are ignored.
    connect(tree_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
        if (editingLabel_.empty() || item->text(0).toStdString() == editingLabel_)
            return;
        const QString label = item->text(0);
        // The old label is put back with signals blocked so this handler does not fire again.
        // renameItem then sees a real difference from the item's text and can work out the file
        // extension from the old label's length.
        const QSignalBlocker block(tree_);
        item->setText(0, QString::fromStdString(editingLabel_));
        editingLabel_.clear();
        renameItem(item, label);
    });
}

void FavoritesPanel::setFoldersOnly(bool on) {
    foldersOnly_ = on;
    foldersOnlyAction_->setChecked(on);
    refill();
}

// Depth-first search over the items that exist, so a file inside a folder not yet listed is not
// found. The path is compared in its normalized form.
QTreeWidgetItem* FavoritesPanel::itemFor(const fs::path& path) const {
    const QString wanted = pathText(path);
    std::function<QTreeWidgetItem*(QTreeWidgetItem*)> find = [&](QTreeWidgetItem* item) -> QTreeWidgetItem* {
        if (item->data(0, FavoritesTree::kPathRole).toString() == wanted)
            return item;
        for (int i = 0; i < item->childCount(); ++i)
            if (QTreeWidgetItem* found = find(item->child(i)))
                return found;
        return nullptr;
    };
    for (int i = 0; i < tree_->topLevelItemCount(); ++i)
        if (QTreeWidgetItem* found = find(tree_->topLevelItem(i)))
            return found;
    return nullptr;
}

// Keeps the set of open folders by path, clears the tree and lists the root again. Folders that no
// longer exist are not found by itemFor and are dropped.
void FavoritesPanel::refill() {
    std::set<QString> open;
    std::function<void(QTreeWidgetItem*)> remember = [&](QTreeWidgetItem* item) {
        if (item->isExpanded())
            open.insert(item->data(0, FavoritesTree::kPathRole).toString());
        for (int i = 0; i < item->childCount(); ++i)
            remember(item->child(i));
    };
    for (int i = 0; i < tree_->topLevelItemCount(); ++i)
        remember(tree_->topLevelItem(i));
    // Signals stay blocked while the items are made, so the setText calls in listInto do not reach
    // the itemChanged handler.
    const QSignalBlocker block(tree_);
    tree_->setUpdatesEnabled(false);
    tree_->clear();
    listInto(nullptr, feature_.root());
    // Open folders are listed again, outer ones first, so their children exist to be opened in turn.
    for (bool more = true; more;) {
        more = false;
        for (const QString& p : open)
            if (QTreeWidgetItem* item = itemFor(p.toStdString());
                item && !item->data(0, FavoritesTree::kListedRole).toBool()) {
                listInto(item, p.toStdString());
                item->setExpanded(true);
                more = true;
            }
    }
    tree_->setUpdatesEnabled(true);
}

void FavoritesPanel::listInto(QTreeWidgetItem* parent, const fs::path& folder) {
    // The start folder is stored as a normalized path with a trailing "/", hence the added '/' in
    // the comparison below.
    const std::string start = frame_.app().settings().text(SettingKey::StartFolder);
    for (const FavoriteItem& entry : feature_.order().list(folder, feature_.showHidden())) {
        // In folders-only mode links are skipped, but folders are still listed in their stored
        // order.
        if (foldersOnly_ && !entry.isFolder())
            continue;
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
        item->setText(0, QString::fromStdString(entry.label()));
        item->setData(0, FavoritesTree::kPathRole, pathText(entry.path));
        item->setData(0, FavoritesTree::kFolderRole, entry.isFolder());
        item->setFlags(item->flags() | Qt::ItemIsEditable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
        if (entry.isFolder()) {
            item->setIcon(0, FavoritesFeature::folderIcon());
            item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
            if (!start.empty() && pathText(entry.path) + QLatin1Char('/') == QString::fromStdString(start)) {
                QFont bold = item->font(0);
                bold.setBold(true);
                item->setFont(0, bold);
            }
        } else {
            // The address comes from resolving the shortcut; a site icon already known for it
            // replaces the plain link picture.
            const std::string url = favorites::ResolveItem(entry).url;
            item->setData(0, FavoritesTree::kUrlRole, QString::fromStdString(url));
            const QIcon icon = feature_.siteIcons().knownIcon(url);
            item->setIcon(0, icon.isNull() ? FavoritesFeature::linkIcon() : icon);
        }
    }
    // The root (parent null) is never marked, since refill always lists it anew.
    if (parent)
        parent->setData(0, FavoritesTree::kListedRole, true);
}

// A link opens through the feature. A folder never listed is listed and opened; a listed one
// toggles open and closed.
void FavoritesPanel::clicked(QTreeWidgetItem* item) {
    if (!item)
        return;
    if (!FavoritesTree::isFolder(item)) {
        feature_.openFavorite(FavoritesTree::pathOf(item));
        return;
    }
    if (!item->data(0, FavoritesTree::kListedRole).toBool()) {
        listInto(item, FavoritesTree::pathOf(item));
        item->setExpanded(true);
        return;
    }
    item->setExpanded(!item->isExpanded());
}

// Where a new folder goes: the root for no item, the folder itself for a folder, and the
// containing folder for a link.
fs::path FavoritesPanel::folderOf(QTreeWidgetItem* item) const {
    if (!item)
        return feature_.root();
    return FavoritesTree::isFolder(item) ? FavoritesTree::pathOf(item)
                                         : FavoritesTree::pathOf(item).parent_path();
}

void FavoritesPanel::changed() {
    feature_.rebuildMenus();
}

// Done is silent, so callers can report every result; each other result shows its warning.
void FavoritesPanel::report(int result) {
    int text = 0;
    switch (static_cast<favorites::FileResult>(result)) {
    case favorites::FileResult::Done:
        return;
    case favorites::FileResult::Exists:
        text = str::kFavNameTaken;
        break;
    case favorites::FileResult::Refused:
        text = str::kFavRefused;
        break;
    case favorites::FileResult::Failed:
        text = str::kFavFileFailed;
        break;
    }
    LangMessageBox(this, text, QMessageBox::Ok, QMessageBox::Warning);
}

// ------------------------------------------------------------------------------------------ item commands

void FavoritesPanel::openInNewWindow(QTreeWidgetItem* item) {
    if (item && !FavoritesTree::isFolder(item))
        feature_.openFavorite(FavoritesTree::pathOf(item), true);
}

void FavoritesPanel::copyAddress(QTreeWidgetItem* item) {
    if (item)
        QGuiApplication::clipboard()->setText(item->data(0, FavoritesTree::kUrlRole).toString());
}

// Only links are deleted here; a folder item leaves the call at once. fs::remove returns false for
// a file already gone, which is reported as a failure. The item is removed from the tree directly,
// without a refill.
void FavoritesPanel::deleteItem(QTreeWidgetItem* item) {
    if (!item || FavoritesTree::isFolder(item))
        return;
    std::error_code ec;
    if (!fs::remove(FavoritesTree::pathOf(item), ec)) {
        report(static_cast<int>(favorites::FileResult::Failed));
        return;
    }
    delete item;
    changed();
}

// Returns true only when the file or folder was renamed. A trimmed label equal to the current one
// changes nothing.
bool FavoritesPanel::renameItem(QTreeWidgetItem* item, const QString& newLabel) {
    if (!item)
        return false;
    const std::string label = newLabel.trimmed().toStdString();
    if (label == item->text(0).toStdString())
        return false;
    const fs::path path = FavoritesTree::pathOf(item);
    const std::string name = path.filename().string();
    // The file keeps its own extension (".url", or ".lnk" for a shell shortcut).
    std::string ext;
    // A link's label is its file name less the extension, so the name is exactly four characters
    // longer. For "News.url" shown as "News", 8 - 4 == 4 and ext is ".url", so renaming to "Daily"
    // writes "Daily.url". Folders keep no extension.
    if (!FavoritesTree::isFolder(item) && name.size() > 4 &&
        name.size() - 4 == item->text(0).toStdString().size())
        ext = name.substr(name.size() - 4);
    if (!favorites::IsAcceptableName(label)) {
        LangMessageBox(this, str::kFavBadName, QMessageBox::Ok, QMessageBox::Warning);
        return false;
    }
    const favorites::FileResult r = favorites::Rename(path, label + ext);
    if (r != favorites::FileResult::Done) {
        report(static_cast<int>(r));
        return false;
    }
    // The stored order of a folder is keyed by its path, so it is moved to the new path to keep
    // the folder's item order.
    if (FavoritesTree::isFolder(item))
        feature_.order().moveFolder(path, path.parent_path() / (label + ext));
    changed();
    refill();
    return true;
}

// Changes the address of a ".url" shortcut only; other files and unreadable shortcuts leave the
// call. An empty or unchanged address writes nothing. The new address goes into the item's data
// without a refill.
void FavoritesPanel::editAddress(QTreeWidgetItem* item) {
    if (!item || FavoritesTree::isFolder(item))
        return;
    const fs::path path = FavoritesTree::pathOf(item);
    std::optional<InternetShortcut> s = favorites::ReadShortcut(path);
    if (!s || !endsWithUrlExtension(path.filename().string()))
        return;
    const std::optional<QString> url = DialogInput::ask(
        this, LangString(str::kFavAddressPrompt), QString::fromStdString(s->url), DialogInput::Mode::Address);
    if (!url || url->trimmed().isEmpty() || url->trimmed().toStdString() == s->url)
        return;
    s->url = url->trimmed().toStdString();
    if (!favorites::WriteShortcut(path, *s, true)) {
        report(static_cast<int>(favorites::FileResult::Failed));
        return;
    }
    item->setData(0, FavoritesTree::kUrlRole, QString::fromStdString(s->url));
    changed();
}

// The link is moved into the folder named by the start-folder setting; report shows why when that
// does not succeed.
void FavoritesPanel::addToStartFolder(QTreeWidgetItem* item) {
    if (!item || FavoritesTree::isFolder(item))
        return;
    const fs::path start(frame_.app().settings().text(SettingKey::StartFolder));
    const favorites::FileResult r = favorites::MoveInto(FavoritesTree::pathOf(item), start, true);
    report(static_cast<int>(r));
    if (r == favorites::FileResult::Done) {
        changed();
        refill();
    }
}

// The name is trimmed before it is checked and used; a cancelled dialog or a blank name does
// nothing. A null item makes the folder in the root.
void FavoritesPanel::newFolderIn(QTreeWidgetItem* folderItem) {
    bool ok = false;
    const QString name = QInputDialog::getText(
        this, LangString(str::kAppTitle), LangString(str::kFavFolderName), QLineEdit::Normal, QString(), &ok);
    if (!ok || name.trimmed().isEmpty())
        return;
    const fs::path parent = folderOf(folderItem);
    if (!favorites::IsAcceptableName(name.trimmed().toStdString())) {
        LangMessageBox(this, str::kFavBadName, QMessageBox::Ok, QMessageBox::Warning);
        return;
    }
    const favorites::FileResult r = favorites::MakeFolder(parent, name.trimmed().toStdString());
    report(static_cast<int>(r));
    if (r == favorites::FileResult::Done) {
        changed();
        refill();
    }
}

// Dropping the folder's stored order brings back the default order. Its children are deleted and
// the listed flag is cleared, so the next opening lists it again in that order.
void FavoritesPanel::reorder(QTreeWidgetItem* folderItem) {
    if (!folderItem || !FavoritesTree::isFolder(folderItem))
        return;
    feature_.order().remove(FavoritesTree::pathOf(folderItem));
    folderItem->setExpanded(false);
    qDeleteAll(folderItem->takeChildren());
    folderItem->setData(0, FavoritesTree::kListedRole, false);
    feature_.rebuildMenus();
}

// Toggles: choosing the folder that already is the start folder clears the setting. The refill
// puts the bold mark on the new start folder.
void FavoritesPanel::setStartFolder(QTreeWidgetItem* folderItem) {
    if (!folderItem || !FavoritesTree::isFolder(folderItem))
        return;
    SettingsStore& s = frame_.app().settings();
    const std::string path = FavoritesTree::pathOf(folderItem).lexically_normal().string() + "/";
    s.set(SettingKey::StartFolder, s.text(SettingKey::StartFolder) == path ? std::string() : path);
    frame_.app().setSettingsDirty();
    refill();
}

// ApplyDrop does the move or copy of the files and the order change. Marking the target open
// before the refill makes refill remember it, so the dropped item shows inside an open folder.
void FavoritesPanel::drop(QTreeWidgetItem* item, QTreeWidgetItem* target, DropPlace place, bool copy) {
    if (!item || !target)
        return;
    const favorites::FileResult r =
        ApplyDrop(feature_.order(), FavoritesTree::pathOf(item), FavoritesTree::pathOf(target), place, copy,
                  feature_.showHidden());
    report(static_cast<int>(r));
    if (r == favorites::FileResult::Done) {
        if (place == DropPlace::Into && FavoritesTree::isFolder(target))
            target->setExpanded(true);
        feature_.rebuildMenus();
        refill();
    }
}

// ------------------------------------------------------------------------------------------ menus

void FavoritesPanel::addGroupMenu(QMenu* menu, const QString& label, const QString& url) {
    // A submenu built from the dynamic group-add list; its items run as frame commands.
    const MenuLayout layout = MenuLayout::popup("添加到群组(&A)", {MenuLayout::dynamicList(range::GroupAdd)});
    menu->addMenu(MenuBuilder::buildMenu(layout, menu, [this](int id) { frame_.runCommand(id); }));
    // The group items add this link, as they do for a link dragged in a page.
    frame_.fillLinkMenu(menu, {label.toStdString(), url.toStdString()});
}

// A null item gives an empty path, so the search starts from an empty folder path.
void FavoritesPanel::findIn(QTreeWidgetItem* folderItem) {
    bool ok = false;
    const QString words = QInputDialog::getText(this, CommandName(cmd::FavFindInFolder),
                                                LangString(str::kFavFindPrompt), QLineEdit::Normal, {}, &ok)
                              .trimmed();
    if (!ok || words.isEmpty())
        return;
    // Every shortcut below the folder whose name or address holds the words, in a menu that opens them.
    constexpr int kMaxFound = 60;
    auto* found = new QMenu(this);
    found->setAttribute(Qt::WA_DeleteOnClose);
    found->setObjectName(QStringLiteral("favoritesFound"));
    std::error_code ec;
    std::vector<fs::path> files;
    // The error_code forms keep the walk from throwing; the first error ends it with what has been
    // found so far.
    for (fs::recursive_directory_iterator it(FavoritesTree::pathOf(folderItem), ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError) && endsWithUrlExtension(it->path().filename().string()))
            files.push_back(it->path());
    }
    // Sorting the paths gives the found items a fixed order, as the directory walk has none.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const QString name = QString::fromStdString(file.stem().string());
        // A shortcut that cannot be read has an empty address and can match by its name only.
        const std::optional<InternetShortcut> shortcut = favorites::ReadShortcut(file);
        const QString address = shortcut ? QString::fromStdString(shortcut->url) : QString();
        if (!name.contains(words, Qt::CaseInsensitive) && !address.contains(words, Qt::CaseInsensitive))
            continue;
        QAction* a = found->addAction(name);
        a->setStatusTip(address);
        connect(a, &QAction::triggered, this, [this, file] { feature_.openFavorite(file); });
        // The menu stops at kMaxFound items, so a wide search does not make a menu taller than the
        // screen.
        if (found->actions().size() >= kMaxFound)
            break;
    }
    if (found->isEmpty()) {
        delete found;
        frame_.setStatusText(LangString(str::kFavFindNone) + words);
        return;
    }
    // The menu deletes itself when closed, so nothing here keeps it; it opens under the folder's
    // row.
    found->popup(tree_->viewport()->mapToGlobal(tree_->visualItemRect(folderItem).bottomLeft()));
}

void FavoritesPanel::showMenu(const QPoint& pos) {
    QTreeWidgetItem* item = tree_->itemAt(pos);
    if (!item)
        return;
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Each command item takes its text from the command table, decoded as UTF-8, and its id as
    // data; the disabled ones stay in the menu greyed out.
    auto add = [&](int id, const std::function<void()>& run, bool enabled = true) {
        QAction* a = menu->addAction(
            QString::fromUtf8(commandLabel(id).data(), static_cast<int>(commandLabel(id).size())));
        a->setData(id);
        a->setEnabled(enabled);
        connect(a, &QAction::triggered, this, run);
        return a;
    };
    // Storing the old label before editing is what lets the itemChanged handler treat the edit as
    // a rename.
    auto rename = [this, item] {
        editingLabel_ = item->text(0).toStdString();
        tree_->editItem(item);
    };
    if (FavoritesTree::isFolder(item)) {
        menu->setObjectName(QStringLiteral("MenuFavFolder"));
        add(cmd::FavOpenAllLinks, [this, item] { feature_.openAllIn(FavoritesTree::pathOf(item)); });
        // The setting holds the normalized path with a trailing "/", so the folder's path gets the
        // same form before comparing.
        const bool isStart = frame_.app().settings().text(SettingKey::StartFolder) ==
                             FavoritesTree::pathOf(item).lexically_normal().string() + "/";
        QAction* start = add(cmd::FavSetStartFolder, [this, item] { setStartFolder(item); });
        if (isStart)
            start->setText(LangString(156));
        add(cmd::FavFindInFolder, [this, item] { findIn(item); });
        add(cmd::FavReorder, [this, item] { reorder(item); });
        add(cmd::FavRename, rename);
        menu->addSeparator();
        QAction* newFolder = menu->addAction(LangString(str::kFavNewFolder));
        connect(newFolder, &QAction::triggered, this, [this, item] { newFolderIn(item); });
        QAction* only = add(cmd::FavFoldersOnly, [this] { setFoldersOnly(!foldersOnly_); });
        only->setCheckable(true);
        only->setChecked(foldersOnly_);
        TranslateMenu(menu, "MenuFavFolder");
        if (isStart)
            start->setText(LangString(156));
    } else {
        menu->setObjectName(QStringLiteral("MenuFavUrl"));
        const QString label = item->text(0);
        const QString url = item->data(0, FavoritesTree::kUrlRole).toString();
        addGroupMenu(menu, label, url);
        const std::string start = frame_.app().settings().text(SettingKey::StartFolder);
        std::error_code ec;
        // Enabled only when the start folder is set, exists, and the link is not already in it.
        // With start "Fav/Start/", normalizing keeps the trailing "/" and parent_path gives
        // "Fav/Start", the form the link's own parent_path has.
        add(
            cmd::FavAddToStartFolder, [this, item] { addToStartFolder(item); },
            !start.empty() && fs::is_directory(start, ec) &&
                FavoritesTree::pathOf(item).parent_path().lexically_normal() !=
                    fs::path(start).lexically_normal().parent_path());
        add(cmd::FavOpenInNewWindow, [this, item] { openInNewWindow(item); });
        const FrameServices::AddressAssigners& assign = frame_.addressAssigners();
        // Enabled only when the frame offers an alias assigner and the link has an address; the
        // assigner is fetched again when the item is chosen.
        add(
            cmd::FavAssignAlias, [this, label, url] { frame_.addressAssigners().alias(label, url); },
            static_cast<bool>(assign.alias) && !url.isEmpty());
        add(
            cmd::FavAssignShortcutKey, [this, url] { frame_.addressAssigners().shortcutKey(url); },
            static_cast<bool>(assign.shortcutKey) && !url.isEmpty());
        add(cmd::FavCopyAddress, [this, item] { copyAddress(item); });
        menu->addSeparator();
        add(cmd::FavDelete, [this, item] { deleteItem(item); });
        add(cmd::FavRename, rename);
        // Properties edit the address, so they are enabled only for ".url" files.
        add(
            cmd::FavProperties, [this, item] { editAddress(item); },
            endsWithUrlExtension(FavoritesTree::pathOf(item).filename().string()));
        TranslateMenu(menu, "MenuFavUrl");
    }
    menu->popup(tree_->viewport()->mapToGlobal(pos));
}

} // namespace tarnel
