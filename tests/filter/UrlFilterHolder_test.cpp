/*
 * Checks UrlFilterHolder, which publishes compiled URL lists as snapshots. While a compile is
 * pending, current() is null and filtered() answers false. compile and compileAsync publish a new
 * list, and wait() blocks until asynchronous compiles are done. A snapshot taken earlier stays
 * usable after markPending. The second list passed to a compile exempts addresses from the first.
 */
#include "base/Ascii.h"
#include "filter/PatternList.h"
#include "filter/UrlFilterHolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace tarnel;

namespace {

TEST(UrlFilterHolderTest, NothingIsFilteredWhileACompileIsPending) {
    UrlFilterHolder holder;
    const std::string ad = ascii::lower("HTTP://ADS.COM/Banner.gif");
    EXPECT_TRUE(holder.pending()); // nothing compiled yet
    EXPECT_FALSE(holder.filtered(ad));

    holder.compile({"http://ads.com/*"}, {});
    EXPECT_FALSE(holder.pending());
    EXPECT_TRUE(holder.filtered(ad));

    // A reader that took the snapshot before the lists changed keeps a whole, working list.
    const auto before = holder.current();
    holder.markPending();
    EXPECT_TRUE(holder.pending());
    EXPECT_EQ(holder.current(), nullptr);
    EXPECT_FALSE(holder.filtered(ad));
    EXPECT_TRUE(before->filtered(ad));

    // The "*.gif" exception overrides the ads.com pattern for the banner, while the .js address is
    // still filtered.
    holder.compileAsync({"http://ads.com/*"}, {"*.gif"});
    holder.wait();
    EXPECT_FALSE(holder.pending());
    EXPECT_FALSE(holder.filtered(ad));
    EXPECT_TRUE(holder.filtered("http://ads.com/x.js"));
}

// Two asynchronous compiles are queued. After wait, only the later one's list is in effect.
TEST(UrlFilterHolderTest, LaterCompilesPublishLast) {
    UrlFilterHolder holder;
    holder.compileAsync({"*.js"}, {});
    holder.compileAsync({"*.gif"}, {});
    holder.wait();
    EXPECT_TRUE(holder.filtered("http://a.com/x.gif"));
    EXPECT_FALSE(holder.filtered("http://a.com/x.js"));
}

// A reader on another thread sees either no list or one of the published lists, whole.
TEST(UrlFilterHolderTest, ReadersOnOtherThreadsSeeWholeLists) {
    UrlFilterHolder holder;
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    // Each published list filters exactly one of a.com and b.com. Equal answers from one snapshot
    // would mean a reader saw a torn list.
    std::thread reader([&] {
        while (!done.load()) {
            const auto s = holder.current();
            if (!s)
                continue;
            const bool a = s->filtered("http://a.com/x"), b = s->filtered("http://b.com/x");
            if (a == b)
                ++torn;
        }
    });
    // The loop alternates asynchronous and synchronous compiles, so the two kinds of publishing
    // race each other.
    for (int i = 0; i < 100; ++i) {
        if (i % 2)
            holder.compileAsync({"http://a.com/*", "*.png"}, {});
        else
            holder.compile({"http://b.com/*", "*.jpg"}, {});
    }
    holder.wait();
    done = true;
    reader.join();
    EXPECT_EQ(torn.load(), 0);
}

} // namespace
