/*
 * Tests the toolbar's text form: a comma list of command ids with 0 as a separator. The text is
 * parsed into buttons, formatted back, and compared with the buttons that can still be offered.
 */
#include "base/CommandIds.h"
#include "chrome/ToolBarLayout.h"

#include <gtest/gtest.h>

using namespace tarnel;

// Spaces around ids are allowed and empty text means no buttons. Leading, trailing and repeated
// separators are dropped, as are repeats, unknown ids, non-numbers and empty items. Text that
// leaves no button at all gives the defaults.
TEST(ToolBarLayout, ParsesWhatTheUserArrangedAndNothingElse) {
    using namespace cmd;
    struct Case {
        const char* text;
        std::vector<int> buttons;
    } cases[] = {
        {"32787,32788,32778,32779,32789,32772,32807", ToolBarLayout::defaults()},
        {"32779, 0 ,32787", {Refresh, 0, Back}},
        {"", {}},                                    // the user removed every button
        {"0,32787,0,0,32788,0", {Back, 0, Forward}}, // separators only between buttons, one at a time
        {"32787,32787,99999,x,32788", {Back, Forward}},
        {"32787,,32788", {Back, Forward}},
        {"garbage", ToolBarLayout::defaults()}, // damaged: the default bar
        {"0,0", ToolBarLayout::defaults()},
        {"32787x", ToolBarLayout::defaults()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToolBarLayout::parse(c.text), c.buttons) << c.text;
}

// Format writes the ids with commas and no spaces. unused lists the offerable buttons missing from
// the bar, in a fixed order.
TEST(ToolBarLayout, FormatsBackToTheSameBarAndNamesTheUnusedButtons) {
    const std::vector<int> bar = {cmd::Options, 0, cmd::Back};
    EXPECT_EQ(ToolBarLayout::format(bar), "32807,0,32787");
    EXPECT_EQ(ToolBarLayout::parse(ToolBarLayout::format(bar)), bar);
    EXPECT_EQ(ToolBarLayout::unused(bar),
              (std::vector<int>{cmd::Forward, cmd::Stop, cmd::Refresh, cmd::GoHome, cmd::NewBlankPage,
                                cmd::UseProxyServer, cmd::UseWebProxy}));
    // The proxy buttons are offered but not on a new profile's bar.
    EXPECT_EQ(ToolBarLayout::unused(ToolBarLayout::defaults()),
              (std::vector<int>{cmd::UseProxyServer, cmd::UseWebProxy}));
}
