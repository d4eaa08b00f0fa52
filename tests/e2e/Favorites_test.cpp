// Favorites with the real engine and a local server: adding the page by its key and dialog, the menus,
// opening all links of a folder, import and export of a bookmarks file, the side panel and the site icons.
#include "app/SettingsStore.h"
#include "app/qt/TarnelApp.h"
#include "base/CommandIds.h"
#include "base/CommandTable.h"
#include "frame/PageWindowManager.h"
#include "frame/qt/ChildFrame.h"
#include "frame/qt/MainFrame.h"
#include "frame/qt/TabBar.h"
#include "lists/BookmarksHtml.h"
#include "lists/FavoritesFolder.h"
#include "input/qt/DialogKey.h"
#include "lists/qt/DialogAddToFav.h"
#include "lists/qt/DialogInputAlias.h"
#include "lists/qt/GroupController.h"
#include "platform/ProfileFile.h"
#include "lists/qt/FavoritesFeature.h"
#include "lists/qt/FavoritesPanel.h"
#include "lists/qt/FavoritesTree.h"
#include "lists/qt/SiteIcons.h"
#include "support/TempDir.h"
#include "support/qt/EngineAppTest.h"
#include "support/qt/LocalHttpServer.h"
#include "view/qt/WebEngineControl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QDragMoveEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace tarnel;
using tarnel::test::LocalHttpServer;
using tarnel::test::TempDir;
using tarnel::test::shot;
using tarnel::test::waitUntil;
namespace fs = std::filesystem;

namespace {



// DisplayOpenAll and DisplayAddFav are switched on, and the folder menu test expects its "打开全部链接"
// and "添加链接到这里..." entries because of them.
class Favorites : public tarnel::test::EngineAppTest {
  protected:
    std::string extraSettings() const override { return "DisplayOpenAll=1\nDisplayAddFav=1\n"; }

    void SetUp() override {
        EngineAppTest::SetUp();
        // Every test builds paths from root(), so SetUp waits until the feature reports a
        // non-empty root folder.
        ASSERT_TRUE(waitUntil([&] { return !favorites().root().empty(); }));
    }
    FavoritesFeature& favorites() { return frame_->feature<FavoritesFeature>(); }
    fs::path root() { return favorites().root(); }
    void serve(LocalHttpServer& server, const QString& path, const QString& title) {
        server.serve(path, QStringLiteral("<html><head><title>%1</title></head><body><p>%1</p></body></html>")
                               .arg(title)
                               .toUtf8());
    }
    // The favorites menu of the menu bar, opened by a click on its title.
    QMenu* openFavoritesMenu() {
        // Recognises the favorites menu by having more than three entries with AddToFavorites as
        // the first. It then waits up to 3 seconds for the menu to show. The menu is returned even
        // if that wait runs out, and nullptr comes back when no menu matches.
        QMenuBar* bar = frame_->menuBar();
        for (QAction* a : bar->actions())
            if (a->menu() && a->menu()->actions().size() > 3 &&
                a->menu()->actions().at(0)->data().toInt() == cmd::AddToFavorites) {
                frame_->activateWindow();
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(a).center());
                waitUntil([&] { return a->menu()->isVisible(); }, 3000);
                return a->menu();
            }
        return nullptr;
    }
    // Compares the whole text exactly and returns the first entry that matches.
    static QAction* findAction(QMenu* menu, const QString& text) {
        for (QAction* a : menu->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    }
    // A click on an item of a shown menu.
    static void clickItem(QMenu* menu, QAction* item) {
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    }
    // Runs answer on the next modal dialog of type T that shows.
    template <class T> void whenModal(std::function<void(T*)> answer) {
        // The timer is parented to frame_ and checks every 50 ms. On the first dialog of type T it
        // stops and deletes itself before it answers. Because of that, a dialog the answer opens,
        // or a whenModal set up inside the answer, cannot fire this callback a second time. The
        // answer runs while the dialog's own event loop is running.
        auto* timer = new QTimer(frame_);
        timer->setInterval(50);
        QObject::connect(timer, &QTimer::timeout, [timer, answer] {
            if (auto* d = qobject_cast<T*>(QApplication::activeModalWidget())) {
                timer->stop();
                timer->deleteLater();
                answer(d);
            }
        });
        timer->start();
    }
    // The menu of a tree item, opened by a right click through the window.
    QMenu* itemMenu(QTreeWidget* tree, QTreeWidgetItem* item) {
        // A menu closing after its choice would take the click.
        waitUntil([] { return QApplication::activePopupWidget() == nullptr; }, 3000);
        tree->scrollToItem(item);
        // The item's centre is mapped into frame_'s coordinates, because the click goes to the
        // window handle rather than to the tree.
        const QPoint at = tree->viewport()->mapTo(frame_, tree->visualItemRect(item).center());
        QTest::mouseClick(frame_->windowHandle(), Qt::RightButton, {}, at);
        QMenu* menu = nullptr;
        // The lambda stores the popup as it checks for it. If no menu shows within 5 seconds, the
        // result is nullptr.
        waitUntil([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }, 5000);
        return menu;
    }
    // Finds an entry by the command id in its data, not by its text, because some menu texts are
    // Chinese.
    static QAction* commandIn(QMenu* menu, int id) {
        for (QAction* a : menu->actions())
            if (a->data().toInt() == id)
                return a;
        return nullptr;
    }
    // Lists the addresses in tab order, which is why tests read the newest tab with back().
    std::vector<std::string> tabUrls() {
        std::vector<std::string> out;
        PageWindowManager& m = frame_->manager();
        for (int i = 0; i < m.TabCount(); ++i)
            out.push_back(m.Page(m.PageAtTab(i))->url);
        return out;
    }
};

} // namespace

TEST_F(Favorites, ThePageAddedByItsKeyIsAUrlFileInTheMenuThatOpensItWithItsSiteIcon) {
    LocalHttpServer server;
    // The title looks like an address on purpose. The dialog should propose only its last piece
    // after "/", which is "Saved Page".
    serve(server, "/saved.html", "http://site/path/Saved Page");
    serve(server, "/other.html", "Other");
    server.serve("/favicon.ico", tarnel::test::pngImage(QColor(200, 30, 30), 16, 16), "image/png");
    ASSERT_TRUE(load(server.url("/saved.html")));
    PageWindowManager& m = frame_->manager();
    ASSERT_TRUE(waitUntil([&] { return m.Page(m.ActivePage())->title == "http://site/path/Saved Page"; }));

    // Ctrl+D on the page: the dialog proposes the title's last piece, selected; typing replaces it.
    bool dialogSeen = false;
    QString proposed;
    // The name field has focus and its proposed text is selected. The typed keys replace that
    // selection, and Return accepts it.
    whenModal<DialogAddToFav>([&](DialogAddToFav* d) {
        dialogSeen = true;
        auto* name = qobject_cast<QLineEdit*>(d->focusWidget());
        ASSERT_TRUE(name);
        proposed = name->selectedText();
        QTest::keyClicks(name, QStringLiteral("Kept Page"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    QWidget* page = frame_->activeChild()->control().view()->focusProxy();
    frame_->activateWindow();
    page->setFocus();
    QTest::keyClick(frame_->windowHandle(), Qt::Key_D, Qt::ControlModifier);
    // On failure, dialogSeen shows whether the dialog opened at all or whether the file was just
    // never written.
    ASSERT_TRUE(waitUntil([&] { return fs::exists(root() / "Kept Page.url"); }, 10000)) << dialogSeen;
    EXPECT_EQ(proposed, "Saved Page");
    const auto saved = favorites::ReadShortcut(root() / "Kept Page.url");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->url, server.url("/saved.html").toStdString());

    // The tab shows the site's icon once it has come.
    CTabBar* tabs = frame_->findChild<CTabBar*>();
    const int tab = m.FindPageTab(m.ActivePage());
    // A shown index at or above kFirstSiteIcon means a site's own icon is in use, not a built-in
    // one.
    ASSERT_TRUE(waitUntil([&] { return tabs->shownIcon(tab) >= tabicon::kFirstSiteIcon; }, 10000))
        << tabs->shownIcon(tab);
    EXPECT_FALSE(favorites().siteIcons().icon(tabs->shownIcon(tab)).isNull());
    shot(tabs, "tab-site-icon");
    EXPECT_GE(server.requestCount("/favicon.ico"), 1);

    // Elsewhere now; the favorite from the menu opens its page again (in a new page, the default).
    ASSERT_TRUE(load(server.url("/other.html")));
    QMenu* menu = openFavoritesMenu();
    ASSERT_TRUE(menu);
    QAction* item = findAction(menu, "Kept Page");
    ASSERT_TRUE(item) << "not in the menu";
    EXPECT_FALSE(item->icon().isNull());
    shot(menu, "favorites-menu");
    const int before = frame_->manager().TabCount();
    clickItem(menu, item);
    // Opening in a new page is checked by the tab count rising by exactly one.
    ASSERT_TRUE(waitUntil([&] { return frame_->manager().TabCount() == before + 1; }));
    ASSERT_TRUE(waitUntil([&] {
        return m.Page(m.ActivePage())->url == saved->url &&
               m.Page(m.ActivePage())->title == "http://site/path/Saved Page";
    }));
}

TEST_F(Favorites, ImportedFoldersShowInTheMenuOpenAllOpensThemAndExportReadsBack) {
    LocalHttpServer server;
    for (const char* p : {"/a.html", "/b.html", "/c.html"})
        serve(server, p, QString::fromLatin1(p).mid(1, 1).toUpper());
    TempDir files;
    const std::string a = server.url("/a.html").toStdString(), b = server.url("/b.html").toStdString(),
                      c = server.url("/c.html").toStdString();
    // The bookmarks file has a folder "工作" holding two links and a sub-folder "Deep" with a third
    // link.
    TempDir::writeFile(files / "in.html",
                       "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n<DT><H3>工作</H3>\n<DL><p>\n"
                       "<DT><A HREF=\"" +
                           a + "\">Page A</A>\n<DT><A HREF=\"" + b +
                           "\">Page B</A>\n<DT><H3>Deep</H3>\n<DL><p>\n<DT><A HREF=\"" + c +
                           "\">Page C</A>\n</DL><p>\n</DL><p>\n</DL><p>\n");
    ASSERT_TRUE(load(server.url("/a.html")));

    // Import through its command and the file dialog, by keys.
    whenModal<QFileDialog>([&](QFileDialog* d) {
        auto* name = d->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_TRUE(name);
        // The name's completion list, filled on another thread, would otherwise take the Return key when it
        // happens to show in time.
        name->setCompleter(nullptr);
        QTest::keyClicks(name, QString::fromStdString((files / "in.html").string()));
        QTest::keyClick(name, Qt::Key_Return);
        // Set up inside the answer, so it only starts checking after Return has been sent to the
        // file dialog. It then answers the import's message box.
        whenModal<QMessageBox>([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); });
    });
    frame_->runCommand(cmd::ImportFavorites);
    // The most deeply nested file is taken as the sign that the whole import has been written.
    ASSERT_TRUE(waitUntil([&] { return fs::exists(root() / "工作" / "Deep" / "Page C.url"); }, 10000));
    EXPECT_EQ(favorites::ReadShortcut(root() / "工作" / "Page B.url")->url, b);

    QMenu* menu = openFavoritesMenu();
    ASSERT_TRUE(menu);
    QAction* folder = findAction(menu, "工作");
    ASSERT_TRUE(folder && folder->menu());
    // Hovers over the folder entry before clicking it, as a pointer would, so its submenu can
    // open.
    QTest::mouseMove(menu, menu->actionGeometry(folder).center());
    clickItem(menu, folder);
    ASSERT_TRUE(waitUntil([&] { return folder->menu()->isVisible(); }, 5000));
    QMenu* sub = folder->menu();
    QAction* openAll = findAction(sub, "打开全部链接");
    ASSERT_TRUE(openAll);
    ASSERT_TRUE(findAction(sub, "添加链接到这里..."));
    ASSERT_TRUE(findAction(sub, "Deep"));
    shot(sub, "favorites-folder-menu");
    const int before = frame_->manager().TabCount();
    clickItem(sub, openAll);
    // The folder's two links, in order; the sub-folder's link stays.
    ASSERT_TRUE(waitUntil([&] { return frame_->manager().TabCount() == before + 2; }));
    std::vector<std::string> urls = tabUrls();
    // Only the folder's own two links open, A then B. Page C in "Deep" stays closed.
    EXPECT_EQ(std::vector<std::string>(urls.end() - 2, urls.end()), (std::vector<std::string>{a, b}));

    // Export by its command; the file reads back as the same tree.
    const fs::path out = files / "out.html";
    whenModal<QFileDialog>([&](QFileDialog* d) {
        auto* name = d->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_TRUE(name);
        // The name's completion list, filled on another thread, would otherwise take the Return key when it
        // happens to show in time.
        name->setCompleter(nullptr);
        // Ctrl+A selects whatever name the dialog proposes, so the typed path replaces it.
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(name, QString::fromStdString(out.string()));
        QTest::keyClick(name, Qt::Key_Return);
    });
    frame_->runCommand(cmd::ExportFavorites);
    ASSERT_TRUE(waitUntil([&] { return fs::exists(out); }, 10000));
    const auto nodes = BookmarksHtml::parse(TempDir::readFile(out));
    const auto work =
        std::find_if(nodes.begin(), nodes.end(), [](const BookmarkNode& n) { return n.title == "工作"; });
    ASSERT_NE(work, nodes.end());
    // Three children are expected: the sub-folder "Deep" first, then A, then "Page B". The folder
    // comes ahead of the links.
    ASSERT_EQ(work->children.size(), 3u);
    EXPECT_EQ(work->children[0].title, "Deep");
    EXPECT_EQ(work->children[0].children.at(0).url, c);
    EXPECT_EQ(work->children[1].url, a);
    EXPECT_EQ(work->children[2].title, "Page B");
}

TEST_F(Favorites, ThePanelOpensByAClickMovesByADropRenamesByKeysAndDeletes) {
    LocalHttpServer server;
    serve(server, "/p.html", "P");
    serve(server, "/start.html", "Start");
    // Writes the files directly to disk, then calls rebuildMenus so the bars and menus list them.
    fs::create_directories(root() / "Folder");
    ASSERT_TRUE(
        favorites::WriteShortcut(root() / "Pick.url", {server.url("/p.html").toStdString(), -1, 0}, false));
    ASSERT_TRUE(favorites::WriteShortcut(root() / "Links" / "Bar Link.url",
                                         {server.url("/p.html").toStdString(), -1, 0}, false));
    fs::create_directories(root() / "Links" / "More");
    favorites().rebuildMenus();
    ASSERT_TRUE(load(server.url("/start.html")));

    // The favorites bar holds the root's folders (its links only with "FavShowUrl"), and 32953 hides it.
    QToolBar* favoritesBar = favorites().favoritesBar();
    ASSERT_TRUE(favoritesBar->isVisible());
    QStringList onBar;
    for (QAction* a : favoritesBar->actions())
        if (auto* button = qobject_cast<QToolButton*>(favoritesBar->widgetForAction(a)))
            onBar << button->text();
    // Only the root's two folders appear as buttons. The root link Pick.url is not shown, because
    // FavShowUrl is not set.
    EXPECT_EQ(onBar, (QStringList{"Folder", "Links"}));
    shot(frame_, "favorites-bars");
    ASSERT_TRUE(frame_->runCommand(cmd::ToggleFavoritesBar));
    EXPECT_FALSE(favoritesBar->isVisible());

    // The links bar holds the links folder: a click on its link opens the page.
    QToolBar* bar = favorites().linksBar();
    ASSERT_TRUE(bar->isVisible());
    QAction* barLink = nullptr;
    for (QAction* a : bar->actions())
        if (a->text() == "Bar Link")
            barLink = a;
    ASSERT_TRUE(barLink);
    const int tabsBefore = frame_->manager().TabCount();
    QTest::mouseClick(bar->widgetForAction(barLink), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return frame_->manager().TabCount() == tabsBefore + 1; }));
    EXPECT_EQ(tabUrls().back(), server.url("/p.html").toStdString());

    // The side panel from its menu command; the tree lists the root.
    ASSERT_TRUE(frame_->runCommand(cmd::SidebarFavorites));
    FavoritesPanel* panel = favorites().panel();
    // The three top-level items are Folder, Links and Pick.url.
    ASSERT_TRUE(waitUntil([&] { return panel->isVisible() && panel->tree()->topLevelItemCount() == 3; }))
        << panel->tree()->topLevelItemCount();
    FavoritesTree* tree = panel->tree();
    QTreeWidgetItem* link = panel->itemFor(root() / "Pick.url");
    QTreeWidgetItem* folder = panel->itemFor(root() / "Folder");
    ASSERT_TRUE(link && folder);
    shot(&frame_->window(), "favorites-panel");

    // A click on the link opens it (in a new page, the default).
    const int before = frame_->manager().TabCount();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(link).center());
    ASSERT_TRUE(waitUntil([&] { return frame_->manager().TabCount() == before + 1; }));
    EXPECT_EQ(tabUrls().back(), server.url("/p.html").toStdString());

    // Dropped on the lower half of the folder, the link goes into it; on the upper half of the folder (the
    // first item), before it. The drop's place comes from the tree's rule for the point.
    QTreeWidgetItem* target = nullptr;
    DropPlace place = DropPlace::After;
    // Points 3 pixels above and below the item's centre land in its upper and lower halves, which
    // gives Before and Into.
    ASSERT_TRUE(tree->dropTargetAt(tree->visualItemRect(folder).center() - QPoint(0, 3), &target, &place));
    EXPECT_EQ(target, folder);
    EXPECT_EQ(place, DropPlace::Before);
    ASSERT_TRUE(tree->dropTargetAt(tree->visualItemRect(folder).center() + QPoint(0, 3), &target, &place));
    EXPECT_EQ(target, folder);
    EXPECT_EQ(place, DropPlace::Into);
    panel->drop(link, target, place, false);
    EXPECT_TRUE(fs::exists(root() / "Folder" / "Pick.url"));
    EXPECT_FALSE(fs::exists(root() / "Pick.url"));
    // After the move, the panel holds an item for the new path as well as the file being on disk.
    ASSERT_TRUE(panel->itemFor(root() / "Folder" / "Pick.url"));

    // Its menu by a right click: rename in place by keys, keeping the file's extension, then delete.
    QMenu* menu = itemMenu(tree, panel->itemFor(root() / "Folder" / "Pick.url"));
    ASSERT_TRUE(menu);
    // The object name shows that the link's own menu opened, not the folder menu.
    EXPECT_EQ(menu->objectName(), "MenuFavUrl");
    QAction* rename = commandIn(menu, cmd::FavRename);
    ASSERT_TRUE(rename);
    clickItem(menu, rename);
    QLineEdit* editor = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (editor = tree->viewport()->findChild<QLineEdit*>()) && editor->isVisible(); }, 5000));
    // Ctrl+A replaces only the name part, so "Renamed" becomes Renamed.url.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "Renamed");
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return fs::exists(root() / "Folder" / "Renamed.url"); }, 5000));
    EXPECT_FALSE(fs::exists(root() / "Folder" / "Pick.url"));

    menu = itemMenu(tree, panel->itemFor(root() / "Folder" / "Renamed.url"));
    ASSERT_TRUE(menu);
    QAction* remove = commandIn(menu, cmd::FavDelete);
    ASSERT_TRUE(remove);
    clickItem(menu, remove);
    ASSERT_TRUE(waitUntil([&] { return !fs::exists(root() / "Folder" / "Renamed.url"); }, 5000));
    // After the delete, the panel holds no item for the removed path.
    EXPECT_FALSE(panel->itemFor(root() / "Folder" / "Renamed.url"));
}

TEST_F(Favorites, TheTabMenuAndTheProgramsOwnPagesAddFavoritesOnlyWhenAsked) {
    LocalHttpServer server;
    serve(server, "/t.html", "Tab Page");
    ASSERT_TRUE(load(server.url("/t.html")));
    PageWindowManager& m = frame_->manager();
    ASSERT_TRUE(waitUntil([&] { return m.Page(m.ActivePage())->title == "Tab Page"; }));

    // The tab's own menu, by a right click on the tab.
    CTabBar* tabs = frame_->findChild<CTabBar*>();
    const QPoint onTab = tabs->tabRect(m.FindPageTab(m.ActivePage())).center();
    QTest::mouseClick(tabs, Qt::RightButton, {}, onTab);
    QMenu* menu = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }, 5000));
    QAction* add = nullptr;
    for (QAction* a : menu->actions())
        if (a->data().toInt() == cmd::AddTabToFavorites)
            add = a;
    ASSERT_TRUE(add && add->isEnabled());
    // Return accepts the proposed name, which is the page title, so the file becomes "Tab
    // Page.url".
    whenModal<DialogAddToFav>([](DialogAddToFav* d) { QTest::keyClick(d->focusWidget(), Qt::Key_Return); });
    clickItem(menu, add);
    ASSERT_TRUE(waitUntil([&] { return fs::exists(root() / "Tab Page.url"); }, 10000));

    // Adding under a name that is taken asks first; No (the default) keeps the favorite that was there.
    ASSERT_TRUE(favorites::WriteShortcut(root() / "Tab Page.url", {"http://old.example/", -1, 0}, true));
    // The inner handler answers the question that comes after the dialog. asked becomes true only
    // when that question's default button is No. A true result therefore proves both that the
    // question was asked and that No was its default.
    auto addAgain = [&](bool replace) {
        bool asked = false;
        whenModal<DialogAddToFav>([&, replace](DialogAddToFav* d) {
            whenModal<QMessageBox>([&, replace](QMessageBox* box) {
                // The cast is needed because defaultButton returns a QPushButton and button
                // returns a QAbstractButton.
                asked = box->defaultButton() == static_cast<QAbstractButton*>(box->button(QMessageBox::No));
                if (replace)
                    box->button(QMessageBox::Yes)->click();
                else
                    QTest::keyClick(box, Qt::Key_Return);
            });
            QTest::keyClick(d->focusWidget(), Qt::Key_Return);
        });
        QWidget* view = frame_->activeChild()->control().view()->focusProxy();
        frame_->activateWindow();
        view->setFocus();
        QTest::keyClick(frame_->windowHandle(), Qt::Key_D, Qt::ControlModifier);
        waitUntil([&] { return asked; }, 10000);
        return asked;
    };
    // Return takes the default, No, so the old address has to stay.
    ASSERT_TRUE(addAgain(false));
    EXPECT_EQ(favorites::ReadShortcut(root() / "Tab Page.url")->url, "http://old.example/");
    ASSERT_TRUE(addAgain(true));
    ASSERT_TRUE(waitUntil([&] {
        return favorites::ReadShortcut(root() / "Tab Page.url")->url == server.url("/t.html").toStdString();
    }));

    // A program page asks; the question's default is No, and No writes nothing.
    QWebEnginePage* page = load("tarnel://resource/index.html");
    ASSERT_TRUE(page);
    bool noByDefault = false, asked = false;
    whenModal<QMessageBox>([&](QMessageBox* box) {
        asked = true;
        noByDefault = box->defaultButton() == static_cast<QAbstractButton*>(box->button(QMessageBox::No));
        QTest::keyClick(box, Qt::Key_Return);
    });
    tarnel::test::evalMainWorld(page, "window.external.addFavorite('http://x.example/', 'X site'); 1");
    ASSERT_TRUE(waitUntil([&] { return asked; }, 10000));
    EXPECT_TRUE(noByDefault);
    // A condition that never holds turns waitUntil into a 300 ms wait that keeps handling events.
    waitUntil([] { return false; }, 300);
    EXPECT_FALSE(fs::exists(root() / "X site.url"));

    // Yes leads to the dialog, and its OK writes the favorite.
    whenModal<QMessageBox>([&](QMessageBox* box) {
        // Set up before Yes is clicked, so the dialog that Yes opens is answered with Return.
        whenModal<DialogAddToFav>(
            [](DialogAddToFav* d) { QTest::keyClick(d->focusWidget(), Qt::Key_Return); });
        box->button(QMessageBox::Yes)->click();
    });
    tarnel::test::evalMainWorld(page, "window.external.addFavorite('http://x.example/', 'X site'); 1");
    ASSERT_TRUE(waitUntil([&] { return fs::exists(root() / "X site.url"); }, 10000));
    EXPECT_EQ(favorites::ReadShortcut(root() / "X site.url")->url, "http://x.example/");
}

TEST_F(Favorites, AFolderBecomesTheStartFolderAndALinkIsCopiedIntoItOnlyOnce) {
    fs::create_directories(root() / "Start");
    ASSERT_TRUE(favorites::WriteShortcut(root() / "Copy Me.url", {"http://copy.example/", -1, 0}, false));
    ASSERT_TRUE(frame_->runCommand(cmd::SidebarFavorites));
    FavoritesPanel* panel = favorites().panel();
    FavoritesTree* tree = panel->tree();
    ASSERT_TRUE(waitUntil(
        [&] { return panel->itemFor(root() / "Start") && panel->itemFor(root() / "Copy Me.url"); }));

    QMenu* menu = itemMenu(tree, panel->itemFor(root() / "Start"));
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->objectName(), "MenuFavFolder");
    clickItem(menu, commandIn(menu, cmd::FavSetStartFolder));
    // The start folder is stored as a path with a trailing "/".
    EXPECT_EQ(app_->settings().text(SettingKey::StartFolder), (root() / "Start").string() + "/");
    EXPECT_TRUE(panel->itemFor(root() / "Start")->font(0).bold());

    menu = itemMenu(tree, panel->itemFor(root() / "Copy Me.url"));
    ASSERT_TRUE(menu);
    QAction* copy = commandIn(menu, cmd::FavAddToStartFolder);
    ASSERT_TRUE(copy && copy->isEnabled());
    clickItem(menu, copy);
    ASSERT_TRUE(waitUntil([&] { return fs::exists(root() / "Start" / "Copy Me.url"); }, 5000));
    // The root's link is still there, so the command copied it and did not move it.
    EXPECT_TRUE(fs::exists(root() / "Copy Me.url"));

    // A second copy would replace the first: refused with a message, nothing changed.
    ASSERT_TRUE(
        favorites::WriteShortcut(root() / "Start" / "Copy Me.url", {"http://kept.example/", -1, 0}, true));
    bool told = false;
    whenModal<QMessageBox>([&](QMessageBox* box) {
        told = true;
        QTest::keyClick(box, Qt::Key_Return);
    });
    menu = itemMenu(tree, panel->itemFor(root() / "Copy Me.url"));
    ASSERT_TRUE(menu);
    clickItem(menu, commandIn(menu, cmd::FavAddToStartFolder));
    ASSERT_TRUE(waitUntil([&] { return told; }, 5000));
    EXPECT_EQ(favorites::ReadShortcut(root() / "Start" / "Copy Me.url")->url, "http://kept.example/");
}

TEST_F(Favorites, ATabShowsTheIconThePageNamesItself) {
    LocalHttpServer server;
    server.serve("/own.html", "<html><head><title>Own</title><link rel=icon href='/own.png'></head>own</html>");
    server.serve("/own.png", tarnel::test::pngImage(QColor(20, 40, 220), 16, 16), "image/png");
    ASSERT_TRUE(load(server.url("/own.html")));
    PageWindowManager& m = frame_->manager();
    CTabBar* tabs = frame_->findChild<CTabBar*>();
    const int tab = m.FindPageTab(m.ActivePage());
    // The site has no "favicon.ico": the icon is the one the page links.
    ASSERT_TRUE(waitUntil(
        [&] {
            const int shown = tabs->shownIcon(tab);
            if (shown < tabicon::kFirstSiteIcon)
                return false;
            // The pixel at (8, 8) must be mostly blue, which fits the linked PNG's colour (20, 40,
            // 220). A red or built-in icon does not pass.
            const QColor c = favorites().siteIcons().icon(shown).pixmap(16, 16).toImage().pixelColor(8, 8);
            return c.blue() > 180 && c.red() < 60;
        },
        10000));
    // The linked icon is fetched exactly once.
    EXPECT_EQ(server.requestCount("/own.png"), 1);
}

TEST_F(Favorites, ThePanelsLinkMenuGivesAnAliasAKeyAndAGroupAndItsFolderMenuFinds) {
    LocalHttpServer server;
    serve(server, "/deep.html", "Deep Page");
    serve(server, "/tool.html", "Tool Page");
    const std::string deep = server.url("/deep.html").toStdString();
    const std::string tool = server.url("/tool.html").toStdString();
    ASSERT_TRUE(favorites::WriteShortcut(root() / "Deep Page.url", {deep, -1, 0}, false));
    fs::create_directories(root() / "Tools" / "Sub");
    ASSERT_TRUE(favorites::WriteShortcut(root() / "Tools" / "Sub" / "Tool Page.url", {tool, -1, 0}, false));
    // A group file with one entry, plus the order file that lists it. rebuildGroupMenu then picks
    // both up.
    TempDir::writeFile(dir_ / "groups" / "news.cgp", "[Group]\nname0=A\nurl0=http://a.example/\n");
    TempDir::writeFile(dir_ / "groups" / "order.txt", "news.cgp\r\n");
    frame_->feature<GroupController>().rebuildGroupMenu();
    ASSERT_TRUE(frame_->runCommand(cmd::SidebarFavorites));
    FavoritesPanel* panel = favorites().panel();
    FavoritesTree* tree = panel->tree();
    ASSERT_TRUE(waitUntil([&] { return panel->itemFor(root() / "Tools") && panel->itemFor(root() / "Deep Page.url"); }));

    // 查找 on a folder asks for words and lists the shortcuts below it that hold them; a click opens one.
    whenModal<QInputDialog>([](QInputDialog* d) {
        auto* edit = d->findChild<QLineEdit*>();
        QTest::keyClicks(edit, QStringLiteral("tool"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    QMenu* menu = itemMenu(tree, panel->itemFor(root() / "Tools"));
    ASSERT_TRUE(menu);
    clickItem(menu, commandIn(menu, cmd::FavFindInFolder));
    QMenu* found = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        found = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return found && found->objectName() == "favoritesFound";
    }));
    // The only match is in Tools/Sub, so the search also looks inside sub-folders.
    ASSERT_EQ(found->actions().size(), 1);
    EXPECT_EQ(found->actions().at(0)->text(), "Tool Page");
    clickItem(found, found->actions().at(0));
    ASSERT_TRUE(waitUntil([&] {
        const PageRecord* r = frame_->manager().Page(frame_->manager().ActivePage());
        return r && r->url == tool && r->title == "Tool Page";
    }));

    // Looks the item up again at every use instead of keeping a pointer to it.
    const auto link = [&] { return panel->itemFor(root() / "Deep Page.url"); };
    // 分配到网址缩写: the alias dialog proposes the label and the address; the alias then opens the page.
    QString proposed;
    whenModal<DialogInputAlias>([&](DialogInputAlias* d) {
        auto* name = qobject_cast<QLineEdit*>(d->focusWidget());
        ASSERT_TRUE(name);
        // Records the proposed label and the dialog's address together, so one comparison checks
        // both.
        proposed = name->text() + "|" + d->url();
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("dp"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    menu = itemMenu(tree, link());
    ASSERT_TRUE(menu);
    clickItem(menu, commandIn(menu, cmd::FavAssignAlias));
    EXPECT_EQ(proposed.toStdString(), "Deep Page|" + deep);
    auto* box = frame_->findChild<QComboBox*>("address");
    box->setFocus();
    box->lineEdit()->selectAll();
    // The alias is typed into the address box with its old text selected, and Enter has to open
    // the linked page.
    QTest::keyClicks(box->lineEdit(), QStringLiteral("dp"));
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] {
        const PageRecord* r = frame_->manager().Page(frame_->manager().ActivePage());
        return r && r->url == deep;
    }));

    // 分配到一键通: the key dialog comes with the address; F2 is chosen by keys and updated.
    whenModal<DialogKey>([&](DialogKey* d) {
        auto* key = d->findChild<QComboBox*>();
        key->setFocus();
        // One step down in the key list picks the key that the test expects to be stored as F2.
        QTest::keyClick(key, Qt::Key_Down);
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->text().startsWith(QStringLiteral("更新")))
                QTest::mouseClick(b, Qt::LeftButton);
        QTest::mouseClick(d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    menu = itemMenu(tree, link());
    ASSERT_TRUE(menu);
    clickItem(menu, commandIn(menu, cmd::FavAssignShortcutKey));
    EXPECT_EQ(app_->settings().text(SettingKey::ShortcutF2), deep);

    // 添加到群组 › news adds the link to the group's file.
    menu = itemMenu(tree, link());
    ASSERT_TRUE(menu);
    // The groups submenu is the first entry of the link's menu.
    QMenu* groups = menu->actions().at(0)->menu();
    ASSERT_TRUE(groups);
    clickItem(menu, menu->actions().at(0));
    ASSERT_TRUE(waitUntil([&] { return groups->isVisible(); }, 5000));
    QAction* news = nullptr;
    for (QAction* a : groups->actions())
        if (a->text().endsWith(QStringLiteral("news")))
            news = a;
    ASSERT_TRUE(news);
    // The entry's dialog proposes the link's name and address; Enter takes them.
    whenModal<QDialog>([](QDialog* d) { QTest::keyClick(d, Qt::Key_Return); });
    clickItem(groups, news);
    // The link's address must have been written into the group's file.
    EXPECT_TRUE(waitUntil([&] { return readWholeFile(dir_ / "groups" / "news.cgp").find(deep) != std::string::npos; },
                          5000))
        << readWholeFile(dir_ / "groups" / "news.cgp");
}

TEST_F(Favorites, AFolderOpensWhenADraggedItemRestsOnIt) {
    fs::create_directories(root() / "Target" / "Inner");
    ASSERT_TRUE(favorites::WriteShortcut(root() / "Mover.url", {"http://mover.example/", -1, 0}, false));
    ASSERT_TRUE(frame_->runCommand(cmd::SidebarFavorites));
    FavoritesPanel* panel = favorites().panel();
    FavoritesTree* tree = panel->tree();
    ASSERT_TRUE(waitUntil([&] { return panel->itemFor(root() / "Target") && panel->itemFor(root() / "Mover.url"); }));
    QTreeWidgetItem* target = panel->itemFor(root() / "Target");
    // A folder's children are only listed when it opens, so it starts with none.
    ASSERT_EQ(target->childCount(), 0); // not listed before it is opened
    // The platform without a display runs no drag loop: the drag's moves over the tree are sent as the loop
    // would send them.
    std::unique_ptr<QMimeData> mime(tree->model()->mimeData(
        {tree->model()->index(tree->indexOfTopLevelItem(panel->itemFor(root() / "Mover.url")), 0)}));
    QDragEnterEvent enter(tree->visualItemRect(panel->itemFor(root() / "Mover.url")).center(), Qt::MoveAction,
                          mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &enter);
    const auto dragOver = [&](QPoint at) {
        QDragMoveEvent move(at, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &move);
    };
    const QPoint onto = tree->visualItemRect(target).center() + QPoint(0, 3); // its lower half
    const QPoint above = tree->visualItemRect(target).center() - QPoint(0, 3);
    dragOver(onto);
    // Half the delay over the folder, and then a move to its upper half, restarts the timer.
    QTest::qWait(FavoritesTree::kExpandDelayMs / 2);
    dragOver(above); // moved off before the time: starts over
    dragOver(onto);
    // Three quarters of the delay after the restart, the folder must still be closed, even though
    // the drag has been over it for 1.25 delays in total.
    QTest::qWait(FavoritesTree::kExpandDelayMs * 3 / 4);
    EXPECT_FALSE(target->isExpanded());
    // The folder opens within 3 seconds and lists its only child, Inner, as it opens.
    EXPECT_TRUE(waitUntil([&] { return target->isExpanded() && target->childCount() == 1; }, 3000));
    EXPECT_EQ(target->child(0)->text(0), "Inner");
}
