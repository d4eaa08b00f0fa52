/*
 * A test double for the frame side of the page-window rules. Each host call is appended to a
 * public vector, so tests can assert on what was asked and in what order. Each question (yes/no,
 * text, password) pops the next answer from a deque and falls back to a fixed reply when the deque
 * is empty. mgr must point at the manager under test before any call that reaches back into it:
 * navigatePage with autoTab, activatePage with echoActivation, tabChanged and deliverCloses. A
 * close request is only recorded, and takes effect when the test calls deliverCloses, so the test
 * decides when a page really goes.
 */
#pragma once
#include "frame/PageWindowHost.h"
#include "frame/PageWindowManager.h"

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tarnel::test {

// Records what the window rules ask of the frame and answers questions from queues. With autoTab it also
// plays the page view's part at a first navigation: the page takes the address it navigates to, gets its tab
// and, when its view is active, comes forward.
class FakePageWindowHost : public PageWindowHostOfAllRoles {
  public:
    struct Navigation {
        PageId page;
        OpenKind kind;
        std::string text;
    };

    // Not owned, and null until the test sets it; the callbacks that reach back dereference it
    // directly.
    PageWindowManager* mgr = nullptr;
    bool autoTab = true;
    // When true, createPageWindow reports failure and records nothing, so a window that cannot be
    // made can be tested.
    bool failCreate = false;

    std::vector<PageId> created;
    std::vector<PageWindowCreation> creations;
    std::vector<PageId> destroyed;
    std::vector<PageId> closeRequests;
    std::vector<Navigation> navigations;
    std::vector<PageId> activated;
    std::vector<int> selectedTabs;
    std::vector<int> removedTabs;
    std::vector<std::pair<int, std::string>> tabTexts;
    std::vector<std::pair<PageId, std::string>> captions;
    std::vector<int> arranged;
    // Taken from each creation request; isPageWindowMaximised answers false for a page never
    // created here.
    std::map<PageId, bool> maximised;

    // Answers are taken front first, one per question. When the deque is empty, askYesNo answers
    // yes, while askText and askPassword answer nullopt as a cancel.
    std::deque<bool> yesNoAnswers;
    std::vector<int> yesNoAsked;
    std::deque<std::optional<std::string>> textAnswers;
    std::vector<std::pair<int, std::string>> textAsked;
    std::deque<std::optional<PasswordAnswer>> passwordAnswers;
    std::vector<PasswordAnswer> passwordPrompts;
    std::vector<int> messages;

    // Start values that let a test see that the rules never set the address or the status text.
    std::string address = "unset";
    int addressFocus = 0;
    std::string status = "unset";
    int undoMenuRebuilds = 0;

    bool timerOn = false;
    int timerInterval = 0;
    std::vector<std::string> programOffers;

    bool takeOutside = false;
    std::string clipboard, selection;
    std::vector<std::string> links;

    // Delivers the posted closes, as the frame's event loop would.
    void deliverCloses() {
        // Swapping empties closeRequests before any ClosePage runs. A close that posts further
        // closes is then kept for the next delivery instead of growing the vector being looped
        // over.
        std::vector<PageId> pending;
        pending.swap(closeRequests);
        for (PageId id : pending)
            mgr->ClosePage(id);
    }

    bool createPageWindow(PageId id, const PageWindowCreation& how) override {
        if (failCreate)
            return false;
        created.push_back(id);
        creations.push_back(how);
        maximised[id] = how.maximised;
        return true;
    }
    void destroyPageWindow(PageId id) override { destroyed.push_back(id); }
    void requestClosePage(PageId id) override { closeRequests.push_back(id); }
    void inheritViewSettings(PageId, PageId) override {}
    std::vector<PageId> deferred;
    std::vector<std::pair<PageId, int>> flagsSet;
    void deferNavigation(PageId id) override { deferred.push_back(id); }
    void setPageDownloadFlags(PageId id, int flags) override { flagsSet.emplace_back(id, flags); }
    void navigatePage(PageId id, OpenKind kind, const std::string& text) override {
        navigations.push_back({id, kind, text});
        if (!autoTab)
            return;
        std::string url = kind == OpenKind::Text && !text.empty() ? text
                          : kind == OpenKind::Home                ? "http://home/"
                                                                  : "about:blank";
        mgr->SetPageUrl(id, url);
        // Only a page without a tab gets one added, so a page navigated again keeps its tab. It
        // comes forward only if its record says its view is active.
        if (mgr->FindPageTab(id) < 0) {
            mgr->AddPageTab(id, 0, {});
            if (mgr->Page(id)->active)
                mgr->ActivatePage(id);
        }
    }
    // Like a real window system, report the activation back at once.
    bool echoActivation = false;
    void activatePage(PageId id) override {
        activated.push_back(id);
        // The echo is tagged as coming from the framework, so the manager receives it as the
        // window system's report rather than its own request.
        if (echoActivation)
            mgr->ActivatePage(id, PageWindowManager::ActivationSource::Framework);
    }
    void focusPage(PageId) override {}
    bool isPageWindowMaximised(PageId id) const override {
        auto it = maximised.find(id);
        return it != maximised.end() && it->second;
    }
    std::string pageControlUrl(PageId) const override { return {}; }
    void setPageCaption(PageId id, const std::string& text) override { captions.emplace_back(id, text); }
    void showPageStatus(PageId) override {}
    void arrangePageWindows(int command) override { arranged.push_back(command); }

    void insertTab(int, PageId) override {}
    void removeTab(int index) override { removedTabs.push_back(index); }
    void selectTab(int index) override { selectedTabs.push_back(index); }
    // Like the tab bar, the text is read from the page model when a tab changes.
    void tabChanged(int index) override {
        tabTexts.emplace_back(index, mgr->TabTitle(mgr->PageAtTab(index)));
    }
    void postRecalcTabBar(int) override {}
    void postUpdateTabTips() override {}

    void setAddressText(const std::string& text) override { address = text; }
    void focusAddressBar() override { ++addressFocus; }
    void setStatusText(const std::string& text) override { status = text; }
    void refreshNavigationBar() override {}
    void rebuildUndoCloseMenu() override { ++undoMenuRebuilds; }

    bool askYesNo(int id) override {
        yesNoAsked.push_back(id);
        if (yesNoAnswers.empty())
            return true;
        bool a = yesNoAnswers.front();
        yesNoAnswers.pop_front();
        return a;
    }
    std::optional<std::string> askText(int promptId, const std::string& prefill) override {
        textAsked.emplace_back(promptId, prefill);
        if (textAnswers.empty())
            return std::nullopt;
        auto a = textAnswers.front();
        textAnswers.pop_front();
        return a;
    }
    std::optional<PasswordAnswer> askPassword(const PasswordAnswer& initial) override {
        passwordPrompts.push_back(initial);
        if (passwordAnswers.empty())
            return std::nullopt;
        auto a = passwordAnswers.front();
        passwordAnswers.pop_front();
        return a;
    }
    void showMessage(int id) override { messages.push_back(id); }

    // The timer id is ignored and only the interval is kept; tests drain a queue by ticking while
    // timerOn stays true.
    void startQueueTimer(int, int intervalMs) override {
        timerOn = true;
        timerInterval = intervalMs;
    }
    void stopQueueTimer(int) override { timerOn = false; }
    void offerProgramStart(const std::string& item) override { programOffers.push_back(item); }

    // Every address gets the same answer, takeOutside.
    bool tryOpenOutside(const std::string&) override { return takeOutside; }
    std::string clipboardText() override { return clipboard; }
    std::string selectedText(PageId) override { return selection; }
    // done runs before this returns and is given the links by value, so the code under test gets
    // its answer at once instead of later.
    void requestSelectedLinks(PageId, std::function<void(std::vector<std::string>)> done) override {
        done(links);
    }
};

} // namespace tarnel::test
