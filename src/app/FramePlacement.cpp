#include "app/FramePlacement.h"

#include <algorithm>

namespace tarnel {

std::optional<Rect> storedFrameRect(int left, int top, int width, int height) {
    // A size of 0 or below (a hand edit, or a value read past 32 bits) is no window at all.
    if (width <= 0 || height <= 0 || top < -20 || top >= 2000)
        return std::nullopt;
    return Rect{left, top, width, height};
}

namespace {
int overlap(int a0, int a1, int b0, int b1) {
    return std::max(0, std::min(a1, b1) - std::max(a0, b0));
}
} // namespace

Rect clampToScreens(Rect r, const std::vector<Rect>& screens) {
    if (screens.empty())
        return r;
    // A window whose title bar strip is reachable on some screen stays where it is.
    constexpr int kGrip = 40;
    for (const Rect& s : screens) {
        if (overlap(r.left, r.left + r.width, s.left, s.left + s.width) >= kGrip &&
            overlap(r.top, r.top + kGrip, s.top, s.top + s.height) > 0) {
            // Never larger than the screen it is on.
            r.width = std::min(r.width, std::max(1, s.width));
            r.height = std::min(r.height, std::max(1, s.height));
            return r;
        }
    }
    const Rect& s = screens.front();
    r.width = std::clamp(r.width, 1, std::max(1, s.width));
    r.height = std::clamp(r.height, 1, std::max(1, s.height));
    r.left = std::clamp(r.left, s.left, s.left + s.width - r.width);
    r.top = std::clamp(r.top, s.top, s.top + s.height - r.height);
    return r;
}

} // namespace tarnel
