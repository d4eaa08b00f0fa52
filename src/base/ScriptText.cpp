#include "base/ScriptText.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace tarnel::script {

namespace {

struct Rule {
    char c;
    unsigned when;
    const char* escaped;
};
constexpr Rule kRules[] = {{'\n', kLineBreaks, "\\n"},  {'\r', kLineBreaks, "\\r"},
                           {'"', kDoubleQuote, "\\\""}, {'\'', kApostrophe, "\\'"},
                           {'\\', kBackslash, "\\\\"},  {'<', kMarkup, "\\u003c"},
                           {'>', kMarkup, "\\u003e"}};

} // namespace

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
        const auto rule = std::find_if(std::begin(kRules), std::end(kRules),
                                       [c](const Rule& r) { return r.c == static_cast<char>(c); });
        // A byte whose rule bit is off falls through to the control check. Line feed and carriage
        // return are excluded there, so without kLineBreaks they are copied raw.
        const char* escaped = rule != std::end(kRules) && (what & rule->when) ? rule->escaped : nullptr;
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
