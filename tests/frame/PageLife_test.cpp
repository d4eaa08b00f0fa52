// One page's life with the real page view and the real page-window rules together: the view writes its facts
// into the record the rules own, and the title reaches the tab and the caption once each.
#include "app/SettingsStore.h"
#include "base/CommandIds.h"
#include "frame/FakePageWindowHost.h"
#include "frame/PageWindowManager.h"
#include "platform/Clock.h"
#include "support/FakeBrowserControl.h"
#include "support/FakeViewHost.h"
#include "view/TarnelView.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace tarnel::test {
namespace {

// A page view whose facts, tab and title go to the page-window rules, as the child frame does.
class LinkedViewHost : public FakeViewHost {
  public:
    LinkedViewHost(PageWindowManager& mgr, PageId id) : mgr_(mgr), id_(id) {}
    PageRecord& page() override {
        PageRecord* r = mgr_.MutablePage(id_);
        return r ? *r : detached_;
    }
    const PageRecord& page() const override { return const_cast<LinkedViewHost*>(this)->page(); }
    void addTab() override { mgr_.AddPageTab(id_, -1, page().url); }
    int tabIndex() const override { return mgr_.FindPageTab(id_); }
    void setFrameTitle(const std::string& title) override { mgr_.SetPageTitle(id_, title); }
    // A window the page asks for comes from the rules, as the frame makes it.
    std::function<CTarnelView*(PageId)> viewOf;
    CTarnelView* openPageWindow(const OpenRequest& r) override {
        const PageId made = mgr_.OpenUrl(r.mode, r.kind, r.text, id_, r.activate, -1, false,
                                         TabPlacement::BySetting, r.openFlags);
        return made == kNoPage || !viewOf ? nullptr : viewOf(made);
    }

  private:
    PageWindowManager& mgr_;
    PageId id_;
    PageRecord detached_;
};

// The frame side: one view per page window the rules create.
class LinkedPageHost : public FakePageWindowHost {
  public:
    struct Window {
        FakeBrowserControl control;
        std::unique_ptr<LinkedViewHost> host;
        std::unique_ptr<CTarnelView> view;
    };
    SettingsStore* settings = nullptr;
    const Clock* clock = nullptr;
    std::map<PageId, std::unique_ptr<Window>> windows;
    std::vector<CTarnelView*> views;

    bool createPageWindow(PageId id, const PageWindowCreation& how) override {
        FakePageWindowHost::createPageWindow(id, how);
        auto w = std::make_unique<Window>();
        w->host = std::make_unique<LinkedViewHost>(*mgr, id);
        w->host->views = &views;
        w->host->viewOf = [this](PageId page) {
            auto it = windows.find(page);
            return it == windows.end() ? nullptr : it->second->view.get();
        };
        w->view = std::make_unique<CTarnelView>(w->control, *w->host, *settings, *clock);
        w->control.setEvents(w->view.get());
        views.push_back(w->view.get());
        windows[id] = std::move(w);
        return true;
    }
    void destroyPageWindow(PageId id) override {
        FakePageWindowHost::destroyPageWindow(id);
        std::erase(views, windows[id]->view.get());
        windows.erase(id);
    }
    // The engine shows an empty page's address as the blank page.
    std::string pageControlUrl(PageId id) const override {
        auto it = windows.find(id);
        return it == windows.end() || it->second->control.location.empty() ? "about:blank"
                                                                           : it->second->control.location;
    }
    void navigatePage(PageId id, OpenKind kind, const std::string& text) override {
        navigations.push_back({id, kind, text});
        windows.at(id)->view->InitialNavigation(kind, text);
    }
};

// The rules, the frame side and the settings they share, wired together.
struct LinkedPages {
    SettingsStore settings;
    ManualClock clock;
    LinkedPageHost host;
    PageWindowManager mgr{host, settings, clock};
    LinkedPages() {
        host.mgr = &mgr;
        host.settings = &settings;
        host.clock = &clock;
    }
};

TEST(PageLife, OpenNavigateTitleCloseAndReopen) {
    LinkedPages pages;
    pages.settings.set(SettingKey::ShowIndex, 1);
    LinkedPageHost& host = pages.host;
    PageWindowManager& mgr = pages.mgr;

    const PageId id = mgr.OpenUrl(OpenMode::New, OpenKind::Text, "http://a.test/", kNoPage, true);
    ASSERT_NE(id, kNoPage);
    LinkedPageHost::Window& w = *host.windows.at(id);
    // The view's facts are the record's: one object, no copy.
    EXPECT_EQ(&w.view->page(), mgr.Page(id));
    ASSERT_EQ(w.control.navigations.size(), 1u);

    // The engine asks before it goes: the page gets its tab and its address.
    EXPECT_FALSE(w.control.fireBeforeNavigate("http://a.test/")) << "not cancelled";
    EXPECT_EQ(mgr.FindPageTab(id), 0);
    EXPECT_EQ(mgr.Page(id)->url, "http://a.test/");
    w.control.location = "http://a.test/";
    w.view->onNavigateComplete("http://a.test/");
    w.view->onProgressChange(100, 100);
    EXPECT_EQ(mgr.Page(id)->progress, 100);

    // One title change: the tab text once, the caption once.
    host.tabTexts.clear();
    host.captions.clear();
    w.view->onTitleChange("Page A");
    using TabTexts = std::vector<std::pair<int, std::string>>;
    using Captions = std::vector<std::pair<PageId, std::string>>;
    EXPECT_EQ(host.tabTexts, (TabTexts{{0, "1-Page A"}}));
    EXPECT_EQ(host.captions, (Captions{{id, "Page A"}}));

    // Closed: the closed-pages ring keeps what the record said; the view is gone with its window.
    ASSERT_TRUE(mgr.ClosePage(id));
    EXPECT_EQ(mgr.Page(id), nullptr);
    EXPECT_TRUE(host.windows.empty());
    ASSERT_EQ(mgr.UndoCloseMenuItems().size(), 1u);
    EXPECT_EQ(mgr.UndoCloseMenuItems()[0].title, "Page A");

    // Reopened from the ring: a new page, a new record, the same address.
    ASSERT_TRUE(mgr.RunCommand(cmd::ReopenClosedPage));
    ASSERT_EQ(host.windows.size(), 1u);
    const PageId again = host.windows.begin()->first;
    EXPECT_NE(again, id);
    EXPECT_EQ(host.windows.begin()->second->control.navigations.back().url, "http://a.test/");
    EXPECT_TRUE(mgr.UndoCloseMenuItems().empty());
}

TEST(PageLife, AWindowBlockedAsAPopupIsNotHandedOutAgainBeforeItCloses) {
    LinkedPages pages;
    pages.settings.set(SettingKey::KillPop, 1);
    pages.settings.set(SettingKey::KillAutoWin, 1);
    LinkedPageHost& host = pages.host;
    PageWindowManager& mgr = pages.mgr;
    const PageId opener = mgr.OpenUrl(OpenMode::New, OpenKind::Text, "http://a.test/", kNoPage, true);
    LinkedPageHost::Window& a = *host.windows.at(opener);
    a.control.fireBeforeNavigate("http://a.test/");
    a.host->popupJudged = true;

    // The page opens a window; it is judged a popup on its first navigation and its close is on its way
    // (the window goes once the engine's handler has returned).
    bool cancel = true;
    auto* first = dynamic_cast<FakeBrowserControl*>(a.view->onNewWindow(cancel));
    ASSERT_TRUE(first);
    ASSERT_FALSE(cancel);
    const PageId firstId = std::prev(host.windows.end())->first;
    host.windows.at(firstId)->host->popupJudged = true;
    EXPECT_TRUE(first->fireBeforeNavigate("http://pop.test/1")) << "cancelled";
    ASSERT_EQ(host.windows.at(firstId)->host->closes, 1);

    // The next window, and an address typed meanwhile, get windows of their own.
    auto* second = dynamic_cast<FakeBrowserControl*>(a.view->onNewWindow(cancel));
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_NE(mgr.OpenUrl(OpenMode::ReuseAndNavigate, OpenKind::Text, "http://typed.test/", kNoPage, true),
              firstId);
}

} // namespace
} // namespace tarnel::test
