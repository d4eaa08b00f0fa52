// The forwarding proxy sends a host on the bypass list straight to it and everything else to the chosen
// server, tunnels included, and serves no other user.
#include "lists/qt/ProxyForwarder.h"
#include "support/qt/LocalHttpServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <arpa/inet.h>
#include <functional>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tarnel;
using tarnel::test::LocalHttpServer;

namespace {

// Polls done, running queued events in slices of up to 20 ms so sockets and the forwarder make
// progress; returns false once ms have passed.
bool waitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// server_ plays the upstream proxy and answers an absolute URL, site_ plays a site reached
// directly and answers a bare path.
class Forwarder : public ::testing::Test {
  protected:
    void SetUp() override {
        server_.serve("http://far.test/x", "from the server");
        site_.serve("/near", "from the site");
        ASSERT_TRUE(forwarder_.listen());
        // Resolves near.test to the loopback address so a direct connection lands on site_; every
        // other host passes unchanged.
        forwarder_.setResolver([](const QString& host) {
            return host == QStringLiteral("near.test") ? QStringLiteral("127.0.0.1") : host;
        });
        // Upstream is server_; near.test and <local> are bypassed.
        forwarder_.setRoute({ProxyEndpoint{false, "127.0.0.1", server_.serverPort()}, "near.test <local>"});
    }
    // Sends the bytes on a new connection to the forwarder and returns all it answers until it closes.
    QByteArray exchange(const QByteArray& request) {
        QTcpSocket s;
        s.connectToHost(QStringLiteral("127.0.0.1"), forwarder_.port());
        // Returns text instead of failing here, so the caller's check on the answer fails instead.
        if (!s.waitForConnected(5000))
            return "no connection";
        s.write(request);
        QByteArray answer;
        waitFor(
            [&] {
                answer += s.readAll();
                // Ends when the forwarder closes the connection; the last readAll catches bytes
                // left after that.
                return s.state() == QAbstractSocket::UnconnectedState;
            },
            10000);
        return answer + s.readAll();
    }
    // Absolute URL carrying site_'s port and a Proxy-Authorization header.
    QByteArray nearRequest(const char* method = "GET") const {
        return QByteArray(method) + " http://near.test:" + QByteArray::number(site_.serverPort()) +
               "/near HTTP/1.1\r\nHost: near.test\r\nProxy-Authorization: Basic c2VjcmV0\r\n\r\n";
    }
    LocalHttpServer server_;
    LocalHttpServer site_;
    // Declared after both servers, so it is built after them and destroyed first.
    ProxyForwarder forwarder_;
};

} // namespace

TEST_F(Forwarder, ABypassedHostGoesStraightToItAndOthersGoToTheServer) {
    EXPECT_TRUE(
        exchange("GET http://far.test/x HTTP/1.1\r\nHost: far.test\r\n\r\n").endsWith("from the server"));
    // far.test is not bypassed, so the server saw the absolute URL once.
    EXPECT_EQ(server_.requestCount("http://far.test/x"), 1);

    EXPECT_TRUE(exchange(nearRequest()).endsWith("from the site"));
    EXPECT_EQ(site_.requestCount("/near"), 1);
    // The bypassed request reached site_ directly and added nothing to server_.
    EXPECT_EQ(server_.totalRequests(), 1);

    // Without a bypass entry the same host goes to the server, which does not know it.
    forwarder_.setRoute({ProxyEndpoint{false, "127.0.0.1", server_.serverPort()}, "<local>"});
    // Only the counts matter: site_ stays at one while server_ takes the request.
    exchange(nearRequest());
    EXPECT_EQ(site_.requestCount("/near"), 1);
    EXPECT_EQ(server_.totalRequests(), 2);
}

TEST_F(Forwarder, ATunnelToABypassedHostIsOpenedByTheForwarderAndClosedWhenTheRouteChanges) {
    QTcpSocket s;
    s.connectToHost(QStringLiteral("127.0.0.1"), forwarder_.port());
    ASSERT_TRUE(s.waitForConnected(5000));
    // A CONNECT to a bypassed host is answered by the forwarder itself and then relayed byte for
    // byte.
    s.write("CONNECT near.test:" + QByteArray::number(site_.serverPort()) + " HTTP/1.1\r\nHost: x\r\n\r\n");
    QByteArray answer;
    ASSERT_TRUE(waitFor([&] { return (answer += s.readAll()).endsWith("\r\n\r\n"); }, 5000));
    EXPECT_EQ(answer, "HTTP/1.1 200 Connection established\r\n\r\n");
    s.write("GET /near HTTP/1.1\r\nHost: near.test\r\n\r\n");
    answer.clear();
    ASSERT_TRUE(waitFor([&] { return (answer += s.readAll()).endsWith("from the site"); }, 5000));

    // A tunnel to a host that no longer skips the server must not outlive the change.
    QTcpSocket open;
    open.connectToHost(QStringLiteral("127.0.0.1"), forwarder_.port());
    ASSERT_TRUE(open.waitForConnected(5000));
    open.write("CONNECT near.test:" + QByteArray::number(site_.serverPort()) + " HTTP/1.1\r\n\r\n");
    // Waits for the tunnel's answer so the route change comes after the tunnel is up.
    ASSERT_TRUE(waitFor([&] { return open.bytesAvailable() > 0; }, 5000));
    forwarder_.setRoute({ProxyEndpoint{false, "127.0.0.1", server_.serverPort()}, "<local>"});
    EXPECT_TRUE(waitFor([&] { return open.state() == QAbstractSocket::UnconnectedState; }, 5000));
}

TEST_F(Forwarder, AnswersWhatItCannotCarryWithAnError) {
    EXPECT_TRUE(exchange("GET /relative HTTP/1.1\r\nHost: x\r\n\r\n").startsWith("HTTP/1.1 400 "));
    // A 70000-byte header line with no end draws 431, so the forwarder answers without waiting for
    // the end of the headers.
    EXPECT_TRUE(exchange(QByteArray("GET http://x.test/ HTTP/1.1\r\nX: ") + QByteArray(70000, 'a'))
                    .startsWith("HTTP/1.1 431 "));
    // The bypassed host does not answer on this port: the engine gets a gateway error, not silence.
    const QByteArray closedPort = "GET http://near.test:1/ HTTP/1.1\r\nHost: near.test\r\n\r\n";
    EXPECT_TRUE(exchange(closedPort).startsWith("HTTP/1.1 502 "));
}

TEST_F(Forwarder, AnotherUsersConnectionIsClosedUnanswered) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run a process as another user";
    // Read before fork so the child needs only a plain value.
    const quint16 port = forwarder_.port();
    const QByteArray request = "GET http://far.test/x HTTP/1.1\r\nHost: far.test\r\n\r\n";
    const pid_t child = ::fork();
    if (child == 0) {
        // Group first, since after setuid the process could no longer change its group; exit codes
        // 3 and 4 mark setup failures apart from the result.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
            ::_exit(4);
        (void)!::write(fd, request.constData(), static_cast<size_t>(request.size()));
        char buf[64];
        ::_exit(::read(fd, buf, sizeof buf) > 0 ? 1 : 0); // 0: closed without a byte
    }
    int status = -1;
    // Polls waitpid without blocking so events keep being processed while the child runs.
    ASSERT_TRUE(waitFor([&] { return ::waitpid(child, &status, WNOHANG) == child; }, 10000));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // One refusal counted, and nothing reached the upstream server.
    EXPECT_EQ(forwarder_.refusedPeers(), 1);
    EXPECT_EQ(server_.totalRequests(), 0);
    // Our own user is still served.
    EXPECT_TRUE(exchange(request).endsWith("from the server"));
}
