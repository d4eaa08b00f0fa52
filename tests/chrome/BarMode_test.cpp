/*
 * Drives BarMode's three calls. enter takes a keep mask and the visible bars and returns the bits
 * it hides; leave returns those same bits to show again. While the mode is on, pointerMoved
 * reports when the hidden bars should peek or hide again.
 */
#include "chrome/BarMode.h"

#include <gtest/gtest.h>

using namespace tarnel;

TEST(BarMode, HidesWhatItDoesNotKeepAndShowsExactlyThatAgain) {
    BarMode mode;
    const int visible = bar::kToolBar | bar::kAddressBar | bar::kTabBar | bar::kMenuBar | bar::kStatusBar;
    // 588: address, search, tab and status bars stay.
    EXPECT_EQ(mode.enter(588, visible), bar::kToolBar | bar::kMenuBar);
    EXPECT_TRUE(mode.on());
    EXPECT_EQ(mode.enter(0, visible), 0) << "entering twice changes nothing";
    EXPECT_EQ(mode.leave(), bar::kToolBar | bar::kMenuBar);
    EXPECT_FALSE(mode.on());
    EXPECT_EQ(mode.leave(), 0);
    // A bar already hidden before the mode is not shown by leaving it.
    EXPECT_EQ(mode.enter(0, bar::kStatusBar), bar::kStatusBar);
    EXPECT_EQ(mode.leave(), bar::kStatusBar);
}

TEST(BarMode, PointerAtTheTopPeeksAndBackInThePageHides) {
    BarMode mode;
    // With the mode off, no pointer movement produces a change.
    EXPECT_EQ(mode.pointerMoved(true, true), BarMode::Change::None) << "off: nothing";
    mode.enter(0, bar::kToolBar);
    EXPECT_EQ(mode.pointerMoved(false, false), BarMode::Change::None);
    // Show comes once per peek. The bars hide again only when both arguments are false.
    EXPECT_EQ(mode.pointerMoved(true, true), BarMode::Change::Show);
    EXPECT_EQ(mode.pointerMoved(true, true), BarMode::Change::None);
    EXPECT_EQ(mode.pointerMoved(false, true), BarMode::Change::None) << "still over the bars";
    EXPECT_EQ(mode.pointerMoved(false, false), BarMode::Change::Hide);
    EXPECT_EQ(mode.leave(), bar::kToolBar);

    BarMode nothingHidden;
    // A mask of 1023 keeps every bar, so nothing is hidden and there is nothing to peek at.
    nothingHidden.enter(1023, bar::kToolBar);
    EXPECT_EQ(nothingHidden.pointerMoved(true, true), BarMode::Change::None);
}
