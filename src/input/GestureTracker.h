#pragma once

#include "input/GestureTable.h"
#include "input/StrokeRing.h"

#include <string>

namespace tarnel {

// The mouse settings of section "Mouse" that the gesture layer reads (commands are menu ids, 0 none).
struct MouseSettings {
    bool gestures = true;  // "RMouseGesture"
    bool drag = false;     // "RMouseDrag": the right button drags the page instead
    bool showGuide = true; // "ShowGesture"
    bool wheelTab = true;  // "WheelTab": right button + wheel switches pages
    int leftDown = 0;      // "LButtonDown"
    int leftDouble = 0;    // "LDbClick"
    int middleDown = 0;    // "MButtonDown"
    int rightDown = 0;     // "RButtonDown"
    int leftRight = 0;     // "LeftRight": left held, right clicked
    int rightLeft = 0;     // "RightLeft": right held, left clicked
};

// What the gesture layer does to the program.
class GestureActions {
  public:
    virtual ~GestureActions() = default;
    // Runs a bound command; false when it could not act here (an open-link command off a link). Id 0
    // does nothing and counts as done.
    virtual bool runCommand(int id) = 0;
    virtual void scrollPageBy(int dx, int dy) = 0;
    // The strokes so far and the command they would run (0 none), for the guide.
    virtual void strokesChanged(const std::string& letters, int command) = 0;
};

// The right button over a page: strokes drawn while it is held run the table's command on release,
// dragging scrolls the page in drag mode, the wheel switches pages, the rocker clicks run their
// commands, and a press that drew nothing is handed back to the page on release so it opens its menu.
// Positions are in the page widget's pixels.
class GestureTracker {
  public:
    enum class Release { Pass, Eat, Replay };
    static constexpr int kWheelNotch = 120;

    GestureTracker(GestureActions& actions, const GestureTable& table) : actions_(actions), table_(table) {}
    void setSettings(const MouseSettings& settings) { settings_ = settings; }
    const MouseSettings& settings() const { return settings_; }

    // Each returns true when the event is taken from the page.
    bool rightPress(int x, int y);
    // onlyRight: the right button alone is held, no Shift or Ctrl.
    void move(int x, int y, bool onlyRight);
    // onlyLeft: after the release the left button alone is held, no Shift or Ctrl.
    Release rightRelease(bool onlyLeft);
    bool leftPress();
    // onlyRight: after the release the right button alone is held, no Shift or Ctrl.
    bool leftRelease(bool onlyRight);
    bool leftDoubleClick();
    bool middlePress();
    // The wheel's vertical angle delta (positive away from the user) while onlyRight holds.
    bool wheel(int angleDelta, bool onlyRight);

    // The right button came up where the page could not see it (another window took the pointer): the
    // gesture ends without running anything or opening the menu.
    void cancel();

    bool capturing() const { return capture_; }
    const StrokeRing& strokes() const { return ring_; }

  private:
    // After a rocker or wheel command while the right button is still held: its release runs nothing.
    void endRightAction();

    GestureActions& actions_;
    const GestureTable& table_;
    MouseSettings settings_;
    StrokeRing ring_;
    bool capture_ = false;
    // The capture was started by the right button's own command: its release ends nothing else.
    bool captureByCommand_ = false;
    bool menuPending_ = false;
    bool swallowNextRightUp_ = false;
    int gestureX_ = 0, gestureY_ = 0;
    int dragX_ = 0, dragY_ = 0;
    int wheelSum_ = 0;
};

} // namespace tarnel
