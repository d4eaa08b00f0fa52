#include "chrome/NetDevText.h"

#include <charconv>

namespace tarnel {
namespace {

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The whitespace-separated numbers after the name; false when one is not a number.
bool numbers(std::string_view s, std::vector<std::uint64_t>& out) {
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
            ++i;
        if (i == s.size())
            break;
        std::uint64_t v = 0;
        auto [end, ec] = std::from_chars(s.data() + i, s.data() + s.size(), v);
        if (ec != std::errc() || (end != s.data() + s.size() && *end != ' ' && *end != '\t'))
            return false;
        out.push_back(v);
        i = static_cast<std::size_t>(end - s.data());
    }
    return true;
}

} // namespace

std::vector<NetDevLine> parseNetDev(std::string_view text) {
    std::vector<NetDevLine> lines;
    while (!text.empty()) {
        const std::size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
        // Old kernels glue the first number to the colon ("eth0:1234"), so the name ends at the colon.
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            continue;
        const std::string_view name = trimmed(line.substr(0, colon));
        std::vector<std::uint64_t> v;
        // Received bytes come first, sent bytes are the ninth number.
        if (name.empty() || name.find('|') != std::string_view::npos || !numbers(line.substr(colon + 1), v) ||
            v.size() < 9)
            continue;
        lines.push_back({std::string(name), v[0], v[8]});
    }
    return lines;
}

} // namespace tarnel
