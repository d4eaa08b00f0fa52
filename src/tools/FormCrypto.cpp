/*
 * Protects stored form data with libsodium: Argon2id password verifiers, and XChaCha20-Poly1305
 * sealing of each value under a random data key, bound to its section and key name. A key file
 * stores that data key either plainly or wrapped under a key derived from a password, with the
 * salt and cost needed to derive it again. Every public call first checks ready, and seal, open
 * and the key-file functions build on one another and on the base64 helpers.
 */
#include "tools/FormCrypto.h"

#include <sodium.h>

#include <sstream>
#include <vector>

namespace tarnel {

namespace {

// The associated data for the wrapped data key, used as its section together with the key name
// "key".
constexpr std::string_view kWrapAd = "tarnel form data key";

// Lower-cases both names and joins them with a NUL. A value then opens only under the same section
// and key, and ("ab","c") stays distinct from ("a","bc").
std::string associatedData(std::string_view section, std::string_view key) {
    // Names match without regard to ASCII case in the file, so they are bound the same way.
    std::string ad;
    for (char c : section)
        ad += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    ad += '\0';
    for (char c : key)
        ad += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return ad;
}

const unsigned char* bytes(std::string_view s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

// Returns the value of the first line that starts with name followed directly by '='. The name
// match is case-sensitive. A trailing CR is dropped, so "kind=plain\r" gives "plain".
std::optional<std::string> lineValue(std::string_view text, std::string_view name) {
    std::istringstream in{std::string(text)};
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() > name.size() && line.compare(0, name.size(), name) == 0 && line[name.size()] == '=')
            return line.substr(name.size() + 1);
    }
    return std::nullopt;
}

} // namespace

bool FormCrypto::ready() {
    // sodium_init runs once. Its result is kept in a function-local static.
    static const bool ok = sodium_init() >= 0;
    return ok;
}

std::string FormCrypto::hashPassword(std::string_view password, Cost cost) {
    if (!ready())
        return {};
    char out[crypto_pwhash_STRBYTES];
    const bool least = cost == Cost::Least;
    // Least uses the library's minimum cost, anything else the interactive cost. Failure gives an
    // empty string.
    if (crypto_pwhash_str(out, password.data(), password.size(),
                          least ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          least ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    return out;
}

bool FormCrypto::isVerifier(std::string_view text) {
    // A verifier must also fit the STRBYTES buffer together with its terminator.
    return text.substr(0, 10) == "$argon2id$" && text.size() < crypto_pwhash_STRBYTES;
}

bool FormCrypto::verifyPassword(std::string_view verifier, std::string_view password) {
    if (!ready() || !isVerifier(verifier))
        return false;
    const std::string v(verifier); // the library wants a terminated string
    return crypto_pwhash_str_verify(v.c_str(), password.data(), password.size()) == 0;
}

std::string FormCrypto::newDataKey() {
    if (!ready())
        return {};
    std::string key(kKeySize, '\0');
    crypto_aead_xchacha20poly1305_ietf_keygen(reinterpret_cast<unsigned char*>(key.data()));
    return key;
}

std::string FormCrypto::seal(std::string_view dataKey, std::string_view section, std::string_view key,
                             std::string_view value) {
    if (!ready() || dataKey.size() != kKeySize)
        return {};
    const std::string ad = associatedData(section, key);
    // The layout is nonce, then ciphertext, then tag. A fresh random nonce is used for each seal,
    // so the same value seals differently every time.
    std::string out(crypto_aead_xchacha20poly1305_ietf_NPUBBYTES + value.size() +
                        crypto_aead_xchacha20poly1305_ietf_ABYTES,
                    '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(out.data());
    randombytes_buf(nonce, crypto_aead_xchacha20poly1305_ietf_NPUBBYTES);
    unsigned long long written = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(nonce + crypto_aead_xchacha20poly1305_ietf_NPUBBYTES, &written,
                                               bytes(value), value.size(), bytes(ad), ad.size(), nullptr,
                                               nonce, bytes(dataKey));
    out.resize(crypto_aead_xchacha20poly1305_ietf_NPUBBYTES + written);
    // The result is the mark followed by URL-safe base64 without padding. open strips the same
    // mark.
    return std::string(kSealedMark) + toBase64(out);
}

std::optional<std::string> FormCrypto::open(std::string_view dataKey, std::string_view section,
                                            std::string_view key, std::string_view sealed) {
    if (!ready() || dataKey.size() != kKeySize || !isSealed(sealed))
        return std::nullopt;
    const auto raw = fromBase64(sealed.substr(kSealedMark.size()));
    constexpr size_t nonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
    // Input too short to hold a nonce and a tag is rejected before decryption.
    if (!raw || raw->size() < nonceSize + crypto_aead_xchacha20poly1305_ietf_ABYTES)
        return std::nullopt;
    const std::string ad = associatedData(section, key);
    std::string plain(raw->size() - nonceSize, '\0');
    unsigned long long length = 0;
    // Fails when the key, the section, the key name or any byte of the sealed value differs.
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char*>(plain.data()), &length,
                                                   nullptr, bytes(*raw) + nonceSize, raw->size() - nonceSize,
                                                   bytes(ad), ad.size(), bytes(*raw), bytes(dataKey)) != 0)
        return std::nullopt;
    plain.resize(length);
    return plain;
}

std::string FormCrypto::keyFileText(std::string_view dataKey, std::string_view password, Cost cost) {
    if (!ready() || dataKey.size() != kKeySize)
        return {};
    // Without a password the data key is stored only base64-encoded.
    if (password.empty())
        return "kind=plain\nkey=" + toBase64(dataKey) + "\n";
    const bool least = cost == Cost::Least;
    const unsigned long long ops = least ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const size_t mem = least ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    std::string salt(crypto_pwhash_SALTBYTES, '\0');
    // A fresh salt is drawn for each key file. It is written out with ops and mem, so keyFromFile
    // can derive the same wrapping key.
    randombytes_buf(salt.data(), salt.size());
    std::string wrapKey(kKeySize, '\0');
    if (crypto_pwhash(reinterpret_cast<unsigned char*>(wrapKey.data()), wrapKey.size(), password.data(),
                      password.size(), bytes(salt), ops, mem, crypto_pwhash_ALG_ARGON2ID13) != 0)
        return {};
    std::string sealed = seal(wrapKey, kWrapAd, "key", dataKey);
    // The wrapping key is wiped as soon as it is used.
    wipe(wrapKey);
    std::ostringstream out;
    out << "kind=wrapped\nops=" << ops << "\nmem=" << mem << "\nsalt=" << toBase64(salt) << "\nkey=" << sealed
        << "\n";
    return out.str();
}

bool FormCrypto::keyFileWrapped(std::string_view text) {
    return lineValue(text, "kind").value_or("") == "wrapped";
}

std::optional<std::string> FormCrypto::keyFromFile(std::string_view text, std::string_view password) {
    if (!ready())
        return std::nullopt;
    const auto kind = lineValue(text, "kind");
    const auto key = lineValue(text, "key");
    if (!kind || !key)
        return std::nullopt;
    // A plain key file needs no password, and the password is ignored.
    if (*kind == "plain") {
        auto raw = fromBase64(*key);
        if (!raw || raw->size() != kKeySize)
            return std::nullopt;
        return raw;
    }
    if (*kind != "wrapped")
        return std::nullopt;
    const auto salt = fromBase64(lineValue(text, "salt").value_or(""));
    unsigned long long ops = 0;
    size_t mem = 0;
    try {
        // stoull throws on text that is not a number. A missing line becomes 0, which the range
        // check below refuses.
        ops = std::stoull(lineValue(text, "ops").value_or("0"));
        mem = static_cast<size_t>(std::stoull(lineValue(text, "mem").value_or("0")));
    } catch (...) {
        return std::nullopt;
    }
    // Refuse costs outside the library's range or beyond what an interactive check would take a few times.
    if (!salt || salt->size() != crypto_pwhash_SALTBYTES || ops < crypto_pwhash_OPSLIMIT_MIN ||
        ops > crypto_pwhash_OPSLIMIT_MODERATE || mem < crypto_pwhash_MEMLIMIT_MIN ||
        mem > crypto_pwhash_MEMLIMIT_MODERATE)
        return std::nullopt;
    std::string wrapKey(kKeySize, '\0');
    if (crypto_pwhash(reinterpret_cast<unsigned char*>(wrapKey.data()), wrapKey.size(), password.data(),
                      password.size(), bytes(*salt), ops, mem, crypto_pwhash_ALG_ARGON2ID13) != 0)
        return std::nullopt;
    auto dataKey = open(wrapKey, kWrapAd, "key", *key);
    wipe(wrapKey);
    // An opened key of the wrong size is refused like a failed open.
    if (dataKey && dataKey->size() != kKeySize)
        return std::nullopt;
    return dataKey;
}

void FormCrypto::wipe(std::string& secret) {
    // sodium_memzero zeroes the bytes before the string is cleared.
    if (!secret.empty())
        sodium_memzero(secret.data(), secret.size());
    secret.clear();
}

std::string FormCrypto::toBase64(std::string_view raw) {
    constexpr int variant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
    // ENCODED_LEN includes the terminating NUL, which is why out.data() can be read as a C string.
    std::vector<char> out(sodium_base64_ENCODED_LEN(raw.size(), variant));
    sodium_bin2base64(out.data(), out.size(), bytes(raw), raw.size(), variant);
    return out.data();
}

std::optional<std::string> FormCrypto::fromBase64(std::string_view text) {
    if (!ready())
        return std::nullopt;
    // Decoded bytes never outnumber the text, so a buffer of text.size() is enough. With no
    // characters to ignore, any stray character fails.
    std::string out(text.size(), '\0');
    size_t length = 0;
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(),
                          nullptr, &length, nullptr, sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0)
        return std::nullopt;
    out.resize(length);
    return out;
}

} // namespace tarnel
