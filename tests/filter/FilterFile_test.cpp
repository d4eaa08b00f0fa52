/*
 * Checks how filter lists are read from and written to an INI file. Reading takes each list's
 * numbered keys in order and stops at the first key that is missing or blank. Section and key
 * names match whatever their case. Saving rewrites one pair of sections, a filter list and its
 * exception list, as a whole: it drops blank and multi-line entries, numbers the rest without
 * gaps, and leaves comments and every other section where they were.
 */
#include "filter/FilterFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tarnel;
using tarnel::test::TempDir;

namespace {

using List = std::vector<std::string>;

TEST(FilterFileTest, ListsEndAtTheFirstMissingOrEmptyKey) {
    TempDir dir;
    const std::string longEntry = "http://long.example.com/" + std::string(3000, 'x') + "*";
    // PopFilter stops at pop2 because pop3 is missing, so pop4 is never read. UrlFilter stops at
    // url2, whose value is only spaces. UrlUnFilter has no url1, so its url2 is never reached and
    // the list is empty.
    TempDir::writeFile(dir / "Filter.ini", "[PopFilter]\npop1=http://a.com/*\npop2=*popup*\npop4=lost\n"
                                           "[popunfilter]\nPOP1=http://ok.com/*\n"
                                           "[UrlFilter]\nurl1=*.swf\nurl2=  \nurl3=lost\n"
                                           "[UrlUnFilter]\nurl2=lost\n");
    const FilterLists lists = FilterFile(dir / "Filter.ini").load();
    EXPECT_EQ(lists.popFilter, (List{"http://a.com/*", "*popup*"}));
    EXPECT_EQ(lists.popUnFilter, (List{"http://ok.com/*"}));
    EXPECT_EQ(lists.urlFilter, (List{"*.swf"}));
    EXPECT_TRUE(lists.urlUnFilter.empty());

    // No length limit on a value.
    TempDir::writeFile(dir / "Filter.ini", "[UrlFilter]\nurl1=" + longEntry + "\n");
    EXPECT_EQ(FilterFile(dir / "Filter.ini").load().urlFilter, (List{longEntry}));

    // A file that does not exist loads as empty lists rather than as an error.
    EXPECT_TRUE(FilterFile(dir / "missing.ini").load().popFilter.empty());
}

TEST(FilterFileTest, SavingRewritesOnePairWholeAndSkipsBlankEntries) {
    TempDir dir;
    const auto file = dir / "Filter.ini";
    TempDir::writeFile(file,
                       "; filters\n[PopFilter]\npop1=old1\npop2=old2\npop3=old3\n[UrlFilter]\nurl1=*.swf\n");
    FilterFile filters(file);

    const std::string longEntry = "*" + std::string(2000, 'y') + "*";
    // Of the eight entries, the empty one, the blank ones and "bad\nline" are dropped. The three
    // that survive must be numbered without a gap, or loading would stop early.
    ASSERT_TRUE(filters.savePopupLists({"http://a.com/*", "", "   ", longEntry, "bad\nline", "*popup*"},
                                       {"\t", "http://ok.com/*"}));
    FilterLists lists = filters.load();
    EXPECT_EQ(lists.popFilter, (List{"http://a.com/*", longEntry, "*popup*"}));
    EXPECT_EQ(lists.popUnFilter, (List{"http://ok.com/*"}));
    EXPECT_EQ(lists.urlFilter, (List{"*.swf"})); // the other pair is left alone

    const std::string text = TempDir::readFile(file);
    // The new list fills pop1 to pop3, so the old pop3 value must be replaced. No key may be left
    // after the last new one.
    EXPECT_EQ(text.find("old3"), std::string::npos); // nothing of the old list survives past its end
    EXPECT_EQ(text.find("pop4"), std::string::npos);
    EXPECT_NE(text.find("; filters"), std::string::npos);

    ASSERT_TRUE(filters.saveUrlLists({"*/ads/*"}, {}));
    lists = filters.load();
    EXPECT_EQ(lists.urlFilter, (List{"*/ads/*"}));
    EXPECT_TRUE(lists.urlUnFilter.empty());
    EXPECT_EQ(lists.popFilter.size(), 3u);

    // Saving two empty lists must clear the section rather than leave the earlier entries.
    ASSERT_TRUE(filters.savePopupLists({}, {}));
    EXPECT_TRUE(filters.load().popFilter.empty());
}

} // namespace

TEST(FilterFileTest, ARewrittenListKeepsItsPlaceAmongTheUsersSections) {
    TempDir dir;
    TempDir::writeFile(dir / "Filter.ini",
                       "[PopFilter]\npop1=a\npop2=b\n[Mine]\nkept=1\n[PopUnFilter]\npop1=x\n"
                       "[UrlFilter]\nurl1=u\n");
    FilterFile file(dir / "Filter.ini");
    ASSERT_TRUE(file.savePopupLists({"c"}, {"y", "z"}));
    // The user's own section stays between the two rewritten ones. PopUnFilter grows from one key
    // to two in its own place rather than moving to the end.
    EXPECT_EQ(TempDir::readFile(dir / "Filter.ini"),
              "[PopFilter]\npop1=c\n[Mine]\nkept=1\n[PopUnFilter]\npop1=y\npop2=z\n[UrlFilter]\nurl1=u\n");
}
