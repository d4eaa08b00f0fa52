/*
 * Checks LinkList, which turns a flat list of alternating text and address strings into rows that
 * each hold escaped text, an address and a tick mark. Each test calls setLinks first, then drives
 * the list through filtering, ticking, removal and copying, and reads the rows back through the
 * urlsOf and ticksOf helpers. Records are kept apart from rows: filtering and removal change only
 * the visible rows and the shown count in the title. The total stays at the record count, and an
 * empty filter brings every record back.
 */
#include "tools/LinkList.h"

#include <gtest/gtest.h>

using tarnel::escapeLinkText;
using tarnel::LinkList;
using tarnel::LinkRow;

namespace {

// Five links: text, address.
const std::vector<std::string> kFlat = {
    "Home",     "http://a.test/",         "  News\n today ", "http://b.test/news",
    "Photo",    "http://c.test/x.JPG",    "Say \"hi\"",      "http://d.test/it's",
    "download", "http://e.test/setup.exe"};

// Collects each visible row's address in row order, so a whole result can be compared with one
// vector.
std::vector<std::string> urlsOf(const LinkList& l) {
    std::vector<std::string> out;
    for (const LinkRow& r : l.rows())
        out.push_back(r.url);
    return out;
}

// Same walk as urlsOf but for tick marks, keeping the order of rows.
std::vector<bool> ticksOf(const LinkList& l) {
    std::vector<bool> out;
    for (const LinkRow& r : l.rows())
        out.push_back(r.ticked);
    return out;
}

} // namespace

// Trimming comes before escaping: "  \t padded \r\n" loses its outer whitespace before any \r or
// \n could be escaped, so nothing is left to escape. An all-space input ends up empty, and
// non-ASCII text passes through unchanged.
TEST(LinkList, EscapesText) {
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"plain", "plain"},    {"  \t padded \r\n", "padded"}, {"two\nlines", "two\\nlines"},
        {"cr\rlf", "cr\\rlf"}, {"say \"x\"", "say \\\"x\\\""}, {"it's", "it\\'s"},
        {"   ", ""},           {"中文 链接", "中文 链接"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(escapeLinkText(c.in), c.out) << c.in;
}

TEST(LinkList, BuildsRowsFromFlatList) {
    LinkList l;
    l.setLinks(kFlat);
    // records() counts stored pairs and rows() counts visible ones; right after setLinks they
    // match, so 10 strings give 5 of each.
    ASSERT_EQ(l.records().size(), 5u);
    ASSERT_EQ(l.rows().size(), 5u);
    // Row 1 came from "  News\n today ": the padding is trimmed and the newline becomes a
    // backslash followed by n.
    EXPECT_EQ(l.rows()[1].text, "News\\n today");
    EXPECT_EQ(l.rows()[1].url, "http://b.test/news");
    EXPECT_EQ(l.rows()[3].text, "Say \\\"hi\\\"");
    EXPECT_EQ(ticksOf(l), std::vector<bool>(5, false));
    // The title ends with shown/total counts, both 5 while nothing is hidden.
    EXPECT_EQ(l.title(), "链接列表 - 当前/总计:5/5");

    // A dangling text without an address is dropped; an empty list gives no rows.
    l.setLinks({"a", "http://a/", "orphan"});
    // Three strings make one full pair; the odd last text has no address and so makes no record.
    EXPECT_EQ(urlsOf(l), std::vector<std::string>{"http://a/"});
    l.setLinks({});
    EXPECT_TRUE(l.rows().empty());
    EXPECT_EQ(l.title(), "链接列表 - 当前/总计:0/0");
}

TEST(LinkList, FiltersOnTextOrOnAddressCaseSensitively) {
    using Field = LinkList::FilterField;
    struct Case {
        std::string filter;
        Field field;
        std::vector<std::string> urls;
    } cases[] = {
        {"",
         Field::Text,
         {"http://a.test/", "http://b.test/news", "http://c.test/x.JPG", "http://d.test/it's",
          "http://e.test/setup.exe"}},
        {".JPG", Field::Address, {"http://c.test/x.JPG"}},
        {".jpg", Field::Address, {}}, // case counts
        {"news", Field::Address, {"http://b.test/news"}},
        {"news", Field::Text, {}}, // the text says "News"
        {"News", Field::Text, {"http://b.test/news"}},
        {"test", Field::Text, {}},                    // the address is not searched by the text filter
        {"\\n", Field::Text, {"http://b.test/news"}}, // the escaped text is what is searched
        {"nothing here", Field::Address, {}},
    };
    for (const Case& c : cases) {
        LinkList l;
        l.setLinks(kFlat);
        // Every row is ticked before filtering so that the tickedCount check can show applyFilter
        // clears all ticks, including those on rows it keeps.
        l.tickAll();
        l.applyFilter(c.filter, c.field);
        EXPECT_EQ(urlsOf(l), c.urls) << c.filter;
        EXPECT_EQ(l.tickedCount(), 0u) << c.filter;
        // Only the shown count follows the filter while the total stays 5; for example, ".JPG"
        // gives 1/5.
        EXPECT_EQ(l.title(), "链接列表 - 当前/总计:" + std::to_string(c.urls.size()) + "/5") << c.filter;
    }
}

TEST(LinkList, Ticks) {
    // Each Op names one call in the switch below; a case applies its ops in order to a fresh list
    // with no ticks.
    enum Op { All, None, Invert, UpTo2, From3, Odd, Even, MatchTest, Set1 };
    struct Case {
        std::vector<Op> ops;
        std::vector<bool> ticks;
    } cases[] = {
        {{All}, {1, 1, 1, 1, 1}},      {{All, None}, {0, 0, 0, 0, 0}}, {{Set1, Invert}, {1, 0, 1, 1, 1}},
        {{UpTo2}, {1, 1, 1, 0, 0}},    {{From3}, {0, 0, 0, 1, 1}},     {{Set1, From3}, {0, 1, 0, 1, 1}},
        {{All, Odd}, {1, 0, 1, 0, 1}}, {{All, Even}, {0, 1, 0, 1, 0}}, {{Set1, MatchTest}, {0, 1, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        LinkList l;
        l.setLinks(kFlat);
        for (Op op : c.ops) {
            switch (op) {
            case All:
                l.tickAll();
                break;
            case None:
                l.tickNone();
                break;
            case Invert:
                l.invertTicks();
                break;
            case UpTo2:
                l.tickUpTo(2);
                break;
            case From3:
                // Indices are zero-based and inclusive, so tickUpTo(2) ticks rows 0..2 and
                // tickFrom(3) ticks rows 3..4. After Set1, From3 keeps the earlier tick on row 1.
                l.tickFrom(3);
                break;
            case Odd:
                // tickAlternate sets every row rather than only adding ticks: after All, true
                // leaves rows 0, 2 and 4 ticked and false leaves rows 1 and 3.
                l.tickAlternate(true);
                break;
            case Even:
                l.tickAlternate(false);
                break;
            case MatchTest:
                // "PHOTO" ticks row 2, whose text is "Photo", so case is ignored here. Row 1 stays
                // ticked from Set1.
                l.tickMatching("PHOTO");
                break;
            case Set1:
                l.setTicked(1, true);
                break;
            }
        }
        std::vector<bool> want(c.ticks.begin(), c.ticks.end());
        // c.ops[0] is streamed as its enum number to tell failing cases apart.
        EXPECT_EQ(ticksOf(l), want) << "case with " << c.ops.size() << " ops, first " << c.ops[0];
    }
}

TEST(LinkList, RemovesTickedOrSelectedAndKeepsRecords) {
    struct Case {
        std::vector<std::size_t> tick;
        std::optional<std::size_t> selected;
        std::vector<std::string> urls;
    } cases[] = {
        {{0, 2}, 4, {"http://b.test/news", "http://d.test/it's", "http://e.test/setup.exe"}},
        {{}, 1, {"http://a.test/", "http://c.test/x.JPG", "http://d.test/it's", "http://e.test/setup.exe"}},
        {{},
         std::nullopt,
         {"http://a.test/", "http://b.test/news", "http://c.test/x.JPG", "http://d.test/it's",
          "http://e.test/setup.exe"}},
        {{},
         9,
         {"http://a.test/", "http://b.test/news", "http://c.test/x.JPG", "http://d.test/it's",
          "http://e.test/setup.exe"}},
        {{0, 1, 2, 3, 4}, 0, {}},
    };
    for (const Case& c : cases) {
        LinkList l;
        l.setLinks(kFlat);
        for (std::size_t i : c.tick)
            l.setTicked(i, true);
        // removeTicked returns how many rows went. If any row is ticked, only ticked rows are
        // removed and selected is ignored: ticks on 0 and 2 with row 4 selected leave b, d and e.
        // With no ticks, the selected row goes. nullopt, or 9 (past the end), removes nothing.
        EXPECT_EQ(l.removeTicked(c.selected), 5 - c.urls.size());
        EXPECT_EQ(urlsOf(l), c.urls);
        EXPECT_EQ(l.title(), "链接列表 - 当前/总计:" + std::to_string(c.urls.size()) + "/5");
        // An empty filter brings every record back.
        l.applyFilter("");
        // Removed rows stay as records, so applyFilter("") with the default field shows all 5
        // again.
        EXPECT_EQ(l.rows().size(), 5u);
    }
}

TEST(LinkList, CopyTextAndUrlsToOpen) {
    const std::string pad(10, ' ');
    struct Case {
        std::vector<std::size_t> tick;
        std::optional<std::size_t> selected;
        bool withText;
        std::string copy;
        std::vector<std::string> open;
    } cases[] = {
        {{0, 2},
         std::nullopt,
         false,
         "http://a.test/\r\nhttp://c.test/x.JPG\r\n",
         {"http://a.test/", "http://c.test/x.JPG"}},
        {{2, 0},
         4,
         true,
         "Home" + pad + "http://a.test/\r\nPhoto" + pad + "http://c.test/x.JPG\r\n",
         {"http://a.test/", "http://c.test/x.JPG"}},
        {{}, 1, false, "http://b.test/news", {"http://b.test/news"}},
        {{}, 1, true, "News\\n today" + pad + "http://b.test/news", {"http://b.test/news"}},
        {{}, std::nullopt, true, "", {}},
        {{}, 7, false, "", {}},
    };
    for (const Case& c : cases) {
        LinkList l;
        l.setLinks(kFlat);
        for (std::size_t i : c.tick)
            l.setTicked(i, true);
        // copyText joins ticked rows in row order whatever order they were ticked in ({2, 0} still
        // gives a then c), each address followed by \r\n. withText puts the escaped text and ten
        // spaces before each address. With no ticks only the selected row is copied, without a
        // trailing \r\n, and without a valid selection the result is empty.
        EXPECT_EQ(l.copyText(c.withText, c.selected), c.copy);
        // urlsToOpen picks rows the same way: ticked rows first, otherwise the selected row,
        // otherwise none.
        EXPECT_EQ(l.urlsToOpen(c.selected), c.open);
    }
    LinkList empty;
    // On an empty list even index 0 is out of range, so both calls give nothing.
    EXPECT_EQ(empty.copyText(true, 0), "");
    EXPECT_TRUE(empty.urlsToOpen(0).empty());
}
