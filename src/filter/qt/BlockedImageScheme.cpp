/*
 * Serves one fixed GIF under a custom scheme. registerScheme declares the scheme before the engine
 * starts, and imageUrl builds the address that names it. requestStarted answers each request with
 * a new read-only buffer over the shared image bytes.
 */
#include "filter/qt/BlockedImageScheme.h"

#include <QBuffer>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace tarnel {

// Path syntax gives addresses of the form scheme:path, the form imageUrl builds.
void BlockedImageScheme::registerScheme() {
    QWebEngineUrlScheme scheme(kScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    // Secure and CORS-enabled so that pages of any origin, https ones included, may load the image.
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled |
                    QWebEngineUrlScheme::ContentSecurityPolicyIgnored);
    QWebEngineUrlScheme::registerScheme(scheme);
}

// Both statics are built on the first call, so every caller gets the same byte array.
const QByteArray& BlockedImageScheme::image() {
    static const unsigned char kGif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80,
                                         0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x21, 0xF9, 0x04,
                                         0x01, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01,
                                         0x00, 0x01, 0x00, 0x00, 0x02, 0x01, 0x44, 0x00, 0x3B};
    static const QByteArray bytes(reinterpret_cast<const char*>(kGif), sizeof kGif);
    return bytes;
}

QUrl BlockedImageScheme::imageUrl() {
    return QUrl(QStringLiteral("%1:blank.gif").arg(QLatin1String(kScheme)));
}

void BlockedImageScheme::requestStarted(QWebEngineUrlRequestJob* job) {
    // The buffer is a child of the job, so it is freed with the job.
    auto* buffer = new QBuffer(job);
    buffer->setData(image());
    // The buffer is opened before reply so the engine can read it at once.
    buffer->open(QIODevice::ReadOnly);
    job->reply(QByteArrayLiteral("image/gif"), buffer);
}

} // namespace tarnel
