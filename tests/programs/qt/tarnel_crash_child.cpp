// The browser on a given profile, saving its open pages on every frame tick, opening every address of its
// command line and then running until it is killed or told to end. Options before the profile folder:
//   --exit-delay=MS   the exit path pauses MS milliseconds after each of its saving stages
//   --size=WxH        the main window is resized once it is shown (a setting only the exit path saves)
// The crash-recovery and termination tests drive it with signals.
#include "app/qt/TarnelApp.h"
#include "frame/qt/MainFrame.h"
#include "lists/qt/GroupController.h"
#include "main/qt/Composition.h"

#include <QApplication>
#include <QThread>
#include <QTimer>

int main(int argc, char** argv) {
    tarnel::prepareTarnelProcess();
    QApplication qapp(argc, argv);
    QStringList args = QApplication::arguments().mid(1);
    int exitDelayMs = 0;
    QSize size;
    while (!args.isEmpty() && args.front().startsWith(QStringLiteral("--"))) {
        const QString opt = args.takeFirst();
        if (opt.startsWith(QStringLiteral("--exit-delay=")))
            exitDelayMs = opt.section('=', 1).toInt();
        else if (opt.startsWith(QStringLiteral("--size="))) {
            const QStringList wh = opt.section('=', 1).split('x');
            if (wh.size() == 2)
                size = QSize(wh[0].toInt(), wh[1].toInt());
        }
    }
    if (args.isEmpty())
        return 2;
    tarnel::CommandLine cl;
    cl.profileDir = args.takeFirst().toStdString();
    tarnel::CTarnelApp app(cl, tarnel::makeMainFrame);
    if (!app.InitInstance())
        return 1;
    auto* frame = static_cast<tarnel::CMainFrame*>(app.mainFrame());
    frame->feature<tarnel::GroupController>().setVisitingSaveTicks(1);
    if (exitDelayMs > 0)
        frame->setExitPause([exitDelayMs] { QThread::msleep(static_cast<unsigned long>(exitDelayMs)); });
    if (size.isValid())
        QTimer::singleShot(0, frame, [frame, size] { frame->resize(size); });
    for (const QString& url : args)
        frame->openFromInstance(true, url.toStdString());
    const int code = QApplication::exec();
    const int exitCode = app.ExitInstance();
    return code != 0 ? code : exitCode;
}
