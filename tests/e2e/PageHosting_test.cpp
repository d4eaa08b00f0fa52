// Program pages, web pages and downloads with the real engine, the application running in this process.
#include "app/qt/TarnelApp.h"
#include "base/CommandIds.h"
#include "base/CommandTable.h"
#include "frame/PageWindowManager.h"
#include "frame/qt/ChildFrame.h"
#include "frame/qt/MainFrame.h"
#include "frame/qt/MenuBuilder.h"
#include "frame/qt/TabBar.h"
#include "support/TempDir.h"
#include "support/qt/EngineAppTest.h"
#include "support/qt/LocalHttpServer.h"
#include "tools/qt/DownloadFeature.h"
#include "tools/qt/DownloadWindow.h"
#include "view/TarnelView.h"
#include "view/qt/WebEngineControl.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <gtest/gtest.h>

using namespace tarnel;
using tarnel::test::clickElement;
using tarnel::test::evalMainWorld;
using tarnel::test::LocalHttpServer;
using tarnel::test::TempDir;
using tarnel::test::waitUntil;

namespace {

// A fixture for tests that run the whole application with the real engine. It gives short access
// to the frame's page-window manager and to tab contents.
class EngineApp : public tarnel::test::EngineAppTest {
  protected:
    PageWindowManager& manager() { return frame_->manager(); }
    std::string urlOfTab(int i) {
        // Goes from tab index to page id to record. An empty string comes back when there is no
        // record yet, so a waitUntil that compares URLs just keeps polling instead of failing.
        const PageRecord* r = manager().Page(manager().PageAtTab(i));
        return r ? r->url : std::string();
    }
};

class LinksInNewWindows : public EngineApp {
    // With this setting, even an ordinary link without a target is expected to open a new page
    // window.
    std::string extraSettings() const override { return "LinkInNewWindow=1\n"; }
};

// The large font size keeps each link big enough for a click by clickElement to land on it. Both
// links lead to the same target, and only one has target=_blank.
const QByteArray kLinksPage = "<html><body style='font-size:30px'>"
                              "<a id=blank href='/target.html' target=_blank>blank</a><br>"
                              "<a id=same href='/target.html'>same</a></body></html>";

} // namespace

TEST_F(EngineApp, OnlyProgramPagesReachTheProgram) {
    LocalHttpServer server;
    server.serve("/", "<html><title>web</title><body>web page</body></html>");

    QWebEnginePage* page = load(server.url("/"));
    ASSERT_TRUE(page);
    // A web page must have no bridge object into the program: none of the program's functions, and
    // no qt object.
    EXPECT_EQ(evalMainWorld(page, "typeof window.external.tnExec").toString(), "undefined");
    EXPECT_EQ(evalMainWorld(page, "typeof window.external.addProxy").toString(), "undefined");
    EXPECT_EQ(evalMainWorld(page, "typeof qt").toString(), "undefined");

    page = load("tarnel://resource/index.html");
    ASSERT_TRUE(page);
    EXPECT_EQ(evalMainWorld(page, "typeof window.external.tnExec").toString(), "function");
    // A round trip through the bridge: the answer comes back to the page.
    evalMainWorld(
        page, "window.external.tnIsAdContent('http://a.test/x.gif').then(v => document.title = 'r:' + v)");
    EXPECT_TRUE(waitUntil([&] { return page->title() == "r:false"; }));

    // Web pages cannot load program pages.
    page = load(server.url("/"));
    // A blocked navigation raises no event to wait for. The test lets events run, waits a fixed
    // half second, and then checks that the page is still on http.
    evalMainWorld(page, "location.href = 'tarnel://resource/index.html'");
    QCoreApplication::processEvents();
    waitUntil([] { return false; }, 500);
    EXPECT_EQ(page->url().scheme(), "http");
}

TEST_F(EngineApp, DownloadKeepsBytesAndCancelLeavesNoFile) {
    QByteArray bytes;
    for (int i = 0; i < 300000; ++i)
        bytes.append(static_cast<char>((i * 7919) & 0xFF));
    LocalHttpServer server;
    server.serve("/file.bin", bytes, "application/octet-stream");
    // This route does not finish within the test, so its download is still running when cancel is
    // clicked. The Content-Disposition header names the file, which is how the prompt below tells
    // it apart.
    server.serveStalled("/stall.bin", QByteArray(50000, 'x'), 10'000'000,
                        "Content-Disposition: attachment; filename=stall.bin\r\n");
    server.serve("/",
                 "<html><body><a id=f href='/file.bin'>f</a><a id=s href='/stall.bin'>s</a></body></html>");

    DownloadWindow* downloads = frame_->feature<DownloadFeature>().window();
    ASSERT_TRUE(downloads);
    QString target = QString::fromStdString((dir_ / "got.bin").string());
    QString stalled = QString::fromStdString((dir_ / "stall.bin").string());
    QStringList suggestions;
    // Replaces the save dialog. It records each suggested path and sends the stalled file to its
    // own path and every other file to got.bin.
    downloads->setPathPrompt([&](const QString& suggested) {
        suggestions << suggested;
        return suggested.endsWith("stall.bin") ? stalled : target;
    });
    QString endedPath, endedReason;
    bool endedOk = false;
    int ended = 0;
    // Counts every end, successful or not. The waits below use the count to tell the first
    // download's end from the second's.
    QObject::connect(downloads, &DownloadWindow::downloadEnded,
                     [&](const QString& p, bool ok, const QString& why) {
                         endedPath = p;
                         endedOk = ok;
                         endedReason = why;
                         ++ended;
                     });

    QWebEnginePage* page = load(server.url("/"));
    ASSERT_TRUE(page);
    // Asks the engine for the download directly, so the test does not depend on a link click.
    page->download(QUrl(server.url("/file.bin")), "file.bin");
    ASSERT_TRUE(waitUntil([&] { return ended == 1; }));
    EXPECT_TRUE(endedOk) << endedReason.toStdString();
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);

    bool started = false;
    QObject::connect(downloads, &DownloadWindow::downloadStarted, [&] { started = true; });
    page->download(QUrl(server.url("/stall.bin")), "stall.bin");
    ASSERT_TRUE(waitUntil([&] { return started; }));
    // The second save dialog starts where the first download went.
    ASSERT_EQ(suggestions.size(), 2);
    EXPECT_EQ(QFileInfo(suggestions[1]).absolutePath(), QFileInfo(target).absolutePath());
    waitUntil([] { return false; }, 500); // some bytes arrive
    // Exiting now would cut the download off: the exit question counts it.
    EXPECT_EQ(downloads->runningCount(), 1);
    // busyAtExit reports the running download, so leaving the program at this point would ask the
    // user first.
    EXPECT_TRUE(frame_->feature<DownloadFeature>().busyAtExit());
    // The row's cancel button (the finished row's button is disabled).
    QPushButton* cancel = nullptr;
    // The finished row also has a cancel button, but it is disabled. Only enabled buttons are
    // taken, so the running row's button is the one found.
    for (QPushButton* b : downloads->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("取消") && b->isEnabled())
            cancel = b;
    ASSERT_TRUE(cancel);
    cancel->click();
    ASSERT_TRUE(waitUntil([&] { return ended == 2; }));
    EXPECT_FALSE(endedOk);
    EXPECT_EQ(downloads->runningCount(), 0);
    // A download ended by cancel is reported as failed and leaves no partial file at its target
    // path.
    EXPECT_FALSE(QFile::exists(stalled));
}

TEST_F(EngineApp, TargetBlankLinkOpensAPageWindowAndUndoCloseReopensIt) {
    LocalHttpServer server;
    server.serve("/", kLinksPage);
    server.serve("/target.html", "<html><title>target</title><body>target</body></html>");
    ASSERT_TRUE(load(server.url("/")));
    ASSERT_EQ(manager().TabCount(), 1);

    clickElement(frame_, "blank");
    ASSERT_TRUE(
        waitUntil([&] { return manager().TabCount() == 2 && server.requestCount("/target.html") == 1; }));
    EXPECT_TRUE(waitUntil([&] { return urlOfTab(1) == server.url("/target.html").toStdString(); }));
    EXPECT_EQ(urlOfTab(0), server.url("/").toStdString()); // the opener stays where it was

    // The Window menu lists both pages when it opens.
    QMenu* windows = MenuBuilder::findList(frame_->menuBar(), range::WindowList).menu;
    ASSERT_TRUE(windows);
    // The list is filled when the menu is about to show. Entries at the first id and the next one,
    // with nothing at the third, mean exactly two pages are listed.
    emit windows->aboutToShow();
    EXPECT_TRUE(MenuBuilder::findAction(frame_->menuBar(), PageWindowManager::kWindowListFirstId));
    EXPECT_TRUE(MenuBuilder::findAction(frame_->menuBar(), PageWindowManager::kWindowListFirstId + 1));
    EXPECT_FALSE(MenuBuilder::findAction(frame_->menuBar(), PageWindowManager::kWindowListFirstId + 2));

    // Close the new page, then bring it back from the closed-pages list.
    PageId closing = manager().PageAtTab(1);
    // The test waits for the title before closing, so the closed-pages entry is made with the
    // title and not a blank one.
    ASSERT_TRUE(waitUntil([&] { return manager().Page(closing)->title == "target"; }));
    manager().ActivatePage(closing);
    frame_->runCommand(cmd::Close);
    ASSERT_TRUE(waitUntil([&] { return manager().TabCount() == 1; }));
    ASSERT_FALSE(manager().UndoCloseMenuItems().empty());
    EXPECT_EQ(manager().UndoCloseMenuItems().front().url, server.url("/target.html").toStdString());
    // The closed page is offered in the menu under its title.
    QAction* offered =
        MenuBuilder::findAction(frame_->menuBar(), manager().UndoCloseMenuItems().front().commandId);
    ASSERT_TRUE(offered);
    EXPECT_EQ(offered->text(), QStringLiteral("target"));
    frame_->runCommand(cmd::ReopenClosedPage);
    ASSERT_TRUE(
        waitUntil([&] { return manager().TabCount() == 2 && server.requestCount("/target.html") == 2; }));
    EXPECT_TRUE(manager().UndoCloseMenuItems().empty());
}

TEST_F(LinksInNewWindows, FollowedLinkGoesToANewPageWindow) {
    LocalHttpServer server;
    server.serve("/", kLinksPage);
    server.serve("/target.html", "<html><title>target</title><body>target</body></html>");
    ASSERT_TRUE(load(server.url("/")));

    clickElement(frame_, "same");
    ASSERT_TRUE(
        waitUntil([&] { return manager().TabCount() == 2 && server.requestCount("/target.html") == 1; }));
    EXPECT_EQ(urlOfTab(0), server.url("/").toStdString());
    EXPECT_TRUE(waitUntil([&] { return urlOfTab(1) == server.url("/target.html").toStdString(); }));
}

TEST_F(EngineApp, PagesOpenedInABurstAllLoad) {
    LocalHttpServer server;
    // Eight distinct pages, so request counts can show each one was asked for exactly once.
    for (int i = 0; i < 8; ++i)
        server.serve(QStringLiteral("/p%1").arg(i),
                     QStringLiteral("<html><title>p%1</title>p%1</html>").arg(i).toUtf8());
    server.serve("/w", "<html><title>w</title>w</html>");
    ASSERT_TRUE(load(server.url("/w"))); // a shown, loaded page first
    // Several at once, as an open-all does in one tick, some in the background.
    for (int i = 0; i < 8; ++i)
        manager().OpenUrl(OpenMode::New, OpenKind::Text,
                          server.url(QStringLiteral("/p%1").arg(i)).toStdString(), kNoPage, i % 2 == 0);
    // Loaded: asked for by the engine and no longer busy.
    auto loaded = [&] {
        int n = 0;
        for (CTarnelView* v : frame_->pageViews())
            n += !v->control().busy() && v->page().url.find("/p") != std::string::npos;
        return n;
    };
    EXPECT_TRUE(waitUntil([&] { return loaded() == 8; }, 30000)) << loaded() << " of 8 loaded";
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(server.requestCount(QStringLiteral("/p%1").arg(i)), 1) << i;
}

// Created in SetUpTestSuite, before any fixture SetUp writes the profile. Its address is therefore
// known when extraSettings builds the alias line.
std::unique_ptr<LocalHttpServer> aliasServer;

class TypedAddresses : public EngineApp {
  protected:
    // The alias named home in A0 points to the URL in U0, and both are written into the profile
    // before the program starts.
    std::string extraSettings() const override { return "[Alias]\nA0=home\nU0=" + aliasTarget + "\n"; }

  public:
    static inline std::string aliasTarget;
    static void SetUpTestSuite() {
        aliasServer = std::make_unique<LocalHttpServer>();
        aliasServer->serve("/", "<html><title>start</title></html>");
        aliasServer->serve("/aliased", "<html><title>aliased</title></html>");
        aliasTarget = aliasServer->url("/aliased").toStdString();
    }
    // Stops the shared server after the last test of the suite.
    static void TearDownTestSuite() { aliasServer.reset(); }
};

TEST_F(TypedAddresses, AliasAndEnterLoadTheAliasedPage) {
    // The alias was written before the program started (SetUp), so the server's address is fixed first.
    LocalHttpServer& server = *aliasServer;
    ASSERT_TRUE(load(server.url("/")));
    QComboBox* box = frame_->addressBar();
    box->setEditText(QStringLiteral("home"));
    // Emitting returnPressed does what pressing Enter does in the address box. The typed alias
    // then has to be turned into the aliased URL and requested once.
    emit box->lineEdit()->returnPressed();
    EXPECT_TRUE(waitUntil([&] { return server.requestCount("/aliased") == 1; }));
    // The address it led to is remembered in the address list.
    EXPECT_GE(box->findText(QString::fromStdString(aliasTarget)), 0);
}

TEST_F(EngineApp, OneTitleChangeReachesTheTabAndTheCaptionOnceEach) {
    LocalHttpServer server;
    server.serve("/t.html", "<html><head><title>First</title></head><body>t</body></html>");
    QWebEnginePage* page = load(server.url("/t.html"));
    ASSERT_TRUE(page);
    const PageId id = manager().ActivePage();
    const int tab = manager().FindPageTab(id);
    // Tabs carry their number ("ShowIndex" is on by default).
    const QString number = QString::number(tab + 1) + "-";
    ASSERT_TRUE(waitUntil([&] { return frame_->tabStrip()->tabText(tab) == number + "First"; }));

    // The caption is the frame's own: a maximised page window adds no " - [title]" of its own.
    EXPECT_EQ(frame_->windowTitle(), "First - Tarnel");

    // Counts title notifications for this page only, so changes on other pages cannot raise the
    // count.
    struct TitleCount : PageObserver {
        PageId page = kNoPage;
        int count = 0;
        void titleChanged(PageId p) override { count += p == page; }
    } titles;
    titles.page = id;
    manager().AddObserver(titles);
    int captions = 0;
    // The frame is given as the connection's context, so the lambda is disconnected if the frame
    // goes away before the counter does.
    QObject::connect(frame_, &QWidget::windowTitleChanged, frame_, [&] { ++captions; });

    evalMainWorld(page, "document.title = 'Second'; 1");
    ASSERT_TRUE(waitUntil([&] { return frame_->tabStrip()->tabText(tab) == number + "Second"; }));
    // Runs any further queued notifications first, so a second, duplicate title or caption update
    // would be counted before the checks.
    QCoreApplication::processEvents();
    // The observer lives on the stack and must be removed before the test ends, or the manager
    // would keep a pointer to it after it is gone.
    manager().RemoveObserver(titles);
    EXPECT_EQ(titles.count, 1);
    EXPECT_EQ(captions, 1);
    EXPECT_EQ(frame_->windowTitle(), "Second - Tarnel");
    // The tab draws the record: nothing else holds the title.
    EXPECT_EQ(manager().Page(id)->title, "Second");
}
