// Page windows: time from OpenUrl to document complete for a local page, the cost of opening 50 page
// windows in one open-all, and the memory of 10 pages (sum of PSS over the program and its engine
// processes) against a bare QMdiArea holding 10 QWebEngineViews opened the same way: five one by one
// then five together, or all ten together. Each measurement runs in a fresh process.
#include "BenchSupport.h"
#include "app/qt/TarnelApp.h"
#include "frame/PageWindowManager.h"
#include "frame/qt/MainFrame.h"
#include "main/qt/Composition.h"
#include "view/TarnelView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QThread>
#include <QWebEngineView>
#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <unistd.h>

namespace {

using tarnel::bench::makePages;
using tarnel::bench::pssOfTree;
using tarnel::bench::waitUntil;

using tarnel::bench::countLoaded;

// The program's own frame on a temporary profile, settled, handed to run; closed after it.
int withTarnel(const std::function<void(tarnel::CMainFrame*)>& run) {
    QTemporaryDir profile;
    tarnel::bench::writeProfile(profile.path(), 6);
    tarnel::CommandLine cl;
    cl.profileDir = profile.path().toStdString();
    tarnel::CTarnelApp app(cl, tarnel::makeMainFrame);
    if (!app.InitInstance())
        return 1;
    tarnel::CMainFrame* frame = static_cast<tarnel::CMainFrame*>(app.mainFrame());
    waitUntil([] { return false; }, 300);
    run(frame);
    frame->closeUnattended();
    app.ExitInstance();
    return 0;
}

// Mode "tarnel": prints the figures of this process tree.
void runTarnel(tarnel::CMainFrame* frame, const QString& pagesDir) {
    // OpenUrl to document complete, one page at a time.
    QStringList urls = makePages(pagesDir, 50);
    std::vector<double> single;
    for (int i = 0; i < 5; ++i) {
        bool done = false;
        auto c = QObject::connect(frame, &tarnel::CMainFrame::pageLoaded, [&] { done = true; });
        QElapsedTimer t;
        t.start();
        frame->manager().OpenUrl(tarnel::OpenMode::New, tarnel::OpenKind::Text, urls[i].toStdString(),
                                 tarnel::kNoPage, true);
        waitUntil([&] { return done; }, 20000);
        single.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        QObject::disconnect(c);
    }
    std::sort(single.begin(), single.end());
    std::printf("OpenUrl to document complete: median %.1f ms (of %zu)\n", single[single.size() / 2],
                single.size());

    // Ten pages open, one shown: memory.
    for (int i = 5; i < 10; ++i)
        frame->manager().OpenUrl(tarnel::OpenMode::New, tarnel::OpenKind::Text, urls[i].toStdString(),
                                 tarnel::kNoPage, true);
    waitUntil([&] { return countLoaded(frame) >= 10; }, 30000);
    waitUntil([] { return false; }, 1500);
    std::printf("10 pages: PSS %ld MB over the process tree (%s)\n", pssOfTree(getpid()) / 1024,
                tarnel::bench::pssBreakdown(getpid()).c_str());

    // Fifty more through one open-all.
    QElapsedTimer t;
    t.start();
    std::vector<std::string> items;
    for (const QString& u : urls)
        items.push_back(u.toStdString());
    frame->manager().OpenAll(items);
    waitUntil([&] { return countLoaded(frame) >= 60; }, 120000);
    std::printf("open-all of 50 pages: %.0f ms until all loaded, %d loaded; PSS %ld MB with 60 pages\n",
                static_cast<double>(t.elapsed()), countLoaded(frame), pssOfTree(getpid()) / 1024);
}

// Mode "tarnel-ten": the ten pages opened together, as the bare area opens its views; only memory.
void runTarnelTen(tarnel::CMainFrame* frame, const QString& pagesDir) {
    for (const QString& u : makePages(pagesDir, 10))
        frame->manager().OpenUrl(tarnel::OpenMode::New, tarnel::OpenKind::Text, u.toStdString(),
                                 tarnel::kNoPage, true);
    waitUntil([&] { return countLoaded(frame) >= 10; }, 30000);
    waitUntil([] { return false; }, 1500);
    std::printf("10 pages opened together: PSS %ld MB over the process tree (%s)\n",
                pssOfTree(getpid()) / 1024, tarnel::bench::pssBreakdown(getpid()).c_str());
}

// Mode "bare" (and "bare-one-by-one"): a QMdiArea with 10 QWebEngineViews, maximised like Tarnel's page
// windows. All ten are opened together; one by one, the first five each load before the next opens, as in
// Tarnel's own run above, so each of them is shown and drawn before it goes behind.
int runBare(const QString& pagesDir, bool oneByOne) {
    QMainWindow window;
    auto* area = new QMdiArea(&window);
    window.setCentralWidget(area);
    window.showMaximized();
    QStringList urls = makePages(pagesDir, 10);
    int loaded = 0;
    for (const QString& u : urls) {
        auto* view = new QWebEngineView;
        QObject::connect(view, &QWebEngineView::loadFinished, [&] { ++loaded; });
        QMdiSubWindow* sub = area->addSubWindow(view);
        sub->showMaximized();
        view->setUrl(QUrl(u));
        if (oneByOne && loaded < 5) {
            const int want = loaded + 1;
            waitUntil([&] { return loaded >= want; }, 20000);
        }
    }
    waitUntil([&] { return loaded >= 10; }, 30000);
    waitUntil([] { return false; }, 1500);
    std::printf("10 pages%s: PSS %ld MB over the process tree (%s)\n",
                oneByOne ? ", five of them one by one" : "", pssOfTree(getpid()) / 1024,
                tarnel::bench::pssBreakdown(getpid()).c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const bool ours = mode == QLatin1String("tarnel") || mode == QLatin1String("tarnel-ten");
    if (ours || mode.startsWith(QLatin1String("bare"))) {
        if (ours)
            tarnel::prepareTarnelProcess();
        else
            QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        QApplication qapp(argc, argv);
        QTemporaryDir pages;
        const QString dir = pages.path();
        int code = 0;
        if (mode == QLatin1String("tarnel"))
            code = withTarnel([&](tarnel::CMainFrame* f) { runTarnel(f, dir); });
        else if (mode == QLatin1String("tarnel-ten"))
            code = withTarnel([&](tarnel::CMainFrame* f) { runTarnelTen(f, dir); });
        else
            code = runBare(dir, mode == QLatin1String("bare-one-by-one"));
        std::fflush(stdout);
        return code;
    }
    tarnel::bench::runVariantsInChildren(argv[0], {"tarnel", "bare-one-by-one", "tarnel-ten", "bare"},
                                         300000);
    return 0;
}
