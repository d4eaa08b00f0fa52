/*
 * Checks TransferRate, which keeps timed byte counts and reports a rate over a recent window,
 * along with static helpers that format sizes, rates and remaining time.
 */
#include "tools/TransferRate.h"

#include <gtest/gtest.h>

using tarnel::TransferRate;
using namespace std::chrono_literals;

TEST(TransferRate, RateOverRecentWindowAndTexts) {
    TransferRate r;
    auto t0 = std::chrono::steady_clock::time_point{} + 100s;
    EXPECT_EQ(r.bytesPerSecond(), 0);
    r.add(t0, 0);
    r.add(t0 + 1s, 1000);
    EXPECT_DOUBLE_EQ(r.bytesPerSecond(), 1000);
    // Old samples fall out of the window: a stall shows as a slower rate, not the lifetime average.
    r.add(t0 + 10s, 1000);
    r.add(t0 + 11s, 3000);
    // Between 10s and 11s 2000 bytes arrive, so the rate is 2000 rather than the lifetime 3000
    // over 11 s.
    EXPECT_DOUBLE_EQ(r.bytesPerSecond(), 2000);

    EXPECT_EQ(TransferRate::formatBytes(512), "512 B");
    EXPECT_EQ(TransferRate::formatBytes(1536), "1.5 KB");
    EXPECT_EQ(TransferRate::formatBytes(5 * 1024 * 1024), "5.0 MB");
    EXPECT_EQ(TransferRate::formatRate(2048), "2.0 KB/s");
    // 65000 bytes left at 1000 B/s is 65 s, shown as 1:05. An unknown total (-1) or a zero rate
    // gives no text.
    EXPECT_EQ(TransferRate::formatRemaining(0, 65000, 1000), "剩余 1:05");
    EXPECT_EQ(TransferRate::formatRemaining(0, 7200000, 1000), "剩余 2:00:00");
    EXPECT_EQ(TransferRate::formatRemaining(10, -1, 1000), "");
    EXPECT_EQ(TransferRate::formatRemaining(10, 100, 0), "");
}
