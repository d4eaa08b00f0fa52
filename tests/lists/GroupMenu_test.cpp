/*
 * Tests GroupMenu, which turns a GroupOrder into menu command ids. Each group gets one open and
 * one add command, each from its own fixed range, and member items are numbered from a third
 * range. resolve maps an id back to its kind, its group index and, for member items, the member's
 * values. rebuild restarts the numbering, so ids from an earlier build stop resolving.
 */
#include "lists/GroupMenu.h"

#include "lists/GroupOrder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace tarnel;

namespace {

// Builds the order from order-file text alone, listing g000.cgp, g001.cgp and so on with no folder
// files.
GroupOrder orderOf(int count) {
    std::vector<std::string> files;
    for (int i = 0; i < count; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "g%03d.cgp", i);
        files.push_back(name);
    }
    std::string text;
    for (const std::string& f : files)
        text += f + "\r\n";
    return GroupOrder::compose(text, {});
}

} // namespace

// The index is zero-based and shown from 1, padded to two digits, with ".cgp" dropped: 2 gives
// "03." and 99 gives "100.".
TEST(GroupMenuTest, ItemTextNumbersFromOne) {
    EXPECT_EQ(GroupMenu::itemText(2, "news.cgp"), "03. news");
    EXPECT_EQ(GroupMenu::itemText(99, "x.cgp"), "100. x");
}

// 300 groups are cut to 256. Open ids run from 24576 to 24831 and add ids from 24832 to 25087, so
// group 255 opens with 24576 + 255. Ids just outside both ranges resolve to None with group 0.
TEST(GroupMenuTest, CommandsMapToTheirGroupAndNeverPastTheRange) {
    GroupMenu menu;
    menu.rebuild(orderOf(300));
    ASSERT_EQ(menu.groups().size(), 256u);
    EXPECT_EQ(menu.groups()[255].openCommand, 24831);
    EXPECT_EQ(menu.groups()[255].addCommand, 25087);

    struct Case {
        int command;
        GroupMenu::Kind kind;
        size_t group;
    };
    using K = GroupMenu::Kind;
    const Case cases[] = {
        {24576, K::Open, 0}, {24831, K::Open, 255}, {24832, K::Add, 0},  {25087, K::Add, 255},
        {24575, K::None, 0}, {25088, K::None, 0},   {26112, K::None, 0}, // no member items built yet
    };
    for (const Case& c : cases) {
        const GroupMenu::Command r = menu.resolve(c.command);
        EXPECT_EQ(r.kind, c.kind) << c.command;
        EXPECT_EQ(r.group, c.group) << c.command;
    }

    // After a rebuild with three groups, 24579, the open id a fourth group would have, no longer
    // resolves.
    menu.rebuild(orderOf(3));
    EXPECT_EQ(menu.resolve(24576 + 3).kind, K::None);
    EXPECT_EQ(menu.resolve(24832 + 2).group, 2u);
}

// Member ids are handed out in call order from 26112: group 0's two members take 26112 and 26113,
// and group 1's take 26114 and 26115.
TEST(GroupMenuTest, MemberItemsCountFromTheRangeStartAndStopAtItsEnd) {
    GroupMenu menu;
    menu.rebuild(orderOf(2));
    const std::vector<GroupEntry> entries = {{"A", "http://a/", true, -1}, {"B", "http://b/", false, 16}};
    const auto first = menu.memberItems(0, entries);
    const auto second = menu.memberItems(1, entries);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].command, 26112);
    EXPECT_EQ(second[1].command, 26115);

    const GroupMenu::Command r = menu.resolve(26115);
    EXPECT_EQ(r.kind, GroupMenu::Kind::Member);
    EXPECT_EQ(r.group, 1u);
    ASSERT_TRUE(r.member.has_value());
    EXPECT_EQ(r.member->url, "http://b/");
    EXPECT_EQ(r.member->downloadFlags, 16);
    EXPECT_FALSE(r.member->opensWithGroup);

    // 4096 ids in all; the rest of a long group gets no item rather than an id of another range.
    const std::vector<GroupEntry> many(5000, GroupEntry{"M", "http://m/", true, -1});
    // The range holds 4096 ids and four are already used, so a 5000-member group gets 4092 items,
    // ending at 26112 + 4095 = 30207.
    const auto items = menu.memberItems(0, many);
    EXPECT_EQ(items.size(), 4096u - 4u);
    EXPECT_EQ(items.back().command, 30207);
    EXPECT_EQ(menu.resolve(30208).kind, GroupMenu::Kind::None);

    // rebuild forgets the member ids, so the numbering restarts at 26112.
    menu.rebuild(orderOf(2));
    EXPECT_EQ(menu.resolve(26112).kind, GroupMenu::Kind::None);
    EXPECT_EQ(menu.memberItems(0, entries)[0].command, 26112);
}
