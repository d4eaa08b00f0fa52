#include "view/WorkWhenShown.h"

namespace tarnel {

void WorkWhenShown::run(bool onScreen, int kind, std::function<void()> work) {
    if (onScreen) {
        work();
        return;
    }
    for (auto& [k, w] : held_)
        if (k == kind) {
            w = std::move(work);
            return;
        }
    held_.emplace_back(kind, std::move(work));
}

void WorkWhenShown::shown() {
    // Work run now may ask for more; the page being on screen, that runs at once.
    auto now = std::move(held_);
    held_.clear();
    for (auto& [kind, work] : now)
        work();
}

} // namespace tarnel
