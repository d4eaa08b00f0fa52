#pragma once
#include "lists/ProxyRequest.h"
#include "lists/qt/ProxyForwarder.h"

#include <QByteArray>
#include <QObject>

class QTcpSocket;

namespace tarnel {

// One client connection of the forwarding proxy: reads the request head, decides by the route where it
// goes (the host itself or the chosen server), opens that connection and then copies both ways until
// either side closes. It deletes itself when done.
class ForwardedConnection : public QObject {
    Q_OBJECT
  public:
    ForwardedConnection(QTcpSocket* client, ProxyForwarder::Route route, ProxyForwarder::Resolver resolver,
                        QObject* parent);

    // Ends both sides now (the route changed).
    void drop();

  private:
    void readClient();
    void decide();
    void connected();
    void upstreamRead();
    void fail(int code, const char* reason);
    void finish();
    void reapWhenClosed();

    static constexpr qsizetype kMaxHead = 64 * 1024;

    QTcpSocket* client_;
    QTcpSocket* upstream_ = nullptr;
    ProxyForwarder::Route route_;
    ProxyForwarder::Resolver resolver_;
    QByteArray pending_; // the client's bytes not yet sent on
    ProxyRequest request_;
    bool decided_ = false;
    bool toHost_ = false; // the request goes as to the host itself (bypassed, or through SOCKS)
    bool open_ = false;   // the upstream side is connected and bytes flow
    bool closing_ = false;
    bool reaped_ = false;
};

} // namespace tarnel
