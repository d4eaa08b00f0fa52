/*
 * Tests StatusInfo, which turns system readers and a manual clock into status-bar figures, caching
 * each figure for a fixed time. Also covered are the helpers chooseLocalAddress and
 * memAvailableMiB, and PaneText, which tracks a pane's width. Fixture feeds a FakeSystem to
 * StatusInfo through lambdas, so a test can change what the readers return and advance the clock
 * between queries.
 */
#include "chrome/PaneText.h"
#include "chrome/StatusInfo.h"
#include "chrome/StatusText.h"

#include <gtest/gtest.h>

using namespace tarnel;
using namespace std::chrono_literals;

namespace {

// An empty netDev stands for an unreadable counter file. The default memory text gives 524288 kB
// available, which is 512 MiB. addressLookups counts calls to the interface lister so caching can
// be checked.
struct FakeSystem {
    std::optional<std::string> netDev;
    std::optional<std::string> memInfo =
        "MemTotal:  8000000 kB\nMemFree:  100 kB\nMemAvailable:  524288 kB\n";
    std::vector<InterfaceAddress> addresses;
    int addressLookups = 0;
};

struct Fixture {
    FakeSystem sys;
    ManualClock clock;
    // The readers capture this, so they always read the sys of the Fixture they were built in.
    StatusInfo info{StatusInfo::System{[this] { return sys.netDev; }, [this] { return sys.memInfo; },
                                       [this] {
                                           ++sys.addressLookups;
                                           return sys.addresses;
                                       }},
                    StatusInfo::Frame{[] { return std::tm{}; }, [](int) { return std::string(); },
                                      [] { return 1; }, [] { return 0; }, nullptr, nullptr},
                    clock};
};

} // namespace

// Each entry gives a name, an address and two flags. The first up entry that is not loopback wins,
// and an entry with both flags false is skipped. With only loopback, or no entries at all, the
// result is 127.0.0.1.
TEST(SystemFigures, LocalAddressIsTheFirstInterfaceUpThatIsNotLoopback) {
    EXPECT_EQ(chooseLocalAddress({{"lo", "127.0.0.1", true, true},
                                  {"eth0", "10.1.1.5", false, false},
                                  {"wlan0", "192.168.0.7", false, true},
                                  {"eth1", "172.16.0.2", false, true}}),
              "192.168.0.7");
    EXPECT_EQ(chooseLocalAddress({{"lo", "127.0.0.1", true, true}}), "127.0.0.1");
    EXPECT_EQ(chooseLocalAddress({}), "127.0.0.1");
}

TEST(SystemFigures, FreeMemoryIsMemAvailableInMiB) {
    // kB are divided by 1024 and rounded down, so 1048575 kB gives 1023. A missing line or a
    // missing number gives no value.
    EXPECT_EQ(memAvailableMiB("MemTotal: 1 kB\nMemAvailable:   1048575 kB\n"), 1023);
    EXPECT_EQ(memAvailableMiB("XMemAvailable: 4096 kB\nMemAvailable: 2048 kB\n"), 2)
        << "the key begins a line";
    EXPECT_FALSE(memAvailableMiB("MemFree: 2048 kB\n")) << "old kernels without the line";
    EXPECT_FALSE(memAvailableMiB("MemAvailable: kB\n"));
}

// The first lookup happens at 0 s. At 5 s the cache still holds, and at 5.001 s a second lookup
// runs. At 11.001 s an empty list gives loopback, which is then kept for 20 s: still cached at
// 30.001 s and looked up again at 31.002 s. Each period expires only once it is strictly exceeded.
TEST(StatusInfo, AddressIsLookedUpAgainAfterFiveSecondsOrTwentyForLoopback) {
    Fixture f;
    f.sys.addresses = {{"eth0", "10.0.0.9", false, true}};
    EXPECT_EQ(f.info.localAddress(), "10.0.0.9");
    f.sys.addresses = {{"eth0", "10.0.0.10", false, true}};
    f.clock.advance(5s);
    EXPECT_EQ(f.info.localAddress(), "10.0.0.9") << "cached for 5 seconds";
    f.clock.advance(1ms);
    EXPECT_EQ(f.info.localAddress(), "10.0.0.10");
    EXPECT_EQ(f.sys.addressLookups, 2);

    f.sys.addresses.clear();
    f.clock.advance(6s);
    EXPECT_EQ(f.info.localAddress(), "127.0.0.1");
    f.sys.addresses = {{"eth0", "10.0.0.11", false, true}};
    f.clock.advance(19s);
    EXPECT_EQ(f.info.localAddress(), "127.0.0.1") << "loopback is kept for 20 seconds";
    f.clock.advance(1001ms);
    EXPECT_EQ(f.info.localAddress(), "10.0.0.11");
    EXPECT_EQ(f.sys.addressLookups, 4);
}

TEST(StatusInfo, FreeMemoryIsCachedAndAFailedReadKeepsTheLastText) {
    Fixture f;
    // 524288 kB prints as "512M". After the cache expires, 1024 kB prints as "1M".
    EXPECT_EQ(f.info.freeMemory(), "512M");
    f.sys.memInfo = "MemAvailable: 1024 kB\n";
    f.clock.advance(5s);
    EXPECT_EQ(f.info.freeMemory(), "512M");
    f.clock.advance(1ms);
    EXPECT_EQ(f.info.freeMemory(), "1M");
    f.sys.memInfo.reset();
    f.clock.advance(6s);
    EXPECT_EQ(f.info.freeMemory(), "1M");
}

// Without a ppp line the rate is empty. The first reading with ppp has nothing to compare with and
// gives 0.00. The read at 5.5 s is skipped. At 7 s, 4096 bytes over 2 s gives 2.00.
TEST(StatusInfo, DialUpRateOnlyWhereAPppInterfaceExists) {
    Fixture f;
    auto line = [](const char* name, std::uint64_t rx) {
        return std::string(name) + ": " + std::to_string(rx) + " 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n";
    };
    f.sys.netDev = line("eth0", 5000);
    EXPECT_EQ(f.info.modemRate(), "");
    f.sys.netDev = line("eth0", 5000) + line("ppp0", 1000);
    f.clock.advance(5s);
    EXPECT_EQ(f.info.modemRate(), "0.00");
    f.sys.netDev = line("eth0", 5000) + line("ppp0", 1000 + 4096);
    f.clock.advance(500ms);
    EXPECT_EQ(f.info.modemRate(), "0.00") << "read at most once a second";
    f.clock.advance(1500ms);
    EXPECT_EQ(f.info.modemRate(), "2.00") << "4 KiB over two seconds";
}

TEST(StatusInfo, TrafficFieldsShowZerosWhenOnlyLoopbackExists) {
    Fixture f; // made while /proc/net/dev could not be read: no interface
    f.sys.netDev = "    lo: 9000 1 0 0 0 0 0 0 9000 1 0 0 0 0 0 0\n";
    // With no interface to sample, rates and totals print as zeros rather than blanks. J shows the
    // Frame's filtered-page count of 0.
    EXPECT_EQ(BuildStatusText("M N O P Q R|L_J", f.info), "0.00 0.00 0.00 0.00M 0.00M 0.00M|512M_0");
}

// The first interface after loopback is sampled. The first text has zero rates and totals of 1, 2
// and 3 MiB. No clock advance is needed: the next rates are the KiB difference between reads, 2048
// bytes giving 2.00 and 512 KiB giving " 512".
TEST(StatusInfo, TrafficRatesAreKiBOfTheFirstInterface) {
    FakeSystem sys;
    ManualClock clock;
    auto dev = [](std::uint64_t rx, std::uint64_t tx) {
        return "    lo: 1 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0\n  eth0: " + std::to_string(rx) + " 0 0 0 0 0 0 0 " +
               std::to_string(tx) + " 0 0 0 0 0 0 0\n";
    };
    sys.netDev = dev(1048576, 2 * 1048576);
    StatusInfo info(StatusInfo::System{[&] { return sys.netDev; }, [&] { return sys.memInfo; },
                                       [] { return std::vector<InterfaceAddress>{}; }},
                    StatusInfo::Frame{[] { return std::tm{}; }, [](int) { return std::string(); },
                                      [] { return 0; }, [] { return 0; }, nullptr, nullptr},
                    clock);
    EXPECT_EQ(BuildStatusText("M N O|P Q R", info), "0.00 0.00 0.00|1.00M 2.00M 3.00M");
    sys.netDev = dev(1048576 + 2048, 2 * 1048576 + 512 * 1024);
    EXPECT_EQ(BuildStatusText("M N O", info), "2.00  512  514");
}

// update reports resize when the width in columns changes and text when the string changes. Wide
// characters count two columns and two-byte characters one, so "abcdef" matches the width of three
// wide characters.
TEST(PaneText, WidthChangesOnlyWithTheLength) {
    PaneText pane;
    struct Step {
        const char* text;
        bool resize, changed;
    };
    const Step steps[] = {
        {"512M_10_09:05:07", true, true},
        {"512M_10_09:05:08", false, true}, // a new second, same width
        {"512M_10_09:05:08", false, false},
        {"1024M_10_09:05:09", true, true},
        {"星期日", true, true}, // three wide characters: six columns, not nine bytes
        {"abcdef", false, true},
        {"é-ü", true, true}, // two-byte characters are narrow
    };
    for (const Step& s : steps) {
        const PaneText::Change c = pane.update(s.text);
        EXPECT_EQ(c.resize, s.resize) << s.text;
        EXPECT_EQ(c.text, s.changed) << s.text;
    }
    EXPECT_EQ(pane.length(), 3u);
    pane.update("星期日");
    EXPECT_EQ(pane.length(), 6u);
}
