// Pages nobody looks at go to sleep: frozen, then discarded, and back when their tab is clicked.
#include "app/SettingsStore.h"
#include "app/qt/TarnelApp.h"
#include "base/CommandIds.h"
#include "frame/PageWindowManager.h"
#include "frame/qt/ChildFrame.h"
#include "frame/qt/MainFrame.h"
#include "frame/qt/TabBar.h"
#include "support/TempDir.h"
#include "support/qt/EngineAppTest.h"
#include "support/qt/LocalHttpServer.h"
#include "tools/qt/DownloadFeature.h"
#include "tools/qt/DownloadWindow.h"
#include "view/qt/WebEngineControl.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QTest>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWindow>
#include <gtest/gtest.h>

using namespace tarnel;
using tarnel::test::clickElement;
using tarnel::test::evalMainWorld;
using tarnel::test::LocalHttpServer;
using tarnel::test::waitUntil;

namespace {

// Fixture that serves a clock page and a plain page, and writes sleep_ into the settings under a
// [PageSleep] section. Per the tests, a page's sleep value is 0 when awake, 1 when frozen (engine
// state Frozen) and 2 when discarded (engine state Discarded). A zero FreezeAfter or DiscardAfter
// turns that step off.
class PageSleepApp : public tarnel::test::EngineAppTest {
  protected:
    // The routes are registered before the base SetUp runs, so they already exist when the app
    // starts. Derived fixtures set sleep_ before calling this, because extraSettings reads it.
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
    // Only the keys in sleep_ follow the header, so anything a subclass puts before this string
    // stays in the section above it.
    std::string extraSettings() const override { return "[PageSleep]\n" + sleep_; }

    PageWindowManager& m() { return frame_->manager(); }
    // The clock page, then another page in front of it; returns the clock's page id.
    PageId clockBehindAnother(const QString& beforeLeaving = {}) {
        // A failed load returns kNoPage, which is why every caller asserts the id before using it.
        QWebEnginePage* engine = load(server_.url("/clock.html"));
        if (!engine)
            return kNoPage;
        const PageId clock = m().ActivePage();
        // The script runs while the clock is still in front, so it can scroll it or record values
        // to compare later.
        if (!beforeLeaving.isEmpty())
            evalMainWorld(engine, beforeLeaving);
        // The last argument set to true brings the new page to the front, leaving the clock behind
        // it.
        m().OpenUrl(OpenMode::New, OpenKind::Text, server_.url("/other.html").toStdString(), kNoPage, true);
        // This waits for two tabs with the new page active and titled "Other". That proves the
        // clock is behind and the other page has finished loading.
        if (!waitUntil([&] {
                const PageRecord* r = m().Page(m().ActivePage());
                return m().ActivePage() != clock && m().TabCount() == 2 && r && r->title == "Other";
            }))
            return kNoPage;
        return clock;
    }
    // A click on the page's tab, as a person brings it back.
    void clickTab(PageId page) {
        // Tab indexes are mapped to page ids through PageAtTab. A page with no tab gets no click.
        CTabBar* tabs = frame_->findChild<CTabBar*>();
        for (int i = 0; i < m().TabCount(); ++i)
            if (m().PageAtTab(i) == page)
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
    }
    // Returns -1 for an unknown id, so a vanished page never matches 0, 1 or 2.
    int sleepOf(PageId page) { return m().Page(page) ? m().Page(page)->sleep : -1; }

    LocalHttpServer server_;
    // Freezing is on and discarding is off.
    std::string sleep_ = "FreezeAfter=1\nDiscardAfter=0\n";
};

class DiscardSoon : public PageSleepApp {
  protected:
    void SetUp() override {
        // Freezing is off, so a page left behind goes straight to being discarded.
        sleep_ = "FreezeAfter=0\nDiscardAfter=1\n";
        PageSleepApp::SetUp();
    }
};

// A last visit of 200 pages restored at start-up, the 121st in front; sleeping itself is off.
class Restore200 : public PageSleepApp {
  protected:
    // kFront is zero-based, so index 120 is the 121st page. The tab after it, index 121, loads the
    // title "Loaded 121".
    static constexpr int kPages = 200, kFront = 120;
    void SetUp() override {
        // The file holds the active index, then one name and one url per page. For example, i = 0
        // gives "name0=Page 0" and "url0=<server>/p0.html".
        std::string visit = "[LastVisit]\nactive=" + std::to_string(kFront) + "\n";
        for (int i = 0; i < kPages; ++i) {
            const QString path = QStringLiteral("/p%1.html").arg(i);
            // A served title of "Loaded i" differs from the stored name "Page i". That lets the
            // test tell a page fetched from the server from one still showing its saved title.
            server_.serve(path,
                          QStringLiteral("<html><title>Loaded %1</title>page %1</html>").arg(i).toUtf8());
            visit += "name" + std::to_string(i) + "=Page " + std::to_string(i) + "\nurl" + std::to_string(i) +
                     "=" + server_.url(path).toStdString() + "\n";
        }
        // Written before the app starts, so the start-up restore reads it.
        tarnel::test::TempDir::writeFile(dir_ / "User" / "LastVisit.ini", visit);
        // Both steps are zero, so no page falls asleep by timer. Any sleeping seen here comes from
        // the restore itself.
        sleep_ = "FreezeAfter=0\nDiscardAfter=0\n";
        PageSleepApp::SetUp();
    }
    // StartupMode=3 goes ahead of the [PageSleep] header, so it stays out of that section.
    std::string extraSettings() const override { return "StartupMode=3\n" + PageSleepApp::extraSettings(); }
};

} // namespace

TEST_F(Restore200, ARestoredLastVisitLoadsOnlyThePageInFrontAndTheRestOnTheirFirstClick) {
    // The condition needs all 200 tabs and exactly one request for the front page's url.
    ASSERT_TRUE(
        waitUntil([&] { return m().TabCount() == kPages && server_.requestCount("/p120.html") == 1; }));
    EXPECT_EQ(m().ActivePage(), m().PageAtTab(kFront));
    // A second's pause gives any stray page loads time to reach the server before requests are
    // counted.
    QTest::qWait(1000);
    // Only the front page's single request may match the "/p" prefix.
    EXPECT_EQ(server_.requestCountWithPrefix("/p"), 1);
    // Every other page keeps its tab, its stored title and its place, asleep.
    CTabBar* tabs = frame_->findChild<CTabBar*>();
    for (int i = 0; i < kPages; ++i) {
        const PageRecord* r = m().Page(m().PageAtTab(i));
        ASSERT_TRUE(r);
        // Every tab except the front one is restored discarded (2) without being fetched.
        EXPECT_EQ(r->sleep, i == kFront ? 0 : 2) << i;
        if (i != kFront) {
            EXPECT_EQ(r->title, "Page " + std::to_string(i));
        }
    }
    // A click on the tab after the one in front loads that page, and only that one.
    const PageId next = m().PageAtTab(kFront + 1);
    // The tab must have a real rectangle, or clickTab would click an empty point.
    ASSERT_TRUE(tabs->tabRect(kFront + 1).isValid());
    clickTab(next);
    EXPECT_TRUE(waitUntil([&] {
        const PageRecord* r = m().Page(next);
        return m().ActivePage() == next && r && r->sleep == 0 && r->title == "Loaded 121";
    }));
    // One more request, and only for the clicked page.
    EXPECT_EQ(server_.requestCountWithPrefix("/p"), 2);
}

TEST_F(PageSleepApp, OnlyThePageInFrontIsShownToTheEngineAfterOpeningAndAfterAClickOnATab) {
    for (const char* path : {"/a.html", "/b.html", "/c.html"})
        server_.serve(path, QByteArray("<html><title>") + path + "</title>" + path + "</html>");
    std::vector<PageId> pages;
    for (const char* path : {"/a.html", "/b.html", "/c.html"}) {
        m().OpenUrl(OpenMode::New, OpenKind::Text, server_.url(path).toStdString(), kNoPage, true);
        ASSERT_TRUE(waitUntil([&] {
            const PageRecord* r = m().Page(m().ActivePage());
            return r && r->title == path;
        }));
        pages.push_back(m().ActivePage());
    }
    // Reads document.visibilityState in each page's main world. It is true only when the front
    // page reports "visible" and every other page reports "hidden".
    auto shownOnly = [&](PageId front) {
        for (PageId p : pages) {
            CChildFrame* c = frame_->page(p);
            const QString state = evalMainWorld(c->control().page(), "document.visibilityState").toString();
            if (state != (p == front ? "visible" : "hidden"))
                return false;
        }
        return true;
    };
    // The page opened last is in front and shown; the two before it are hidden.
    EXPECT_TRUE(waitUntil([&] { return shownOnly(pages[2]); }));
    // Clicking the first tab must hide the page opened last and show the first one.
    clickTab(pages[0]);
    EXPECT_TRUE(waitUntil([&] { return m().ActivePage() == pages[0] && shownOnly(pages[0]); }));
}

TEST_F(PageSleepApp, PagesOpenedBehindLeaveThePageInFrontAlone) {
    QWebEnginePage* front = load(server_.url("/clock.html"));
    ASSERT_TRUE(front);
    const PageId frontId = m().ActivePage();
    // The tab bar appears with the second page and takes some height once; count from there.
    m().OpenUrl(OpenMode::New, OpenKind::Text, server_.url("/other.html").toStdString(), kNoPage, false);
    ASSERT_TRUE(waitUntil([&] { return m().TabCount() == 2; }));
    // The pause lets the tab bar's one-time height change settle before the baseline size is
    // taken.
    QTest::qWait(300);
    const QString size = evalMainWorld(front, "innerWidth + 'x' + innerHeight").toString();
    // The resize counter is installed only after the baseline, so the tab bar's own resize is not
    // counted. The trailing "1" gives the script a plain value to return.
    evalMainWorld(front, "window.resizes = 0; addEventListener('resize', function () { resizes++; }); 1");
    for (int i = 0; i < 4; ++i)
        m().OpenUrl(OpenMode::New, OpenKind::Text, server_.url("/other.html").toStdString(), kNoPage, false);
    ASSERT_TRUE(waitUntil([&] { return m().TabCount() == 6; }));
    QTest::qWait(500);
    EXPECT_EQ(m().ActivePage(), frontId);
    // Four more pages opened behind must not resize the front page even once.
    EXPECT_EQ(evalMainWorld(front, "resizes").toInt(), 0);
    EXPECT_EQ(evalMainWorld(front, "innerWidth + 'x' + innerHeight").toString(), size);
    EXPECT_EQ(evalMainWorld(front, "document.visibilityState").toString(), "visible");
}

TEST_F(PageSleepApp, AFrozenPageStandsStillAndRunsAgainWhenItsTabIsClicked) {
    const PageId clock = clockBehindAnother();
    ASSERT_NE(clock, kNoPage);
    // The wait runs up to ten seconds for the freeze to happen.
    ASSERT_TRUE(waitUntil([&] { return sleepOf(clock) == 1; }, 10000));
    QWebEnginePage* engine = frame_->page(clock)->control().page();
    EXPECT_EQ(engine->lifecycleState(), QWebEnginePage::LifecycleState::Frozen);
    // It stays frozen for 2.5 seconds. With discarding off, it must still be at 1 afterwards.
    QTest::qWait(2500);
    EXPECT_EQ(sleepOf(clock), 1); // never discarded: that step is off
    clickTab(clock);
    ASSERT_TRUE(waitUntil([&] { return m().ActivePage() == clock && sleepOf(clock) == 0; }, 5000));
    EXPECT_EQ(engine->lifecycleState(), QWebEnginePage::LifecycleState::Active);
    // Its timers did not run while frozen (a hidden page's timers still run about once a second), and run
    // now.
    EXPECT_GE(evalMainWorld(engine, "maxGap").toInt(), 2400);
    // Date.now() is far beyond int range, so the value is reduced modulo 1e9 to fit in an int.
    // Ticks come every 50 ms, so after 300 ms the reduced value must differ.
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
    // Discarding removes the document but keeps the page record and its tab.
    EXPECT_EQ(engine->lifecycleState(), QWebEnginePage::LifecycleState::Discarded);
    EXPECT_EQ(m().TabCount(), 2); // its tab stays
    clickTab(clock);
    // A new document (loaded again), at the place it was left.
    ASSERT_TRUE(waitUntil(
        [&] {
            // All four must hold at once: awake, fully loaded, a newer timeOrigin (so a fresh
            // document), and scrollY restored to 1500.
            return sleepOf(clock) == 0 &&
                   evalMainWorld(engine, "document.readyState").toString() == "complete" &&
                   evalMainWorld(engine, "performance.timeOrigin").toDouble() > born &&
                   evalMainWorld(engine, "scrollY").toInt() == 1500;
        },
        10000))
        << sleepOf(clock) << " " << evalMainWorld(engine, "scrollY").toInt();
}

TEST_F(DiscardSoon, TextTypedIntoAFormKeepsThePageAwake) {
    QWebEnginePage* engine = load(server_.url("/clock.html"));
    ASSERT_TRUE(engine);
    const PageId clock = m().ActivePage();
    // Typed into the field by keys, as a person does, and never sent.
    // (A click before the page's first frame is shown goes nowhere: clicked again until the field has focus.)
    ASSERT_TRUE(waitUntil([&] {
        // The field is clicked again on each poll, with a short pause, until it really has focus.
        clickElement(frame_, "field");
        QTest::qWait(100);
        return evalMainWorld(engine, "document.activeElement.id").toString() == "field";
    }));
    frame_->activateWindow();
    // Focusing the view's focus proxy makes the key clicks sent to the window reach the page.
    frame_->activeChild()->control().view()->focusProxy()->setFocus(Qt::OtherFocusReason);
    for (char c : std::string("draft"))
        QTest::keyClick(frame_->windowHandle(), c);
    ASSERT_TRUE(waitUntil([&] { return evalMainWorld(engine, "field.value").toString() == "draft"; }));
    m().OpenUrl(OpenMode::New, OpenKind::Text, server_.url("/other.html").toStdString(), kNoPage, true);
    ASSERT_TRUE(waitUntil([&] { return m().ActivePage() != clock; }));
    // Three seconds pass with the page behind. The unsent text must keep it awake and its engine
    // state Active.
    QTest::qWait(3000);
    EXPECT_EQ(sleepOf(clock), 0);
    EXPECT_EQ(engine->lifecycleState(), QWebEnginePage::LifecycleState::Active);
}

TEST_F(DiscardSoon, APagePlayingSoundStaysAwakeAndSleepsOnceItStops) {
    // A second of a tone, looped; the page may play it only after a click.
    QByteArray wav;
    // Appends v as the given number of little-endian bytes, as the WAV headers need.
    auto le = [&](quint32 v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            wav.append(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    const int rate = 8000;
    wav += "RIFF";
    // The RIFF size is 36 header bytes plus the data: 36 + 8000 = 8036.
    le(36 + rate, 4);
    wav += "WAVEfmt ";
    // The fmt fields are: chunk size 16, PCM format 1, one channel, 8000 Hz, byte rate 8000 (8000
    // × 1 channel × 1 byte), block align 1, 8 bits.
    le(16, 4), le(1, 2), le(1, 2), le(rate, 4), le(rate, 4), le(1, 2), le(8, 2);
    wav += "data";
    le(rate, 4);
    // Unsigned 8-bit samples switch between 168 and 88 every 9 samples. That is a square wave with
    // an 18-sample period, about 444 Hz at 8000 Hz.
    for (int i = 0; i < rate; ++i)
        wav.append(static_cast<char>(128 + ((i / 9) % 2 ? 40 : -40)));
    server_.serve("/tone.wav", wav, "audio/wav");
    server_.serve("/music.html",
                  "<html><title>Music</title><body><audio id=tone loop src=tone.wav></audio>"
                  "<button id=play onclick='tone.play()' style='width:200px;height:80px'>play</button>"
                  "</body></html>");
    QWebEnginePage* engine = load(server_.url("/music.html"));
    ASSERT_TRUE(engine);
    const PageId music = m().ActivePage();
    // The play button is clicked as a user would, since the page may only start the sound after a
    // click.
    clickElement(frame_, "play");
    ASSERT_TRUE(waitUntil([&] {
        return evalMainWorld(engine, "!tone.paused && tone.currentTime > 0").toBool();
    })) << evalMainWorld(engine, "String(tone.error && tone.error.code)").toString().toStdString();
    m().OpenUrl(OpenMode::New, OpenKind::Text, server_.url("/other.html").toStdString(), kNoPage, true);
    ASSERT_TRUE(waitUntil([&] { return m().ActivePage() != music; }));
    QTest::qWait(3000);
    EXPECT_EQ(sleepOf(music), 0);
    EXPECT_EQ(engine->lifecycleState(), QWebEnginePage::LifecycleState::Active);
    // Stopped, it goes to sleep like any other page.
    evalMainWorld(engine, "tone.pause(); 1");
    EXPECT_TRUE(waitUntil([&] { return sleepOf(music) == 2; }, 10000));
}

TEST_F(PageSleepApp, APageKeptAliveFromTheTabMenuNeverSleeps) {
    ASSERT_TRUE(load(server_.url("/clock.html")));
    const PageId clock = m().ActivePage();
    CTabBar* tabs = frame_->findChild<CTabBar*>();
    QTest::mouseClick(tabs, Qt::RightButton, {}, tabs->tabRect(0).center());
    QMenu* menu = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }, 3000));
    QAction* keep = nullptr;
    // The action is found by its data matching cmd::KeepAliveTab. If several match, the last one
    // is kept.
    for (QAction* a : menu->actions())
        if (a->data().toInt() == cmd::KeepAliveTab)
            keep = a;
    // The option must be offered, enabled and not yet checked before it is clicked.
    ASSERT_TRUE(keep && keep->isEnabled() && !keep->isChecked());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(keep).center());
    // The flag is checked right after the click, without waiting.
    EXPECT_TRUE(m().Page(clock)->keepAlive);
    m().OpenUrl(OpenMode::New, OpenKind::Text, server_.url("/other.html").toStdString(), kNoPage, true);
    ASSERT_TRUE(waitUntil([&] { return m().ActivePage() != clock; }));
    QTest::qWait(2500);
    EXPECT_EQ(sleepOf(clock), 0);
}

TEST_F(DiscardSoon, APageDownloadingStaysAwake) {
    // The Content-Disposition header makes the response an attachment, so the engine treats it as
    // a download.
    server_.serveStalled("/stall.bin", QByteArray(50000, 'x'), 10'000'000,
                         "Content-Disposition: attachment; filename=stall.bin\r\n");
    const QDir folder(QString::fromStdString((dir_ / "downloads").string()));
    folder.mkpath(".");
    DownloadWindow* downloads = frame_->feature<DownloadFeature>().window();
    // A fixed path is returned in place of asking the user where to save.
    downloads->setPathPrompt([&](const QString&) { return folder.filePath("stall.bin"); });
    bool started = false;
    QObject::connect(downloads, &DownloadWindow::downloadStarted, [&] { started = true; });
    QWebEnginePage* engine = load(server_.url("/clock.html"));
    ASSERT_TRUE(engine);
    const PageId clock = m().ActivePage();
    // The download is started from the clock page's own engine, so the download belongs to that
    // page.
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

TEST_F(PageSleepApp, RestoringThePageInFrontShowsEveryPageWindowWithItsPage) {
    std::vector<PageId> pages;
    QWebEnginePage* first = load(server_.url("/clock.html"));
    ASSERT_TRUE(first);
    pages.push_back(m().ActivePage());
    for (int i = 0; i < 2; ++i)
        m().OpenUrl(OpenMode::New, OpenKind::Text, server_.url("/other.html").toStdString(), kNoPage, false);
    ASSERT_TRUE(waitUntil([&] { return m().TabCount() == 3; }));
    pages.push_back(m().PageAtTab(1));
    pages.push_back(m().PageAtTab(2));
    // Each brought forward once by its tab, then the first again: all have been maximised in front.
    for (int tab : {2, 1, 0}) {
        clickTab(m().PageAtTab(tab));
        ASSERT_TRUE(waitUntil([&] { return m().ActivePage() == m().PageAtTab(tab); }));
    }
    // Restored as by its title bar button: every page window shows, none maximised, the first in front.
    frame_->page(pages[0])->showNormal();
    EXPECT_TRUE(waitUntil([&] {
        for (PageId p : pages) {
            CChildFrame* c = frame_->page(p);
            // Each page window must be visible, not maximised, and report "visible", with the
            // first page still active.
            if (!c->isVisible() || c->isMaximized() ||
                evalMainWorld(c->control().page(), "document.visibilityState").toString() != "visible")
                return false;
        }
        return m().ActivePage() == pages[0];
    }));
}
