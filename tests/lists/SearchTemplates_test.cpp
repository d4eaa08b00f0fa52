#include "lists/GoCommand.h"
#include "lists/SearchTemplates.h"
#include "lists/TermEncoding.h"

#include <gtest/gtest.h>

using namespace tarnel;

namespace {

// Stands in for a legacy set: knows one character.
class OneCharacterSet : public TermEncoding {
  public:
    std::optional<std::string> encode(std::string_view utf8) const override {
        if (utf8 == "中")
            return std::string("\xD6\xD0");
        return std::nullopt;
    }
};

} // namespace

TEST(SearchTemplatesTest, TermsAreEncodedForEachPlaceholder) {
    const OneCharacterSet legacy;
    struct Case {
        const char* templ;
        const char* terms;
        const TermEncoding* legacy;
        const char* want;
    } cases[] = {
        {"http://x/?q=%s", "a b", nullptr, "http://x/?q=a%20b"},
        {"http://x/?q=%s&r=%s", "a&b=c", nullptr, "http://x/?q=a%26b%3Dc&r=a%26b%3Dc"},
        {"http://x/?q=%u", "中", nullptr, "http://x/?q=%E4%B8%AD"},
        // With both placeholders only "%u" is replaced.
        {"http://x/%u?q=%s", "中", nullptr, "http://x/%E4%B8%AD?q=%s"},
        // "%s" takes the legacy set's bytes; "%u" stays UTF-8; terms the set cannot hold fall back to UTF-8.
        {"http://x/?q=%s", "中", &legacy, "http://x/?q=%D6%D0"},
        {"http://x/?q=%u", "中", &legacy, "http://x/?q=%E4%B8%AD"},
        {"http://x/?q=%s", "中文", &legacy, "http://x/?q=%E4%B8%AD%E6%96%87"},
        {"http://x/?q=%s", "", nullptr, "http://x/?q="},
        {"http://x/plain", "a", nullptr, "http://x/plain"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SubstituteSearchTerms(c.templ, c.terms, c.legacy), c.want) << c.templ << " " << c.terms;
    // The address box's keyword search uses the same rule.
    EXPECT_EQ(SubstituteKeyword("http://x/%u?q=%s", "a b"), "http://x/a%20b?q=%s");
}

TEST(SearchTemplatesTest, BarSeparatedTemplatesOpenEveryUsablePieceInOrder) {
    EXPECT_EQ(SearchUrls("a|b|http://x?q=%s", "w"), std::vector<std::string>{"http://x?q=w"});
    EXPECT_EQ(SearchUrls("  http://one/?q=%s | http://two/%u |", "w"),
              (std::vector<std::string>{"http://one/?q=w", "http://two/w"}));
    EXPECT_EQ(SearchUrls("  http://only/?q=%s  ", "w"), std::vector<std::string>{"http://only/?q=w"});
    // Without a bar even a short template is the one address; an empty one opens nothing.
    EXPECT_EQ(SplitSearchTemplates("ab"), std::vector<std::string>{"ab"});
    EXPECT_TRUE(SplitSearchTemplates("   ").empty());
}
