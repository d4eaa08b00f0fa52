/*
 * Builds suggested file names from typed text, with no window involved.
 */
#include "frame/InputText.h"

namespace tarnel {

namespace {
constexpr std::string_view kNotInFileName = "\\/:*?\"<>|\r\n";
} // namespace

std::string InputText::suggestedFileName(std::string_view text) {
    std::string name;
    const std::size_t stop = text.find_first_of(kNotInFileName);
    // npos also lands here, so text with no forbidden character is kept whole, and empty text
    // gives an empty name.
    if (stop != 0) {
        name = std::string(text.substr(0, stop));
    } else {
        name = std::string(text);
        for (char& c : name)
            if (kNotInFileName.find(c) != std::string_view::npos)
                c = '_';
    }
    if (name.size() > kMaxNameBytes) {
        std::size_t cut = kMaxNameBytes;
        // Back to the first byte of a UTF-8 sequence.
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        name.resize(cut);
    }
    return name;
}

} // namespace tarnel
