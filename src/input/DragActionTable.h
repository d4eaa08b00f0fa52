#pragma once
#include <array>

namespace tarnel {

// What was dragged inside a page.
enum class DragKind { Image = 1, Link = 2, Text = 3 };
enum class DragDirection { Up = 0, Down = 1, Left = 2, Right = 3 };

// The twelve drag choices of "Mouse" ("ImgUp" … "TextRight"), each indexed by DragDirection.
struct DragSettings {
    std::array<int, 4> image{6, 1, 3, 1};
    std::array<int, 4> link{9, 3, 2, 3};
    std::array<int, 4> text{7, 9, 2, 3};
};

enum class DropOutcome {
    Refuse,    // the drop is refused and nothing happens
    Nothing,   // accepted, nothing to do
    Collector, // handed to the collector (an image is saved, a text or link kept)
    Menu,      // the pop-up menu of the kind
    Command,   // the drag command in `command`
};

struct DropPlan {
    DropOutcome outcome = DropOutcome::Nothing;
    int command = 0;
    bool operator==(const DropPlan&) const = default;
};

// Which action a drop inside a page runs: the kind of what was dragged and the direction from where the
// button went down to where it came up, or the open action when it was held long.
class DragActionTable {
  public:
    // A drag held longer than this (from the button going down) ignores its direction.
    static constexpr double kSlowDropSeconds = 3.0;
    // Entries of each kind's action list (the options page's lists).
    static constexpr int kImageActions = 10;
    static constexpr int kLinkActions = 17;
    static constexpr int kTextActions = 17;

    explicit DragActionTable(DragSettings settings) : settings_(settings) {}

    // The direction of a move by (dx, dy) in view coordinates (y grows downward); no move and exact
    // diagonals count as right.
    static DragDirection direction(int dx, int dy);
    // The command of an action number of the kind, 0 for none and for the numbers that are not commands
    // (nothing, collector, menu).
    static int command(DragKind kind, int action);
    static int actionCount(DragKind kind);

    DropPlan plan(DragKind kind, int dx, int dy, double heldSeconds) const;

  private:
    DragSettings settings_;
};

} // namespace tarnel
