#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTcpServer>

namespace tarnel::test {

// A tiny HTTP/1.0 server on 127.0.0.1 for end-to-end tests: serves fixed bodies by path.
class LocalHttpServer : public QTcpServer {
    Q_OBJECT
  public:
    LocalHttpServer();
    // extraHeaders: whole header lines, each ending with CR LF.
    void serve(const QString& path, QByteArray body, QByteArray contentType = "text/html; charset=utf-8",
               QByteArray extraHeaders = {});
    // Answers with the headers of `declaredLength` bytes, sends `body` and then keeps the connection open
    // without sending more: a transfer that never finishes.
    void serveStalled(const QString& path, QByteArray body, qint64 declaredLength,
                      QByteArray extraHeaders = {});
    QString url(const QString& path = QStringLiteral("/")) const;
    int requestCount(const QString& path) const { return hits_.value(path); }
    // Requests for every path that starts with prefix (queries included).
    int requestCountWithPrefix(const QString& prefix) const {
        int n = 0;
        for (auto it = hits_.begin(); it != hits_.end(); ++it)
            n += it.key().startsWith(prefix) ? it.value() : 0;
        return n;
    }
    // The paths requested that start with prefix (queries included).
    QStringList requestedWithPrefix(const QString& prefix) const {
        QStringList out;
        for (auto it = hits_.begin(); it != hits_.end(); ++it)
            if (it.key().startsWith(prefix))
                out << it.key();
        return out;
    }
    // The Cookie header of the last request for path (empty when it sent none).
    QByteArray lastCookie(const QString& path) const { return cookies_.value(path); }
    int totalRequests() const {
        int n = 0;
        for (int v : hits_)
            n += v;
        return n;
    }

  private:
    void handle();
    struct Resource {
        QByteArray body;
        QByteArray type;
        qint64 declaredLength = -1;
        QByteArray extraHeaders;
    };
    QHash<QString, Resource> resources_;
    QHash<QString, int> hits_;
    QHash<QString, QByteArray> cookies_;
};

} // namespace tarnel::test
