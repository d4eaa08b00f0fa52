/*
 * Checks that the dispatcher runs handlers bound to single ids and to an inclusive id range, tells
 * whether an id was handled, and answers state queries from a bound state callback or a default.
 */
#include "frame/CommandDispatcher.h"

#include <gtest/gtest.h>

using tarnel::CommandDispatcher;
using tarnel::CommandState;

TEST(CommandDispatcher, RoutesIdsAndRangesAndReportsState) {
    CommandDispatcher d;
    std::vector<int> ran;
    bool on = false;
    d.bind(32772, [&] { ran.push_back(32772); });
    d.bind(
        32820, [&] { on = !on; },
        [&] {
            return CommandState{true, on};
        });
    d.bindRange(30208, 30719, [&](int id) { ran.push_back(id); });

    EXPECT_TRUE(d.dispatch(32772));
    EXPECT_TRUE(d.dispatch(30300));
    // An id with no binding runs nothing and reports false.
    EXPECT_FALSE(d.dispatch(12345));
    EXPECT_EQ(ran, (std::vector<int>{32772, 30300}));

    EXPECT_FALSE(d.state(32820).checked);
    d.dispatch(32820);
    EXPECT_TRUE(d.state(32820).checked);
    EXPECT_TRUE(d.state(32772).enabled);
    EXPECT_FALSE(d.state(12345).enabled);
    // Both range ends are bound: 30719 reads as enabled, while 30720, one past the end, is not
    // bound.
    EXPECT_TRUE(d.state(30719).enabled);
    EXPECT_FALSE(d.isBound(30720));
}
