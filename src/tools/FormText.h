#pragma once
#include <string>
#include <string_view>

namespace tarnel {

// How names and values taken from a page are written into the form-data file, and read back. A page
// chooses its element names and values, so nothing it sends may start a line, a key or a section of its
// own, nor take the place of the section's own keys.
class FormText {
  public:
    // The section's own keys, which no element name may overwrite.
    static constexpr std::string_view kFillPassword = "FormFillPwd";
    static constexpr std::string_view kAutoSubmit = "FormAutoSubmit";
    // The section used for every page (command "save as general").
    static constexpr std::string_view kGeneral = "General";

    // The key an element name is stored under: '%', '=', '[', ']', controls, a ';' or '#' first, blanks and
    // quotes at either end become %XX, and a name equal to one of the section's own keys has its first
    // byte escaped. Empty for an empty name.
    static std::string keyFor(std::string_view name);
    // The element name a key stands for.
    static std::string nameOf(std::string_view key);
    // True for the section's own keys (any case).
    static bool isReservedKey(std::string_view key);

    // A value as one line: backslash, CR, LF and other controls as backslash escapes; blanks and quotes at
    // either end and a first byte that would read as a sealed value as \xHH.
    static std::string escapeValue(std::string_view value);
    // Unknown escapes stay as they are, so values written without escapes read back unchanged.
    static std::string unescapeValue(std::string_view stored);

    // A page address as a section name: '[' and ']' percent-encoded, controls dropped.
    static std::string sectionFor(std::string_view address);
};

} // namespace tarnel
