#pragma once
#include <QString>
#include <QWebEngineUrlSchemeHandler>

namespace tarnel {

// Serves the program's own pages, "tarnel://resource/<file>", from Resource/pages. Web pages cannot link to
// or load them.
class ProgramScheme : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
  public:
    explicit ProgramScheme(QString pagesDir, QObject* parent = nullptr);
    // Before the application object exists.
    static void registerScheme();
    void requestStarted(QWebEngineUrlRequestJob* job) override;

    // The file a URL names, or empty when it names none (or climbs out of the pages folder).
    QString fileFor(const QUrl& url) const;

  private:
    QString pagesDir_;
};

} // namespace tarnel
