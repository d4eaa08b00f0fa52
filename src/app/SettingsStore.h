#pragma once
#include "app/SettingsTable.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace tarnel {

class IniDocument;
class ProfileFile;

// A stored value the store could not use: the key took its default instead.
struct SettingProblem {
    SettingKey key;
    std::string stored;
    std::string why;
    int usedInstead;
};
// "[Settings] TabStyle=9: not one of the allowed values; using 1"
std::string describe(const SettingProblem& problem);

// The in-memory settings: one value per row of the key table. Copies are cheap, which is how a save on a
// worker thread gets its consistent snapshot.
//
// A stored integer that does not parse, or is not a value its key allows, is replaced by the default and
// reported once per key to the problem sink (standard error unless one is given). The file keeps the text
// the user wrote for any key until the program changes that value: the saves skip such keys, so a save
// neither replaces a hand edit with the default nor rewrites a value in the program's own spelling.
class SettingsStore {
  public:
    using ProblemSink = std::function<void(const SettingProblem&)>;

    SettingsStore();
    void setProblemSink(ProblemSink sink) { sink_ = std::move(sink); }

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
    // Writes the keys given (except those the program has not changed since the file gave them).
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
        bool asStored = false; // the file holds this key and the program has not changed it: not written back
    };
    void assignFromFile(const IniDocument& file, const SettingDef& def);
    void put(IniDocument& doc, const SettingDef& def) const;

    std::vector<Value> values_;
    std::vector<int> intDefaults_;
    std::vector<bool> reported_; // keys whose unusable value was reported this run
    ProblemSink sink_;
};

// "EnableFilter" as recomputed at exit: the set of filters that are on, or the old value when all are off.
int recomputeEnableFilter(int previous, bool popup, bool url, bool dialog, bool flying);

} // namespace tarnel
