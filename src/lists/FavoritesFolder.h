#pragma once
#include "lists/MenuOrderValue.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

// One entry of a favorites folder: a sub-folder, an Internet shortcut (".url") or a shell shortcut (a
// symbolic link, or a ".lnk" file that cannot be followed).
struct FavoriteItem {
    enum class Kind { Folder, Shortcut, Link };
    Kind kind = Kind::Folder;
    std::string fileName; // the name on disk
    std::filesystem::path path;

    bool isFolder() const { return kind == Kind::Folder; }
    // What menus, bars and the tree show: a shortcut's name without its extension.
    std::string label() const;
};

// What an Internet shortcut holds.
struct InternetShortcut {
    std::string url;
    int property = -1;  // the page's download-control flags, -1 for the defaults
    int autoRunCmd = 0; // a command to run once the page has loaded, 0 for none
};

namespace favorites {

inline constexpr std::size_t kMaxUrlBytes = 2047;

// The entries of a folder in display order: the stored order first, then the folders left (by name, case
// counted), then the links left (by name, case ignored). Hidden entries (names starting with '.') are left
// out, hidden folders only unless showHidden.
std::vector<FavoriteItem> ListFolder(const std::filesystem::path& folder,
                                     const std::optional<std::vector<MenuOrderEntry>>& order,
                                     bool showHidden);

std::optional<InternetShortcut> ReadShortcut(const std::filesystem::path& file);
// The file text of a shortcut; nullopt when the address cannot be stored (empty, or holding a line break).
std::optional<std::string> ShortcutText(const InternetShortcut& s);
// Writes the file atomically; an existing file is replaced only when replace is set.
bool WriteShortcut(const std::filesystem::path& file, const InternetShortcut& s, bool replace);
// What a shortcut entry opens: the ".url" file's shortcut, or a symbolic link's target as a file address
// ("about:blank" when it cannot be followed).
InternetShortcut ResolveItem(const FavoriteItem& item);

// A menu text cut to menuSize columns (CJK and other non-ASCII characters count two, as the stored sizes
// were meant), never inside a character, followed by "..."; menuSize 0 or less means no limit.
std::string TruncateMenuText(std::string_view text, int menuSize);

// The name proposed for a page: a title that is an address gives its last path piece, then every character a
// file name cannot hold becomes '_'.
std::string ProposeName(std::string_view title);
// Replaces the characters a file name cannot hold (\ / : * ? " < > | CR LF) with '_'.
std::string SanitizeName(std::string_view name);
// Whether a typed name may become a file name as it is: not empty, no separator, no "..", no control
// character, not starting with '.' (which would hide it).
bool IsAcceptableName(std::string_view name);

// The path of a folder below the root, '\'-separated as the stored orders name them; empty for the root.
std::string RelativeKey(const std::filesystem::path& root, const std::filesystem::path& folder);

// The links folder below the root: the first existing of the usual names, else empty.
std::filesystem::path FindLinksFolder(const std::filesystem::path& root);

// An order entry for an item as it is on disk now.
MenuOrderEntry EntryFor(const FavoriteItem& item, int index);

enum class FileResult { Done, Exists, Refused, Failed };
// Moves (or copies) a file or folder into another folder under the same name; never replaces anything and
// never puts a folder inside itself.
FileResult MoveInto(const std::filesystem::path& item, const std::filesystem::path& folder, bool copy);
// Gives an entry a new name in its folder; never replaces anything.
FileResult Rename(const std::filesystem::path& item, const std::string& newFileName);
// A new folder; an existing name is refused.
FileResult MakeFolder(const std::filesystem::path& parent, const std::string& name);

} // namespace favorites
} // namespace tarnel
