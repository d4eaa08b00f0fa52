/*
 * A per-client relay for the forwarding proxy. The constructor takes the client socket; readClient
 * buffers bytes until a full request head is there, then decide picks the upstream (direct, SOCKS5
 * or an HTTP server) and connects, and connected sends the head or a tunnel reply and flushes what
 * was buffered. From then on, bytes are copied both ways as they arrive. fail, finish and drop set
 * closing_, and reapWhenClosed schedules deletion once both sockets are unconnected, with reaped_
 * keeping it to a single deleteLater.
 */
#include "lists/qt/ForwardedConnection.h"

#include <QNetworkProxy>
#include <QTcpSocket>

namespace tarnel {

ForwardedConnection::ForwardedConnection(QTcpSocket* client, ProxyForwarder::Route route,
                                         ProxyForwarder::Resolver resolver, QObject* parent)
    : QObject(parent), client_(client), route_(std::move(route)), resolver_(std::move(resolver)) {
    // Reparenting makes the client socket go away together with this object.
    client_->setParent(this);
    connect(client_, &QTcpSocket::readyRead, this, &ForwardedConnection::readClient);
    connect(client_, &QTcpSocket::disconnected, this, &ForwardedConnection::finish);
    connect(client_, &QTcpSocket::stateChanged, this, [this] {
        if (closing_)
            reapWhenClosed();
    });
    // Bytes may already sit in the client socket before the readyRead connection exists, so they
    // are read at once.
    readClient();
}

void ForwardedConnection::drop() {
    closing_ = true;
    client_->abort();
    if (upstream_)
        upstream_->abort();
    if (!reaped_) {
        reaped_ = true;
        deleteLater();
    }
}

void ForwardedConnection::readClient() {
    if (closing_)
        return;
    pending_ += client_->readAll();
    // Once the upstream is connected, client bytes are passed through as they arrive instead of
    // being buffered.
    if (open_) {
        upstream_->write(pending_);
        pending_.clear();
        return;
    }
    if (!decided_) {
        const std::string_view buffered(pending_.constData(), static_cast<std::size_t>(pending_.size()));
        const std::size_t end = proxyHeadEnd(buffered);
        if (end == std::string_view::npos) {
            // No complete head yet: keep waiting, unless more than 64 KiB has piled up without
            // one.
            if (pending_.size() > kMaxHead)
                fail(431, "Request Header Fields Too Large");
            return;
        }
        auto request = parseProxyRequest(buffered.substr(0, end));
        if (!request)
            return fail(400, "Bad Request");
        request_ = std::move(*request);
        // Only the head is removed; anything after it (a body or early tunnel bytes) stays in
        // pending_ and is sent after the head once connected.
        pending_.remove(0, static_cast<qsizetype>(end));
        decide();
    }
}

void ForwardedConnection::decide() {
    decided_ = true;
    // Without a server every request goes direct; the short-circuit also keeps route_.server from
    // being read when it is empty.
    const bool bypassed = !route_.server || proxyBypassed(route_.bypass, request_.host);
    // A SOCKS server is asked for the host itself, so the request goes as to the host; an HTTP server gets
    // the request as a proxy does.
    toHost_ = bypassed || route_.server->socks;
    upstream_ = new QTcpSocket(this);
    QString host = QString::fromStdString(request_.host);
    quint16 port = static_cast<quint16>(request_.port);
    if (bypassed) {
        upstream_->setProxy(QNetworkProxy::NoProxy);
        // The resolver is applied only to direct connections; with either kind of server the
        // server handles the name.
        if (resolver_)
            host = resolver_(host);
    } else if (route_.server->socks) {
        upstream_->setProxy(QNetworkProxy(QNetworkProxy::Socks5Proxy,
                                          QString::fromStdString(route_.server->host),
                                          static_cast<quint16>(route_.server->port)));
    } else {
        upstream_->setProxy(QNetworkProxy::NoProxy);
        // For an HTTP server the socket connects to the server itself, and forwardedHead later
        // writes the request in proxy form, since toHost_ is false here.
        host = QString::fromStdString(route_.server->host);
        port = static_cast<quint16>(route_.server->port);
    }
    connect(upstream_, &QTcpSocket::connected, this, &ForwardedConnection::connected);
    connect(upstream_, &QTcpSocket::readyRead, this, &ForwardedConnection::upstreamRead);
    connect(upstream_, &QTcpSocket::disconnected, this, &ForwardedConnection::finish);
    connect(upstream_, &QTcpSocket::stateChanged, this, [this] {
        if (closing_)
            reapWhenClosed();
    });
    connect(upstream_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        // An error before the connection opens means the upstream was not reached, so the client
        // gets a 502; after it, the relay simply ends.
        if (!open_)
            fail(502, "Bad Gateway");
        else
            finish();
    });
    upstream_->connectToHost(host, port);
}

void ForwardedConnection::connected() {
    open_ = true;
    // A tunnel request going to the host or through SOCKS gets its 200 reply from here, and raw
    // bytes follow; to an HTTP server, the rewritten CONNECT head is forwarded so that the server
    // answers it.
    if (request_.tunnel && toHost_) {
        client_->write("HTTP/1.1 200 Connection established\r\n\r\n");
    } else {
        const std::string head = forwardedHead(request_, toHost_);
        upstream_->write(head.data(), static_cast<qint64>(head.size()));
    }
    if (!pending_.isEmpty())
        upstream_->write(pending_);
    pending_.clear();
    // With open_ now true, client bytes that arrived during the connect are sent straight on.
    readClient();
}

void ForwardedConnection::upstreamRead() {
    if (!closing_)
        client_->write(upstream_->readAll());
}

void ForwardedConnection::fail(int code, const char* reason) {
    if (closing_)
        return;
    // Setting closing_ first means a second failure, or a later finish, sends no second reply.
    closing_ = true;
    const std::string reply = proxyStatusReply(code, reason);
    client_->write(reply.data(), static_cast<qint64>(reply.size()));
    if (upstream_)
        upstream_->abort();
    client_->disconnectFromHost();
    // The client is usually still connected here; the stateChanged handlers call reapWhenClosed
    // again once the disconnect completes.
    reapWhenClosed();
}

void ForwardedConnection::finish() {
    if (closing_)
        return reapWhenClosed();
    closing_ = true;
    // What one side sent before it closed still reaches the other.
    if (upstream_ && upstream_->bytesAvailable())
        client_->write(upstream_->readAll());
    // Client bytes go upstream only when it is open; otherwise they would arrive there before any
    // request head.
    if (client_->bytesAvailable() && upstream_ && open_)
        upstream_->write(client_->readAll());
    client_->disconnectFromHost();
    if (upstream_)
        upstream_->disconnectFromHost();
    reapWhenClosed();
}

void ForwardedConnection::reapWhenClosed() {
    // A socket goes unconnected only once what was written to it has gone out.
    if (reaped_ || client_->state() != QAbstractSocket::UnconnectedState ||
        (upstream_ && upstream_->state() != QAbstractSocket::UnconnectedState))
        return;
    // reaped_ keeps later state changes and drop() from scheduling a second deletion.
    reaped_ = true;
    deleteLater();
}

} // namespace tarnel
