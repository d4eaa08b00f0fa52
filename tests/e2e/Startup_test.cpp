// The real program against pages served by the test itself on 127.0.0.1.
#include "platform/ProfileFile.h"
#include "support/TempDir.h"
#include "support/qt/LocalHttpServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

using tarnel::ProfileFile;
using tarnel::test::LocalHttpServer;
using tarnel::test::TempDir;

namespace {

const QByteArray kBluePage =
    "<html><head><meta charset='utf-8'><title>蓝色页面</title></head>"
    "<body style='margin:0;background:#2050c0'><h1 style='color:white'>你好</h1></body></html>";

QString str(const std::filesystem::path& p) {
    return QString::fromStdString(p.string());
}

// Runs events (so the test's server answers) until the process ends or the time is up.
bool waitFor(QProcess& p, int ms) {
    QElapsedTimer t;
    t.start();
    while (p.state() != QProcess::NotRunning && t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        p.waitForFinished(20);
    }
    return p.state() == QProcess::NotRunning;
}

bool waitUntil(const std::function<bool()>& cond, int ms) {
    QElapsedTimer t;
    t.start();
    while (!cond() && t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
    return cond();
}

void start(QProcess& p, const QStringList& args) {
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral(TARNEL_EXE), args);
    ASSERT_TRUE(p.waitForStarted());
}

} // namespace

TEST(Startup, ScreenshotOfAServedPageOnAFreshProfile) {
    LocalHttpServer server;
    server.serve("/", kBluePage);
    TempDir dir;
    auto shot = dir / "out.png";
    QProcess p;
    start(p, {"--profile", str(dir.path()), "--screenshot", str(shot), server.url("/")});
    ASSERT_TRUE(waitFor(p, 60000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(server.requestCount("/"), 1);

    QImage img(str(shot));
    ASSERT_FALSE(img.isNull());
    // The page area (lower middle of the window) shows the page's colour.
    QColor c = img.pixelColor(img.width() / 2, img.height() * 2 / 3);
    EXPECT_NEAR(c.red(), 0x20, 8);
    EXPECT_NEAR(c.green(), 0x50, 8);
    EXPECT_NEAR(c.blue(), 0xc0, 8);

    // The fresh profile got its folders and the start-up default files; the clean exit stored its state.
    EXPECT_TRUE(std::filesystem::is_directory(dir / "User"));
    for (const char* f : {"Tarnel.ini", "SearchEngine.ini", "Filter.ini", "DownManager.ini",
                          "CollectorScript.txt", "Proxy.ini"})
        EXPECT_TRUE(std::filesystem::exists(dir / "User" / f)) << f;
    EXPECT_FALSE(std::filesystem::exists(dir / "User" / "FormData.ini"));
    ProfileFile ini(dir / "User" / "Tarnel.ini");
    EXPECT_EQ(ini.readInt("Settings", "Running", -1), 0);
    EXPECT_TRUE(ini.hasKey("Settings", "Zoomed"));
    EXPECT_EQ(ini.readInt("Settings", "EnableFilter", -1), 15);
    EXPECT_TRUE(ini.hasKey("Bands", "Status"));
}

TEST(Startup, FailedLoadStillWritesThePictureAndFails) {
    TempDir dir;
    auto shot = dir / "out.png";
    QProcess p;
    // Nothing listens on port 9 of this machine.
    start(p, {"--profile", str(dir.path()), "--screenshot", str(shot), "http://127.0.0.1:9/"});
    ASSERT_TRUE(waitFor(p, 60000));
    EXPECT_NE(p.exitCode(), 0);
    EXPECT_FALSE(QImage(str(shot)).isNull());
}

TEST(Startup, ComponentSwitchesEndQuietly) {
    TempDir dir;
    for (const char* sw : {"/RegServer", "-UnregServer", "-Embedding", "/automation"}) {
        QProcess p;
        start(p, {"--profile", str(dir.path()), sw});
        ASSERT_TRUE(waitFor(p, 20000)) << sw;
        EXPECT_EQ(p.exitCode(), 0) << sw;
        EXPECT_FALSE(std::filesystem::exists(dir / "User")) << sw; // nothing was started
    }
}

TEST(Startup, SecondStartHandsItsAddressToTheRunningInstance) {
    LocalHttpServer server;
    server.serve("/", kBluePage);
    server.serve("/second", "<html><title>second</title><body>second</body></html>");
    TempDir dir;
    TempDir::writeFile(dir / "User" / "Tarnel.ini", "[Settings]\nConfirmExit=0\nForbidMult=1\n");
    QProcess first;
    start(first, {"--profile", str(dir.path()), server.url("/")});
    ProfileFile ini(dir / "User" / "Tarnel.ini");
    ASSERT_TRUE(waitUntil([&] { return server.requestCount("/") == 1; }, 30000));
    ASSERT_EQ(ini.readInt("Settings", "Running", 0), 1);

    // A relative .url file is resolved by the running instance after the sender made its path absolute.
    TempDir::writeFile(dir / "link.URL",
                       "[InternetShortcut]\r\nURL=" + server.url("/second").toStdString() + "\r\n");
    QProcess second;
    second.setWorkingDirectory(str(dir.path()));
    start(second, {"--profile", str(dir.path()), "link.URL"});
    ASSERT_TRUE(waitFor(second, 20000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(waitUntil([&] { return server.requestCount("/second") == 1; }, 20000));
    EXPECT_EQ(first.state(), QProcess::Running);

    // With "ForbidMult" a start without an address only brings the running window forward.
    QProcess third;
    start(third, {"--profile", str(dir.path())});
    ASSERT_TRUE(waitFor(third, 20000));
    EXPECT_EQ(third.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_EQ(server.requestCount("/"), 1);

    first.terminate();
    waitFor(first, 10000);
    if (first.state() != QProcess::NotRunning)
        first.kill();
    first.waitForFinished();

    // The killed instance's lock does not turn the next start into a second instance.
    QProcess again;
    start(again, {"--profile", str(dir.path()), "--screenshot", str(dir / "again.png"), server.url("/")});
    ASSERT_TRUE(waitFor(again, 60000));
    EXPECT_EQ(again.exitCode(), 0);
    EXPECT_EQ(server.requestCount("/"), 2);
}
