#pragma once
#include "frame/FrameMessage.h"
#include "frame/qt/FrameServices.h"
#include "view/ViewHost.h"
#include "view/qt/ExternalBridge.h"

#include <QString>
#include <string>
#include <vector>

class QMdiArea;
class QMdiSubWindow;

namespace tarnel {

class PagePolicies;
struct OpenRequest;

// The main window as its own page windows see it: beyond what every feature may use, the chrome that
// shows the active page (tab texts, caption, status, address box), the area the page windows live in, and
// the chrome and desktop roles every page view shares. The child frames and the page host hold
// this, never the main frame itself.
class PageWindowSite : public FrameServices {
  public:
    virtual PagePolicies& policies() = 0;
    virtual QMdiArea* pageArea() const = 0;
    virtual bool activeChildMaximised() const = 0;
    // A page window coming forward while another is maximised is maximised too (only the one in front shows).
    virtual void maximiseLikeTheOthers(QMdiSubWindow* window) = 0;
    // A page window was maximised, restored or minimised (leftMaximised: it was maximised before): which
    // pages can be seen may have changed.
    virtual void pageWindowStateChanged(QMdiSubWindow& window, bool leftMaximised) = 0;
    virtual CTarnelView* openPageWindow(const OpenRequest& request, PageId sourcePage) = 0;
    virtual void activateView(CTarnelView& view) = 0;
    virtual void postMessage(FrameMessage message, int param) = 0;
    // A page window was created: the features see it before its first navigation.
    virtual void pageCreated(CChildFrame& page) = 0;
    virtual void pageLoadFinished(bool ok, const QString& url) = 0;

    // --- the chrome of the active page
    virtual void updateCaption(const QString& pageTitle) = 0;
    virtual void setStatusProgress(int percent) = 0;
    virtual void setSecureIndicator(bool secure) = 0;
    // The active page's own status text (the link under the pointer). showPageStatusText, for a page
    // coming forward, replaces only a page's own text, never a message of the program.
    virtual void setPageStatusText(const QString& text) = 0;
    virtual void showPageStatusText(const QString& text) = 0;
    // The page's tab shows its record again (paced with the status bar while pages load).
    virtual void refreshTab(PageId page) = 0;
    virtual void setAddressText(const std::string& text) = 0;
    virtual void focusAddressBar() = 0;
    virtual void refreshNavigationBar() = 0;
    // True while the rules themselves make a page window active, so the window system's echo is known.
    virtual void setActivatingByRule(bool on) = 0;

    // --- what every page shares: the chrome as the page views use it, and the desktop
    virtual PageChrome& pageChrome() = 0;
    virtual PageDesktop& pageDesktop() = 0;
    // What program pages may ask of the frame through "window.external".
    virtual ExternalBridge::Handlers bridgeHandlers() = 0;
};

} // namespace tarnel
