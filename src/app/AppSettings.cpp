/*
 * Holds one group of rows of the settings key table; each row gives a key, its INI section and
 * entry name, a default and two sets of flags. appRows hands the array to the table builder, which
 * places every row by its key, so the order here does not matter. Any key listed here must appear
 * in no other group, or the first settings lookup throws.
 */
#include "app/settings/SettingRows.h"

// Start-up, profile folders and what the program does at exit.
namespace tarnel::settings::rows {

namespace {

using K = SettingKey;

// The section and name strings are what the file lookup and the problem messages use, so changing
// one moves the entry in every existing profile; the "CloseMode" rows live in their own section
// beside "Settings".
const SettingDef kRows[] = {
    path(K::SkinPath, "Settings", "SkinPath", "", kOptions | kStart, kOptionsWrite),
    path(K::GroupPath, "Settings", "GroupPath", "", kOptions | kStart, kOptionsWrite),
    path(K::DefaultDir, "Settings", "DefaultDir", "", kOptions | kLate, kOptionsWrite),
    path(K::DefaultDirSort, "Settings", "DefaultDirSort", "", kOptions | kLate, kOptionsWrite),
    path(K::ImagePath, "Settings", "ImagePath", "", kOptions | kLate, kOptionsWrite),
    // blank, home page, last visited (asked or not), favourites, a group, nothing
    choice(K::StartupMode, "Settings", "StartupMode", 2, firstValues(7), kOptions | kStart, kOptionsWrite),
    flag(K::ForbidMult, "Settings", "ForbidMult", false, kStart, kOptionsWrite),
    flag(K::Running, "Settings", "Running", false, kOnUse | kStart, kExit | kStartWrite),
    flag(K::Silent, "Settings", "Silent", true, kLoad, kOptionsWrite),
    number(K::DefaultProperty, "Settings", "DefaultProperty", 0, kStart, kOptionsWrite),
    flag(K::UseDefaultFavPath, "Settings", "UseDefaultFavPath", true, kLate, kOptionsWrite),
    path(K::FavPath, "Settings", "FavPath", "", kLate, kOptionsWrite),
    flag(K::UseDefaultLinkPath, "Settings", "UseDefaultLinkPath", true, kLate, kOptionsWrite),
    path(K::LinkPath, "Settings", "LinkPath", "", kLate, kOptionsWrite),
    number(K::ShowHideModifiers, "Settings", "ShowHideModifiers", 2, kOnUse | kFrame, 0),
    number(K::ShowHideKey, "Settings", "ShowHideKey", 192, kOnUse | kFrame, 0),
    number(K::UseSC, "Settings", "UseSC", 0, kLate, kSave),
    number(K::EncryptStringItem, "Settings", "EncryptStringItem", 0, kLate, kOnChange),
    text(K::FormMainPwd, "Settings", "FormMainPwd", "", kLate, kOnChange),
    number(K::CleanAllMode, "Settings", "CleanAllMode", 127, kLate, kOnChange),
    text(K::FileTypes, "Settings", "FileTypes", "", 0, kOnChange),
    flag(K::AnimateIcon, "Settings", "AnimateIcon", true, kLoad, kSave),
    // The chosen language file's name in Resource/lang; empty for the built-in texts.
    text(K::Language, "Settings", "Language", "", kStart, kOnChange),
    flag(K::CloseCleanCache, "CloseMode", "CloseCleanCache", false, kLate, kOptionsWrite),
    flag(K::CloseCleanCookies, "CloseMode", "CloseCleanCookies", false, kLate, kOptionsWrite),
    flag(K::CloseCleanFormData, "CloseMode", "CloseCleanFormData", false, kLate, kOptionsWrite),
    flag(K::CloseCleanHistory, "CloseMode", "CloseCleanHistory", false, kLate, kOptionsWrite),
    flag(K::CloseCleanTypedAddress, "CloseMode", "CloseCleanTypedAddress", false, kLate, kOptionsWrite),
    flag(K::CloseCleanTypedSearch, "CloseMode", "CloseCleanTypedSearch", false, kLate, kOptionsWrite),
    flag(K::CloseCleanUndoClose, "CloseMode", "CloseCleanUndoClose", false, kLate, kOptionsWrite),
};

} // namespace

// The array is static, so the span stays valid; joinSettingTables copies each row out of it
// anyway, so the joined table does not point back here.
std::span<const SettingDef> appRows() {
    return kRows;
}

} // namespace tarnel::settings::rows
