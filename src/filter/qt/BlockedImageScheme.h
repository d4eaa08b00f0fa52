#pragma once
#include <QByteArray>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

namespace tarnel {

// Serves the transparent 1x1 image that replaces every filtered request.
class BlockedImageScheme : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
  public:
    static constexpr const char* kScheme = "tarnel-blocked";

    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    // Before the application object exists.
    static void registerScheme();
    // The 42-byte GIF89a image.
    static const QByteArray& image();
    static QUrl imageUrl();

    void requestStarted(QWebEngineUrlRequestJob* job) override;
};

} // namespace tarnel
