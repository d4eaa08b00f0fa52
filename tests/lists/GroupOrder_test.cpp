/*
 * Tests GroupOrder, which lists a group folder's .cgp files. The names from the folder's order.txt
 * come first, in file order, followed by the remaining group files sorted by name. compose works
 * on order text and a list of files, while load and save read and write a real folder.
 */
#include "lists/GroupOrder.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tarnel;
using tarnel::test::TempDir;

namespace {

using Names = std::vector<std::string>;

} // namespace

TEST(GroupOrderTest, OrderFileFirstThenTheOtherFilesByName) {
    struct Case {
        const char* what;
        std::string orderText;
        Names folder;
        Names expected;
    };
    // Only lines ended by CR LF or LF count, and an empty line stops reading. Lines are compared
    // whole, and listed files stay even when missing. Names with path parts, or without a
    // lowercase ".cgp" ending after a nonempty stem, are dropped, and a repeated line counts once.
    const Case cases[] = {
        {"no order file", "", {"c.cgp", "a.cgp", "b.cgp"}, {"a.cgp", "b.cgp", "c.cgp"}},
        {"listed first", "c.cgp\r\nb.cgp\r\n", {"a.cgp", "b.cgp", "c.cgp"}, {"c.cgp", "b.cgp", "a.cgp"}},
        {"last line without line end is not taken",
         "c.cgp\r\nb.cgp",
         {"b.cgp", "a.cgp", "c.cgp"},
         {"c.cgp", "a.cgp", "b.cgp"}},
        {"an empty line ends the list",
         "c.cgp\r\n\r\nb.cgp\r\n",
         {"a.cgp", "b.cgp", "c.cgp"},
         {"c.cgp", "a.cgp", "b.cgp"}},
        {"whole lines: ba.cgp does not hide a.cgp", "ba.cgp\r\n", {"a.cgp", "ba.cgp"}, {"ba.cgp", "a.cgp"}},
        {"a line longer than a file name does not hide it", "xa.cgp\r\n", {"a.cgp"}, {"xa.cgp", "a.cgp"}},
        {"bare line feeds", "b.cgp\na.cgp\n", {"a.cgp", "b.cgp", "c.cgp"}, {"b.cgp", "a.cgp", "c.cgp"}},
        {"listed file that is gone stays listed", "gone.cgp\r\n", {"a.cgp"}, {"gone.cgp", "a.cgp"}},
        {"names leaving the folder or not groups are refused",
         "../up.cgp\r\nsub/x.cgp\r\nsub\\x.cgp\r\nnotes.txt\r\n.cgp\r\nok.cgp\r\n",
         {"ok.cgp"},
         {"ok.cgp"}},
        {"a repeated line counts once", "a.cgp\r\na.cgp\r\n", {"a.cgp"}, {"a.cgp"}},
        {"other files of the folder are ignored",
         "",
         {"order.txt", "x.cgp.lock", "y.CGP", "z.cgp"},
         {"z.cgp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(GroupOrder::compose(c.orderText, c.folder).fileNames(), c.expected);
    }
}

// The folder is given in reverse order. Sorted, its first 255 files are g000 to g254, and the
// listed g299 comes before them, making 256.
TEST(GroupOrderTest, OnlyTheFirst255FilesOfTheFolderCount) {
    Names folder;
    for (int i = 299; i >= 0; --i) {
        char name[16];
        std::snprintf(name, sizeof name, "g%03d.cgp", i);
        folder.push_back(name);
    }
    const GroupOrder order = GroupOrder::compose("g299.cgp\r\n", folder);
    ASSERT_EQ(order.size(), 256u);
    EXPECT_EQ(order.fileNames()[0], "g299.cgp");
    EXPECT_EQ(order.fileNames()[1], "g000.cgp");
    EXPECT_EQ(order.fileNames()[255], "g254.cgp");
}

TEST(GroupOrderTest, SaveAndLoadThroughTheFolder) {
    TempDir dir;
    for (const char* f : {"zeta.cgp", "alpha.cgp", "mid.cgp", "notes.txt"})
        TempDir::writeFile(dir / f, "[Group]\r\n");
    EXPECT_EQ(GroupOrder::load(dir.path()).fileNames(), (Names{"alpha.cgp", "mid.cgp", "zeta.cgp"}));

    // save takes group names, adds ".cgp", drops "../evil" and writes CR LF lines. alpha.cgp is
    // not listed, so it follows the listed files on load.
    ASSERT_TRUE(GroupOrder::save(dir.path(), {"zeta", "../evil", "mid"}));
    EXPECT_EQ(TempDir::readFile(dir / "order.txt"), "zeta.cgp\r\nmid.cgp\r\n");
    const GroupOrder order = GroupOrder::load(dir.path());
    EXPECT_EQ(order.fileNames(), (Names{"zeta.cgp", "mid.cgp", "alpha.cgp"}));
    EXPECT_EQ(order.groupNames(), (Names{"zeta", "mid", "alpha"}));
    EXPECT_EQ(order.fileName(1), "mid.cgp");
    // Index 3 is past the three groups, so there is no file name.
    EXPECT_FALSE(order.fileName(3).has_value());
}

// A folder that does not exist gives an empty order rather than a failure.
TEST(GroupOrderTest, MissingFolderIsAnEmptyOrder) {
    TempDir dir;
    EXPECT_TRUE(GroupOrder::load(dir / "absent").empty());
}
