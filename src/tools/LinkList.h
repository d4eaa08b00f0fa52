#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

// One link of a page as the link list shows it.
struct LinkRow {
    std::string text;
    std::string url;
    bool ticked = false;
};

// A link's text as listed: trimmed at both ends, then line feeds, carriage returns, double quotes and
// apostrophes escaped with a backslash, so every link fits on one row.
std::string escapeLinkText(std::string_view text);

// The model behind the link list window: every link collected from the page (the records), and the rows
// shown, which a filter narrows and removal shortens without touching the records.
class LinkList {
  public:
    // Replaces everything with a flat [text, address, text, address, ...] list; a trailing odd item is
    // dropped. All records are shown, none ticked.
    void setLinks(const std::vector<std::string>& flat);
    void clear();

    const std::vector<LinkRow>& records() const { return records_; }
    const std::vector<LinkRow>& rows() const { return rows_; }
    const std::string& filter() const { return filter_; }

    enum class FilterField { Text, Address };
    // Shows the records whose text (or address) contains the filter exactly, case and all, in record order.
    // An empty filter shows every record. Ticks are cleared. One field applies at a time.
    void applyFilter(std::string_view filter, FilterField field = FilterField::Text);
    // The tick-by-text rule: text or address, ignoring ASCII case.
    static bool matches(const LinkRow& row, std::string_view filter);

    void setTicked(std::size_t row, bool ticked);
    void tickAll();
    void tickNone();
    void invertTicks();
    // Rows 0 .. row, or row .. last; other rows keep their ticks.
    void tickUpTo(std::size_t row);
    void tickFrom(std::size_t row);
    // Ticks rows 0, 2, 4, ... (odd = true: the first, third, ... rows) or 1, 3, 5, ... and unticks the rest.
    void tickAlternate(bool firstOfEachPair);
    // Ticks the shown rows that match `filter` (ignoring case); others keep their ticks.
    void tickMatching(std::string_view filter);
    std::size_t tickedCount() const;

    // Removes the ticked rows; with none ticked, the selected row. Returns how many went.
    std::size_t removeTicked(std::optional<std::size_t> selected);

    // "链接列表 - 当前/总计:" followed by shown/total.
    std::string title() const;
    // The clipboard text: every ticked row as (text + ten spaces, when withText) + address + CR LF; with
    // none ticked, the selected row the same way without the line break. Empty when there is nothing.
    std::string copyText(bool withText, std::optional<std::size_t> selected) const;
    // The addresses to open: the ticked rows in order; with none ticked, the selected row's.
    std::vector<std::string> urlsToOpen(std::optional<std::size_t> selected) const;

  private:
    std::vector<LinkRow> records_;
    std::vector<LinkRow> rows_;
    std::string filter_;
};

} // namespace tarnel
