#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tarnel {

// One command of the program: its id and the item text the built-in menus show for it.
// The text holds the mnemonic ('&') and, after a tab, the accelerator shown beside it; it is
// empty for commands that have no menu item (keys, bar buttons).
struct CommandInfo {
    int id;
    std::string_view text;
    std::string_view symbol; // the constant's name in tarnel::cmd, for diagnostics
};

// A block of ids that a feature hands out at run time (favorites, groups, engines, ...).
struct CommandRange {
    std::string_view name;
    int first;
    int last; // inclusive
};

// Range names, shared by the menu layouts' dynamic-list placeholders and their owners.
namespace range {
inline constexpr std::string_view WindowList = "WindowList";
inline constexpr std::string_view Tools = "Tools";
inline constexpr std::string_view FavoriteOpenAll = "FavoriteOpenAll";
inline constexpr std::string_view TranslationProxies = "TranslationProxies";
inline constexpr std::string_view WebProxies = "WebProxies";
inline constexpr std::string_view Favorites = "Favorites";
inline constexpr std::string_view Groups = "Groups";
inline constexpr std::string_view GroupAdd = "GroupAdd";
inline constexpr std::string_view UndoClose = "UndoClose";
inline constexpr std::string_view FavoriteAddHere = "FavoriteAddHere";
inline constexpr std::string_view Proxies = "Proxies";
inline constexpr std::string_view GroupMembers = "GroupMembers";
inline constexpr std::string_view SearchEngines = "SearchEngines";
inline constexpr std::string_view DragSearchEngines = "DragSearchEngines";
inline constexpr std::string_view Skins = "Skins";
inline constexpr int kSkinsMax = 64; // the skin menu's length
} // namespace range

// Every fixed command, main-menu commands first in menu order.
std::span<const CommandInfo> allCommands();
const CommandInfo* findCommand(int id);

// The text before the tab, mnemonic kept ("后退(&B)").
std::string_view commandLabel(int id);
// The accelerator text after the tab ("Alt+Left"), empty when there is none.
std::string_view commandAccelerator(int id);
// The text used wherever a command is named in a list: '&' removed, cut at the first tab;
// id 0 is "无" (no command). Unknown ids give "".
std::string commandName(int id);

std::span<const CommandRange> commandRanges();
const CommandRange* findCommandRange(std::string_view name);
// The range an id falls in, or nullptr. The ranges do not overlap.
const CommandRange* rangeOfCommand(int id);

} // namespace tarnel
