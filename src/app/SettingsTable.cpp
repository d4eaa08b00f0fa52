/*
 * Owns the single joined key table, built on first use from the seven row groups and checked so
 * that each key has exactly one row; lookups then index it by key number. allows and
 * checkStoredInt decide whether a stored integer fits its row's type, and SettingsStore uses their
 * verdict when it loads.
 */
#include "app/SettingsTable.h"

#include "app/settings/SettingRows.h"
#include "platform/ProfileFile.h"

#include <algorithm>
#include <stdexcept>

namespace tarnel {

// Bool accepts only 0 or 1, Choice only a listed value, and Int and Colour check min..max only
// when ranged; text types accept no integer.
bool SettingDef::allows(int value) const {
    switch (type) {
    case SettingType::Bool:
        return value == 0 || value == 1;
    case SettingType::Choice:
        return std::find(choices.begin(), choices.end(), value) != choices.end();
    case SettingType::Int:
    case SettingType::Colour:
        return !ranged || (value >= min && value <= max);
    case SettingType::String:
    case SettingType::Path:
        break;
    }
    return false;
}

// Collects every problem rather than stopping at the first, for example "twice: key 4, no row for
// key 9", and returns an empty table when there is any; the rows are copied, so the parts need not
// outlive the call.
std::vector<SettingDef> joinSettingTables(std::span<const std::span<const SettingDef>> parts,
                                          std::string& problems) {
    constexpr auto kCount = static_cast<size_t>(SettingKey::Count);
    std::vector<const SettingDef*> byKey(kCount, nullptr);
    problems.clear();
    auto note = [&problems](const char* what, size_t key) {
        problems += std::string(problems.empty() ? "" : ", ") + what + " key " + std::to_string(key);
    };
    for (auto part : parts)
        for (const SettingDef& def : part) {
            const auto i = static_cast<size_t>(def.key);
            if (i >= kCount)
                note("unknown", i);
            else if (byKey[i])
                note("twice:", i);
            else
                byKey[i] = &def;
        }
    // A key without a row would leave a null pointer for the copy below to dereference.
    for (size_t i = 0; i < kCount; ++i)
        if (!byKey[i])
            note("no row for", i);
    if (!problems.empty())
        return {};
    std::vector<SettingDef> table;
    table.reserve(kCount);
    for (const SettingDef* def : byKey)
        table.push_back(*def);
    return table;
}

namespace {

const std::vector<SettingDef>& table() {
    // A function-local static is set up once even across threads; if the join throws, the static
    // stays unset and the next lookup tries again.
    static const std::vector<SettingDef> joined = [] {
        using namespace settings::rows;
        const std::span<const SettingDef> parts[] = {appRows(),    frameRows(), viewRows(),
                                                     filterRows(), listsRows(), toolsRows(), inputRows()};
        std::string problems;
        auto t = joinSettingTables(parts, problems);
        if (t.empty())
            throw std::logic_error("settings table: " + problems);
        return t;
    }();
    return joined;
}

// True when a digit follows any leading spaces or tabs and at most one sign: " -7" passes, while
// "+" and "abc" fail.
bool hasDigits(std::string_view text) {
    size_t i = text.find_first_not_of(" \t");
    if (i != std::string_view::npos && (text[i] == '+' || text[i] == '-'))
        ++i;
    return i < text.size() && text[i] >= '0' && text[i] <= '9';
}

} // namespace

std::span<const SettingDef> allSettings() {
    return table();
}

const SettingDef& settingDef(SettingKey key) {
    const auto i = static_cast<size_t>(key);
    // Count has no row, so it and any cast value past it throw.
    if (i >= table().size())
        throw std::logic_error("no such setting");
    return table()[i];
}

StoredInt checkStoredInt(const SettingDef& def, std::string_view text) {
    // Numbers are read as the profile functions read them ("12abc" is 12), so only text without digits
    // fails to parse.
    if (!hasDigits(text))
        return {false, 0, "not a number"};
    const int value = ProfileFile::parseInt(text, 0);
    if (def.allows(value))
        return {true, value, {}};
    // The parsed value is still returned on failure, though SettingsStore uses the default; Int
    // falls to the range message, for example "out of range 0..100".
    switch (def.type) {
    case SettingType::Bool:
        return {false, value, "not 0 or 1"};
    case SettingType::Choice:
        return {false, value, "not one of the allowed values"};
    case SettingType::Colour:
        return {false, value, "not a colour"};
    default:
        return {false, value, "out of range " + std::to_string(def.min) + ".." + std::to_string(def.max)};
    }
}

} // namespace tarnel
