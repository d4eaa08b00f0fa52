#pragma once

namespace tarnel {

// The main frame's private messages. Each is a queued call on the frame, run after whatever is running now.
enum class FrameMessage : int {
    OpenFromInstance = 0x1400,
    DeferredRefresh = 0x1401,
    RecalcTabbar = 0x1402,
    UpdateTabTips = 0x1403,
    ActivatePage = 0x1405,
    LateInit = 0x1406,
    ActivateSelectedTab = 0x1407,
};

} // namespace tarnel
