/*
 * RunCommand routes each command id to its handler and returns false only for ids it does not
 * know. Single-page commands ask CommandTargetPage, which gives targetPage_ when commandTarget_ is
 * 1 and otherwise the active page. Lock, Mark, Protect and CloseAllButActive reset commandTarget_
 * to 0 first, so they act on the active page. Closing only flags the record and asks the window
 * host to close it. Most of the close-all family gathers ids first, from the last tab backwards,
 * and requests the closes afterwards. Opening goes through OpenUrl, and clipboard text and
 * selected links pass through CleanOpenText first.
 */
#include "frame/PageWindowManager.h"

#include "app/SettingsStore.h"
#include "base/CommandIds.h"
#include "base/UrlUtil.h"
#include "frame/OpenText.h"
#include "lang/StringIds.h"

#include <algorithm>
#include <string_view>

// The command side of the page window rules: the close-all family, the opening commands, switching, the
// closed-pages commands, arranging and the window list.

namespace tarnel {

void PageWindowManager::closeOne(PageId pageId) {
    if (PageRecord* page = find(pageId)) {
        // The record is only flagged here; this call removes nothing from tabs_.
        page->closing = true;
        host_.windows().requestClosePage(pageId);
    }
}

void PageWindowManager::requestCloses(const std::vector<PageId>& pages) {
    for (PageId id : pages)
        closeOne(id);
}

void PageWindowManager::closeAll(bool keepTarget) {
    if (tabs_.empty())
        return;
    const SettingKey confirm = keepTarget ? SettingKey::ConfirmCloseAllKeepCur : SettingKey::ConfirmCloseAll;
    if (setting(confirm) != 0 && !host_.questions().askYesNo(str::kAskCloseAll))
        return;
    // With keepTarget set, the command-target page is spared; otherwise keep is kNoPage and every
    // closable tab is collected.
    const PageId keep = keepTarget ? CommandTargetPage() : kNoPage;
    std::vector<PageId> doomed;
    // Ids are gathered first, from the last tab to the first, and closed in one pass afterwards.
    for (auto it = tabs_.rbegin(); it != tabs_.rend(); ++it)
        if (*it != keep && closable(*find(*it)))
            doomed.push_back(*it);
    requestCloses(doomed);
}

void PageWindowManager::closeMatching(int promptId, bool byTitle) {
    const PageRecord* target = find(CommandTargetPage());
    const std::string prefill = target ? (byTitle ? target->title : target->url) : std::string();
    const std::optional<std::string> typed = host_.questions().askText(promptId, prefill);
    // Cancel, or nothing typed, closes nothing: an empty text would match every page.
    if (!typed || typed->empty())
        return;
    std::vector<PageId> doomed;
    for (auto it = tabs_.rbegin(); it != tabs_.rend(); ++it) {
        const PageRecord& page = *find(*it);
        const std::string& hay = byTitle ? page.title : page.url;
        // This is a plain case-sensitive substring match: typing "news" closes every closable page
        // whose address, or title, contains it.
        if (closable(page) && hay.find(*typed) != std::string::npos)
            doomed.push_back(*it);
    }
    requestCloses(doomed);
}

void PageWindowManager::closeSide(bool left) {
    // When the command did not come from a tab, the active page becomes the target, so both sides
    // are measured from it.
    if (commandTarget_ == 0)
        targetPage_ = active_;
    const int target = FindPageTab(targetPage_);
    if (target < 0)
        return;
    std::vector<PageId> doomed;
    // Left covers [0, target) and right covers (target, count); with 5 tabs and the target at 2,
    // left closes 0 and 1, right closes 3 and 4, and the target itself is never included.
    const int from = left ? 0 : target + 1;
    const int to = left ? target : TabCount();
    for (int i = from; i < to; ++i)
        if (closable(*find(tabs_[static_cast<std::size_t>(i)])))
            doomed.push_back(tabs_[static_cast<std::size_t>(i)]);
    requestCloses(doomed);
}

void PageWindowManager::closeUnmarked() {
    std::vector<PageId> doomed;
    for (auto it = tabs_.rbegin(); it != tabs_.rend(); ++it) {
        const PageRecord& page = *find(*it);
        // Only the marked state icon survives; any other icon counts as unmarked.
        if (closable(page) && page.stateIcon != tabicon::kMarked)
            doomed.push_back(*it);
    }
    requestCloses(doomed);
}

void PageWindowManager::markSimilar() {
    const PageRecord* target = find(CommandTargetPage());
    const std::optional<std::string> typed =
        host_.questions().askText(str::kPromptAddress, target ? target->url : "");
    if (!typed || typed->empty())
        return;
    // The loop walks a copy of the tab order, so toggling marks cannot change the list being
    // walked. Because this toggles, a matching page that is already marked loses its mark.
    const std::vector<PageId> order = tabs_;
    for (PageId id : order)
        if (const PageRecord* page = find(id); page && page->url.find(*typed) != std::string::npos)
            ToggleMark(id);
}

void PageWindowManager::arrange(int command) {
    // Any protected page blocks cascade, tile, restore and minimise alike and shows a message
    // instead.
    if (protectedCount_ > 0) {
        host_.questions().showMessage(str::kCannotArrangeProtected);
        return;
    }
    if (command == cmd::RestorePage || command == cmd::MinimizePage)
        pageMax_.onRestoreOrMinimiseCommand();
    else
        pageMax_.onCascadeOrTile();
    syncPageMax();
    // arranging_ is true only while the host lays out windows for cascade or tile, and it is
    // cleared right after, so code reached from arrangePageWindows can tell an arrange from other
    // moves.
    arranging_ = command != cmd::RestorePage && command != cmd::MinimizePage;
    host_.windows().arrangePageWindows(command);
    arranging_ = false;
}

// ---------------------------------------------------------------------------------------------------------
// Commands

PageId PageWindowManager::CommandTargetPage() const {
    return commandTarget_ == 1 ? targetPage_ : active_;
}

void PageWindowManager::switchPage(int step) {
    const int n = TabCount();
    if (n == 0)
        return;
    const int cur = FindPageTab(selected_);
    int to = 0;
    // With no selected tab, stepping back goes to the last tab and stepping forward goes to the
    // first. Otherwise the index wraps: with 4 tabs, current 0 and step -1 give (0-1+4)%4 = 3.
    if (cur < 0)
        to = step < 0 ? n - 1 : 0;
    else
        to = (cur + step + n) % n;
    ActivatePage(tabs_[static_cast<std::size_t>(to)]);
}

void PageWindowManager::undoNewest() {
    // takeNewest removes the entry from the ring, so the undo-close menu is rebuilt afterwards; an
    // empty ring opens nothing.
    if (const std::optional<ClosedPage> entry = undo_.takeNewest()) {
        OpenUrl(OpenMode::ReuseAndNavigate, OpenKind::Text, entry->url, kNoPage, false);
        host_.bars().rebuildUndoCloseMenu();
    }
}

void PageWindowManager::undoSlot(int slot) {
    if (const std::optional<ClosedPage> entry = undo_.takeSlot(slot)) {
        OpenUrl(OpenMode::ReuseAndNavigate, OpenKind::Text, entry->url, kNoPage, false);
        host_.bars().rebuildUndoCloseMenu();
    }
}

void PageWindowManager::openFromClipboard() {
    const std::string text = CleanOpenText(host_.texts().clipboardText());
    if (text.empty())
        return;
    // Only a refused scheme at the very start is rejected; "mailto:x" gets the invalid-address
    // message and is not opened.
    if (StartsWithRefusedScheme(text)) {
        host_.questions().showMessage(str::kInvalidAddress);
        return;
    }
    OpenUrl(OpenMode::ReuseAndNavigate, OpenKind::Text, text, kNoPage, activateValue());
}

void PageWindowManager::openCurrentDerived(int command) {
    const PageRecord* page = find(active_);
    if (!page)
        return;
    if (command == cmd::NewParentPage) {
        const std::string parent = GetParentUrl(page->url);
        // A parent equal to the current address would only open the same page again, so that case
        // opens nothing.
        if (!parent.empty() && parent != page->url)
            OpenUrl(OpenMode::ReuseAndNavigate, OpenKind::Text, parent, kNoPage, activateValue());
    } else {
        const std::string root = GetRootUrl(page->url);
        if (!root.empty())
            OpenUrl(OpenMode::ReuseAndNavigate, OpenKind::Text, root, kNoPage, activateValue());
    }
}

bool PageWindowManager::RunCommand(int id) {
    // Menu-id ranges are checked before the switch. An id in the undo range becomes a ring slot
    // (kFirstMenuId + 2 gives slot 2), and one in the window-list range becomes the tab position
    // that WindowListItems assigned.
    if (id >= UndoCloseRing::kFirstMenuId && id <= UndoCloseRing::kLastMenuId) {
        undoSlot(id - UndoCloseRing::kFirstMenuId);
        return true;
    }
    if (id >= kWindowListFirstId && id <= kWindowListLastId) {
        ActivatePage(PageAtTab(id - kWindowListFirstId));
        return true;
    }
    switch (id) {
    case cmd::NewBlankPage:
        OpenUrl(OpenMode::New, OpenKind::Blank, {}, kNoPage, true);
        return true;
    case cmd::NewHomePage:
        OpenUrl(OpenMode::ReuseAndNavigate, OpenKind::Home, {}, kNoPage, activateValue());
        return true;
    case cmd::GoHome:
        // Home replaces the active page in place, unless there is no active page or
        // HomeInNewWindow is set; in either of those cases it opens through OpenUrl.
        if (find(active_) && setting(SettingKey::HomeInNewWindow) == 0)
            host_.windows().navigatePage(active_, OpenKind::Home, {});
        else
            OpenUrl(OpenMode::ReuseAndNavigate, OpenKind::Home, {}, kNoPage, activateValue());
        return true;
    case cmd::NewFromClipboard:
        openFromClipboard();
        return true;
    case cmd::NewFromSelectedText:
        if (find(active_))
            if (const std::string text = host_.windows().selectedText(active_); !text.empty())
                OpenUrl(OpenMode::ReuseAndNavigate, OpenKind::Text, text, kNoPage, activateValue());
        return true;
    case cmd::NewFromSelectedLinks:
        if (find(active_))
            host_.windows().requestSelectedLinks(active_, [this](const std::vector<std::string>& links) {
                for (const std::string& link : links)
                    if (const std::string address = CleanOpenText(link); !address.empty())
                        OpenUrl(OpenMode::ReuseAndNavigate, OpenKind::Text, address, kNoPage,
                                activateValue());
            });
        return true;
    case cmd::NewCurrentPage: {
        const PageRecord* page = find(active_);
        // With no active page, the command still opens url::kAboutBlank.
        OpenUrl(OpenMode::ReuseAndNavigate, OpenKind::Text, page ? page->url : std::string(url::kAboutBlank),
                kNoPage, activateValue());
        return true;
    }
    case cmd::NewParentPage:
    case cmd::NewRootPage:
        openCurrentDerived(id);
        return true;
    case cmd::NewWindowFromTab:
        // This uses targetPage_ directly, not CommandTargetPage, so it always follows the tab the
        // command was raised on.
        if (const PageRecord* page = find(targetPage_))
            OpenUrl(OpenMode::ReuseAndNavigate, OpenKind::Text, page->url, kNoPage, false);
        return true;
    case cmd::Close:
        closeOne(active_);
        return true;
    case cmd::CloseTab:
        closeOne(targetPage_);
        return true;
    case cmd::CloseAll:
        closeAll(false);
        return true;
    case cmd::CloseAllButActive:
        // Resetting commandTarget_ makes CommandTargetPage return the active page, so closeAll
        // spares that page rather than a clicked tab.
        commandTarget_ = 0;
        closeAll(true);
        return true;
    case cmd::CloseAllButTarget:
        closeAll(true);
        return true;
    case cmd::CloseAllSimilarUrl:
        closeMatching(str::kPromptAddress, false);
        return true;
    case cmd::CloseAllSimilarTitle:
        closeMatching(str::kPromptName, true);
        return true;
    case cmd::CloseAllLeft:
    case cmd::CloseAllRight:
        closeSide(id == cmd::CloseAllLeft);
        return true;
    case cmd::CloseAllUnmarked:
        closeUnmarked();
        return true;
    case cmd::Lock:
    case cmd::Mark:
    case cmd::Protect:
        // The non-tab variants reset commandTarget_ and fall through, so CommandTargetPage
        // resolves to the active page; the Tab variants keep the current commandTarget_.
        commandTarget_ = 0;
        [[fallthrough]];
    case cmd::LockTab:
    case cmd::MarkTab:
    case cmd::ProtectTab:
        if (id == cmd::Lock || id == cmd::LockTab)
            ToggleLock(CommandTargetPage());
        else if (id == cmd::Mark || id == cmd::MarkTab)
            ToggleMark(CommandTargetPage());
        else
            ToggleProtect(CommandTargetPage());
        return true;
    case cmd::MarkSimilarUrl:
        markSimilar();
        return true;
    case cmd::PreviousPage:
        switchPage(-1);
        return true;
    case cmd::NextPage:
        switchPage(1);
        return true;
    case cmd::ReopenClosedPage:
        undoNewest();
        return true;
    case cmd::CleanClosedPages:
        undo_.clear();
        host_.bars().rebuildUndoCloseMenu();
        // Observers hear of the clear only after the ring and the menu have been updated.
        notify([](PageObserver& o) { o.closedPagesCleared(); });
        return true;
    case cmd::Cascade:
    case cmd::TileVertically:
    case cmd::TileHorizontally:
    case cmd::RestorePage:
    case cmd::MinimizePage:
        arrange(id);
        return true;
    case cmd::ArrangeIcons:
        // Arranging icons skips arrange(), so neither the protected-page check nor the maximise
        // state applies to it.
        host_.windows().arrangePageWindows(id);
        return true;
    default:
        // Unknown ids return false, leaving them to the caller.
        return false;
    }
}

std::vector<WindowListItem> PageWindowManager::WindowListItems() const {
    std::vector<WindowListItem> items;
    // At most kWindowListMax tabs are listed. Item i gets id kWindowListFirstId + i, which
    // RunCommand maps back to tab i. A page with no shown title is listed under url::kAboutBlank,
    // and the selected page is checked.
    const int n = std::min(TabCount(), kWindowListMax);
    for (int i = 0; i < n; ++i) {
        const PageRecord& page = *Page(tabs_[static_cast<std::size_t>(i)]);
        std::string text = page.shownTitle().empty() ? std::string(url::kAboutBlank) : page.shownTitle();
        items.push_back({kWindowListFirstId + i, page.id, std::move(text), page.id == selected_});
    }
    return items;
}
} // namespace tarnel
