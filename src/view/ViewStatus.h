#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace tarnel {

// Where the mouse is, in view coordinates, and the sizes that mouse-controlled scrolling measures it against.
struct ScrollGeometry {
    int cursorX = 0;
    int cursorY = 0;
    int viewWidth = 0;
    int viewHeight = 0;
    int controlHeight = 0; // the page area; one "page" for page-wise scrolling
    int vScrollBarWidth = 0;
    int hScrollBarHeight = 0;
};

// The arithmetic of a page's status reporting and automatic scrolling, plus the one bit of memory the
// status-text filter needs.
class ViewStatus {
  public:
    static constexpr int kPausedScrollInterval = 950; // ms; at or above this a tick does not scroll
    static constexpr long kFinished = -10;

    // progress*100/maximum as progress/(maximum/100), capped at 100; kFinished for the final (0, 0) event,
    // a negative progress or a maximum below 100.
    static long progressPercent(long progress, long maximum);
    // Tab icon for a loading page: 1 for 0..33 %, 2 for 34..67 %, 3 for 68..100 %; -1 once finished.
    static int progressPhase(long percent);

    // Status texts the engine itself produces (link targets, load messages) as opposed to a page's
    // scrolling ticker.
    static bool looksLikeBrowserMessage(std::string_view text);
    // What the status bar should show for text, or nothing to leave it as it is. With suppressTickers
    // only browser messages pass; an empty text passes once after a shown non-empty one; a spoof-prone URL
    // gets a warning appended.
    std::optional<std::string> filterStatusText(const std::string& text, bool suppressTickers);

    // Scroll timer interval in ms: paused under mouse control, else seedFactor*100/speed², at least 1.
    static int scrollInterval(double seedFactor, int speed, bool mouseControl);
    // The interval the cursor position asks for under mouse control, or nothing when it differs from
    // current by 5 ms or less. Outside the right-edge strip scrolling pauses; higher in the strip is slower.
    static std::optional<int> mouseScrollInterval(const ScrollGeometry& g, int current);
    // One page-wise tick: grows accumulator and returns the pixels to move now (0 for none). pageDivisor 0
    // means a steady 1 pixel per tick; 1, 2 or 4 scroll a whole, half or quarter page at once.
    static int pageScrollStep(int pageDivisor, int controlHeight, int& accumulator);

  private:
    bool lastShownEmpty_ = true;
};

} // namespace tarnel
