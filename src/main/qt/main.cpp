/*
 * Starts the program: process preparation before the QApplication exists, then the application
 * object built from the command line (program name dropped) and the frame factory, then the event
 * loop.
 */
#include "app/qt/TarnelApp.h"
#include "main/qt/Composition.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication::setApplicationName(QStringLiteral("Tarnel"));
    QApplication::setOrganizationName(QStringLiteral("Tarnel"));
    tarnel::prepareTarnelProcess();
    QApplication qapp(argc, argv);
    std::vector<std::string> args;
    for (const QString& a : QApplication::arguments().mid(1))
        args.push_back(a.toStdString());
    tarnel::CTarnelApp app(tarnel::parseCommandLine(args), tarnel::makeMainFrame);
    if (!app.InitInstance())
        return app.exitCode();
    int code = QApplication::exec();
    int exitCode = app.ExitInstance();
    // A nonzero event-loop code wins over the one ExitInstance returns.
    return code != 0 ? code : exitCode;
}
