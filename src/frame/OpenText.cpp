/*
 * Prepares text for opening and screens it for refused schemes. CleanOpenText strips every CR and
 * LF, even in the middle, then trims blanks. Both scheme tests rely on findNoCase, which lowers
 * only the haystack, so every needle must already be lower case.
 */
#include "frame/OpenText.h"

#include "base/Ascii.h"

#include <algorithm>
#include <array>

namespace tarnel {

namespace {

// Schemes that would run script or hand the text to another program instead of opening a page.
constexpr std::array<std::string_view, 3> kRefusedSchemes = {"javascript:", "vbscript:", "mailto:"};

// needle is lower case.
std::size_t findNoCase(std::string_view hay, std::string_view needle) {
    if (needle.size() > hay.size())
        return std::string_view::npos;
    // Bounding by i + needle.size() keeps each window inside hay, and an empty needle matches at
    // 0.
    for (std::size_t i = 0; i + needle.size() <= hay.size(); ++i) {
        std::size_t k = 0;
        while (k < needle.size() && ascii::lower(hay[i + k]) == needle[k])
            ++k;
        if (k == needle.size())
            return i;
    }
    return std::string_view::npos;
}

} // namespace

std::string CleanOpenText(std::string_view in) {
    std::string out;
    out.reserve(in.size());
    for (char c : in)
        if (c != '\r' && c != '\n')
            out.push_back(c);
    return ascii::trim(out, ascii::kBlanks);
}

bool HoldsRefusedScheme(std::string_view text) {
    return std::any_of(kRefusedSchemes.begin(), kRefusedSchemes.end(),
                       [&](std::string_view s) { return findNoCase(text, s) != std::string_view::npos; });
}

bool StartsWithRefusedScheme(std::string_view text) {
    return std::any_of(kRefusedSchemes.begin(), kRefusedSchemes.end(),
                       [&](std::string_view s) { return findNoCase(text.substr(0, s.size()), s) == 0; });
}

} // namespace tarnel
