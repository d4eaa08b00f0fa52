#include "base/Ascii.h"
#include "filter/PatternList.h"
#include "filter/UrlFilterSnapshot.h"
#include "filter/UrlPatternIndex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tarnel;

namespace {

struct RuleCase {
    std::string entry;
    std::string url;
    bool popup; // popup-list rule
    bool url_;  // URL-list rule
};

TEST(PatternListTest, BothRulesOnOneEntry) {
    const RuleCase cases[] = {
        // Without '*' only the whole URL: a site's root does not cover the images below it.
        {"http://a.com/x.gif", "http://a.com/x.gif", true, true},
        {"http://a.com/", "http://a.com/x.gif", false, false},
        {"http://a.com/", "http://a.com", false, false},
        // "*" alone: ignored by the popup rule, everything for the URL rule.
        {"*", "http://a.com/", false, true},
        {"*", "", false, true},
        {"**", "http://a.com/", true, true},
        // Leading '*' and an extension: the URL rule wants it at the end, the popup rule anywhere after.
        {"*.gif", "http://a.com/x.gif", true, true},
        {"*.gif", "http://a.com/x.gif?y=1", true, false},
        {"*.gif", "http://a.com/x.png", false, false},
        // Trailing '*': a prefix.
        {"http://a.com/*", "http://a.com/x/y", true, true},
        {"http://a.com/*", "http://a.com/", true, true},
        {"http://a.com/*", "http://b.com/", false, false},
        {"http://a.com/*", "xhttp://a.com/", false, false},
        // Prefix and suffix: in a URL list they may overlap, in a popup list the second part must follow.
        {"http://x.com*.com", "http://x.com", false, true},
        {"http://x.com*.com", "http://x.com/a.com", true, true},
        {"http://x.com*.com", "http://x.com/a.com/b", true, false},
        // Inner segments are found in order.
        {"*/ads/*/img/*", "http://h/ads/1/img/2", true, true},
        {"*/ads/*/img/*", "http://h/img/1/ads/2", false, false},
        // An empty segment sends the next search back to where the previous segment was found...
        {"*abc**bcd*", "xabcd", true, true},
        {"*abc*bcd*", "xabcd", false, false},
        // ...but not further back than that.
        {"*bc**ab*", "abc", false, false},
        {"*bc**ab*", "abcab", true, true},
        {"**x", "xa", true, false},
        {"**x", "ax", true, true},
        {"a**", "abc", true, true},
        {"a**", "bac", false, false},
        // The last segment of the URL rule is tested at the end only, wherever the others matched.
        {"*ab*b", "ab", false, true},
        {"a*a", "a", false, true},
        {"a*a", "aa", true, true},
        // Byte-wise (case: see the list tests below).
        {"*\xE4\xB8\xAD*", "http://x/\xE4\xB8\xAD.htm", true, true},
        {"*\xE4\xB8\xAD", "http://x/\xE4\xB8", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PatternList::matchesPopupRule(c.entry, c.url), c.popup) << c.entry << " / " << c.url;
        EXPECT_EQ(PatternList::matchesUrlRule(c.entry, c.url), c.url_) << c.entry << " / " << c.url;
        UrlPatternIndex index({c.entry});
        EXPECT_EQ(index.matches(c.url), c.url_) << "index: " << c.entry << " / " << c.url;
    }
}

TEST(PatternListTest, PopupListTriesExactEntriesThenPatternsAndSkipsLoneStar) {
    const PatternList list({"*", "http://pop.com/a", "http://ads.com/*", "HTTP://UP.COM/*"});
    EXPECT_TRUE(list.matchesPopupList("http://pop.com/a"));
    EXPECT_FALSE(list.matchesPopupList("http://pop.com/a/b"));
    EXPECT_TRUE(list.matchesPopupList("http://ads.com/x"));
    EXPECT_FALSE(list.matchesPopupList("http://other.com/"));
    // Popup lists are used as stored: upper case must match exactly.
    EXPECT_TRUE(list.matchesPopupList("HTTP://UP.COM/x"));
    EXPECT_FALSE(list.matchesPopupList("http://up.com/x"));

    // "*" in an exception list excepts nothing either.
    EXPECT_FALSE(PatternList({"*"}).matchesPopupList("http://pop.com/a"));
}

TEST(PatternListTest, AppendUniqueComparesExactly) {
    PatternList list;
    EXPECT_TRUE(list.appendUnique("http://a.com/*"));
    EXPECT_FALSE(list.appendUnique("http://a.com/*"));
    EXPECT_TRUE(list.appendUnique("HTTP://a.com/*"));
    EXPECT_EQ(list.entries(), (std::vector<std::string>{"http://a.com/*", "HTTP://a.com/*"}));
}

TEST(PatternListTest, UrlListsAreLowercasedAndTrimmed) {
    const UrlPatternIndex list(
        {"  HTTP://Ads.COM/*  ", "\tHttp://A.com/X.GIF\r", "*.SWF", " ", "*\xC4\xB0*"});
    EXPECT_EQ(list.exactCount(), 2u); // the blank entry compiles to "", which no real URL equals
    EXPECT_EQ(list.patternCount(), 3u);
    for (const char* url :
         {"http://ads.com/banner", "http://a.com/x.gif", "http://b.com/movie.swf", "http://x/\xC4\xB0/"}) {
        EXPECT_TRUE(list.matches(url)) << url;
        EXPECT_TRUE(list.matchesReference(url)) << url;
    }
    // The rule itself is case-sensitive; the folding happens when the list is compiled.
    EXPECT_FALSE(PatternList::matchesUrlRule("HTTP://ADS.COM/*", "http://ads.com/banner"));
    // Only ASCII letters fold; the lists expect URLs lowercased the same way.
    EXPECT_FALSE(list.matches("http://a.com/x.gif "));
    EXPECT_EQ(ascii::lower("HTTP://A\xC4\xB0Z/"), "http://a\xC4\xB0z/");
}

TEST(PatternListTest, ExceptionListWins) {
    struct Case {
        std::vector<std::string> filter, exceptions;
        std::string url;
        bool filtered;
    };
    const Case cases[] = {
        {{"*/ads/*"}, {}, "http://a.com/ads/1.gif", true},
        {{"*/ads/*"}, {"http://a.com/*"}, "http://a.com/ads/1.gif", false},
        {{"*/ads/*"}, {"http://a.com/*"}, "http://b.com/ads/1.gif", true},
        {{"http://a.com/x.gif"}, {"http://a.com/x.gif"}, "http://a.com/x.gif", false},
        {{"*"}, {"*.css"}, "http://a.com/s.css", false},
        {{"*"}, {"*.css"}, "http://a.com/s.js", true},
        // The URL-list rule applies to the exception list too, so "*" there excepts everything.
        {{"*"}, {"*"}, "http://a.com/s.js", false},
        {{}, {}, "http://a.com/", false},
    };
    for (const auto& c : cases) {
        const UrlFilterSnapshot snapshot(c.filter, c.exceptions);
        EXPECT_EQ(snapshot.filtered(c.url), c.filtered) << c.url;
        EXPECT_EQ(snapshot.filteredReference(c.url), c.filtered) << c.url;
    }
}

TEST(PatternListTest, NormalizeEntryTurnsDrivePathsIntoFileUrls) {
    const std::pair<std::string, std::string> cases[] = {
        {"C:\\ads\\x.gif", "file:///C:/ads/x.gif"},
        {"d:/ads/*", "file:///d:/ads/*"},
        {"C:", "file:///C:"},
        {"http://a.com/\\x", "http://a.com/\\x"},
        {"*.gif", "*.gif"},
        {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(PatternList::normalizeEntry(in), out) << in;
}

} // namespace
