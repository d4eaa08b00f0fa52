// Frame commands around the pages: bars, full screen, automatic hiding and automatic scrolling.
#include "app/SettingsStore.h"
#include "app/qt/TarnelApp.h"
#include "base/CommandIds.h"
#include "frame/PageWindowManager.h"
#include "frame/qt/ChildFrame.h"
#include "frame/qt/MainFrame.h"
#include "support/qt/EngineAppTest.h"
#include "support/qt/LocalHttpServer.h"
#include "view/TarnelView.h"
#include "view/qt/WebEngineControl.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTest>
#include <QStatusBar>
#include <QToolBar>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

using namespace tarnel;
using tarnel::test::LocalHttpServer;
using tarnel::test::waitUntil;

namespace {
// Runs the main frame's view commands through runCommand on a live engine and checks the outcome
// on the widgets, the command states and the saved settings. The fixture finds the main toolbar
// and the address bar by object name. The tests cover three groups of behaviour. The first is how
// the toolbar switch, full screen and automatic hiding interact. The second is automatic scrolling
// and its speed settings on a tall page. The third is the commands that act on a selection, and
// the window caption as pages open and close.
class FrameCommands : public tarnel::test::EngineAppTest {
  protected:
    QWidget* toolBar() { return frame_->findChild<QToolBar*>("MainToolBar"); }
    QWidget* addressBar() { return frame_->findChild<QToolBar*>("AddressBar"); }
};
} // namespace

TEST_F(FrameCommands, FullScreenAndAutoHideHideTheBarsTheyDoNotKeep) {
    ASSERT_TRUE(toolBar() && addressBar());
    ASSERT_FALSE(toolBar()->isHidden());

    // The view menu's switch, and its tick.
    frame_->runCommand(cmd::ToggleToolbar);
    EXPECT_TRUE(toolBar()->isHidden());
    // Once the toolbar is hidden, its menu item is no longer checked.
    EXPECT_FALSE(frame_->commands().state(cmd::ToggleToolbar).checked);
    frame_->runCommand(cmd::ToggleToolbar);
    EXPECT_FALSE(toolBar()->isHidden());

    // 588 keeps the address, search, tab and status bars.
    frame_->runCommand(cmd::FullScreen);
    EXPECT_TRUE(frame_->commands().state(cmd::FullScreen).checked);
    EXPECT_TRUE(toolBar()->isHidden());
    EXPECT_TRUE(frame_->menuBar()->isHidden());
    EXPECT_FALSE(addressBar()->isHidden());
    EXPECT_FALSE(frame_->statusBar()->isHidden());
    // Automatic hiding leaves full screen first.
    frame_->runCommand(cmd::AutoHideToolbars);
    EXPECT_FALSE(frame_->commands().state(cmd::FullScreen).checked);
    EXPECT_TRUE(frame_->commands().state(cmd::AutoHideToolbars).checked);
    EXPECT_TRUE(toolBar()->isHidden());
    EXPECT_EQ(app_->settings().integer(SettingKey::AutoHide), 1);
    EXPECT_EQ(app_->settings().integer(SettingKey::FullScreen), 0);
    // Turning automatic hiding off brings back both the toolbar and the menu bar.
    frame_->runCommand(cmd::AutoHideToolbars);
    EXPECT_FALSE(toolBar()->isHidden());
    EXPECT_FALSE(frame_->menuBar()->isHidden());
}

TEST_F(FrameCommands, AutoScrollStartsOnALoadedPageAndStops) {
    LocalHttpServer server;
    // The body is 5000 pixels tall, so the page has room to scroll.
    server.serve("/", "<html><body style='height:5000px'>long</body></html>");
    ASSERT_TRUE(load(server.url("/")));
    CChildFrame* c = frame_->activeChild();
    ASSERT_TRUE(c);
    frame_->runCommand(cmd::AutoScroll);
    EXPECT_TRUE(frame_->commands().state(cmd::AutoScroll).checked);
    EXPECT_TRUE(c->view().fields().scrollTimerRunning);
    frame_->runCommand(cmd::ScrollSpeedFast);
    // The fast speed is 3, and the same value is saved in the settings.
    EXPECT_EQ(c->view().fields().scrollSpeed, 3);
    EXPECT_EQ(app_->settings().integer(SettingKey::SrSpeed), 3);
    frame_->runCommand(cmd::AutoScroll);
    EXPECT_FALSE(c->view().fields().scrollTimerRunning);
    // With the mouse in control the speed items are disabled.
    frame_->runCommand(cmd::MouseControlsScrollSpeed);
    EXPECT_FALSE(frame_->commands().state(cmd::ScrollSpeedSlow).enabled);
}

TEST_F(FrameCommands, SelectionOpensItsLinksItsTextAndTheParentPage) {
    LocalHttpServer server;
    server.serve("/dir/start.html", "<html><body><p>pick <a href='/one.html'>one</a> and "
                                    "<a href='/two.html'>two</a></p></body></html>");
    for (const char* p : {"/one.html", "/two.html", "/dir/"})
        server.serve(p, "<html><body>page</body></html>");
    QWebEnginePage* page = load(server.url("/dir/start.html"));
    ASSERT_TRUE(page);
    PageWindowManager& m = frame_->manager();
    const int before = m.TabCount();

    // Ctrl+A in the page, as a person selects everything. A page that has only just loaded may not take
    // input yet (its render widget can still change): press again, as a person would, until it selects.
    auto pressCtrlA = [&] {
        // Keys go straight to the page's render widget as events, without passing through the
        // window.
        QWidget* target = frame_->activeChild()->control().view()->focusProxy();
        ASSERT_TRUE(target);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::ControlModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(target, &release);
    };
    QElapsedTimer sincePress;
    pressCtrlA();
    sincePress.start();
    ASSERT_TRUE(waitUntil([&] {
        // If nothing is selected a second after the last press, Ctrl+A is sent again and the
        // one-second timer restarts.
        if (!page->hasSelection() && sincePress.elapsed() > 1000) {
            pressCtrlA();
            sincePress.restart();
        }
        return page->hasSelection();
    }));

    ASSERT_TRUE(frame_->runCommand(cmd::NewFromSelectedLinks));
    ASSERT_TRUE(waitUntil(
        [&] { return server.requestCount("/one.html") == 1 && server.requestCount("/two.html") == 1; }));
    // Each of the two selected links opens in its own tab and is requested once.
    EXPECT_EQ(m.TabCount(), before + 2);

    // The parent of the page the selection was made on.
    m.ActivatePage(m.PageAtTab(before - 1));
    ASSERT_TRUE(frame_->runCommand(cmd::NewParentPage));
    EXPECT_TRUE(waitUntil([&] { return server.requestCount("/dir/") == 1; }));
}

TEST_F(FrameCommands, TheCaptionNamesThePageOnceAndOnlyTheProgramWithoutPages) {
    LocalHttpServer server;
    server.serve("/a.html", "<html><title>Alpha</title>a</html>");
    server.serve("/b.html", "<html><title>Beta</title>b</html>");
    ASSERT_TRUE(load(server.url("/a.html")));
    PageWindowManager& m = frame_->manager();
    m.OpenUrl(OpenMode::New, OpenKind::Text, server.url("/b.html").toStdString(), kNoPage, true);
    // Waits for the new page's title before the sub-window is maximized.
    ASSERT_TRUE(waitUntil([&] { return frame_->windowTitle().startsWith("Beta"); }));
    if (QMdiSubWindow* w = frame_->findChild<QMdiArea*>()->activeSubWindow())
        w->showMaximized();
    QTest::qWait(200);
    // With the sub-window maximized, the page title appears once, followed by the program name.
    EXPECT_EQ(frame_->windowTitle(), QStringLiteral("Beta - Tarnel"));
    // Closes the first tab until no tabs remain. After that, the caption must fall back to the
    // program name alone.
    while (m.TabCount() > 0)
        m.ClosePage(m.PageAtTab(0));
    EXPECT_TRUE(waitUntil([&] { return frame_->windowTitle() == QStringLiteral("Tarnel"); }, 3000))
        << frame_->windowTitle().toStdString();
}
