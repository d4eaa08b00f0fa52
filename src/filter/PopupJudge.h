#pragma once
#include <functional>
#include <optional>
#include <string>

namespace tarnel {

// What a page view knows when its page asks for a new window.
struct PopupFacts {
    // Seconds since the view's last click or Enter; nothing when there was none.
    std::optional<double> secondsSinceAction;
    bool actionPending = false; // a click or Enter since the last new window
    int lastClickKind = 0;      // 0 left button or none, 1 right button, 2 a script the program ran
    long progress = -1;         // -1: no progress since the program's own navigation
    bool controlBusy = false;
    double bound = 1.2;           // the popup bound in seconds
    bool filterRefresh = false;   // "FilterRefresh": judge windows that follow a right click too
    bool openedByProgram = false; // the program's own action (page menu, view source) asked for it
};

struct PopupVerdict {
    bool popup = false;
    long progress = -1; // the view's progress afterwards (a busy page counts as started)
    bool resetClickKind = false;
};

// Judges a page's request for a new window. linkAtClick gives the link under the view's last click point,
// linkAtFrameClick the one under the main frame's last click point; both are asked only when needed.
PopupVerdict JudgePopup(const PopupFacts& facts, const std::function<std::string()>& linkAtClick,
                        const std::function<std::string()>& linkAtFrameClick);

} // namespace tarnel
