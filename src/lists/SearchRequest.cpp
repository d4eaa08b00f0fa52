/*
 * Turns the search command's preset mode, or else the modifier keys, into one action, and maps
 * drops on the search bar to what they do.
 */
#include "lists/SearchRequest.h"

namespace tarnel {

SearchAction SearchRequest::take(bool ctrl, bool shift) {
    // The mode is read and reset before deciding, so a mode set by another command applies to one
    // search only.
    const SearchMode mode = mode_;
    mode_ = SearchMode::None;
    switch (mode) {
    case SearchMode::Search:
        return SearchAction::Search;
    case SearchMode::Find:
        return SearchAction::FindNext;
    case SearchMode::Highlight:
        return SearchAction::Highlight;
    case SearchMode::None:
        break;
    }
    // Only the key-driven path resets the source; a preset mode leaves it for its own reader.
    source_ = KeywordSource::SearchBox;
    if (ctrl && shift)
        return SearchAction::Highlight;
    if (ctrl)
        return SearchAction::FindNext;
    if (shift)
        return SearchAction::FindPrevious;
    return SearchAction::Search;
}

DropAction SearchRequest::dropOnBar(bool ctrl, bool shift, DropSpot spot) {
    // Ctrl wins over the spot: Ctrl with Shift highlights even on an engine button.
    if (ctrl)
        return shift ? DropAction::Highlight : DropAction::Find;
    if (shift)
        return DropAction::KeepText;
    switch (spot) {
    case DropSpot::EngineButton:
        return DropAction::SearchWithEngine;
    case DropSpot::HighlightButton:
        return DropAction::Highlight;
    case DropSpot::FindButton:
        return DropAction::Find;
    case DropSpot::Elsewhere:
        break;
    }
    return DropAction::Search;
}

} // namespace tarnel
