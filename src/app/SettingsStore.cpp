/*
 * Keeps one Value per setting key, indexed by the key's number and filled from the joined table's
 * defaults. Loading goes through assignFromFile, which records whether the file held the key and
 * checks integers against their rows. Every write path goes through put inside one
 * ProfileFile::edit, and put skips values still as stored. writeChanged compares against an
 * earlier copy so that only keys the options dialog changed are written.
 */
#include "app/SettingsStore.h"

#include "platform/IniDocument.h"
#include "platform/ProfileFile.h"

#include <iostream>
#include <optional>

namespace tarnel {

namespace {
// Keys run densely from 0, since the table join proves a row for each, so the enum value indexes
// the vectors directly.
size_t idx(SettingKey k) {
    return static_cast<size_t>(k);
}
} // namespace

// usedInstead is printed as an integer; only integer keys produce problems.
std::string describe(const SettingProblem& problem) {
    const SettingDef& def = settingDef(problem.key);
    return "[" + std::string(def.section) + "] " + def.name + "=" + problem.stored + ": " + problem.why +
           "; using " + std::to_string(problem.usedInstead);
}

// Sizing from the table makes every key a valid index; a fresh store has asStored false
// everywhere, so put writes any key it is handed.
SettingsStore::SettingsStore() {
    const auto table = allSettings();
    values_.resize(table.size());
    intDefaults_.resize(table.size());
    reported_.resize(table.size());
    for (const auto& def : table) {
        intDefaults_[idx(def.key)] = def.intDefault;
        values_[idx(def.key)] = Value{def.intDefault, def.strDefault};
    }
}

int SettingsStore::integer(SettingKey key) const {
    return values_[idx(key)].i;
}
const std::string& SettingsStore::text(SettingKey key) const {
    return values_[idx(key)].s;
}
// A change clears "as stored": the program now has a value of its own to store. Setting the value read
// (or the default that replaced an unusable text) again is no change.
void SettingsStore::set(SettingKey key, int value) {
    Value& v = values_[idx(key)];
    if (v.i != value)
        v.asStored = false;
    v.i = value;
}
void SettingsStore::set(SettingKey key, std::string value) {
    Value& v = values_[idx(key)];
    if (v.s != value)
        v.asStored = false;
    v.s = std::move(value);
}

// Changes only the fallback used by later loads; the current value stays until the key is read
// again.
void SettingsStore::setDefault(SettingKey key, int value) {
    intDefaults_[idx(key)] = value;
}
int SettingsStore::defaultInt(SettingKey key) const {
    return intDefaults_[idx(key)];
}

// SpeedSeed is read in hundredths, so 150 gives 1.5; 0 gives 1.0 rather than a zero factor.
double SettingsStore::speedSeedFactor() const {
    int seed = integer(SettingKey::SpeedSeed);
    return seed == 0 ? 1.0 : seed / 100.0;
}

void SettingsStore::assignFromFile(const IniDocument& file, const SettingDef& def) {
    Value& v = values_[idx(def.key)];
    const std::optional<std::string> stored = file.value(def.section, def.name);
    // Whatever the file holds stays as written until the program changes the value: its own spelling
    // (" 12", a number past 32 bits read wrapped), bytes in another encoding, or text the key cannot use.
    v.asStored = stored.has_value();
    if (def.isText()) {
        v.s = stored ? *stored : std::string(def.strDefault);
        return;
    }
    // The fallback comes from intDefaults_, so a value given to setDefault replaces the table
    // default here.
    const int fallback = intDefaults_[idx(def.key)];
    v.i = fallback;
    if (stored) {
        StoredInt checked = checkStoredInt(def, *stored);
        if (checked.ok) {
            v.i = checked.value;
        } else {
            // reported_ lives as long as the store, so a bad value read again in a later phase or
            // by reload is not reported twice.
            if (!reported_[idx(def.key)]) {
                reported_[idx(def.key)] = true;
                SettingProblem problem{def.key, *stored, std::move(checked.why), fallback};
                if (sink_)
                    sink_(problem);
                else
                    std::cerr << "Tarnel: " << describe(problem) << "\n";
            }
        }
    }
    // PageMax is narrowed after the check: 5 becomes 1 and -3 becomes 0, while asStored still
    // keeps the file's 5.
    if (def.key == SettingKey::PageMax)
        v.i = v.i > 0 ? 1 : 0;
}

// A key is assigned once per call when any of its read bits meets the mask; keys outside the mask
// keep their current values.
void SettingsStore::load(const ProfileFile& file, unsigned phaseMask) {
    // One look at the file for the whole phase.
    const auto doc = file.snapshot();
    for (const auto& def : allSettings())
        if (def.read & phaseMask)
            assignFromFile(*doc, def);
}

// Goes through the same checks as load, so an unusable value reported before is not reported
// again.
void SettingsStore::reload(const ProfileFile& file, SettingKey key) {
    assignFromFile(*file.snapshot(), settingDef(key));
}

void SettingsStore::put(IniDocument& doc, const SettingDef& def) const {
    const Value& v = values_[idx(def.key)];
    // Set by assignFromFile and cleared only by set, so hand-written text survives any save until
    // the program changes the value.
    if (v.asStored)
        return;
    if (!def.isText())
        doc.set(def.section, def.name, std::to_string(v.i));
    else if (ProfileFile::isStorable(v.s))
        doc.set(def.section, def.name, v.s);
}

// The callback always returns true; the result is the one edit reports.
bool SettingsStore::save(ProfileFile& file) const {
    return file.edit([this](IniDocument& doc) {
        for (const auto& def : allSettings())
            if (def.write & settings::kSave)
                put(doc, def);
        return true;
    });
}

// Keys still as stored are skipped by put even when named here.
bool SettingsStore::write(ProfileFile& file, std::span<const SettingKey> keys) const {
    return file.edit([&](IniDocument& doc) {
        for (SettingKey k : keys)
            put(doc, settingDef(k));
        return true;
    });
}

bool SettingsStore::writeChanged(ProfileFile& file, const SettingsStore& before) const {
    std::vector<SettingKey> changed;
    for (const auto& def : allSettings()) {
        // Text keys compare their strings and all other keys their integers.
        bool differs = def.isText() ? text(def.key) != before.text(def.key)
                                    : integer(def.key) != before.integer(def.key);
        if (differs)
            changed.push_back(def.key);
    }
    // With no differences the file is not touched and success is reported.
    return changed.empty() || write(file, changed);
}

// Bits 1, 2, 4 and 8 stand for popup, url, dialog and flying: popup and dialog on gives 5.
int recomputeEnableFilter(int previous, bool popup, bool url, bool dialog, bool flying) {
    int bits = (popup ? 1 : 0) | (url ? 2 : 0) | (dialog ? 4 : 0) | (flying ? 8 : 0);
    // With every filter off, the old set is kept.
    return bits ? bits : previous;
}

} // namespace tarnel
