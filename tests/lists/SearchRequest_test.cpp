/*
 * Tests SearchRequest. A mode given to set() decides the next take() by itself and is then
 * cleared, after which the Ctrl and Shift flags pick the action. The keyword source returns to
 * SearchBox after one takeSource. Static helpers map engine clicks and drops on the bar to
 * actions.
 */
#include "lists/SearchRequest.h"

#include <gtest/gtest.h>

using namespace tarnel;

TEST(SearchRequestTest, ASetModeWinsOnceThenTheKeysDecide) {
    SearchRequest r;
    r.set(SearchMode::Highlight, KeywordSource::AddressBox);
    EXPECT_EQ(r.take(false, false), SearchAction::Highlight);
    EXPECT_EQ(r.takeSource(), KeywordSource::AddressBox);
    EXPECT_EQ(r.takeSource(), KeywordSource::SearchBox);
    EXPECT_EQ(r.take(false, false), SearchAction::Search);
    EXPECT_EQ(r.take(true, false), SearchAction::FindNext);
    EXPECT_EQ(r.take(false, true), SearchAction::FindPrevious);
    EXPECT_EQ(r.take(true, true), SearchAction::Highlight);
    r.set(SearchMode::Find);
    // The set Find mode wins over Shift, giving FindNext instead of FindPrevious.
    EXPECT_EQ(r.take(false, true), SearchAction::FindNext);
    EXPECT_EQ(SearchRequest::engineClick(true, true), EngineClick::InvertTick);
    EXPECT_EQ(SearchRequest::engineClick(false, true), EngineClick::TickOnly);
    EXPECT_EQ(SearchRequest::engineClick(false, false), EngineClick::Search);
}

TEST(SearchRequestTest, ADropOnTheBarIsDecidedByTheKeysThenByTheSpot) {
    using S = DropSpot;
    using A = DropAction;
    const struct {
        bool ctrl, shift;
        DropSpot spot;
        DropAction want;
    } cases[] = {
        {true, false, S::EngineButton, A::Find},
        {true, true, S::FindButton, A::Highlight},
        {false, true, S::EngineButton, A::KeepText},
        {false, false, S::EngineButton, A::SearchWithEngine},
        {false, false, S::HighlightButton, A::Highlight},
        {false, false, S::FindButton, A::Find},
        {false, false, S::Elsewhere, A::Search},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SearchRequest::dropOnBar(c.ctrl, c.shift, c.spot), c.want)
            << c.ctrl << c.shift << static_cast<int>(c.spot);
}
