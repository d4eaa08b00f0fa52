#include "lists/PageFindState.h"

#include <gtest/gtest.h>

using namespace tarnel;

TEST(PageFindStateTest, StepsWrapOnceAtEitherEnd) {
    struct Step {
        const char* keyword;
        int count; // occurrences in the page at this step
        bool backwards;
        FindOptions options;
        const char* want;
    } steps[] = {
        {"word", 3, false, {}, "1/3"},
        {"word", 3, false, {}, "2/3"},
        {"word", 3, false, {}, "3/3"},
        {"word", 3, false, {}, "1/3"},           // past the last: the first
        {"word", 3, true, {}, "3/3"},            // before the first: the last
        {"WORD", 3, true, {}, "2/3"},            // the same search when case does not matter
        {"WORD", 3, true, {true, false}, "3/3"}, // match case switched on: backwards starts at the last
        {"other", 2, false, {true, false}, "1/2"},
        {"other", 0, false, {true, false}, "0/0"},
        {"other", 2, false, {true, false}, "1/2"},
        {"other", 5, true, {true, false}, "5/5"},
        {"other", 5, true, {true, false}, "4/5"},
        // The page lost occurrences since the last step: one step lands inside it, no endless walk.
        {"other", 2, true, {true, false}, "2/2"},
        {"other", 1, false, {true, false}, "1/1"},
        {"other", 1, false, {true, false}, "1/1"},
    };
    PageFindState state;
    int n = 0;
    for (const Step& s : steps) {
        const int index = state.step(s.keyword, s.options, s.count, s.backwards);
        EXPECT_EQ(PageFindState::countText(index, s.count), s.want) << "step " << n;
        ++n;
    }
    state.forgetFind();
    EXPECT_EQ(state.step("other", {true, false}, 4, false), 0);
}

TEST(PageFindStateTest, HighlightMarksThenUnmarksAndANewKeywordMarksFirst) {
    PageFindState state;
    EXPECT_TRUE(state.toggleHighlight("a"));
    EXPECT_FALSE(state.toggleHighlight("a"));
    EXPECT_TRUE(state.toggleHighlight("a"));
    EXPECT_TRUE(state.toggleHighlight("b"));
    state.reset();
    EXPECT_FALSE(state.highlighted());
    EXPECT_TRUE(state.toggleHighlight("b"));
}
