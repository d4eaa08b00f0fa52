#pragma once
#include "base/TabIcon.h"
#include "view/PageRecord.h"
#include <optional>
#include <string_view>

namespace tarnel {

// Whether page windows open maximised, and how the page controls are fitted. One value for the whole frame,
// stored as "PageMax":
//   0 normal, 1 maximised, 2 after cascading or tiling, 3 a restore or minimise is under way and the other
//   pages still need their controls re-fitted.
class PageMaxState {
  public:
    enum : int { kNormal = 0, kMaximised = 1, kArranged = 2, kRefitPending = 3 };

    // From the stored setting: any value above 0 means maximised.
    explicit PageMaxState(int stored = kMaximised) : state_(stored > 0 ? kMaximised : kNormal) {}

    int state() const { return state_; }
    // The value to store at exit.
    int storedValue() const { return state_; }

    // Before a page window is created: the active page's state decides; with none, the stored choice.
    bool decideNewPageMaximised(std::optional<bool> activePageMaximised);

    void onMaximiseCommand() { state_ = kMaximised; }
    void onRestoreOrMinimiseCommand() { state_ = kRefitPending; }
    void onCascadeOrTile() { state_ = kArranged; }

    struct Fit {
        bool fitThisControl = false;
        bool refitOtherPages = false; // every other page, tabs from the last to the first
    };
    // The view of a page was sized; childMaximised is that page window's state now.
    Fit onViewSized(bool childMaximised);

    // While maximised the child frames draw no border, and a frame resize needs no extra view resize.
    bool paintsNonClient() const { return state_ != kMaximised; }
    bool resizesViewAfterFrameSize() const { return state_ != kMaximised; }

  private:
    int state_;
};

// The tab icon a page shows once it becomes active. Icons for "loaded while inactive" and "saved" fall back;
// locked and protected pages always show their state.
int tabIconOnActivation(int icon, bool locked, bool isProtected, bool idle, bool showFavIcon, bool showRead);
// Whether a change of icon adds or removes the icon's room on the tab (needs a relayout with icon tabs).
bool tabIconPresenceChanged(int before, int after);

// Compares a typed password with the stored one without leaking, through timing, how much of it matched.
bool PasswordMatches(std::string_view typed, std::string_view stored);

} // namespace tarnel
