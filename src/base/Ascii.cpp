/*
 * Implements the ASCII case and trim helpers. Each works on a copy and changes only A–Z, a–z or
 * the given blank bytes, so every other byte, UTF-8 included, comes back unchanged.
 */
#include "base/Ascii.h"

#include <algorithm>

namespace tarnel::ascii {

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = lower(c);
    return out;
}

// Only a is lowered, so "Http" matches "http", but nothing matches when lowerB is "HTTP".
bool equalsNoCase(std::string_view a, std::string_view lowerB) {
    return a.size() == lowerB.size() &&
           std::equal(a.begin(), a.end(), lowerB.begin(), [](char x, char y) { return lower(x) == y; });
}

std::string trim(std::string_view text, std::string_view blanks) {
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(blanks);
    return std::string(text.substr(first, last - first + 1));
}

} // namespace tarnel::ascii
