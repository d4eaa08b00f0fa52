/*
 * Checks how decideExternalCommand sorts command ids coming from pages into Ask, Run or Refuse,
 * and that the Ask cases carry the exact question text to show.
 */
#include "view/ExternalCommandPolicy.h"

#include <gtest/gtest.h>

using tarnel::decideExternalCommand;
using Kind = tarnel::ExternalCommandDecision::Kind;

TEST(ExternalCommandPolicy, AsksBeforeClearingRunsHarmlessRefusesTheRest) {
    auto clearCookies = decideExternalCommand(32824);
    EXPECT_EQ(clearCookies.kind, Kind::Ask);
    EXPECT_EQ(clearCookies.question, "你想清除 Cookies ?");
    EXPECT_EQ(decideExternalCommand(33139).question, "你想清除撤销关闭列表 ?");
    // These ids are checked for their kind only; their question text is left untested.
    for (int id : {32825, 32826, 33026, 33018, 33060})
        EXPECT_EQ(decideExternalCommand(id).kind, Kind::Ask) << id;
    for (int id : {32772, 32787, 32779})
        EXPECT_EQ(decideExternalCommand(id).kind, Kind::Run) << id;
    // Exit, options, running external tools or a new process are not for pages to start.
    for (int id : {57665, 32807, 33205, 32891, 0, -1})
        EXPECT_EQ(decideExternalCommand(id).kind, Kind::Refuse) << id;
}
