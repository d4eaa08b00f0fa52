#pragma once
#include "lists/ProxyLists.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <string>

class QTcpServer;

namespace tarnel {

// The program's own forwarding proxy on 127.0.0.1. The engine takes one proxy server and no list of hosts
// that skip it, and cannot be told another list while it runs; so the engine's proxy is this one, which
// sends each request straight to its host when the chosen server's bypass list names it, and to the
// chosen server otherwise. Only connections from processes of the same user are served.
class ProxyForwarder : public QObject {
    Q_OBJECT
  public:
    struct Route {
        std::optional<ProxyEndpoint> server; // nothing: everything goes direct
        std::string bypass;
    };
    // Where a direct connection goes for a host name; the host itself unless a test maps it.
    using Resolver = std::function<QString(const QString& host)>;

    explicit ProxyForwarder(QObject* parent = nullptr);
    ~ProxyForwarder() override;

    // Starts listening on a free port of 127.0.0.1 (once); false when no port can be had.
    bool listen();
    quint16 port() const;
    // New connections take the new route; open ones are closed, since a tunnel kept open would still
    // carry a host by the old one.
    void setRoute(Route route);
    const Route& route() const { return route_; }
    void setResolver(Resolver resolver) { resolver_ = std::move(resolver); }
    // Connections refused because another user's process made them.
    int refusedPeers() const { return refusedPeers_; }

  signals:
    void routeChanged();

  private:
    void accept();

    QTcpServer* server_;
    Route route_;
    Resolver resolver_;
    int refusedPeers_ = 0;
};

} // namespace tarnel
