/*
 * Tests SearchEngineList: loading the SearchEngine section through ProfileFile, writing it back
 * whole, and mapping menu command ids to engine indexes. Each index has keys C (tick), N (name), S
 * (templates), I (icon) and E (charset).
 */
#include "lists/SearchEngineList.h"

#include "platform/ProfileFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace tarnel;
using tarnel::test::TempDir;

TEST(SearchEngineListTest, FileRoundTripKeepsTheKeyOrderAndWritesTicksAndIconsOnlyWhenSet) {
    TempDir dir;
    const auto path = dir / "SearchEngine.ini";
    TempDir::writeFile(
        path, "[SearchEngine]\nC0=1\nN0=First\nS0=http://a.example/?q=%s\n"
              "N1=--\nS1=\n"
              "N2=Third\nS2=http://c.example/%u/|http://d.example/?q=%s\nI2=.\\icons\\c.ico\nE2=GBK\n"
              "N3=\nN4=After the end\n");
    SearchEngineList list;
    list.load(ProfileFile(path));
    // N3 is empty, so the list ends there and N4 is never read, giving three engines.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_TRUE(list.at(0).ticked);
    EXPECT_TRUE(list.at(1).isSeparator());
    EXPECT_FALSE(list.at(2).ticked);
    EXPECT_EQ(list.at(2).templates, "http://c.example/%u/|http://d.example/?q=%s");
    EXPECT_EQ(list.buttonCount(), 1);
    EXPECT_EQ(list.at(2).charset, "GBK");

    // Written back whole: an old longer list leaves nothing behind, and a line break cannot add a key.
    std::vector<SearchEngine> engines = list.engines();
    // The line break is removed on save, so the file and the reload both show "Third".
    engines[2].name = "Th\nird";
    list.replace(engines);
    ProfileFile out(path);
    ASSERT_TRUE(list.save(out));
    EXPECT_EQ(TempDir::readFile(path), "[SearchEngine]\nC0=1\nN0=First\nS0=http://a.example/?q=%s\n"
                                       "N1=--\nS1=\n"
                                       "N2=Third\nS2=http://c.example/%u/|http://d.example/?q=%s\n"
                                       "I2=.\\icons\\c.ico\nE2=GBK\n");
    SearchEngineList again;
    again.load(ProfileFile(path));
    engines[2].name = "Third";
    EXPECT_EQ(again.engines(), engines);
}

TEST(SearchEngineListTest, CommandsReachOnlyEnginesOfTheirRangeAndTheListStopsAtTheRangeSize) {
    // 600 engines are cut to 512. Commands 30208 to 30719 map to 0 to 511, and 30720 to 31231, the
    // dragged-text range, map to the same indexes again.
    std::vector<SearchEngine> many(600, SearchEngine{false, "e", "http://x/?q=%s", "", ""});
    SearchEngineList list;
    list.replace(many);
    ASSERT_EQ(list.size(), 512u);
    EXPECT_EQ(list.indexOfCommand(30208), 0u);
    EXPECT_EQ(list.indexOfCommand(30719), 511u);
    EXPECT_EQ(list.indexOfCommand(30720), 0u); // the first of the dragged text's range
    EXPECT_TRUE(SearchEngineList::isDragCommand(31231));
    EXPECT_EQ(list.indexOfCommand(31232), std::nullopt);
    EXPECT_EQ(list.indexOfCommand(30207), std::nullopt);

    SearchEngineList two;
    two.replace({{true, "Aa", "u", "", ""}, {false, "aa", "v", "", ""}});
    // 30210 is index 2, past a two-entry list, so it maps to nothing.
    EXPECT_EQ(two.indexOfCommand(30210), std::nullopt);
    EXPECT_EQ(two.findByName("aa"), 1); // names compare with case
    EXPECT_EQ(two.findByName("AA"), -1);
    // invertTick flips one engine; tickOnly ticks one and clears the others.
    two.invertTick(1);
    EXPECT_TRUE(two.at(0).ticked && two.at(1).ticked);
    two.tickOnly(0);
    EXPECT_TRUE(two.at(0).ticked);
    EXPECT_FALSE(two.at(1).ticked);
}
