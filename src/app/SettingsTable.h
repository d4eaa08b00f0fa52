#pragma once
#include "app/SettingKey.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

// What a key holds. Bool, Int, Colour and Choice are stored as decimal integers; String and Path as text.
//   Bool    0 or 1
//   Int     any integer, or one in [min, max] when the row gives a range
//   Colour  red | green << 8 | blue << 16 (0..0xFFFFFF), or -1 for the system colour
//   Choice  one of a small set of values (a radio group, a list, a set of menu items)
//   String  any text; Path a file or folder (any text, kept apart for the options pages)
enum class SettingType { Bool, Int, Colour, Choice, String, Path };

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
    unsigned read;       // settings::ReadPhase bits; 0 for keys that are only written
    unsigned write;      // settings::WritePath bits
    bool ranged = false; // Int: min and max bound the value
    int min = 0;
    int max = 0;
    std::span<const int> choices = {}; // Choice: the allowed values

    bool isText() const { return type == SettingType::String || type == SettingType::Path; }
    // Whether an integer is a value this key may hold.
    bool allows(int value) const;
};

// Every key, indexed by SettingKey (also the order a save writes them in).
std::span<const SettingDef> allSettings();
const SettingDef& settingDef(SettingKey key);

// Joins the per-area tables into one indexed by key. Each key must have exactly one row; otherwise
// `problems` names the keys that are missing or given twice and the result is empty.
std::vector<SettingDef> joinSettingTables(std::span<const std::span<const SettingDef>> parts,
                                          std::string& problems);

// A stored integer checked against its row: the value, or why the text cannot be used.
struct StoredInt {
    bool ok = false;
    int value = 0;
    std::string why;
};
StoredInt checkStoredInt(const SettingDef& def, std::string_view text);

} // namespace tarnel
