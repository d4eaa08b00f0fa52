/*
 * Checks the static PageSaveRules functions that decide how a saved page is stored. They give a
 * file name from the address or title, an extension per save format, a folder by category, date
 * and site, a bracket-numbered name that avoids existing files, and the source comment and BASE
 * element written into saved markup. Only freeTarget looks at the disk, here inside a TempDir.
 */
#include "tools/PageSaveRules.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace tarnel;
using tarnel::test::TempDir;

namespace {
using F = PageSaveRules::Format;
}

TEST(PageSaveRules, NamesAPageFromItsAddressOrTitle) {
    struct Case {
        const char* url;
        const char* title;
        bool byTitle;
        const char* file;
    } cases[] = {
        {"http://h.com/docs/guide/", "", false, "guide.htm"},            // the segment before a trailing '/'
        {"http://h.com/a/report.php?id=3&x=/y", "", false, "report.htm"}, // query cut, other types are pages
        {"http://h.com/a/Page.HTML#top", "", false, "Page.html"},
        {"http://h.com/img/Photo.JPG", "", false, "Photo.jpg"},     // pictures keep their type
        {"http://h.com/a/%E4%B8%AD%20x.shtml", "", false, "中 x.shtml"}, // percent-decoded
        {"http://h.com/", "", false, "h.htm"},
        {"http://h.com/a/..", "", false, "page.htm"},
        {"http://h.com/x.html", "News: a/b?", true, "News_ a_b_.html"},          // separators in a title become '_'
        {"http://h.com/x.html", "Weekly: \"<new>\" | *", true, "Weekly_ __new__ _ _.html"},
        {"http://h.com/x.html", "http://other.org/path/name", true, "name.html"}, // a title that is an address
        {"http://h.com/x.html", "C:\\pages\\saved", true, "saved.html"},
        {"http://h.com/x.html", "index.html", true, "index.html"}, // the title's own extension is not doubled
        {"http://h.com/x.html", "   ", true, "x.html"},            // a blank title keeps the address's name
        {"http://h.com/x.html", "..", true, "x.html"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PageSaveRules::fileName(c.url, c.title, c.byTitle).file(), c.file) << c.url << " / " << c.title;
}

TEST(PageSaveRules, ALongTitleIsCutOnACharacterBoundaryAndMarked) {
    std::string title;
    for (int i = 0; i < 300; ++i)
        title += "中"; // three bytes each
    const std::string name = PageSaveRules::fileName("http://h.com/a.html", title, true).name;
    ASSERT_EQ(name.back(), '_');
    // 300 three-byte characters are 900 bytes. Titles up to 220 bytes are kept whole, so this one
    // is cut to 73 whole characters (219 bytes; 74 would be 222) and marked with '_'.
    EXPECT_EQ(name.size(), 219u + 1u); // 73 whole characters, then the mark
    EXPECT_EQ(name.substr(0, 6), "中中");
    EXPECT_EQ(PageSaveRules::titleName(std::string(220, 'a')), std::string(220, 'a')); // 220 fits
}

TEST(PageSaveRules, EachFormatHasItsExtension) {
    struct Case {
        F format;
        const char* url;
        const char* extension;
    } cases[] = {
        {F::WholePage, "http://h.com/p.shtml", ".shtml"}, {F::WholePage, "http://h.com/i.png", ".htm"},
        {F::Archive, "http://h.com/p.html", ".mht"},      {F::OriginalHtml, "http://h.com/i.png", ".png"},
        {F::CompleteContent, "http://h.com/p.shtml", ".htm"}, {F::HtmlOnly, "http://h.com/p.html", ".html"},
        {F::Text, "http://h.com/p.html", ".txt"},
    };
    // WholePage keeps .shtml but turns a picture address into .htm, while OriginalHtml keeps the
    // address's own type. The remaining formats have fixed extensions.
    for (const Case& c : cases)
        EXPECT_EQ(PageSaveRules::fileNameFor(c.format, c.url, "", false).extension, c.extension) << c.url;
    EXPECT_EQ(PageSaveRules::formatOf(9), F::OriginalHtml);
}

TEST(PageSaveRules, FoldersByCategoryDateAndSite) {
    // With no category, sorting by site puts the page in a siteName folder under the first folder.
    // A category goes under the second folder and adds the site only when the flag is set, and a
    // port is joined to a numeric host with '_'.
    EXPECT_EQ(PageSaveRules::saveFolder("/s", "/sorted", "", true, "http://www.example.com/a"), "/s/example");
    EXPECT_EQ(PageSaveRules::saveFolder("/s", "/sorted", "work", false, "http://www.example.com/a"),
              "/sorted/work");
    EXPECT_EQ(PageSaveRules::saveFolder("/s", "/sorted", "2026_01_09", true, "http://10.0.0.1:81/"),
              "/sorted/2026_01_09/10.0.0.1_81");
    EXPECT_EQ(PageSaveRules::dateCategory(2026, 1, 9), "2026_01_09");
    EXPECT_EQ(PageSaveRules::categoryName("a/b:c"), "a_b_c");
    // Separators become '_' and ".." becomes an empty name.
    EXPECT_EQ(PageSaveRules::categoryName(".."), "");
}

TEST(PageSaveRules, NumberedNamesLeaveEarlierPagesAndTheirFilesAlone) {
    TempDir dir;
    const PageFileName name{"page", ".htm"};
    EXPECT_EQ(PageSaveRules::freeTarget(dir.path(), name, true), dir.path() / "page.htm");
    TempDir::writeFile(dir.path() / "page.htm", "x");
    // Once page.htm exists, numbering starts at 1 inside brackets.
    EXPECT_EQ(PageSaveRules::freeTarget(dir.path(), name, false), dir.path() / "page[1].htm");
    // A companion folder left by another page takes its number too.
    std::filesystem::create_directories(dir.path() / "page[1]_files");
    // The bool decides whether a companion _files folder also blocks a number: true skips page[1]
    // because of its folder, while false still takes it.
    EXPECT_EQ(PageSaveRules::freeTarget(dir.path(), name, true), dir.path() / "page[2].htm");
    EXPECT_EQ(PageSaveRules::freeTarget(dir.path(), name, false), dir.path() / "page[1].htm");
}

TEST(PageSaveRules, AddressesInWrittenMarkupCannotBreakOut) {
    EXPECT_EQ(PageSaveRules::sourceComment("http://h.com/a.html"), "<!--Download from http://h.com/a.html -->\n");
    const std::string comment = PageSaveRules::sourceComment("http://h.com/a--><script>x</script>");
    // An address holding "-->" must not end the comment early, so the only "-->" is the final one
    // and no '<' appears after the opening.
    EXPECT_EQ(comment.find("-->"), comment.size() - 4) << comment; // only the comment's own end
    EXPECT_EQ(comment.find('<', 1), std::string::npos);
    // The address is kept up to its last '/', dropping page and query, and any '"' or '&' left in
    // it becomes an entity.
    EXPECT_EQ(PageSaveRules::baseElement("http://h.com/d/p.html?a=1&b=\"x\">"),
              "<BASE HREF=\"http://h.com/d/\">\n");
    EXPECT_EQ(PageSaveRules::baseElement("http://h.com/\"a&b/p.html"),
              "<BASE HREF=\"http://h.com/&quot;a&amp;b/\">\n");
}
