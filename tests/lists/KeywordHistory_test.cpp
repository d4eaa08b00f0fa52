/*
 * Tests KeywordHistory, a newest-first list of search keywords with each kept only once. The list
 * is loaded from and saved to the "SearchKey" section of a profile file as key0, key1 and so on.
 */
#include "lists/KeywordHistory.h"

#include "platform/ProfileFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace tarnel;
using tarnel::test::TempDir;

// A repeated keyword is refused and stays where it was, while a different letter case counts as a
// new keyword. Empty text is never kept.
TEST(KeywordHistoryTest, NewestFirstOnceEachAndCaseCounts) {
    KeywordHistory h;
    EXPECT_TRUE(h.remember("one"));
    EXPECT_TRUE(h.remember("two"));
    EXPECT_FALSE(h.remember("one"));
    EXPECT_TRUE(h.remember("One"));
    EXPECT_FALSE(h.remember(""));
    EXPECT_EQ(h.entries(), (std::vector<std::string>{"One", "two", "one"}));
}

// key25 lies past a gap and is not read. Saving keeps the twenty newest, strips line breaks,
// removes the stale key25 and leaves other sections untouched.
TEST(KeywordHistoryTest, TwentyOneKeywordsKeepTheTwentyNewestWithoutLineBreaks) {
    TempDir dir;
    const auto path = dir / "Tarnel.ini";
    TempDir::writeFile(path, "[SearchKey]\nkey0=old\nkey25=stale\n[Other]\nx=1\n");
    KeywordHistory h;
    h.load(ProfileFile(path));
    ASSERT_EQ(h.entries(), std::vector<std::string>{"old"});
    for (int i = 1; i <= 20; ++i)
        h.remember("k" + std::to_string(i) + (i == 20 ? "\r\nx" : ""));
    ASSERT_EQ(h.entries().size(), 21u);
    ProfileFile file(path);
    ASSERT_TRUE(h.save(file));

    KeywordHistory back;
    back.load(ProfileFile(path));
    ASSERT_EQ(back.entries().size(), 20u);
    EXPECT_EQ(back.entries().front(), "k20x");
    EXPECT_EQ(back.entries().back(), "k1"); // "old" was the 21st
    EXPECT_FALSE(file.hasKey("SearchKey", "key25"));
    EXPECT_EQ(file.readInt("Other", "x", 0), 1);
}
