#pragma once
#include "view/ViewHost.h"

namespace tarnel {

class PageWindowSite;

// The main window's chrome as the page views use it: one for the whole frame, shared by every page.
class FrameChrome : public PageChrome {
  public:
    explicit FrameChrome(PageWindowSite& frame) : frame_(frame) {}

    void postRecalcTabBar(int param) override;
    void postUpdateTabTips() override;
    bool mainWindowVisible() const override;
    bool mainWindowActive() const override;
    void sendCommand(int command) override;
    bool allPagesAutoScroll() const override;
    void setLastClickPoint(int x, int y) override { lastClickX_ = x, lastClickY_ = y; }
    // The gesture layer runs the button commands before the page sees the press.
    int runButtonCommand(MouseButton) override { return 0; }
    void setLastRequestedUrl(const std::string& url) override { lastRequestedUrl_ = url; }
    std::string addressBarText() const override;
    void setAddressBarText(const std::string& text) override;
    void offerAddressBarText(const std::string& text) override;
    void focusAddressBar() override;
    bool inputBarHasFocus() const override;
    void focusActivePage() override;
    void setStatusText(const std::string& text) override;
    void setPageStatusText(const std::string& text) override;
    void setStatusProgress(int percent) override;
    void setSecureIndicator(bool secure) override;
    bool askYesNo(const std::string& text) override;

  private:
    PageWindowSite& frame_;
    // Where the last click in a page was and the last address a page asked for: kept for the drag actions
    // and gestures that will read them.
    int lastClickX_ = 0;
    int lastClickY_ = 0;
    std::string lastRequestedUrl_;
};

} // namespace tarnel
