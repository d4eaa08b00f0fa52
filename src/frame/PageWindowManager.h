#pragma once
#include "app/SettingKey.h"
#include "base/PageOpen.h"
#include "frame/ChildFrameState.h"
#include "frame/OpenQueue.h"
#include "frame/PageObserver.h"
#include "frame/PageWindowHost.h"
#include "frame/UndoCloseRing.h"
#include "platform/Clock.h"
#include "view/PageRecord.h"

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tarnel {

class SettingsStore;

// One item of the Window menu's list of pages.
struct WindowListItem {
    int commandId = 0;
    PageId page = kNoPage;
    std::string text; // not yet shortened for the menu
    bool isDefault = false;
};

// The frame's rules for its set of page windows: opening and reusing, tab placement, activation, closing,
// the close-all family, lock / mark / protect, the closed-pages ring, the open-all queue and the commands
// that open pages. It holds no widget; every effect goes through PageWindowHost.
class PageWindowManager {
  public:
    static constexpr int kWindowListFirstId = 3072;
    static constexpr int kWindowListLastId = 3583;
    static constexpr int kWindowListMax = 250;
    static constexpr auto kBlankReuseWindow = std::chrono::milliseconds(250);

    enum class ActivationSource {
        Program,  // the rules chose the page (switching, window list, after a close, ...)
        TabClick, // the user selected its tab; the tab is already selected
        Framework // the window system already made it the active child
    };

    PageWindowManager(PageWindowHost& host, SettingsStore& settings, const Clock& clock);
    PageWindowManager(const PageWindowManager&) = delete;
    PageWindowManager& operator=(const PageWindowManager&) = delete;

    // --- Opening ---
    // Returns the page used, or kNoPage. downloadFlags other than -1 are the new page's own
    // download-control flags, set before it navigates. deferLoad: a page opened in the background loads
    // when it is first activated. placement: where its tab goes. openFlags: the opener's one-shot choice
    // (2 foreground, 4 background, 8 reverse placement) for a page it makes.
    PageId OpenUrl(OpenMode mode, OpenKind kind, const std::string& text, PageId source, bool activate,
                   int downloadFlags = -1, bool deferLoad = false,
                   TabPlacement placement = TabPlacement::BySetting, int openFlags = 0);
    // Pages opened in bulk in the background (open-all, groups, page lists) load on first activation.
    void SetDeferBulkPages(bool on) { deferBulk_ = on; }
    // The frame is resizing page windows itself (not the user restoring or minimising one).
    void SetArrangingWindows(bool on) { arranging_ = on; }
    bool ArrangingWindows() const { return arranging_; }
    bool DeferBulkPages() const { return deferBulk_; }
    // The page's first navigation gives it a tab. Returns the tab index (or the existing one).
    int AddPageTab(PageId page, int index, const std::string& title);
    // Tab index of the page, -2 without a tab.
    int FindPageTab(PageId page) const;
    PageId PageAtTab(int index) const;
    // The user dragged a tab: the page order follows (the tab bar has already moved its tab).
    void MoveTab(int from, int to);
    int TabCount() const { return static_cast<int>(tabs_.size()); }
    // The page a side panel navigates: the active one, or a reused / new page.
    PageId PanelTargetPage(bool newWindowSetting, bool ctrlHeld);
    // The page the Open dialog's text goes to.
    PageId OpenDialogTarget(bool inNewWindow);
    // Open-all: first item now, the rest through the queue.
    void OpenAll(const std::vector<std::string>& items) { queue_.OpenAll(items); }
    void OpenAll(const std::vector<OpenQueue::Item>& items) { queue_.OpenAll(items); }
    void OnQueueTimer() { queue_.OnTimer(); }

    // --- Closing ---
    // The close policy, run by the page window's close handler. True when the page was closed (its record is
    // gone and destroyPageWindow was called); false when it stays open.
    bool ClosePage(PageId page);

    // --- Activation ---
    // Every way a page becomes active goes through here, so a protected page always asks first. False when
    // the page did not become active.
    bool ActivatePage(PageId page, ActivationSource source = ActivationSource::Program);
    void OnTabSelected(int index) { ActivatePage(PageAtTab(index), ActivationSource::TabClick); }
    // The minimised main window is about to be restored; false keeps it minimised.
    bool OnMainWindowRestore();

    // --- Page states ---
    void ToggleLock(PageId page);
    void ToggleMark(PageId page);
    void ToggleProtect(PageId page);
    void SetTabImage(PageId page, int icon);
    int ProtectedCount() const { return protectedCount_; }
    // Whether a "remember" choice is held (the password itself is never handed out).
    bool RemembersPassword() const { return rememberPassword_; }

    // --- Facts reported by the page view ---
    void SetPageUrl(PageId page, std::string url);
    // The title reaches the tab and the captions from here only.
    void SetPageTitle(PageId page, std::string title);
    void SetFixedTitle(PageId page, std::string title);
    // The tab's text: the shown title (else the address), numbered when "ShowIndex" is on.
    std::string TabTitle(PageId page) const;
    void SetOpenFlags(PageId page, int flags);
    const PageRecord* Page(PageId page) const;
    // The record a page's view reads and writes its facts in; nullptr once the page is closed.
    PageRecord* MutablePage(PageId page) { return find(page); }
    PageId ActivePage() const { return active_; }
    PageId SelectedPage() const { return selected_; }

    // --- Observers ---
    void AddObserver(PageObserver& observer) { observers_.push_back(&observer); }
    void RemoveObserver(PageObserver& observer);
    // The page's view reports what the engine did; observers hear of it.
    void OnPageNavigated(PageId page);
    void OnDocumentComplete(PageId page);

    // --- Child frame window events ---
    void OnPageMaximiseCommand();
    void OnPageRestoreOrMinimiseCommand();
    // Returns what to fit; with refitOtherPages the host fits RefitOrder(page) in that order.
    PageMaxState::Fit OnViewSized(PageId page, bool childMaximised);
    std::vector<PageId> RefitOrder(PageId except) const;
    const PageMaxState& pageMax() const { return pageMax_; }

    // --- Commands ---
    // 0 the active page, 1 the tab at TargetTabIndex (2, a dragged link, acts like 0 here).
    void SetCommandTarget(int target) { commandTarget_ = target; }
    int CommandTarget() const { return commandTarget_; }
    // Kept as the page of that tab, so a later reorder cannot redirect a command to another page.
    void SetTargetTabIndex(int index) { targetPage_ = PageAtTab(index); }
    int TargetTabIndex() const { return FindPageTab(targetPage_); }
    PageId CommandTargetPage() const;
    // Runs one of the page window commands; false for an id it does not own.
    bool RunCommand(int id);
    std::vector<WindowListItem> WindowListItems() const;
    std::vector<UndoCloseRing::MenuEntry> UndoCloseMenuItems() const { return undo_.entries(); }
    UndoCloseRing& undoRing() { return undo_; }
    OpenQueue& openQueue() { return queue_; }

  private:
    PageRecord* find(PageId page);
    template <class F> void notify(F&& tell) {
        // A copy: an observer may remove itself while told.
        const std::vector<PageObserver*> list = observers_;
        for (PageObserver* o : list)
            tell(*o);
    }
    void showTitle(const PageRecord& page);
    void renumberTabs(int from);
    int setting(SettingKey key) const;
    bool activateValue() const;
    void syncPageMax();
    void forget(PageId page);

    PageId createPage(PageId source, bool activate, int openFlags);
    PageId findReusablePage(PageId source, bool activate);

    bool askPagePassword(const PageRecord& page, bool& wrong);
    void refuseActivation(PageRecord& page, bool wrongPassword);
    void refreshTabIcon(PageRecord& page);
    void activateTab(int index);
    PageId nextActiveAfterClose(const PageRecord& page, int removedIndex) const;

    // Close-all family: collect, ask, then post the closes.
    void requestCloses(const std::vector<PageId>& pages);
    bool closable(const PageRecord& page) const { return !page.locked && !page.closing; }
    void closeAll(bool keepTarget);
    void closeMatching(int promptId, bool byTitle);
    void closeSide(bool left);
    void closeUnmarked();
    void markSimilar();
    void closeOne(PageId page);

    void undoNewest();
    void undoSlot(int slot);
    void switchPage(int step);
    void openFromClipboard();
    void openCurrentDerived(int command);
    void arrange(int command);

    PageWindowHost& host_;
    SettingsStore& settings_;
    const Clock& clock_;

    std::map<PageId, PageRecord> pages_;
    std::vector<PageId> tabs_; // tab order
    PageId nextId_ = 1;
    PageId selected_ = kNoPage;
    PageId active_ = kNoPage;
    PageId lastActivated_ = kNoPage;
    PageId pendingNextActive_ = kNoPage; // a close has chosen this page to follow it
    PageId activating_ = kNoPage;        // host_.activatePage is running for this page
    bool forceActiveNew_ = false;
    bool arranging_ = false; // cascading or tiling is moving the windows

    int commandTarget_ = 0;
    PageId targetPage_ = kNoPage;
    bool deferBulk_ = true;

    int protectedCount_ = 0;
    std::map<PageId, std::string> passwords_;
    std::string rememberedPassword_;
    bool rememberPassword_ = false;

    std::vector<PageObserver*> observers_;
    UndoCloseRing undo_;
    OpenQueue queue_;
    PageMaxState pageMax_;
};

} // namespace tarnel
