#include "base/ScriptText.h"

#include <cstdio>

namespace tarnel::script {

std::string escape(std::string_view text, unsigned what) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::string_view rest = text.substr(i);
        if ((what & kLineSeparators) &&
            (rest.starts_with("\xE2\x80\xA8") || rest.starts_with("\xE2\x80\xA9"))) {
            out += rest[2] == '\xA8' ? "\\u2028" : "\\u2029";
            i += 2;
            continue;
        }
        const char* escaped = nullptr;
        switch (c) {
        case '\n':
            escaped = (what & kLineBreaks) ? "\\n" : nullptr;
            break;
        case '\r':
            escaped = (what & kLineBreaks) ? "\\r" : nullptr;
            break;
        case '"':
            escaped = (what & kDoubleQuote) ? "\\\"" : nullptr;
            break;
        case '\'':
            escaped = (what & kApostrophe) ? "\\'" : nullptr;
            break;
        case '\\':
            escaped = (what & kBackslash) ? "\\\\" : nullptr;
            break;
        case '<':
            escaped = (what & kMarkup) ? "\\u003c" : nullptr;
            break;
        case '>':
            escaped = (what & kMarkup) ? "\\u003e" : nullptr;
            break;
        default:
            break;
        }
        if (escaped) {
            out += escaped;
        } else if ((what & kControls) && (c < 0x20 || c == 0x7f) && c != '\n' && c != '\r') {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

} // namespace tarnel::script
