// Groups, the pages of the last visit, closed pages across runs and the offer after a crash, with the real
// engine and a local server.
#include "app/SettingsStore.h"
#include "app/qt/TarnelApp.h"
#include "base/CommandIds.h"
#include "frame/PageWindowManager.h"
#include "frame/qt/ChildFrame.h"
#include "frame/qt/MainFrame.h"
#include "lists/GroupMenu.h"
#include "lists/PageLists.h"
#include "lists/qt/DialogPageManager.h"
#include "lists/qt/GroupController.h"
#include "main/qt/Composition.h"
#include "platform/ProfileFile.h"
#include "support/TempDir.h"
#include "support/qt/EngineAppTest.h"
#include "support/qt/LocalHttpServer.h"
#include "view/TarnelView.h"

#include <QApplication>
#include <QProcess>
#include <QTimer>
#include <QTreeWidget>
#include <csignal>
#include <gtest/gtest.h>

using namespace tarnel;
using tarnel::test::LocalHttpServer;
using tarnel::test::TempDir;
using tarnel::test::waitUntil;

namespace {

class GroupApp : public tarnel::test::EngineAppTest {
  protected:
    std::vector<std::string> tabUrls() {
        std::vector<std::string> out;
        PageWindowManager& m = frame_->manager();
        for (int i = 0; i < m.TabCount(); ++i)
            out.push_back(m.Page(m.PageAtTab(i))->url);
        return out;
    }
    void serve(LocalHttpServer& server, std::initializer_list<const char*> paths) {
        for (const char* p : paths)
            server.serve(p, QByteArray("<html><head><title>") + p + "</title></head><body>x</body></html>");
    }
};

} // namespace

TEST_F(GroupApp, OpeningAGroupOpensItsMembersInOrderWithTheirOwnFlags) {
    LocalHttpServer server;
    serve(server, {"/a.html", "/b.html", "/c.html"});
    const std::string a = server.url("/a.html").toStdString(), b = server.url("/b.html").toStdString(),
                      c = server.url("/c.html").toStdString();
    // Member 1 stays behind when the group opens; member 2 has scripts off (0x80) and images on.
    TempDir::writeFile(dir_ / "groups" / "news.cgp", "[Group]\nname0=A\nurl0=" + a +
                                                         "\nstate1=0\nname1=B\nurl1=" + b +
                                                         "\nname2=C\nurl2=" + c + "\ndownload2=144\n");
    TempDir::writeFile(dir_ / "groups" / "order.txt", "news.cgp\r\n");
    frame_->feature<GroupController>().rebuildGroupMenu();
    // The page being looked at; the members open behind it.
    serve(server, {"/start.html"});
    ASSERT_TRUE(load(server.url("/start.html")));
    const int before = frame_->manager().TabCount();

    ASSERT_TRUE(frame_->runCommand(groupcmd::kOpenFirst));
    // Members open behind the active page: their tabs come at once with the members' names, and they load
    // only when someone looks at them.
    PageWindowManager& m = frame_->manager();
    ASSERT_TRUE(waitUntil([&] { return m.TabCount() == before + 2; })) << m.TabCount() << " tabs";
    std::vector<std::string> urls = tabUrls();
    EXPECT_EQ(std::vector<std::string>(urls.end() - 2, urls.end()), (std::vector<std::string>{a, c}));
    const PageRecord* memberA = m.Page(m.PageAtTab(m.TabCount() - 2));
    const PageRecord* memberC = m.Page(m.PageAtTab(m.TabCount() - 1));
    EXPECT_EQ(memberA->title, "A");
    EXPECT_EQ(memberC->title, "C");
    // Not loaded yet is asleep, as a discarded page is (its tab's icon is dimmed).
    EXPECT_EQ(memberA->sleep, 2);
    waitUntil([] { return false; }, 300);
    EXPECT_EQ(server.requestCount("/a.html") + server.requestCount("/c.html"), 0);
    // What a save writes is the same for a page that has not loaded yet.
    std::vector<PageListEntry> listed = frame_->feature<GroupController>().currentPages();
    EXPECT_EQ(listed.back().url, c);
    EXPECT_EQ(listed.back().title, "C");

    const PageId idC = memberC->id;
    m.ActivatePage(idC);
    ASSERT_TRUE(waitUntil([&] { return server.requestCount("/c.html") == 1; }));
    EXPECT_EQ(m.Page(idC)->sleep, 0);
    EXPECT_EQ(server.requestCount("/b.html"), 0);
    EXPECT_TRUE(waitUntil([&] { return m.Page(idC) && m.Page(idC)->title == "/c.html"; }));
    CTarnelView* last = frame_->pageViews().back();
    EXPECT_EQ(last->fields().downloadFlags, 144);
    EXPECT_TRUE(last->fields().downloadFlagsFixed);
    // A page that was not given flags keeps the default.
    EXPECT_FALSE(frame_->pageViews()[frame_->pageViews().size() - 2]->fields().downloadFlagsFixed);
    m.ActivatePage(memberA->id);
    EXPECT_TRUE(waitUntil([&] { return server.requestCount("/a.html") == 1; }));
}

TEST_F(GroupApp, ExitWritesTheLastVisitAndTheClosedPages) {
    LocalHttpServer server;
    serve(server, {"/a.html", "/b.html", "/c.html"});
    for (const char* p : {"/a.html", "/b.html", "/c.html"})
        frame_->manager().OpenUrl(OpenMode::New, OpenKind::Text, server.url(p).toStdString(), kNoPage, true);
    ASSERT_TRUE(waitUntil([&] { return server.requestCount("/c.html") == 1; }));
    // Every page has its document title.
    ASSERT_TRUE(waitUntil([&] {
        PageWindowManager& m = frame_->manager();
        int titled = 0;
        for (int i = 0; i < m.TabCount(); ++i)
            titled += m.Page(m.PageAtTab(i))->title.rfind("/", 0) == 0;
        return titled == 3;
    }));
    // Close C: it goes to the ring, which the exit writes.
    PageWindowManager& m = frame_->manager();
    m.ClosePage(m.PageAtTab(m.TabCount() - 1));
    ASSERT_TRUE(waitUntil([&] { return !m.UndoCloseMenuItems().empty(); }));

    frame_->closeUnattended();
    frame_ = nullptr;
    std::vector<PageListEntry> visited = LoadPageList(dir_ / "User" / "LastVisit.ini");
    ASSERT_EQ(visited.size(), 2u) << "the blank page is not kept";
    EXPECT_EQ(visited[0].url, server.url("/a.html").toStdString());
    EXPECT_EQ(visited[1].url, server.url("/b.html").toStdString());
    EXPECT_EQ(visited[1].title, "/b.html");
    std::vector<ClosedPage> closed = ReadClosedPages(dir_ / "User" / "LastClose.ini");
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0].url, server.url("/c.html").toStdString());
}

TEST_F(GroupApp, EmptyingTheClosedPagesListEmptiesTheStoredCopyAtOnce) {
    LocalHttpServer server;
    serve(server, {"/a.html", "/b.html"});
    PageWindowManager& m = frame_->manager();
    for (const char* p : {"/a.html", "/b.html"})
        m.OpenUrl(OpenMode::New, OpenKind::Text, server.url(p).toStdString(), kNoPage, true);
    ASSERT_TRUE(waitUntil([&] { return server.requestCount("/b.html") == 1; }));
    m.ClosePage(m.PageAtTab(m.TabCount() - 1));
    ASSERT_TRUE(waitUntil([&] { return !m.UndoCloseMenuItems().empty(); }));
    const auto file = dir_ / "User" / "LastClose.ini";
    ASSERT_TRUE(SaveClosedPages(file, m.undoRing())); // as an earlier exit left it
    ASSERT_EQ(ReadClosedPages(file).size(), 1u);

    ASSERT_TRUE(frame_->runCommand(cmd::CleanClosedPages));
    EXPECT_TRUE(m.UndoCloseMenuItems().empty());
    EXPECT_TRUE(ReadClosedPages(file).empty()) << "a crash now must not bring the pages back";
}

namespace {

// A profile that a child browser ran on and was killed in; the app of this process starts on it.
class CrashRecovery : public GroupApp {
  protected:
    void SetUp() override {}
    void startApp() {
        CommandLine cl;
        cl.profileDir = dir_.path().string();
        app_ = std::make_unique<CTarnelApp>(cl, makeMainFrame);
        ASSERT_TRUE(app_->InitInstance());
        frame_ = static_cast<CMainFrame*>(app_->mainFrame());
    }
};

} // namespace

TEST_F(CrashRecovery, KilledBrowserIsOfferedItsPagesAgain) {
    LocalHttpServer server;
    serve(server, {"/a.html", "/b.html"});
    TempDir::writeFile(dir_ / "User" / "Tarnel.ini",
                       "[Settings]\nConfirmExit=0\nConfirmExitDowning=0\nStartupMode=0\n");
    QProcess child;
    child.start(QStringLiteral(TARNEL_CRASH_CHILD),
                {QString::fromStdString(dir_.path().string()), server.url("/a.html"), server.url("/b.html")});
    ASSERT_TRUE(child.waitForStarted());
    const auto visiting = dir_ / "User" / "Visiting.ini";
    ASSERT_TRUE(waitUntil([&] { return LoadPageList(visiting).size() == 2; }, 60000))
        << child.readAllStandardError().toStdString();
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished());
    ASSERT_EQ(ProfileFile(dir_ / "User" / "Tarnel.ini").readInt("Settings", "Running", 0), 1);
    const int requestsBefore = server.requestCount("/b.html");

    // The next start offers the pages of the last save in the page manager; OK opens the ticked ones.
    bool offered = false;
    std::vector<std::string> rows;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<DialogPageManager*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        offered = true;
        for (int i = 0; i < dialog->list()->topLevelItemCount(); ++i)
            rows.push_back(dialog->list()->topLevelItem(i)->text(1).toStdString());
        dialog->accept();
    });
    poll.start(20);
    startApp();
    ASSERT_TRUE(waitUntil([&] { return offered; }));
    poll.stop();
    EXPECT_EQ(rows, (std::vector<std::string>{server.url("/a.html").toStdString(),
                                              server.url("/b.html").toStdString()}));
    EXPECT_TRUE(waitUntil([&] { return server.requestCount("/b.html") > requestsBefore; }));
    std::vector<std::string> urls = tabUrls();
    EXPECT_NE(std::find(urls.begin(), urls.end(), server.url("/a.html").toStdString()), urls.end());
}
