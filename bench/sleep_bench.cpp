// Sleeping pages: 60 pages of 60 different sites (served on 127.0.0.2 … 127.0.0.61, each its own site and so
// its own renderer), the sum of PSS over the program and its engine processes with one page, with all 60
// live, and after every background page was discarded; then the time from activating a discarded page to its
// document complete. Runs in a fresh process.
#include "BenchSupport.h"
#include "app/SettingsStore.h"
#include "app/qt/TarnelApp.h"
#include "frame/PageWindowManager.h"
#include "frame/qt/ChildFrame.h"
#include "frame/qt/MainFrame.h"
#include "main/qt/Composition.h"
#include "platform/ProcessMemory.h"
#include "view/TarnelView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

using tarnel::bench::pssOfTree;
using tarnel::bench::waitUntil;

// One page per address: some text to lay out and a script, like a light real page.
class SiteServer : public QTcpServer {
  public:
    // Each accepted connection gets the page of site n_ and is then closed; the socket deletes
    // itself once it disconnects.
    explicit SiteServer(int n) : n_(n) {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = nextPendingConnection()) {
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    // peek leaves the bytes buffered, so a request that arrives over several
                    // readyRead calls builds up until the blank line that ends its headers has
                    // come.
                    if (!s->peek(s->bytesAvailable()).contains("\r\n\r\n"))
                        return;
                    // The request itself is thrown away: every path on this address gets the same
                    // page.
                    s->readAll();
                    // The script's one-second interval timer keeps each page running script while
                    // it is live.
                    QByteArray body = "<html><head><title>Site " + QByteArray::number(n_) +
                                      "</title><script>var t = 0; setInterval(function () { t++; }, 1000);"
                                      "</script></head><body>";
                    for (int i = 0; i < 200; ++i)
                        body += "<p>Paragraph " + QByteArray::number(i) + " of site " +
                                QByteArray::number(n_) +
                                ": some words to lay out in a line or two of text.</p>";
                    body += "</body></html>";
                    // Content-Length is the real body size, so the client knows where the page
                    // ends even before the connection closes.
                    s->write("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                             QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
                    s->disconnectFromHost();
                });
            }
        });
    }

  private:
    int n_;
};

// Counts the pages whose sleep state is 2, the state that the activation loop below also looks for
// when it picks a discarded page.
int asleep(tarnel::CMainFrame* frame) {
    int n = 0;
    for (tarnel::CTarnelView* v : frame->pageViews())
        n += v->page().sleep == 2;
    return n;
}

// Processes below this one, at any depth (the engine's helpers and renderers).
int processesBelow(pid_t root) {
    // The tree includes root itself, hence the minus one.
    return static_cast<int>(tarnel::processTree(root).size()) - 1;
}

int run() {
    std::vector<std::unique_ptr<SiteServer>> servers;
    QStringList urls;
    for (int i = 2; i <= 61; ++i) {
        auto server = std::make_unique<SiteServer>(i);
        const QString host = QStringLiteral("127.0.0.%1").arg(i);
        if (!server->listen(QHostAddress(host), 0)) {
            std::printf("cannot listen on %s\n", qPrintable(host));
            return 1;
        }
        urls << QStringLiteral("http://%1:%2/page.html").arg(host).arg(server->serverPort());
        servers.push_back(std::move(server));
    }
    QTemporaryDir profile;
    tarnel::bench::writeProfile(profile.path(), 6, "[PageSleep]\nFreezeAfter=0\nDiscardAfter=0\n");
    tarnel::CommandLine cl;
    cl.profileDir = profile.path().toStdString();
    tarnel::CTarnelApp app(cl, tarnel::makeMainFrame);
    if (!app.InitInstance())
        return 1;
    auto* frame = static_cast<tarnel::CMainFrame*>(app.mainFrame());
    tarnel::PageWindowManager& m = frame->manager();
    // A condition that is never true makes waitUntil a plain event-pumping pause of the given
    // length.
    waitUntil([] { return false; }, 500);

    // The first page reuses the start-up window instead of opening a new one, so the wait can
    // require exactly one tab.
    m.OpenUrl(tarnel::OpenMode::ReuseAndNavigate, tarnel::OpenKind::Text, urls[0].toStdString(),
              tarnel::kNoPage, true);
    waitUntil([&] { return tarnel::bench::countLoaded(frame) >= 1 && m.TabCount() == 1; }, 20000);
    waitUntil([] { return false; }, 2000);
    // Baseline for the later ratios; PSS comes in kilobytes, so 300000 prints as 292 MB.
    const long one = pssOfTree(getpid());
    std::printf("1 page: PSS %ld MB (%s)\n", one / 1024, tarnel::bench::pssBreakdown(getpid()).c_str());

    for (int i = 1; i < urls.size(); ++i)
        m.OpenUrl(tarnel::OpenMode::New, tarnel::OpenKind::Text, urls[i].toStdString(), tarnel::kNoPage,
                  false);
    // The 59 new pages plus the first make 60 tabs, and the wait allows up to 180 s for all of
    // them to load.
    waitUntil([&] { return m.TabCount() == 60 && tarnel::bench::countLoaded(frame) >= 60; }, 180000);
    waitUntil([] { return false; }, 3000);
    const long live = pssOfTree(getpid());
    std::printf("60 pages of 60 sites, all live: PSS %ld MB (%.2f x one page), %d engine processes\n",
                live / 1024, static_cast<double>(live) / static_cast<double>(one), processesBelow(getpid()));
    std::printf("  %s\n", tarnel::bench::pssBreakdown(getpid()).c_str());

    // Every background page goes as soon as it has been hidden a second.
    app.settings().set(tarnel::SettingKey::SleepDiscardSeconds, 1);
    // 59 rather than 60: the active page is not a background page and is not expected to be
    // discarded.
    waitUntil([&] { return asleep(frame) >= 59; }, 60000);
    waitUntil([] { return false; }, 4000);
    const long slept = pssOfTree(getpid());
    std::printf(
        "after discarding the 59 background pages (%d asleep): PSS %ld MB (%.2f x one page), %d engine "
        "processes\n",
        asleep(frame), slept / 1024, static_cast<double>(slept) / static_cast<double>(one),
        processesBelow(getpid()));
    std::printf("  %s\n", tarnel::bench::pssBreakdown(getpid()).c_str());

    // Back to a discarded page: activation to document complete.
    std::vector<double> times;
    // At most 15 samples; each round takes the first tab still in sleep state 2, and the loop ends
    // early once none is left.
    for (int i = 0; i < 15; ++i) {
        tarnel::PageId target = tarnel::kNoPage;
        for (int t = 0; t < m.TabCount() && target == tarnel::kNoPage; ++t)
            if (const tarnel::PageRecord* r = m.Page(m.PageAtTab(t)); r && r->sleep == 2)
                target = r->id;
        if (target == tarnel::kNoPage)
            break;
        bool done = false;
        // Connected before ActivatePage so that a load finishing during the call is not missed.
        // Disconnected after each round, so that a later round's signals no longer reach this
        // round's done flag.
        auto c = QObject::connect(frame, &tarnel::CMainFrame::pageLoaded, [&] { done = true; });
        QElapsedTimer t;
        t.start();
        m.ActivatePage(target);
        waitUntil([&] { return done; }, 20000);
        // nsecsElapsed divided by 1e6 keeps fractions of a millisecond; a load that never
        // completes is recorded as about 20000 ms.
        times.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        QObject::disconnect(c);
        waitUntil([] { return false; }, 200);
    }
    // Sorted so that percentiles are plain indices: with 15 samples the median is index 7, and
    // 15*95/100 = 14 makes p95 the slowest sample.
    std::sort(times.begin(), times.end());
    if (!times.empty())
        std::printf(
            "activating a discarded page to document complete: median %.0f ms, p95 %.0f ms (of %zu)\n",
            times[times.size() / 2], times[std::min(times.size() - 1, times.size() * 95 / 100)],
            times.size());
    frame->closeUnattended();
    app.ExitInstance();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // With the argument "tarnel", the measurement runs in this process. Without it, the program
    // starts itself again as a child with that argument, so every run begins in a fresh process.
    if (argc > 1 && QString::fromLocal8Bit(argv[1]) == QLatin1String("tarnel")) {
        tarnel::prepareTarnelProcess();
        QApplication qapp(argc, argv);
        const int code = run();
        // Flushed before the QApplication is torn down, so everything printed reaches the parent.
        std::fflush(stdout);
        return code;
    }
    tarnel::bench::runVariantsInChildren(argv[0], {"tarnel"}, 600000);
    return 0;
}
