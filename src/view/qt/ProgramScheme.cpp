#include "view/qt/ProgramScheme.h"

#include "view/qt/ExternalBridge.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace tarnel {

ProgramScheme::ProgramScheme(QString pagesDir, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), pagesDir_(QDir(pagesDir).canonicalPath()) {}

void ProgramScheme::registerScheme() {
    QWebEngineUrlScheme scheme(ExternalBridge::kScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed |
                    QWebEngineUrlScheme::SecureScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
}

QString ProgramScheme::fileFor(const QUrl& url) const {
    if (pagesDir_.isEmpty() || url.host() != QLatin1String("resource"))
        return {};
    // Drops the leading slash; an empty path means index.html.
    QString relative = url.path().mid(1);
    if (relative.isEmpty())
        relative = QStringLiteral("index.html");
    QFileInfo info(QDir(pagesDir_).filePath(relative));
    QString canonical = info.canonicalFilePath();
    if (canonical.isEmpty() || !canonical.startsWith(pagesDir_ + QLatin1Char('/')) || !info.isFile())
        return {};
    return canonical;
}

void ProgramScheme::requestStarted(QWebEngineUrlRequestJob* job) {
    QString file = fileFor(job->requestUrl());
    if (file.isEmpty()) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    // Parented to the job, so it is deleted with the job on both paths.
    auto* device = new QFile(file, job);
    if (!device->open(QIODevice::ReadOnly)) {
        job->fail(QWebEngineUrlRequestJob::RequestFailed);
        return;
    }
    QByteArray mime = QMimeDatabase().mimeTypeForFile(file).name().toUtf8();
    job->reply(mime, device);
}

} // namespace tarnel
