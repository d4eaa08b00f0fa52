/*
 * Holds the page's links twice. The records keep everything setLinks was given, and the rows are
 * the shown copies that filtering rebuilds and that the tick and removal calls change. Filtering
 * rebuilds the rows from the records and clears every tick, so ticks never outlive a filter
 * change. Copying, opening and removal all fall back to the selected row when nothing is ticked,
 * and validRow guards that index.
 */
#include "tools/LinkList.h"

#include "base/Ascii.h"
#include "base/ScriptText.h"
#include "lang/Lang.h"
#include "lang/StringIds.h"

#include <algorithm>

namespace tarnel {

namespace {

// An empty needle matches anything; otherwise each character pair is compared after ascii::lower,
// so only ASCII letters fold.
bool containsIgnoringCase(std::string_view haystack, std::string_view needle) {
    if (needle.empty())
        return true;
    auto it = std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(),
                          [](char a, char b) { return ascii::lower(a) == ascii::lower(b); });
    return it != haystack.end();
}

bool validRow(const std::vector<LinkRow>& rows, std::optional<std::size_t> row) {
    return row && *row < rows.size();
}

} // namespace

std::string escapeLinkText(std::string_view text) {
    return script::escape(ascii::trim(text),
                          script::kLineBreaks | script::kDoubleQuote | script::kApostrophe);
}

// Items are taken in pairs, so five items give two records and the last one is dropped; only the
// text is escaped, and the address is kept as given.
void LinkList::setLinks(const std::vector<std::string>& flat) {
    records_.clear();
    for (std::size_t i = 0; i + 1 < flat.size(); i += 2)
        records_.push_back({escapeLinkText(flat[i]), flat[i + 1], false});
    filter_.clear();
    rows_ = records_;
}

void LinkList::clear() {
    records_.clear();
    rows_.clear();
    filter_.clear();
}

bool LinkList::matches(const LinkRow& row, std::string_view filter) {
    return containsIgnoringCase(row.text, filter) || containsIgnoringCase(row.url, filter);
}

void LinkList::applyFilter(std::string_view filter, FilterField field) {
    filter_ = std::string(filter);
    rows_.clear();
    for (const LinkRow& r : records_) {
        const std::string& in = field == FilterField::Text ? r.text : r.url;
        // Unlike matches, this find is case-sensitive. An empty filter is found at position 0 of
        // any text, so every record comes back.
        if (in.find(filter) != std::string::npos)
            rows_.push_back({r.text, r.url, false});
    }
}

void LinkList::setTicked(std::size_t row, bool ticked) {
    if (row < rows_.size())
        rows_[row].ticked = ticked;
}

void LinkList::tickAll() {
    for (LinkRow& r : rows_)
        r.ticked = true;
}

void LinkList::tickNone() {
    for (LinkRow& r : rows_)
        r.ticked = false;
}

void LinkList::invertTicks() {
    for (LinkRow& r : rows_)
        r.ticked = !r.ticked;
}

// A row past the last index ticks every row here, while the same row given to tickFrom ticks none.
void LinkList::tickUpTo(std::size_t row) {
    for (std::size_t i = 0; i < rows_.size() && i <= row; ++i)
        rows_[i].ticked = true;
}

void LinkList::tickFrom(std::size_t row) {
    for (std::size_t i = row; i < rows_.size(); ++i)
        rows_[i].ticked = true;
}

// Row i is ticked when its evenness equals firstOfEachPair: with true, rows 0, 2 and 4 are ticked
// and rows 1 and 3 are unticked.
void LinkList::tickAlternate(bool firstOfEachPair) {
    for (std::size_t i = 0; i < rows_.size(); ++i)
        rows_[i].ticked = (i % 2 == 0) == firstOfEachPair;
}

void LinkList::tickMatching(std::string_view filter) {
    for (LinkRow& r : rows_)
        if (matches(r, filter))
            r.ticked = true;
}

std::size_t LinkList::tickedCount() const {
    return static_cast<std::size_t>(
        std::count_if(rows_.begin(), rows_.end(), [](const LinkRow& r) { return r.ticked; }));
}

std::size_t LinkList::removeTicked(std::optional<std::size_t> selected) {
    std::size_t before = rows_.size();
    std::erase_if(rows_, [](const LinkRow& r) { return r.ticked; });
    // The selected row goes only when erase_if removed nothing. With 5 rows and 2 ticked, the
    // result is 2 and the selected row is left alone.
    if (rows_.size() == before && validRow(rows_, selected)) {
        rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(*selected));
    }
    return before - rows_.size();
}

std::string LinkList::title() const {
    return LoadLangString(str::kLinkListCount) + std::to_string(rows_.size()) + "/" +
           std::to_string(records_.size());
}

std::string LinkList::copyText(bool withText, std::optional<std::size_t> selected) const {
    auto line = [withText](const LinkRow& r) {
        return withText ? r.text + std::string(10, ' ') + r.url : r.url;
    };
    std::string out;
    for (const LinkRow& r : rows_)
        if (r.ticked)
            out += line(r) + "\r\n";
    if (out.empty() && validRow(rows_, selected))
        out = line(rows_[*selected]);
    return out;
}

std::vector<std::string> LinkList::urlsToOpen(std::optional<std::size_t> selected) const {
    std::vector<std::string> out;
    for (const LinkRow& r : rows_)
        if (r.ticked)
            out.push_back(r.url);
    if (out.empty() && validRow(rows_, selected))
        out.push_back(rows_[*selected].url);
    return out;
}

} // namespace tarnel
