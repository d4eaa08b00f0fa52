#pragma once
#include <QList>
#include <QPointer>
#include <QWebEngineDownloadRequest>
#include <QWidget>
#include <functional>

class QVBoxLayout;
class QWebEngineProfile;

namespace tarnel {

// The downloads of a profile: a save-as prompt in the save folder, then one row per download with progress,
// speed, time left, cancel and "open folder". Failures say why in their row.
class DownloadWindow : public QWidget {
    Q_OBJECT
  public:
    // Returns the chosen file, or an empty string when the user cancelled.
    using PathPrompt = std::function<QString(const QString& suggestedPath)>;

    DownloadWindow(QWebEngineProfile* profile, std::function<QString()> saveFolder,
                   QWidget* parent = nullptr);
    void setPathPrompt(PathPrompt prompt) { prompt_ = std::move(prompt); }
    int rowCount() const { return rows_; }
    // Downloads not yet finished, failed or cancelled.
    // Cancels every running download; the engine removes the file it was writing.
    void cancelRunning();
    int runningCount() const;

  signals:
    void downloadStarted(const QString& path);
    void downloadEnded(const QString& path, bool ok, const QString& reason);

  private:
    void onRequested(QWebEngineDownloadRequest* download);
    void addRow(QWebEngineDownloadRequest* download, const QString& path);

    std::function<QString()> saveFolder_;
    PathPrompt prompt_;
    QVBoxLayout* list_ = nullptr;
    int rows_ = 0;
    QList<QPointer<QWebEngineDownloadRequest>> downloads_;
    // The folder the last download went to: the next save dialog starts there.
    QString lastFolder_;
    bool placed_ = false;
};

} // namespace tarnel
