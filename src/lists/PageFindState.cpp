/*
 * Tracks which find match is selected on a page and whether the highlight keyword is marked. step
 * keeps the selected index across calls and restarts it when the keyword or options change.
 * toggleHighlight flips the mark state per keyword.
 */
#include "lists/PageFindState.h"

#include "base/Ascii.h"

namespace tarnel {

int PageFindState::step(std::string_view keyword, FindOptions options, int count, bool backwards) {
    // Keywords that differ only in case are the same search unless case matters.
    const bool sameKeyword = keyword == findKeyword_ ||
                             (!options.matchCase && ascii::lower(keyword) == ascii::lower(findKeyword_));
    if (!sameKeyword || options != findOptions_ || findKeyword_.empty())
        current_ = -1;
    findKeyword_ = std::string(keyword);
    findOptions_ = options;
    if (count <= 0) {
        current_ = -1;
        return current_;
    }
    if (backwards)
        current_ = current_ <= 0 ? count - 1 : std::min(current_, count) - 1;
    else
        current_ = current_ + 1 >= count ? 0 : current_ + 1;
    return current_;
}

std::string PageFindState::countText(int index, int count) {
    if (index < 0 || count <= 0)
        return "0/0";
    return std::to_string(index + 1) + "/" + std::to_string(count);
}

bool PageFindState::toggleHighlight(std::string_view keyword) {
    if (keyword != highlightKeyword_) {
        highlightKeyword_ = std::string(keyword);
        highlighted_ = false;
    }
    highlighted_ = !highlighted_;
    return highlighted_;
}

} // namespace tarnel
