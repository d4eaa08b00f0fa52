#pragma once
#include <cstddef>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace tarnel {

// The collector's three pages.
enum class CollectorPage { Text = 0, Output = 1, Script = 2 };

// The switches of "Collector" that shape an entry.
struct CollectorSwitches {
    bool stamp = true;      // "OutputSaveTime"
    bool bottom = false;    // "CollectorAddtoBottom"
    bool filter = true;     // line type 11
    bool page = true;       // 12
    bool image = true;      // 13
    bool text = true;       // 14
    bool urlFilter = false; // 15
};

// One entry on its way to a page.
struct CollectorEntry {
    CollectorPage page = CollectorPage::Text;
    std::string text; // ends with CR LF
};

// The text rules of the collector: entries with their stamp, where they go, the size limit of a page and the
// address a line of a page names.
class CollectorText {
  public:
    // Characters one page may hold.
    static constexpr std::size_t kMaxChars = 1048576;

    // "[03/07-14:05:09] " (month, day, hour, minute, second).
    static std::string stamp(const std::tm& local);
    // The entry for a line of the given type (0 the text page, 11..15 the output log), or nothing when the
    // type's switch is off. stamp is empty when "OutputSaveTime" is off.
    static std::optional<CollectorEntry> entry(std::string_view text, int lineType, std::string_view stamp,
                                               const CollectorSwitches& switches);
    // What the status bar shows for an output line (also when its switch is off); empty for the text page.
    static std::string statusLine(std::string_view text, int lineType, std::string_view stamp);
    // The page with the entry at its start or end; nothing when the page and the entry together would hold
    // more than limit characters (the page is then left as it is).
    static std::optional<std::string> insert(std::string_view page, std::string_view entry, bool bottom,
                                             std::size_t limit = kMaxChars);
    // Characters (not bytes) of UTF-8 text.
    static std::size_t characters(std::string_view text);
    // The address a line names for the caret's column (in characters): the whole line without " => ", the
    // part after " => " without " <= ", and with both the part after " <= " when the caret is right of it,
    // else the part between them. Trimmed.
    static std::string pickAddress(std::string_view line, std::size_t column);
    // The entry for a text dropped on the collector: the link's name, " => " and the text for a link;
    // the text alone otherwise; CR LF after it.
    static std::string dropEntry(std::string_view text, std::string_view linkName);
};

} // namespace tarnel
