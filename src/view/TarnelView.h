#pragma once
#include "base/TabIcon.h"
#include "platform/Clock.h"
#include "view/BrowserControl.h"
#include "view/ViewHost.h"
#include "view/ViewStatus.h"
#include "view/WorkWhenShown.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace tarnel {

class SettingsStore;

// The page view: receives every event of one page's engine and decides what happens to each navigation,
// each request for a new window, and what the tab, the child frame and the main frame show about the page.
// It holds no window itself; the adapter carries out its decisions through ViewHost and BrowserControl.
class CTarnelView : public BrowserEvents {
  public:
    static constexpr int kOpenForeground = 2;
    static constexpr int kOpenBackground = 4;

    struct Point {
        int x = 0;
        int y = 0;
    };

    // The view's own state of its page (the facts others share are in page()).
    struct Fields {
        // navigation and engine state
        std::string location; // last URL reported by before-navigate or navigate-complete
        bool backEnabled = false;
        bool forwardEnabled = false;
        bool closing = false;       // the page window is being closed; later events are ignored
        bool exactLocation = false; // the URL held 0x01 and '@'; report url instead of the engine's
        std::string targetName;     // target frame name this page window was opened under

        // input bookkeeping
        int lastClickKind = 0;      // 0 left button or none, 1 right button, 2 a script the program ran
        bool actionPending = false; // a left click or Enter since the last new-window event
        std::optional<Clock::time_point> lastActionTime;
        std::optional<Clock::time_point> lastRightClickTime;
        Point lastClickPoint;
        bool capture = false; // mouse captured for a gesture or drag

        // page view
        std::string lastBeforeNavigateUrl;
        std::string blockedPopupUrl;
        bool selfNavigation = true; // the program started the current navigation
        bool popupSuspect = false;
        bool popupClosed = false;
        bool openedByPage = false;
        int duplicateCheck = 0; // before-navigate events still to check for a duplicate page
        int openFlags = 0;      // how the next link opens: kOpenForeground / kOpenBackground
        int queuedCommand = 0;  // main-frame command to run when the document completes
        bool secure = false;
        bool webProxyOn = false;
        std::string webProxyTemplate;
        bool refreshLock = false;
        int downloadFlags = -1;
        int savedDownloadFlags = -1;
        bool downloadFlagsFixed = false;
        int textSize = 2;
        bool autoScrollOn = false;
        bool scrollAfterLoad = true;
        int scrollSpeed = 1;
        int scrollInterval = 0;
        bool scrollTimerRunning = false;
        int scrollAccumulator = 0;
        bool autoRefreshOn = false;
        int refreshInterval = 60; // seconds
        bool refreshTimerRunning = false;
        bool toolsRun = false;
        std::string findText;
        std::string highlightText;
    };

    CTarnelView(BrowserControl& control, ViewHost& host, const SettingsStore& settings, const Clock& clock);
    ~CTarnelView() override;
    CTarnelView(const CTarnelView&) = delete;
    CTarnelView& operator=(const CTarnelView&) = delete;

    Fields& fields() { return f_; }
    const Fields& fields() const { return f_; }
    BrowserControl& control() { return control_; }
    // The page's shared facts (address, title, progress, activation, how it was opened), kept by the
    // page-window manager.
    PageRecord& page() { return host_.page(); }
    const PageRecord& page() const { return host_.page(); }
    PageId id() const { return page().id; }
    // The URL the page reports: the stored one for spoof-prone URLs, else the engine's.
    std::string locationUrl() const;

    // The home page, the url (when non-empty), else about:blank.
    void InitialNavigation(OpenKind kind, const std::string& url);
    // The view's own navigation. noPlain: only go when the web proxy takes the URL.
    void Navigate(const std::string& url, const std::string& targetFrame = {}, bool noPlain = false);
    // A page window opened behind the others that loads only when it is first activated: it gets its tab
    // and shows its address now, as if it had started to navigate.
    void ShowDeferred(const std::string& url);
    void GoBack();
    void GoForward();

    // Engine events.
    void onStatusTextChange(const std::string& text) override;
    void onProgressChange(long progress, long maximum) override;
    void onCommandStateChange(int command, bool enabled) override;
    void onTitleChange(const std::string& title) override;
    void onBeforeNavigate(const NavigationRequest& request, bool& cancel) override;
    BrowserControl* onNewWindow(bool& cancel) override;
    void onNavigateComplete(const std::string& url) override;
    void onDocumentComplete(const std::string& url) override;
    void onWindowClosing() override;
    // The engine dropped a navigation this view cancelled; a page window left empty by that closes.
    void onNavigationCanceled();

    // Timers.
    void StartScrollTimer();
    void StopScrollTimer();
    void onScrollTimer();
    void SetAutoRefresh(bool on);
    // The page's own automatic scrolling switched; off stops the timer unless all pages scroll.
    void ToggleAutoScroll();
    // Automatic scrolling of all pages switched ("UseAutoScroll" already holds the new value): on restarts
    // this page's timer paused, off stops it unless the page scrolls on its own.
    void AllPagesAutoScrollChanged(bool on);
    // Scrolling waits for the end of the load or not; returns the new choice (kept as the default too).
    bool ToggleScrollAfterLoad();
    // The mouse stopped (or started) setting the speed: a running timer takes the page's speed again.
    void MouseSpeedControlChanged(bool mouseControls);
    void SetScrollSpeed(int speed);
    void ToggleRefreshLock() { f_.refreshLock = !f_.refreshLock; }
    // A complete refresh passes the lock once.
    void ClearRefreshLock() { f_.refreshLock = false; }

    // A new page window takes its opener's per-page choices (download control, web proxy); without an
    // opener, or where the opener had none, the program's default download flags.
    void InheritFrom(const CTarnelView* opener, int defaultDownloadFlags);
    // Download-control flags of the page's own (a group member, a favorite): kept through the locality rule.
    void SetOwnDownloadFlags(int flags);
    // Flags the page takes for now (its opener's, the locality rule's); its own choice stays as it was.
    void UseDownloadFlags(int flags) { f_.downloadFlags = flags; }
    // The user switched one download-control bit of this page: it becomes the page's choice.
    void ToggleDownloadFlag(int bit);
    // Runs a script of the program in the page; clicks it causes are the program's, not the user's.
    void RunProgramScript(const std::string& code);
    // The popup judgement used up the last click.
    void ForgetClickKind() { f_.lastClickKind = 0; }
    // The age of the last user action when the page asks for a new window. A gesture our own input
    // bookkeeping could not see (a key the page handles, an accessibility action) still counts as the user
    // asking when the engine says so.
    std::optional<double> ActionAgeForNewWindow(bool engineSaysUserInitiated);
    // Seconds since the last user action on this page, if any.
    std::optional<double> SecondsSinceAction() const;
    void onRefreshTimer();
    void Refresh();

    // Input in the page, view coordinates.
    void onLeftButtonDown(int x, int y);
    void onRightButtonDown(int x, int y);
    void onLeftButtonUp();
    // The middle button opens links in new windows: an action of the user like a left click.
    void onMiddleButtonDown(int x, int y);
    void onEnterKey();
    // Ctrl+Left / Ctrl+Right: previous / next page window unless a text field has the focus.
    bool onCtrlArrowKey(bool next, bool textFieldFocused);
    // The page window shows after being behind (page().onScreen is set again): what waited for it runs.
    void OnShown() { whenShown_.shown(); }

  private:
    bool ranButtonCommand(MouseButton button);
    bool withinPopupBound(const std::optional<Clock::time_point>& since) const;
    bool canOpenFolder(const std::string& url) const;
    bool openForeground(int flags) const;
    CTarnelView* findOtherByTargetName(const std::string& name) const;
    // First other page window, in tab order, showing url. This page itself never counts: the program's own
    // navigation stores its URL before the engine reports it.
    CTarnelView* findOtherByUrl(const std::string& url) const;
    // The before-navigate decisions after the target-frame rule; returns through cancel.
    void handleBeforeNavigate(const NavigationRequest& request, bool& cancel);
    // The link leaves this page for a new page window, or stays; true when it was sent away or found open.
    bool sendLinkToNewWindow(const std::string& url, bool hasPostData);
    void markLoadStarting(const std::string& url);
    void blockAsPopup(const std::string& url, long progress);
    void setStateIcon(int icon);
    void recalcTabBarIfCompact();
    void checkLockedHomepage();
    void closeThisPage();
    // Work of the given kind on the document, now when the page is on screen, else when it first shows.
    void whenShown(int kind, std::function<void()> work);

    BrowserControl& control_;
    ViewHost& host_;
    const SettingsStore& settings_;
    const Clock& clock_;
    Fields f_;
    ViewStatus status_;
    WorkWhenShown whenShown_;
};

} // namespace tarnel
