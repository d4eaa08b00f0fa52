/*
 * Does up to three jobs in one idle call; each job has its own state, and a hook left empty skips
 * its work.
 */
#include "app/IdleWork.h"

namespace tarnel {

bool IdleWork::onIdle(int pass) {
    if (pendingFavRefresh_ != 0) {
        // The count only grows while a refresh is pending, so it posts on the 32nd call; a newer
        // request keeps the count.
        if (idlePassCount_ > 30) {
            if (hooks_.postDeferredRefresh)
                hooks_.postDeferredRefresh(pendingFavRefresh_);
            pendingFavRefresh_ = 0;
            idlePassCount_ = 0;
        } else {
            ++idlePassCount_;
        }
    }
    if (firstInstance_) {
        // A missing hook or a false return ends automatic starts for good.
        if (!hooks_.startNextAutoTool || !hooks_.startNextAutoTool())
            firstInstance_ = false;
    }
    if (settingsDirty_) {
        settingsDirty_ = false;
        if (hooks_.saveSettings)
            hooks_.saveSettings();
    }
    return pass == 0;
}

} // namespace tarnel
