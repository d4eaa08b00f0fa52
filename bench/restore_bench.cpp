// Restoring a last visit of 200 pages at start-up ("StartupMode" 3): the time from the start of the program
// until every tab is shown and the window answers (the next tick of a 5 ms timer once the 200th tab exists),
// the longest stall of the event loop until then, and the PSS of the process tree once it has settled;
// against the same program restoring a last visit of one page. Each variant runs in a fresh process, three
// rounds alternating.
#include "BenchSupport.h"
#include "app/qt/TarnelApp.h"
#include "frame/PageWindowManager.h"
#include "frame/qt/MainFrame.h"
#include "lists/PageLists.h"
#include "main/qt/Composition.h"
#include "view/TarnelView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

using tarnel::bench::countLoaded;
using tarnel::bench::makePages;
using tarnel::bench::pssOfTree;
using tarnel::bench::waitUntil;

// Pages with a document of their own (the others wait, asleep, for their first activation).
int awake(tarnel::CMainFrame* frame) {
    int n = 0;
    for (tarnel::CTarnelView* v : frame->pageViews())
        n += v->page().sleep == 0;
    return n;
}

int run(int pageCount, const QElapsedTimer& sinceStart) {
    QTemporaryDir profile;
    QTemporaryDir pages;
    tarnel::bench::writeProfile(profile.path(), 3);
    const QStringList urls = makePages(pages.path(), pageCount);
    std::vector<tarnel::PageListEntry> visit;
    for (int i = 0; i < pageCount; ++i) {
        tarnel::PageListEntry e;
        e.url = urls[i].toStdString();
        e.title = "Page " + std::to_string(i);
        e.active = i == 0;
        visit.push_back(e);
    }
    tarnel::SavePageList((profile.path() + QStringLiteral("/User/LastVisit.ini")).toStdString(), visit);

    // The longest gap between ticks of a 5 ms timer is the longest the window could not answer.
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    qint64 answered = -1;
    tarnel::CMainFrame* frame = nullptr;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, sinceTick.elapsed());
        sinceTick.restart();
        if (answered < 0 && frame && frame->manager().TabCount() >= pageCount && frame->isVisible())
            answered = sinceStart.elapsed();
    });
    sinceTick.start();
    ticker.start(5);

    tarnel::CommandLine cl;
    cl.profileDir = profile.path().toStdString();
    tarnel::CTarnelApp app(cl, tarnel::makeMainFrame);
    if (!app.InitInstance())
        return 1;
    frame = static_cast<tarnel::CMainFrame*>(app.mainFrame());
    waitUntil([&] { return answered >= 0; }, 60000);
    ticker.stop();
    waitUntil([&] { return countLoaded(frame) >= 1; }, 20000);
    waitUntil([] { return false; }, 2000);
    std::printf("%d pages: all tabs shown and the window answering after %lld ms (longest stall %lld ms); "
                "%d page(s) loaded, %d asleep; PSS %ld MB (%s)\n",
                frame->manager().TabCount(), static_cast<long long>(answered),
                static_cast<long long>(longestGap), awake(frame), frame->manager().TabCount() - awake(frame),
                pssOfTree(getpid()) / 1024, tarnel::bench::pssBreakdown(getpid()).c_str());
    frame->closeUnattended();
    app.ExitInstance();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QElapsedTimer sinceStart;
    sinceStart.start();
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode == QLatin1String("one") || mode == QLatin1String("restore200")) {
        tarnel::prepareTarnelProcess();
        QApplication qapp(argc, argv);
        return run(mode == QLatin1String("one") ? 1 : 200, sinceStart);
    }
    for (int round = 0; round < 3; ++round)
        tarnel::bench::runVariantsInChildren(argv[0], {"one", "restore200"}, 300000);
    return 0;
}
