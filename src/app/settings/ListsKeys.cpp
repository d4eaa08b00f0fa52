/*
 * Declares the rows of the lists area: groups and their menus, favourites menus, search options
 * and the address box's completion texts. Each row carries its section, stored name, default, and
 * read and write phases. Every row is a plain flag, number or text, none ranged or limited to a
 * choice, and listsRows exposes the array.
 */
#include "app/settings/SettingRows.h"

// Groups, the address box and its completions, favourites menus, searching.
namespace tarnel::settings::rows {

namespace {

using K = SettingKey;

const SettingDef kRows[] = {
    flag(K::MenuLoadLastClose, "Settings", "MenuLoadLastClose", true, kFrame, kOptionsWrite),
    flag(K::AddressInNewWindow, "Settings", "AddressInNewWindow", false, kLate, kOptionsWrite),
    flag(K::GroupMenuShowMember, "Settings", "GroupMenuShowMember", true, kLate, kSave),
    flag(K::CloseAllBeforeNewGroup, "Settings", "CloseAllBeforeNewGroup", false, kLate, kSave),
    text(K::StartGroup, "Settings", "StartGroup", "", kLoad, kSave),
    number(K::DisplayOpenAll, "Settings", "DisplayOpenAll", 0, kLate, kOptionsWrite),
    number(K::DisplayAddFav, "Settings", "DisplayAddFav", 0, kLate, kOptionsWrite),
    number(K::SingleMenu, "Settings", "SingleMenu", 0, kLate, kOptionsWrite),
    number(K::ShowHiddenFav, "Settings", "ShowHiddenFav", 0, kLate, kOptionsWrite),
    number(K::FavShowUrl, "Settings", "FavShowUrl", 0, kLate, kOptionsWrite),
    number(K::MenuSize, "Settings", "MenuSize", 0, kLate, kOptionsWrite),
    text(K::StartFolder, "Settings", "StartFolder", "", kLoad, kSave),
    number(K::CompactFavBar, "Settings", "CompactFavBar", 0, kLate, kOptionsWrite),
    flag(K::UseAlias, "Settings", "UseAlias", true, kLate, kSave),
    number(K::SearchMatchCase, "Search", "SearchMatchCase", 0, kLate, kSave),
    number(K::SearchMatchWhole, "Search", "SearchMatchWhole", 0, kLate, kSave),
    number(K::NotSaveKeyword, "Search", "NotSaveKeyword", 0, kLate, kSave),
    text(K::CE1, "Domains", "CE1", "http://www.", kLate, kOptionsWrite),
    text(K::CE2, "Domains", "CE2", ".com", kLate, kOptionsWrite),
    text(K::SE1, "Domains", "SE1", "http://www.", kLate, kOptionsWrite),
    text(K::SE2, "Domains", "SE2", ".net", kLate, kOptionsWrite),
    text(K::CSE1, "Domains", "CSE1", "http://www.", kLate, kOptionsWrite),
    text(K::CSE2, "Domains", "CSE2", ".com.cn", kLate, kOptionsWrite),
};

} // namespace

// Returns the 23 rows as a span over static storage, valid for the whole run.
std::span<const SettingDef> listsRows() {
    return kRows;
}

} // namespace tarnel::settings::rows
