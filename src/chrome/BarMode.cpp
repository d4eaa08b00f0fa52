/*
 * Tracks one bar-hiding mode: enter stores the bars it hides, leave returns exactly those, and
 * pointerMoved switches a peek at them on and off.
 */
#include "chrome/BarMode.h"

namespace tarnel {

int BarMode::enter(int keepMask, int visibleBits) {
    if (on_)
        return 0;
    on_ = true;
    peeking_ = false;
    // Visible bars that are not kept are hidden: visible 4|64 with keep 64 hides 4.
    hidden_ = visibleBits & ~keepMask;
    return hidden_;
}

int BarMode::leave() {
    if (!on_)
        return 0;
    on_ = false;
    peeking_ = false;
    int show = hidden_;
    hidden_ = 0;
    return show;
}

BarMode::Change BarMode::pointerMoved(bool nearTop, bool inUpperArea) {
    if (!on_ || hidden_ == 0)
        return Change::None;
    if (!peeking_ && nearTop) {
        peeking_ = true;
        return Change::Show;
    }
    if (peeking_ && !nearTop && !inUpperArea) {
        peeking_ = false;
        return Change::Hide;
    }
    return Change::None;
}

} // namespace tarnel
