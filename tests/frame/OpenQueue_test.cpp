/*
 * Tests the open queue, which opens a batch of items: the first at once and the rest on timer
 * ticks, capped by MaxWins. Program files are offered instead of opened, and NewSequence is held
 * at 0 while the queue drains, then restored. The fixture's callback records each item's text and
 * flags, with -2 marking an item not forced new, and checks the placement at every open. The last
 * test drives the queue through the real PageWindowManager to check that tab order follows item
 * order.
 */
#include "frame/OpenQueue.h"

#include "app/SettingsStore.h"
#include "frame/FakePageWindowHost.h"
#include "frame/PageWindowManager.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

using namespace tarnel;
using tarnel::test::FakePageWindowHost;

namespace {

std::vector<std::string> items(int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i)
        out.push_back("http://fav" + std::to_string(i) + "/");
    return out;
}

class OpenQueueTest : public ::testing::Test {
  protected:
    // Placement 2 is a non-zero value whose restoring can be seen. MaxWins 100 caps a batch, and
    // Interval 0 selects the fast timer of 20 ms with up to six items per tick.
    OpenQueueTest() {
        settings.set(SettingKey::NewSequence, 2);
        settings.set(SettingKey::MaxWins, 100);
        settings.set(SettingKey::Interval, 0);
    }
    SettingsStore settings;
    FakePageWindowHost host;
    std::vector<std::string> opened;
    std::vector<int> flags;
    OpenQueue queue{settings, host, [this](const OpenQueue::Item& item) {
                        opened.push_back(item.text);
                        flags.push_back(item.alwaysNew ? item.downloadFlags : -2);
                        // Every page opened while draining is placed at the end.
                        EXPECT_EQ(settings.integer(SettingKey::NewSequence), 0);
                    }};
};

TEST_F(OpenQueueTest, FirstAtOnceThenSixPerTickUpToMaxWins) {
    queue.OpenAll(items(150));
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_TRUE(host.timerOn);
    EXPECT_EQ(host.timerInterval, 20);
    // 150 items capped at 100, with one opened at once, leaves 99 pending.
    EXPECT_EQ(queue.pending(), 99u);

    int ticks = 0;
    while (host.timerOn && ticks < 100) {
        const std::size_t before = opened.size();
        queue.OnTimer();
        ++ticks;
        EXPECT_LE(opened.size() - before, 6u);
    }
    EXPECT_EQ(ticks, 17); // 99 = 16 * 6 + 3
    EXPECT_EQ(opened, std::vector<std::string>(items(100)));
    EXPECT_FALSE(queue.draining());
    EXPECT_EQ(settings.integer(SettingKey::NewSequence), 2);
}

TEST_F(OpenQueueTest, IntervalOpensOnePerTickAndZeroMaxWinsMeansNoLimit) {
    settings.set(SettingKey::Interval, 3);
    settings.set(SettingKey::MaxWins, 0);
    queue.OpenAll(items(150));
    // The interval setting is in seconds, so 3 becomes a 3000 ms timer that opens one item per
    // tick.
    EXPECT_EQ(host.timerInterval, 3000);
    // With the cap removed, all 149 items after the first stay pending.
    EXPECT_EQ(queue.pending(), 149u);
    queue.OnTimer();
    EXPECT_EQ(opened.size(), 2u);
}

TEST_F(OpenQueueTest, ProgramItemsAreOfferedNeverOpenedOrStarted) {
    // Programs are matched by their .exe extension in any letter case. A URL whose last segment is
    // just "exe", with no dot, is not a program.
    queue.OpenAll({"C:\\tools\\setup.EXE", "http://a/", "run.exe", "http://b/", "x.Exe"});
    queue.OnTimer();
    EXPECT_EQ(host.programOffers, (std::vector<std::string>{"C:\\tools\\setup.EXE", "run.exe", "x.Exe"}));
    EXPECT_EQ(opened, (std::vector<std::string>{"http://a/", "http://b/"}));
    EXPECT_FALSE(OpenQueue::namesProgram("http://host/exe"));
}

TEST_F(OpenQueueTest, SingleItemRestoresPlacementAtOnce) {
    queue.OpenAll({"http://only/"});
    EXPECT_FALSE(host.timerOn);
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(settings.integer(SettingKey::NewSequence), 2);
}

TEST_F(OpenQueueTest, SecondOpenAllWhileDrainingKeepsTheSavedPlacement) {
    queue.OpenAll(items(10));
    // The second call also opens its first item at once, so 9 + 2 = 11 are pending. The placement
    // saved by the first call is the one restored at the end.
    queue.OpenAll(items(3));
    EXPECT_EQ(queue.pending(), 11u);
    while (host.timerOn)
        queue.OnTimer();
    EXPECT_EQ(opened.size(), 13u);
    EXPECT_EQ(settings.integer(SettingKey::NewSequence), 2);
}

TEST(OpenQueueWithManager, HundredFiftyFavoritesOpenAHundredPagesInOrder) {
    SettingsStore settings;
    ManualClock clock;
    FakePageWindowHost host;
    PageWindowManager mgr{host, settings, clock};
    host.mgr = &mgr;
    settings.set(SettingKey::NewSequence, 1);
    settings.set(SettingKey::MaxWins, 100);
    settings.set(SettingKey::Interval, 0);

    mgr.OpenAll(items(150));
    EXPECT_EQ(mgr.TabCount(), 1);
    mgr.OnQueueTimer();
    // One tab opens at once, then one tick at interval 0 adds six, giving 7.
    EXPECT_EQ(mgr.TabCount(), 7);
    while (host.timerOn)
        mgr.OnQueueTimer();
    ASSERT_EQ(mgr.TabCount(), 100);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(mgr.Page(mgr.PageAtTab(i))->url, items(100)[static_cast<std::size_t>(i)]);
    EXPECT_EQ(settings.integer(SettingKey::NewSequence), 1);
}

} // namespace

TEST_F(OpenQueueTest, GroupItemsKeepTheirFlagsThroughTheQueue) {
    queue.OpenAll(std::vector<OpenQueue::Item>{{"http://a/", 0x10, true, {}}, {"http://b/", -1, true, {}}});
    // Two items fit in one tick, and each flag value, including -1, reaches the callback
    // unchanged.
    queue.OnTimer();
    EXPECT_EQ(opened, (std::vector<std::string>{"http://a/", "http://b/"}));
    EXPECT_EQ(flags, (std::vector<int>{0x10, -1}));
    EXPECT_EQ(settings.integer(SettingKey::NewSequence), 2);
}
