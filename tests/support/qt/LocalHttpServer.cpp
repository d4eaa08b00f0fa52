/*
 * Serves registered bodies over HTTP/1.0 on a loopback port the system picks. For each requested
 * path it counts requests and keeps the last Cookie header. serve and serveStalled fill a path
 * table. Every accepted connection gets a readyRead handler that waits for the whole header block,
 * answers once, and closes unless the declared length is larger than the body.
 */
#include "support/qt/LocalHttpServer.h"

#include <QTcpSocket>

namespace tarnel::test {

LocalHttpServer::LocalHttpServer() {
    // Port 0 lets the system choose a free port; url reads it back through serverPort.
    listen(QHostAddress::LocalHost, 0);
    connect(this, &QTcpServer::newConnection, this, &LocalHttpServer::handle);
}

void LocalHttpServer::serve(const QString& path, QByteArray body, QByteArray contentType,
                            QByteArray extraHeaders) {
    // A declared length of -1 means the body's own size is sent as Content-Length.
    resources_[path] = Resource{std::move(body), std::move(contentType), -1, std::move(extraHeaders)};
}

void LocalHttpServer::serveStalled(const QString& path, QByteArray body, qint64 declaredLength,
                                   QByteArray extraHeaders) {
    resources_[path] =
        Resource{std::move(body), "application/octet-stream", declaredLength, std::move(extraHeaders)};
}

QString LocalHttpServer::url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path);
}

void LocalHttpServer::handle() {
    while (QTcpSocket* sock = nextPendingConnection()) {
        connect(sock, &QTcpSocket::disconnected, sock, &QObject::deleteLater);
        connect(sock, &QTcpSocket::readyRead, sock, [this, sock] {
            // peek leaves the bytes in the socket, so a partial header block is read again when
            // more arrives. The buffer is drained only once the blank line ending the headers is
            // there.
            QByteArray request = sock->peek(sock->bytesAvailable());
            if (!request.contains("\r\n\r\n"))
                return;
            sock->readAll();
            QList<QByteArray> first = request.left(request.indexOf("\r\n")).split(' ');
            // The path is the second word of the request line, query included; a request line
            // without one counts as /.
            QString path = first.size() > 1 ? QString::fromUtf8(first[1]) : QStringLiteral("/");
            hits_[path] += 1;
            // Cleared first, so a request with no Cookie line leaves an empty entry; mid(7) drops
            // the seven letters of "cookie:".
            cookies_[path].clear();
            for (const QByteArray& line : request.left(request.indexOf("\r\n\r\n")).split('\n'))
                if (line.toLower().startsWith("cookie:"))
                    cookies_[path] = line.mid(7).trimmed();
            auto it = resources_.constFind(path);
            QByteArray status = it == resources_.cend() ? "404 Not Found" : "200 OK";
            QByteArray body = it == resources_.cend() ? QByteArray("not found") : it->body;
            QByteArray type = it == resources_.cend() ? QByteArray("text/plain") : it->type;
            qint64 length =
                it != resources_.cend() && it->declaredLength >= 0 ? it->declaredLength : body.size();
            QByteArray extra = it != resources_.cend() ? it->extraHeaders : QByteArray();
            sock->write("HTTP/1.0 " + status + "\r\nContent-Type: " + type + "\r\nContent-Length: " +
                        QByteArray::number(length) + "\r\n" + extra + "Connection: close\r\n\r\n" + body);
            // If the declared length is larger than the body, the socket stays open and the client
            // keeps waiting for the rest.
            if (length == body.size())
                sock->disconnectFromHost();
        });
    }
}

} // namespace tarnel::test
