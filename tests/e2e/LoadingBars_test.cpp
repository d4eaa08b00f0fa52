// The status bar of a loading page in the whole program: held back while the page loads, final at its end.
#include "app/qt/TarnelApp.h"
#include "base/CommandIds.h"
#include "frame/qt/ChildFrame.h"
#include "frame/qt/MainFrame.h"
#include "frame/qt/TabBar.h"
#include "support/qt/EngineAppTest.h"
#include "support/qt/LocalHttpServer.h"
#include "view/TarnelView.h"
#include "view/qt/WebEngineControl.h"

#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QStatusBar>
#include <QTest>
#include <QWebEngineView>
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

TEST_F(LoadingBars, APageBroughtForwardShowsItsOwnStatusText) {
    LocalHttpServer server;
    server.serve("/plain.html", "<html><head><title>Plain</title></head><body>text</body></html>");
    server.serve("/link.html",
                 "<html><head><title>Link</title></head><body style='margin:0'><a "
                 "href='/far.html' style='display:block;width:400px;height:300px'>go</a></body></html>");
    QLabel* status = frame_->statusBar()->findChild<QLabel*>("statusText");
    CTabBar* tabs = frame_->findChild<CTabBar*>();
    ASSERT_TRUE(status && tabs);
    auto settled = [&] {
        return tarnel::test::evalMainWorld(frame_->activeWebPage(), "document.readyState").toString() ==
               "complete";
    };
    frame_->openAddress(server.url("/plain.html"), false);
    ASSERT_TRUE(waitUntil(settled));
    frame_->openAddress(server.url("/link.html"), true);
    ASSERT_TRUE(waitUntil([&] { return tabs->count() == 2 && settled(); }));

    // The pointer over the link: the bar shows its address.
    const QString link = server.url("/far.html");
    ASSERT_TRUE(waitUntil([&] {
        QWidget* page = frame_->activeChild()->control().view()->focusProxy();
        QMouseEvent move(QEvent::MouseMove, QPointF(100, 100), page->mapToGlobal(QPointF(100, 100)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(page, &move);
        return status->text() == link;
    })) << status->text().toStdString();

    // A click on the other page's tab: its own status text (none) replaces the link of the page behind.
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(0).center());
    ASSERT_TRUE(waitUntil(
        [&] { return frame_->activeChild()->view().page().url == server.url("/plain.html").toStdString(); }));
    EXPECT_TRUE(waitUntil([&] { return status->text().isEmpty(); })) << status->text().toStdString();
}
