#pragma once
#include <string>
#include <string_view>

namespace tarnel {

// How a keyword is matched in a page.
struct FindOptions {
    bool matchCase = false;
    bool wholeWord = false;
    bool operator==(const FindOptions&) const = default;
};

// One page's find and highlight state: which occurrence of the find keyword is selected and whether the
// highlight keyword is marked. A new document starts it afresh.
class PageFindState {
  public:
    // The occurrence to select after one step, given how many the page holds now: 0-based, or -1 when there
    // is none. A new keyword or new options start again at the first occurrence (the last going backwards);
    // a step past either end wraps once. The count is taken fresh for every step, so a page that changed
    // since the last step never makes the walk go round again and again.
    int step(std::string_view keyword, FindOptions options, int count, bool backwards);
    // The current occurrence and the count as the bar and the status line show them: "3/7", "0/0".
    static std::string countText(int index, int count);

    // Highlighting: true when this call marks the occurrences, false when it takes the marks away. The same
    // keyword twice marks, then unmarks; a new keyword always marks first.
    bool toggleHighlight(std::string_view keyword);
    bool highlighted() const { return highlighted_; }
    // The marks were taken away by other means (the find bar closed).
    void clearHighlight() { highlighted_ = false; }

    const std::string& findKeyword() const { return findKeyword_; }
    int current() const { return current_; }
    // The next step starts again (the match-case or whole-word choice changed).
    void forgetFind() { findKeyword_.clear(); }
    void reset() { *this = PageFindState(); }

  private:
    std::string findKeyword_;
    FindOptions findOptions_;
    int current_ = -1;
    std::string highlightKeyword_;
    bool highlighted_ = false;
};

} // namespace tarnel
