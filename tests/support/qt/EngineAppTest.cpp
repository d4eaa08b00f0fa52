/*
 * Helpers for end-to-end tests that run the real program and web engine in this process. waitUntil
 * pumps the Qt event loop so engine callbacks and signals can arrive, and evalMainWorld and load
 * use it to turn those callbacks into blocking calls. EngineAppTest writes a settings file into a
 * fresh temporary profile and starts the application on it in SetUp. It keeps the main frame for
 * the test and shuts both down in TearDown.
 */
#include "support/qt/EngineAppTest.h"
#include "main/qt/Composition.h"

#include "app/qt/TarnelApp.h"
#include "frame/qt/ChildFrame.h"
#include "frame/qt/MainFrame.h"
#include "view/qt/WebEngineControl.h"

#include <QBuffer>
#include <QImage>
#include <QWidget>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QThread>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

namespace tarnel::test {

bool waitUntil(const std::function<bool()>& cond, int ms) {
    QElapsedTimer t;
    t.start();
    // The answer that ended the wait: asking again could see a later state.
    bool met = false;
    // Each pass handles pending events for up to 20 ms, then sleeps 5 ms. With the default 20000
    // ms the loop gives up after about twenty seconds and returns false.
    while (!(met = cond()) && t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return met;
}

QVariant evalMainWorld(QWebEnginePage* page, const QString& js) {
    QVariant out;
    bool done = false;
    // If no result arrives before waitUntil gives up, the returned QVariant stays invalid.
    page->runJavaScript(js, QWebEngineScript::MainWorld, [&](const QVariant& v) {
        out = v;
        done = true;
    });
    waitUntil([&] { return done; });
    return out;
}

void clickElement(CMainFrame* frame, const QString& elementId) {
    QWebEnginePage* page = frame->activeWebPage();
    QString json = evalMainWorld(page, "JSON.stringify(document.getElementById('" + elementId +
                                           "').getBoundingClientRect())")
                       .toString();
    QJsonObject r = QJsonDocument::fromJson(json.toUtf8()).object();
    // The click point is the element's centre in viewport coordinates: x 10 with width 100 gives
    // 60.
    QPoint at(static_cast<int>(r["x"].toDouble() + r["width"].toDouble() / 2),
              static_cast<int>(r["y"].toDouble() + r["height"].toDouble() / 2));
    // Mouse events go to the view's focus proxy, the widget that takes the engine's input.
    QWidget* target = frame->activeChild()->control().view()->focusProxy();
    // ASSERT_TRUE returns from this void helper on failure, so no event is sent to a null widget.
    ASSERT_TRUE(target);
    QPointF global = target->mapToGlobal(QPointF(at));
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
}

QByteArray pngImage(const QColor& colour, int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void shot(QWidget* w, const char* name) {
    const QByteArray folder = qgetenv("TARNEL_SHOTS");
    // Does nothing unless TARNEL_SHOTS is set and non-empty and w is non-null.
    if (!folder.isEmpty() && w)
        w->grab().save(QString::fromUtf8(folder) + QLatin1Char('/') + QLatin1String(name) + ".png");
}

EngineAppTest::EngineAppTest() = default;
EngineAppTest::~EngineAppTest() = default;

std::string EngineAppTest::settingsText() const {
    // extraSettings is appended after the fixed keys, so its lines also fall under the same
    // [Settings] section.
    return "[Settings]\nConfirmExit=0\nConfirmExitDowning=0\n" + extraSettings();
}

void EngineAppTest::SetUp() {
    // The file goes into the profile's User folder before the app exists, so InitInstance reads
    // it; writeFile creates the folder.
    TempDir::writeFile(dir_ / "User" / "Tarnel.ini", settingsText());
    CommandLine cl;
    cl.profileDir = dir_.path().string();
    app_ = std::make_unique<CTarnelApp>(cl, makeMainFrame);
    // Another program window is the browser itself, never this test program.
    app_->setProgramFile(QStringLiteral(TARNEL_EXE));
    // If start-up fails, SetUp ends here and frame_ stays null, which TearDown checks.
    ASSERT_TRUE(app_->InitInstance());
    frame_ = static_cast<CMainFrame*>(app_->mainFrame());
}

void EngineAppTest::TearDown() {
    // The frame is closed before ExitInstance, and the app object is destroyed last.
    if (frame_)
        frame_->closeUnattended();
    if (app_)
        app_->ExitInstance();
    app_.reset();
}

QWebEnginePage* EngineAppTest::load(const QString& url) {
    bool finished = false;
    // The connection is made before openInitialTarget, so a signal sent during that call is still
    // seen. It is removed afterwards because the lambda refers to a local. load returns nullptr if
    // the signal never came in time.
    auto c = QObject::connect(frame_, &CMainFrame::pageLoaded, [&] { finished = true; });
    frame_->openInitialTarget(url.toStdString());
    waitUntil([&] { return finished; });
    QObject::disconnect(c);
    return finished ? frame_->activeWebPage() : nullptr;
}

} // namespace tarnel::test
