#pragma once
#include <chrono>

namespace tarnel {

// How awake a page is: live, frozen (kept in memory, no scripts or timers), or discarded (memory freed,
// loaded again at its address and scroll position when it is shown).
enum class SleepState { Awake = 0, Frozen = 1, Discarded = 2 };

// When a page that is not shown goes to sleep.
class PageSleep {
  public:
    struct Settings {
        std::chrono::seconds freezeAfter{300}; // 0: never
        std::chrono::seconds discardAfter{1800};
        bool overMemoryLimit = false; // the program uses more memory than its limit
    };
    // What keeps a page awake whatever its time.
    struct Facts {
        bool shown = false; // the active page, or one on screen
        bool lockedOrProtected = false;
        bool keepAlive = false; // the user said so from the tab menu
        bool audible = false;   // plays sound or video
        bool typedText = false; // text typed into a form and not sent
        bool downloading = false;
        std::chrono::seconds hiddenFor{0};
    };
    // The state the page should be in now; a page never wakes here (being shown wakes it).
    static SleepState target(const Facts& facts, SleepState now, const Settings& settings);
};

} // namespace tarnel
