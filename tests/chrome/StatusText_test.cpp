/*
 * Tests BuildStatusText, which expands a format letter by letter into figures read from a
 * StatusFields object, along with the number formatters formatRate and formatSize. FixedFields
 * returns known figures, so every letter's output can be predicted, and it counts calls to
 * localTime.
 */
#include "chrome/StatusText.h"

#include <gtest/gtest.h>
#include <map>

using namespace tarnel;

namespace {

// Fixed figures; counts how often the time is asked for.
class FixedFields : public StatusFields {
  public:
    std::tm time{};
    long long uptime = 0;
    int timeAsked = 0;
    std::map<NetCounter, double> rate, total;
    std::string proxy;

    // tm_year counts from 1900 and tm_mon from zero, and the A and B letters add these back, as
    // the "A-B-C G" case shows.
    FixedFields() {
        time.tm_year = 2026 - 1900;
        time.tm_mon = 2; // March
        time.tm_mday = 4;
        time.tm_hour = 9;
        time.tm_min = 5;
        time.tm_sec = 7;
        time.tm_wday = 3;
    }
    std::tm localTime() override {
        ++timeAsked;
        return time;
    }
    std::string weekdayName(int day) override { return "day" + std::to_string(day); }
    long long secondsSinceStart() override { return uptime; }
    int openPages() override { return 3; }
    int filteredPages() override { return 10; }
    std::string localAddress() override { return "192.168.1.20"; }
    std::string freeMemory() override { return "512M"; }
    double rateKiB(NetCounter c) override { return rate[c]; }
    double totalMiB(NetCounter c) override { return total[c]; }
    std::string modemRate() override { return "1.50"; }
    // The name is empty whenever no proxy address is set, so T and U print nothing.
    std::string proxyName() override { return proxy.empty() ? "" : "office"; }
    std::string proxyAddress() override { return proxy; }
};

} // namespace

TEST(StatusText, LettersBecomeTheirFields) {
    struct Case {
        const char* format;
        const char* text;
    };
    const Case cases[] = {
        {"L_J_D:E:F", "512M_10_09:05:07"}, // the default format
        {"A-B-C G", "2026-3-4 day3"},
        {"I pages, K", "3 pages, 192.168.1.20"},
        {"lower 123 [S]", "lower 123 [1.50]"}, // lowercase, digits and signs stay
        {"XaVbWcYdZ", "abcd"},                 // V to Z vanish
        {"T|U", "|"},                          // no proxy in use: nothing
        {"", ""},
    };
    for (const Case& c : cases) {
        FixedFields f;
        EXPECT_EQ(BuildStatusText(c.format, f), c.text) << c.format;
    }
}

// localTime is read at most once per text, and not at all when no time letter appears.
TEST(StatusText, TimeIsTakenOncePerText) {
    FixedFields f;
    BuildStatusText("D:E:F A", f);
    EXPECT_EQ(f.timeAsked, 1);
    BuildStatusText("I J", f);
    EXPECT_EQ(f.timeAsked, 1) << "no time field, no time asked";
}

// H drops whole days from the running seconds: 3 days plus 18243 s prints as 05:04:03.
TEST(StatusText, RunningTimeCountsHoursWithinTheDay) {
    FixedFields f;
    f.uptime = 3 * 86400 + 5 * 3600 + 4 * 60 + 3; // three days and 05:04:03
    EXPECT_EQ(BuildStatusText("H", f), "05:04:03");
    f.uptime = 59;
    EXPECT_EQ(BuildStatusText("H", f), "00:00:59");
}

// Below 10 a value gets two decimals, from 10 to below 100 one decimal, and from 100 up a whole
// number padded to four characters. So 12.345 prints as "12.3" and 123.6 as " 124". The decimals
// are picked before rounding, so 9.999 gives "10.00M". Sizes add M without padding.
TEST(StatusText, RatesAndSizesChangeTheirDecimalsAtTenAndAHundred) {
    FixedFields f;
    f.proxy = "10.0.0.1:8080";
    f.rate = {{NetCounter::Received, 0}, {NetCounter::Sent, 12.345}, {NetCounter::Total, 123.6}};
    f.total = {{NetCounter::Received, 9.999}, {NetCounter::Sent, 10}, {NetCounter::Total, 2048.4}};
    EXPECT_EQ(BuildStatusText("M|N|O|P|Q|R|T U", f),
              "0.00|12.3| 124|10.00M|10.0M|2048M|office 10.0.0.1:8080");
    EXPECT_EQ(formatRate(99.94), "99.9");
    EXPECT_EQ(formatRate(12345), "12345");
    EXPECT_EQ(formatSize(100), "100M");
}
