// The history panel with the real engine and a local server: visited pages are recorded, listed by day and
// site, found by a word typed into the search box, opened by a click and deleted by the Delete key.
#include "app/qt/TarnelApp.h"
#include "base/CommandIds.h"
#include "frame/PageWindowManager.h"
#include "frame/qt/MainFrame.h"
#include "lists/HistoryStore.h"
#include "lists/qt/FavoritesFeature.h"
#include "lists/qt/FavoritesPanel.h"
#include "lists/qt/HistoryFeature.h"
#include "lists/qt/HistoryPanel.h"
#include "platform/ProfileFile.h"
#include "support/qt/EngineAppTest.h"
#include "support/qt/LocalHttpServer.h"

#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>
#include <gtest/gtest.h>

using namespace tarnel;
using tarnel::test::LocalHttpServer;
using tarnel::test::shot;
using tarnel::test::waitUntil;

namespace {

class History : public tarnel::test::EngineAppTest {
  protected:
    void SetUp() override {
        EngineAppTest::SetUp();
        // The second start-up phase has made the history's writer.
        ASSERT_TRUE(waitUntil([&] { return history().writer() != nullptr; }));
    }
    HistoryFeature& history() { return frame_->feature<HistoryFeature>(); }
};

} // namespace

TEST_F(History, VisitedPagesAreListedFoundByAWordOpenedAndDeleted) {
    LocalHttpServer server;
    const char* names[] = {"Alpha", "Beta", "Gamma"};
    std::vector<std::string> urls;
    for (const char* n : names) {
        const QString path = QStringLiteral("/%1.html").arg(QString::fromLatin1(n).toLower());
        server.serve(path, QStringLiteral("<html><head><title>%1 Page</title></head><body>%1</body></html>")
                               .arg(QLatin1String(n))
                               .toUtf8());
        urls.push_back(server.url(path).toStdString());
        ASSERT_TRUE(load(server.url(path)));
    }
    PageWindowManager& m = frame_->manager();
    ASSERT_TRUE(waitUntil([&] { return m.Page(m.ActivePage())->title == "Gamma Page"; }));

    // The favorites panel gives way: one side panel at a time.
    ASSERT_TRUE(frame_->runCommand(cmd::SidebarFavorites));
    ASSERT_TRUE(frame_->feature<FavoritesFeature>().panel()->isVisible());
    ASSERT_TRUE(frame_->runCommand(cmd::SidebarHistory));
    HistoryPanel* panel = history().panel();
    ASSERT_TRUE(panel->isVisible());
    EXPECT_FALSE(frame_->feature<FavoritesFeature>().panel()->isVisible());
    ASSERT_TRUE(waitUntil([&] {
        panel->refill();
        return panel->itemFor(urls[0]) && panel->itemFor(urls[1]) && panel->itemFor(urls[2]);
    }));
    // Today, then the site, then the pages by their titles.
    QTreeWidget* tree = panel->tree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "今天");
    EXPECT_EQ(panel->itemFor(urls[1])->text(0), "Beta Page");
    EXPECT_EQ(panel->itemFor(urls[1])->parent()->text(0),
              "127.0.0.1:" + QString::number(QUrl(QString::fromStdString(urls[1])).port()));

    shot(frame_, "history-panel");

    // Typing a word of a title keeps that page only.
    QTest::keyClicks(panel->searchBox(), "beta");
    EXPECT_TRUE(panel->itemFor(urls[1]));
    EXPECT_FALSE(panel->itemFor(urls[0]));
    EXPECT_FALSE(panel->itemFor(urls[2]));

    // Delete takes it out of the history for good.
    tree->setFocus();
    tree->setCurrentItem(panel->itemFor(urls[1]));
    QTest::keyClick(tree, Qt::Key_Delete);
    EXPECT_FALSE(panel->itemFor(urls[1]));
    history().writer()->flush();
    HistoryStore stored(dir_.path() / "User" / "History.db");
    EXPECT_EQ(stored.find("beta").size(), 0u);
    EXPECT_EQ(stored.find("").size(), 2u);

    // With the search emptied by keys, a click on a page opens it in the active page.
    QTest::keyClick(panel->searchBox(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(panel->searchBox(), Qt::Key_Backspace);
    ASSERT_TRUE(panel->itemFor(urls[0]));
    QTreeWidgetItem* alpha = panel->itemFor(urls[0]);
    tree->scrollToItem(alpha);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(alpha).center());
    ASSERT_TRUE(waitUntil([&] { return m.Page(m.ActivePage())->url == urls[0]; }));
}

namespace {
class HistoryShownAtStart : public History {
  protected:
    std::string extraSettings() const override { return "ExpBar=历史\nExpWidth=260\n"; }
};
} // namespace

TEST_F(HistoryShownAtStart, TheSidePanelLeftOpenComesBackAndStaysNamedAfterAnExit) {
    HistoryPanel* panel = history().panel();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(waitUntil([&] { return panel->isVisible(); }));
    // Closed unattended (the window goes first): the panel was still the user's choice.
    frame_->closeUnattended();
    ProfileFile ini(dir_.path() / "User" / "Tarnel.ini");
    EXPECT_EQ(ini.readString("Settings", "ExpBar"), "历史");
}
