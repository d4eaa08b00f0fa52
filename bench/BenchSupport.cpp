/*
 * Shared helpers for the benchmarks: a wait that keeps the Qt event loop running, PSS figures read
 * from /proc for one process or a whole tree, a throwaway profile and local test pages, one child
 * process per variant, and a count of finished pages. pssOfTree and pssBreakdown walk the pids
 * from processTree and call pssOf on each.
 */
#include "BenchSupport.h"
#include "platform/ProcessMemory.h"

#include "frame/qt/MainFrame.h"
#include "view/TarnelView.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace tarnel::bench {

bool waitUntil(const std::function<bool()>& cond, int ms) {
    QElapsedTimer t;
    t.start();
    // Events get up to 10 ms per pass, so timers and page signals can make cond true; the 2 ms
    // sleep keeps the loop from spinning.
    while (!cond() && t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    // cond is asked once more, so one that turned true right at the deadline still counts;
    // otherwise a timeout gives false.
    return cond();
}

// Sum of PSS (kB) of this process and every process below it.
long pssOf(pid_t pid) {
    // Reads the first "Pss:" value in kB; a missing file or no such key gives 0.
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string key;
    long value;
    std::string unit;
    while (rollup >> key) {
        if (key == "Pss:") {
            rollup >> value >> unit;
            return value;
        }
        // Drops the rest of a line whose key does not match, so the next read starts at the next
        // key.
        std::getline(rollup, unit);
    }
    return 0;
}

long pssOfTree(pid_t root) {
    long total = 0;
    for (pid_t pid : tarnel::processTree(root))
        total += pssOf(pid);
    return total;
}

std::string pssBreakdown(pid_t root) {
    long engine = 0, largest = 0;
    for (pid_t pid : tarnel::processTree(root)) {
        // The root is reported as "main"; every other pid counts as engine memory.
        if (pid == root)
            continue;
        const long pss = pssOf(pid);
        engine += pss;
        largest = std::max(largest, pss);
    }
    // Integer division turns kB into whole MB, e.g. 153600 kB gives 150.
    return "main " + std::to_string(pssOf(root) / 1024) + " MB, engine processes " +
           std::to_string(engine / 1024) + " MB (largest " + std::to_string(largest / 1024) + " MB)";
}

void writeProfile(const QString& dir, int startupMode, const char* extra) {
    QDir().mkpath(dir + QStringLiteral("/User"));
    QFile ini(dir + QStringLiteral("/User/Tarnel.ini"));
    ini.open(QIODevice::WriteOnly);
    ini.write("[Settings]\nConfirmExit=0\nConfirmExitDowning=0\nStartupMode=" +
              QByteArray::number(startupMode) + "\n" + extra);
}

QStringList makePages(const QString& dir, int count) {
    QStringList urls;
    for (int i = 0; i < count; ++i) {
        QString path = dir + QStringLiteral("/page%1.html").arg(i);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(
            QStringLiteral("<html><head><title>Page %1</title></head><body><h1>Page %1</h1>%2</body></html>")
                .arg(i)
                .arg(QString(QStringLiteral("<p>Some text to lay out and paint. </p>")).repeated(40))
                .toUtf8());
        urls << QUrl::fromLocalFile(path).toString();
    }
    return urls;
}

void runVariantsInChildren(const char* self, std::initializer_list<const char*> variants, int timeoutMs) {
    for (const char* variant : variants) {
        std::printf("== %s\n", variant);
        std::fflush(stdout);
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        p.start(QString::fromLocal8Bit(self), {QString::fromLatin1(variant)});
        // Variants run one after another; the next starts once this child ends or timeoutMs
        // passes.
        p.waitForFinished(timeoutMs);
    }
}

int countLoaded(tarnel::CMainFrame* frame) {
    int n = 0;
    for (tarnel::CTarnelView* v : frame->pageViews())
        n += (v->page().progress == -10 || v->page().progress == -1) && !v->control().busy() ? 1 : 0;
    return n;
}

} // namespace tarnel::bench
