#include "app/SettingsStore.h"

#include "platform/ProfileFile.h"

namespace tarnel {

namespace {
size_t idx(SettingKey k) {
    return static_cast<size_t>(k);
}
} // namespace

SettingsStore::SettingsStore() {
    const auto table = allSettings();
    values_.resize(table.size());
    intDefaults_.resize(table.size());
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
void SettingsStore::set(SettingKey key, int value) {
    values_[idx(key)].i = value;
}
void SettingsStore::set(SettingKey key, std::string value) {
    values_[idx(key)].s = std::move(value);
}

void SettingsStore::setDefault(SettingKey key, int value) {
    intDefaults_[idx(key)] = value;
}
int SettingsStore::defaultInt(SettingKey key) const {
    return intDefaults_[idx(key)];
}

double SettingsStore::speedSeedFactor() const {
    int seed = integer(SettingKey::SpeedSeed);
    return seed == 0 ? 1.0 : seed / 100.0;
}

void SettingsStore::assignFromFile(const ProfileFile& file, const SettingDef& def) {
    Value& v = values_[idx(def.key)];
    if (def.type == SettingType::String) {
        v.s = file.readString(def.section, def.name, def.strDefault);
        return;
    }
    v.i = file.readInt(def.section, def.name, intDefaults_[idx(def.key)]);
    if (def.key == SettingKey::PageMax)
        v.i = v.i > 0 ? 1 : 0;
}

void SettingsStore::load(const ProfileFile& file, unsigned phaseMask) {
    for (const auto& def : allSettings())
        if (def.read & phaseMask)
            assignFromFile(file, def);
}

void SettingsStore::reload(const ProfileFile& file, SettingKey key) {
    assignFromFile(file, settingDef(key));
}

namespace {
void put(IniDocument& doc, const SettingDef& def, int i, const std::string& s) {
    if (def.type == SettingType::Int)
        doc.set(def.section, def.name, std::to_string(i));
    else if (ProfileFile::isStorable(s))
        doc.set(def.section, def.name, s);
}
} // namespace

bool SettingsStore::save(ProfileFile& file) const {
    return file.edit([this](IniDocument& doc) {
        for (const auto& def : allSettings())
            if (def.write & settings::kSave)
                put(doc, def, integer(def.key), text(def.key));
        return true;
    });
}

bool SettingsStore::write(ProfileFile& file, std::span<const SettingKey> keys) const {
    return file.edit([&](IniDocument& doc) {
        for (SettingKey k : keys)
            put(doc, settingDef(k), integer(k), text(k));
        return true;
    });
}

bool SettingsStore::writeChanged(ProfileFile& file, const SettingsStore& before) const {
    std::vector<SettingKey> changed;
    for (const auto& def : allSettings()) {
        bool differs = def.type == SettingType::Int ? integer(def.key) != before.integer(def.key)
                                                    : text(def.key) != before.text(def.key);
        if (differs)
            changed.push_back(def.key);
    }
    return changed.empty() || write(file, changed);
}

int recomputeEnableFilter(int previous, bool popup, bool url, bool dialog, bool flying) {
    int bits = (popup ? 1 : 0) | (url ? 2 : 0) | (dialog ? 4 : 0) | (flying ? 8 : 0);
    return bits ? bits : previous;
}

} // namespace tarnel
