#pragma once
#include <string>
#include <string_view>

namespace tarnel::ascii {

// Case and blanks by ASCII only: names, schemes, keys and list entries compare the same whatever the
// locale, and bytes of UTF-8 text pass through untouched.

constexpr char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The value of a hexadecimal digit, -1 for any other character.
constexpr int hexValue(char c) {
    return c >= '0' && c <= '9'   ? c - '0'
           : c >= 'a' && c <= 'f' ? c - 'a' + 10
           : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                  : -1;
}

std::string lower(std::string_view text);
std::string upper(std::string_view text);

// a equals lowerB ignoring the case of a; lowerB is already lower case.
bool equalsNoCase(std::string_view a, std::string_view lowerB);

// What isspace() finds in the C locale.
inline constexpr std::string_view kSpaces = " \t\n\v\f\r";
// Space and tab: the blanks of a one-line text.
inline constexpr std::string_view kBlanks = " \t";

// text without the given blanks at either end.
std::string trim(std::string_view text, std::string_view blanks = kSpaces);

} // namespace tarnel::ascii
