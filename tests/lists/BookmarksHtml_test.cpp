/*
 * Checks that bookmark HTML in the exported format parses into a tree of folder and link nodes
 * with entities decoded, and that the tree can be imported and exported through a Favorites
 * folder. The parse result is flattened by describe, so each expectation compares one indented
 * string. Import goes through toFolder, which makes subfolders and shortcut files and counts what
 * it did. Export goes through fromFolder, which uses a FavoritesOrder, and then write; the written
 * HTML is parsed again to check that it reads back the same.
 */
#include "lists/BookmarksHtml.h"

#include "lists/FavoritesFolder.h"
#include "lists/FavoritesOrder.h"
#include "platform/IniRegistry.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

using namespace tarnel;
using tarnel::test::TempDir;
namespace fs = std::filesystem;

namespace {

// A file as another browser writes it: upper and lower case tags, attributes, entities, nested folders.
const char* kExported = R"(<!DOCTYPE NETSCAPE-Bookmark-file-1>
<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=UTF-8">
<TITLE>Bookmarks</TITLE>
<H1>Bookmarks</H1>
<DL><p>
    <DT><H3 ADD_DATE="1" PERSONAL_TOOLBAR_FOLDER="true">工具栏</H3>
    <DL><p>
        <DT><A HREF="http://a.example/?x=1&amp;y=2" ADD_DATE="2">A &amp; B</A>
        <DT><h3>Deeper</h3>
        <DL><p>
            <dt><a href='https://deep.example/'>深处 &#x1F600;</a>
        </DL><p>
    </DL><p>
    <DT><A HREF="http://top.example/">Top: one/two</A>
    <DT><A HREF="">no address</A>
</DL><p>
)";

// Renders a node tree as one line per node, with two spaces of indent per depth level, folders as
// [title] and links as title, a space and the url; a link with an empty url still ends in that
// space, as the last expected line shows.
std::string describe(const std::vector<BookmarkNode>& nodes) {
    std::string out;
    // walk is a std::function rather than a plain lambda so that it can call itself for each
    // node's children.
    std::function<void(const std::vector<BookmarkNode>&, int)> walk = [&](const auto& list, int depth) {
        for (const BookmarkNode& n : list) {
            out += std::string(static_cast<std::size_t>(depth) * 2, ' ') +
                   (n.folder ? "[" + n.title + "]" : n.title + " " + n.url) + "\n";
            walk(n.children, depth + 1);
        }
    };
    walk(nodes, 0);
    return out;
}

} // namespace

// The expectation shows several things: &amp; is decoded in both title and address, and the hex
// character reference becomes the emoji. Lower-case and single-quoted tags are read like
// upper-case ones, Deeper nests inside the toolbar folder, and the link with HREF="" is kept as a
// node.
TEST(BookmarksHtmlTest, FoldersNestAndTitlesAreDecoded) {
    EXPECT_EQ(describe(BookmarksHtml::parse(kExported)), "[工具栏]\n"
                                                         "  A & B http://a.example/?x=1&y=2\n"
                                                         "  [Deeper]\n"
                                                         "    深处 \U0001F600 https://deep.example/\n"
                                                         "Top: one/two http://top.example/\n"
                                                         "no address \n");
}

TEST(BookmarksHtmlTest, ImportMakesFoldersAndShortcutsAndExportReadsBackTheSame) {
    TempDir profile;
    const fs::path root = profile / "Favorites";
    fs::create_directories(root);
    IniRegistry registry(ProfileFile(profile / "Registry.ini"));
    FavoritesOrder order(registry, root);

    // Of the four links in kExported, the one with an empty address is counted as skipped rather
    // than written, which leaves 3 links; the 2 folders are the toolbar folder and Deeper.
    const auto count = BookmarksHtml::toFolder(BookmarksHtml::parse(kExported), root);
    EXPECT_EQ(count.folders, 2);
    EXPECT_EQ(count.links, 3);
    EXPECT_EQ(count.skipped, 1);
    EXPECT_EQ(favorites::ReadShortcut(root / "工具栏" / "Deeper" / "深处 \U0001F600.url")->url,
              "https://deep.example/");
    // A separator in a title never makes a path.
    EXPECT_EQ(favorites::ReadShortcut(root / "Top_ one_two.url")->url, "http://top.example/");

    // A second import of the same file adds beside, never over, what is there.
    BookmarksHtml::toFolder(BookmarksHtml::parse(kExported), root);
    // The second copy takes " (2)" before the extension; the three duplicates are then removed so
    // that the exported tree matches a single import.
    EXPECT_TRUE(fs::exists(root / "Top_ one_two (2).url"));
    EXPECT_EQ(favorites::ReadShortcut(root / "Top_ one_two.url")->url, "http://top.example/");
    fs::remove(root / "Top_ one_two (2).url");
    fs::remove(root / "工具栏" / "A & B (2).url");
    fs::remove(root / "工具栏" / "Deeper" / "深处 \U0001F600 (2).url");

    // Read back from disk, Deeper is listed before A & B inside the toolbar folder, the link
    // titles come from the file names and so keep their underscores, and the skipped link is
    // absent.
    const std::string html = BookmarksHtml::write(BookmarksHtml::fromFolder(order, root));
    EXPECT_EQ(describe(BookmarksHtml::parse(html)), "[工具栏]\n"
                                                    "  [Deeper]\n"
                                                    "    深处 \U0001F600 https://deep.example/\n"
                                                    "  A & B http://a.example/?x=1&y=2\n"
                                                    "Top_ one_two http://top.example/\n");
}
