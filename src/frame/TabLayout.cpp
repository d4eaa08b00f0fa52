/*
 * Derives the tab bar's geometry from widths, style and settings: automatic and text-sized tab
 * widths, placement in rows, band height, hit testing, sideways scrolling and the tab order after
 * a drag. RecalcTabBar ties these together: it may equalise widths through AutoTabWidth, lays out
 * rows with the style's row gap, and reports a band height only when needed. No function keeps
 * state; the caller passes the previous pass's row count in lastRows.
 */
#include "frame/TabLayout.h"

#include "app/SettingsStore.h"

#include <algorithm>
#include <numeric>

namespace tarnel {

namespace {

// A height of zero or less, as given before any tab exists, falls back to the default 19.
int itemHeightOrDefault(int itemHeight) {
    return itemHeight > 0 ? itemHeight : kDefaultTabItemHeight;
}

// Flat buttons leave a gap between rows; the band must hold it.
int rowGapFor(int style) {
    return style == kTabStyleButtons ? 3 : 0;
}

// The frame below or above the tabs that the band adds to their rows.
int bandFrameFor(int style) {
    if (style == kTabStyleNormal)
        return 5;
    if (style == kTabStyleFlat)
        return 4;
    return 0;
}

} // namespace

int InitialTabBarHeight(int style) {
    return kDefaultTabItemHeight + bandFrameFor(style);
}

int AutoTabWidth(int barWidth, int tabCount, int style, int minTabWidth, int maxTabWidth) {
    int width = maxTabWidth;
    if (tabCount > 0)
        width = style == kTabStyleButtons ? barWidth / tabCount - 11 : (barWidth - 5) / tabCount;
    // Example: 139 with MaxTabWidth 120 becomes 120; with MinTabWidth 130 the next line raises it
    // to 130.
    width = std::min(width, maxTabWidth);
    // However large the stored smallest width, a tab never spans more than the bar.
    return std::max(width, std::min(minTabWidth, std::max(barWidth, 1)));
}

int NaturalTabWidth(int textPixels, bool hasIcon) {
    // Text starts at 3 without an icon and 22 with one: 50 text pixels with an icon give 22 + 50 +
    // 3 = 75.
    const int textLeft = hasIcon ? kTabIconLeft + kTabTextGap : kTabIconLeft;
    return textLeft + std::max(textPixels, 0) + kTabTextRight;
}

TabRowLayout LayoutTabRows(const std::vector<int>& widths, int barWidth, int itemHeight, bool multiLine,
                           int rowGap) {
    const int height = itemHeightOrDefault(itemHeight);
    TabRowLayout out;
    out.tabs.reserve(widths.size());
    int x = 0;
    int row = 0;
    for (int w : widths) {
        // A row wraps only after it holds a tab (x > 0), so a tab wider than the bar takes a row
        // alone instead of leaving an empty one. Widths 100, 100, 100 on a 250 bar put the third
        // at row 1, x 0.
        if (multiLine && x > 0 && x + w > barWidth) {
            ++row;
            x = 0;
        }
        // With flat buttons of height 19, row 1 starts at y 22.
        out.tabs.push_back(TabRect{x, row * (height + rowGap), w, height, row});
        x += w;
    }
    out.rows = row + 1;
    return out;
}

int TabsPerRow(int barWidth, int tabWidth) {
    // A width of zero or less would divide by zero; it counts as one tab per row.
    if (tabWidth <= 0)
        return 1;
    return std::max(1, barWidth / tabWidth);
}

int RowsForEqualTabs(int tabCount, int barWidth, int tabWidth, bool multiLine) {
    if (!multiLine || tabCount <= 0)
        return 1;
    const int perRow = TabsPerRow(barWidth, tabWidth);
    // Rounds up: 7 tabs at 3 per row need 3 rows.
    return (tabCount + perRow - 1) / perRow;
}

int TabBandHeight(int itemHeight, int rows, int style) {
    const int r = std::max(rows, 1);
    int height = itemHeightOrDefault(itemHeight) * r;
    // The buttons' gap is added once per row, the last included, and only with several rows: 2
    // rows of 19 give 38 + 6 = 44, while normal tabs give 38 + 5 = 43.
    if (style == kTabStyleButtons && r > 1)
        height += rowGapFor(style) * r;
    return height + bandFrameFor(style);
}

std::optional<int> TabIndexAt(const std::vector<TabRect>& tabs, int x, int y) {
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        const TabRect& t = tabs[i];
        // Edges are half-open, so the edge shared by neighbours belongs to the later tab; the
        // first match wins.
        if (x >= t.x && x < t.x + t.width && y >= t.y && y < t.y + t.height)
            return static_cast<int>(i);
    }
    return std::nullopt;
}

int ClampTabScroll(int scroll, int rowWidth, int visibleWidth) {
    // Row 800 wide in a 500 view allows offsets 0 to 300.
    return std::clamp(scroll, 0, std::max(0, rowWidth - std::max(visibleWidth, 0)));
}

int ScrollToShowTab(int scroll, int left, int right, int visibleWidth) {
    if (left < scroll)
        return left;
    // A tab wider than the view shows its start.
    if (right > scroll + visibleWidth)
        return std::min(left, right - visibleWidth);
    return scroll;
}

int EffectiveMinTabWidth(const TabBarRecalcInput& in) {
    return in.multiLine ? std::max(in.minTabWidth, in.readableWidth) : in.minTabWidth;
}

TabBarRecalc RecalcTabBar(const TabBarRecalcInput& in) {
    TabBarRecalc out;
    std::vector<int> widths = in.widths;
    if (in.autoTab) {
        // Param 0 and an empty list keep the widths as they are.
        if (in.param != 0 && !widths.empty()) {
            const int w = AutoTabWidth(in.barWidth, static_cast<int>(widths.size()), in.style,
                                       EffectiveMinTabWidth(in), in.maxTabWidth);
            // Only the first tab's width is compared; when it already equals w, newTabWidth stays
            // unset.
            if (w != widths.front()) {
                out.newTabWidth = w;
                std::fill(widths.begin(), widths.end(), w);
            }
        }
        out.relayoutButtons = in.style == kTabStyleButtons;
    }
    out.layout = LayoutTabRows(widths, in.barWidth, in.itemHeight, in.multiLine, rowGapFor(in.style));
    out.rows = out.layout.rows;
    // The band height is reported on param 2, on the first pass (no lastRows) or when the row
    // count changed.
    if (in.param == 2 || !in.lastRows || *in.lastRows != out.rows)
        out.bandHeight = TabBandHeight(in.itemHeight, out.rows, in.style);
    return out;
}

TabBarRecalcInput TabBarRecalcInputFrom(const SettingsStore& settings) {
    TabBarRecalcInput in;
    // Param, bar width, item height, widths, lastRows and readableWidth stay at their defaults for
    // the caller to fill.
    in.style = settings.integer(SettingKey::TabStyle);
    in.autoTab = settings.flag(SettingKey::AutoTab);
    in.multiLine = settings.flag(SettingKey::MultiLineTab);
    in.minTabWidth = settings.integer(SettingKey::MinTabWidth);
    in.maxTabWidth = settings.integer(SettingKey::MaxTabWidth);
    return in;
}

std::optional<int> TabDragDestination(int source, std::optional<int> target, int tabCount) {
    if (source < 0 || source >= tabCount || !target || *target < 0 || *target >= tabCount ||
        *target == source)
        return std::nullopt;
    return target;
}

std::vector<int> MovedTabOrder(int tabCount, int from, int to) {
    std::vector<int> order(static_cast<std::size_t>(std::max(tabCount, 0)));
    std::iota(order.begin(), order.end(), 0);
    // An invalid or empty move leaves the order 0, 1, 2, ...
    if (from < 0 || from >= tabCount || to < 0 || to >= tabCount || from == to)
        return order;
    const int moved = order[static_cast<std::size_t>(from)];
    order.erase(order.begin() + from);
    // Four tabs moving 0 to 2 give 1, 2, 0, 3.
    order.insert(order.begin() + to, moved);
    return order;
}

int IndexAfterMove(int index, int from, int to) {
    if (index == from)
        return to;
    // Moving 0 to 2: index 1 becomes 0, index 2 becomes 1, index 3 stays.
    if (from < to && index > from && index <= to)
        return index - 1;
    if (to < from && index >= to && index < from)
        return index + 1;
    return index;
}

bool ShowsDragCursor(int source, std::optional<int> hovered) {
    return hovered && *hovered != source;
}

bool LeftPressStartsDrag(int xInTab, int clickClose) {
    // Only a left press within the first 20 pixels, with ClickClose 2, is kept for TabIconPress
    // instead of a drag.
    return !(clickClose == 2 && xInTab >= 0 && xInTab < kTabIconHitWidth);
}

} // namespace tarnel
