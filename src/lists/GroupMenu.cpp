/*
 * Turns the group order into numbered menu items with fixed command ids, and maps an id back to a
 * group or a member. rebuild empties both tables. memberItems appends to members_, so each submenu
 * built after a rebuild continues the member id count. resolve checks the id's range and then the
 * table bounds; anything else gives Kind::None.
 */
#include "lists/GroupMenu.h"

#include "lists/GroupOrder.h"

#include <cstdio>

namespace tarnel {

std::string GroupMenu::itemText(size_t index, std::string_view fileName) {
    char number[24];
    // Numbers start at 1: index 0 gives "01. ", and index 99 gives "100. ".
    std::snprintf(number, sizeof number, "%02zu. ", index + 1);
    std::string_view name = fileName;
    // Removes the last four characters without checking them; a name shorter than four characters
    // is kept whole.
    if (name.size() >= 4)
        name.remove_suffix(4);
    return number + std::string(name);
}

void GroupMenu::rebuild(const GroupOrder& order) {
    groups_.clear();
    members_.clear();
    const auto& files = order.fileNames();
    // The cap keeps the last open id at kOpenFirst + 255 = 24831, just below kAddFirst.
    for (size_t i = 0; i < files.size() && i < static_cast<size_t>(groupcmd::kMaxGroups); ++i) {
        const int offset = static_cast<int>(i);
        groups_.push_back(
            {itemText(i, files[i]), i, groupcmd::kOpenFirst + offset, groupcmd::kAddFirst + offset});
    }
}

std::vector<GroupMemberItem> GroupMenu::memberItems(size_t group, const std::vector<GroupEntry>& entries) {
    // The range holds 30207 - 26112 + 1 = 4096 members across all submenus since the last rebuild.
    constexpr size_t kCapacity = groupcmd::kMemberLast - groupcmd::kMemberFirst + 1;
    std::vector<GroupMemberItem> items;
    for (const GroupEntry& e : entries) {
        if (members_.size() >= kCapacity)
            break;
        GroupMemberItem item{e.name, e.url, e.downloadFlags, e.openWithGroup,
                             groupcmd::kMemberFirst + static_cast<int>(members_.size())};
        members_.push_back({group, item});
        items.push_back(std::move(item));
    }
    return items;
}

GroupMenu::Command GroupMenu::resolve(int command) const {
    auto groupAt = [this](int offset, Kind kind) {
        // offset cannot be negative here, because the caller has already checked that command is
        // at or above the range start.
        const auto i = static_cast<size_t>(offset);
        return i < groups_.size() ? Command{kind, i, std::nullopt} : Command{};
    };
    if (command >= groupcmd::kOpenFirst && command <= groupcmd::kOpenLast)
        return groupAt(command - groupcmd::kOpenFirst, Kind::Open);
    if (command >= groupcmd::kAddFirst && command <= groupcmd::kAddLast)
        return groupAt(command - groupcmd::kAddFirst, Kind::Add);
    if (command >= groupcmd::kMemberFirst && command <= groupcmd::kMemberLast) {
        const auto k = static_cast<size_t>(command - groupcmd::kMemberFirst);
        if (k < members_.size())
            return {Kind::Member, members_[k].group, members_[k].item};
    }
    return {};
}

} // namespace tarnel
