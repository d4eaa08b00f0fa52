#pragma once
#include "lists/GoCommand.h"
#include "lists/GroupEntry.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

class GroupOrder;

// The command ids of the group menu. Each range is a fixed block of the frame's command space; the next
// block starts right after it, so an index is only ever turned into an id after checking it fits.
namespace groupcmd {
inline constexpr int kMaxGroups = 256;
inline constexpr int kOpenFirst = 24576; // open group i
inline constexpr int kOpenLast = kOpenFirst + kMaxGroups - 1;
inline constexpr int kAddFirst = 24832; // add the current page (or link) to group i
inline constexpr int kAddLast = kAddFirst + kMaxGroups - 1;
inline constexpr int kMemberFirst = 26112; // one member item of a member submenu
inline constexpr int kMemberLast = 30207;
} // namespace groupcmd

struct GroupMenuItem {
    std::string text; // "01. name", not yet shortened for the menu
    size_t group = 0; // index into the group order
    int openCommand = 0;
    int addCommand = 0;
};

struct GroupMemberItem {
    std::string text;
    std::string url; // from a group file: open it as page text (GroupFile::kAddressSource)
    int downloadFlags = -1;
    bool opensWithGroup = true;
    int command = 0;
};

// The items of the "群组(&G)" menu and its "添加到群组(&A)" submenu, and the command each id stands for.
// Groups past the 256th get no item: their ids would run into the next range.
class GroupMenu {
  public:
    enum class Kind { None, Open, Add, Member };
    struct Command {
        Kind kind = Kind::None;
        size_t group = 0;
        std::optional<GroupMemberItem> member;
    };

    // "%02d. " + the file name without ".cgp".
    static std::string itemText(size_t index, std::string_view fileName);

    // New group items; member ids count from the start of their range again.
    void rebuild(const GroupOrder& order);
    const std::vector<GroupMenuItem>& groups() const { return groups_; }

    // Items for the members of one group, each with the next free member id. Members past the end of the
    // range get no item.
    std::vector<GroupMemberItem> memberItems(size_t group, const std::vector<GroupEntry>& entries);

    Command resolve(int command) const;

  private:
    std::vector<GroupMenuItem> groups_;
    struct Member {
        size_t group = 0;
        GroupMemberItem item;
    };
    std::vector<Member> members_; // members_[k] has id kMemberFirst + k
};

} // namespace tarnel
