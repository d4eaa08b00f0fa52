/*
 * Parses and formats interface locale names. parse checks the shape of a trimmed name and
 * normalises its case, choose falls back to zh_CN, and the three name methods join language and
 * region in different ways.
 */
#include "lang/InterfaceLocale.h"

#include "base/Ascii.h"

namespace tarnel {

namespace {

bool allOf(std::string_view text, bool (*test)(char)) {
    for (char c : text)
        if (!test(c))
            return false;
    return true;
}

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

} // namespace

InterfaceLocale InterfaceLocale::builtin() {
    return InterfaceLocale("zh", "CN");
}

std::optional<InterfaceLocale> InterfaceLocale::parse(std::string_view name) {
    // For " PT-br\t", the trim and the first '_' or '-' give language "PT" and region "br", which
    // are stored as "pt" and "BR". Only the first mark splits, so "en-US-x" leaves region "US-x",
    // which is refused.
    name = trimmed(name);
    const std::size_t mark = name.find_first_of("_-");
    const std::string_view language = name.substr(0, mark);
    const std::string_view region =
        mark == std::string_view::npos ? std::string_view() : name.substr(mark + 1);
    if (language.size() < 2 || language.size() > 3 || !allOf(language, isAsciiLetter))
        return std::nullopt;
    // A mark with nothing after it, as in "zh_", is refused rather than read as no region.
    if (mark != std::string_view::npos) {
        const bool letters = region.size() == 2 && allOf(region, isAsciiLetter);
        const bool digits = region.size() == 3 && allOf(region, isAsciiDigit);
        if (!letters && !digits)
            return std::nullopt;
    }
    return InterfaceLocale(ascii::lower(language), ascii::upper(region));
}

InterfaceLocale InterfaceLocale::choose(std::string_view named) {
    if (auto locale = parse(named))
        return *locale;
    return builtin();
}

std::string InterfaceLocale::posixName() const {
    return region_.empty() ? language_ : language_ + "_" + region_;
}

std::string InterfaceLocale::bcp47Name() const {
    return region_.empty() ? language_ : language_ + "-" + region_;
}

// Without a region only the language is sent, e.g. "en".
std::string InterfaceLocale::acceptLanguage() const {
    return region_.empty() ? language_ : bcp47Name() + "," + language_;
}

} // namespace tarnel
