/*
 * Checks UndoCloseRing, a ring of recently closed pages that keeps the newest 23 entries and lists
 * them newest first through entries(). Each entry carries its url, title, array slot and a menu
 * command id taken from the slot. The tests push past the end of the array so that takeNewest and
 * takeSlot run on wrapped contents. After a removal they push again to show the ring still works.
 */
#include "frame/UndoCloseRing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using tarnel::UndoCloseRing;

namespace {

std::string url(int n) {
    return "http://p" + std::to_string(n) + "/";
}

std::vector<std::string> urls(const UndoCloseRing& ring) {
    std::vector<std::string> out;
    for (const auto& e : ring.entries())
        out.push_back(e.url);
    return out;
}

// Pushes pages 0..count-1; the expected contents newest first.
std::vector<std::string> fill(UndoCloseRing& ring, int count) {
    std::vector<std::string> expected;
    for (int i = 0; i < count; ++i) {
        ring.push(url(i), "T" + std::to_string(i));
        expected.insert(expected.begin(), url(i));
    }
    // Trimmed to 23 because pushing past that count drops the oldest entries.
    if (expected.size() > 23)
        expected.resize(23);
    return expected;
}

TEST(UndoCloseRing, TwentyFourClosesKeepTheNewestTwentyThree) {
    UndoCloseRing ring;
    const auto expected = fill(ring, 24);
    EXPECT_EQ(ring.size(), 23);
    EXPECT_EQ(urls(ring), expected);
    EXPECT_EQ(ring.entries().front().url, url(23));
    EXPECT_EQ(ring.entries().back().url, url(1));
    // Every command id is kFirstMenuId plus the entry's slot, so menu ids follow slots and not
    // list positions.
    for (const auto& e : ring.entries())
        EXPECT_EQ(e.commandId, UndoCloseRing::kFirstMenuId + e.slot);
}

TEST(UndoCloseRing, UndoTakesNewestFirstAcrossTheWrap) {
    UndoCloseRing ring;
    fill(ring, 30); // head has wrapped past slot 0
    // Thirty pushes keep pages 7 to 29. Taking the newest 23 times empties the ring, and one more
    // take returns nothing.
    for (int i = 29; i >= 7; --i) {
        auto e = ring.takeNewest();
        ASSERT_TRUE(e);
        EXPECT_EQ(e->url, url(i));
    }
    EXPECT_TRUE(ring.empty());
    EXPECT_FALSE(ring.takeNewest());
}

TEST(UndoCloseRing, EntryWithoutAddressStaysWhenUndone) {
    UndoCloseRing ring;
    ring.push(url(1), "one");
    ring.push("", "untitled");
    // An entry with an empty url is not returned by takeNewest and stays at the front, so the
    // entry behind it is not taken either.
    EXPECT_FALSE(ring.takeNewest());
    EXPECT_EQ(ring.size(), 2);
    EXPECT_EQ(ring.entries().front().title, "untitled");
}

// Removing any slot leaves every other entry in order, including slots on both sides of the array's end.
TEST(UndoCloseRing, RemovingEachSlotOfAWrappedRingKeepsTheOthersInOrder) {
    for (int victim = 0; victim < 23; ++victim) {
        SCOPED_TRACE(victim);
        UndoCloseRing ring;
        auto expected = fill(ring, 30);
        const auto entries = ring.entries();
        // The victim is chosen by list position and its slot is read back, so every position is
        // tried wherever wrapping put it.
        const int slot = entries[static_cast<std::size_t>(victim)].slot;

        auto taken = ring.takeSlot(slot);
        ASSERT_TRUE(taken);
        EXPECT_EQ(taken->url, expected[static_cast<std::size_t>(victim)]);
        expected.erase(expected.begin() + victim);
        EXPECT_EQ(urls(ring), expected);
        EXPECT_EQ(ring.size(), 22);

        // Still a working ring: a push after the removal is the newest, the oldest survives.
        ring.push("http://new/", "new");
        expected.insert(expected.begin(), "http://new/");
        EXPECT_EQ(urls(ring), expected);
    }
}

TEST(UndoCloseRing, SlotZeroWithNewerEntriesPastTheEnd) {
    UndoCloseRing ring;
    fill(ring, 26); // tail 3: slots 3..23 then 0..1, head 2
    ASSERT_TRUE(ring.holdsSlot(0));
    auto taken = ring.takeSlot(0);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->url, url(24));
    EXPECT_EQ(urls(ring).front(), url(25));
    EXPECT_EQ(urls(ring)[1], url(23));
    // Taking slot 0 moves the newer page 25 down into slot 0, so the front entry still reports
    // slot 0.
    EXPECT_EQ(ring.entries().front().slot, 0);
}

TEST(UndoCloseRing, SlotsOutsideTheRingAreIgnored) {
    UndoCloseRing ring;
    fill(ring, 3);
    // After three pushes only slots 0 to 2 are held. Negative, unused and out-of-array slots
    // return nothing and leave the size at 3.
    for (int slot : {-1, 3, 10, 23, 24}) {
        SCOPED_TRACE(slot);
        EXPECT_FALSE(ring.takeSlot(slot));
    }
    EXPECT_EQ(ring.size(), 3);
    ring.clear();
    EXPECT_TRUE(ring.empty());
    EXPECT_TRUE(ring.entries().empty());
}

} // namespace
