#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

// An ordered list of address patterns in which '*' stands for any text, with the two matching rules the
// filter lists use. Everything compares byte by byte and case-sensitively; URL lists get their case folded
// when they are compiled (see UrlPatternIndex), popup lists are used as stored.
//
// Both rules split an entry at each '*' into segments. The first segment must be a prefix of the URL
// (empty: anything). Each later segment is searched from the current position, which then moves past it;
// an empty segment (from "**") moves the current position back to where the previous segment was found,
// so the next search may overlap it.
class PatternList {
  public:
    PatternList() = default;
    explicit PatternList(std::vector<std::string> entries) : entries_(std::move(entries)) {}

    const std::vector<std::string>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }
    // Appends unless an identical entry is present; true when appended.
    bool appendUnique(std::string entry);

    // Popup lists: the URL equals an entry, or an entry with '*' (other than "*" alone) matches it.
    bool matchesPopupList(std::string_view url) const;

    // Popup-list rule for one entry: equality, or, for an entry holding '*' that is not exactly "*", the
    // segment rule with the text after the last segment left free.
    static bool matchesPopupRule(std::string_view entry, std::string_view url);
    // URL-list rule for one entry: equality for an entry without '*'; otherwise the segment rule where
    // the last segment must end the URL (it may overlap what earlier segments matched). "*" matches all.
    static bool matchesUrlRule(std::string_view entry, std::string_view url);

    // The form a URL-list entry is compiled to: ASCII lower case, white space trimmed at both ends.
    static std::string compileUrlEntry(std::string_view entry);
    // How the options pages store an edited entry: a drive path ("C:\ads\x.gif") becomes a file URL
    // ("file:///C:/ads/x.gif"); anything else is kept as typed.
    static std::string normalizeEntry(std::string_view entry);

  private:
    std::vector<std::string> entries_;
};

} // namespace tarnel
