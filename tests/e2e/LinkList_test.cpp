// The link list window on a page served by a local server, the application running in this process.
#include "app/qt/TarnelApp.h"
#include "base/CommandIds.h"
#include "frame/PageWindowManager.h"
#include "frame/qt/MainFrame.h"
#include "support/TempDir.h"
#include "support/qt/EngineAppTest.h"
#include "support/qt/LocalHttpServer.h"
#include "tools/qt/LinkListWindow.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTreeWidget>
#include <QWebEnginePage>
#include <gtest/gtest.h>

using namespace tarnel;
using tarnel::test::LocalHttpServer;
using tarnel::test::TempDir;
using tarnel::test::waitUntil;

namespace {

// Adds a [LinkList] section to the profile's settings, which gives the window its first rectangle.
class LinkListApp : public tarnel::test::EngineAppTest {
  protected:
    std::string extraSettings() const override {
        return "[LinkList]\ntop=40\nleft=50\nwidth=500\nheight=300\n";
    }
    // Looks only among the frame's direct children; this is null until the command has made the
    // window.
    LinkListWindow* window() const {
        return frame_->findChild<LinkListWindow*>(QString(), Qt::FindDirectChildrenOnly);
    }
};

} // namespace

TEST_F(LinkListApp, ListsThePageLinksAndOpensTheTickedOnes) {
    LocalHttpServer server;
    server.serve("/", "<html><body>"
                      "<a href='/one.html'>First<br>link</a> <a href='/two.html'>Second</a> "
                      "<a href='/three.html'>Third</a><map><area href='/area.html'></map></body></html>");
    server.serve("/one.html", "<html><body>one</body></html>");
    server.serve("/two.html", "<html><body>two</body></html>");
    server.serve("/three.html", "<html><body>three</body></html>");
    ASSERT_TRUE(load(server.url("/")));
    EXPECT_EQ(window(), nullptr);

    ASSERT_TRUE(frame_->runCommand(cmd::LinkList));
    LinkListWindow* w = window();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    // The position comes from left=50 and top=40, the size from width=500 and height=300.
    EXPECT_EQ(w->pos(), QPoint(50, 40));
    EXPECT_EQ(w->size(), QSize(500, 300));
    // The page holds three anchors and one area in a map; only the three anchors become rows.
    ASSERT_TRUE(waitUntil([&] { return w->list()->topLevelItemCount() == 3; }));

    const QStringList urls = {server.url("/one.html"), server.url("/two.html"), server.url("/three.html")};
    // The <br> inside the first link's text shows as a literal backslash and n.
    const QStringList texts = {"First\\nlink", "Second", "Third"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(w->list()->topLevelItem(i)->text(1), urls[i]);
        EXPECT_EQ(w->list()->topLevelItem(i)->text(0), texts[i]);
    }
    // The title shows rows shown over rows in all: here 3/3.
    EXPECT_EQ(w->windowTitle(), "链接列表 - 当前/总计:3/3");

    // The filter narrows the rows and the title follows.
    // The address filter narrows by address, case and all; the name filter by the link text.
    w->addressFilter()->setEditText("THREE");
    w->applyAddressFilter();
    EXPECT_EQ(w->list()->topLevelItemCount(), 0);
    w->addressFilter()->setEditText("three");
    w->applyAddressFilter();
    ASSERT_EQ(w->list()->topLevelItemCount(), 1);
    EXPECT_EQ(w->list()->topLevelItem(0)->text(1), urls[2]);
    EXPECT_EQ(w->windowTitle(), "链接列表 - 当前/总计:1/3");
    w->filterEdit()->setText("Second");
    w->applyFilter();
    ASSERT_EQ(w->list()->topLevelItemCount(), 1);
    EXPECT_EQ(w->list()->topLevelItem(0)->text(1), urls[1]);
    // Clearing the name filter brings back all three rows.
    w->filterEdit()->clear();
    w->applyFilter();
    ASSERT_EQ(w->list()->topLevelItemCount(), 3);

    // Tick the first and the third through their check boxes, then open the ticked rows.
    const std::size_t pagesBefore = frame_->pageViews().size();
    w->list()->topLevelItem(0)->setCheckState(0, Qt::Checked);
    w->list()->topLevelItem(2)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(w->model().tickedCount(), 2u);
    // Opens one page for each ticked row; the unticked /two.html is never requested.
    w->openTicked();
    EXPECT_TRUE(waitUntil(
        [&] { return server.requestCount("/one.html") == 1 && server.requestCount("/three.html") == 1; }));
    EXPECT_EQ(frame_->pageViews().size(), pagesBefore + 2);
    EXPECT_EQ(server.requestCount("/two.html"), 0);

    // Closing keeps its rectangle in "LinkList".
    w->resize(420, 260);
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(app_->settingsFile().readInt("LinkList", "width", 0), 420);
    EXPECT_EQ(app_->settingsFile().readInt("LinkList", "height", 0), 260);
}

// With no page loaded the command makes no window.
TEST_F(LinkListApp, DoesNothingWithoutAPage) {
    frame_->runCommand(cmd::LinkList);
    EXPECT_EQ(window(), nullptr);
}
