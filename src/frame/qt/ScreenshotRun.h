#pragma once
#include <QObject>
#include <QString>
#include <QTimer>

class QWidget;

namespace tarnel {

// --screenshot FILE: waits for the first page to finish loading (30 s at most), writes a PNG of the main
// window and reports 0, or non-zero with the reason printed when the page failed or the time ran out.
class ScreenshotRun : public QObject {
    Q_OBJECT
  public:
    ScreenshotRun(QWidget* window, QString file, QObject* parent = nullptr);
    void start(int timeoutMs = 30000);
    // The first page loaded (or failed): the picture is taken a moment later.
    void pageLoaded(bool ok, const QString& url);

  signals:
    void finished(int exitCode);

  private:
    void capture(int code, const QString& why);

    QWidget* window_;
    QString file_;
    QTimer timeout_;
    bool done_ = false;
};

} // namespace tarnel
