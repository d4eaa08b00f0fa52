#include "lists/qt/ProxyForwarder.h"

#include "lists/qt/ForwardedConnection.h"
#include "platform/TcpPeerOwner.h"

#include <QHostAddress>
#include <QNetworkProxy>
#include <QTcpServer>
#include <QTcpSocket>
#include <unistd.h>

namespace tarnel {

ProxyForwarder::ProxyForwarder(QObject* parent) : QObject(parent), server_(new QTcpServer(this)) {
    // The program's own proxy setting must never apply to the forwarder's listening socket.
    server_->setProxy(QNetworkProxy::NoProxy);
    connect(server_, &QTcpServer::newConnection, this, &ProxyForwarder::accept);
}

ProxyForwarder::~ProxyForwarder() = default;

bool ProxyForwarder::listen() {
    return server_->isListening() || server_->listen(QHostAddress::LocalHost, 0);
}

quint16 ProxyForwarder::port() const {
    return server_->serverPort();
}

void ProxyForwarder::setRoute(Route route) {
    const bool same = route.bypass == route_.bypass &&
                      route.server.has_value() == route_.server.has_value() &&
                      (!route.server || (route.server->host == route_.server->host &&
                                         route.server->port == route_.server->port &&
                                         route.server->socks == route_.server->socks));
    route_ = std::move(route);
    if (!same)
        emit routeChanged();
}

void ProxyForwarder::accept() {
    while (QTcpSocket* client = server_->nextPendingConnection()) {
        // Loopback is open to every user of the machine: serve only our own user's processes, so nobody
        // else reaches the chosen server (or this user's network position) through us.
        const auto owner = tcpPeerOwner(client->peerPort(), client->localPort());
        if (!owner || *owner != static_cast<unsigned>(::geteuid())) {
            ++refusedPeers_;
            client->abort();
            client->deleteLater();
            continue;
        }
        auto* connection = new ForwardedConnection(client, route_, resolver_, this);
        connect(this, &ProxyForwarder::routeChanged, connection, &ForwardedConnection::drop);
    }
}

} // namespace tarnel
