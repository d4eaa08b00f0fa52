// The yardstick for start-up: a QMainWindow with one QWebEngineView that loads the given URL, prints
// "loaded" when it has, and ends.
#include <QApplication>
#include <QMainWindow>
#include <QScreen>
#include <QTextStream>
#include <QWebEngineView>

int main(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QMainWindow window;
    auto* view = new QWebEngineView(&window);
    window.setCentralWidget(view);
    // The whole screen, maximised, as Tarnel starts by default, so both draw the same area (without a window
    // manager, as under Xvfb, maximising alone leaves the window at its default size).
    if (QScreen* screen = QGuiApplication::primaryScreen())
        window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    QObject::connect(view, &QWebEngineView::loadFinished, [&](bool ok) {
        QTextStream(stdout) << (ok ? "loaded" : "failed") << Qt::endl;
        QCoreApplication::exit(ok ? 0 : 1);
    });
    view->setUrl(QUrl::fromUserInput(app.arguments().value(1)));
    return app.exec();
}
