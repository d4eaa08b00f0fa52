#pragma once

namespace tarnel {

// What the search command 61212 does next, set by the command that sends it.
enum class SearchMode { None = 0, Search = 1, Find = 2, Highlight = 4 };
// Where the next search, find or highlight takes its keyword.
enum class KeywordSource { SearchBox = 1, AddressBox = 2, DragText = 3 };

enum class SearchAction { Search, FindNext, FindPrevious, Highlight };
// An engine's item or button clicked with keys held.
enum class EngineClick { Search, InvertTick, TickOnly };
// Where on the search bar a text was dropped, and what the drop then does (the text is in the box first).
enum class DropSpot { Elsewhere, EngineButton, HighlightButton, FindButton };
enum class DropAction { KeepText, Search, SearchWithEngine, Find, Highlight };

// The search command's two values: other commands set them before they send it, and every reader puts
// them back (mode None, source the search box).
class SearchRequest {
  public:
    void set(SearchMode mode, KeywordSource source = KeywordSource::SearchBox) {
        mode_ = mode;
        source_ = source;
    }
    void setSource(KeywordSource source) { source_ = source; }
    KeywordSource takeSource() {
        KeywordSource s = source_;
        source_ = KeywordSource::SearchBox;
        return s;
    }
    KeywordSource source() const { return source_; }

    // The search command: a mode set before it decides; otherwise the keys held now (none: search with
    // the ticked engines; Ctrl and Shift: highlight; Ctrl: next occurrence; Shift: the previous one).
    SearchAction take(bool ctrl, bool shift);

    static EngineClick engineClick(bool ctrl, bool shift) {
        return ctrl ? EngineClick::InvertTick : shift ? EngineClick::TickOnly : EngineClick::Search;
    }

    // Ctrl finds, Ctrl and Shift highlight, Shift only fills the box; with no key the spot decides.
    static DropAction dropOnBar(bool ctrl, bool shift, DropSpot spot);

  private:
    SearchMode mode_ = SearchMode::None;
    KeywordSource source_ = KeywordSource::SearchBox;
};

} // namespace tarnel
