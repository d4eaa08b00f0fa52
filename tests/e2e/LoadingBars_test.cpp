// The status bar of a loading page in the whole program: held back while the page loads, final at its end.
#include "app/qt/TarnelApp.h"
#include "base/CommandIds.h"
#include "frame/qt/MainFrame.h"
#include "support/qt/EngineAppTest.h"
#include "support/qt/LocalHttpServer.h"

#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <gtest/gtest.h>

using namespace tarnel;
using tarnel::test::LocalHttpServer;
using tarnel::test::waitUntil;

namespace {
class LoadingBars : public tarnel::test::EngineAppTest {};
} // namespace

TEST_F(LoadingBars, ABurstWhileAPageLoadsEndsInItsLastTextAndTheEndOfTheLoadShowsAtOnce) {
    LocalHttpServer server;
    // Its script never finishes arriving: the page stays loading until stopped.
    server.serveStalled("/stall.js", QByteArray(5000, ' '), 10'000'000);
    server.serve(
        "/slow.html",
        "<html><head><title>Slow</title></head><body>a page<script src='/stall.js'></script></body></html>");
    QLabel* status = frame_->statusBar()->findChild<QLabel*>("statusText");
    auto* progress = frame_->statusBar()->findChild<QProgressBar*>();
    ASSERT_TRUE(status && progress);

    frame_->openAddress(server.url("/slow.html"), false);
    ASSERT_TRUE(waitUntil([&] { return progress->isVisible(); }, 15000));
    for (int i = 1; i <= 20; ++i)
        frame_->setStatusText(QStringLiteral("step %1").arg(i));
    // Held back for the next round while the page loads, then the last of the burst.
    EXPECT_NE(status->text(), QStringLiteral("step 20"));
    ASSERT_TRUE(waitUntil([&] { return status->text() == QStringLiteral("step 20"); }, 5000))
        << status->text().toStdString();

    // The end of the load shows the bars' final state by the time the frame reports it.
    frame_->setStatusText(QStringLiteral("last words"));
    bool ended = false;
    bool progressShownAtEnd = true;
    QString textAtEnd;
    QObject::connect(frame_, &CMainFrame::pageLoaded, frame_, [&] {
        if (ended)
            return;
        ended = true;
        progressShownAtEnd = progress->isVisible();
        textAtEnd = status->text();
    });
    ASSERT_TRUE(frame_->runCommand(cmd::Stop));
    ASSERT_TRUE(waitUntil([&] { return ended; }, 10000));
    EXPECT_FALSE(progressShownAtEnd);
    EXPECT_EQ(textAtEnd.toStdString(), "last words");
}
