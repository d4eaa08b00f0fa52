#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace tarnel {

// The cryptography of the saved form data, on libsodium. Passwords are kept only as Argon2id verifier
// strings; values are sealed with XChaCha20-Poly1305 under a random data key, with their section and key
// bound as associated data, so a sealed value moved to another field does not open.
class FormCrypto {
  public:
    static constexpr size_t kKeySize = 32;
    // What sealed values start with; a plain value never does (FormText escapes its first byte).
    static constexpr std::string_view kSealedMark = "sealed1:";

    // How much work a password costs to check: the interactive cost for people, the least for tests.
    enum class Cost { Interactive, Least };

    // False when the library could not start (nothing here works then).
    static bool ready();

    // An Argon2id verifier string of the password (empty on failure).
    static std::string hashPassword(std::string_view password, Cost cost = Cost::Interactive);
    // Constant-time check of a password against a verifier string; false for anything that is not one.
    static bool verifyPassword(std::string_view verifier, std::string_view password);
    static bool isVerifier(std::string_view text);

    // A fresh random data key.
    static std::string newDataKey();

    // The value sealed for section and key: kSealedMark + base64 of nonce and ciphertext.
    static std::string seal(std::string_view dataKey, std::string_view section, std::string_view key,
                            std::string_view value);
    // The value back, or nothing when the text is not sealed, was changed, or belongs to another field.
    static std::optional<std::string> open(std::string_view dataKey, std::string_view section,
                                           std::string_view key, std::string_view sealed);
    static bool isSealed(std::string_view text) { return text.substr(0, kSealedMark.size()) == kSealedMark; }

    // The key file's text: the data key as is ("plain"), or wrapped under a key derived from the password.
    static std::string keyFileText(std::string_view dataKey, std::string_view password = {},
                                   Cost cost = Cost::Interactive);
    // True when the key file's text needs the password to give the key.
    static bool keyFileWrapped(std::string_view text);
    // The data key from a key file's text; nothing when it is damaged or the password is wrong.
    static std::optional<std::string> keyFromFile(std::string_view text, std::string_view password = {});

    // Wipes a secret held in a string.
    static void wipe(std::string& secret);

    static std::string toBase64(std::string_view bytes);
    static std::optional<std::string> fromBase64(std::string_view text);
};

} // namespace tarnel
