/*
 * Rules for group names and the file names they map to: checking, adding or stripping the
 * extension, trimming, and choosing unused names. isValidGroupName is the only check between a
 * name and a path. groupNameFromFile reuses it, so a file whose name would fail that check yields
 * no group name.
 */
#include "lists/GroupNames.h"

#include "base/Ascii.h"
#include "lang/Lang.h"
#include "lang/StringIds.h"

#include <algorithm>
#include <cstdio>

namespace tarnel {

namespace {

bool holds(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

bool isValidGroupName(std::string_view name) {
    // Any "..", even inside a name such as "a..b", is refused.
    if (name.empty() || name.find("..") != std::string_view::npos)
        return false;
    constexpr std::string_view kForbidden = "\\/:*?\"<>|";
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        // Control characters, DEL and the characters forbidden in Windows file names are all
        // refused.
        if (u < 0x20 || u == 0x7f || kForbidden.find(c) != std::string_view::npos)
            return false;
    }
    return true;
}

std::string groupFileName(std::string_view name) {
    std::string file(name);
    file += kGroupExtension;
    return file;
}

std::optional<std::string> groupNameFromFile(std::string_view fileName) {
    // The size check rejects a bare extension, which would leave an empty name.
    if (fileName.size() <= kGroupExtension.size() || !fileName.ends_with(kGroupExtension))
        return std::nullopt;
    std::string_view name = fileName.substr(0, fileName.size() - kGroupExtension.size());
    if (!isValidGroupName(name))
        return std::nullopt;
    return std::string(name);
}

std::string trimGroupName(std::string_view name) {
    return ascii::trim(name, ascii::kBlanks);
}

std::string makeUniqueBlankName(const std::vector<std::string>& names) {
    // Takes the first unused number; for example, with "blank1" and "blank2" taken, the result is
    // "blank3".
    for (int n = 1;; ++n) {
        std::string candidate = "blank" + std::to_string(n);
        if (!holds(names, candidate))
            return candidate;
    }
}

std::string makeUniqueNewGroupName(const std::vector<std::string>& names) {
    // The base name is the language string; its numbered forms follow the pattern "base (1)",
    // "base (2)" and so on.
    const std::string base = LoadLangString(str::kNewGroupName);
    if (!holds(names, base))
        return base;
    for (int n = 1;; ++n) {
        std::string candidate = base + " (" + std::to_string(n) + ")";
        if (!holds(names, candidate))
            return candidate;
    }
}

std::string groupNameForTime(int month, int day, int hour, int minute, int second) {
    char text[64];
    // Month 3, day 7 at 9:05:02 gives "03_07-09.05.02"; there is no year in the result.
    std::snprintf(text, sizeof text, "%02d_%02d-%02d.%02d.%02d", month, day, hour, minute, second);
    return text;
}

} // namespace tarnel
