/*
 * Tests the collector helpers: how log lines are stamped, sent to a page by line type and filtered
 * by switches, and inserted under a character limit. It also covers picking an address from a line
 * at a caret column, and how saved pictures are named and kept from being saved twice in a folder.
 */
#include "tools/CollectorImage.h"
#include "tools/CollectorText.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

using tarnel::CollectorImage;
using tarnel::CollectorPage;
using tarnel::CollectorSwitches;
using tarnel::CollectorText;
using tarnel::test::TempDir;

TEST(CollectorText, StampAndEntryLayoutByLineType) {
    // tm_mon counts from 0, so 2 prints as 03; the year takes no part in the stamp.
    std::tm t{};
    t.tm_mon = 2;
    t.tm_mday = 7;
    t.tm_hour = 14;
    t.tm_min = 5;
    t.tm_sec = 9;
    const std::string stamp = CollectorText::stamp(t);
    EXPECT_EQ(stamp, "[03/07-14:05:09] ");

    // Type 0 puts the stamp on a line of its own above the text on the Text page. Type 11 puts it
    // in front of the text on the Output page. An empty stamp adds nothing.
    struct Case {
        int type;
        std::string stamp;
        CollectorPage page;
        std::string text;
    } cases[] = {
        {0, stamp, CollectorPage::Text, "[03/07-14:05:09] \r\nnote\r\n"},
        {0, "", CollectorPage::Text, "note\r\n"},
        {11, stamp, CollectorPage::Output, "[03/07-14:05:09] note\r\n"},
        {14, "", CollectorPage::Output, "note\r\n"},
    };
    for (const Case& c : cases) {
        const auto e = CollectorText::entry("note", c.type, c.stamp, CollectorSwitches{});
        ASSERT_TRUE(e) << c.type;
        EXPECT_EQ(e->page, c.page) << c.type;
        EXPECT_EQ(e->text, c.text) << c.type;
    }
}

TEST(CollectorText, EachOutputTypeHasItsSwitchButStillShowsInTheStatusBar) {
    CollectorSwitches off;
    // With every switch off, no output type from 11 to 15 makes an entry, yet statusLine still
    // puts the stamp in front.
    off.filter = off.page = off.image = off.text = false;
    for (int type : {11, 12, 13, 14, 15}) {
        EXPECT_FALSE(CollectorText::entry("x", type, "", off)) << type;
        EXPECT_EQ(CollectorText::statusLine("x", type, "[s] "), "[s] x");
    }
    // The URL filter's lines are kept only on request; the others by default.
    const CollectorSwitches defaults;
    EXPECT_FALSE(CollectorText::entry("x", 15, "", defaults));
    for (int type : {11, 12, 13, 14})
        EXPECT_TRUE(CollectorText::entry("x", type, "", defaults)) << type;
    // A type outside the output range makes no entry, and type 0 gives an empty status line.
    EXPECT_FALSE(CollectorText::entry("x", 7, "", defaults));
    EXPECT_EQ(CollectorText::statusLine("x", 0, "[s] "), "");
}

TEST(CollectorText, NewestEntryAtTopOrBottomAndTheLimitCountsPageAndEntryTogether) {
    EXPECT_EQ(*CollectorText::insert("old\r\n", "new\r\n", false), "new\r\nold\r\n");
    EXPECT_EQ(*CollectorText::insert("old\r\n", "new\r\n", true), "old\r\nnew\r\n");
    // Characters, not bytes: "收" is one character of three bytes.
    EXPECT_EQ(CollectorText::characters("a收"), 2u);
    // With a limit of 4, two page characters plus "ab" is exactly 4 and fits, while "abc" makes 5
    // and is refused.
    EXPECT_TRUE(CollectorText::insert("收收", "ab", true, 4));
    EXPECT_FALSE(CollectorText::insert("收收", "abc", true, 4));
    // A page one short of the limit does not take an entry longer than one character.
    const std::string nearlyFull(CollectorText::kMaxChars - 1, 'x');
    EXPECT_TRUE(CollectorText::insert(nearlyFull, "y", false));
    // "y" brings the page exactly to kMaxChars; "y" with CR LF would go two over.
    EXPECT_FALSE(CollectorText::insert(nearlyFull, "y\r\n", false));
}

TEST(CollectorText, AddressPickedFromALineByTheCaret) {
    const std::string saved = "页面已保存 => /home/u/a.htm <= http://example.com/a";
    // arrowBack is the column, in characters, where " <= " begins. Adding 6 lands inside the URL
    // after it, while arrowBack or two before it stays on the saved path.
    const std::size_t arrowBack = CollectorText::characters("页面已保存 => /home/u/a.htm");
    struct Case {
        std::string line;
        std::size_t column;
        std::string picked;
    } cases[] = {
        {"  http://plain.example/  ", 0, "http://plain.example/"},
        {"[03/07-14:05:09] 弹出过滤器 => http://pop.example/x\r", 3, "http://pop.example/x"},
        {saved, arrowBack + 6, "http://example.com/a"},
        {saved, arrowBack - 2, "/home/u/a.htm"},
        {saved, arrowBack, "/home/u/a.htm"},
        {"Example => http://e.example/", 50, "http://e.example/"},
    };
    // Column 0 on a padded line gives the trimmed address, a trailing CR is left off, and column
    // 50, beyond the end of a short line, still finds its URL.
    for (const Case& c : cases)
        EXPECT_EQ(CollectorText::pickAddress(c.line, c.column), c.picked) << c.line << " @" << c.column;
}

TEST(CollectorText, DroppedLinkKeepsItsNameAndAddress) {
    // A named link becomes "name => address"; without a name the text stands alone. Both end in CR
    // LF.
    EXPECT_EQ(CollectorText::dropEntry("http://e.example/", "Example"), "Example => http://e.example/\r\n");
    EXPECT_EQ(CollectorText::dropEntry("some words", ""), "some words\r\n");
}

TEST(CollectorImage, NamesFromAddresses) {
    struct Case {
        // The name is the last path segment, without query or fragment and percent-decoded.
        // Decoded slashes, backslashes and line feeds become underscores, and an empty or ".."
        // segment falls back to "image".
        std::string address, name;
    } cases[] = {
        {"http://h/p/photo.jpg?x=1#f", "photo.jpg"},
        {"http://h/p/my%20pic.png", "my pic.png"},
        {"http://h/p/a%2Fb%5Cc.gif", "a_b_c.gif"},
        {"http://h/p/..", "image"},
        {"http://h/p/%2E%2E", "image"},
        {"http://h/p/", "image"},
        {"http://h/p/a%0Ab.png", "a_b.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CollectorImage::nameFromAddress(c.address), c.name) << c.address;
}

TEST(CollectorImage, SamePictureFoundByContentOtherOnesNumbered) {
    TempDir dir;
    // Duplicates are judged by bytes. Other content under a taken name gets [1], [2] before the
    // extension. The later lookup of BLU1 finds it at pic[1].png, and a name with no extension is
    // used as it is.
    TempDir::writeFile(dir / "pic.png", "RED1");
    // Same bytes: the picture is there already.
    auto same = CollectorImage::targetFor(dir.path(), "pic.png", "RED1");
    EXPECT_TRUE(same.alreadySaved);
    EXPECT_EQ(same.file, dir / "pic.png");
    // Same size, other bytes: a new name, not taken for the same picture.
    auto other = CollectorImage::targetFor(dir.path(), "pic.png", "BLU1");
    EXPECT_FALSE(other.alreadySaved);
    EXPECT_EQ(other.file, dir / "pic[1].png");
    TempDir::writeFile(other.file, "BLU1");
    EXPECT_EQ(CollectorImage::targetFor(dir.path(), "pic.png", "GREEN").file, dir / "pic[2].png");
    EXPECT_TRUE(CollectorImage::targetFor(dir.path(), "pic.png", "BLU1").alreadySaved);
    EXPECT_EQ(CollectorImage::targetFor(dir.path(), "noext", "x").file, dir / "noext");
}
