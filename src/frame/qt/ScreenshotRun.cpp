/*
 * Takes one screenshot of a window and ends with an exit code. capture runs once, from the
 * page-load answer or from the timeout, whichever comes first. The codes are 0 for success, 1 for
 * a failed load, 2 for a timeout, and 3 when the load succeeded but the PNG could not be written.
 */
#include "frame/qt/ScreenshotRun.h"

#include <QWidget>

#include <QPixmap>
#include <QTextStream>

namespace tarnel {

ScreenshotRun::ScreenshotRun(QWidget* window, QString file, QObject* parent)
    : QObject(parent), window_(window), file_(std::move(file)) {}

void ScreenshotRun::pageLoaded(bool ok, const QString& url) {
    if (ok)
        QTextStream(stdout) << "tarnel: page loaded " << url << Qt::endl;
    // Give the compositor a moment to put the finished page on screen.
    QTimer::singleShot(300, this, [this, ok, url] {
        // A failed load still writes whatever the window shows, then reports code 1 with the URL.
        capture(ok ? 0 : 1, ok ? QString() : QStringLiteral("the page failed to load: ") + url);
    });
}

void ScreenshotRun::start(int timeoutMs) {
    timeout_.setSingleShot(true);
    connect(&timeout_, &QTimer::timeout, this,
            [this] { capture(2, QStringLiteral("the page did not finish loading in time")); });
    timeout_.start(timeoutMs);
}

void ScreenshotRun::capture(int code, const QString& why) {
    // done_ makes the later of the load answer and the timeout do nothing.
    if (done_)
        return;
    done_ = true;
    timeout_.stop();
    // Success is reported on stdout, any failure on stderr.
    QTextStream out(code == 0 ? stdout : stderr);
    if (!window_->grab().save(file_, "PNG")) {
        out << "tarnel: cannot write the screenshot " << file_ << Qt::endl;
        // A write failure turns success into 3 but keeps an earlier failure code such as 1 or 2.
        code = code == 0 ? 3 : code;
    } else {
        out << "tarnel: screenshot written to " << file_ << Qt::endl;
    }
    if (!why.isEmpty())
        out << "tarnel: " << why << Qt::endl;
    emit finished(code);
}

} // namespace tarnel
