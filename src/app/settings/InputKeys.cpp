#include "app/settings/SettingRows.h"

// The keyboard: function-key texts, the browser-key switch and which key set the frame uses.
namespace tarnel::settings::rows {

namespace {

using K = SettingKey;

const SettingDef kRows[] = {
    number(K::UseIeKey, "Shortcuts", "UseIeKey", 0, kLate, kOnChange),
    text(K::ShortcutF2, "Shortcuts", "F2", "", kFrame, kOnChange),
    text(K::ShortcutF3, "Shortcuts", "F3", "", kFrame, kOnChange),
    text(K::ShortcutF4, "Shortcuts", "F4", "", kFrame, kOnChange),
    text(K::ShortcutF5, "Shortcuts", "F5", "", kFrame, kOnChange),
    text(K::ShortcutF6, "Shortcuts", "F6", "", kFrame, kOnChange),
    text(K::ShortcutF7, "Shortcuts", "F7", "", kFrame, kOnChange),
    text(K::ShortcutF8, "Shortcuts", "F8", "", kFrame, kOnChange),
    text(K::ShortcutF9, "Shortcuts", "F9", "", kFrame, kOnChange),
    text(K::ShortcutF10, "Shortcuts", "F10", "", kFrame, kOnChange),
    text(K::ShortcutF11, "Shortcuts", "F11", "", kFrame, kOnChange),
    text(K::ShortcutF12, "Shortcuts", "F12", "", kFrame, kOnChange),
    // 0 the program's own key table, 1 the keys of common browsers
    choice(K::KeyPreset, "Shortcuts", "KeyPreset", 0, firstValues(2), kFrame | kOptions, kOptionsWrite),
};

} // namespace

std::span<const SettingDef> inputRows() {
    return kRows;
}

} // namespace tarnel::settings::rows
