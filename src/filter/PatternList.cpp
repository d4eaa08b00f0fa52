/*
 * Implements PatternList's two '*' matching rules on one shared segment walk, plus duplicate-free
 * appending and two entry rewrites. The popup rule leaves the URL's tail free after the last
 * segment. The URL rule requires the last segment to end the URL.
 */
#include "filter/PatternList.h"

#include "base/Ascii.h"
#include "base/UrlUtil.h"

#include <algorithm>

namespace tarnel {

namespace {

constexpr size_t npos = std::string_view::npos;

// The segment rule shared by both lists. The entry holds at least one '*'.
bool matchesSegments(std::string_view entry, std::string_view url, bool lastIsSuffix) {
    size_t star = entry.find('*');
    const std::string_view first = entry.substr(0, star);
    if (!url.starts_with(first))
        return false;
    size_t found = 0;
    size_t pos = first.size();
    for (;;) {
        const size_t begin = star + 1;
        star = entry.find('*', begin);
        const bool last = star == npos;
        const std::string_view segment = entry.substr(begin, last ? npos : star - begin);
        // An entry ending in '*' has an empty last segment, and every URL ends with the empty
        // string, so here "*" alone matches anything.
        if (last && lastIsSuffix)
            return url.ends_with(segment);
        if (segment.empty()) {
            pos = found;
        } else {
            const size_t at = url.find(segment, pos);
            if (at == npos)
                return false;
            found = at;
            pos = at + segment.size();
        }
        if (last)
            return true;
    }
}

} // namespace

bool PatternList::appendUnique(std::string entry) {
    // The search is linear and byte-exact, so "A" and "a" are both kept.
    if (std::find(entries_.begin(), entries_.end(), entry) != entries_.end())
        return false;
    entries_.push_back(std::move(entry));
    return true;
}

bool PatternList::matchesPopupList(std::string_view url) const {
    for (const std::string& e : entries_) {
        if (e == url)
            return true;
    }
    for (const std::string& e : entries_) {
        if (e != "*" && e.find('*') != npos && matchesSegments(e, url, false))
            return true;
    }
    return false;
}

bool PatternList::matchesPopupRule(std::string_view entry, std::string_view url) {
    if (entry == url)
        return true;
    return entry != "*" && entry.find('*') != npos && matchesSegments(entry, url, false);
}

bool PatternList::matchesUrlRule(std::string_view entry, std::string_view url) {
    if (entry.find('*') == npos)
        return entry == url;
    return matchesSegments(entry, url, true);
}

std::string PatternList::compileUrlEntry(std::string_view entry) {
    return ascii::lower(ascii::trim(entry));
}

std::string PatternList::normalizeEntry(std::string_view entry) {
    if (!url::isDriveForm(entry))
        return std::string(entry);
    std::string out = "file:///" + std::string(entry);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

} // namespace tarnel
