/*
 * Converts engine values into what the status bar and scroll timer use: a progress percent and
 * phase, status text that may be shown, and scroll intervals and steps. filterStatusText is the
 * only method here that keeps state: lastShownEmpty_ lets an empty text through once until
 * non-empty text is shown again. The other methods read only their arguments and constants.
 */
#include "view/ViewStatus.h"

#include "lang/Lang.h"
#include "lang/StringIds.h"
#include "view/PageUrl.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace tarnel {

long ViewStatus::progressPercent(long progress, long maximum) {
    // Dividing by maximum / 100 needs a non-zero quotient, so a maximum under 100 counts as
    // finished. For example, progress 300 of 1000 gives 300 / 10 = 30.
    if (maximum <= 0 || progress < 0 || maximum / 100 == 0)
        return kFinished;
    return std::min(progress / (maximum / 100), 100L);
}

int ViewStatus::progressPhase(long percent) {
    // 0–33 gives phase 1, 34–67 gives 2, and 68–100 gives 3.
    return percent < 0 ? -1 : static_cast<int>(percent / 34 + 1);
}

bool ViewStatus::looksLikeBrowserMessage(std::string_view text) {
    static constexpr std::array<std::string_view, 10> kStarts = {
        "正在", "完成", "完毕", "Wait", "Start", "Open", "Connect", "Find", "download", "Web"};
    if (textStartsWith(text, "Shortcut") || textContains(text, "的快捷方式") ||
        textContains(text, "地址已") || text == "Done" || textStartsWith(text, "about:"))
        return true;
    // A scheme separator within the first ten characters marks the text as an address rather than
    // a page's ticker.
    std::size_t scheme = text.find("://");
    if (scheme != std::string_view::npos) {
        if (scheme <= 10)
            return true;
    } else {
        std::size_t mail = text.find("mailto:");
        // "javascript:" is looked for only when the text holds no "mailto:".
        std::size_t script = mail == std::string_view::npos ? text.find("javascript:") : mail;
        if (script != std::string_view::npos && script <= 10)
            return true;
    }
    if (std::any_of(kStarts.begin(), kStarts.end(),
                    [&](std::string_view s) { return textStartsWith(text, s); }))
        return true;
    return textContains(text, "项剩余") || textContains(text, "remain");
}

std::optional<std::string> ViewStatus::filterStatusText(const std::string& text, bool suppressTickers) {
    if (text.empty()) {
        if (lastShownEmpty_)
            return std::nullopt;
        lastShownEmpty_ = true;
        return text;
    }
    if (suppressTickers && !looksLikeBrowserMessage(text))
        return std::nullopt;
    lastShownEmpty_ = false;
    if (textContains(text, "\x01") && textStartsWith(text, "http://"))
        return text + " [" + LoadLangString(str::kSpoofedAddress) + "]";
    return text;
}

int ViewStatus::scrollInterval(double seedFactor, int speed, bool mouseControl) {
    if (mouseControl)
        return kPausedScrollInterval;
    // A speed below 1 counts as 1. For example, seed 1.0 with speed 2 gives 100 / 4 = 25 ms.
    int s = std::max(speed, 1);
    // A tiny or negative seed must not give a 0 ms timer, which would spin.
    return std::max(1, static_cast<int>(seedFactor * 100.0 / (s * s)));
}

std::optional<int> ViewStatus::mouseScrollInterval(const ScrollGeometry& g, int current) {
    int usable = g.viewHeight - g.hScrollBarHeight;
    bool inStrip = g.cursorX <= g.viewWidth && g.cursorX >= g.viewWidth - g.vScrollBarWidth &&
                   g.cursorY > 0 && g.cursorY <= usable;
    int wanted = kPausedScrollInterval;
    if (inStrip) {
        // The top of the scrollbar strip gives about 101 and the bottom gives 1. For example, with
        // a usable height of 500 and cursorY 250, the result is 101 - 50 = 51.
        wanted = 101 - g.cursorY * 100 / usable;
        // Moves of 5 or less keep the current interval.
        if (std::abs(wanted - current) <= 5)
            return std::nullopt;
    }
    if (wanted == current)
        return std::nullopt;
    return wanted;
}

int ViewStatus::pageScrollStep(int pageDivisor, int controlHeight, int& accumulator) {
    if (pageDivisor <= 0)
        return 1;
    int page = controlHeight / pageDivisor;
    // With a height of 600 and a divisor of 10, the page is 60 pixels. The first 59 ticks return
    // 0, the 60th returns 60, and then the count starts again.
    if (++accumulator < page)
        return 0;
    accumulator = 0;
    return page;
}

} // namespace tarnel
