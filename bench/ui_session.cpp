// A short session with the whole program, driven by real mouse clicks and keys sent to the focused widgets,
// with a picture of the main window after each step for a person to look at. Nothing is checked.
//
//     cmake --build build --target ui-session
//     QTWEBENGINE_DISABLE_SANDBOX=1 QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu
//         xvfb-run -a -s "-screen 0 1280x800x24" build/bench/ui-session URL DIR    (one line)
//
// URL is a page served by any local server that holds a link with id "three" opening a new window
// (target=_blank), a button with id "retitle" that changes the document title, and some links. The steps:
// load it, click the new-window link, click the first tab, change the title, select everything with Ctrl+A
// and open the selection's links, open the parent page. Writes DIR/session-N-*.png and prints the window
// caption and the tab texts after each step.
#include "app/CommandLine.h"
#include "app/qt/TarnelApp.h"
#include "base/CommandIds.h"
#include "frame/PageWindowManager.h"
#include "frame/qt/ChildFrame.h"
#include "frame/qt/MainFrame.h"
#include "frame/qt/TabBar.h"
#include "main/qt/Composition.h"
#include "view/qt/WebEngineControl.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QThread>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

using namespace tarnel;

bool waitFor(const std::function<bool()>& cond, int ms = 15000) {
    QElapsedTimer t;
    t.start();
    while (!cond() && t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return cond();
}

void settle(int ms) {
    waitFor([] { return false; }, ms);
}

QString runScript(QWebEnginePage* page, const QString& js) {
    QString out;
    bool done = false;
    page->runJavaScript(js, [&](const QVariant& v) {
        out = v.toString();
        done = true;
    });
    waitFor([&] { return done; }, 5000);
    return out;
}

void click(QWidget* target, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    const QPointF global = target->mapToGlobal(QPointF(at));
    QMouseEvent press(QEvent::MouseButtonPress, at, global, button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, button, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
}

// A real click in the active page at the middle of an element.
bool clickElement(CMainFrame& frame, const QString& id) {
    CChildFrame* page = frame.activeChild();
    if (!page)
        return false;
    const QString json = runScript(page->control().page(), "JSON.stringify(document.getElementById('" + id +
                                                               "').getBoundingClientRect())");
    const QJsonObject r = QJsonDocument::fromJson(json.toUtf8()).object();
    QWidget* target = page->control().view()->focusProxy();
    if (!target || r.isEmpty())
        return false;
    click(target, QPoint(static_cast<int>(r["x"].toDouble() + r["width"].toDouble() / 2),
                         static_cast<int>(r["y"].toDouble() + r["height"].toDouble() / 2)));
    return true;
}

void report(CMainFrame& frame, const QDir& dir, int step, const char* name) {
    const QString file = dir.filePath(QStringLiteral("session-%1-%2.png").arg(step).arg(QLatin1String(name)));
    const bool ok = frame.grab().save(file);
    std::printf("%d %s: caption \"%s\", tabs:", step, name, qPrintable(frame.windowTitle()));
    for (int i = 0; i < frame.tabStrip()->count(); ++i)
        std::printf(" [%s]", qPrintable(frame.tabStrip()->tabText(i)));
    std::printf("\n   %s %s\n", ok ? "wrote" : "could not write", qPrintable(file));
}

int session(const QString& url, const QDir& dir) {
    QTemporaryDir profile;
    if (!profile.isValid())
        return 1;
    QDir(profile.path()).mkpath(QStringLiteral("User"));
    QFile ini(QDir(profile.path()).filePath(QStringLiteral("User/Tarnel.ini")));
    // UI_SESSION_SETTINGS adds lines to [Settings] (e.g. "MultiLineTab=0") for a look at other layouts.
    const QByteArray extra = qgetenv("UI_SESSION_SETTINGS").replace("\\n", "\n");
    if (!ini.open(QIODevice::WriteOnly) ||
        ini.write("[Settings]\nConfirmExit=0\nStartupMode=0\n" + extra + "\n") < 0)
        return 1;
    ini.close();
    CommandLine cl;
    cl.profileDir = profile.path().toStdString();
    cl.target = url.toStdString();
    auto app = std::make_unique<CTarnelApp>(cl, makeMainFrame);
    if (!app->InitInstance())
        return 1;
    auto& frame = *static_cast<CMainFrame*>(app->mainFrame());
    PageWindowManager& m = frame.manager();
    auto activePage = [&] { return frame.activeChild() ? frame.activeChild()->control().page() : nullptr; };
    waitFor([&] { return activePage() && !activePage()->title().isEmpty() && !activePage()->isLoading(); });
    settle(500);
    report(frame, dir, 1, "loaded");

    // A link to a new window, clicked.
    const int before = m.TabCount();
    clickElement(frame, QStringLiteral("three"));
    waitFor([&] { return m.TabCount() == before + 1; });
    settle(800);
    report(frame, dir, 2, "new-window");

    // The first tab, clicked.
    CTabBar* tabs = frame.tabStrip();
    click(tabs, tabs->tabRect(0).center());
    waitFor([&] { return m.ActivePage() == m.PageAtTab(0); });
    settle(500);
    report(frame, dir, 3, "first-tab");

    // The page changes its title on a click: the tab and the caption follow.
    clickElement(frame, QStringLiteral("retitle"));
    waitFor([&] { return activePage() && activePage()->title() == QLatin1String("Retitled page"); });
    settle(300);
    report(frame, dir, 4, "retitled");

    // Ctrl+A in the page, then the links of the selection in new pages.
    if (QWidget* target = frame.activeChild()->control().view()->focusProxy()) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::ControlModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(target, &release);
    }
    waitFor([&] { return activePage() && activePage()->hasSelection(); }, 5000);
    settle(300);
    report(frame, dir, 5, "selected");
    const int beforeLinks = m.TabCount();
    frame.runCommand(cmd::NewFromSelectedLinks);
    waitFor([&] { return m.TabCount() >= beforeLinks + 2; });
    settle(1000);
    report(frame, dir, 6, "selection-links");

    // Back to the first page and up to its parent.
    click(tabs, tabs->tabRect(0).center());
    waitFor([&] { return m.ActivePage() == m.PageAtTab(0); });
    const int beforeParent = m.TabCount();
    frame.runCommand(cmd::NewParentPage);
    waitFor([&] { return m.TabCount() == beforeParent + 1; });
    settle(1000);
    report(frame, dir, 7, "parent");

    // Thirty pages: every tab keeps its number and a readable part of its title.
    for (int i = m.TabCount(); i < 30; ++i)
        m.OpenUrl(OpenMode::New, OpenKind::Text, (url + QStringLiteral("?page=%1").arg(i)).toStdString(), kNoPage,
                  false);
    waitFor([&] { return m.TabCount() >= 30; });
    settle(3000);
    report(frame, dir, 8, "thirty-tabs");

    frame.closeUnattended();
    app->ExitInstance();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s URL DIR\n", argv[0]);
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    tarnel::prepareTarnelProcess();
    QApplication qapp(argc, argv);
    const QDir dir(QString::fromLocal8Bit(argv[2]));
    if (!QDir().mkpath(dir.path())) {
        std::fprintf(stderr, "cannot make %s\n", argv[2]);
        return 1;
    }
    return session(QString::fromLocal8Bit(argv[1]), dir);
}
