// The page commands against real pages: zoom, background colour, and commands with no page at all.
#include "app/qt/TarnelApp.h"
#include "base/CommandIds.h"
#include "frame/qt/ChildFrame.h"
#include "frame/qt/MainFrame.h"
#include "support/TempDir.h"
#include "support/qt/EngineAppTest.h"
#include "support/qt/LocalHttpServer.h"
#include "view/TarnelView.h"
#include "view/qt/WebEngineControl.h"

#include <QCoreApplication>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <gtest/gtest.h>

#include <cmath>

using namespace tarnel;
using tarnel::test::evalMainWorld;
using tarnel::test::LocalHttpServer;
using tarnel::test::TempDir;
using tarnel::test::waitUntil;

namespace {

// Lets scripts the program queued in the page run before the page is read back.
void settle(QWebEnginePage* page) {
    // Two evaluations of a no-op expression give scripts the program queued earlier in the page
    // their turn to run, so a later read sees their effect or, if they changed nothing, sees that
    // nothing changed.
    evalMainWorld(page, "0");
    evalMainWorld(page, "0");
}

// An empty fixture under its own name, so these tests start from the default profile while
// LargestTextStored starts from its own.
class PageCommandApp : public tarnel::test::EngineAppTest {};

class LargestTextStored : public tarnel::test::EngineAppTest {
    // The line joins the profile before the program starts, so the first page already opens at the
    // largest text size.
    std::string extraSettings() const override { return "DefFontSize=0\n"; }
};

// The body's colour is set inline to an unusual value, so any change the background commands make
// is easy to see.
const QByteArray kPlainPage = "<html><body style='background-color: rgb(1, 2, 3)'>text</body></html>";

TEST_F(PageCommandApp, ZoomCommandsSetTheEngineZoom) {
    LocalHttpServer server;
    server.serve("/", kPlainPage);
    QWebEnginePage* page = load(server.url("/"));
    ASSERT_TRUE(page);

    // Each step is exact: Zoom150 gives 1.5, ZoomIn adds 0.1 to give 1.6, Zoom50 followed by
    // ZoomOut gives 0.5 - 0.1 = 0.4. The sums are compared with a tolerance because 1.5 + 0.1 is
    // not exact in floating point.
    EXPECT_TRUE(frame_->runCommand(cmd::Zoom150));
    EXPECT_DOUBLE_EQ(page->zoomFactor(), 1.5);
    EXPECT_TRUE(frame_->runCommand(cmd::ZoomIn));
    EXPECT_NEAR(page->zoomFactor(), 1.6, 1e-9);
    EXPECT_TRUE(frame_->runCommand(cmd::Zoom50));
    EXPECT_TRUE(frame_->runCommand(cmd::ZoomOut));
    EXPECT_NEAR(page->zoomFactor(), 0.4, 1e-9);
    EXPECT_TRUE(frame_->runCommand(cmd::Zoom100));
    EXPECT_DOUBLE_EQ(page->zoomFactor(), 1.0);
}

TEST_F(PageCommandApp, TextSizeStopsAtTheLargestAndBecomesTheDefault) {
    LocalHttpServer server;
    server.serve("/", kPlainPage);
    ASSERT_TRUE(load(server.url("/")));
    CTarnelView& view = frame_->activeChild()->view();

    // TextSizeLarge gives level 1, and smaller numbers mean larger text. The first TextLarger
    // reaches 0. The second stays at 0 instead of going past the largest. The last size reached is
    // also stored as DefFontSize.
    frame_->runCommand(cmd::TextSizeLarge);
    EXPECT_EQ(view.fields().textSize, 1);
    EXPECT_TRUE(frame_->commands().state(cmd::TextSizeLarge).checked);
    EXPECT_FALSE(frame_->commands().state(cmd::TextSizeMedium).checked);
    frame_->runCommand(cmd::TextLarger);
    frame_->runCommand(cmd::TextLarger);
    EXPECT_EQ(view.fields().textSize, 0);
    EXPECT_EQ(app_->settings().integer(SettingKey::DefFontSize), 0);
}

TEST_F(LargestTextStored, NewPagesShowTheStoredSizeOnEverySite) {
    LocalHttpServer server;
    server.serve("/", kPlainPage);
    QWebEnginePage* page = load(server.url("/"));
    ASSERT_TRUE(page);
    // With DefFontSize=0 stored, the largest size is ticked in the menu and is shown as an engine
    // zoom of 1.5.
    EXPECT_TRUE(frame_->commands().state(cmd::TextSizeLargest).checked);
    EXPECT_DOUBLE_EQ(page->zoomFactor(), 1.5);
    // Another site (the same server by name) keeps the page's size.
    bool loaded = false;
    QObject::connect(page, &QWebEnginePage::loadFinished, [&] { loaded = true; });
    frame_->activeChild()->view().Navigate(server.url("/").replace("127.0.0.1", "localhost").toStdString());
    ASSERT_TRUE(waitUntil([&] { return loaded && page->url().host() == "localhost"; }));
    EXPECT_DOUBLE_EQ(page->zoomFactor(), 1.5);
}

TEST_F(PageCommandApp, BackgroundColourOnlyFromAValidColour) {
    LocalHttpServer server;
    server.serve("/", kPlainPage);
    QWebEnginePage* page = load(server.url("/"));
    ASSERT_TRUE(page);
    const QString read = "document.body.style.backgroundColor";
    ASSERT_EQ(evalMainWorld(page, read).toString(), "rgb(1, 2, 3)");

    // A colour text that would break out of the script's string changes nothing and runs nothing.
    app_->settings().set(SettingKey::BGColor, std::string("red';window.hacked=1;'"));
    EXPECT_TRUE(frame_->runCommand(cmd::BackgroundColorActive));
    // The bad colour has no visible effect to wait for, so the test lets queued scripts run before
    // checking that nothing happened.
    settle(page);
    EXPECT_EQ(evalMainWorld(page, read).toString(), "rgb(1, 2, 3)");
    EXPECT_EQ(evalMainWorld(page, "typeof window.hacked").toString(), "undefined");

    app_->settings().set(SettingKey::BGColor, std::string("#a0b0c0"));
    EXPECT_TRUE(frame_->runCommand(cmd::BackgroundColorActive));
    // Each hex pair becomes one decimal channel: a0 is 160, b0 is 176 and c0 is 192. The change
    // can arrive later, so the test polls for up to five seconds.
    EXPECT_TRUE(waitUntil([&] { return evalMainWorld(page, read).toString() == "rgb(160, 176, 192)"; }, 5000))
        << evalMainWorld(page, read).toString().toStdString();
}

TEST_F(PageCommandApp, WebProxySwitchTicksAndUnticks) {
    LocalHttpServer server;
    server.serve("/", kPlainPage);
    ASSERT_TRUE(load(server.url("/")));
    CTarnelView& view = frame_->activeChild()->view();
    // The template points at port 1, where nothing answers. Turning the switch on changes state
    // only and does not depend on a working proxy.
    view.fields().webProxyTemplate = "http://127.0.0.1:1/?u=%s";
    // With a template the switch goes on and the menu ticks; the second run switches it off again.
    frame_->runCommand(cmd::UseWebProxy);
    EXPECT_TRUE(view.fields().webProxyOn);
    EXPECT_TRUE(frame_->commands().state(cmd::UseWebProxy).checked);
    frame_->runCommand(cmd::UseWebProxy);
    EXPECT_FALSE(view.fields().webProxyOn);
    EXPECT_FALSE(frame_->commands().state(cmd::UseWebProxy).checked);
}

TEST_F(PageCommandApp, WithoutAPageEveryCommandDoesNothing) {
    // Close every page window the start left open.
    frame_->runCommand(cmd::CloseAll);
    // Closing is asynchronous, so the test waits until there is no active page window and no page
    // view at all.
    ASSERT_TRUE(
        waitUntil([&] { return frame_->activeChild() == nullptr && frame_->pageViews().empty(); }, 5000));

    const int ids[] = {cmd::Cut,
                       cmd::Copy,
                       cmd::Paste,
                       cmd::SelectAll,
                       cmd::SaveAs,
                       cmd::SaveHtml,
                       cmd::Print,
                       cmd::PrintPreview,
                       cmd::PageSetup,
                       cmd::ViewSource,
                       cmd::Find,
                       cmd::Properties,
                       cmd::TextSizeLargest,
                       cmd::TextSizeSmallest,
                       cmd::TextLarger,
                       cmd::TextSmaller,
                       cmd::EncodingShiftJis,
                       cmd::EncodingUtf8,
                       cmd::Zoom50,
                       cmd::Zoom150,
                       cmd::ZoomIn,
                       cmd::ZoomOut,
                       cmd::StopAll,
                       cmd::RefreshAll,
                       cmd::RefreshComplete,
                       cmd::BlockSelfRefresh,
                       cmd::AutoRefresh,
                       cmd::UpOneLevel,
                       cmd::ScrollPageUp,
                       cmd::ScrollPageDown,
                       cmd::ScrollTop,
                       cmd::ScrollBottom,
                       cmd::ScrollLeft,
                       cmd::ScrollRight,
                       cmd::BackgroundColorActive,
                       cmd::BackgroundColorAll,
                       cmd::UseWebProxy,
                       cmd::OpenInIe};
    // Both settings are read before the commands run. This shows that text-size and encoding
    // commands leave the stored defaults alone when there is no page to apply them to.
    const int fontSize = app_->settings().integer(SettingKey::DefFontSize);
    const int charSet = app_->settings().integer(SettingKey::DefaultCharSet);
    for (int id : ids) {
        // The isBound check makes sure each id is really handled. Without it, a disabled, unticked
        // state could come from an id that is not bound to anything.
        EXPECT_TRUE(frame_->commands().isBound(id)) << id;
        frame_->runCommand(id);
        EXPECT_FALSE(frame_->commands().state(id).enabled) << id;
        EXPECT_FALSE(frame_->commands().state(id).checked) << id;
    }
    // Runs any work the commands queued, so a page they wrongly opened or activated would show up
    // in the checks below.
    QCoreApplication::processEvents();
    EXPECT_EQ(frame_->activeChild(), nullptr);
    EXPECT_TRUE(frame_->pageViews().empty());
    EXPECT_EQ(app_->settings().integer(SettingKey::DefFontSize), fontSize);
    EXPECT_EQ(app_->settings().integer(SettingKey::DefaultCharSet), charSet);
}

} // namespace
