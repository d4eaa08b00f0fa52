/*
 * Turns the page's mouse button, move and wheel events into commands. rightPress starts a capture;
 * move then either scrolls the page (drag mode) or feeds direction letters into the ring;
 * rightRelease looks the drained letters up in the table and decides whether the page gets the
 * press replayed to open its menu. Rocker clicks and the wheel, while the right button is held,
 * run their command and then set swallowNextRightUp_, so the next right release returns Eat.
 * capture_, menuPending_ and the ring carry the gesture from press to release.
 */
#include "input/GestureTracker.h"

#include "base/CommandIds.h"

namespace tarnel {

bool GestureTracker::rightPress(int x, int y) {
    // A release that happened outside the page must not eat the next gesture's.
    swallowNextRightUp_ = false;
    wheelSum_ = 0;
    // A bound right-down command that acts takes the whole press, and captureByCommand_ marks it.
    // Because of that flag, move ignores the capture and the release skips both the stroke lookup
    // and the menu replay. When runCommand returns false, the press falls through to drag or
    // gesture handling.
    if (settings_.rightDown && actions_.runCommand(settings_.rightDown)) {
        capture_ = true;
        captureByCommand_ = true;
        menuPending_ = false;
        return true;
    }
    // With neither drag nor gestures on, the press goes to the page untouched.
    if (!settings_.drag && !settings_.gestures)
        return false;
    capture_ = true;
    captureByCommand_ = false;
    gestureX_ = dragX_ = x;
    gestureY_ = dragY_ = y;
    ring_.clear();
    // Stays set until a drag actually scrolls. The release replays the press to the page only
    // while it is set and no stroke was drawn.
    menuPending_ = true;
    return true;
}

void GestureTracker::move(int x, int y, bool onlyRight) {
    if (!capture_ || captureByCommand_)
        return;
    if (settings_.drag) {
        // Only a real change of position scrolls, by the movement reversed. Moving from (100,100)
        // to (100,80) calls scrollPageBy(0, 20). Any scroll drops the pending menu.
        if (x != dragX_ || y != dragY_) {
            actions_.scrollPageBy(dragX_ - x, dragY_ - y);
            dragX_ = x;
            dragY_ = y;
            menuPending_ = false;
        }
        return;
    }
    if (!settings_.gestures || !onlyRight)
        return;
    // The offset is measured from where the last stroke was recognised, not from the previous
    // event. Three moves of 3 pixels right give (3,0), (6,0) and (9,0), and only the third
    // classifies as 'R'.
    const char letter = StrokeRing::classify(x - gestureX_, y - gestureY_);
    if (!letter)
        return; // small moves add up until they make a stroke
    gestureX_ = x;
    gestureY_ = y;
    // append returns false for a repeat of the last letter, so the guide hears only of real
    // changes.
    if (ring_.append(letter) && settings_.showGuide) {
        const std::string letters = ring_.letters();
        actions_.strokesChanged(letters, table_.lookup(letters));
    }
}

GestureTracker::Release GestureTracker::rightRelease(bool onlyLeft) {
    // The release after a rocker or wheel command is eaten once and clears the flag.
    if (swallowNextRightUp_) {
        swallowNextRightUp_ = false;
        return Release::Eat;
    }
    // With the left button held when the right comes up, the left-right command runs whatever the
    // capture was, and the capture ends.
    if (settings_.leftRight && onlyLeft) {
        capture_ = false;
        actions_.runCommand(settings_.leftRight);
        return Release::Eat;
    }
    if (!capture_)
        return Release::Pass;
    capture_ = false;
    size_t strokes = 0;
    // Strokes count only in gesture mode; a drag or a command-started capture never reads the
    // ring. A lookup of 0 means no command is bound.
    if (!captureByCommand_ && !settings_.drag) {
        const std::string letters = ring_.drain();
        strokes = letters.size();
        if (strokes > 0)
            if (int command = table_.lookup(letters))
                actions_.runCommand(command);
    }
    // A press that drew no stroke, did not scroll and ran no command of its own is handed back as
    // Replay, so the page gets its menu.
    if (strokes == 0 && menuPending_ && !captureByCommand_) {
        menuPending_ = false;
        return Release::Replay;
    }
    return Release::Eat;
}

bool GestureTracker::leftPress() {
    // The page still gets the click: the command comes on top of it.
    if (settings_.leftDown)
        actions_.runCommand(settings_.leftDown);
    // The page keeps the press in every case.
    return false;
}

bool GestureTracker::leftRelease(bool onlyRight) {
    // With the right button held when the left comes up, the right-left command runs.
    // endRightAction makes the pending right release eat, and the left release is taken from the
    // page.
    if (settings_.rightLeft && onlyRight) {
        actions_.runCommand(settings_.rightLeft);
        endRightAction();
        return true;
    }
    // Any other left release ends a capture without running anything.
    capture_ = false;
    return false;
}

bool GestureTracker::leftDoubleClick() {
    if (!settings_.leftDouble)
        return false;
    actions_.runCommand(settings_.leftDouble);
    return true;
}

bool GestureTracker::middlePress() {
    // Taken from the page only when a command is bound and runCommand reports that it acted.
    return settings_.middleDown && actions_.runCommand(settings_.middleDown);
}

bool GestureTracker::wheel(int angleDelta, bool onlyRight) {
    if (!settings_.wheelTab || !onlyRight)
        return false;
    // Fine-grained wheels send parts of a notch: one page per whole notch, whichever way.
    wheelSum_ += angleDelta;
    // For example, three fine steps of 40 reach 120 and run PreviousPage once, and a delta of -240
    // runs NextPage twice. Leftover parts of a notch wait in wheelSum_ until rightPress zeroes it.
    while (wheelSum_ >= kWheelNotch) {
        wheelSum_ -= kWheelNotch;
        actions_.runCommand(cmd::PreviousPage);
    }
    while (wheelSum_ <= -kWheelNotch) {
        wheelSum_ += kWheelNotch;
        actions_.runCommand(cmd::NextPage);
    }
    // Wheeling ends the gesture, so the coming right release is eaten rather than replayed as a
    // menu.
    endRightAction();
    return true;
}

void GestureTracker::cancel() {
    // swallowNextRightUp_ is left alone here; the next rightPress clears it.
    capture_ = false;
    menuPending_ = false;
}

void GestureTracker::endRightAction() {
    // Once the flag is set, further rocker or wheel steps before the release change nothing.
    if (swallowNextRightUp_)
        return;
    capture_ = false;
    swallowNextRightUp_ = true;
}

} // namespace tarnel
