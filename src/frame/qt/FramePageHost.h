#pragma once
#include "frame/PageWindowHost.h"
#include "view/ViewHost.h"

#include <QObject>
#include <QTimer>
#include <map>

namespace tarnel {

class CChildFrame;
class PageWindowSite;
class CTarnelView;

// The frame's side of the page window rules: it makes, shows, arranges and destroys the child windows and
// keeps the tab strip, address bar and status bar in step with what the rules decide.
class FramePageHost : public QObject, public PageWindowHostOfAllRoles {
    Q_OBJECT
  public:
    explicit FramePageHost(PageWindowSite& frame);
    ~FramePageHost() override;

    CChildFrame* child(PageId id) const;
    CChildFrame* childOf(const CTarnelView& view) const;
    CChildFrame* activeChild() const;
    std::vector<CTarnelView*> pageViews() const;
    int pageCount() const { return static_cast<int>(children_.size()); }
    // Destroys every page window now (the program is ending).
    void destroyAll();

    // PageWindowHost
    bool createPageWindow(PageId id, const PageWindowCreation& how) override;
    void destroyPageWindow(PageId id) override;
    void requestClosePage(PageId id) override;
    void inheritViewSettings(PageId page, PageId source) override;
    void navigatePage(PageId id, OpenKind kind, const std::string& text) override;
    void setPageDownloadFlags(PageId id, int flags) override;
    void deferNavigation(PageId id) override;
    void keepPageBehind(PageId id) override;
    void activatePage(PageId id) override;
    void focusPage(PageId id) override;
    bool isPageWindowMaximised(PageId id) const override;
    std::string pageControlUrl(PageId id) const override;
    void setPageCaption(PageId id, const std::string& caption) override;
    void showPageStatus(PageId id) override;
    void arrangePageWindows(int command) override;
    void insertTab(int index, PageId id) override;
    void removeTab(int index) override;
    void selectTab(int index) override;
    void tabChanged(int index) override;
    void postRecalcTabBar(int param) override;
    void postUpdateTabTips() override;
    void setAddressText(const std::string& text) override;
    void focusAddressBar() override;
    void setStatusText(const std::string& text) override;
    void refreshNavigationBar() override;
    void rebuildUndoCloseMenu() override;
    bool askYesNo(int stringId) override;
    std::optional<std::string> askText(int promptId, const std::string& prefill) override;
    std::optional<PasswordAnswer> askPassword(const PasswordAnswer& initial) override;
    void showMessage(int stringId) override;
    void startQueueTimer(int timerId, int intervalMs) override;
    void stopQueueTimer(int timerId) override;
    void offerProgramStart(const std::string& item) override;
    std::string clipboardText() override;
    bool tryOpenOutside(const std::string& text) override;
    std::string selectedText(PageId page) override;
    void requestSelectedLinks(PageId page, std::function<void(std::vector<std::string>)> done) override;

    // Tells the engine which pages can be seen, after anything that may have changed it.
    void updateEngineVisibility();

  private:
    // The page window in front, also while it is being brought forward.
    const CChildFrame* frontChild() const;
    // The page window can be seen: shown, not minimised, and not behind a maximised front one (frontChild).
    bool onScreen(const CChildFrame* c, const CChildFrame* front) const;

    PageWindowSite& frame_;
    std::map<PageId, CChildFrame*> children_;
    QTimer queueTimer_;
};

} // namespace tarnel
