/*
 * Tests parseNetDev, which reads names and received and sent byte counts from /proc/net/dev text.
 * Also tests TrafficMonitor, which reads that text through a Reader and returns, per interface
 * index, the byte difference since its previous sample. netDev builds the text, and Feed lets a
 * test change or remove it between samples.
 */
#include "chrome/TrafficMonitor.h"

#include <gtest/gtest.h>

using namespace tarnel;

namespace {

// A /proc/net/dev text: loopback first, as the kernel lists it, then the given interfaces.
std::string netDev(const std::vector<NetDevLine>& lines) {
    // Two header lines and a loopback row, laid out as the kernel writes them. Each added row puts
    // received bytes in the first column and sent bytes in the ninth.
    std::string text = "Inter-|   Receive                                                |  Transmit\n"
                       " face |bytes    packets errs drop fifo frame compressed multicast|bytes    packets "
                       "errs drop fifo colls carrier compressed\n"
                       "    lo: 9000      10    0    0    0     0          0         0     9000      10    0 "
                       "   0    0     0       0          0\n";
    for (const NetDevLine& l : lines)
        text += "  " + l.name + ": " + std::to_string(l.received) + " 1 0 0 0 0 0 0 " +
                std::to_string(l.sent) + " 1 0 0 0 0 0 0\n";
    return text;
}

struct Feed {
    std::optional<std::string> text;
    // The reader captures this, so a Feed must outlive the monitors given its reader.
    TrafficMonitor::Reader reader() {
        return [this] { return text; };
    }
};

} // namespace

// The 64-bit count is read without loss, and a number glued to the colon still parses. "bad: 1 2
// x" is skipped, while loopback is kept by the parser.
TEST(NetDevText, ReadsNamesAndBothByteCountsAndSkipsWhatIsNotALine) {
    const std::string text = netDev({{"eth0", 18446744073709551000ull, 42}}) +
                             "wlan0:77 1 0 0 0 0 0 0 88 1 0 0 0 0 0 0\n" + "bad: 1 2 x\n";
    const std::vector<NetDevLine> lines = parseNetDev(text);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].name, "lo");
    EXPECT_EQ(lines[1].name, "eth0");
    EXPECT_EQ(lines[1].received, 18446744073709551000ull) << "64-bit counters are read whole";
    EXPECT_EQ(lines[1].sent, 42u);
    EXPECT_EQ(lines[2].name, "wlan0") << "a number glued to the colon";
    EXPECT_EQ(lines[2].sent, 88u);
}

TEST(TrafficMonitor, SamplesTheFirstBusyInterfaceByDifference) {
    Feed feed{netDev({{"ifb0", 0, 0}, {"eth0", 1000, 500}, {"wlan0", 7, 7}})};
    TrafficMonitor received(feed.reader()), total(feed.reader());
    received.SetCounter(NetCounter::Received);
    // Loopback is left out, and interfaces with zero counts come after busy ones.
    ASSERT_EQ(received.interfaces(), (std::vector<std::string>{"eth0", "wlan0", "ifb0"})) << "idle ones last";

    EXPECT_EQ(received.Sample(0), 0) << "the first sample has nothing to compare with";
    EXPECT_EQ(total.Sample(0), 0);
    feed.text = netDev({{"ifb0", 0, 0}, {"eth0", 4000, 1500}, {"wlan0", 7, 7}});
    EXPECT_EQ(received.Sample(0), 3000);
    // A monitor without SetCounter reports received plus sent: 3000 + 1000 = 4000. LastValue is
    // the counter itself, 4000 received and 5500 in total.
    EXPECT_EQ(total.Sample(0), 4000);
    EXPECT_EQ(received.LastValue(0), 4000);
    EXPECT_EQ(total.LastValue(0), 5500);

    EXPECT_EQ(received.Sample(1), 0) << "another interface starts again";
    EXPECT_EQ(received.Sample(0), 0);
    EXPECT_EQ(received.Sample(3), 0) << "no such interface";
    feed.text.reset();
    EXPECT_EQ(received.Sample(0), 0) << "an unreadable file";
}

// When a counter still within 32 bits falls, it is taken to have wrapped: 4294967290 to 10 is 6 +
// 10 = 16 bytes. A fall from above 32 bits counts as a reset and gives 0. Each row also runs
// through Sample.
TEST(TrafficMonitor, CounterWrapsAndResetsNeverGiveANegativeRate) {
    struct Case {
        std::uint64_t before, now, bytes;
    };
    const Case cases[] = {
        {100, 250, 150},
        {4294967290ull, 10, 16},         // a 32-bit counter passed its top
        {5000000000ull, 1000, 0},        // a 64-bit counter fell: the interface was reset
        {18446744073709551615ull, 0, 0}, // 64-bit counters are never taken for 32-bit ones
    };
    for (const Case& c : cases) {
        EXPECT_EQ(counterDelta(c.before, c.now), c.bytes) << c.before << " -> " << c.now;
        Feed feed{netDev({{"eth0", c.before, 0}})};
        TrafficMonitor m(feed.reader());
        m.SetCounter(NetCounter::Received);
        m.Sample(0);
        feed.text = netDev({{"eth0", c.now, 0}});
        EXPECT_EQ(m.Sample(0), static_cast<double>(c.bytes));
    }
}

// With only loopback there is no interface 0, so both calls give 0.
TEST(TrafficMonitor, NoInterfaceButLoopbackGivesZeros) {
    Feed feed{netDev({})};
    TrafficMonitor m(feed.reader());
    EXPECT_TRUE(m.interfaces().empty());
    EXPECT_EQ(m.Sample(0), 0);
    EXPECT_EQ(m.LastValue(0), 0);
}
