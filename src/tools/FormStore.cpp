/*
 * Keeps form values in a ProfileFile and the data key in a key file beside it. The key is held in
 * dataKey_ once ensureKey() or unlock() opens or makes it, and it is wiped on destruction.
 * masterRequired_ stops ensureKey() from using a plain key; unlock() and changeMasterPassword()
 * lift it briefly before wrapping. Values go in through storedFor (sealed or escaped) and come out
 * through readable (opened, letter-decoded or unescaped).
 */
#include "tools/FormStore.h"

#include "tools/FormText.h"
#include "tools/LegacyItemCode.h"

#include <sodium.h>

namespace tarnel {

namespace fs = std::filesystem;

// keyFile_ is fixed here from the data file's path. cost_ sets the work both for fill-password
// verifiers and for wrapping the key.
FormStore::FormStore(fs::path file, FormCrypto::Cost cost)
    : ini_(file), keyFile_(keyFileFor(file)), cost_(cost) {}

FormStore::~FormStore() {
    FormCrypto::wipe(dataKey_);
}

fs::path FormStore::keyFileFor(const fs::path& file) {
    return file.parent_path() / "FormData.key";
}

// Errors go to ec and are dropped, so a failed permission change never fails the write before it.
void FormStore::restrict() const {
    std::error_code ec;
    fs::permissions(ini_.path(), fs::perms::owner_read | fs::perms::owner_write, ec);
}

std::vector<std::string> FormStore::sections() const {
    return ini_.snapshot()->sectionNames();
}

// Nothing here filters out the section's own keys, so a section holding only FormAutoSubmit still
// counts as having content.
bool FormStore::hasContent(std::string_view section) const {
    return !ini_.keys(section).empty();
}

std::optional<FormSection::Choice> FormStore::chooseForFill(std::string_view address) const {
    return FormSection::choose(address, sections(), [this](const std::string& s) { return hasContent(s); });
}

// --- the data key ---

bool FormStore::locked() const {
    // A held key counts only while its file still exists; once the file is removed, the store is
    // judged from the file again.
    std::error_code ec;
    if (!dataKey_.empty() && fs::exists(keyFile_, ec))
        return false;
    bool ok = false;
    const std::string text = readWholeFile(keyFile_, &ok);
    // A missing or unreadable file is locked only when a master password is required. A readable
    // file is also locked when it is wrapped.
    return ok ? FormCrypto::keyFileWrapped(text) || masterRequired_ : masterRequired_;
}

bool FormStore::writeKeyFile(const std::string& text) {
    if (text.empty())
        return false;
    // A new file is made 0600; one made otherwise is narrowed first, before the key goes in.
    std::error_code ec;
    if (fs::exists(keyFile_, ec))
        fs::permissions(keyFile_, fs::perms::owner_read | fs::perms::owner_write, ec);
    return writeFileAtomic(keyFile_, text);
}

bool FormStore::ensureKey() {
    std::error_code ec;
    if (!dataKey_.empty() && fs::exists(keyFile_, ec))
        return true;
    // Dropping the held key first means a key whose file has gone is never used again, even when
    // the steps below fail.
    FormCrypto::wipe(dataKey_);
    bool ok = false;
    const std::string text = readWholeFile(keyFile_, &ok);
    // While a master password is required, even a plain key file is refused.
    if (masterRequired_)
        return false;
    if (ok) {
        if (FormCrypto::keyFileWrapped(text))
            return false;
        if (auto key = FormCrypto::keyFromFile(text)) {
            dataKey_ = std::move(*key);
            return true;
        }
        // A damaged key file: its values are lost either way; a new key keeps new saves readable.
    }
    // Reached for a missing, unreadable or damaged file. The key is kept only once its file is
    // written, so dataKey_ never holds a key that the file lacks.
    std::string key = FormCrypto::newDataKey();
    if (key.empty() || !writeKeyFile(FormCrypto::keyFileText(key)))
        return false;
    dataKey_ = std::move(key);
    return true;
}

bool FormStore::unlock(std::string_view masterPassword) {
    bool ok = false;
    const std::string text = readWholeFile(keyFile_, &ok);
    if (ok && FormCrypto::keyFileWrapped(text)) {
        auto key = FormCrypto::keyFromFile(text, masterPassword);
        if (!key)
            return false;
        FormCrypto::wipe(dataKey_);
        dataKey_ = std::move(*key);
        return true;
    }
    // No key yet, or one kept in the clear: from now on it is kept under the master password.
    const bool required = masterRequired_;
    // masterRequired_ is lifted only for this ensureKey call, so it may open or make the plain
    // key, and is restored whatever happens. rewrapKey then writes the key wrapped.
    masterRequired_ = false;
    const bool opened = ensureKey();
    masterRequired_ = required;
    return opened && rewrapKey(masterPassword);
}

bool FormStore::changeMasterPassword(std::string_view masterPassword) {
    std::error_code ec;
    // Without an open key whose file exists, the key is opened or made as in unlock(). A wrapped
    // file makes ensureKey fail, and so makes this fail too.
    if (dataKey_.empty() || !fs::exists(keyFile_, ec)) {
        const bool required = masterRequired_;
        masterRequired_ = false;
        const bool opened = ensureKey();
        masterRequired_ = required;
        if (!opened)
            return false;
    }
    return rewrapKey(masterPassword);
}

bool FormStore::rewrapKey(std::string_view masterPassword) {
    if (dataKey_.empty())
        return false;
    return writeKeyFile(FormCrypto::keyFileText(dataKey_, masterPassword, cost_));
}

// --- values ---

std::string FormStore::storedFor(std::string_view section, std::string_view key, std::string_view value,
                                 bool seal) const {
    // Sealing binds the section and key, so reads must pass the same stored key, not the element
    // name.
    if (seal)
        return FormCrypto::seal(dataKey_, section, key, value);
    return FormText::escapeValue(value);
}

bool FormStore::save(std::string_view section, const std::vector<FormWalk::Entry>& entries, bool replace,
                     bool seal) {
    if (section.empty() || (seal && dataKey_.empty()))
        return false;
    // Nothing to store and nothing to remove: the file is not made for it.
    if (entries.empty() && (!replace || !ini_.snapshot()->hasSection(section)))
        return true;
    const bool ok = ini_.edit([&](IniDocument& doc) {
        // With replace the section goes first, so names absent from entries do not survive.
        if (replace)
            doc.removeSection(section);
        for (const FormWalk::Entry& e : entries) {
            const std::string key = FormText::keyFor(e.name);
            if (key.empty())
                continue;
            const std::string stored = storedFor(section, key, e.value, seal);
            if (stored.empty() && seal)
                return false;
            doc.set(section, key, stored);
        }
        return true;
    });
    restrict();
    return ok;
}

std::optional<std::string> FormStore::readable(std::string_view section, std::string_view key,
                                               const std::string& raw, bool legacyLetters) const {
    // Sealed text is tested first; with no key held it reads as nothing, not as the raw text.
    // Letter-decoded text is unescaped as well.
    if (FormCrypto::isSealed(raw)) {
        if (dataKey_.empty())
            return std::nullopt;
        return FormCrypto::open(dataKey_, section, key, raw);
    }
    if (legacyLetters && LegacyItemCode::looksEncoded(raw))
        return FormText::unescapeValue(LegacyItemCode::decode(raw, LegacyItemCode::kValueKey));
    return FormText::unescapeValue(raw);
}

std::optional<std::string> FormStore::value(std::string_view section, std::string_view name,
                                            bool legacyLetters) const {
    const std::string key = FormText::keyFor(name);
    if (key.empty())
        return std::nullopt;
    const std::string raw = ini_.readString(section, key);
    // An empty stored value reads as absent, so a value saved empty comes back as nothing.
    if (raw.empty())
        return std::nullopt;
    return readable(section, key, raw, legacyLetters);
}

std::vector<FormStore::Item> FormStore::items(std::string_view section, bool legacyLetters) const {
    std::vector<Item> out;
    const auto doc = ini_.snapshot();
    for (const std::string& key : doc->keys(section)) {
        // Unreadable values stay in the list, with readable false and an empty value.
        if (FormText::isReservedKey(key))
            continue;
        const auto value = readable(section, key, doc->value(section, key).value_or(""), legacyLetters);
        out.push_back({key, FormText::nameOf(key), value.value_or(""), value.has_value()});
    }
    return out;
}

bool FormStore::setItem(std::string_view section, std::string_view key, std::string_view value, bool seal) {
    if (seal && dataKey_.empty())
        return false;
    // The key is used as given (a stored key, as items() lists it) and is not passed through
    // keyFor.
    const std::string stored = storedFor(section, key, value, seal);
    const bool ok = ini_.edit([&](IniDocument& doc) {
        doc.set(section, key, stored);
        return true;
    });
    restrict();
    return ok;
}

bool FormStore::upgradeValues(bool seal, bool legacyLetters) {
    if (seal && dataKey_.empty())
        return false;
    // A read-only scan comes first, so a file that needs no change is not rewritten. The edit then
    // repeats the test on the document it changes.
    const auto doc = ini_.snapshot();
    bool needed = false;
    for (const std::string& section : doc->sectionNames())
        for (const std::string& key : doc->keys(section)) {
            const std::string raw = doc->value(section, key).value_or("");
            if (!FormText::isReservedKey(key) && !raw.empty() && !FormCrypto::isSealed(raw) &&
                (seal || (legacyLetters && LegacyItemCode::looksEncoded(raw))))
                needed = true;
        }
    if (!needed)
        return true;
    const bool ok = ini_.edit([&](IniDocument& edit) {
        for (const std::string& section : edit.sectionNames())
            for (const std::string& key : edit.keys(section)) {
                const std::string raw = edit.value(section, key).value_or("");
                if (FormText::isReservedKey(key) || raw.empty() || FormCrypto::isSealed(raw))
                    continue;
                const bool letters = legacyLetters && LegacyItemCode::looksEncoded(raw);
                if (!seal && !letters)
                    continue;
                // Without seal, only letter-encoded values get here; they are stored decoded and
                // re-escaped. With seal, every unsealed value is read to plain text and then
                // sealed.
                const auto plain = readable(section, key, raw, legacyLetters);
                const std::string stored = storedFor(section, key, plain.value_or(""), seal);
                if (stored.empty() && seal)
                    return false;
                edit.set(section, key, stored);
            }
        return true;
    });
    restrict();
    return ok;
}

// --- the section's own keys ---

bool FormStore::autoSubmit(std::string_view section) const {
    // Only the first character counts: "1" or "10" is on, while empty, "0" or anything else is
    // off.
    return ini_.readString(section, FormText::kAutoSubmit).substr(0, 1) == "1";
}

bool FormStore::setAutoSubmit(std::string_view section, bool on) {
    const bool ok = ini_.writeString(section, FormText::kAutoSubmit, on ? "1" : "0");
    restrict();
    return ok;
}

bool FormStore::hasFillPassword(std::string_view section) const {
    return !ini_.readString(section, FormText::kFillPassword).empty();
}

bool FormStore::setFillPassword(std::string_view section, std::string_view password) {
    // An empty password stores an empty value, which hasFillPassword and checkFillPassword treat
    // as no guard. A failed hash leaves the file untouched.
    const std::string stored = password.empty() ? std::string() : hashPassword(password);
    if (!password.empty() && stored.empty())
        return false;
    const bool ok = ini_.writeString(section, FormText::kFillPassword, stored);
    restrict();
    return ok;
}

bool FormStore::checkFillPassword(std::string_view section, std::string_view password) {
    const std::string stored = ini_.readString(section, FormText::kFillPassword);
    if (stored.empty())
        return true;
    switch (checkPassword(stored, password)) {
    case PasswordCheck::Wrong:
        return false;
    case PasswordCheck::RightButOld:
        // The old encoding is replaced by a verifier. The result of that write does not change the
        // answer.
        setFillPassword(section, password);
        return true;
    case PasswordCheck::Right:
        return true;
    }
    return false;
}

bool FormStore::deleteSection(std::string_view section) {
    const bool ok = ini_.deleteSection(section);
    restrict();
    return ok;
}

FormStore::PasswordCheck FormStore::checkPassword(std::string_view stored, std::string_view typed) {
    // A verifier is checked by FormCrypto. Otherwise only the older letter encoding is tried: the
    // typed password is encoded and compared with sodium_memcmp once the lengths agree. Anything
    // else is Wrong.
    if (FormCrypto::isVerifier(stored))
        return FormCrypto::verifyPassword(stored, typed) ? PasswordCheck::Right : PasswordCheck::Wrong;
    if (!LegacyItemCode::looksEncoded(stored))
        return PasswordCheck::Wrong;
    const std::string encoded = LegacyItemCode::encode(typed, LegacyItemCode::kPasswordKey);
    if (encoded.size() != stored.size() || sodium_memcmp(encoded.data(), stored.data(), encoded.size()) != 0)
        return PasswordCheck::Wrong;
    return PasswordCheck::RightButOld;
}

} // namespace tarnel
