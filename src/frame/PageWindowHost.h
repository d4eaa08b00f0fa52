#pragma once

#include "base/UrlUtil.h"
#include "base/PageId.h"
#include "base/PageOpen.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarnel {

// How a new page window is to be created.
struct PageWindowCreation {
    PageId source = kNoPage; // the page whose request made this window, if any
    bool visible = false;    // show it now (otherwise it stays hidden until its first navigation)
    bool maximised = false;  // open it maximised inside the frame
    bool activate = false;   // the caller asked for it to come to the front
};

// What the password prompt starts with, and what the user gave back.
struct PasswordAnswer {
    std::string password;
    bool remember = false;
};

// What the page window rules need from the windowing side, by concern. The frame implements the roles on
// its real widgets; the rules never touch a widget themselves. Calls that say "post" may run later; all
// others are expected to take effect before they return.

// The page windows themselves and what is in them.
class PageWindowSide {
  public:
    virtual ~PageWindowSide() = default;
    // Creates the child window and its view for a page the rules have already given an id. False on failure;
    // the host then holds nothing for that id.
    virtual bool createPageWindow(PageId id, const PageWindowCreation& how) = 0;
    // Destroys the child window. May be called from inside that window's own close handling.
    virtual void destroyPageWindow(PageId id) = 0;
    // Posts a close to the page window; its close handler comes back through PageWindowManager::ClosePage.
    virtual void requestClosePage(PageId id) = 0;
    // The new view takes the source page's per-page choices (web proxy, download flags, scrolling); without a
    // source, the frame's defaults.
    virtual void inheritViewSettings(PageId page, PageId source) = 0;
    // First (or a later) navigation; the text goes only with OpenKind::Text (about:blank when empty).
    virtual void navigatePage(PageId id, OpenKind kind, const std::string& text) = 0;
    // The page's next navigation waits until the page is first activated (pages opened in bulk behind
    // the active one cost nothing until someone looks at them).
    virtual void deferNavigation(PageId /*id*/) {}
    // An idle page filled by a page opened behind: the window system may not bring it forward on its own
    // (the engine focusing a new window) until the user or a rule activates it.
    virtual void keepPageBehind(PageId /*id*/) {}
    // Gives a page its own download-control flags, kept through the locality rule.
    virtual void setPageDownloadFlags(PageId /*id*/, int /*flags*/) {}
    // Makes the page the frame's active child window.
    virtual void activatePage(PageId id) = 0;
    // Posts a request to move the keyboard focus into the page.
    virtual void focusPage(PageId id) = 0;
    virtual bool isPageWindowMaximised(PageId id) const = 0;
    // The URL as the engine knows it (used when the page's own record is still empty).
    virtual std::string pageControlUrl(PageId id) const = 0;
    virtual void setPageCaption(PageId id, const std::string& caption) = 0;
    // Status text and progress of the frame follow the page.
    virtual void showPageStatus(PageId id) = 0;
    // Cascade, tile, restore, minimise or arrange icons (the command id says which).
    virtual void arrangePageWindows(int command) = 0;
    // The page's selection; empty when nothing is selected.
    virtual std::string selectedText(PageId /*page*/) { return {}; }
    // Addresses of the link elements inside the page's selection, in document order. The page is asked
    // and answers later; done gets the list (empty when the page has none or is gone).
    virtual void requestSelectedLinks(PageId /*page*/, std::function<void(std::vector<std::string>)> done) {
        done({});
    }
};

// The tab strip: where the tabs are and when one changed.
class TabStripSide {
  public:
    virtual ~TabStripSide() = default;
    // The tab bar draws each tab from the page's record (TabTitle, state icon, protection); these say
    // where tabs are and when a tab's facts changed.
    virtual void insertTab(int index, PageId id) = 0;
    virtual void removeTab(int index) = 0;
    // Programmatic selection; must not come back as a user's tab click.
    virtual void selectTab(int index) = 0;
    virtual void tabChanged(int index) = 0;
    virtual void postRecalcTabBar(int param) = 0;
    virtual void postUpdateTabTips() = 0;
};

// The frame's bars and menus that follow the pages.
class FrameBarsSide {
  public:
    virtual ~FrameBarsSide() = default;
    virtual void setAddressText(const std::string& text) = 0;
    virtual void focusAddressBar() = 0;
    virtual void setStatusText(const std::string& text) = 0;
    virtual void refreshNavigationBar() = 0;
    virtual void rebuildUndoCloseMenu() = 0;
};

// Questions and messages (ids of the string table).
class QuestionSide {
  public:
    virtual ~QuestionSide() = default;
    virtual bool askYesNo(int stringId) = 0;
    // An input box; nothing when cancelled.
    virtual std::optional<std::string> askText(int promptId, const std::string& prefill) = 0;
    // The password prompt with its "remember" box; nothing when cancelled.
    virtual std::optional<PasswordAnswer> askPassword(const PasswordAnswer& initial) = 0;
    virtual void showMessage(int stringId) = 0;
};

// The open-all queue's timer and the items it must not start on its own.
class OpenQueueSide {
  public:
    virtual ~OpenQueueSide() = default;
    virtual void startQueueTimer(int timerId, int intervalMs) = 0;
    virtual void stopQueueTimer(int timerId) = 0;
    // A queued item names a program. It is never started on its own: the host shows it to the user, who may
    // choose to run it.
    virtual void offerProgramStart(const std::string& item) = 0;
};

// Where opened text comes from and where it may go instead of a page (handing text to other programs is
// not wired here yet: not taken).
class TextSourceSide {
  public:
    virtual ~TextSourceSide() = default;
    // True when the text was handed to another program and must not open a page.
    virtual bool tryOpenOutside(const std::string& /*text*/) { return false; }
    virtual std::string completeBareDomain(const std::string& text) { return url::completeBareDomain(text); }
    virtual std::string clipboardText() { return {}; }
};

class PageWindowHost {
  public:
    virtual ~PageWindowHost() = default;
    virtual PageWindowSide& windows() = 0;
    virtual TabStripSide& tabs() = 0;
    virtual FrameBarsSide& bars() = 0;
    virtual QuestionSide& questions() = 0;
    virtual OpenQueueSide& queue() = 0;
    virtual TextSourceSide& texts() = 0;
};

// A host whose one object plays every role (the frame's page host, the test recorder).
class PageWindowHostOfAllRoles : public PageWindowHost,
                                 public PageWindowSide,
                                 public TabStripSide,
                                 public FrameBarsSide,
                                 public QuestionSide,
                                 public OpenQueueSide,
                                 public TextSourceSide {
  public:
    PageWindowSide& windows() override { return *this; }
    TabStripSide& tabs() override { return *this; }
    FrameBarsSide& bars() override { return *this; }
    QuestionSide& questions() override { return *this; }
    OpenQueueSide& queue() override { return *this; }
    TextSourceSide& texts() override { return *this; }
};

} // namespace tarnel
