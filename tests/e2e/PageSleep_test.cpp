// Pages nobody looks at go to sleep: frozen, then discarded, and back when their tab is clicked.
#include "app/SettingsStore.h"
#include "app/qt/TarnelApp.h"
#include "base/CommandIds.h"
#include "frame/PageWindowManager.h"
#include "frame/qt/ChildFrame.h"
#include "frame/qt/MainFrame.h"
#include "frame/qt/TabBar.h"
#include "support/qt/EngineAppTest.h"
#include "tools/qt/DownloadFeature.h"
#include "tools/qt/DownloadWindow.h"
#include "support/qt/LocalHttpServer.h"
#include "view/qt/WebEngineControl.h"

#include <QAction>
#include <QDir>
#include <QUrl>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWindow>
#include <gtest/gtest.h>

using namespace tarnel;
using tarnel::test::evalMainWorld;
using tarnel::test::LocalHttpServer;
using tarnel::test::waitUntil;

namespace {

class PageSleepApp : public tarnel::test::EngineAppTest {
  protected:
    void SetUp() override {
        // A clock in the page: the longest pause between two of its ticks shows how long it stood still.
        server_.serve("/clock.html", "<html><title>Clock</title><body style='height:5000px'><script>"
                                     "var last = Date.now(); window.maxGap = 0;"
                                     "setInterval(function () { var t = Date.now();"
                                     " maxGap = Math.max(maxGap, t - last); last = t; }, 50);"
                                     "</script><input id=field></body></html>");
        server_.serve("/other.html", "<html><title>Other</title><body>other</body></html>");
        EngineAppTest::SetUp();
    }
    std::string extraSettings() const override { return "[PageSleep]\n" + sleep_; }

    PageWindowManager& m() { return frame_->manager(); }
    // The clock page, then another page in front of it; returns the clock's page id.
    PageId clockBehindAnother(const QString& beforeLeaving = {}) {
        QWebEnginePage* engine = load(server_.url("/clock.html"));
        if (!engine)
            return kNoPage;
        const PageId clock = m().ActivePage();
        if (!beforeLeaving.isEmpty())
            evalMainWorld(engine, beforeLeaving);
        m().OpenUrl(OpenMode::New, OpenKind::Text, server_.url("/other.html").toStdString(), kNoPage, true);
        if (!waitUntil([&] {
                const PageRecord* r = m().Page(m().ActivePage());
                return m().ActivePage() != clock && m().TabCount() == 2 && r && r->title == "Other";
            }))
            return kNoPage;
        return clock;
    }
    // A click on the page's tab, as a person brings it back.
    void clickTab(PageId page) {
        CTabBar* tabs = frame_->findChild<CTabBar*>();
        for (int i = 0; i < m().TabCount(); ++i)
            if (m().PageAtTab(i) == page)
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
    }
    int sleepOf(PageId page) { return m().Page(page) ? m().Page(page)->sleep : -1; }

    LocalHttpServer server_;
    std::string sleep_ = "FreezeAfter=1\nDiscardAfter=0\n";
};

class DiscardSoon : public PageSleepApp {
  protected:
    void SetUp() override {
        sleep_ = "FreezeAfter=0\nDiscardAfter=1\n";
        PageSleepApp::SetUp();
    }
};

} // namespace

TEST_F(PageSleepApp, AFrozenPageStandsStillAndRunsAgainWhenItsTabIsClicked) {
    const PageId clock = clockBehindAnother();
    ASSERT_NE(clock, kNoPage);
    ASSERT_TRUE(waitUntil([&] { return sleepOf(clock) == 1; }, 10000));
    QWebEnginePage* engine = frame_->page(clock)->control().page();
    EXPECT_EQ(engine->lifecycleState(), QWebEnginePage::LifecycleState::Frozen);
    QTest::qWait(2500);
    EXPECT_EQ(sleepOf(clock), 1); // never discarded: that step is off
    clickTab(clock);
    ASSERT_TRUE(waitUntil([&] { return m().ActivePage() == clock && sleepOf(clock) == 0; }, 5000));
    EXPECT_EQ(engine->lifecycleState(), QWebEnginePage::LifecycleState::Active);
    // Its timers did not run while frozen (a hidden page's timers still run about once a second), and run now.
    EXPECT_GE(evalMainWorld(engine, "maxGap").toInt(), 2400);
    const int before = evalMainWorld(engine, "last").toLongLong() % 1000000000;
    QTest::qWait(300);
    EXPECT_NE(evalMainWorld(engine, "last").toLongLong() % 1000000000, before);
}

TEST_F(DiscardSoon, ADiscardedPageComesBackAtItsScrollPosition) {
    // Scrolled while in front, then left behind.
    const PageId clock = clockBehindAnother("scrollTo(0, 1500); window.origin0 = performance.timeOrigin; 1");
    ASSERT_NE(clock, kNoPage);
    QWebEnginePage* engine = frame_->page(clock)->control().page();
    const double born = evalMainWorld(engine, "origin0").toDouble();
    ASSERT_TRUE(waitUntil([&] { return sleepOf(clock) == 2; }, 10000));
    EXPECT_EQ(engine->lifecycleState(), QWebEnginePage::LifecycleState::Discarded);
    EXPECT_EQ(m().TabCount(), 2); // its tab stays
    clickTab(clock);
    // A new document (loaded again), at the place it was left.
    ASSERT_TRUE(waitUntil([&] {
        return sleepOf(clock) == 0 && evalMainWorld(engine, "document.readyState").toString() == "complete" &&
               evalMainWorld(engine, "performance.timeOrigin").toDouble() > born &&
               evalMainWorld(engine, "scrollY").toInt() == 1500;
    }, 10000)) << sleepOf(clock) << " " << evalMainWorld(engine, "scrollY").toInt();
}

TEST_F(DiscardSoon, TextTypedIntoAFormKeepsThePageAwake) {
    ASSERT_TRUE(load(server_.url("/clock.html")));
    const PageId clock = m().ActivePage();
    QWebEnginePage* engine = frame_->page(clock)->control().page();
    // Text in the field that the form never sent (as typing leaves it: the value differs from the markup's).
    evalMainWorld(engine, "document.getElementById('field').value = 'draft'; 1");
    m().OpenUrl(OpenMode::New, OpenKind::Text, server_.url("/other.html").toStdString(), kNoPage, true);
    ASSERT_TRUE(waitUntil([&] { return m().ActivePage() != clock; }));
    QTest::qWait(3000);
    EXPECT_EQ(sleepOf(clock), 0);
    EXPECT_EQ(engine->lifecycleState(), QWebEnginePage::LifecycleState::Active);
}

TEST_F(PageSleepApp, APageKeptAliveFromTheTabMenuNeverSleeps) {
    ASSERT_TRUE(load(server_.url("/clock.html")));
    const PageId clock = m().ActivePage();
    CTabBar* tabs = frame_->findChild<CTabBar*>();
    QTest::mouseClick(tabs, Qt::RightButton, {}, tabs->tabRect(0).center());
    QMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }, 3000));
    QAction* keep = nullptr;
    for (QAction* a : menu->actions())
        if (a->data().toInt() == cmd::KeepAliveTab)
            keep = a;
    ASSERT_TRUE(keep && keep->isEnabled() && !keep->isChecked());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(keep).center());
    EXPECT_TRUE(m().Page(clock)->keepAlive);
    m().OpenUrl(OpenMode::New, OpenKind::Text, server_.url("/other.html").toStdString(), kNoPage, true);
    ASSERT_TRUE(waitUntil([&] { return m().ActivePage() != clock; }));
    QTest::qWait(2500);
    EXPECT_EQ(sleepOf(clock), 0);
}

TEST_F(DiscardSoon, APageDownloadingStaysAwake) {
    server_.serveStalled("/stall.bin", QByteArray(50000, 'x'), 10'000'000,
                         "Content-Disposition: attachment; filename=stall.bin\r\n");
    const QDir folder(QString::fromStdString((dir_ / "downloads").string()));
    folder.mkpath(".");
    DownloadWindow* downloads = frame_->feature<DownloadFeature>().window();
    downloads->setPathPrompt([&](const QString&) { return folder.filePath("stall.bin"); });
    bool started = false;
    QObject::connect(downloads, &DownloadWindow::downloadStarted, [&] { started = true; });
    QWebEnginePage* engine = load(server_.url("/clock.html"));
    ASSERT_TRUE(engine);
    const PageId clock = m().ActivePage();
    engine->download(QUrl(server_.url("/stall.bin")), "stall.bin");
    ASSERT_TRUE(waitUntil([&] { return started; }));
    m().OpenUrl(OpenMode::New, OpenKind::Text, server_.url("/other.html").toStdString(), kNoPage, true);
    ASSERT_TRUE(waitUntil([&] { return m().ActivePage() != clock; }));
    QTest::qWait(3000);
    EXPECT_EQ(sleepOf(clock), 0);
    // Once the download is gone, the page goes to sleep like any other.
    downloads->cancelRunning();
    EXPECT_TRUE(waitUntil([&] { return sleepOf(clock) == 2; }, 10000));
}
