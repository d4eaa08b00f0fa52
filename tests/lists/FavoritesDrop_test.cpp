/*
 * Exercises ApplyDrop, which moves or copies a favorites file or folder relative to a target item
 * and records the resulting position through FavoritesOrder. The fixture builds a Favorites tree
 * with three root links, a News folder holding a link and a Daily subfolder, and a Tools folder
 * holding a link with the same name as a root link. listed reads a folder back in its effective
 * order. The tests cover reordering within a folder, moving and copying into folders, refused
 * drops that must leave the disk untouched, and a folder move that carries its stored orders
 * along.
 */
#include "lists/FavoritesDrop.h"

#include "lists/FavoritesOrder.h"
#include "platform/IniRegistry.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace tarnel;
using tarnel::test::TempDir;
namespace fs = std::filesystem;
using favorites::FileResult;

namespace {

class FavoritesDropTest : public ::testing::Test {
  protected:
    // Members initialize in declaration order, so profile and root already exist when registry and
    // order are built from them; the constructor body then creates the tree on disk.
    FavoritesDropTest() : registry(ProfileFile(profile / "Registry.ini")), order(registry, root) {
        fs::create_directories(root / "News" / "Daily");
        fs::create_directories(root / "Tools");
        // Each shortcut's URL ends in its own relative path, so every file has distinct contents.
        for (const char* l : {"a.url", "b.url", "c.url", "News/n.url", "Tools/a.url"})
            TempDir::writeFile(root / l, std::string("[InternetShortcut]\r\nURL=http://x/") + l + "\r\n");
    }
    std::vector<std::string> listed(const fs::path& folder) const {
        std::vector<std::string> out;
        for (const FavoriteItem& i : order.list(folder, false))
            out.push_back(i.fileName);
        return out;
    }
    TempDir profile;
    fs::path root = profile.path() / "Favorites";
    IniRegistry registry;
    FavoritesOrder order;
};

} // namespace

TEST_F(FavoritesDropTest, ReorderingInAFolderWritesItsOrder) {
    // c after the first item, then News into the place before a.
    ASSERT_EQ(ApplyDrop(order, root / "c.url", root / "News", DropPlace::After, false, false),
              FileResult::Done);
    // From the default listing News, Tools, a, b, c, dropping c After News puts it second, while
    // the rest keep their relative order.
    EXPECT_EQ(listed(root), (std::vector<std::string>{"News", "c.url", "Tools", "a.url", "b.url"}));
    ASSERT_EQ(ApplyDrop(order, root / "b.url", root / "News", DropPlace::Before, false, false),
              FileResult::Done);
    // Dropping b Before News then puts b first.
    EXPECT_EQ(listed(root), (std::vector<std::string>{"b.url", "News", "c.url", "Tools", "a.url"}));
    // The order is kept where the menus and the tree read it, and a reset forgets it.
    EXPECT_TRUE(order.read(root));
    // removeAll forgets the stored order, so the listing falls back to folders first and then
    // links by name.
    order.removeAll();
    EXPECT_EQ(listed(root), (std::vector<std::string>{"News", "Tools", "a.url", "b.url", "c.url"}));
}

TEST_F(FavoritesDropTest, ALinkMovesIntoAFolderAndCtrlCopiesIt) {
    // Into on a folder moves the file inside it, and the moved link is placed at the front of
    // News, ahead of Daily.
    ASSERT_EQ(ApplyDrop(order, root / "b.url", root / "News", DropPlace::Into, false, false),
              FileResult::Done);
    EXPECT_FALSE(fs::exists(root / "b.url"));
    EXPECT_EQ(listed(root / "News"), (std::vector<std::string>{"b.url", "Daily", "n.url"}));
    // With the copy flag set, the source stays in place and the copy lands right after n.url in
    // News.
    ASSERT_EQ(ApplyDrop(order, root / "c.url", root / "News" / "n.url", DropPlace::After, true, false),
              FileResult::Done);
    EXPECT_TRUE(fs::exists(root / "c.url"));
    EXPECT_EQ(listed(root / "News"), (std::vector<std::string>{"b.url", "Daily", "n.url", "c.url"}));
}

// Each case must return its result and leave the dragged item where it was. a.url cannot enter
// Tools, which already has an a.url, whether moving or copying, and News cannot go into or beside
// one of its own descendants.
TEST_F(FavoritesDropTest, ADropOntoATakenNameOrAFolderIntoItselfChangesNothing) {
    const std::string before = TempDir::readFile(root / "Tools" / "a.url");
    struct Case {
        fs::path item, target;
        DropPlace place;
        bool copy;
        FileResult result;
    } cases[] = {{root / "a.url", root / "Tools", DropPlace::Into, false, FileResult::Exists},
                 {root / "a.url", root / "Tools", DropPlace::Into, true, FileResult::Exists},
                 {root / "News", root / "News" / "Daily", DropPlace::Into, false, FileResult::Refused},
                 {root / "News", root / "News" / "n.url", DropPlace::After, false, FileResult::Refused}};
    for (const Case& c : cases) {
        EXPECT_EQ(ApplyDrop(order, c.item, c.target, c.place, c.copy, false), c.result)
            << c.item << " " << c.target;
        EXPECT_TRUE(fs::exists(c.item));
    }
    // Tools/a.url is byte for byte unchanged, so the Exists results overwrote nothing.
    EXPECT_EQ(TempDir::readFile(root / "Tools" / "a.url"), before);
    EXPECT_TRUE(fs::exists(root / "News" / "Daily"));
    EXPECT_FALSE(fs::exists(root / "News" / "Daily" / "News"));
}

// First gives News a stored order by dropping inside it, and gives Daily one through writeFrom
// after adding a Deep subfolder; then it moves News into Tools.
TEST_F(FavoritesDropTest, AMovedFolderTakesItsOwnAndItsSubFoldersOrdersAlong) {
    ASSERT_EQ(
        ApplyDrop(order, root / "News" / "n.url", root / "News" / "Daily", DropPlace::Before, false, false),
        FileResult::Done);
    ASSERT_EQ(listed(root / "News"), (std::vector<std::string>{"n.url", "Daily"}));
    fs::create_directories(root / "News" / "Daily" / "Deep");
    order.writeFrom(root / "News" / "Daily", order.list(root / "News" / "Daily", false));
    ASSERT_EQ(ApplyDrop(order, root / "News", root / "Tools", DropPlace::Into, false, false),
              FileResult::Done);
    // After the move, both orders are found under the new paths and none is left at the old News
    // path.
    EXPECT_EQ(listed(root / "Tools" / "News"), (std::vector<std::string>{"n.url", "Daily"}));
    EXPECT_TRUE(order.read(root / "Tools" / "News" / "Daily"));
    EXPECT_FALSE(order.read(root / "News"));
    EXPECT_EQ(listed(root / "Tools"), (std::vector<std::string>{"News", "a.url"}));
}
