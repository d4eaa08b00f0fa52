#pragma once
#include "view/ViewHost.h"

namespace tarnel {

class Registry;

// The desktop as the page views use it: keyboard state, clipboard, the file manager and the system
// browser's start page in the emulated registry. One for the whole frame.
class FrameDesktop : public PageDesktop {
  public:
    explicit FrameDesktop(Registry& registry) : registry_(registry) {}

    bool ctrlHeld() const override;
    std::string clipboardText() const override;
    void openLocalFolder(const std::string& path) override;
    std::string systemStartPage() const override;
    void writeSystemStartPage(const std::string& url) override;
    std::string lockedStartPage() const override { return lockedStartPage_; }
    void setLockedStartPage(const std::string& url) override { lockedStartPage_ = url; }

  private:
    Registry& registry_;
    std::string lockedStartPage_;
};

} // namespace tarnel
