#pragma once
#include "app/SettingsTable.h"

#include <span>
#include <string>
#include <vector>

namespace tarnel {

class ProfileFile;

// The in-memory settings: one value per row of the key table. Copies are cheap, which is how a save on a
// worker thread gets its consistent snapshot.
class SettingsStore {
  public:
    SettingsStore();

    int integer(SettingKey key) const;
    const std::string& text(SettingKey key) const;
    bool flag(SettingKey key) const { return integer(key) != 0; }
    void set(SettingKey key, int value);
    void set(SettingKey key, std::string value);

    // A key without a fixed default ("DefaultProperty" follows the engine's current switches).
    void setDefault(SettingKey key, int value);
    int defaultInt(SettingKey key) const;

    // Reads every key whose read phases intersect the mask; missing keys take their defaults.
    void load(const ProfileFile& file, unsigned phaseMask);
    // One key, now (the "on use" keys and re-reads).
    void reload(const ProfileFile& file, SettingKey key);
    // Writes every key marked save, in one atomic replacement of the file.
    bool save(ProfileFile& file) const;
    bool write(ProfileFile& file, std::span<const SettingKey> keys) const;
    // Writes the keys that differ from `before` (the options dialog's OK).
    bool writeChanged(ProfileFile& file, const SettingsStore& before) const;

    // Held conversions of stored values.
    double popupBoundSeconds() const { return integer(SettingKey::PopupBound) / 100.0; }
    double speedSeedFactor() const;

  private:
    struct Value {
        int i = 0;
        std::string s;
    };
    void assignFromFile(const ProfileFile& file, const SettingDef& def);

    std::vector<Value> values_;
    std::vector<int> intDefaults_;
};

// "EnableFilter" as recomputed at exit: the set of filters that are on, or the old value when all are off.
int recomputeEnableFilter(int previous, bool popup, bool url, bool dialog, bool flying);

} // namespace tarnel
