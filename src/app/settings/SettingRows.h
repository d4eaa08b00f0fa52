#pragma once
#include "app/SettingsTable.h"

#include <span>

// The rows of the key table, one file per owning area. The keys of the feature areas are declared here in
// app/ and not in the features because the store sits below them and loads every key at start; the
// SettingKey enum is one enum for the same reason.
//
// Ranges and choices are those of the controls that set the keys (the options pages' spin boxes, lists and
// radio groups; the menu commands) and of the code that reads them. A key whose valid values the code does
// not show is a plain number.
namespace tarnel::settings::rows {

constexpr SettingDef flag(SettingKey key, const char* section, const char* name, bool def, unsigned read,
                          unsigned write) {
    return {key, section, name, SettingType::Bool, def ? 1 : 0, "", read, write};
}

// An integer whose valid values the program does not limit.
constexpr SettingDef number(SettingKey key, const char* section, const char* name, int def, unsigned read,
                            unsigned write) {
    return {key, section, name, SettingType::Int, def, "", read, write};
}

constexpr SettingDef ranged(SettingKey key, const char* section, const char* name, int def, int min, int max,
                            unsigned read, unsigned write) {
    return {key, section, name, SettingType::Int, def, "", read, write, true, min, max};
}

constexpr SettingDef choice(SettingKey key, const char* section, const char* name, int def,
                            std::span<const int> allowed, unsigned read, unsigned write) {
    return {key, section, name, SettingType::Choice, def, "", read, write, false, 0, 0, allowed};
}

constexpr SettingDef colour(SettingKey key, const char* section, const char* name, int def, unsigned read,
                            unsigned write) {
    return {key, section, name, SettingType::Colour, def, "", read, write, true, -1, 0xFFFFFF};
}

constexpr SettingDef text(SettingKey key, const char* section, const char* name, const char* def,
                          unsigned read, unsigned write) {
    return {key, section, name, SettingType::String, 0, def, read, write};
}

constexpr SettingDef path(SettingKey key, const char* section, const char* name, const char* def,
                          unsigned read, unsigned write) {
    return {key, section, name, SettingType::Path, 0, def, read, write};
}

// Allowed values 0..n-1 of a list or radio group with n entries.
inline constexpr int kFirstValues[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
constexpr std::span<const int> firstValues(std::size_t n) {
    return std::span<const int>(kFirstValues).first(n);
}

// Each area's rows.
std::span<const SettingDef> appRows();    // app/AppSettings.cpp
std::span<const SettingDef> frameRows();  // FrameKeys.cpp
std::span<const SettingDef> viewRows();   // ViewKeys.cpp
std::span<const SettingDef> filterRows(); // FilterKeys.cpp
std::span<const SettingDef> listsRows();  // ListsKeys.cpp
std::span<const SettingDef> toolsRows();  // ToolsKeys.cpp
std::span<const SettingDef> inputRows();  // InputKeys.cpp

} // namespace tarnel::settings::rows
