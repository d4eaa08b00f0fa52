#include "platform/TcpPeerOwner.h"

#include <gtest/gtest.h>

using namespace tarnel;

TEST(TcpPeerOwner, FindsTheClientSocketOfAConnectionByItsPorts) {
    // Our server listens on 0x9C40 (40000); a client of uid 1000 connects from 0xD431 (54321), and the
    // accepted socket on our side (uid 0) has the ports the other way round.
    const std::string table =
        "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
        "   0: 0100007F:9C40 00000000:0000 0A 00000000:00000000 00:00000000 00000000     0        0 1 1\n"
        "   1: 0100007F:9C40 0100007F:D431 01 00000000:00000000 00:00000000 00000000     0        0 2 1\n"
        "   2: 0100007F:D431 0100007F:9C40 01 00000000:00000000 00:00000000 00000000  1000        0 3 1\n";
    EXPECT_EQ(tcpPeerOwner(table, 54321, 40000), 1000u);
    EXPECT_EQ(tcpPeerOwner(table, 40000, 54321), 0u);
    EXPECT_FALSE(tcpPeerOwner(table, 54322, 40000));
    EXPECT_FALSE(tcpPeerOwner("", 54321, 40000));
    EXPECT_FALSE(tcpPeerOwner("header\n   2: 0100007F:D431 0100007F:9C40 01 x\n", 54321, 40000)); // cut short
}
