/*
 * Keeps the favorites, a folder tree of shortcut files under root_, and shows it as the Favorites
 * menu, the favorites bar, the links bar and a side panel; it also opens, adds, imports and
 * exports favorites and binds their commands. The constructor wires up site icons and page script
 * requests, loadSettings creates the empty bars, and lateInit resolves root_, creates order_ and
 * fills the menu, while the bars wait for the first finished page or a timeout. Menu entries run
 * command ids from fixed ranges, and linkFiles_ and menuFolders_ map each id offset back to a
 * path. Submenus fill lazily and append to these maps, and only rebuildLists clears them.
 */
#include "lists/qt/FavoritesFeature.h"
#include "lists/qt/SidePanelDock.h"

#include "app/ProfilePaths.h"
#include "app/SettingsStore.h"
#include "app/qt/ProgramIcons.h"
#include "app/qt/TarnelApp.h"
#include "base/CommandIds.h"
#include "base/CommandTable.h"
#include "base/TabIcon.h"
#include "frame/CommandDispatcher.h"
#include "frame/OpenText.h"
#include "frame/PageWindowManager.h"
#include "frame/qt/ChildFrame.h"
#include "frame/qt/FrameServices.h"
#include "frame/qt/TabBar.h"
#include "lang/Lang.h"
#include "lang/StringIds.h"
#include "lang/qt/LangUi.h"
#include "lists/qt/DialogAddToFav.h"
#include "lists/qt/FavoritesPanel.h"
#include "lists/qt/SiteIcons.h"
#include "platform/HandOffMessage.h"
#include "platform/ProfileFile.h"
#include "platform/Registry.h"
#include "view/TarnelView.h"
#include "view/qt/WebEngineControl.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWebEnginePage>
#include <algorithm>
#include <system_error>

namespace tarnel {

namespace fs = std::filesystem;

namespace {

// Marks the actions this feature inserts into the shared Favorites menu, so a rebuild deletes only
// those and keeps the menu's other entries.
const char* kItemName = "favoritesMenuItem";
// The latest the bars wait for the first page at start.
constexpr int kBarsLatestMs = 1500;

// Doubles each ampersand so Qt shows it literally instead of as a mnemonic: "A&B" becomes "A&&B".
QString menuText(const std::string& text) {
    return QString::fromStdString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// A real directory is a Folder; a non-symlink whose name has a shortcut extension is a Shortcut;
// everything else, including every symlink, is a Link. Status errors only make the tests false, so
// a missing path falls through to the name test.
FavoriteItem itemAt(const fs::path& file) {
    std::error_code ec;
    FavoriteItem item{FavoriteItem::Kind::Link, file.filename().string(), file};
    if (!fs::is_symlink(file, ec) && fs::is_directory(file, ec))
        item.kind = FavoriteItem::Kind::Folder;
    else if (!fs::is_symlink(file, ec) && endsWithUrlExtension(item.fileName))
        item.kind = FavoriteItem::Kind::Shortcut;
    return item;
}

// Commands a favorite may run once its page has loaded: they change only how the page is shown.
const int kAutoRunCommands[] = {cmd::Refresh, cmd::Stop, cmd::FullScreen, cmd::AutoScroll, cmd::AutoRefresh};

// Any id outside the fixed list is refused, both when a favorite is opened and as an offer in the
// add dialog.
bool allowedAutoRun(int id) {
    return std::find(std::begin(kAutoRunCommands), std::end(kAutoRunCommands), id) !=
           std::end(kAutoRunCommands);
}

} // namespace

// Page script requests go to addFromPage, which asks before writing anything. The tab strip gets
// icons by index, and the index is -1 (no icon) whenever ShowFavIcon is off.
FavoritesFeature::FavoritesFeature(FrameServices& frame) : QObject(&frame.window()), frame_(frame) {
    icons_ = new SiteIcons(frame_.app().layout().userDir / "SiteIcons", this);
    connect(icons_, &SiteIcons::iconArrived, this, &FavoritesFeature::showIcon);
    frame_.pageScriptCalls().addFavorite = [this](const QString& url, const QString& title) {
        addFromPage(url, title);
    };
    frame_.setSiteIconIndex([this](const std::string& url) {
        return frame_.app().settings().flag(SettingKey::ShowFavIcon) ? icons_->indexFor(url) : -1;
    });
    if (CTabBar* tabs = frame_.tabStrip())
        tabs->setSiteIconProvider([this](int index) { return icons_->icon(index); });
}

void FavoritesFeature::loadSettings() {
    // The bars exist before the frame shows, so the shown bars of the last run come back with the others;
    // made after every feature's own bars, they share the row below the address bar.
    auto makeBar = [this](const QString& title, const char* name) {
        auto* bar = new QToolBar(title, &frame_.window());
        bar->setObjectName(QLatin1String(name));
        bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        frame_.window().addToolBar(Qt::TopToolBarArea, bar);
        return bar;
    };
    // This caption string is also what lateInit and exitStep compare with the ExpBar setting to
    // restore the side panel.
    favoritesBar_ = makeBar(LangString(761), "FavoritesBar");
    linksBar_ = makeBar(LangString(str::kFavLinksBar), "LinksBar");
}

FavoritesFeature::~FavoritesFeature() = default;

QIcon FavoritesFeature::folderIcon() {
    return ProgramIcons::standard(QStyle::SP_DirIcon);
}

QIcon FavoritesFeature::linkIcon() {
    return ProgramIcons::standard(QStyle::SP_FileIcon);
}

bool FavoritesFeature::showHidden() const {
    return frame_.app().settings().integer(SettingKey::ShowHiddenFav) != 0;
}

// Either the profile's Favorites folder, created with a Links subfolder only when it is missing,
// or the configured path resolved against the profile root and created if needed. Creation errors
// are ignored.
void FavoritesFeature::lateInit() {
    const SettingsStore& s = frame_.app().settings();
    const fs::path profile = frame_.app().layout().root;
    std::error_code ec;
    if (s.flag(SettingKey::UseDefaultFavPath) || s.text(SettingKey::FavPath).empty()) {
        root_ = profile / "Favorites";
        if (!fs::exists(root_, ec)) {
            fs::create_directories(root_ / "Links", ec);
        }
    } else {
        root_ = fs::path(resolveProfilePath(s.text(SettingKey::FavPath), profile));
        fs::create_directories(root_, ec);
    }
    // Drops a trailing separator so root_ compares equal to joined paths: "P/Fav/" normalises to
    // "P/Fav/", has no filename, and becomes "P/Fav".
    root_ = root_.lexically_normal();
    if (root_.has_filename() == false)
        root_ = root_.parent_path();
    // Many methods and command states test order_, so everything stays inert until this point.
    order_ = std::make_unique<FavoritesOrder>(frame_.app().registry(), root_);
    // The menu fills now, but the bars are deferred. The first documentComplete and the timer
    // race, and endBarWait lets only the first of them fill the bars.
    barsWaiting_ = true;
    rebuildLists(false);
    // A start whose first page never finishes still gets its bars.
    QTimer::singleShot(kBarsLatestMs, this, &FavoritesFeature::fillBarsAfterStart);
    // Registered only for the wait; endBarWait removes the observer again.
    frame_.manager().AddObserver(*this);
    // The side panel comes back as it was left.
    if (s.text(SettingKey::ExpBar) == LangString(761).toStdString())
        toggleSidePanel();
}

// Acts only at the final settings step and writes ExpBar and ExpWidth only when they differ from
// the stored values.
void FavoritesFeature::exitStep(ExitStep step) {
    if (step != ExitStep::FinalSettings || !panel_)
        return;
    // The side bar's caption names the panel shown; another panel's caption is left alone.
    SettingsStore& s = frame_.app().settings();
    // Shown by the user, even while the window itself is already hidden by the exit.
    const bool shown = !panel_->isHidden();
    const std::string caption = LangString(761).toStdString();
    if (shown && s.text(SettingKey::ExpBar) != caption)
        s.set(SettingKey::ExpBar, caption);
    else if (!shown && s.text(SettingKey::ExpBar) == caption)
        s.set(SettingKey::ExpBar, std::string());
    // A zero width, such as that of a panel never laid out, is not stored.
    if (shown && panel_->width() > 0 && s.integer(SettingKey::ExpWidth) != panel_->width())
        s.set(SettingKey::ExpWidth, panel_->width());
}

// ------------------------------------------------------------------------------------------ menus

void FavoritesFeature::documentComplete(PageId) {
    // Deferred to the event loop, so the bars are filled and the observer removed after this
    // notification returns rather than inside it.
    if (barsWaiting_)
        QTimer::singleShot(0, this, &FavoritesFeature::fillBarsAfterStart);
}

void FavoritesFeature::fillBarsAfterStart() {
    if (endBarWait())
        fillBars();
}

// Returns true exactly once. rebuildMenus also calls it, so the bars it fills are not filled again
// by a late page or the timer.
bool FavoritesFeature::endBarWait() {
    if (!barsWaiting_)
        return false;
    barsWaiting_ = false;
    frame_.manager().RemoveObserver(*this);
    return true;
}

// Does nothing before loadSettings has made the bars. The favorites bar shows links only when
// FavShowUrl is set, while the links bar always shows them.
void FavoritesFeature::fillBars() {
    if (favoritesBar_ && linksBar_) {
        fillBar(favoritesBar_, root_, frame_.app().settings().integer(SettingKey::FavShowUrl) != 0);
        fillBar(linksBar_, links_, true);
    }
}

void FavoritesFeature::rebuildMenus() {
    endBarWait();
    rebuildLists(true);
}

// Redoes the whole id mapping: it clears linkFiles_ and menuFolders_, deletes the marked menu
// actions and refills the top level before the slot's marker. It refills the panel only if the
// panel is visible.
void FavoritesFeature::rebuildLists(bool withBars) {
    if (!order_)
        return;
    const SettingsStore& s = frame_.app().settings();
    if (s.flag(SettingKey::UseDefaultLinkPath) || s.text(SettingKey::LinkPath).empty())
        links_ = favorites::FindLinksFolder(root_);
    else
        links_ = resolveProfilePath(s.text(SettingKey::LinkPath), frame_.app().layout().root);
    linkFiles_.clear();
    menuFolders_.clear();
    // Without a menu slot nothing is inserted, but the maps are still cleared, so stale ids from
    // older menus find no entry.
    const MenuBuilder::ListSlot slot = frame_.menuList(range::Favorites);
    if (slot.menu) {
        for (QAction* a : slot.menu->actions())
            if (a->objectName() == QLatin1String(kItemName))
                delete a;
        fillFolder(slot.menu, slot.marker, root_);
    }
    if (withBars)
        fillBars();
    if (panel_ && panel_->isVisible())
        panel_->refill();
}

// Builds one menu level: optional "add link here" and "open all" entries for this folder, then a
// lazy submenu for each subfolder, then each link with the next free id from the Favorites range.
void FavoritesFeature::fillFolder(QMenu* menu, QAction* before, const fs::path& folder) {
    const SettingsStore& s = frame_.app().settings();
    const int menuSize = s.integer(SettingKey::MenuSize);
    const std::vector<FavoriteItem> items = order_->list(folder, showHidden());
    const bool hasLinks =
        std::any_of(items.begin(), items.end(), [](const auto& i) { return !i.isFolder(); });
    auto add = [&](QAction* a) {
        a->setObjectName(QLatin1String(kItemName));
        menu->insertAction(before, a);
        return a;
    };
    auto command = [&](const QString& text, int id) {
        auto* a = new QAction(text, menu);
        a->setData(id);
        connect(a, &QAction::triggered, this, [this, id] { frame_.runCommand(id); });
        return add(a);
    };
    const bool addHere = s.integer(SettingKey::DisplayAddFav) != 0;
    const bool openAll = s.integer(SettingKey::DisplayOpenAll) != 0;
    const CommandRange* addRange = findCommandRange(range::FavoriteAddHere);
    const CommandRange* allRange = findCommandRange(range::FavoriteOpenAll);
    // k is this folder's slot in menuFolders_, and both commands use it as their offset. For
    // example, the third folder recorded gets addRange->first + 2 and allRange->first + 2. Once k
    // passes either range's span, the folder gets neither entry and is not recorded.
    const int k = static_cast<int>(menuFolders_.size());
    if ((addHere || openAll) && k <= addRange->last - addRange->first &&
        k <= allRange->last - allRange->first) {
        menuFolders_.push_back(folder);
        if (addHere)
            command(LangString(str::kGroupAddLinkHere), addRange->first + k);
        if (openAll && hasLinks)
            command(LangString(str::kFavOpenAll), allRange->first + k);
        // When only "open all" was wanted but the folder has no links, no entry was added, so no
        // separator follows either.
        if (hasLinks || addHere) {
            auto* sep = new QAction(menu);
            sep->setSeparator(true);
            add(sep);
        }
    }
    const CommandRange* links = findCommandRange(range::Favorites);
    for (const FavoriteItem& item : items) {
        if (!item.isFolder())
            continue;
        auto* sub = new QMenu(menuText(favorites::TruncateMenuText(item.label(), menuSize)), menu);
        sub->setIcon(folderIcon());
        add(sub->menuAction());
        const fs::path path = item.path;
        // Filled once on first opening; only then are this folder's links and slot appended to the
        // shared maps.
        connect(sub, &QMenu::aboutToShow, this, [this, sub, path] {
            if (sub->property("filled").toBool())
                return;
            sub->setProperty("filled", true);
            fillFolder(sub, nullptr, path);
            // An empty folder shows one disabled placeholder instead of an empty popup.
            if (sub->actions().isEmpty())
                sub->addAction(LangString(str::kEmpty))->setEnabled(false);
            frame_.refreshMenu(sub);
        });
    }
    for (const FavoriteItem& item : items) {
        if (item.isFolder())
            continue;
        // Ids count across every menu filled since the last rebuild. With a range of 100..199 and
        // 100 links already recorded, the next id is 200 > last, so the rest of this folder is
        // left out.
        const int id = links->first + static_cast<int>(linkFiles_.size());
        if (id > links->last)
            break;
        linkFiles_.push_back(item.path);
        QAction* a = command(menuText(favorites::TruncateMenuText(item.label(), menuSize)), id);
        const std::string url = favorites::ResolveItem(item).url;
        a->setStatusTip(QString::fromStdString(url));
        // Only an icon already known is used here; a null one falls back to the generic file icon.
        const QIcon icon = icons_->knownIcon(url);
        a->setIcon(icon.isNull() ? linkIcon() : icon);
    }
}

void FavoritesFeature::fillBar(QToolBar* bar, const fs::path& folder, bool links) {
    // Removing an action does not delete it; a button's action takes its button along.
    for (QAction* a : bar->actions()) {
        bar->removeAction(a);
        delete a;
    }
    // An empty folder path, such as when no links folder was found, leaves the bar empty.
    if (folder.empty())
        return;
    const bool compact = frame_.app().settings().integer(SettingKey::CompactFavBar) != 0;
    for (const FavoriteItem& item : order_->list(folder, showHidden())) {
        if (item.isFolder()) {
            auto* button = new QToolButton(bar);
            button->setText(menuText(item.label()));
            button->setPopupMode(QToolButton::InstantPopup);
            button->setToolButtonStyle(compact ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon);
            if (!compact)
                button->setIcon(folderIcon());
            auto* menu = new QMenu(button);
            const fs::path path = item.path;
            connect(menu, &QMenu::aboutToShow, this, [this, menu, path] {
                if (menu->property("filled").toBool())
                    return;
                menu->setProperty("filled", true);
                fillFolder(menu, nullptr, path);
                if (menu->actions().isEmpty())
                    menu->addAction(LangString(str::kEmpty))->setEnabled(false);
                frame_.refreshMenu(menu);
            });
            button->setMenu(menu);
            bar->addWidget(button);
            continue;
        }
        // On the favorites bar with links hidden, only the folder buttons appear.
        if (!links)
            continue;
        const InternetShortcut s = favorites::ResolveItem(item);
        QAction* a = bar->addAction(menuText(item.label()));
        // Only shortcut files get their address as a tooltip.
        a->setToolTip(item.kind == FavoriteItem::Kind::Shortcut ? QString::fromStdString(s.url) : QString());
        if (!compact) {
            const QIcon icon = icons_->knownIcon(s.url);
            a->setIcon(icon.isNull() ? linkIcon() : icon);
        }
        const fs::path path = item.path;
        // Bar links open by path, so they take no ids from the Favorites range and survive id
        // exhaustion.
        connect(a, &QAction::triggered, this, [this, path] { openFavorite(path); });
    }
}

void FavoritesFeature::pageCreated(CChildFrame& page) {
    // Stores each page's icon under the page's current address. When SiteIcons reports an arrival,
    // showIcon repaints the tab strip.
    QWebEnginePage* engine = page.control().page();
    connect(engine, &QWebEnginePage::iconChanged, this, [this, engine](const QIcon& icon) {
        if (icons_ && !icon.isNull())
            icons_->takePageIcon(engine->url().toString().toStdString(), icon);
    });
}

void FavoritesFeature::showIcon(const QString&) {
    if (CTabBar* tabs = frame_.tabStrip())
        tabs->update();
}

// ------------------------------------------------------------------------------------------ opening

void FavoritesFeature::openFavorite(const fs::path& file, bool forceNew) {
    // Re-reads the file's kind from disk, so a folder or a shortcut without an address opens
    // nothing.
    const FavoriteItem item = itemAt(file);
    if (item.isFolder())
        return;
    const InternetShortcut s = favorites::ResolveItem(item);
    if (s.url.empty())
        return;
    PageWindowManager& m = frame_.manager();
    // Holding Ctrl at the moment of opening, forceNew or the FavInNewWindow setting all send the
    // address to a new page.
    const bool ctrl = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
    const bool newWindow = forceNew || ctrl || frame_.app().settings().flag(SettingKey::FavInNewWindow);
    // Script addresses never run from a file, in whichever page (new pages refuse them the same way).
    if (HoldsRefusedScheme(s.url))
        return;
    // Without an active page the address always opens in a new page.
    if (m.Page(m.ActivePage()) && !newWindow) {
        // An address from a file counts as a page's: the hand-off decides as it does for links.
        if (!frame_.openOutside(s.url))
            frame_.openAddress(QString::fromStdString(s.url), false);
        return;
    }
    // Only a new page gets the shortcut's property and its auto-run command, and only an allowed
    // command is queued. Any other command id is dropped.
    const PageId id = m.OpenUrl(OpenMode::New, OpenKind::Text, s.url, kNoPage, true, s.property);
    if (CChildFrame* page = frame_.page(id); page && allowedAutoRun(s.autoRunCmd))
        page->view().fields().queuedCommand = s.autoRunCmd;
}

void FavoritesFeature::openAllIn(const fs::path& folder) {
    std::vector<OpenQueue::Item> items;
    // Opens only the direct links of the folder, never its subfolders, and always leaves hidden
    // items out whatever the setting. Shortcuts without an address are skipped, and an empty
    // result opens nothing.
    for (const FavoriteItem& item : order_->list(folder, false)) {
        if (item.isFolder())
            continue;
        const InternetShortcut s = favorites::ResolveItem(item);
        if (!s.url.empty())
            items.push_back({s.url, s.property, true, item.label()});
    }
    if (!items.empty())
        frame_.manager().OpenAll(items);
}

// ------------------------------------------------------------------------------------------ adding

std::vector<fs::path> FavoritesFeature::allFolders() const {
    // Breadth-first walk: out grows while it is read by index. The 2000 cap is checked before each
    // folder is listed, so the last folder's children can push the count past it.
    std::vector<fs::path> out{root_};
    for (std::size_t i = 0; i < out.size() && out.size() < 2000; ++i)
        for (const FavoriteItem& item : order_->list(out[i], showHidden()))
            if (item.isFolder())
                out.push_back(item.path);
    return out;
}

std::optional<fs::path> FavoritesFeature::addWithDialog(const std::string& title, const std::string& url,
                                                        int pageFlags, std::optional<fs::path> folder) {
    // Returns the written file, or nullopt on a missing url, cancel, bad name, out-of-range
    // folder, declined replace or failed write.
    if (!order_ || url.empty())
        return std::nullopt;
    // A given folder is the only choice offered; otherwise every folder under root_ is offered.
    const std::vector<fs::path> folders = folder ? std::vector<fs::path>{*folder} : allFolders();
    std::vector<QString> shown;
    for (const fs::path& f : folders) {
        const std::string rel = favorites::RelativeKey(root_, f);
        // The root shows as its caption alone, and a subfolder as the caption, a backslash and its
        // relative key.
        shown.push_back(rel.empty()
                            ? LangString(str::kFavRoot)
                            : LangString(str::kFavRoot) + QLatin1Char('\\') + QString::fromStdString(rel));
    }
    const std::vector<int> commands(std::begin(kAutoRunCommands), std::end(kAutoRunCommands));
    DialogAddToFav dialog(title.empty() ? url : title, url, shown, 0, pageFlags, commands, &frame_.window());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const DialogAddToFav::Choice c = dialog.choice();
    // c.folder indexes folders, so it is range-checked before use.
    if (!favorites::IsAcceptableName(c.name) || c.folder < 0 || c.folder >= static_cast<int>(folders.size()))
        return std::nullopt;
    const fs::path file = folders[static_cast<std::size_t>(c.folder)] / (c.name + ".url");
    std::error_code ec;
    // symlink_status makes any existing entry, including a dangling link, count as taken.
    if (fs::exists(fs::symlink_status(file, ec))) {
        // Another favorite of that name would be lost: only when the user says so (No by default).
        QMessageBox box(QMessageBox::Question, LangString(str::kAppTitle),
                        LangString(str::kFavReplaceAsk).arg(QString::fromStdString(c.name)),
                        QMessageBox::Yes | QMessageBox::No, &frame_.window());
        box.setDefaultButton(QMessageBox::No);
        if (box.exec() != QMessageBox::Yes)
            return std::nullopt;
    }
    if (!favorites::WriteShortcut(file, {c.url, c.property, c.autoRunCmd}, true)) {
        QMessageBox::warning(&frame_.window(), LangString(str::kAppTitle),
                             LangString(str::kFileWriteFailed).arg(QString::fromStdString(file.string())));
        return std::nullopt;
    }
    rebuildMenus();
    return file;
}

// target 0 is the active page, 1 the command's target page and 2 the dragged link. The registry's
// download flags apply unless the page has its own (not -1).
void FavoritesFeature::addPage(int target) {
    PageWindowManager& m = frame_.manager();
    std::string title, url;
    int flags = currentDownloadFlags(frame_.app().registry());
    if (target == 2) {
        const FrameServices::DraggedLink& link = frame_.draggedLink();
        title = link.title;
        url = link.url;
    } else {
        const PageId id = target == 1 ? m.CommandTargetPage() : m.ActivePage();
        const PageRecord* r = m.Page(id);
        if (!r)
            return;
        title = r->shownTitle();
        url = r->url;
        if (CChildFrame* page = frame_.page(id); page && page->view().fields().downloadFlags != -1)
            flags = page->view().fields().downloadFlags;
    }
    addWithDialog(title, url, flags, std::nullopt);
}

void FavoritesFeature::addFromPage(const QString& url, const QString& title) {
    // A page asked: nothing is written unless the user says yes (No is the default).
    QMessageBox box(QMessageBox::Question, LangString(str::kAppTitle),
                    LangString(str::kFavPageAsks).arg(title, url), QMessageBox::Yes | QMessageBox::No,
                    &frame_.window());
    box.setDefaultButton(QMessageBox::No);
    if (box.exec() != QMessageBox::Yes)
        return;
    // After the user agrees, the request still goes through the add dialog, which shows the page's
    // title and address.
    addWithDialog(title.toStdString(), url.toStdString(), currentDownloadFlags(frame_.app().registry()),
                  std::nullopt);
}

// ------------------------------------------------------------------------------------------ import, export

BookmarksHtml::ImportCount FavoritesFeature::importFrom(const fs::path& file, bool* ok) {
    // ok reports only whether the file could be read; what the parse and the folder writes produce
    // shows in the returned counts. A failed read returns zero counts and rebuilds nothing.
    bool read = false;
    const std::string html = readWholeFile(file, &read);
    if (ok)
        *ok = read;
    if (!read)
        return {};
    const BookmarksHtml::ImportCount count = BookmarksHtml::toFolder(BookmarksHtml::parse(html), root_);
    rebuildMenus();
    return count;
}

bool FavoritesFeature::exportTo(const fs::path& file) {
    // Dereferences order_, so it relies on callers running after lateInit, as the ready state of
    // the commands ensures.
    return writeFileAtomic(file, BookmarksHtml::write(BookmarksHtml::fromFolder(*order_, root_)));
}

void FavoritesFeature::importCommand() {
    const QString file = QFileDialog::getOpenFileName(&frame_.window(), LangString(str::kFavImportTitle), {},
                                                      LangString(str::kFavBookmarkFilter), nullptr,
                                                      QFileDialog::DontUseNativeDialog);
    if (file.isEmpty())
        return;
    bool ok = false;
    const BookmarksHtml::ImportCount c = importFrom(file.toStdString(), &ok);
    if (!ok)
        QMessageBox::warning(&frame_.window(), LangString(str::kAppTitle),
                             LangString(str::kFavImportFailed).arg(file));
    else
        QMessageBox::information(&frame_.window(), LangString(str::kAppTitle),
                                 LangString(str::kFavImported).arg(c.folders).arg(c.links));
}

void FavoritesFeature::exportCommand() {
    QString file = QFileDialog::getSaveFileName(
        &frame_.window(), LangString(str::kFavExportTitle), QStringLiteral("bookmarks.html"),
        LangString(str::kFavBookmarkFilter), nullptr, QFileDialog::DontUseNativeDialog);
    if (file.isEmpty())
        return;
    if (!exportTo(file.toStdString()))
        QMessageBox::warning(&frame_.window(), LangString(str::kAppTitle),
                             LangString(str::kFileWriteFailed).arg(file));
}

void FavoritesFeature::resetOrder() {
    if (LangMessageBox(&frame_.window(), str::kFavResetAsk, QMessageBox::Yes | QMessageBox::No,
                       QMessageBox::Question) != QMessageBox::Yes)
        return;
    // Runs only after the user confirms; the menus are then rebuilt from the order that remains.
    order_->removeAll();
    rebuildMenus();
}

void FavoritesFeature::makePanel() {
    // Made when first shown: the start does not pay for a panel most runs never open.
    if (panel_ || !order_)
        return;
    // Needs order_ because the panel lists through it.
    panel_ = new FavoritesPanel(*this, frame_);
    dockSidePanel(frame_.window(), panel_);
}

void FavoritesFeature::toggleSidePanel() {
    makePanel();
    // The stored ExpWidth is handed to the docking helper, and the panel is refilled only when the
    // helper returns true.
    if (panel_ && tarnel::toggleSidePanel(frame_.window(), panel_,
                                          frame_.app().settings().integer(SettingKey::ExpWidth)))
        panel_->refill();
}

// ------------------------------------------------------------------------------------------ commands

void FavoritesFeature::bindCommands(CommandDispatcher& commands) {
    const CommandRange* links = findCommandRange(range::Favorites);
    // Each range handler maps an id back to an offset. Offsets beyond the current maps, left over
    // from an older menu, do nothing.
    commands.bindRange(links->first, links->last, [this, first = links->first](int id) {
        const auto n = static_cast<std::size_t>(id - first);
        if (n < linkFiles_.size())
            openFavorite(linkFiles_[n]);
    });
    const CommandRange* all = findCommandRange(range::FavoriteOpenAll);
    commands.bindRange(all->first, all->last, [this, first = all->first](int id) {
        const auto k = static_cast<std::size_t>(id - first);
        if (k < menuFolders_.size())
            openAllIn(menuFolders_[k]);
    });
    const CommandRange* here = findCommandRange(range::FavoriteAddHere);
    // Adds to the menu's folder but takes the title and address from the active page, not from the
    // command's target page.
    commands.bindRange(here->first, here->last, [this, first = here->first](int id) {
        const auto k = static_cast<std::size_t>(id - first);
        const PageWindowManager& m = frame_.manager();
        const PageRecord* r = m.Page(m.ActivePage());
        if (k < menuFolders_.size() && r)
            addWithDialog(r->shownTitle(), r->url, currentDownloadFlags(frame_.app().registry()),
                          menuFolders_[k]);
    });
    auto withPage = [this] {
        const PageWindowManager& m = frame_.manager();
        const PageRecord* r = m.Page(m.ActivePage());
        // Enabled only once lateInit has run and the active page has an address.
        return CommandState{order_ && r && !r->url.empty(), false, 0};
    };
    auto ready = [this] { return CommandState{order_ != nullptr, false, 0}; };
    commands.bind(
        cmd::AddToFavorites, [this] { addPage(0); }, withPage);
    commands.bind(
        cmd::AddTabToFavorites, [this] { addPage(1); },
        [this] {
            const PageWindowManager& m = frame_.manager();
            const PageRecord* r = m.Page(m.CommandTargetPage());
            return CommandState{order_ && r && !r->url.empty(), false, 0};
        });
    commands.bind(
        cmd::DragAddToFavorites, [this] { addPage(2); },
        [this] {
            return CommandState{order_ && !frame_.draggedLink().url.empty(), false, 0};
        });
    // The favorites are organised in the side panel; with the panel shown there is nothing more to open.
    commands.bind(
        cmd::OrganizeFavorites,
        [this] {
            if (!panel_ || !panel_->isVisible())
                toggleSidePanel();
        },
        [this] {
            // Disabled while the panel is shown, since running it then would change nothing.
            return CommandState{order_ && !(panel_ && panel_->isVisible()), false, 0};
        });
    commands.bind(
        cmd::ImportFavorites, [this] { importCommand(); }, ready);
    commands.bind(
        cmd::ExportFavorites, [this] { exportCommand(); }, ready);
    commands.bind(
        cmd::ImportExport,
        [this] {
            // Cancel is the only standard button. The two added buttons share a role and are told
            // apart by clickedButton, so closing the box or pressing Cancel runs neither.
            QMessageBox box(QMessageBox::Question, LangString(str::kAppTitle),
                            LangString(str::kFavImportOrExport), QMessageBox::Cancel, &frame_.window());
            QPushButton* import = box.addButton(LangString(str::kFavImport), QMessageBox::AcceptRole);
            QPushButton* exportButton = box.addButton(LangString(str::kFavExport), QMessageBox::AcceptRole);
            box.exec();
            if (box.clickedButton() == import)
                importCommand();
            else if (box.clickedButton() == exportButton)
                exportCommand();
        },
        ready);
    commands.bind(
        cmd::ResetFavoritesOrder, [this] { resetOrder(); }, ready);
    commands.bind(
        cmd::SidebarFavorites, [this] { toggleSidePanel(); },
        [this] {
            // The second field reports whether the panel is shown.
            return CommandState{order_ != nullptr, panel_ && panel_->isVisible(), 0};
        });
    commands.bind(
        cmd::ToggleFavoritesBar,
        [this] {
            // The bars' visibility is not stored here.
            if (favoritesBar_)
                favoritesBar_->setVisible(!favoritesBar_->isVisible());
        },
        [this] {
            return CommandState{favoritesBar_ != nullptr, favoritesBar_ && favoritesBar_->isVisible(), 0};
        });
    commands.bind(
        cmd::ToggleLinksBar,
        [this] {
            if (linksBar_)
                linksBar_->setVisible(!linksBar_->isVisible());
        },
        [this] {
            return CommandState{linksBar_ != nullptr, linksBar_ && linksBar_->isVisible(), 0};
        });
}

} // namespace tarnel
