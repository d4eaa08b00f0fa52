#pragma once
#include <string>
#include <string_view>

namespace tarnel::script {

// What escape() writes as a backslash escape; every other byte is copied as it is.
enum Escape : unsigned {
    kLineBreaks = 1u << 0,     // line feed and carriage return as \n and \r
    kDoubleQuote = 1u << 1,    // "
    kApostrophe = 1u << 2,     // '
    kBackslash = 1u << 3,      // the backslash itself
    kMarkup = 1u << 4,         // < and > as \u003c and \u003e: no "</script>" or "<!--" can appear
    kControls = 1u << 5,       // the other C0 controls and DEL as \u00XX
    kLineSeparators = 1u << 6, // U+2028 and U+2029, which end lines in older script parsers
};

// What a text needs inside a double-quoted string literal of a page script.
inline constexpr unsigned kStringLiteral =
    kLineBreaks | kDoubleQuote | kBackslash | kMarkup | kControls | kLineSeparators;

// text with the characters named by what escaped for script text.
std::string escape(std::string_view text, unsigned what);

} // namespace tarnel::script
