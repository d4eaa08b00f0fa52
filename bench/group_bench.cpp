// Opening a group of 100 pages: time until the window is usable (every page window is there and the event
// loop has kept answering), the longest stall of the event loop meanwhile, time until every page has
// loaded, and the memory of the process tree afterwards. Each variant runs in a fresh process: "eager"
// creates every engine page at once, "deferred" lets pages in background tabs wait for their first
// activation.
#include "BenchSupport.h"
#include "app/qt/TarnelApp.h"
#include "frame/PageWindowManager.h"
#include "frame/qt/MainFrame.h"
#include "lists/GroupMenu.h"
#include "lists/qt/GroupController.h"
#include "main/qt/Composition.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

namespace {

using tarnel::bench::countLoaded;
using tarnel::bench::makePages;
using tarnel::bench::pssOfTree;
using tarnel::bench::waitUntil;

constexpr int kMembers = 100;

int run(bool deferred) {
    QTemporaryDir profile;
    QTemporaryDir pages;
    tarnel::bench::writeProfile(profile.path(), 6);
    QDir().mkpath(profile.path() + QStringLiteral("/groups"));
    QStringList urls = makePages(pages.path(), kMembers);
    QFile group(profile.path() + QStringLiteral("/groups/big.cgp"));
    group.open(QIODevice::WriteOnly);
    group.write("[Group]\n");
    for (int i = 0; i < kMembers; ++i)
        group.write(QStringLiteral("name%1=Page %1\nurl%1=%2\n").arg(i).arg(urls[i]).toUtf8());
    group.close();

    tarnel::CommandLine cl;
    cl.profileDir = profile.path().toStdString();
    tarnel::CTarnelApp app(cl, tarnel::makeMainFrame);
    if (!app.InitInstance())
        return 1;
    tarnel::CMainFrame* frame = static_cast<tarnel::CMainFrame*>(app.mainFrame());
    frame->manager().SetDeferBulkPages(deferred);
    waitUntil([] { return false; }, 500);
    frame->feature<tarnel::GroupController>().rebuildGroupMenu();
    const int before = frame->manager().TabCount();

    // The longest gap between ticks of a 5 ms timer is the longest the window could not answer.
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, sinceTick.elapsed());
        sinceTick.restart();
    });
    QElapsedTimer t;
    t.start();
    sinceTick.start();
    ticker.start(5);
    frame->runCommand(tarnel::groupcmd::kOpenFirst);
    waitUntil([&] { return frame->manager().TabCount() >= before + kMembers; }, 120000);
    const qint64 usable = t.elapsed();
    const qint64 gapWhileOpening = longestGap;
    // With deferred pages only the pages someone looks at load; the others wait for their activation.
    const int toLoad = deferred ? 1 : kMembers;
    waitUntil([&] { return countLoaded(frame) >= toLoad + before - 1; }, 180000);
    const qint64 loaded = t.elapsed();
    ticker.stop();
    waitUntil([] { return false; }, 1500);
    std::printf("%s: %d page windows in %lld ms (longest stall %lld ms); %s in %lld ms; PSS %ld MB\n",
                deferred ? "deferred" : "eager", frame->manager().TabCount() - before,
                static_cast<long long>(usable), static_cast<long long>(gapWhileOpening),
                deferred ? "the shown page loaded" : "all loaded", static_cast<long long>(loaded),
                pssOfTree(getpid()) / 1024);
    frame->closeUnattended();
    app.ExitInstance();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode == QLatin1String("eager") || mode == QLatin1String("deferred")) {
        tarnel::prepareTarnelProcess();
        QApplication qapp(argc, argv);
        return run(mode == QLatin1String("deferred"));
    }
    tarnel::bench::runVariantsInChildren(argv[0], {"eager", "deferred"}, 600000);
    return 0;
}
