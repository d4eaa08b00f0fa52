// The browser as a child process ended by the system: termination signals run the exit path without
// questions, a second signal ends it at once, and the running mark is the last thing an exit writes.
#include "app/qt/TarnelApp.h"
#include "lists/PageLists.h"
#include "main/qt/Composition.h"
#include "platform/ProfileFile.h"
#include "support/TempDir.h"
#include "support/qt/EngineAppTest.h"
#include "support/qt/LocalHttpServer.h"

#include <QApplication>
#include <QDialog>
#include <QProcess>
#include <QTimer>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>

using namespace tarnel;
using tarnel::test::LocalHttpServer;
using tarnel::test::TempDir;
using tarnel::test::waitUntil;

namespace {

class Termination : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* p : {"/a.html", "/b.html", "/c.html"})
            server_.serve(p, QByteArray("<html><head><title>") + p + "</title></head><body>x</body></html>");
        TempDir::writeFile(dir_ / "User" / "Tarnel.ini",
                           "[Settings]\nConfirmExit=1\nConfirmExitDowning=1\n"
                           "StartupMode=0\nZoomed=0\nWidth=700\nHeight=500\nForbidMult=0\n");
    }
    void TearDown() override {
        if (child_.state() != QProcess::NotRunning) {
            child_.kill();
            child_.waitForFinished();
        }
    }
    // Starts the browser with the three pages and waits until their periodic copy holds all three.
    void start(QStringList options) {
        options << QString::fromStdString(dir_.path().string()) << server_.url("/a.html")
                << server_.url("/b.html") << server_.url("/c.html");
        child_.start(QStringLiteral(TARNEL_CRASH_CHILD), options);
        ASSERT_TRUE(child_.waitForStarted());
        ASSERT_TRUE(waitUntil([&] { return LoadPageList(user("Visiting.ini")).size() == 3; }, 60000))
            << child_.readAllStandardError().toStdString();
    }
    // Waits with the event loop running, so the server goes on answering.
    bool finishedWithin(int ms) {
        return waitUntil([&] { return child_.state() == QProcess::NotRunning; }, ms);
    }
    void signal(int sig) { ::kill(static_cast<pid_t>(child_.processId()), sig); }
    std::filesystem::path user(const char* name) const { return dir_ / "User" / name; }
    int running() const { return ProfileFile(user("Tarnel.ini")).readInt("Settings", "Running", -1); }
    std::vector<std::string> lastVisit() const {
        std::vector<std::string> urls;
        for (const PageListEntry& e : LoadPageList(user("LastVisit.ini")))
            urls.push_back(e.url);
        return urls;
    }
    std::vector<std::string> threePages() const {
        return {server_.url("/a.html").toStdString(), server_.url("/b.html").toStdString(),
                server_.url("/c.html").toStdString()};
    }
    // Files a killed atomic write leaves behind.
    std::vector<std::string> temporaryFiles() const {
        std::vector<std::string> found;
        for (const auto& e : std::filesystem::directory_iterator(dir_ / "User"))
            if (e.path().filename().string().find(".tmp-") != std::string::npos)
                found.push_back(e.path().filename().string());
        return found;
    }

    TempDir dir_;
    LocalHttpServer server_;
    QProcess child_;
};

} // namespace

TEST_F(Termination, EachSignalRunsTheExitPathWithoutQuestions) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sig);
        for (const char* name : {"LastVisit.ini", "Visiting.ini"})
            std::filesystem::remove(user(name));
        start({QStringLiteral("--size=900x650")});
        ASSERT_EQ(running(), 1);
        signal(sig);
        // Exit asks for confirmation here; a signal asks nothing and ends in time.
        ASSERT_TRUE(finishedWithin(5000)) << child_.readAllStandardError().toStdString();
        EXPECT_EQ(child_.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child_.exitCode(), 0);
        EXPECT_EQ(running(), 0); // so the next start offers no recovery
        EXPECT_EQ(lastVisit(), threePages());
        // A value only the exit path saves: the window's size, changed after the start.
        // The outer width it saves includes the window frame.
        const int width = ProfileFile(user("Tarnel.ini")).readInt("Settings", "Width", 0);
        EXPECT_GE(width, 900);
        EXPECT_LT(width, 950);
    }
}

TEST_F(Termination, SecondSignalDuringASlowExitEndsAtOnceWithEveryFileWhole) {
    start({QStringLiteral("--exit-delay=4000")});
    const std::string settingsBefore = TempDir::readFile(user("Tarnel.ini"));
    signal(SIGTERM);
    // The first stage (window state) has written; the exit now pauses before the lists.
    ASSERT_FALSE(finishedWithin(800));
    signal(SIGTERM);
    ASSERT_TRUE(finishedWithin(1500));
    EXPECT_EQ(child_.exitCode(), 128 + SIGTERM);
    EXPECT_TRUE(temporaryFiles().empty());
    // The run did not end its exit, so it still reads as unfinished and its pages stay on offer.
    EXPECT_EQ(running(), 1);
    EXPECT_EQ(LoadPageList(user("Visiting.ini")).size(), 3u);
    EXPECT_NE(TempDir::readFile(user("Tarnel.ini")), settingsBefore); // the first stage's write is whole
}

TEST_F(Termination, ASecondIndependentInstanceLeavesTheFirstsFilesAlone) {
    start({});
    // The first has exited once before, so there is a last visit of its own to keep.
    const std::string lastVisitBefore = "[LastVisit]\nurl0=http://first.example/\n";
    TempDir::writeFile(user("LastVisit.ini"), lastVisitBefore);
    const std::string visitingBefore = TempDir::readFile(user("Visiting.ini"));

    bool offered = false;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            offered = true;
            d->reject();
        }
    });
    watcher.start(50);
    {
        CommandLine cl;
        cl.profileDir = dir_.path().string();
        CTarnelApp second(cl, makeMainFrame);
        ASSERT_TRUE(second.InitInstance());
        EXPECT_FALSE(second.firstInstance());
        waitUntil([] { return false; }, 2500); // start-up offers, frame ticks
        second.mainFrame()->closeUnattended();
        second.ExitInstance();
    }
    EXPECT_FALSE(offered) << "the running first instance's pages were offered as a crash";
    EXPECT_EQ(running(), 1);
    EXPECT_EQ(TempDir::readFile(user("LastVisit.ini")), lastVisitBefore);
    EXPECT_EQ(TempDir::readFile(user("Visiting.ini")), visitingBefore);
}

TEST_F(Termination, KilledTheMomentTheRunningMarkClearsTheSessionIsSaved) {
    start({QStringLiteral("--exit-delay=300")});
    signal(SIGTERM);
    ASSERT_TRUE(waitUntil([&] { return running() == 0; }, 10000));
    signal(SIGKILL);
    ASSERT_TRUE(finishedWithin(5000));
    EXPECT_EQ(lastVisit(), threePages());
}
