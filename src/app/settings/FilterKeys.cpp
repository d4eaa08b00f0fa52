/*
 * Declares the filter area's key rows: pop-up blocking, page-content filters and download limits.
 * Each row ties a SettingKey to its INI section and stored name, its default, its value limits and
 * the phases in which the store reads and writes it. filterRows hands the finished array to the
 * store through the row helpers of SettingRows.h.
 */
#include "app/settings/SettingRows.h"

// The filters: pop-ups, page content, downloads.
namespace tarnel::settings::rows {

namespace {

using K = SettingKey;

// EnableFilter is ranged 0 to 15 so all four bits fit (15 is every bit set, 16 falls outside).
// DownAll allows only 0, 1 and 2 through firstValues(3). Every row but the last two lives in
// section Settings.
const SettingDef kRows[] = {
    // the four filter bits
    ranged(K::EnableFilter, "Settings", "EnableFilter", 15, 0, 15, kLoad, kSave),
    flag(K::NotConfirmPopupFilter, "Settings", "NotConfirmPopupFilter", true, kLoad,
         kOptionsWrite | kOnChange),
    flag(K::PlayPopupFilterSound, "Settings", "PlayPopupFilterSound", true, kLoad, kOptionsWrite),
    flag(K::FilterRefresh, "Settings", "FilterRefresh", false, kLoad, kOptionsWrite),
    flag(K::NotFilterClickDialog, "Settings", "NotFilterClickDialog", true, kLoad, kOptionsWrite),
    number(K::PopupBound, "Settings", "PopupBound", 120, kLoad, kOptionsWrite),
    flag(K::KillPop, "Settings", "KillPop", true, kLoad, kSave),
    flag(K::KillAutoWin, "Settings", "KillAutoWin", true, kLoad, kSave),
    flag(K::KillDupWin, "Settings", "KillDupWin", true, kLoad, kSave),
    flag(K::KillListWin, "Settings", "KillListWin", true, kLoad, kSave),
    flag(K::UseUrlFilter, "Settings", "UseUrlFilter", true, kLoad, kSave),
    // none, local pages, local and intranet pages
    choice(K::DownAll, "Settings", "DownAll", 0, firstValues(3), kLoad, kOptionsWrite),
    flag(K::UseDialogFilter, "Settings", "UseDialogFilter", true, kLoad, kSave),
    flag(K::UseFlyingFilter, "Settings", "UseFlyingFilter", true, kLoad, kSave),
    flag(K::DisDownActivex, "Settings", "DisDownActivex", true, kLoad, kSave),
    flag(K::KillBlank, "Filter", "KillBlank", true, kLoad, kOptionsWrite),
    text(K::BlankContent, "Filter", "BlankContent", "<AD>", kLoad, kOptionsWrite),
};

} // namespace

// Returns a view of the static array, so the span stays valid for the whole run and lists its 17
// rows in table order.
std::span<const SettingDef> filterRows() {
    return kRows;
}

} // namespace tarnel::settings::rows
