#pragma once
#include "platform/ProfileFile.h"
#include "tools/FormCrypto.h"
#include "tools/FormSection.h"
#include "tools/FormWalk.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

// The form-data file ("FormData.ini": a section per page address and "General") and the key its sealed
// values open with ("FormData.key" beside it, kept wrapped under the master password when one is set).
// Both files are written atomically with mode 0600. The data key, once opened, is held for the run.
class FormStore {
  public:
    explicit FormStore(std::filesystem::path file, FormCrypto::Cost cost = FormCrypto::Cost::Interactive);
    ~FormStore();
    FormStore(const FormStore&) = delete;
    FormStore& operator=(const FormStore&) = delete;

    static std::filesystem::path keyFileFor(const std::filesystem::path& file);
    const std::filesystem::path& file() const { return ini_.path(); }
    const std::filesystem::path& keyFile() const { return keyFile_; }

    // Sections in file order, and whether one holds any key.
    std::vector<std::string> sections() const;
    bool hasContent(std::string_view section) const;
    std::optional<FormSection::Choice> chooseForFill(std::string_view address) const;

    // --- the data key ---
    // While a master password is set, the key is never kept in the clear: only unlock() opens or makes it.
    void setMasterRequired(bool required) { masterRequired_ = required; }
    // True while sealed values cannot be read or written without the master password.
    bool locked() const;
    // Opens the key with the master password (creating it, or wrapping a plain one, when needed); false
    // for a wrong password.
    bool unlock(std::string_view masterPassword);
    // Opens a key kept without a password, or makes one; false while the key needs the master password. A key
    // file removed meanwhile (form data cleaned) is not used any more.
    bool ensureKey();
    // Keeps the data key under a new master password (empty: in the clear, in the 0600 key file), making
    // the key when there is none. False while the key is wrapped and not open.
    bool changeMasterPassword(std::string_view masterPassword);

    // --- values ---
    // Replaces (replace) or extends the section with the entries; values are sealed when seal is on (the
    // key must be open). False when nothing could be written.
    bool save(std::string_view section, const std::vector<FormWalk::Entry>& entries, bool replace, bool seal);
    // The value kept under an element name; nothing when absent or unreadable (sealed while locked, or
    // changed). legacyLetters: an unsealed value in the older letter encoding is decoded.
    std::optional<std::string> value(std::string_view section, std::string_view name,
                                     bool legacyLetters) const;

    struct Item {
        std::string key;   // as stored
        std::string name;  // the element name it stands for
        std::string value; // readable form; empty when unreadable
        bool readable = true;
    };
    // The keys of a section except its own (fill password, auto-submit), in file order.
    std::vector<Item> items(std::string_view section, bool legacyLetters) const;
    bool setItem(std::string_view section, std::string_view key, std::string_view value, bool seal);

    // Seals every unsealed value (seal on) and turns values in the older letter encoding into the current
    // form; returns false when a write failed.
    bool upgradeValues(bool seal, bool legacyLetters);

    // --- the section's own keys ---
    bool autoSubmit(std::string_view section) const;
    bool setAutoSubmit(std::string_view section, bool on);
    bool hasFillPassword(std::string_view section) const;
    // An empty password removes the guard.
    bool setFillPassword(std::string_view section, std::string_view password);
    // True when the section is unguarded or the password is its own; an older letter-encoded password that
    // matches is replaced by a verifier.
    bool checkFillPassword(std::string_view section, std::string_view password);

    bool deleteSection(std::string_view section);

    // A master password kept as text: a verifier, or the older letter encoding.
    enum class PasswordCheck { Wrong, Right, RightButOld };
    static PasswordCheck checkPassword(std::string_view stored, std::string_view typed);
    std::string hashPassword(std::string_view password) const {
        return FormCrypto::hashPassword(password, cost_);
    }

  private:
    bool writeKeyFile(const std::string& text);
    bool rewrapKey(std::string_view masterPassword);
    void restrict() const;
    std::string storedFor(std::string_view section, std::string_view key, std::string_view value,
                          bool seal) const;
    std::optional<std::string> readable(std::string_view section, std::string_view key,
                                        const std::string& raw, bool legacyLetters) const;

    ProfileFile ini_;
    std::filesystem::path keyFile_;
    FormCrypto::Cost cost_;
    std::string dataKey_;
    bool masterRequired_ = false;
};

} // namespace tarnel
