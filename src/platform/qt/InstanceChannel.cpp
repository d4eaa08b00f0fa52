/*
 * Lets a second start of the program pass a message to the instance already running, over a local
 * socket that both sides check belongs to the same user. The running instance calls listen once.
 * Then accept takes each new connection, feeds its bytes to a HandOffMessage, acknowledges a
 * complete message and gives it to the receiver. The second start calls the static send, which
 * retries the connection, checks the peer, writes the encoded message and waits for the one-byte
 * acknowledgement, all within one deadline.
 */
#include "platform/qt/InstanceChannel.h"

#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <sys/socket.h>
#include <unistd.h>

namespace tarnel {

namespace {
// A connection that has not delivered a whole message within this time is aborted, so a stalled
// sender cannot hold its socket open.
constexpr int kReadTimeoutMs = 3000;

// Asks the kernel (SO_PEERCRED) for the user of the process at the other end of the local socket.
// If the query fails, the peer is treated as another user.
bool peerIsSameUser(qintptr fd) {
    ucred cred{};
    socklen_t len = sizeof cred;
    if (::getsockopt(static_cast<int>(fd), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return false;
    return cred.uid == ::getuid();
}
} // namespace

InstanceChannel::InstanceChannel(QString socketPath, Receiver receiver, QObject* parent)
    : QObject(parent), path_(std::move(socketPath)), receiver_(std::move(receiver)) {}

bool InstanceChannel::listen() {
    // UserAccessOption limits the socket file to its owner. The old file is removed before listen,
    // because a leftover file would make listen fail.
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // We hold the instance lock, so a socket file left here belongs to a crashed instance.
    QLocalServer::removeServer(path_);
    if (!server_->listen(path_))
        return false;
    connect(server_, &QLocalServer::newConnection, this, &InstanceChannel::accept);
    return true;
}

void InstanceChannel::accept() {
    // One newConnection signal can stand for several waiting connections, so every pending one is
    // taken.
    while (QLocalSocket* sock = server_->nextPendingConnection()) {
        // A peer of another user is dropped before anything is read from it.
        if (!peerIsSameUser(sock->socketDescriptor())) {
            sock->abort();
            sock->deleteLater();
            continue;
        }
        // Each connection owns its own message parser. The disconnected handler deletes it
        // together with the socket.
        auto* msg = new HandOffMessage;
        // The timer is parented to the socket, so it goes away with it.
        auto* timer = new QTimer(sock);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, sock, [sock] { sock->abort(); });
        timer->start(kReadTimeoutMs);
        connect(sock, &QLocalSocket::disconnected, sock, [sock, msg] {
            delete msg;
            sock->deleteLater();
        });
        // The bytes may arrive in pieces, so feed gathers them and NeedMore waits for the next
        // readyRead. Any state other than Done ends the connection without the acknowledgement
        // byte.
        connect(sock, &QLocalSocket::readyRead, this, [this, sock, msg] {
            QByteArray bytes = sock->readAll();
            auto state = msg->feed(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
            if (state == HandOffMessage::State::NeedMore)
                return;
            if (state == HandOffMessage::State::Done) {
                // Acknowledge first: the sender may end while we open the page.
                sock->write(QByteArray(1, HandOffMessage::kAck));
                sock->flush();
                receiver_(msg->kind(), msg->text());
            }
            sock->disconnectFromServer();
        });
    }
}

QString InstanceChannel::send(const QString& socketPath, HandOffMessage::Kind kind, const std::string& text,
                              int timeoutMs) {
    // encode gives nothing when the text does not fit the message format.
    auto bytes = HandOffMessage::encode(text, kind);
    if (!bytes)
        return QStringLiteral("the address is too long to hand over");
    QElapsedTimer clock;
    clock.start();
    QLocalSocket sock;
    // The running instance may still be starting: retry the connection until the time is up.
    for (;;) {
        // Each attempt waits up to 500 ms and is followed by a 100 ms pause. The deadline is
        // checked only after a failed attempt.
        sock.connectToServer(socketPath);
        if (sock.waitForConnected(500))
            break;
        if (clock.elapsed() > timeoutMs)
            return QStringLiteral("the running instance does not answer: ") + sock.errorString();
        ::usleep(100 * 1000);
    }
    // Only an instance of this user may receive the address: a socket another user put in place is
    // refused before a byte goes out.
    if (!peerIsSameUser(sock.socketDescriptor()))
        return QStringLiteral("the program answering belongs to another user");
    sock.write(bytes->data(), static_cast<qint64>(bytes->size()));
    // The write is given at least 100 ms, even when the deadline is nearly spent.
    if (!sock.waitForBytesWritten(static_cast<int>(std::max<qint64>(100, timeoutMs - clock.elapsed()))))
        return QStringLiteral("could not send to the running instance");
    // Waits until the single reply byte is there. The remaining time is worked out again on each
    // pass.
    while (sock.bytesAvailable() < 1) {
        qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0 || !sock.waitForReadyRead(static_cast<int>(left)))
            return QStringLiteral("the running instance did not confirm");
    }
    // Exactly one byte is read. Anything other than kAck counts as a refusal.
    return sock.read(1) == QByteArray(1, HandOffMessage::kAck)
               ? QString()
               : QStringLiteral("the running instance refused");
}

} // namespace tarnel
