// The hand-off of an address to the running instance: a listener of another user gets nothing.
#include "platform/HandOffMessage.h"
#include "platform/qt/InstanceChannel.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tarnel;
using tarnel::test::TempDir;

TEST(InstanceChannel, SenderRefusesAListenerOfAnotherUser) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can listen as another user";
    TempDir dir;
    ::chmod(dir.path().c_str(), 0777);
    const std::string path = (dir / "squat.sock").string();
    int ready[2], got[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(got), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        // The squatter: another user answering like an instance, acknowledging whatever comes.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
        const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
        if (::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(s, 4) != 0)
            ::_exit(4);
        ::chmod(path.c_str(), 0777);
        (void)!::write(ready[1], "r", 1);
        const int c = ::accept(s, nullptr, nullptr);
        char buf[256];
        const ssize_t n = ::read(c, buf, sizeof buf);
        (void)!::write(got[1], n > 0 ? "y" : "n", 1);
        const char ack = HandOffMessage::kAck;
        (void)!::write(c, &ack, 1);
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    const QString why = InstanceChannel::send(QString::fromStdString(path), HandOffMessage::Kind::Open,
                                              "https://private/?token=1", 3000);
    EXPECT_FALSE(why.isEmpty());
    ::close(got[1]);
    char received = 0;
    (void)!::read(got[0], &received, 1);
    EXPECT_NE(received, 'y') << "the address reached the other user";
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}
