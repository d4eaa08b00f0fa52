/*
 * Converts between bytes and a text of two letters per byte. Each byte is XORed with the key byte
 * at its position modulo 8, then its high and low nibbles become letters counted from 'A'. decode
 * reverses both steps, and looksEncoded checks for the shape encode produces.
 */
#include "tools/LegacyItemCode.h"

namespace tarnel {

std::string LegacyItemCode::encode(std::string_view text, std::string_view key) {
    std::string out;
    out.reserve(text.size() * 2);
    for (size_t i = 0; i < text.size(); ++i) {
        // key must hold at least 8 bytes; a XORed byte of 0x4A is written as "EK".
        const auto a = static_cast<unsigned char>(static_cast<unsigned char>(text[i]) ^
                                                  static_cast<unsigned char>(key[i % 8]));
        out += static_cast<char>('A' + (a >> 4));
        out += static_cast<char>('A' + (a & 15));
    }
    return out;
}

std::string LegacyItemCode::decode(std::string_view text, std::string_view key) {
    const auto value = [](char c) { return c < 'A' || c > 'Q' ? 0 : c - 'A'; };
    std::string out;
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        const int b = ((value(text[i]) * 16) | value(text[i + 1])) & 0xFF;
        out += static_cast<char>(b ^ static_cast<unsigned char>(key[out.size() % 8]));
    }
    return out;
}

bool LegacyItemCode::looksEncoded(std::string_view text) {
    if (text.empty() || text.size() % 2 != 0)
        return false;
    for (char c : text)
        if (c < 'A' || c > 'P')
            return false;
    return true;
}

} // namespace tarnel
