/*
 * Checks that cleanCommands turns a bit mask into command ids in a fixed order, gives nothing for
 * zero and ignores bits it does not know.
 */
#include "base/CommandIds.h"
#include "tools/CleanKinds.h"

#include <gtest/gtest.h>

using namespace tarnel;

TEST(CleanKinds, TheChosenKindsRunInTheirOrder) {
    using namespace cmd;
    EXPECT_EQ(cleanCommands(5), (std::vector<int>{CleanCache, CleanCookies})); // cookies 1 + cache 4
    EXPECT_TRUE(cleanCommands(0).empty());
    // 127 sets the seven bits from 1 to 64, one per kind.
    EXPECT_EQ(cleanCommands(127), (std::vector<int>{CleanCache, CleanCookies, CleanFormData, CleanHistory,
                                                    CleanTypedAddresses, ClearKeywords, CleanClosedPages}));
    EXPECT_EQ(cleanCommands(128 | 64), (std::vector<int>{CleanClosedPages})); // unknown bits ignored
}
