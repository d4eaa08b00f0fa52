// Addresses another start hands to the running program arrive even while a dialog holds the window.
#include "frame/PageWindowManager.h"
#include "frame/qt/MainFrame.h"
#include "support/qt/EngineAppTest.h"
#include "support/qt/LocalHttpServer.h"

#include <QDialog>
#include <QProcess>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tarnel;
using tarnel::test::LocalHttpServer;
using tarnel::test::waitUntil;

using HandOff = tarnel::test::EngineAppTest;

TEST_F(HandOff, AnAddressSentWhileADialogIsOpenOpensWhenItCloses) {
    LocalHttpServer server;
    server.serve("/sent.html", "<html><title>sent</title>s</html>");
    QDialog dialog(frame_);
    int exitCode = -1;
    int requestsWhileOpen = -1;
    // A zero timer with the dialog as its context runs inside dialog.exec(), so the second start
    // happens while the modal loop holds the window.
    QTimer::singleShot(0, &dialog, [&] {
        QProcess second;
        second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The second start gets the same profile and the address, and is expected to pass the
        // address to this process and exit.
        second.start(QStringLiteral(TARNEL_EXE),
                     {"--profile", QString::fromStdString(dir_.path().string()), server.url("/sent.html")});
        if (second.waitForStarted() &&
            waitUntil([&] { return second.state() == QProcess::NotRunning; }, 20000))
            exitCode = second.exitCode();
        // Half a second more with the event loop running, then the request count: it must still be
        // 0 while the dialog is open.
        waitUntil([] { return false; }, 500);
        requestsWhileOpen = server.requestCount("/sent.html");
        // Rejecting the dialog ends exec(). After that the handed address must load, and it
        // becomes the active page.
        dialog.reject();
    });
    dialog.exec();
    EXPECT_EQ(exitCode, 0); // the other start was told the address arrived
    EXPECT_EQ(requestsWhileOpen, 0);
    ASSERT_TRUE(waitUntil([&] { return server.requestCount("/sent.html") == 1; }, 20000));
    const PageRecord* active = frame_->manager().Page(frame_->manager().ActivePage());
    ASSERT_TRUE(active);
    EXPECT_EQ(active->url, server.url("/sent.html").toStdString());
}
