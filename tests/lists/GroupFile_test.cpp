/*
 * Tests GroupFile, which keeps a group's pages as numbered name, url, state and download keys in
 * the "Group" section of an INI-style file. Each test writes entries through GroupFile or
 * hand-writes a file in a temporary folder. It then reads the file back both through GroupFile and
 * as a raw IniDocument, so it checks the stored keys as well as the parsed entries. An open flag
 * of true and a flag word of -1 are the defaults the writer leaves out. When reading, a missing
 * address ends the list.
 */
#include "lists/GroupFile.h"

#include "platform/IniDocument.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tarnel;
using tarnel::test::TempDir;

namespace {

// Parses the file directly rather than through GroupFile, so a test sees exactly the keys and
// values that were written.
IniDocument rawOf(const std::filesystem::path& file) {
    return IniDocument::parse(TempDir::readFile(file));
}

// Keys come back in file order, which lets a test check both which optional keys were written and
// where they sit.
std::vector<std::string> keysOf(const std::filesystem::path& file) {
    return rawOf(file).keys("Group");
}

} // namespace

TEST(GroupFileTest, RoundTripWritesStateAndDownloadOnlyWhenTheyDifferFromTheDefault) {
    struct Case {
        GroupEntry entry;
        std::vector<std::string> keys; // keys of entry 0, in the order written
        std::string download;          // raw "download0", when written
    };
    // state0 appears only for a closed entry and comes before name0. download0 appears whenever
    // the flag word is not -1, so 0 is still written. 0x10 | 0x80 is stored in decimal as "144".
    const Case cases[] = {
        {{"Plain", "http://a.example/", true, -1}, {"name0", "url0"}, ""},
        {{"Skipped", "http://b.example/", false, -1}, {"state0", "name0", "url0"}, ""},
        {{"Flags", "http://c.example/", true, 0x10 | 0x80}, {"name0", "url0", "download0"}, "144"},
        {{"Zero flags", "http://d.example/", false, 0}, {"state0", "name0", "url0", "download0"}, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry.name);
        TempDir dir;
        GroupFile group(dir / "g.cgp");
        ASSERT_TRUE(group.write({c.entry}));
        EXPECT_EQ(keysOf(group.path()), c.keys);
        if (!c.download.empty()) {
            EXPECT_EQ(rawOf(group.path()).value("Group", "download0"), c.download);
        }
        // A closed entry's state is stored as "0", not left out.
        if (!c.entry.openWithGroup) {
            EXPECT_EQ(rawOf(group.path()).value("Group", "state0"), "0");
        }
        // Reading back must give the same entry, so the keys that were left out come back as their
        // defaults.
        EXPECT_EQ(group.entries(), std::vector<GroupEntry>{c.entry});
    }
}

// download0=4294967295 is the all-ones 32-bit word and reads as -1. A missing state reads as open,
// state1=1 as open and state2=0 as closed, so membersToOpen keeps only the first two.
TEST(GroupFileTest, ReadsTheStoredFormsOfFlagsAndOpenFlag) {
    TempDir dir;
    TempDir::writeFile(dir / "g.cgp", "[Group]\r\n"
                                      "name0=All ones\r\nurl0=http://a/\r\ndownload0=4294967295\r\n"
                                      "state1=1\r\nname1=Explicit one\r\nurl1=http://b/\r\ndownload1=512\r\n"
                                      "state2=0\r\nname2=Closed\r\nurl2=http://c/\r\n");
    const std::vector<GroupEntry> expected = {
        {"All ones", "http://a/", true, -1},
        {"Explicit one", "http://b/", true, 512},
        {"Closed", "http://c/", false, -1},
    };
    GroupFile group(dir / "g.cgp");
    EXPECT_EQ(group.entries(), expected);
    EXPECT_EQ(group.membersToOpen(), (std::vector<GroupEntry>{expected[0], expected[1]}));
}

// Entry 1 has no name and takes its address as its name. Entry 2 has a name but no address, so
// reading stops there and reports it as the unfinished row; entry 3 is never reached although its
// keys are present.
TEST(GroupFileTest, AnEntryWithoutAddressEndsTheListAndAMissingNameDoesNot) {
    TempDir dir;
    TempDir::writeFile(dir / "g.cgp", "[Group]\r\n"
                                      "name0=First\r\nurl0=http://a/\r\n"
                                      "url1=http://untitled/\r\n"
                                      "name2=No address\r\n"
                                      "name3=Hidden\r\nurl3=http://hidden/\r\n");
    GroupFile group(dir / "g.cgp");
    const GroupFile::Contents contents = group.read();
    const std::vector<GroupEntry> expected = {
        {"First", "http://a/", true, -1},
        {"http://untitled/", "http://untitled/", true, -1},
    };
    EXPECT_EQ(contents.entries, expected);
    ASSERT_TRUE(contents.unfinished.has_value());
    EXPECT_EQ(contents.unfinished->name, "No address");
    EXPECT_EQ(contents.unfinished->url, "");
    EXPECT_EQ(group.membersToOpen(), expected);

    // Writing the manager's rows back drops the row without an address and everything past it.
    std::vector<GroupEntry> rows = contents.entries;
    rows.push_back(*contents.unfinished);
    // The unfinished row goes in with an empty address, so the written file ends before it.
    ASSERT_TRUE(group.write(rows));
    EXPECT_EQ(group.read().entries, expected);
    EXPECT_FALSE(group.read().unfinished.has_value());
    // url3 is gone, so write replaces the whole section instead of updating keys in place.
    EXPECT_FALSE(rawOf(group.path()).value("Group", "url3").has_value());
}

// The second write has one entry with default values, so state0, download0 and all of entry 1's
// keys from the first write must disappear.
TEST(GroupFileTest, RewritingAnEntryLeavesNoStaleKeys) {
    TempDir dir;
    GroupFile group(dir / "g.cgp");
    ASSERT_TRUE(group.write({{"A", "http://a/", false, 16}, {"B", "http://b/", false, 32}}));
    ASSERT_TRUE(group.write({{"B", "http://b/", true, -1}}));
    EXPECT_EQ(keysOf(group.path()), (std::vector<std::string>{"name0", "url0"}));
    EXPECT_EQ(group.entries(), (std::vector<GroupEntry>{{"B", "http://b/", true, -1}}));
}

TEST(GroupFileTest, RewritingAFileWithARepeatedSectionLeavesNoStaleMembers) {
    TempDir dir;
    GroupFile group(dir / "g.cgp");
    // The same section name appears twice in different letter case, and the second copy holds two
    // older members.
    TempDir::writeFile(group.path(),
                       "[Group]\nurl0=http://a/\n[group]\nurl0=http://old0/\nurl1=http://old1/\n");
    ASSERT_EQ(group.entries().size(), 1u);
    ASSERT_TRUE(group.write({{"B", "http://b/", true, -1}}));
    EXPECT_EQ(group.entries(), (std::vector<GroupEntry>{{"B", "http://b/", true, -1}}));
    // After the write only one section, spelled "Group", is left, so the older members cannot come
    // back.
    EXPECT_EQ(rawOf(group.path()).sectionNames(), std::vector<std::string>{"Group"});
}

// A member counts as present only when its name, address and flag word all match, and the address
// comparison is case-sensitive.
TEST(GroupFileTest, AddIfAbsentAddsAPageOnlyOnce) {
    TempDir dir;
    GroupFile group(dir / "g.cgp");
    const GroupEntry page{"News", "http://news.example/", true, -1};
    EXPECT_EQ(group.addIfAbsent(page), GroupFile::AddResult::Added);
    EXPECT_EQ(group.addIfAbsent(page), GroupFile::AddResult::AlreadyPresent);

    // A different name, address case or flag word is another member.
    const GroupEntry others[] = {
        {"News 2", "http://news.example/", true, -1},
        {"News", "http://NEWS.example/", true, -1},
        {"News", "http://news.example/", true, 0x10},
    };
    for (const GroupEntry& e : others)
        EXPECT_EQ(group.addIfAbsent(e), GroupFile::AddResult::Added) << e.name << " " << e.url;
    // The count is the first page plus the three variants, and the first page added stays first.
    EXPECT_EQ(group.entries().size(), 4u);
    EXPECT_EQ(group.entries().front(), page);
}

// Entry 1 has a name and a flag word but no address, so it is the unfinished row. append writes
// the new entries from index 1 over it, and the old download1=16 must not stick to the new entry
// there. An empty name is replaced by the address.
TEST(GroupFileTest, AppendAddsAfterTheExistingMembersAndReplacesAnUnfinishedEntry) {
    TempDir dir;
    TempDir::writeFile(dir / "g.cgp", "[Group]\r\nname0=Old\r\nurl0=http://old/\r\nname1=Broken\r\n"
                                      "download1=16\r\n");
    GroupFile group(dir / "g.cgp");
    ASSERT_TRUE(group.append({{"", "http://new/", true, -1}, {"Second", "http://second/", true, 64}}));
    const std::vector<GroupEntry> expected = {
        {"Old", "http://old/", true, -1},
        {"http://new/", "http://new/", true, -1},
        {"Second", "http://second/", true, 64},
    };
    EXPECT_EQ(group.entries(), expected);
}

// The break in the name becomes a space and the one in the address is dropped. No extra keys
// appear, so typed text can never start a new key line.
TEST(GroupFileTest, LineBreaksInTypedTextNeverSplitAValue) {
    TempDir dir;
    GroupFile group(dir / "g.cgp");
    ASSERT_TRUE(group.write({{"Two\nlines", "http://a/\r\npath", true, -1}}));
    EXPECT_EQ(group.entries(), (std::vector<GroupEntry>{{"Two lines", "http://a/path", true, -1}}));
    EXPECT_EQ(keysOf(group.path()), (std::vector<std::string>{"name0", "url0"}));
}

// Reading a missing file gives no entries and does not create the file.
TEST(GroupFileTest, MissingFileIsAnEmptyGroup) {
    TempDir dir;
    GroupFile group(dir / "absent.cgp");
    EXPECT_TRUE(group.entries().empty());
    EXPECT_FALSE(group.exists());
}
