#pragma once
#include "base/PageOpen.h"
#include "view/PagePolicy.h"
#include "view/PageRecord.h"
#include "view/ViewStatus.h"

#include <optional>
#include <string>
#include <vector>

namespace tarnel {

class CTarnelView;

// How a page window is opened (the frame's OpenUrl).
struct OpenRequest {
    OpenMode mode = OpenMode::New;
    OpenKind kind = OpenKind::Text;
    std::string text; // the URL for kind 2
    CTarnelView* source = nullptr;
    bool activate = true;   // bring the new page window forward
    int openFlags = 0;      // 2 opened in the foreground, 4 in the background
    int downloadFlags = -1; // for the new view before it navigates
};

enum class MouseButton { Left, Right };

// The page's own window and tab, and the other pages. One per page view.
//
// The adapter must never destroy a view from inside a call the view makes (closePageWindow in particular):
// the view keeps running its handler after the call returns.
class PageWindows {
  public:
    virtual ~PageWindows() = default;
    // Every page view, in tab order (first tab first), this one included.
    virtual std::vector<CTarnelView*> pageViews() const = 0;
    // Opens a page window; nullptr when none could be made.
    virtual CTarnelView* openPageWindow(const OpenRequest& request) = 0;
    // Brings view's page window forward and selects its tab.
    virtual void activatePageWindow(CTarnelView& view) = 0;
    virtual void closePageWindow() = 0;
    virtual bool pageWindowVisible() const = 0;
    virtual void showPageWindow() = 0;
    virtual void addTab() = 0;
    virtual int tabIndex() const = 0; // zero-based
    virtual bool tabLocked() const = 0;
    virtual bool tabProtected() const = 0;
    virtual void setTabImage(int icon) = 0;
    // The page's title as it reports it; the tab and the captions show it (unless a fixed title wins).
    virtual void setFrameTitle(const std::string& title) = 0;
    // The main-frame document's protocol text; nothing when there is no document.
    virtual std::optional<std::string> documentProtocol() const = 0;
};

// The main window's chrome as every page uses it: address box, status bar, tab strip layout, questions,
// commands. One for the whole frame.
class PageChrome {
  public:
    virtual ~PageChrome() = default;
    virtual void postRecalcTabBar(int param) = 0;
    virtual void postUpdateTabTips() = 0;
    virtual bool mainWindowVisible() const = 0;
    virtual bool mainWindowActive() const = 0;
    virtual void sendCommand(int command) = 0;
    virtual bool allPagesAutoScroll() const = 0;
    virtual void setLastClickPoint(int x, int y) = 0;
    // Runs the command bound to the button (mouse gestures); returns its id, 0 when nothing ran.
    virtual int runButtonCommand(MouseButton button) = 0;
    virtual void setLastRequestedUrl(const std::string& url) = 0;
    virtual std::string addressBarText() const = 0;
    virtual void setAddressBarText(const std::string& text) = 0;
    // Text the program offers in the address box (the clipboard's address on a blank page): selected, so
    // typing or pasting replaces it instead of adding to it.
    virtual void offerAddressBarText(const std::string& text) = 0;
    virtual void focusAddressBar() = 0;
    virtual bool inputBarHasFocus() const = 0; // the address bar or the search bar
    virtual void focusActivePage() = 0;
    virtual void setStatusText(const std::string& text) = 0;
    // The page's own status text (the link under the pointer): unlike the program's messages, it gives
    // way to the next page's own when another page comes forward.
    virtual void setPageStatusText(const std::string& text) = 0;
    // 0..100 shows the status-bar progress, a negative value hides it.
    virtual void setStatusProgress(int percent) = 0;
    virtual void setSecureIndicator(bool secure) = 0;
    virtual bool askYesNo(const std::string& text) = 0;
};

// The desktop around the program: keyboard state, clipboard, file manager, the system browser's values.
class PageDesktop {
  public:
    virtual ~PageDesktop() = default;
    virtual bool ctrlHeld() const = 0;
    virtual std::string clipboardText() const = 0;
    // Opens an existing local folder in the file manager. The view only asks for folders that exist and
    // only for navigations the user started.
    virtual void openLocalFolder(const std::string& path) = 0;
    // The system start page, and the value the homepage lock keeps.
    virtual std::string systemStartPage() const = 0;
    virtual void writeSystemStartPage(const std::string& url) = 0;
    virtual std::string lockedStartPage() const = 0;
    virtual void setLockedStartPage(const std::string& url) = 0;
};

// Timers and scrolling run on the page's behalf. One per page view.
class PageTimers {
  public:
    virtual ~PageTimers() = default;
    // Starts, or restarts with a new interval, the page's scroll timer; each tick calls onScrollTimer().
    virtual void startScrollTimer(int intervalMs) = 0;
    virtual void stopScrollTimer() = 0;
    // Each tick calls onRefreshTimer().
    virtual void startRefreshTimer(int seconds) = 0;
    virtual void stopRefreshTimer() = 0;
    // Moves the page down; smooth asks for an animated move instead of a jump.
    virtual void scrollPageBy(int pixels, bool smooth) = 0;
    virtual ScrollGeometry scrollGeometry() const = 0;
};

// What a page view needs from outside itself, by concern: its facts in the page model, its window and tab,
// the frame's chrome, the desktop, its timers and the navigation policies features registered.
class ViewHost {
  public:
    virtual ~ViewHost() = default;

    // This page's facts, kept by the page-window manager (a closed page answers a detached copy).
    virtual PageRecord& page() = 0;
    virtual const PageRecord& page() const = 0;
    virtual PageWindows& windows() = 0;
    virtual PageChrome& chrome() = 0;
    virtual PageDesktop& desktop() = 0;
    virtual PageTimers& timers() = 0;
    // The default leaves the page as it is.
    virtual PagePolicy& policy() {
        static PagePolicy none;
        return none;
    }
};

} // namespace tarnel
