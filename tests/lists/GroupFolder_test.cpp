/*
 * Tests the group-name rules and GroupFolder, which keeps each group as a "<name>.cgp" file in one
 * folder. GroupFolder renames, creates, removes and looks up groups by name. The fixture gives
 * every test a fresh folder holding a.cgp and b.cgp, each with one member. firstUrl reads a
 * group's first address to show which file a name now points at.
 */
#include "lists/GroupFolder.h"

#include "lists/GroupNames.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tarnel;
using tarnel::test::TempDir;

// Path separators, "..", the characters Windows forbids in file names and control characters are
// refused, while a leading dot, spaces and non-ASCII text pass. A file name yields a group name
// only with an exact ".cgp" ending and a valid stem, so "...cgp" fails on its stem "..".
TEST(GroupNamesTest, NamesThatWouldLeaveTheFolderOrBreakTheFileAreRefused) {
    for (const char* good : {"news", "新建群组 (1)", "a.b", ".hidden", "with space"})
        EXPECT_TRUE(isValidGroupName(good)) << good;
    for (const char* bad : {"", "a/b", "a\\b", "..", "a..b", "../x", "a:b", "a*b", "a?b", "a\"b", "a<b",
                            "a>b", "a|b", "a\rb", "a\nb", "a\tb"})
        EXPECT_FALSE(isValidGroupName(bad)) << bad;
    EXPECT_EQ(groupNameFromFile("news.cgp"), "news");
    for (const char* bad : {"news.txt", ".cgp", "a/b.cgp", "...cgp", "news.cgp.lock"})
        EXPECT_FALSE(groupNameFromFile(bad).has_value()) << bad;
}

// Numbering starts at 1 and fills gaps: with blank1 and blank3 taken the result is blank2. The
// new-group name is used bare when free, then with " (n)".
TEST(GroupNamesTest, UniqueNamesTakeTheFirstFreeNumber) {
    EXPECT_EQ(makeUniqueBlankName({}), "blank1");
    EXPECT_EQ(makeUniqueBlankName({"blank1", "blank3"}), "blank2");
    EXPECT_EQ(makeUniqueNewGroupName({"x"}), "新建群组");
    EXPECT_EQ(makeUniqueNewGroupName({"新建群组", "新建群组 (1)"}), "新建群组 (2)");
}

// dir is declared before folder, so it is constructed first and its path can be handed to folder
// in the initializer list.
class GroupFolderTest : public ::testing::Test {
  protected:
    GroupFolderTest() : folder(dir.path()) {
        TempDir::writeFile(dir / "a.cgp", "[Group]\r\nname0=A\r\nurl0=http://a/\r\n");
        TempDir::writeFile(dir / "b.cgp", "[Group]\r\nname0=B\r\nurl0=http://b/\r\n");
    }
    // group(name) is dereferenced, so the group must exist; a group with no entries gives an empty
    // string.
    std::string firstUrl(const std::string& name) const {
        auto entries = folder.group(name)->entries();
        return entries.empty() ? std::string() : entries[0].url;
    }
    TempDir dir;
    GroupFolder folder;
};

// A taken target leaves both files as they were and reports the old name back.
TEST_F(GroupFolderTest, RenameOntoAnExistingGroupKeepsBothFiles) {
    const GroupFolder::RenameResult r = folder.rename("a", "b");
    EXPECT_EQ(r.status, GroupFolder::RenameStatus::NameTaken);
    EXPECT_EQ(r.name, "a");
    EXPECT_EQ(firstUrl("a"), "http://a/");
    EXPECT_EQ(firstUrl("b"), "http://b/");
}

// The new name is trimmed of spaces and tabs first. A name that trims to the current one reports
// Unchanged.
TEST_F(GroupFolderTest, RenameMovesTheFileUnderTheTrimmedName) {
    const GroupFolder::RenameResult r = folder.rename("a", "  renamed\t");
    EXPECT_EQ(r.status, GroupFolder::RenameStatus::Renamed);
    EXPECT_EQ(r.name, "renamed");
    EXPECT_FALSE(folder.hasGroup("a"));
    EXPECT_EQ(firstUrl("renamed"), "http://a/");
    EXPECT_EQ(folder.rename("renamed", "renamed ").status, GroupFolder::RenameStatus::Unchanged);
}

TEST_F(GroupFolderTest, RenameToAnInvalidNameIsRefused) {
    // "   " trims to empty and is therefore invalid. Every refusal returns the old name.
    for (const char* bad : {"../a2", "sub/a2", "sub\\a2", "a:2", "   "}) {
        const GroupFolder::RenameResult r = folder.rename("a", bad);
        EXPECT_EQ(r.status, GroupFolder::RenameStatus::InvalidName) << bad;
        EXPECT_EQ(r.name, "a");
    }
    EXPECT_EQ(folder.rename("../b", "c").status, GroupFolder::RenameStatus::InvalidName);
    EXPECT_TRUE(folder.hasGroup("a"));
    // The "../a2" attempt must not create anything next to the folder.
    EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "a2.cgp"));
}

// createEmpty never overwrites and returns false when the file exists.
TEST_F(GroupFolderTest, NewGroupsNeverReplaceAFile) {
    EXPECT_FALSE(folder.createEmpty("a"));
    EXPECT_EQ(firstUrl("a"), "http://a/");

    TempDir::writeFile(dir / "新建群组.cgp", "[Group]\r\nname0=Kept\r\nurl0=http://kept/\r\n");
    // Free in the list but taken in the folder, then taken in the list but free in the folder.
    EXPECT_EQ(folder.createNewGroup({"a", "b"}), "新建群组 (1)");
    // The list holds "新建群组 (2)", while the folder already has "新建群组" and, from the call before,
    // "新建群组 (1)". The first number free in both is therefore 3.
    EXPECT_EQ(folder.createNewGroup({"新建群组 (2)"}), "新建群组 (3)");
    EXPECT_TRUE(folder.hasGroup("新建群组 (1)"));
    EXPECT_TRUE(folder.group("新建群组 (1)")->entries().empty());
    EXPECT_EQ(firstUrl("新建群组"), "http://kept/");
}

// remove and fileOf refuse names with path parts instead of reaching other files.
TEST_F(GroupFolderTest, RemoveDeletesOnlyThatGroup) {
    EXPECT_TRUE(folder.remove("a"));
    EXPECT_FALSE(folder.hasGroup("a"));
    EXPECT_TRUE(folder.hasGroup("b"));
    EXPECT_FALSE(folder.remove("../b"));
    EXPECT_FALSE(folder.fileOf("x/y").has_value());
}

// Each of the five numbers is padded to two digits, and the separators keep the result a valid
// group name.
TEST(GroupNamesTest, TimeNameIsZeroPadded) {
    EXPECT_EQ(groupNameForTime(3, 7, 9, 5, 0), "03_07-09.05.00");
    EXPECT_TRUE(isValidGroupName(groupNameForTime(12, 31, 23, 59, 59)));
}
