/*
 * Tests the favorites folder helpers: listing a folder with or without a stored menu order,
 * cutting menu texts to a width, proposing and checking file names, reading and writing .url
 * shortcuts, and resolving shell shortcuts. Listings are compared by file name through names.
 * Stored orders are built with ordered, which fills a MenuOrderEntry the way a link or a folder
 * entry looks.
 */
#include "lists/FavoritesFolder.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace tarnel;
using tarnel::test::TempDir;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> names(const std::vector<FavoriteItem>& items) {
    std::vector<std::string> out;
    for (const auto& i : items)
        out.push_back(i.fileName);
    return out;
}

// Folders get the folder type and attribute, links the file type and archive attribute, so a test
// can make an entry that names a link but not a folder.
MenuOrderEntry ordered(const std::string& name, int index, bool folder) {
    MenuOrderEntry e;
    e.longName = name;
    e.index = index;
    e.type = folder ? MenuOrderEntry::kFolderType : MenuOrderEntry::kFileType;
    e.attributes = folder ? MenuOrderEntry::kFolderAttribute : MenuOrderEntry::kArchiveAttribute;
    return e;
}

class FavoritesFolderTest : public ::testing::Test {
  protected:
    // Creates folders b, B and a (two of them differing only by case), a hidden folder, links with
    // mixed extension case, a hidden link, a text file that is not a link, and a symbolic link to
    // a system file.
    FavoritesFolderTest() {
        for (const char* f : {"b", "B", "a", ".hidden"})
            fs::create_directory(dir / f);
        for (const char* l : {"zeta.url", "Alpha.URL", "beta.url", ".secret.url", "notes.txt"})
            TempDir::writeFile(dir / l, "[InternetShortcut]\r\nURL=http://x/\r\n");
        fs::create_symlink("/etc/hostname", dir / "host");
    }
    TempDir dir;
};

} // namespace

TEST_F(FavoritesFolderTest, WithoutAnOrderFoldersComeFirstByCaseThenLinksIgnoringCase) {
    // Folders sort case-sensitively, so B comes before a and b; links then sort ignoring case.
    // notes.txt and .secret.url are left out, while the symlink host is listed among the links.
    EXPECT_EQ(names(favorites::ListFolder(dir.path(), std::nullopt, false)),
              (std::vector<std::string>{"B", "a", "b", "Alpha.URL", "beta.url", "host", "zeta.url"}));
    // Hidden folders only on request; hidden files never.
    EXPECT_EQ(names(favorites::ListFolder(dir.path(), std::nullopt, true)).front(), ".hidden");
}

TEST_F(FavoritesFolderTest, TheStoredOrderLeadsAndWhatItDoesNotNameFollowsSorted) {
    // A name that no longer exists is skipped; a link entry never takes a folder of the same name.
    const std::vector<MenuOrderEntry> order{ordered("zeta.url", 0, false), ordered("gone.url", 1, false),
                                            ordered("a", 3, true), ordered("BETA.url", 2, false)};
    EXPECT_EQ(names(favorites::ListFolder(dir.path(), order, false)),
              (std::vector<std::string>{"zeta.url", "beta.url", "a", "B", "b", "Alpha.URL", "host"}));
}

// A size of 0 or less leaves the text whole; otherwise characters are kept while their widths fit,
// each CJK character counting two, and ... is appended when anything was cut. For 中文字 at size 5,
// two characters use 4 and a third would make 6, giving 中文...; for a中b at size 2, a uses 1 and 中
// would reach 3.
TEST(FavoritesTextTest, MenuTextsAreCutAtCharactersWithWideCharactersCountingTwo) {
    struct Case {
        const char* text;
        int size;
        const char* cut;
    } cases[] = {{"abcdef", 4, "abcd..."}, {"abcdef", 6, "abcdef"},  {"abcdef", 0, "abcdef"},
                 {"abcdef", -1, "abcdef"}, {"中文字", 4, "中文..."}, {"中文字", 5, "中文..."},
                 {"中文字", 3, "中..."},   {"a中b", 2, "a..."},      {"中文字", 6, "中文字"}};
    for (const Case& c : cases)
        EXPECT_EQ(favorites::TruncateMenuText(c.text, c.size), c.cut) << c.text << " " << c.size;
}

// As the cases show, address-like titles keep only their last path piece, a trailing slash ends up
// as an underscore, and a plain title keeps all its text with each forbidden character replaced by
// an underscore.
TEST(FavoritesTextTest, ProposedNamesTakeTheLastPieceOfAnAddressAndLoseForbiddenCharacters) {
    struct Case {
        const char* title;
        const char* name;
    } cases[] = {{"http://site/path/page", "page"},     {"News", "News"},
                 {"a:b*c?\"d<e>f|g", "a_b_c__d_e_f_g"}, {"www.site.com/a\\b", "b"},
                 {"http://site/path/page/", "page_"},   {"Title: one / two", "Title_ one _ two"}};
    for (const Case& c : cases)
        EXPECT_EQ(favorites::ProposeName(c.title), c.name) << c.title;
    for (const char* good : {"News", "中文 名称", "a.b"})
        EXPECT_TRUE(favorites::IsAcceptableName(good)) << good;
    // Rejected names include the empty name, any path separator, a double dot anywhere, a leading
    // dot and a line break.
    for (const char* bad : {"", "a/b", "a\\b", "..", "x..y", ".hidden", "a\nb"})
        EXPECT_FALSE(favorites::IsAcceptableName(bad)) << bad;
}

TEST(FavoritesShortcutTest, ShortcutsKeepTheirKeysAndAreNeverOverwrittenUnasked) {
    TempDir dir;
    const fs::path file = dir / "page.url";
    // The shortcut value holds url, property and autoRunCmd, in that order; the last argument
    // allows an existing file to be overwritten.
    ASSERT_TRUE(favorites::WriteShortcut(file, {"http://site/a?b=1", 0x90, 32779}, false));
    auto read = favorites::ReadShortcut(file);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->url, "http://site/a?b=1");
    EXPECT_EQ(read->property, 0x90);
    EXPECT_EQ(read->autoRunCmd, 32779);
    // A plain file manager reads the usual INI form.
    EXPECT_EQ(TempDir::readFile(file),
              "[InternetShortcut]\r\nURL=http://site/a?b=1\r\nProperty=144\r\nAutoRunCmd=32779\r\n");

    // With overwrite false, writing to an existing file fails and the old address stays.
    EXPECT_FALSE(favorites::WriteShortcut(file, {"http://other/", -1, 0}, false));
    EXPECT_EQ(favorites::ReadShortcut(file)->url, "http://site/a?b=1");
    EXPECT_TRUE(favorites::WriteShortcut(file, {"http://other/", -1, 0}, true));
    read = favorites::ReadShortcut(file);
    EXPECT_EQ(read->url, "http://other/");
    EXPECT_EQ(read->property, -1);
    EXPECT_EQ(read->autoRunCmd, 0);
    // An address with a line break would add keys of its own.
    EXPECT_FALSE(favorites::WriteShortcut(dir / "x.url", {"http://a/\r\nAutoRunCmd=1", -1, 0}, false));
    // An empty address is refused as well.
    EXPECT_FALSE(favorites::WriteShortcut(dir / "y.url", {"", -1, 0}, false));
}

TEST(FavoritesShortcutTest, ShellShortcutsOpenTheirTargetOrABlankPage) {
    TempDir dir;
    TempDir::writeFile(dir / "target.html", "<p>x</p>");
    // The folder holds a page, a relative symlink to it, and a .lnk file that is not a real link.
    fs::create_symlink("target.html", dir / "relative");
    TempDir::writeFile(dir / "broken.lnk", "not a link");
    const auto items = favorites::ListFolder(dir.path(), std::nullopt, false);
    // The page itself is neither kind of shortcut.
    ASSERT_EQ(names(items), (std::vector<std::string>{"broken.lnk", "relative"}));
    // label drops the .lnk extension; the unreadable shortcut resolves to about:blank, while the
    // relative symlink resolves to a file URL of its target's full path.
    EXPECT_EQ(items[0].label(), "broken");
    EXPECT_EQ(favorites::ResolveItem(items[0]).url, "about:blank");
    EXPECT_EQ(favorites::ResolveItem(items[1]).url, "file://" + (dir / "target.html").string());
}
