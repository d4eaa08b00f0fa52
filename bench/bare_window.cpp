// The yardstick for start-up: a QMainWindow with one QWebEngineView that loads the given URL, prints
// "loaded" when it has, and ends.
#include <QApplication>
#include <QMainWindow>
#include <QTextStream>
#include <QWebEngineView>

int main(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QMainWindow window;
    auto* view = new QWebEngineView(&window);
    window.setCentralWidget(view);
    // Maximised, as Tarnel starts by default, so both draw the same area.
    window.showMaximized();
    QObject::connect(view, &QWebEngineView::loadFinished, [&](bool ok) {
        QTextStream(stdout) << (ok ? "loaded" : "failed") << Qt::endl;
        QCoreApplication::exit(ok ? 0 : 1);
    });
    view->setUrl(QUrl::fromUserInput(app.arguments().value(1)));
    return app.exec();
}
