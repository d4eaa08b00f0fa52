#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

// A built-in menu as data: a tree of popups, command items, separators and placeholders for
// lists that a feature fills at run time. The toolkit layer turns it into real menus.
struct MenuLayout {
    enum class Kind { Popup, Command, Separator, DynamicList };

    Kind kind = Kind::Popup;
    int id = 0; // Command
    // Popup: its title. Command: a text of its own where this menu words the command
    // differently from the main menu, else empty (the command table's text applies).
    // DynamicList: the name of the command range whose items go here.
    std::string text;
    std::vector<MenuLayout> children; // Popup

    static MenuLayout popup(std::string_view title, std::vector<MenuLayout> items);
    static MenuLayout command(int commandId, std::string_view ownText = {});
    static MenuLayout separator();
    static MenuLayout dynamicList(std::string_view rangeName);

    // The text to show: a popup's title, or a command's own or table text ("" if unknown).
    std::string_view displayText() const;
};

// Command ids of a layout, depth first, without separators and dynamic-list placeholders.
std::vector<int> commandIdsOf(const MenuLayout& menu);
// The popup reached by child positions from `menu` (separators count), or nullptr.
const MenuLayout* popupAt(const MenuLayout& menu, const std::vector<int>& positions);

// The built-in menus. Each root is a popup whose children are the items; the drag menus keep
// their resource titles, the others have none.
const MenuLayout& mainMenuLayout();
const MenuLayout& trayMenuLayout();
const MenuLayout& tabMenuLayout();
const MenuLayout& dragImageMenuLayout();
const MenuLayout& dragLinkMenuLayout();
const MenuLayout& dragTextMenuLayout();

} // namespace tarnel
