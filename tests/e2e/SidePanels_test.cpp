// The folders and resources panels with the real engine: a local file opened from the folder tree by clicks,
// and the active page's resources listed and opened.
#include "base/CommandIds.h"
#include "frame/PageWindowManager.h"
#include "frame/qt/MainFrame.h"
#include "lists/qt/FoldersPanel.h"
#include "lists/qt/ResourcesPanel.h"
#include "lists/qt/SidePanelsFeature.h"
#include "support/TempDir.h"
#include "support/qt/EngineAppTest.h"
#include "support/qt/LocalHttpServer.h"

#include <QFileSystemModel>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>
#include <QUrl>
#include <gtest/gtest.h>

using namespace tarnel;
using tarnel::test::LocalHttpServer;
using tarnel::test::shot;
using tarnel::test::TempDir;
using tarnel::test::waitUntil;

namespace {

// Fixture for the side-panel tests. HOME is pointed at a fresh TempDir holding docs/local.html, so
// the folder tree and the file under it are known in advance.
class SidePanels : public tarnel::test::EngineAppTest {
  protected:
    void SetUp() override {
        // The folder tree starts at the home folder: a home of the test's own.
        oldHome_ = qgetenv("HOME");
        qputenv("HOME", QByteArray::fromStdString(home_.path().string()));
        TempDir::writeFile(home_ / "docs" / "local.html",
                           "<html><title>Local File</title><body>local</body></html>");
        // HOME and the file are set before the base SetUp. The frame_ used right after this line
        // comes from that call.
        EngineAppTest::SetUp();
        // The second start-up phase has run: the panels can be shown.
        ASSERT_TRUE(waitUntil([&] { return frame_->commands().state(cmd::SidebarFolders).enabled; }));
    }
    // The base TearDown runs first, so the program is closed before HOME goes back to its old
    // value.
    void TearDown() override {
        EngineAppTest::TearDown();
        qputenv("HOME", oldHome_);
    }
    SidePanelsFeature& panels() { return frame_->feature<SidePanelsFeature>(); }
    PageWindowManager& m() { return frame_->manager(); }

    TempDir home_;
    QByteArray oldHome_;
};

} // namespace

TEST_F(SidePanels, AFileOfTheHomeFolderOpensFromTheFolderTreeByClicks) {
    ASSERT_TRUE(frame_->runCommand(cmd::SidebarFolders));
    FoldersPanel* panel = panels().folders();
    ASSERT_TRUE(panel->isVisible());
    QTreeView* view = panel->view();
    QFileSystemModel* model = panel->model();
    const QString docs = QString::fromStdString((home_ / "docs").string());
    QModelIndex folder;
    // QFileSystemModel fills itself in the background, so the index of docs can be invalid at
    // first, and its row can exist before it is laid out. Waiting for both a valid index and a
    // non-empty visual rect makes the click below land on the row.
    ASSERT_TRUE(waitUntil(
        [&] { return (folder = model->index(docs)).isValid() && view->visualRect(folder).isValid(); }));
    // Clicking the docs row must reveal its children. The next wait only succeeds once local.html
    // has a row of its own in the view.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(folder).center());
    QModelIndex file;
    const QString path = QString::fromStdString((home_ / "docs" / "local.html").string());
    ASSERT_TRUE(
        waitUntil([&] { return (file = model->index(path)).isValid() && view->visualRect(file).isValid(); }));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(file).center());
    ASSERT_TRUE(waitUntil([&] {
        const PageRecord* r = m().Page(m().ActivePage());
        return r && r->url == QUrl::fromLocalFile(path).toString().toStdString() && r->title == "Local File";
    }));
}

TEST_F(SidePanels, TheResourcesOfTheActivePageAreListedAndOpenByAClick) {
    LocalHttpServer server;
    server.serve("/r.html", "<html><head><title>R</title><link rel=stylesheet href='/s.css'>"
                            "<script src='/s.js'></script></head><body><img src='/i.png'>"
                            "<img src='data:image/gif;base64,R0lGODlhAQABAAAAACw='></body></html>");
    server.serve("/s.css", "body{}", "text/css");
    server.serve("/s.js", "1;", "text/javascript");
    server.serve("/i.png", "not really", "image/png");
    ASSERT_TRUE(load(server.url("/r.html")));
    ASSERT_TRUE(frame_->runCommand(cmd::SidebarResources));
    ResourcesPanel* panel = panels().resources();
    ASSERT_TRUE(waitUntil([&] { return panel->listedCount() == 3; })) << panel->listedCount();
    QTreeWidget* tree = panel->tree();
    QTreeWidgetItem* image = nullptr;
    // QTreeWidgetItemIterator visits nested items too, so the image is found under its group. It
    // is matched by its full URL in column 0.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->text(0) == server.url("/i.png"))
            image = *it;
    ASSERT_TRUE(image);
    EXPECT_EQ(image->parent()->text(0), "图片");
    shot(frame_, "resources-panel");
    // The click must add exactly one tab, and the page of the last tab must hold the image's URL.
    const int before = m().TabCount();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(image).center());
    ASSERT_TRUE(waitUntil([&] { return m().TabCount() == before + 1; }));
    PageWindowManager& pages = m();
    EXPECT_EQ(pages.Page(pages.PageAtTab(pages.TabCount() - 1))->url, server.url("/i.png").toStdString());
}
