// Pictures of the interface language for a person to look at: the main window with its File > New menu
// open, the engine's page menu over a link, a message box shown through the program's own path, the shared
// input box, the group dialog and every options page. Nothing is checked.
//
//     cmake --build build --target lang-shots
//     QTWEBENGINE_DISABLE_SANDBOX=1 QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu
//         xvfb-run -a -s "-screen 0 1280x800x24" build/bench/lang-shots DIR [LANGUAGE_FILE]    (one line)
//
// Writes DIR/lang-main-menu.png, DIR/lang-page-menu.png, DIR/lang-message-box.png, DIR/lang-input-box.png,
// DIR/lang-groups.png and DIR/lang-options-N.png: the whole screen, since menus and boxes are windows of
// their own. With LANGUAGE_FILE the program runs in that language (as with --lang), else in Chinese.
#include "app/CommandLine.h"
#include "app/qt/TarnelApp.h"
#include "base/CommandIds.h"
#include "frame/qt/ChildFrame.h"
#include "frame/qt/DialogInput.h"
#include "frame/qt/MainFrame.h"
#include "frame/qt/OptionsDialog.h"
#include "lang/StringIds.h"
#include "lang/qt/LangUi.h"
#include "main/qt/Composition.h"
#include "view/qt/WebEngineControl.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineView>

#include <cstdio>
#include <functional>

namespace {

bool waitFor(const std::function<bool()>& cond, int ms = 15000) {
    QElapsedTimer t;
    t.start();
    while (!cond() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return cond();
}

void pause(int ms) {
    waitFor([] { return false; }, ms);
}

void shoot(const QDir& dir, const char* name) {
    const QString file = dir.filePath(QStringLiteral("lang-%1.png").arg(QLatin1String(name)));
    const bool ok = QGuiApplication::primaryScreen()->grabWindow(0).save(file);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(file));
}

// Takes the picture once a modal window is up, then closes it.
void shootModal(const QDir& dir, const char* name) {
    QTimer::singleShot(0, [dir, name] {
        waitFor([] { return QApplication::activeModalWidget() != nullptr; });
        pause(500);
        shoot(dir, name);
        if (QWidget* w = QApplication::activeModalWidget())
            w->close();
    });
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s DIR [LANGUAGE_FILE]\n", argv[0]);
        return 2;
    }
    tarnel::prepareTarnelProcess();
    QApplication qapp(argc, argv);
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    QTemporaryDir profile;
    QFile ini(profile.filePath(QStringLiteral("User/Tarnel.ini")));
    QDir().mkpath(profile.filePath(QStringLiteral("User")));
    if (ini.open(QIODevice::WriteOnly))
        ini.write("[Settings]\nConfirmExit=0\nConfirmExitDowning=0\nStartupMode=0\n");
    ini.close();
    QFile page(profile.filePath(QStringLiteral("page.html")));
    if (page.open(QIODevice::WriteOnly))
        page.write("<html><body style='font:20px sans-serif'><p>Tarnel</p>"
                   "<a href='https://example.com/' "
                   "style='display:block;height:200px'>example.com</a></body></html>");
    page.close();

    tarnel::CommandLine cl;
    cl.profileDir = profile.path().toStdString();
    if (argc == 3)
        cl.languageFile = argv[2];
    tarnel::CTarnelApp app(cl, tarnel::makeMainFrame);
    if (!app.InitInstance())
        return 1;
    auto* frame = static_cast<tarnel::CMainFrame*>(app.mainFrame());
    bool loaded = false;
    QObject::connect(frame, &tarnel::CMainFrame::pageLoaded, [&] { loaded = true; });
    frame->openInitialTarget(page.fileName().toStdString());
    waitFor([&] { return loaded; });
    pause(800);

    // The main window with File > New open.
    if (QMenu* file = frame->menuBar()->actions().value(0)->menu()) {
        file->popup(frame->menuBar()->mapToGlobal(QPoint(0, frame->menuBar()->height())));
        pause(300);
        if (QMenu* newMenu = file->actions().value(0)->menu())
            newMenu->popup(file->mapToGlobal(QPoint(file->width(), 0)));
        pause(500);
        shoot(dir, "main-menu");
        file->close();
        pause(200);
    }

    // The page menu over the link.
    if (QWidget* target = frame->activeChild()->control().view()->focusProxy()) {
        const QPoint at(60, 100);
        const QPointF global = target->mapToGlobal(QPointF(at));
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::RightButton, Qt::RightButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(target, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::RightButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(target, &release);
        pause(800);
        shoot(dir, "page-menu");
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QMenu*>(w) && w->isVisible())
                w->close();
    }

    shootModal(dir, "message-box");
    tarnel::LangMessageBox(frame, tarnel::str::kAskCloseAll, QMessageBox::Yes | QMessageBox::No,
                           QMessageBox::Question);
    shootModal(dir, "input-box");
    tarnel::DialogInput::ask(frame, tarnel::LangString(tarnel::str::kPromptAddress),
                             QStringLiteral("https://example.com/a/b.htm"),
                             tarnel::DialogInput::Mode::Address);

    shootModal(dir, "groups");
    frame->runCommand(tarnel::cmd::SetupGroups);

    // Every options page in turn.
    QTimer::singleShot(0, [dir] {
        waitFor([] {
            return qobject_cast<tarnel::OptionsDialog*>(QApplication::activeModalWidget()) != nullptr;
        });
        auto* options = qobject_cast<tarnel::OptionsDialog*>(QApplication::activeModalWidget());
        if (!options)
            return;
        for (int i = 0; i < options->pageCount(); ++i) {
            options->showPage(i);
            pause(300);
            shoot(dir, QStringLiteral("options-%1").arg(i).toUtf8().constData());
        }
        options->reject();
    });
    frame->runCommand(tarnel::cmd::Options);

    frame->closeUnattended();
    return app.ExitInstance();
}
