// The browser on a given profile, saving its open pages on every frame tick, opening every address of its
// command line and then running until it is killed. The crash-recovery test kills it with SIGKILL.
#include "app/qt/TarnelApp.h"
#include "frame/qt/MainFrame.h"
#include "lists/qt/GroupController.h"
#include "main/qt/Composition.h"

#include <QApplication>

int main(int argc, char** argv) {
    tarnel::prepareTarnelProcess();
    QApplication qapp(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 3)
        return 2;
    tarnel::CommandLine cl;
    cl.profileDir = args[1].toStdString();
    tarnel::CTarnelApp app(cl, tarnel::makeMainFrame);
    if (!app.InitInstance())
        return 1;
    tarnel::CMainFrame* frame = static_cast<tarnel::CMainFrame*>(app.mainFrame());
    frame->feature<tarnel::GroupController>().setVisitingSaveTicks(1);
    for (const QString& url : args.mid(2))
        frame->openFromInstance(true, url.toStdString());
    return QApplication::exec();
}
