#pragma once
#include "view/ViewHost.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tarnel::test {

// A recording host for one page view. Answers are plain fields a test sets; every action is recorded.
class FakeViewHost : public ViewHost,
                     public PageWindows,
                     public PageChrome,
                     public PageDesktop,
                     public PageTimers,
                     public PagePolicy {
  public:
    FakeViewHost() {
        static PageId next = 0;
        record.id = ++next;
    }
    // The page's shared facts, which the page-window manager would keep.
    PageRecord record;
    PageRecord& page() override { return record; }
    const PageRecord& page() const override { return record; }
    // One recorder plays every role.
    PageWindows& windows() override { return *this; }
    PageChrome& chrome() override { return *this; }
    PageDesktop& desktop() override { return *this; }
    PageTimers& timers() override { return *this; }

    // --- scripted answers ---
    std::vector<CTarnelView*>* views = nullptr; // shared between the hosts of one test's pages
    std::function<CTarnelView*(const OpenRequest&)> onOpen;
    bool visible = true;
    bool locked = false;
    bool protectedTab = false;
    int tab = 0;
    bool mainVisible = true;
    bool mainActive = true;
    bool ctrl = false;
    bool allPagesScroll = false;
    int buttonCommand = 0;
    std::string address;
    bool inputFocus = false;
    bool yesNoAnswer = true;
    std::string clipboard;
    std::optional<std::string> protocol;
    std::string startPage;
    std::string lockedPage;
    ScrollGeometry geometry;
    // filter hooks, as a later filter would answer
    bool popupJudged = false;
    std::set<std::string> listed;
    std::set<std::string> excepted;
    bool confirmAnswer = true;
    bool acceptDownload = false;
    bool acceptFtp = false;

    // --- recorded actions ---
    std::vector<OpenRequest> opened;
    std::vector<CTarnelView*> activated;
    int closes = 0;
    int shows = 0;
    int tabsAdded = 0;
    std::vector<int> tabImages;
    std::vector<std::string> frameTitles;
    std::vector<int> recalcs;
    int tipUpdates = 0;
    std::vector<int> commands;
    std::pair<int, int> lastClickPoint{-1, -1};
    std::vector<std::string> requestedUrls;
    std::vector<std::string> addressTexts;
    std::vector<std::string> offeredAddressTexts;
    int addressFocus = 0;
    int pageFocus = 0;
    std::vector<std::string> statusTexts;
    std::vector<int> statusProgress;
    std::vector<bool> secureIndicator;
    std::vector<std::string> questions;
    std::vector<std::string> openedFolders;
    std::vector<std::string> writtenStartPages;
    std::vector<int> scrollTimerStarts;
    int scrollTimerStops = 0;
    std::vector<int> refreshTimerStarts;
    int refreshTimerStops = 0;
    std::vector<std::pair<int, bool>> scrolls;
    std::vector<std::pair<std::string, bool>> confirmations;
    std::vector<std::pair<std::string, int>> blockLogs;
    int pluginRuns = 0;
    int imageReloads = 0;
    int floatingAdKills = 0;
    int adBlanks = 0;

    int lastTabImage() const { return tabImages.empty() ? -100 : tabImages.back(); }

    std::vector<CTarnelView*> pageViews() const override;
    CTarnelView* openPageWindow(const OpenRequest& request) override;
    void activatePageWindow(CTarnelView& view) override { activated.push_back(&view); }
    void closePageWindow() override { ++closes; }
    bool pageWindowVisible() const override { return visible; }
    void showPageWindow() override;
    void addTab() override { ++tabsAdded; }
    int tabIndex() const override { return tab; }
    bool tabLocked() const override { return locked; }
    bool tabProtected() const override { return protectedTab; }
    // As the page rules do: the record keeps the icon, the tab shows it.
    void setTabImage(int icon) override {
        record.stateIcon = icon;
        tabImages.push_back(icon);
    }
    void setFrameTitle(const std::string& title) override { frameTitles.push_back(title); }
    void postRecalcTabBar(int param) override { recalcs.push_back(param); }
    void postUpdateTabTips() override { ++tipUpdates; }
    bool mainWindowVisible() const override { return mainVisible; }
    bool mainWindowActive() const override { return mainActive; }
    bool ctrlHeld() const override { return ctrl; }
    void sendCommand(int command) override { commands.push_back(command); }
    bool allPagesAutoScroll() const override { return allPagesScroll; }
    void setLastClickPoint(int x, int y) override { lastClickPoint = {x, y}; }
    int runButtonCommand(MouseButton /*button*/) override { return buttonCommand; }
    void setLastRequestedUrl(const std::string& url) override { requestedUrls.push_back(url); }
    std::string addressBarText() const override { return address; }
    void setAddressBarText(const std::string& text) override { addressTexts.push_back(text); }
    void offerAddressBarText(const std::string& text) override { offeredAddressTexts.push_back(text); }
    void focusAddressBar() override { ++addressFocus; }
    bool inputBarHasFocus() const override { return inputFocus; }
    void focusActivePage() override { ++pageFocus; }
    void setStatusText(const std::string& text) override { statusTexts.push_back(text); }
    void setPageStatusText(const std::string& text) override { statusTexts.push_back(text); }
    void setStatusProgress(int percent) override { statusProgress.push_back(percent); }
    void setSecureIndicator(bool secure) override { secureIndicator.push_back(secure); }
    bool askYesNo(const std::string& text) override;
    std::string clipboardText() const override { return clipboard; }
    std::optional<std::string> documentProtocol() const override { return protocol; }
    void openLocalFolder(const std::string& path) override { openedFolders.push_back(path); }
    std::string systemStartPage() const override { return startPage; }
    void writeSystemStartPage(const std::string& url) override;
    std::string lockedStartPage() const override { return lockedPage; }
    void setLockedStartPage(const std::string& url) override { lockedPage = url; }
    void startScrollTimer(int intervalMs) override { scrollTimerStarts.push_back(intervalMs); }
    void stopScrollTimer() override { ++scrollTimerStops; }
    void startRefreshTimer(int seconds) override { refreshTimerStarts.push_back(seconds); }
    void stopRefreshTimer() override { ++refreshTimerStops; }
    void scrollPageBy(int pixels, bool smooth) override { scrolls.emplace_back(pixels, smooth); }
    ScrollGeometry scrollGeometry() const override { return geometry; }

    // The policies the features would register, recorded in the fake.
    PagePolicy& policy() override { return *this; }
    bool handOffDownload(const std::string& /*url*/) override { return acceptDownload; }
    bool handOffFtp(const std::string& /*url*/) override { return acceptFtp; }
    bool judgePopup(CTarnelView& /*view*/) override { return popupJudged; }
    bool isPopupListed(const std::string& url, bool /*ctrlHeld*/) override { return listed.count(url) > 0; }
    bool isPopupExcepted(const std::string& url) override { return excepted.count(url) > 0; }
    bool confirmPopupBlock(const std::string& url, bool ask) override;
    void logPopupBlock(const std::string& url, int kind) override { blockLogs.emplace_back(url, kind); }
    void runMarkedPlugins(CTarnelView& /*view*/) override { ++pluginRuns; }
    void reloadUnshownImages(CTarnelView& /*view*/) override { ++imageReloads; }
    void killFloatingAds(CTarnelView& /*view*/) override { ++floatingAdKills; }
    void blankAds(CTarnelView& /*view*/) override { ++adBlanks; }
};

} // namespace tarnel::test
