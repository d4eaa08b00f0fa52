// The right button over a real page: mouse events go to the engine's own widget (the focus proxy of the
// page's view), as the window system delivers them.
#include "base/CommandIds.h"
#include "frame/PageWindowManager.h"
#include "frame/qt/ChildFrame.h"
#include "frame/qt/MainFrame.h"
#include "frame/qt/OptionsDialog.h"
#include "input/qt/GestureTrail.h"
#include "support/TempDir.h"
#include "support/qt/EngineAppTest.h"
#include "support/qt/LocalHttpServer.h"
#include "view/PageRecord.h"
#include "view/TarnelView.h"
#include "view/qt/WebEngineControl.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

using namespace tarnel;
using tarnel::test::LocalHttpServer;
using tarnel::test::waitUntil;

namespace {

class Gestures : public tarnel::test::EngineAppTest {
  protected:
    // Three stored gestures follow: L runs Back, UD runs Refresh, and R has command 0, so a stroke
    // of R finds an entry that runs nothing. The [Mouse] keys bind the right button with a left
    // click to Back, and the middle press to opening a link in the background.
    std::string extraSettings() const override {
        return "[MouseGesture]\nN0=L\nC0=" + std::to_string(cmd::Back) +
               "\nN1=UD\nC1=" + std::to_string(cmd::Refresh) +
               "\nN2=R\nC2=0\n[Mouse]\nRightLeft=" + std::to_string(cmd::Back) +
               "\nMButtonDown=" + std::to_string(cmd::OpenLinkBackground) + "\n";
    }
    // This is null while the active child's view has no focus proxy, which is why the tab test
    // waits for it before sending input.
    QWidget* pageWidget() { return frame_->activeChild()->control().view()->focusProxy(); }
    std::string activeUrl() {
        const PageRecord* r = frame_->manager().Page(frame_->manager().ActivePage());
        // An empty string when the active page has no record, so a comparison inside waitUntil
        // fails instead of crashing.
        return r ? r->url : std::string();
    }
    // The 3000-pixel body gives the page room to scroll, which the drag-mode test needs to reach a
    // scrollY of 150.
    static QByteArray page(const char* title) {
        // The page counts the menu requests it sees.
        return QByteArray("<html><title>") + title +
               "</title><body style='height:3000px'>text<script>window.menus=0;"
               "document.addEventListener('contextmenu',()=>{window.menus++;});</script></body></html>";
    }
    // The whole label text must match, so a label that only contains the text does not count.
    bool statusShows(const QString& text) {
        for (QLabel* l : frame_->statusBar()->findChildren<QLabel*>())
            if (l->text() == text)
                return true;
        return false;
    }
    // This is read from the page's main world, so it counts only the contextmenu events the page
    // itself received.
    int pageMenus() { return tarnel::test::evalMainWorld(frame_->activeWebPage(), "window.menus").toInt(); }
    // Only a visible top-level QMenu counts, so a closed menu that still exists is not reported as
    // shown.
    static QMenu* shownMenu() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<QMenu*>(w); menu && menu->isVisible())
                return menu;
        return nullptr;
    }
    // The button is the one that changes with this event, and held is the set of buttons down
    // after it: a press includes the button, and a release leaves it out. The point is local to
    // the page widget and mapped to global coordinates. sendEvent delivers the event before it
    // returns.
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QWidget* w = pageWidget();
        QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }
    // The right button pressed at the first point, moved through the others and released at the last.
    void stroke(std::initializer_list<QPoint> points, bool release = true) {
        // The list must have at least one point, because its first element is read without a
        // check.
        const QPoint* p = points.begin();
        mouse(QEvent::MouseButtonPress, *p, Qt::RightButton, Qt::RightButton);
        // Each move changes no button and keeps only the right one held, as a drag with the right
        // button does.
        for (++p; p != points.end(); ++p)
            mouse(QEvent::MouseMove, *p, Qt::NoButton, Qt::RightButton);
        // With release false the stroke stays open, so the trail and the status text can still be
        // checked.
        if (release)
            mouse(QEvent::MouseButtonRelease, *(points.end() - 1), Qt::RightButton, Qt::NoButton);
    }
    // The event reports the right button as held, and 120 is one notch: positive goes one tab left
    // and negative goes one tab right, as the tab test shows.
    void wheel(int delta) {
        QWidget* w = pageWidget();
        const QPointF at(200, 200);
        QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::RightButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(w, &e);
    }
    // Page A, then B in the same page, so there is a page to go back to.
    void visitAThenB(LocalHttpServer& server) {
        server.serve("/a.html", page("A"));
        server.serve("/b.html", page("B"));
        ASSERT_NO_FATAL_FAILURE(loadAndSettle(server.url("/a.html")));
        // Navigate returns before the load, so the title is polled until it reads B.
        frame_->activeChild()->view().Navigate(server.url("/b.html").toStdString());
        ASSERT_TRUE(waitUntil([&] {
            return tarnel::test::evalMainWorld(frame_->activeWebPage(), "document.title").toString() == "B";
        }));
    }
    void loadAndSettle(const QString& url) {
        load(url);
        ASSERT_TRUE(waitUntil([&] {
            return tarnel::test::evalMainWorld(frame_->activeWebPage(), "document.readyState").toString() ==
                   "complete";
        }));
        // Input reaches the page only once it has drawn a frame: wait for two animation frames.
        tarnel::test::evalMainWorld(frame_->activeWebPage(),
                                    "window.framed = false; requestAnimationFrame(function () {"
                                    " requestAnimationFrame(function () { framed = true; }); }); 1");
        ASSERT_TRUE(waitUntil(
            [&] { return tarnel::test::evalMainWorld(frame_->activeWebPage(), "framed").toBool(); }));
    }
};

} // namespace

TEST_F(Gestures, StrokeLeftGoesBackAndUpDownRefreshes) {
    LocalHttpServer server;
    ASSERT_NO_FATAL_FAILURE(visitAThenB(server));
    ASSERT_EQ(server.requestCount("/b.html"), 1);

    // While the stroke is drawn the status bar names what it would run, and a line follows the pointer.
    stroke({{300, 200}, {280, 201}, {240, 203}, {200, 204}}, false);
    EXPECT_TRUE(statusShows(QStringLiteral("手势: L => 后退(B)")));
    auto* trail = frame_->activeChild()->findChild<GestureTrail*>();
    ASSERT_TRUE(trail);
    EXPECT_TRUE(trail->isVisible());
    // One point for each of the four events, counting the press.
    EXPECT_GE(trail->pointCount(), 4);
    // The line is drawn over the page's own picture, where the pointer went.
    const QImage shot = frame_->activeChild()->control().view()->grab().toImage();
    bool lineSeen = false;
    // Column x=250 lies between the points at x=280 and x=240, where y is about 202. Rows 196 to
    // 208 give the line some room either way. A pixel counts as the line when its blue exceeds its
    // red by more than 60.
    for (int y = 196; y <= 208 && !lineSeen; ++y) {
        const QColor c = shot.pixelColor(250, y);
        lineSeen = c.blue() - c.red() > 60;
    }
    EXPECT_TRUE(lineSeen);
    // The release comes at the stroke's last point and runs Back, which leaves A as the active
    // page.
    mouse(QEvent::MouseButtonRelease, {200, 204}, Qt::RightButton, Qt::NoButton);
    EXPECT_FALSE(trail->isVisible());
    EXPECT_TRUE(waitUntil([&] { return activeUrl() == server.url("/a.html").toStdString(); })) << activeUrl();
    ASSERT_TRUE(waitUntil([&] {
        return tarnel::test::evalMainWorld(frame_->activeWebPage(), "document.title").toString() == "A";
    }));

    const int before = server.requestCount("/a.html");
    // Up by 100, then down by 120: the directions U and D, which is the Refresh entry, so A is
    // requested once more.
    stroke({{200, 300}, {201, 250}, {202, 200}, {202, 260}, {203, 320}});
    EXPECT_TRUE(waitUntil([&] { return server.requestCount("/a.html") == before + 1; }));
    // Neither gesture opened the page's menu.
    EXPECT_EQ(shownMenu(), nullptr);
}

TEST_F(Gestures, ARightClickWithoutMovingStillOpensThePageMenu) {
    LocalHttpServer server;
    server.serve("/a.html", page("A"));
    ASSERT_NO_FATAL_FAILURE(loadAndSettle(server.url("/a.html")));

    // A stroke that runs nothing (no entry, or an entry with no command) opens no menu either.
    stroke({{300, 200}, {300, 260}});
    stroke({{300, 200}, {360, 200}});
    // A move of 3 by 4 pixels, about 5, counts as a click, so this stroke is the one that reaches
    // the page as a menu request.
    stroke({{300, 200}, {303, 204}}); // less than a stroke: a click
    ASSERT_TRUE(waitUntil([&] { return shownMenu() != nullptr; }));
    // Exactly one menu request: the two strokes before it gave the page none.
    EXPECT_EQ(pageMenus(), 1);
    EXPECT_EQ(server.requestCount("/a.html"), 1);
    shownMenu()->close();
    ASSERT_TRUE(waitUntil([&] { return shownMenu() == nullptr; }));

    // With gestures switched off the right button is the page's own from the press.
    frame_->commands().dispatch(cmd::MouseGestures);
    // With gestures on, this up-and-down stroke would refresh. Here it only opens the page's menu,
    // and there is no new request.
    stroke({{300, 200}, {300, 100}, {300, 200}});
    ASSERT_TRUE(waitUntil([&] { return shownMenu() != nullptr; }));
    EXPECT_EQ(pageMenus(), 2);
    EXPECT_EQ(server.requestCount("/a.html"), 1);
    shownMenu()->close();
}

TEST_F(Gestures, RightButtonAndWheelSwitchPagesOneNotchAtATime) {
    LocalHttpServer server;
    PageWindowManager& m = frame_->manager();
    for (int i = 0; i < 3; ++i) {
        const QString path = QStringLiteral("/p%1.html").arg(i);
        server.serve(path, page("P"));
        // Each page opens in a new tab, and its first request is awaited before the next one
        // opens.
        m.OpenUrl(OpenMode::New, OpenKind::Text, server.url(path).toStdString(), kNoPage, true);
        ASSERT_TRUE(waitUntil([&] { return server.requestCount(path) == 1; }));
    }
    const int tabs = m.TabCount();
    ASSERT_GE(tabs, 3);
    // The second-to-last tab is activated so that there is a tab on each side of it.
    m.ActivatePage(m.PageAtTab(tabs - 2));
    ASSERT_TRUE(waitUntil([&] { return pageWidget() != nullptr; }));

    // The widget that took the press is kept: switching tabs changes pageWidget(), and the release
    // must go to this one.
    QWidget* held = pageWidget();
    mouse(QEvent::MouseButtonPress, {200, 200}, Qt::RightButton, Qt::RightButton);
    // One notch up while the right button is held goes one tab left.
    wheel(120);
    EXPECT_TRUE(waitUntil([&] { return m.ActivePage() == m.PageAtTab(tabs - 3); }));
    // Two half notches add up to one notch, so only the pair moves one tab right.
    wheel(-60);
    wheel(-60);
    EXPECT_TRUE(waitUntil([&] { return m.ActivePage() == m.PageAtTab(tabs - 2); }));
    wheel(-120);
    EXPECT_TRUE(waitUntil([&] { return m.ActivePage() == m.PageAtTab(tabs - 1); }));

    // The button comes up on the widget that had it: no menu, no gesture.
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(200, 200), held->mapToGlobal(QPointF(200, 200)),
                   Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(held, &up);
    // A condition that never holds makes this a 300 ms wait with the event loop running.
    waitUntil([] { return false; }, 300);
    EXPECT_EQ(shownMenu(), nullptr);
    // The release did not switch tabs again.
    EXPECT_EQ(m.ActivePage(), m.PageAtTab(tabs - 1));
}

TEST_F(Gestures, AGestureMadeOnTheOptionsPageIsStoredAndRuns) {
    LocalHttpServer server;
    server.serve("/a.html", page("A"));
    ASSERT_NO_FATAL_FAILURE(loadAndSettle(server.url("/a.html")));

    bool done = false;
    // The 200 ms timer fires inside the modal dialog's own event loop, because runCommand does not
    // return until the dialog closes. On any early return done stays false, and the assertion
    // after runCommand fails.
    QTimer::singleShot(200, [&] {
        auto* dialog = qobject_cast<OptionsDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        auto* list = dialog->findChild<QTreeWidget*>("gestureList");
        auto* name = dialog->findChild<QLineEdit*>("gestureName");
        auto* command = dialog->findChild<QComboBox*>("gestureCommand");
        if (!list || !name || !command)
            return;
        // The six button rows, then the stored gestures.
        EXPECT_EQ(list->topLevelItemCount(), 6 + 3);
        // On a button row the direction buttons build nothing.
        list->setCurrentItem(list->topLevelItem(0));
        dialog->findChild<QAbstractButton*>("strokeU")->click();
        EXPECT_EQ(name->text(), list->topLevelItem(0)->text(0));
        dialog->findChild<QPushButton*>("gestureNew")->click();
        // D, D, R: the second D repeats the first and is dropped.
        for (const char* b : {"strokeD", "strokeD", "strokeR"})
            dialog->findChild<QAbstractButton*>(b)->click();
        EXPECT_EQ(name->text(), QStringLiteral("DR")); // a repeated stroke is not added
        command->setCurrentIndex(command->findData(cmd::Refresh));
        // The new gesture becomes a fourth stored row, and is saved as N3 after N0 to N2 from the
        // settings.
        dialog->findChild<QPushButton*>("gestureInsert")->click();
        EXPECT_EQ(list->topLevelItemCount(), 6 + 4);
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        done = true;
    });
    ASSERT_TRUE(frame_->runCommand(cmd::Options));
    ASSERT_TRUE(done);
    const std::string ini = tarnel::test::TempDir::readFile(dir_ / "User" / "Tarnel.ini");
    EXPECT_NE(ini.find("N3=DR"), std::string::npos) << ini;
    EXPECT_NE(ini.find("C3=" + std::to_string(cmd::Refresh)), std::string::npos) << ini;
    // The test also expects an N4 key to be written.
    EXPECT_NE(ini.find("N4="), std::string::npos) << ini;

    // Down 60 pixels, then right 60: the stroke DR, which now runs Refresh, so A is requested a
    // second time.
    stroke({{200, 200}, {200, 260}, {260, 260}});
    EXPECT_TRUE(waitUntil([&] { return server.requestCount("/a.html") == 2; }));
}

TEST_F(Gestures, AMiddleClickBoundToOpenLinkOpensTheLinkUnderThePointerBehind) {
    LocalHttpServer server;
    // With no margin, the link's 400 by 200 block starts at the page's corner. The point (100,50)
    // is on it, and (200,400) is below it.
    server.serve("/a.html", "<html><title>A</title><body style='margin:0'><a id=l href='/c.html' "
                            "style='display:block;width:400px;height:200px'>go</a></body></html>");
    server.serve("/c.html", page("C"));
    ASSERT_NO_FATAL_FAILURE(loadAndSettle(server.url("/a.html")));
    PageWindowManager& m = frame_->manager();
    const PageId first = m.ActivePage();
    const int tabs = m.TabCount();

    // Off a link the command cannot act: the page keeps the middle click and nothing opens.
    mouse(QEvent::MouseMove, {200, 400}, Qt::NoButton, Qt::NoButton);
    mouse(QEvent::MouseButtonPress, {200, 400}, Qt::MiddleButton, Qt::MiddleButton);
    mouse(QEvent::MouseButtonRelease, {200, 400}, Qt::MiddleButton, Qt::NoButton);
    waitUntil([] { return false; }, 300);
    EXPECT_EQ(m.TabCount(), tabs);
    // With no link under the pointer the command is disabled, which is why the middle click stays
    // with the page.
    EXPECT_FALSE(frame_->commands().state(cmd::OpenLinkBackground).enabled);

    ASSERT_TRUE(waitUntil([&] {
        // The move is sent again on every poll until the control reports a hovered link, since
        // that report can arrive after the event.
        mouse(QEvent::MouseMove, {100, 50}, Qt::NoButton, Qt::NoButton);
        return !frame_->activeChild()->control().hoveredLink().empty();
    }));
    EXPECT_TRUE(frame_->commands().state(cmd::OpenLinkBackground).enabled);
    mouse(QEvent::MouseButtonPress, {100, 50}, Qt::MiddleButton, Qt::MiddleButton);
    mouse(QEvent::MouseButtonRelease, {100, 50}, Qt::MiddleButton, Qt::NoButton);
    EXPECT_TRUE(waitUntil([&] { return m.TabCount() == tabs + 1; }));
    // The link opened behind: the first page is still the active one, and the new tab is last.
    EXPECT_EQ(m.ActivePage(), first);
    const PageRecord* opened = m.Page(m.PageAtTab(m.TabCount() - 1));
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->url, server.url("/c.html").toStdString());
}

TEST_F(Gestures, DragModeScrollsThePageWithTheRightButton) {
    LocalHttpServer server;
    server.serve("/a.html", page("A"));
    ASSERT_NO_FATAL_FAILURE(loadAndSettle(server.url("/a.html")));
    // Drag mode is switched on, and the next check shows that this also turns gestures off.
    frame_->commands().dispatch(cmd::MouseDragMode);
    EXPECT_TRUE(frame_->commands().state(cmd::MouseDragMode).checked);
    EXPECT_FALSE(frame_->commands().state(cmd::MouseGestures).checked);

    // The page follows the pointer: dragging up by 150 pixels scrolls down by as much; no gesture runs.
    stroke({{200, 400}, {200, 350}, {200, 250}});
    EXPECT_TRUE(waitUntil([&] {
        return tarnel::test::evalMainWorld(frame_->activeWebPage(), "window.scrollY").toInt() == 150;
    })) << tarnel::test::evalMainWorld(frame_->activeWebPage(), "window.scrollY").toInt();
    EXPECT_EQ(shownMenu(), nullptr);
    EXPECT_EQ(server.requestCount("/a.html"), 1);
}

TEST_F(Gestures, RightHeldAndALeftClickRunsItsCommandAndTheReleaseOpensNoMenu) {
    LocalHttpServer server;
    ASSERT_NO_FATAL_FAILURE(visitAThenB(server));

    mouse(QEvent::MouseButtonPress, {200, 200}, Qt::RightButton, Qt::RightButton);
    // A left press and release while the right button stays held runs the RightLeft binding, Back.
    mouse(QEvent::MouseButtonPress, {200, 200}, Qt::LeftButton, Qt::LeftButton | Qt::RightButton);
    mouse(QEvent::MouseButtonRelease, {200, 200}, Qt::LeftButton, Qt::RightButton);
    // This release of the right button opens no menu, because the left click already used the
    // press.
    mouse(QEvent::MouseButtonRelease, {200, 200}, Qt::RightButton, Qt::NoButton);
    EXPECT_TRUE(waitUntil([&] { return activeUrl() == server.url("/a.html").toStdString(); })) << activeUrl();
    waitUntil([] { return false; }, 300);
    EXPECT_EQ(shownMenu(), nullptr);
}
