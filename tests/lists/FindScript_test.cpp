/*
 * Checks that FindScript::select builds a script whose module text stays the same for any keyword,
 * with the keyword and options passed only inside a trailing JSON argument object.
 */
#include "lists/FindScript.h"

#include <gtest/gtest.h>

using namespace tarnel;

TEST(FindScriptTest, TheKeywordReachesTheScriptOnlyAsJsonData) {
    const std::string plain = FindScript::select("a", {}, 2);
    const std::string hostile = "\"});alert(1);//</script>\n\u2028'";
    const std::string script = FindScript::select(hostile, {true, true}, 2);
    // The same module text, whatever the keyword: only the argument object differs.
    const size_t args = plain.rfind("({\"op\"");
    ASSERT_NE(args, std::string::npos);
    EXPECT_EQ(script.substr(0, args), plain.substr(0, args));
    EXPECT_EQ(script.substr(args),
              "({\"op\":\"select\",\"keyword\":\"\\\"});alert(1);//\\u003c/script\\u003e\\n\\u2028'\","
              "\"matchCase\":true,\"wholeWord\":true,\"index\":2,\"mark\":false})");
}
