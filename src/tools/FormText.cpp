/*
 * Turns page-supplied text into ini-file text in three ways: names become keys with %XX escapes,
 * values become one line with backslash escapes, and addresses become section names with
 * percent-encoded brackets. Every '%' that keyFor writes and every backslash that escapeValue
 * writes starts an escape. So nameOf(keyFor(n)) gives n back and unescapeValue(escapeValue(v))
 * gives v back. sectionFor drops controls and is not reversed.
 */
#include "tools/FormText.h"

#include "base/Ascii.h"
#include "tools/FormCrypto.h"

namespace tarnel {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// Bytes from 0x80 up are not controls, so UTF-8 text passes through unescaped.
bool isControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

bool isEdgeSpecial(char c) {
    return c == ' ' || c == '\t' || c == '"' || c == '\'';
}

using ascii::hexValue;

// '=' becomes "%3D" with '%' as lead, and "\x3D" with a backslash.
void appendHex(std::string& out, char lead, unsigned char c) {
    out += lead;
    if (lead == '\\')
        out += 'x';
    out += kHex[c >> 4];
    out += kHex[c & 15];
}

} // namespace

bool FormText::isReservedKey(std::string_view key) {
    return ascii::equalsNoCase(key, "formfillpwd") || ascii::equalsNoCase(key, "formautosubmit");
}

std::string FormText::keyFor(std::string_view name) {
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        // A one-byte name is both first and last.
        const bool edge = i == 0 || i + 1 == name.size();
        const bool escape = c == '%' || c == '=' || c == '[' || c == ']' || isControl(c) ||
                            (i == 0 && (c == ';' || c == '#')) || (edge && isEdgeSpecial(name[i])) ||
                            (i == 0 && isReservedKey(name));
        if (escape)
            appendHex(out, '%', c);
        else
            out += name[i];
    }
    return out;
}

std::string FormText::nameOf(std::string_view key) {
    std::string out;
    for (size_t i = 0; i < key.size(); ++i) {
        // A '%' not followed by two hex digits is copied as is.
        if (key[i] == '%' && i + 2 < key.size() && hexValue(key[i + 1]) >= 0 && hexValue(key[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(key[i + 1]) * 16 + hexValue(key[i + 2]));
            i += 2;
        } else {
            out += key[i];
        }
    }
    return out;
}

std::string FormText::escapeValue(std::string_view value) {
    std::string out;
    // For example, a plain "sealed1:x" is stored as "\x73ealed1:x", so isSealed no longer sees it.
    const bool looksSealed = FormCrypto::isSealed(value);
    for (size_t i = 0; i < value.size(); ++i) {
        const auto c = static_cast<unsigned char>(value[i]);
        const bool edge = i == 0 || i + 1 == value.size();
        if (c == '\\')
            out += "\\\\";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (isControl(c) || (edge && isEdgeSpecial(value[i])) || (i == 0 && looksSealed))
            appendHex(out, '\\', c);
        else
            out += value[i];
    }
    return out;
}

std::string FormText::unescapeValue(std::string_view stored) {
    std::string out;
    for (size_t i = 0; i < stored.size(); ++i) {
        // A trailing lone backslash is kept, and so (below) is one before an unknown letter. That
        // letter is then read on its own, so "\q" stays "\q".
        if (stored[i] != '\\' || i + 1 >= stored.size()) {
            out += stored[i];
            continue;
        }
        const char next = stored[i + 1];
        if (next == '\\') {
            out += '\\';
            ++i;
        } else if (next == 'r') {
            out += '\r';
            ++i;
        } else if (next == 'n') {
            out += '\n';
            ++i;
        } else if (next == 'x' && i + 3 < stored.size() && hexValue(stored[i + 2]) >= 0 &&
                   hexValue(stored[i + 3]) >= 0) {
            out += static_cast<char>(hexValue(stored[i + 2]) * 16 + hexValue(stored[i + 3]));
            i += 3;
        } else {
            out += '\\';
        }
    }
    return out;
}

std::string FormText::sectionFor(std::string_view address) {
    std::string out;
    for (char c : address) {
        if (c == '[')
            out += "%5B";
        else if (c == ']')
            out += "%5D";
        else if (!isControl(static_cast<unsigned char>(c)))
            out += c;
    }
    return out;
}

} // namespace tarnel
