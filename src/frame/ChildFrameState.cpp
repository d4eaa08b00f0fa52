/*
 * State rules of the frame that need no windows: PageMaxState, the tab icon chosen on activation,
 * and a password comparison that visits every byte.
 */
#include "frame/ChildFrameState.h"

#include <cstddef>

namespace tarnel {

bool PageMaxState::decideNewPageMaximised(std::optional<bool> activePageMaximised) {
    // Also rewrites state_: an arranged or refit-pending state becomes normal, so the next page
    // created without an active page opens normal as well.
    const bool maximised = activePageMaximised ? *activePageMaximised : state_ == kMaximised;
    state_ = maximised ? kMaximised : kNormal;
    return maximised;
}

PageMaxState::Fit PageMaxState::onViewSized(bool childMaximised) {
    // While maximised, only a maximised child's control is fitted. Otherwise a maximised child
    // switches the frame to maximised and skips the refit. A normal child during kRefitPending
    // asks for the refit and sets kNormal, while kArranged stays as it is.
    if (state_ == kMaximised)
        return {childMaximised, false};
    Fit fit{true, false};
    if (childMaximised)
        state_ = kMaximised;
    if (state_ == kRefitPending) {
        fit.refitOtherPages = true;
        state_ = kNormal;
    }
    return fit;
}

int tabIconOnActivation(int icon, bool locked, bool isProtected, bool idle, bool showFavIcon, bool showRead) {
    // Any other icon, on a page that is not idle, is returned unchanged.
    if (!(icon == tabicon::kLoadedInactive || icon == tabicon::kSaved || idle))
        return icon;
    if (locked)
        return tabicon::kLocked;
    if (isProtected)
        return tabicon::kProtected;
    if (icon == tabicon::kLoadedInactive || (icon > tabicon::kMarked && !showFavIcon) ||
        (icon == tabicon::kRead && !showRead))
        return tabicon::kPlain;
    return icon;
}

bool tabIconPresenceChanged(int before, int after) {
    // A zero on either side counts as no change: 0 to 5 gives false, while -1 to 5 gives true.
    return (before > 0 && after < 0) || (before < 0 && after > 0);
}

bool PasswordMatches(std::string_view typed, std::string_view stored) {
    // Every byte of the longer text is visited whatever the contents, and no early exit.
    const std::size_t n = typed.size() > stored.size() ? typed.size() : stored.size();
    // volatile keeps the compiler from turning the loop into an early-exit comparison.
    volatile unsigned diff = typed.size() == stored.size() ? 0u : 1u;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char a = i < typed.size() ? static_cast<unsigned char>(typed[i]) : 0;
        const unsigned char b = i < stored.size() ? static_cast<unsigned char>(stored[i]) : 0;
        diff = diff | static_cast<unsigned>(a ^ b);
    }
    return diff == 0;
}

} // namespace tarnel
