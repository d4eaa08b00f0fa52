/*
 * Reduces an address to a folder name: lower-cased, scheme and path cut, then a lettered host
 * keeps only its second label, and characters a file name cannot hold become '_'.
 */
#include "tools/SiteName.h"

#include "base/Ascii.h"

#include <algorithm>

namespace tarnel {

std::string siteName(std::string_view url) {
    std::string s = ascii::lower(url);
    std::replace(s.begin(), s.end(), '\\', '/');
    if (const std::size_t colon = s.find(':'); colon != std::string::npos) {
        std::size_t from = colon + 1;
        while (from < s.size() && s[from] == '/')
            ++from;
        s.erase(0, from);
    }
    if (const std::size_t slash = s.find('/'); slash != std::string::npos)
        s.erase(slash);
    if (!s.empty() && s.back() == ':')
        s.pop_back();
    const bool named = std::any_of(s.begin(), s.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    if (named) {
        if (const std::size_t dot = s.find('.'); dot != std::string::npos)
            s.erase(0, dot + 1);
        if (const std::size_t dot = s.find('.'); dot != std::string::npos)
            s.erase(dot);
    }
    for (char& c : s)
        if (std::string_view("\\/:*?\"<>|\r\n").find(c) != std::string_view::npos)
            c = '_';
    return s;
}

} // namespace tarnel
