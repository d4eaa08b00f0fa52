/*
 * Takes the downloads of one engine profile and shows them in a window of rows. onRequested
 * chooses a starting folder, asks for a path through prompt_, points the request there and accepts
 * it, then addRow builds the row and connects the request's progress and end signals to it.
 * downloads_ holds guarded pointers, so requests deleted by the engine are skipped by runningCount
 * and cancelRunning. The prompt can be replaced through setPathPrompt.
 */
#include "tools/qt/DownloadWindow.h"

#include "lang/StringIds.h"
#include "lang/qt/LangUi.h"
#include "tools/TransferRate.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <memory>

namespace tarnel {

DownloadWindow::DownloadWindow(QWebEngineProfile* profile, std::function<QString()> saveFolder,
                               QWidget* parent)
    : QWidget(parent, Qt::Window), saveFolder_(std::move(saveFolder)) {
    setWindowTitle(LangString(str::kDownloadsTitle));
    resize(520, 300);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    auto* inner = new QWidget(scroll);
    list_ = new QVBoxLayout(inner);
    // The stretch stays last so rows gather at the top; addRow inserts each row just before it.
    list_->addStretch(1);
    scroll->setWidget(inner);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(scroll);
    // The default prompt is a save-file dialog; setPathPrompt replaces it.
    prompt_ = [this](const QString& suggested) {
        return QFileDialog::getSaveFileName(this, LangString(str::kSaveAsTitle), suggested);
    };
    connect(profile, &QWebEngineProfile::downloadRequested, this, &DownloadWindow::onRequested);
}

int DownloadWindow::runningCount() const {
    int running = 0;
    // A null pointer adds nothing; each unfinished request adds one through the bool.
    for (const QPointer<QWebEngineDownloadRequest>& d : downloads_)
        running += d && !d->isFinished();
    return running;
}

void DownloadWindow::cancelRunning() {
    for (const QPointer<QWebEngineDownloadRequest>& d : downloads_)
        if (d && !d->isFinished())
            d->cancel();
}

void DownloadWindow::onRequested(QWebEngineDownloadRequest* download) {
    // A page the program saves itself comes already accepted, with its file chosen.
    if (download->state() != QWebEngineDownloadRequest::DownloadRequested)
        return;
    // The start folder falls back in order: the last download's folder, then the save folder, then
    // home; a folder counts only if it exists now.
    QString folder = lastFolder_;
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = saveFolder_ ? saveFolder_() : QString();
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    QString path = prompt_(QDir(folder).filePath(download->downloadFileName()));
    // An empty path means the prompt was cancelled, so the request is cancelled too.
    if (path.isEmpty()) {
        download->cancel();
        return;
    }
    QFileInfo target(path);
    // The engine writes to a name of its own while it works and renames at the end, so a cancelled or
    // failed download never leaves a partial file under the chosen name.
    download->setDownloadDirectory(target.absolutePath());
    download->setDownloadFileName(target.fileName());
    download->accept();
    lastFolder_ = target.absolutePath();
    downloads_.append(download);
    addRow(download, target.absoluteFilePath());
    // The first time it shows, the window comes up over the main window rather than at a screen corner.
    if (!placed_ && parentWidget()) {
        // Centers the window on the main window: its center minus half of this window's size.
        move(parentWidget()->window()->geometry().center() - QPoint(width() / 2, height() / 2));
        placed_ = true;
    }
    show();
    raise();
    emit downloadStarted(target.absoluteFilePath());
}

void DownloadWindow::addRow(QWebEngineDownloadRequest* download, const QString& path) {
    // Counts every row ever added; rows are never removed.
    ++rows_;
    auto* row = new QWidget(this);
    auto* name = new QLabel(QFileInfo(path).fileName(), row);
    auto* bar = new QProgressBar(row);
    auto* status = new QLabel(LangString(str::kDownloadConnecting), row);
    auto* cancel = new QPushButton(LangString(str::kDownloadCancel), row);
    auto* open = new QPushButton(LangString(str::kDownloadOpenFolder), row);
    auto* top = new QHBoxLayout;
    top->addWidget(name, 1);
    top->addWidget(cancel);
    top->addWidget(open);
    auto* box = new QVBoxLayout(row);
    box->addLayout(top);
    box->addWidget(bar);
    box->addWidget(status);
    list_->insertWidget(list_->count() - 1, row);

    // One rate tracker per download, shared by every run of the update lambda for as long as that
    // connection lives.
    auto rate = std::make_shared<TransferRate>();
    connect(cancel, &QPushButton::clicked, download, &QWebEngineDownloadRequest::cancel);
    connect(open, &QPushButton::clicked, row,
            [path] { QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath())); });
    auto update = [download, bar, status, rate] {
        qint64 got = download->receivedBytes(), total = download->totalBytes();
        rate->add(std::chrono::steady_clock::now(), got);
        // A range of 0 to 0 makes the bar a busy indicator while the total is unknown; with a
        // known total the value is a percentage, so 512 KiB of 2048 KiB gives 25.
        bar->setRange(0, total > 0 ? 100 : 0);
        if (total > 0)
            bar->setValue(static_cast<int>(got * 100 / total));
        double bps = rate->bytesPerSecond();
        std::string text = TransferRate::formatBytes(got);
        if (total > 0)
            text += " / " + TransferRate::formatBytes(total);
        if (bps > 0)
            text += "  " + TransferRate::formatRate(bps);
        if (std::string left = TransferRate::formatRemaining(got, total, bps); !left.empty())
            text += "  " + left;
        status->setText(QString::fromStdString(text));
    };
    // The row is the context of the connection, so updates stop once the row is gone.
    connect(download, &QWebEngineDownloadRequest::receivedBytesChanged, row, update);
    // Sorts the end into completed, cancelled or interrupted; the reason stays empty on success
    // and is passed on with downloadEnded.
    connect(download, &QWebEngineDownloadRequest::isFinishedChanged, this,
            [this, download, bar, status, cancel, path] {
                cancel->setEnabled(false);
                bool ok = download->state() == QWebEngineDownloadRequest::DownloadCompleted;
                QString reason;
                if (ok) {
                    bar->setRange(0, 100);
                    bar->setValue(100);
                    status->setText(LangString(str::kDownloadDone) + path);
                } else if (download->state() == QWebEngineDownloadRequest::DownloadCancelled) {
                    reason = LangString(str::kDownloadCancelled);
                    status->setText(reason);
                } else {
                    reason = download->interruptReasonString();
                    status->setText(LangString(str::kDownloadFailed) + reason);
                    status->setStyleSheet(QStringLiteral("color: #b00020"));
                }
                emit downloadEnded(path, ok, reason);
            });
}

} // namespace tarnel
