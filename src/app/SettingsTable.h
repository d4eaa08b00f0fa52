#pragma once
#include "app/SettingKey.h"

#include <span>

namespace tarnel {

enum class SettingType { Int, String };

namespace settings {
// When a key is read (bits may combine).
enum ReadPhase : unsigned { kStart = 1, kLoad = 2, kFrame = 4, kLate = 8, kOptions = 16, kOnUse = 32 };
// Who writes a key.
enum WritePath : unsigned { kSave = 1, kOptionsWrite = 2, kExit = 4, kOnChange = 8, kStartWrite = 16 };
} // namespace settings

struct SettingDef {
    SettingKey key;
    const char* section;
    const char* name; // as stored; matched without regard to case
    SettingType type;
    int intDefault;
    const char* strDefault;
    unsigned read;  // settings::ReadPhase bits; 0 for keys that are only written
    unsigned write; // settings::WritePath bits
};

std::span<const SettingDef> allSettings();
const SettingDef& settingDef(SettingKey key);

} // namespace tarnel
