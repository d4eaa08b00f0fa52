#include "filter/PopupJudge.h"

#include "view/PageUrl.h"

namespace tarnel {

PopupVerdict JudgePopup(const PopupFacts& facts, const std::function<std::string()>& linkAtClick,
                        const std::function<std::string()>& linkAtFrameClick) {
    PopupVerdict v;
    v.progress = facts.progress;
    const double bound = facts.bound;
    // A window without any recorded action is as old as can be.
    const double h = facts.secondsSinceAction.value_or(1e9);
    // What the user asked the program for is never a popup, however long ago the last click was.
    if (facts.openedByProgram)
        return v;

    // The link under the click matters only for a click a little older than the bound, or before the page
    // has reported progress.
    std::string link;
    if ((bound < h && h < 4.0 && facts.actionPending) || v.progress == -1) {
        if (v.progress < 0 && facts.controlBusy)
            v.progress = 0;
        if (v.progress >= 0 && linkAtClick)
            link = linkAtClick();
    }

    if (facts.actionPending) {
        if (h >= 0 && h <= bound)
            return v;
        if (isNavigableLink(link) || v.progress == -1)
            return v;
    }

    switch (facts.lastClickKind) {
    case 2:
        v.resetClickKind = true;
        return v;
    case 1: {
        if (!facts.filterRefresh)
            return v;
        std::string frameLink = linkAtFrameClick ? linkAtFrameClick() : std::string();
        if (isNavigableLink(frameLink) || textStartsWith(frameLink, "javascript:") ||
            textStartsWith(frameLink, "vbscript:"))
            return v;
        v.popup = true;
        return v;
    }
    default:
        v.popup = true;
        return v;
    }
}

} // namespace tarnel
