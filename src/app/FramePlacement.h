#pragma once
#include <optional>
#include <vector>

namespace tarnel {

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect&) const = default;
};

// The stored main-window rectangle counts only when "width" and "height" are above 0 and "top" is from -20
// up to (not including) 2000.
std::optional<Rect> storedFrameRect(int left, int top, int width, int height);

// Keeps a rectangle on a screen that exists: one that no longer overlaps any screen (a monitor was
// unplugged) moves onto the first screen and shrinks to fit it. Screens are work areas; the first is the
// primary one. A window is never larger than the screen it is on.
Rect clampToScreens(Rect r, const std::vector<Rect>& screens);

} // namespace tarnel
