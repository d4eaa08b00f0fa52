#pragma once
#include <optional>
#include <vector>

namespace tarnel {

class SettingsStore;

// ---- Geometry -----------------------------------------------------------------------------------------

// "TabStyle": 0 normal tabs, 1 flat tabs, 2 flat buttons.
inline constexpr int kTabStyleNormal = 0;
inline constexpr int kTabStyleFlat = 1;
inline constexpr int kTabStyleButtons = 2;

inline constexpr int kDefaultTabItemHeight = 19;
inline constexpr int kTabIconLeft = 3;  // icon offset from the tab's left edge
inline constexpr int kTabTextGap = 19;  // text starts this far right of the icon's left edge
inline constexpr int kTabTextRight = 3; // text stops this far before the right edge
// A press this close to a tab's left edge is on its icon.
inline constexpr int kTabIconHitWidth = 20;

// Height of the bar when it is created, before the first layout.
int InitialTabBarHeight(int style);

// The equal width of every tab with "AutoTab": from the bar width and tab count, clamped from above by
// "MaxTabWidth" and then from below by "MinTabWidth" (so the minimum wins when the two cross).
int AutoTabWidth(int barWidth, int tabCount, int style, int minTabWidth, int maxTabWidth);

// Width of a tab sized to its text (no "AutoTab"): the icon and text insets of the drawing around the text.
int NaturalTabWidth(int textPixels, bool hasIcon);

struct TabRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int row = 0;
};

struct TabRowLayout {
    std::vector<TabRect> tabs;
    int rows = 1; // at least 1, even without tabs
};

// Places tabs of the given widths left to right, starting a new row ("MultiLineTab") when the next tab would
// pass the bar's right edge; a tab wider than the bar gets a row of its own. Single-line bars keep every tab
// on row 0 and let them run past the edge. `rowGap` separates rows (flat buttons keep 3 pixels between them).
TabRowLayout LayoutTabRows(const std::vector<int>& widths, int barWidth, int itemHeight, bool multiLine,
                           int rowGap = 0);

// Rows needed for `tabCount` tabs of one width.
int TabsPerRow(int barWidth, int tabWidth);
int RowsForEqualTabs(int tabCount, int barWidth, int tabWidth, bool multiLine);

// The band height for a number of rows (0 counts as 1); `itemHeight` 0 means "no tab yet" and uses 19.
int TabBandHeight(int itemHeight, int rows, int style);

// The tab under a point, if any.
std::optional<int> TabIndexAt(const std::vector<TabRect>& tabs, int x, int y);

// The layout pass run on the bar's recompute message. `param` is its parameter: 0 recomputes the rows only,
// 1 also re-derives "AutoTab" widths, 2 does both and sets the band height even when the rows are unchanged.
struct TabBarRecalcInput {
    int param = 0;
    int style = kTabStyleFlat;
    bool autoTab = false;
    bool multiLine = false;
    int minTabWidth = 0;
    int maxTabWidth = 0;
    // The narrowest tab that still shows its number and a few letters of its title: with several rows
    // allowed, rows grow before tabs get narrower than this (0: no floor).
    int readableWidth = 0;
    int barWidth = 0;
    int itemHeight = 0;          // height of the first tab, 0 without tabs
    std::vector<int> widths;     // current tab widths, in order
    std::optional<int> lastRows; // rows found by the previous pass
};

struct TabBarRecalc {
    std::optional<int> newTabWidth; // set every tab to this width
    bool relayoutButtons = false;   // flat buttons lay themselves out again only after a resize
    int rows = 1;
    std::optional<int> bandHeight; // new minimum height of the band, when it must change
    TabRowLayout layout;
};

// One row of tabs wider than the bar scrolls sideways. The scroll offset kept within what the row allows
// (0 when it fits), and the offset that brings the span [left, right) of the unscrolled row into view.
int ClampTabScroll(int scroll, int rowWidth, int visibleWidth);
int ScrollToShowTab(int scroll, int left, int right, int visibleWidth);

TabBarRecalc RecalcTabBar(const TabBarRecalcInput& in);
// The least width an "AutoTab" tab gets: "MinTabWidth", raised to the readable width where rows can grow.
int EffectiveMinTabWidth(const TabBarRecalcInput& in);

// The settings part of the input: style, "AutoTab", "MultiLineTab" and the two width bounds.
TabBarRecalcInput TabBarRecalcInputFrom(const SettingsStore& settings);

// ---- Dragging a tab -----------------------------------------------------------------------------------

// Where the dragged tab ends: at the tab it is released over. Nothing when released over itself or over
// no tab, or for an index out of range.
std::optional<int> TabDragDestination(int source, std::optional<int> target, int tabCount);

// The tab order after moving `from` to `to`, as the old indices in their new order.
std::vector<int> MovedTabOrder(int tabCount, int from, int to);

// Where a tab that was at `index` stands after the move (used to keep the selection on its page).
int IndexAfterMove(int index, int from, int to);

// "ShowIndex" renumbers from the first position that changed.
inline int RenumberStartAfterMove(int from, int to) {
    return from < to ? from : to;
}

// The drag cursor shows only over a tab other than the source.
bool ShowsDragCursor(int source, std::optional<int> hovered);

// Whether a left press on a tab starts a drag: not when it is on the icon and a left click there closes.
bool LeftPressStartsDrag(int xInTab, int clickClose);

} // namespace tarnel
