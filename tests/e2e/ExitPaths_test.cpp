// The exit path without questions (a termination signal, the session's end): nothing is asked, running
// downloads end without leaving their partial files, and what an exit saves is saved.
#include "app/SettingsStore.h"
#include "app/qt/TarnelApp.h"
#include "frame/PageWindowManager.h"
#include "frame/qt/MainFrame.h"
#include "lists/PageLists.h"
#include "platform/ProfileFile.h"
#include "support/qt/EngineAppTest.h"
#include "support/qt/LocalHttpServer.h"
#include "tools/qt/DownloadFeature.h"
#include "tools/qt/DownloadWindow.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QTimer>
#include <QWebEnginePage>
#include <gtest/gtest.h>

using namespace tarnel;
using tarnel::test::LocalHttpServer;
using tarnel::test::waitUntil;

namespace {

class ExitPaths : public tarnel::test::EngineAppTest {
  protected:
    void SetUp() override {
        EngineAppTest::SetUp();
        // Both exit questions on: a path that asked anything would be caught by the watcher.
        app_->settings().set(SettingKey::ConfirmExit, 1);
        app_->settings().set(SettingKey::ConfirmExitDowning, 1);
        connect();
    }
    void connect() {
        QObject::connect(&watcher_, &QTimer::timeout, [this] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                asked_ = true;
                d->reject();
            }
        });
        watcher_.start(50);
    }
    QTimer watcher_;
    bool asked_ = false;
};

} // namespace

TEST_F(ExitPaths, UnattendedExitCancelsRunningDownloadsAndAsksNothing) {
    LocalHttpServer server;
    server.serveStalled("/stall.bin", QByteArray(50000, 'x'), 10'000'000,
                        "Content-Disposition: attachment; filename=stall.bin\r\n");
    server.serve("/", "<html><body>page</body></html>");
    const QDir folder(QString::fromStdString((dir_ / "downloads").string()));
    folder.mkpath(".");
    DownloadWindow* downloads = frame_->feature<DownloadFeature>().window();
    downloads->setPathPrompt([&](const QString&) { return folder.filePath("stall.bin"); });
    bool started = false;
    QObject::connect(downloads, &DownloadWindow::downloadStarted, [&] { started = true; });
    QWebEnginePage* page = load(server.url("/"));
    ASSERT_TRUE(page);
    page->download(QUrl(server.url("/stall.bin")), "stall.bin");
    ASSERT_TRUE(waitUntil([&] { return started; }));
    ASSERT_TRUE(waitUntil([&] { return !folder.entryList(QDir::Files).isEmpty(); }, 5000));

    frame_->closeUnattended();
    EXPECT_FALSE(asked_);
    EXPECT_EQ(ProfileFile(dir_ / "User" / "Tarnel.ini").readInt("Settings", "Running", -1), 0);
    // The engine removes what it was writing once the cancel reaches it.
    EXPECT_TRUE(waitUntil([&] { return folder.entryList(QDir::Files).isEmpty(); }, 5000))
        << folder.entryList(QDir::Files).join(' ').toStdString();
    frame_ = nullptr;
}

TEST_F(ExitPaths, SessionEndSavesEverythingAndLeavesTheWindowUp) {
    LocalHttpServer server;
    server.serve("/a.html", "<html><title>A</title>a</html>");
    ASSERT_TRUE(load(server.url("/a.html")));
    frame_->commitSession();
    EXPECT_FALSE(asked_);
    EXPECT_TRUE(frame_->isVisible());
    EXPECT_EQ(ProfileFile(dir_ / "User" / "Tarnel.ini").readInt("Settings", "Running", -1), 0);
    const std::vector<PageListEntry> saved = LoadPageList(dir_ / "User" / "LastVisit.ini");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].url, server.url("/a.html").toStdString());
    // What follows the commit (the window closed by the session) asks nothing either.
    frame_->close();
    EXPECT_FALSE(asked_);
    frame_ = nullptr;
}
