#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

inline constexpr std::string_view kGroupExtension = ".cgp";

// A group name becomes a file name inside the group folder, so a name typed by the user or read from
// "order.txt" must not be able to point anywhere else: no separators, no "..", none of the characters that
// file names of the profile's home system refuse, no control characters, not empty.
bool isValidGroupName(std::string_view name);
// "news" -> "news.cgp".
std::string groupFileName(std::string_view name);
// "news.cgp" -> "news"; nothing when the text is not the file name of a valid group.
std::optional<std::string> groupNameFromFile(std::string_view fileName);
// Blanks (space, tab) cut from both ends.
std::string trimGroupName(std::string_view name);

// "blank1", "blank2", ...: the first that no name of the list has.
std::string makeUniqueBlankName(const std::vector<std::string>& names);
// "新建群组", then "新建群组 (1)", "新建群组 (2)", ...: the first that `names` does not hold.
std::string makeUniqueNewGroupName(const std::vector<std::string>& names);

// The suggested name of a group saved from the open pages: "MM_DD-hh.mm.ss".
std::string groupNameForTime(int month, int day, int hour, int minute, int second);

} // namespace tarnel
