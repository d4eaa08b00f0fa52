/*
 * Showing wins over everything, then any keep-awake fact holds the current state, and discarding
 * (by time or memory limit) beats freezing.
 */
#include "frame/PageSleep.h"

namespace tarnel {

SleepState PageSleep::target(const Facts& f, SleepState now, const Settings& s) {
    if (f.shown)
        return SleepState::Awake;
    if (f.lockedOrProtected || f.keepAlive || f.audible || f.typedText || f.downloading)
        return now;
    using std::chrono::seconds;
    const bool discardDue = (s.discardAfter > seconds(0) && f.hiddenFor >= s.discardAfter) || s.overMemoryLimit;
    if (discardDue)
        return SleepState::Discarded;
    // Only an awake page freezes, so a discarded page never drops back to Frozen.
    if (now == SleepState::Awake && s.freezeAfter > seconds(0) && f.hiddenFor >= s.freezeAfter)
        return SleepState::Frozen;
    return now;
}

} // namespace tarnel
