/*
 * Drives CTarnelView through fake engine and host objects and a manual clock, checking what each
 * engine event, timer tick and input leads to. The fixture owns every Page: its FakeBrowserControl
 * delivers engine events to the view, and its FakeViewHost records the calls the view makes back
 * and answers the view's questions from plain fields that tests preset. Events are fired through
 * the control or by calling the view's handlers directly. The clock moves only when a test
 * advances it, so time bounds such as the click window are exact. Windows the view opens are
 * created by the fixture as further pages.
 */
#include "app/SettingsStore.h"
#include "lang/Lang.h"
#include "platform/Clock.h"
#include "support/FakeBrowserControl.h"
#include "support/FakeViewHost.h"
#include "support/TempDir.h"
#include "view/TarnelView.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

using namespace tarnel;
using namespace std::chrono_literals;
using tarnel::test::FakeBrowserControl;
using tarnel::test::FakeViewHost;
using tarnel::test::TempDir;

// ======================================================================= the page view

namespace {

// Members are destroyed in reverse order, so the view goes before the control and the host it was
// built with.
struct Page {
    FakeBrowserControl control;
    FakeViewHost host;
    std::unique_ptr<CTarnelView> view;
    // f() exposes the view's internal state for presetting and checking; rec() is the page record
    // the host keeps, which the page-window rules would normally fill.
    CTarnelView::Fields& f() { return view->fields(); }
    PageRecord& rec() { return host.record; }
};

class TarnelViewTest : public ::testing::Test {
  public:
    // Settings and the clock are shared by every page, so a setting changed mid-test affects all
    // of them.
    SettingsStore settings;
    ManualClock clock;
    // Every host points at this list, so a page can look at the other open views, as the
    // already-open, duplicate and target-name tests need.
    std::vector<CTarnelView*> views;
    // Pages are held by unique_ptr so each keeps its address as the vector grows; tests keep Page&
    // references across addPage calls.
    std::vector<std::unique_ptr<Page>> pages;

    TarnelViewTest() {
        Page& p = addPage("http://a/");
        p.rec().active = true;
        p.rec().showOnNavigate = false;
    }

    Page& main() { return *pages.front(); }

    // Builds a page, connects the control's events to the view and lets the host see all views.
    Page& addPage(const std::string& url = {}) {
        auto page = std::make_unique<Page>();
        page->view = std::make_unique<CTarnelView>(page->control, page->host, settings, clock);
        page->control.setEvents(page->view.get());
        page->host.views = &views;
        // The callback calls addPage again, so a window opened by a page is itself a full page,
        // hidden until shown, that can open further windows; it takes the request's open flags
        // into its record.
        page->host.onOpen = [this](const OpenRequest& request) {
            Page& opened = addPage();
            opened.host.visible = false;
            opened.rec().openFlags = request.openFlags; // as the page rules record it
            return opened.view.get();
        };
        // A page given a URL has loaded it: its first navigation, the program's own, is over.
        page->rec().url = url;
        page->f().selfNavigation = url.empty();
        views.push_back(page->view.get());
        pages.push_back(std::move(page));
        return *pages.back();
    }

    // A left press and release at (5, 5) count as the user's action; the 100 ms advance puts later
    // steps just after the click, inside the bounds the view measures from it.
    void click(Page& p) {
        p.view->onLeftButtonDown(5, 5);
        p.view->onLeftButtonUp();
        clock.advance(100ms);
    }
};

} // namespace

// --------------------------------------------------------------- before navigate

TEST_F(TarnelViewTest, LinkSentToNewWindowIsNotRepeatedUntilTheNextClick) {
    // With LinkInNewWindow on, a navigation just after a click is cancelled (fireBeforeNavigate
    // returns true for cancel) and handed to the host as a new-window open of the URL text, naming
    // this view as its source.
    settings.set(SettingKey::LinkInNewWindow, 1);
    Page& p = main();
    click(p);
    EXPECT_TRUE(p.control.fireBeforeNavigate("http://b/"));
    ASSERT_EQ(p.host.opened.size(), 1u);
    EXPECT_EQ(p.host.opened[0].mode, OpenMode::New);
    EXPECT_EQ(p.host.opened[0].kind, OpenKind::Text);
    EXPECT_EQ(p.host.opened[0].text, "http://b/");
    EXPECT_EQ(p.host.opened[0].source, p.view.get());

    // a script (or a second Enter) repeating it within the popup bound is dropped
    clock.advance(200ms);
    // 200 ms later the same URL is swallowed: the navigation is still cancelled, yet nothing more
    // is opened.
    EXPECT_TRUE(p.control.fireBeforeNavigate("http://b/"));
    EXPECT_EQ(p.host.opened.size(), 1u);

    // clicking the link again opens it again
    click(p);
    EXPECT_TRUE(p.control.fireBeforeNavigate("http://b/"));
    EXPECT_EQ(p.host.opened.size(), 2u);
}

TEST_F(TarnelViewTest, LinkInNewWindowDecisions) {
    // Each row says whether the navigation is cancelled and sent to a new window, whether that
    // window is brought forward, and which open flags remain on the source page afterwards.
    struct Case {
        const char* name;
        std::function<void(TarnelViewTest&, Page&)> setup;
        const char* url;
        bool hasPost;
        bool sentAway;
        bool activate;  // of the opened window
        int flagsAfter; // open flags left on the page
    } cases[] = {
        {"setting off", [](auto&, auto&) {}, "http://b/", false, false, false, 0},
        {"setting on", [](auto& t, auto&) { t.settings.set(SettingKey::LinkInNewWindow, 1); }, "http://b/",
         false, true, false, 0},
        {"active new",
         [](auto& t, auto&) {
             t.settings.set(SettingKey::LinkInNewWindow, 1);
             t.settings.set(SettingKey::ActiveNew, 1);
         },
         "http://b/", false, true, true, 0},
        {"tab locked", [](auto&, Page& p) { p.host.locked = true; }, "http://b/", false, true, false, 0},
        {"open flags background",
         [](auto& t, Page& p) {
             t.settings.set(SettingKey::ActiveNew, 1);
             // Open flags 4 keep the new window in the background even with ActiveNew on, and
             // flags 2 bring it forward with ActiveNew off, so the page's flags outrank the
             // setting.
             p.f().openFlags = 4;
         },
         "http://b/", false, true, false, 0},
        {"open flags foreground", [](auto&, Page& p) { p.f().openFlags = 2; }, "http://b/", false, true, true,
         0},
        {"post data stays", [](auto&, Page& p) { p.f().openFlags = 2; }, "http://b/", true, false, false, 2},
        {"same-page anchor stays", [](auto&, Page& p) { p.f().openFlags = 2; }, "http://a/#top", false, false,
         false, 0},
        {"script stays, keeps flags", [](auto&, Page& p) { p.f().openFlags = 2; }, "javascript:go()", false,
         false, false, 2},
        {"mailto stays", [](auto&, Page& p) { p.f().openFlags = 2; }, "mailto:a@b.c", false, false, false, 0},
        {"anchor of another page leaves", [](auto&, Page& p) { p.f().openFlags = 2; }, "http://c/#top", false,
         true, true, 0},
    };
    // Flags are used up when a link is sent away and also when an anchor or mailto link stays; a
    // post or a script leaves them in place for a later navigation.
    for (const auto& c : cases) {
        // Clearing pages destroys the previous row's views, so views is cleared as well to drop
        // pointers to them; settings are reset so rows do not leak into each other.
        pages.clear();
        views.clear();
        settings = SettingsStore();
        Page& p = addPage("http://a/");
        p.rec().showOnNavigate = false;
        c.setup(*this, p);
        click(p);
        bool cancel = p.control.fireBeforeNavigate(c.url, {}, c.hasPost);
        EXPECT_EQ(cancel, c.sentAway) << c.name;
        EXPECT_EQ(p.host.opened.size(), c.sentAway ? 1u : 0u) << c.name;
        if (c.sentAway && !p.host.opened.empty()) {
            EXPECT_EQ(p.host.opened[0].activate, c.activate) << c.name;
            // The opened window's own flags are 2 when it is brought forward and 4 when it is not.
            EXPECT_EQ(p.host.opened[0].openFlags, c.activate ? 2 : 4) << c.name;
        }
        EXPECT_EQ(p.f().openFlags, c.flagsAfter) << c.name;
    }
}

TEST_F(TarnelViewTest, LinkStaysWhenTheClickIsOldOrTheProgramNavigates) {
    settings.set(SettingKey::LinkInNewWindow, 1);
    Page& p = main();
    click(p);
    clock.advance(1500ms); // past the 1.2 s bound
    EXPECT_FALSE(p.control.fireBeforeNavigate("http://b/"));
    // A click too old to count is forgotten once judged: lastActionTime is cleared.
    EXPECT_FALSE(p.f().lastActionTime.has_value());

    click(p);
    // Navigate marks the next navigation as the program's own, so it stays in the page even right
    // after a click.
    p.view->Navigate("http://c/");
    EXPECT_FALSE(p.control.fireBeforeNavigate("http://c/"));
    EXPECT_TRUE(p.host.opened.empty());
}

TEST_F(TarnelViewTest, LinkToAnAlreadyOpenPageActivatesIt) {
    settings.set(SettingKey::LinkInNewWindow, 1);
    Page& other = addPage("http://b/");
    Page& p = main();
    click(p);
    // A link to a URL another page already shows is cancelled, and that page is activated instead
    // of a copy being opened.
    EXPECT_TRUE(p.control.fireBeforeNavigate("http://b/"));
    EXPECT_TRUE(p.host.opened.empty());
    ASSERT_EQ(p.host.activated.size(), 1u);
    EXPECT_EQ(p.host.activated[0], other.view.get());

    // the page's own URL is not "already open elsewhere": the link opens like any other
    click(p);
    EXPECT_TRUE(p.control.fireBeforeNavigate("http://a/"));
    EXPECT_EQ(p.host.activated.size(), 1u);
    EXPECT_EQ(p.host.opened.size(), 1u);
}

TEST_F(TarnelViewTest, SpoofingUrlIsAskedAbout) {
    // This URL, with a control byte just before '@', is the kind the view treats as spoofing here.
    const std::string spoof = "http://bank.example\x01@evil.example/";
    Page& p = main();
    p.host.yesNoAnswer = false;
    EXPECT_TRUE(p.control.fireBeforeNavigate(spoof));
    ASSERT_EQ(p.host.questions.size(), 1u);
    // The question is the URL, a blank line, then two language strings joined; answering no
    // cancels the navigation, marks the page closing and closes it once.
    EXPECT_EQ(p.host.questions[0], spoof + "\r\n\r\n" + LoadLangString(61349) + LoadLangString(61350));
    EXPECT_TRUE(p.f().closing);
    EXPECT_EQ(p.host.closes, 1);
    // a closing page ignores everything after
    EXPECT_FALSE(p.control.fireBeforeNavigate("http://b/"));
    EXPECT_EQ(p.host.questions.size(), 1u);

    Page& q = addPage();
    // Answering yes lets the navigation through and pins the shown location to the URL as
    // requested.
    q.host.yesNoAnswer = true;
    q.control.location = "http://evil.example/";
    EXPECT_FALSE(q.control.fireBeforeNavigate(spoof));
    EXPECT_TRUE(q.f().exactLocation);
    EXPECT_EQ(q.view->locationUrl(), spoof); // not the engine's idea of it

    // With ConfirmUnsafePage off nothing is asked, the navigation proceeds and the exact location
    // is still kept.
    settings.set(SettingKey::ConfirmUnsafePage, 0);
    Page& r = addPage();
    EXPECT_FALSE(r.control.fireBeforeNavigate(spoof));
    EXPECT_TRUE(r.host.questions.empty());
    EXPECT_TRUE(r.f().exactLocation);
}

TEST_F(TarnelViewTest, TargetFrameNameReusesTheWindowOfThatName) {
    Page& named = addPage("http://x/");
    named.f().targetName = "news";
    Page& fresh = addPage();
    // A blank page navigating into the name of an existing window hands the URL to that window and
    // then closes itself.
    EXPECT_TRUE(fresh.control.fireBeforeNavigate("http://n/2", "news"));
    EXPECT_EQ(fresh.host.closes, 1);
    EXPECT_TRUE(fresh.f().closing);
    EXPECT_EQ(named.control.lastNavigation(), "http://n/2");

    // a page already showing something keeps the navigation and takes the name
    Page& used = addPage("http://u/");
    EXPECT_FALSE(used.control.fireBeforeNavigate("http://n/3", "news"));
    EXPECT_EQ(used.f().targetName, "news");
    EXPECT_EQ(used.host.closes, 0);

    Page& unnamed = addPage();
    // No__Name1 is not taken up as a window name, so the page stays unnamed.
    EXPECT_FALSE(unnamed.control.fireBeforeNavigate("http://n/4", "No__Name1"));
    EXPECT_EQ(unnamed.f().targetName, "");
}

TEST_F(TarnelViewTest, RefreshLockCancelsEveryNavigation) {
    Page& p = main();
    p.f().refreshLock = true;
    EXPECT_TRUE(p.control.fireBeforeNavigate("http://a/"));
    // The mainFrame argument makes no difference: a subframe load is cancelled too.
    EXPECT_TRUE(p.control.fireBeforeNavigate("http://ads/frame", {}, false, /*mainFrame=*/false));
    p.f().refreshLock = false;
    EXPECT_FALSE(p.control.fireBeforeNavigate("http://a/"));
}

TEST_F(TarnelViewTest, HandOffHooksTakeTheUrl) {
    Page& p = main();
    // The host may take a URL instead of the engine, an FTP address unless Ctrl is held, or a
    // download; taking it cancels the navigation.
    p.host.acceptFtp = true;
    EXPECT_TRUE(p.control.fireBeforeNavigate("ftp://f.example/pub/"));
    p.host.ctrl = true; // Ctrl keeps FTP in the page
    EXPECT_FALSE(p.control.fireBeforeNavigate("ftp://f.example/pub/"));
    p.host.acceptDownload = true;
    EXPECT_TRUE(p.control.fireBeforeNavigate("http://d/file.zip"));
}

TEST_F(TarnelViewTest, LocalFoldersOpenOnlyForUserNavigations) {
    TempDir dir;
    const std::string folderUrl = "file://" + dir.path().string();
    Page& p = main();

    // a page sending itself to a folder: left to the engine, the desktop is never involved
    EXPECT_FALSE(p.control.fireBeforeNavigate(folderUrl));
    EXPECT_TRUE(p.host.openedFolders.empty());

    // the program's own navigation
    p.view->Navigate(folderUrl);
    EXPECT_TRUE(p.control.fireBeforeNavigate(folderUrl));
    ASSERT_EQ(p.host.openedFolders.size(), 1u);
    // The host is given the local path decoded from the file URL, which must name the temporary
    // folder itself.
    EXPECT_EQ(std::filesystem::path(p.host.openedFolders[0]), dir.path());

    // a click just before
    click(p);
    EXPECT_TRUE(p.control.fireBeforeNavigate(folderUrl));
    EXPECT_EQ(p.host.openedFolders.size(), 2u);

    // missing folders, files and other forms never reach the desktop
    click(p);
    // Each of these is tried as the program's own navigation, yet none reaches the desktop: the
    // folder count stays at 2.
    for (std::string url :
         std::vector<std::string>{folderUrl + "/missing", "shell:Startup", "\\\\server\\share", "C:\\"}) {
        p.view->Navigate(url);
        p.control.fireBeforeNavigate(url);
    }
    // An existing file, even an executable script, is not a folder, so it is neither opened on the
    // desktop nor cancelled.
    TempDir::writeFile(dir / "run", "#!/bin/sh\n");
    p.view->Navigate(folderUrl + "/run");
    EXPECT_FALSE(p.control.fireBeforeNavigate(folderUrl + "/run"));
    EXPECT_EQ(p.host.openedFolders.size(), 2u);

    // With OpenFolderOut off, even the program's own navigation to a real folder stays with the
    // engine.
    settings.set(SettingKey::OpenFolderOut, 0);
    p.view->Navigate(folderUrl);
    EXPECT_FALSE(p.control.fireBeforeNavigate(folderUrl));
    EXPECT_EQ(p.host.openedFolders.size(), 2u);
}

TEST_F(TarnelViewTest, ListedPopupOnProgramNavigationClosesThePage) {
    Page& p = main();
    p.host.listed = {"http://ads/pop", "about:blank"};
    p.view->Navigate("http://ads/pop");
    // A listed URL reached by the program's own navigation is cancelled and the page closed
    // without a question, logged with 2 as its second value and its progress set to -1.
    EXPECT_TRUE(p.control.fireBeforeNavigate("http://ads/pop"));
    EXPECT_TRUE(p.f().popupClosed);
    EXPECT_EQ(p.f().blockedPopupUrl, "http://ads/pop");
    EXPECT_EQ(p.rec().progress, -1);
    EXPECT_EQ(p.host.closes, 1);
    ASSERT_EQ(p.host.blockLogs.size(), 1u);
    EXPECT_EQ(p.host.blockLogs[0].second, 2);
    EXPECT_EQ(p.host.confirmations.at(0).second, false); // no question asked

    // not listed: loading starts, the active tab shows phase 1
    Page& q = addPage();
    q.rec().active = true;
    q.view->Navigate("http://fine/");
    EXPECT_FALSE(q.control.fireBeforeNavigate("http://fine/"));
    EXPECT_EQ(q.rec().progress, 0);
    EXPECT_EQ(q.host.statusProgress.back(), 0);
    // Tab image 1 must be among those the active tab was given.
    EXPECT_NE(std::find(q.host.tabImages.begin(), q.host.tabImages.end(), 1), q.host.tabImages.end());

    // about:blank is never looked up
    Page& r = addPage();
    r.view->Navigate("about:blank");
    EXPECT_FALSE(r.control.fireBeforeNavigate("about:blank"));
    EXPECT_TRUE(r.host.confirmations.empty());
    EXPECT_EQ(r.host.closes, 0);
}

TEST_F(TarnelViewTest, NewWindowDuplicatingAnOpenPageIsClosed) {
    Page& opener = main();
    Page& other = addPage("http://b/");
    bool cancel = true;
    // A page opened by another starts with duplicateCheck at 1, so its first navigation is
    // compared with the URLs the other pages show.
    ASSERT_NE(opener.view->onNewWindow(cancel), nullptr);
    Page& popup = *pages.back();
    // A match cancels the load, records which page it duplicates, clears the check and activates
    // that page, without the popup ever being shown or closed yet.
    EXPECT_TRUE(popup.control.fireBeforeNavigate("http://b/"));
    EXPECT_TRUE(popup.f().popupClosed);
    EXPECT_EQ(popup.rec().duplicateOf, other.host.record.id);
    EXPECT_EQ(popup.f().duplicateCheck, 0);
    ASSERT_EQ(popup.host.activated.size(), 1u);
    EXPECT_EQ(popup.host.activated[0], other.view.get());
    EXPECT_EQ(popup.host.shows, 0); // never shown
    EXPECT_EQ(popup.host.closes, 0);
    // the engine gives up on the cancelled load: the empty window goes
    popup.view->onNavigationCanceled();
    EXPECT_EQ(popup.host.closes, 1);

    // only the first navigation is checked
    ASSERT_NE(opener.view->onNewWindow(cancel), nullptr);
    Page& second = *pages.back();
    EXPECT_FALSE(second.control.fireBeforeNavigate("http://new/"));
    // The check is spent by the first navigation, so a later duplicate URL goes through and the
    // window is shown once.
    EXPECT_FALSE(second.control.fireBeforeNavigate("http://b/"));
    EXPECT_EQ(second.host.shows, 1);
    second.view->onNavigationCanceled();
    EXPECT_EQ(second.host.closes, 0); // a shown page survives a cancelled load
}

TEST_F(TarnelViewTest, SuspectedPopupIsBlockedAtItsFirstNavigation) {
    Page& opener = main();
    // When the host judges the opening a popup, the new page is marked suspect; its first
    // navigation is refused after a confirmation of the URL with true, and the page closes with 0
    // logged.
    opener.host.popupJudged = true;
    bool cancel = true;
    ASSERT_NE(opener.view->onNewWindow(cancel), nullptr);
    Page& popup = *pages.back();
    EXPECT_TRUE(popup.f().popupSuspect);
    EXPECT_TRUE(popup.control.fireBeforeNavigate("http://pop/"));
    EXPECT_EQ(popup.host.confirmations.at(0), std::make_pair(std::string("http://pop/"), true));
    EXPECT_TRUE(popup.f().closing);
    EXPECT_EQ(popup.host.closes, 1);
    EXPECT_EQ(popup.host.blockLogs.at(0).second, 0);

    // an excepted URL, or the user letting it through, keeps the window
    ASSERT_NE(opener.view->onNewWindow(cancel), nullptr);
    Page& excepted = *pages.back();
    excepted.host.excepted = {"http://ok/"};
    // An excepted URL loads without any confirmation, the suspicion is dropped and the window is
    // shown.
    EXPECT_FALSE(excepted.control.fireBeforeNavigate("http://ok/"));
    EXPECT_TRUE(excepted.host.confirmations.empty());
    EXPECT_FALSE(excepted.f().popupSuspect);
    EXPECT_EQ(excepted.host.shows, 1);

    // Ctrl held: not judged at all
    opener.host.ctrl = true;
    ASSERT_NE(opener.view->onNewWindow(cancel), nullptr);
    EXPECT_FALSE(pages.back()->f().popupSuspect);
}

TEST_F(TarnelViewTest, FirstNavigationShowsTheWindow) {
    settings.set(SettingKey::TabStyle, 2);
    settings.set(SettingKey::ActiveNew, 1);
    Page& p = addPage();
    // A blank page's first navigation shows the window, adds a tab, activates it because ActiveNew
    // is on, sets tab image 0 and updates the tooltip once; the second navigation shows nothing
    // more.
    EXPECT_FALSE(p.control.fireBeforeNavigate("http://a/x"));
    EXPECT_EQ(p.host.shows, 1);
    EXPECT_EQ(p.host.tabsAdded, 1);
    EXPECT_EQ(p.host.activated, std::vector<CTarnelView*>{p.view.get()});
    EXPECT_EQ(p.host.lastTabImage(), 0);
    EXPECT_EQ(p.host.recalcs, std::vector<int>{0});
    EXPECT_EQ(p.host.tipUpdates, 1);
    EXPECT_FALSE(p.control.fireBeforeNavigate("http://a/y"));
    EXPECT_EQ(p.host.shows, 1);

    // opened in the background: shown but not brought forward
    Page& q = addPage();
    q.rec().openFlags = CTarnelView::kOpenBackground;
    q.rec().activateOnNavigate = true;
    q.control.fireBeforeNavigate("http://a/z");
    EXPECT_EQ(q.host.shows, 1);
    EXPECT_TRUE(q.host.activated.empty());
    // activateOnNavigate is used up even though the background flag kept the window from being
    // activated.
    EXPECT_FALSE(q.rec().activateOnNavigate);
}

TEST_F(TarnelViewTest, SecureStateFollowsTheConnection) {
    Page& p = main();
    // Security follows the protocol text the host reports when a navigation completes; both
    // protocol names here count as secure, no document counts as not secure, and any new
    // navigation clears it together with the indicator.
    p.host.protocol = "HyperText Transfer Protocol with Privacy";
    p.view->onNavigateComplete("https://bank/");
    EXPECT_TRUE(p.f().secure);
    EXPECT_EQ(p.host.secureIndicator.back(), true);
    p.control.fireBeforeNavigate("http://plain/");
    EXPECT_FALSE(p.f().secure);
    EXPECT_EQ(p.host.secureIndicator.back(), false);

    p.host.protocol = std::nullopt; // no document
    p.view->onNavigateComplete("https://bank/2");
    EXPECT_FALSE(p.f().secure);
    p.host.protocol = "超文本传输协议 (私人验证)";
    p.view->onNavigateComplete("https://bank/3");
    EXPECT_TRUE(p.f().secure);
}

// --------------------------------------------------------------- new window

TEST_F(TarnelViewTest, NewWindowBookkeeping) {
    Page& opener = main();
    opener.f().downloadFlags = 0x90;
    opener.f().openFlags = CTarnelView::kOpenBackground;
    opener.f().actionPending = true;
    bool cancel = true;
    // onNewWindow hands back the new page's control for the engine to load into and sets cancel to
    // false.
    BrowserControl* control = opener.view->onNewWindow(cancel);
    Page& page = *pages.back();
    EXPECT_FALSE(cancel);
    EXPECT_EQ(control, &page.control);
    ASSERT_EQ(opener.host.opened.size(), 1u);
    EXPECT_FALSE(opener.host.opened[0].activate);
    // Download flags 0x90 travel with the request and into the new page, and the opener's
    // background flag makes the window open without activation.
    EXPECT_EQ(opener.host.opened[0].downloadFlags, 0x90);
    EXPECT_EQ(page.rec().openFlags, CTarnelView::kOpenBackground);
    // The opener's one-shot state is used up by the opening, so it cannot steer a second window.
    EXPECT_EQ(opener.f().openFlags, 0);
    EXPECT_FALSE(opener.f().actionPending);
    EXPECT_EQ(page.f().downloadFlags, 0x90);
    EXPECT_TRUE(page.f().openedByPage);
    EXPECT_EQ(page.f().duplicateCheck, 1);
    EXPECT_EQ(page.rec().progress, 0);
    // The opener records the last window it opened and when it did.
    EXPECT_EQ(opener.rec().lastOpened, page.view->id());
    EXPECT_EQ(opener.rec().openedTime, clock.now());

    // the same window handed back again (a reused blank page) drops the record
    opener.host.onOpen = [&](const OpenRequest&) { return page.view.get(); };
    opener.view->onNewWindow(cancel);
    EXPECT_EQ(opener.rec().lastOpened, kNoPage);

    // no window to be had: the request stays refused
    opener.host.onOpen = nullptr;
    opener.f().openFlags = CTarnelView::kOpenForeground;
    cancel = false;
    EXPECT_EQ(opener.view->onNewWindow(cancel), nullptr);
    EXPECT_TRUE(cancel);

    // A closing opener opens nothing and asks the host for nothing.
    opener.f().closing = true;
    opener.host.opened.clear();
    EXPECT_EQ(opener.view->onNewWindow(cancel), nullptr);
    EXPECT_TRUE(opener.host.opened.empty());
}

// --------------------------------------------------------------- navigate complete, document complete

TEST_F(TarnelViewTest, HiddenWindowClosesOnCancelledNavigationPage) {
    Page& p = addPage();
    p.host.visible = false;
    p.host.mainVisible = false;
    // A hidden window in a hidden main window survives an ordinary completed navigation.
    p.view->onNavigateComplete("http://somewhere/");
    EXPECT_EQ(p.host.closes, 0);
    p.f().blockedPopupUrl = "http://pop/";
    // It closes when the completed page is the cancelled-navigation page for the popup URL it
    // blocked.
    p.view->onNavigateComplete("res://ieframe.dll/navcancl.htm#http://pop/");
    EXPECT_EQ(p.host.closes, 1);
}

TEST_F(TarnelViewTest, DocumentCompleteStateIcon) {
    struct Case {
        bool active;
        bool locked;
        bool protectedTab;
        int iconBefore;
        const char* url;
        int expected; // -100: left alone
    } cases[] = {
        {true, false, false, 3, "http://a/", -1},   {true, true, false, 3, "http://a/", 4},
        {true, false, true, 3, "http://a/", 6},     {true, true, true, 3, "http://a/", 4},
        {true, false, false, 0, "http://a/", -100}, {false, false, false, 3, "http://a/", 5},
        {false, true, false, 3, "http://a/", 5},    {false, false, false, 3, "about:blank", -100},
    };
    for (const auto& c : cases) {
        Page& p = addPage();
        p.rec().active = c.active;
        p.rec().stateIcon = c.iconBefore;
        p.host.locked = c.locked;
        p.host.protectedTab = c.protectedTab;
        p.control.location = c.url;
        p.view->onDocumentComplete(c.url);
        EXPECT_EQ(p.host.lastTabImage(), c.expected)
            << c.active << c.locked << c.protectedTab << c.iconBefore << c.url;
        // In every row completion leaves progress at -10 and stores the reported URL.
        EXPECT_EQ(p.rec().progress, -10);
        EXPECT_EQ(p.rec().url, c.url);
    }
}

TEST_F(TarnelViewTest, DocumentCompleteAddressBarAndClipboard) {
    Page& p = main();
    p.control.location = "C:\\docs\\a.htm";
    p.view->onDocumentComplete("");
    EXPECT_EQ(p.rec().url, "file:///C:/docs/a.htm");
    EXPECT_EQ(p.host.addressTexts.back(), "file:///C:/docs/a.htm");
    EXPECT_EQ(p.host.statusProgress.back(), -1);

    p.control.location = "about:blank";
    // The clipboard's text is offered (selected, so a paste replaces it); otherwise the page's address.
    struct Case {
        int setting;
        const char* clip;
        const char* shown;
        bool offered;
    } cases[] = {
        {1, "www.x.com/a", "www.x.com/a", true},
        {1, "some words", "about:blank", false},
        {2, "some words", "some words", true},
        {0, "http://x/", "about:blank", false},
    };
    for (const auto& c : cases) {
        settings.set(SettingKey::BlankMonitorClip, c.setting);
        p.host.clipboard = c.clip;
        p.host.addressTexts.clear();
        p.host.offeredAddressTexts.clear();
        p.view->onDocumentComplete("about:blank");
        const std::vector<std::string>& got = c.offered ? p.host.offeredAddressTexts : p.host.addressTexts;
        ASSERT_EQ(got.size(), 1u) << c.setting << " " << c.clip;
        EXPECT_EQ(got.back(), c.shown) << c.setting << " " << c.clip;
        EXPECT_EQ((c.offered ? p.host.addressTexts : p.host.offeredAddressTexts).size(), 0u);
    }
}

TEST_F(TarnelViewTest, DocumentCompleteFollowUps) {
    settings.set(SettingKey::LockHomepage, 1);
    settings.set(SettingKey::AutoRunExternal, 1);
    settings.set(SettingKey::AutoSetBG, 1);
    settings.set(SettingKey::BGColor, std::string("#E0E0FF"));
    Page& p = main();
    p.control.location = "http://a/";
    p.host.lockedPage = "http://home/";
    p.host.startPage = "http://hijacked/";
    p.f().queuedCommand = 32800;
    // With every follow-up switched on: the changed start page is written back to the locked one,
    // plug-ins run, images reload, the queued command runs once and is cleared, and the background
    // colour script is injected.
    p.view->onDocumentComplete("http://a/");
    EXPECT_EQ(p.host.writtenStartPages, std::vector<std::string>{"http://home/"});
    EXPECT_EQ(p.host.pluginRuns, 1);
    EXPECT_EQ(p.host.imageReloads, 1);
    EXPECT_EQ(p.host.commands, std::vector<int>{32800});
    EXPECT_EQ(p.f().queuedCommand, 0);
    ASSERT_EQ(p.control.scripts.size(), 1u);
    EXPECT_NE(p.control.scripts[0].find("'#E0E0FF'"), std::string::npos);

    // plug-ins run once per navigation; a start page set to blank is accepted
    p.host.startPage = "about:blank";
    settings.set(SettingKey::BGColor, std::string("red';alert(1);'"));
    p.view->onDocumentComplete("http://a/");
    EXPECT_EQ(p.host.pluginRuns, 1);
    // A start page of about:blank replaces the locked page instead of being overwritten.
    EXPECT_EQ(p.host.lockedPage, "about:blank");
    EXPECT_EQ(p.control.scripts.size(), 1u); // not a colour: nothing goes into the page
    p.control.fireBeforeNavigate("http://a/next");
    p.view->onDocumentComplete("http://a/next");
    // A new navigation allows plug-ins to run again at its completion.
    EXPECT_EQ(p.host.pluginRuns, 2);
}

TEST_F(TarnelViewTest, DocumentCompleteOfListedUrlClosesThePage) {
    Page& p = main();
    p.host.listed = {"http://ads/x"};
    p.control.location = "http://ads/x";
    p.view->onDocumentComplete("http://ads/x");
    EXPECT_EQ(p.host.closes, 1);
    // A listed URL at completion closes the page, still sets progress to -10 and logs 2, but sets
    // no tab image for the page being closed.
    EXPECT_EQ(p.rec().progress, -10);
    EXPECT_EQ(p.host.blockLogs.at(0).second, 2);
    EXPECT_TRUE(p.host.tabImages.empty());

    // With KillListWin set to 0 a listed page is left open.
    settings.set(SettingKey::KillListWin, 0);
    Page& q = addPage();
    q.host.listed = {"http://ads/x"};
    q.control.location = "http://ads/x";
    q.view->onDocumentComplete("http://ads/x");
    EXPECT_EQ(q.host.closes, 0);
}

// --------------------------------------------------------------- title, progress, status

TEST_F(TarnelViewTest, ProgressPhasesAndFinalIcons) {
    settings.set(SettingKey::TabStyle, 2);
    Page& p = main();
    p.rec().progress = -1;
    p.rec().stateIcon = 0;
    // With TabStyle 2, progress moves the tab through images 1, 2 and 3, each set once even when
    // several events fall into one phase.
    for (long value : {0L, 20L, 40L, 50L, 90L, 100L})
        p.view->onProgressChange(value, 100);
    EXPECT_EQ(p.host.tabImages, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(p.host.recalcs, std::vector<int>{0}); // only when the sign flips: -1 -> 0 and icon 0 -> 1
    p.view->onProgressChange(0, 0);
    // The final event, 0 of 0, sets image -1, progress -10 and recalculates the layout again.
    EXPECT_EQ(p.host.lastTabImage(), -1);
    EXPECT_EQ(p.rec().progress, -10);
    EXPECT_EQ(p.host.recalcs.size(), 2u);

    struct Case {
        bool active;
        bool locked;
        bool protectedTab;
        const char* url;
        long progress, maximum;
        int expected;
    } cases[] = {
        {false, false, false, "http://a/", 0, 0, 5},    {false, false, false, "about:blank", 0, 0, 3},
        {false, false, false, "http://a/", -1, 100, 3}, // unread only on the final event
        {false, true, false, "http://a/", 0, 0, 4},     {true, false, true, "http://a/", 0, 0, 6},
        {true, false, false, "http://a/", -1, 100, -1},
    };
    for (const auto& c : cases) {
        Page& q = addPage(c.url);
        q.rec().active = c.active;
        q.rec().stateIcon = 3;
        q.host.locked = c.locked;
        q.host.protectedTab = c.protectedTab;
        q.view->onProgressChange(c.progress, c.maximum);
        EXPECT_EQ(q.rec().stateIcon, c.expected) << c.url << " " << c.progress << "/" << c.maximum;
    }
}

TEST_F(TarnelViewTest, FinalProgressFocusAndAdFilters) {
    Page& p = main();
    p.rec().url = "about:blank";
    p.rec().stateIcon = 3;
    // The final event on about:blank focuses the address bar and runs both ad filters once.
    p.view->onProgressChange(0, 0);
    EXPECT_EQ(p.host.addressFocus, 1);
    EXPECT_EQ(p.host.floatingAdKills, 1);
    EXPECT_EQ(p.host.adBlanks, 1);

    p.rec().url = "http://a/";
    p.rec().stateIcon = 3;
    p.view->onProgressChange(0, 0);
    // On a real page the final event focuses the page, unless an input already holds the focus.
    EXPECT_EQ(p.host.pageFocus, 1);
    p.host.inputFocus = true; // the user is typing an address: leave the focus there
    p.rec().stateIcon = 3;
    p.view->onProgressChange(0, 0);
    EXPECT_EQ(p.host.pageFocus, 1);
}

TEST_F(TarnelViewTest, APageBehindGetsTheProgramsTouchesWhenItFirstShows) {
    settings.set(SettingKey::AutoSetBG, 1);
    settings.set(SettingKey::BGColor, std::string("#E0E0FF"));
    Page& p = main();
    p.control.location = "http://a/";
    p.rec().url = "http://a/";
    p.rec().onScreen = false;
    // Two documents complete behind the others: nothing touches either yet.
    for (const char* url : {"http://a/", "http://a/next"}) {
        p.rec().stateIcon = 3;
        p.view->onProgressChange(0, 0);
        p.view->onDocumentComplete(url);
    }
    EXPECT_EQ(p.host.floatingAdKills, 0);
    EXPECT_EQ(p.host.adBlanks, 0);
    EXPECT_EQ(p.host.imageReloads, 0);
    EXPECT_TRUE(p.control.scripts.empty());

    // Shown: each kind runs once, for the document shown; shown again, nothing more.
    p.rec().onScreen = true;
    p.view->OnShown();
    // The second OnShown finds nothing left to do, so each touch runs once, applied to the
    // document on screen.
    p.view->OnShown();
    EXPECT_EQ(p.host.floatingAdKills, 1);
    EXPECT_EQ(p.host.adBlanks, 1);
    EXPECT_EQ(p.host.imageReloads, 1);
    ASSERT_EQ(p.control.scripts.size(), 1u);
    EXPECT_NE(p.control.scripts[0].find("'#E0E0FF'"), std::string::npos);

    // On screen, a later document is touched at once.
    p.rec().stateIcon = 3;
    p.view->onProgressChange(0, 0);
    EXPECT_EQ(p.host.floatingAdKills, 2);
}

TEST_F(TarnelViewTest, StatusTextOnlyFromTheActiveView) {
    settings.set(SettingKey::DisScrollText, 1);
    Page& p = main();
    // With DisScrollText on, the second text is not passed on and the repeated empty text is sent
    // only once; an inactive view sends nothing at all.
    p.view->onStatusTextChange("Done");
    p.view->onStatusTextChange("今日新闻滚动播报");
    p.view->onStatusTextChange("");
    p.view->onStatusTextChange("");
    EXPECT_EQ(p.host.statusTexts, (std::vector<std::string>{"Done", ""}));
    Page& q = addPage();
    q.view->onStatusTextChange("Done");
    EXPECT_TRUE(q.host.statusTexts.empty());
}

TEST_F(TarnelViewTest, TitleChangeIsReportedOnceAndMovesTheAddress) {
    // The tab text and the captions are drawn from the page's record by the page-window rules; the view
    // only reports the title, once.
    Page& p = main();
    p.control.location = "http://a/moved";
    settings.set(SettingKey::AutoTab, 0);
    p.view->onTitleChange("Title");
    EXPECT_EQ(p.host.frameTitles, std::vector<std::string>{"Title"});
    // The engine's current location replaces the stored URL and the address bar text, and the tab
    // layout is recalculated once.
    EXPECT_EQ(p.rec().url, "http://a/moved");
    EXPECT_EQ(p.host.addressTexts.back(), "http://a/moved");
    EXPECT_EQ(p.host.recalcs, std::vector<int>{0});

    p.view->onTitleChange("Other");
    EXPECT_EQ(p.host.frameTitles.size(), 2u);
    EXPECT_EQ(p.host.addressTexts.size(), 1u); // same URL: the address bar is left alone
}

TEST_F(TarnelViewTest, BackAndForwardFollowCommandState) {
    Page& p = main();
    p.view->GoBack();
    // GoBack and GoForward do nothing until the engine enables them through onCommandStateChange.
    EXPECT_EQ(p.control.backSteps, 0);
    p.view->onCommandStateChange(2, true);
    p.view->onCommandStateChange(1, true);
    p.view->GoBack();
    p.view->GoForward();
    EXPECT_EQ(p.control.backSteps, 1);
    EXPECT_EQ(p.control.forwardSteps, 1);
}

// --------------------------------------------------------------- navigate and web proxy

TEST_F(TarnelViewTest, NavigateThroughWebProxy) {
    settings.set(SettingKey::DefaultWebProxy, std::string("http://p/?u=%s"));
    Page& p = main();
    p.f().webProxyOn = true;
    p.view->Navigate("http://a.b/c");
    // With the proxy on, the engine loads the wrapped address while the record and address bar
    // keep the plain one.
    EXPECT_EQ(p.control.lastNavigation(), "http://p/?u=http%3A%2F%2Fa.b%2Fc");
    EXPECT_EQ(p.rec().url, "http://a.b/c");
    EXPECT_EQ(p.rec().progress, -1);
    EXPECT_EQ(p.host.addressTexts.back(), "http://a.b/c");

    // noPlain drops a URL the proxy will not wrap instead of loading it directly; without it the
    // ftp URL is loaded as given.
    p.view->Navigate("ftp://x/", {}, /*noPlain=*/true);
    EXPECT_EQ(p.control.navigations.size(), 1u);
    p.view->Navigate("ftp://x/");
    EXPECT_EQ(p.control.lastNavigation(), "ftp://x/");

    Page& q = addPage();
    // Empty text loads about:blank; Home visits the engine's home page, and the page takes up the
    // default proxy template.
    q.view->InitialNavigation(OpenKind::Text, "");
    EXPECT_EQ(q.control.lastNavigation(), "about:blank");
    q.view->InitialNavigation(OpenKind::Home, "");
    EXPECT_EQ(q.control.homeVisits, 1);
    EXPECT_EQ(q.f().webProxyTemplate, "http://p/?u=%s");
}

// --------------------------------------------------------------- timers

TEST_F(TarnelViewTest, ScrollSwitchesStartAndStopTheTimer) {
    Page& p = main();
    p.f().scrollSpeed = 1;
    p.view->ToggleAutoScroll();
    EXPECT_TRUE(p.f().autoScrollOn);
    ASSERT_EQ(p.host.scrollTimerStarts.size(), 1u);
    p.view->SetScrollSpeed(3); // a running timer takes the new speed
    EXPECT_EQ(p.host.scrollTimerStarts.size(), 2u);
    EXPECT_EQ(p.host.scrollTimerStops, 1);

    // While all pages scroll, switching the page's own scrolling off keeps the timer.
    p.host.allPagesScroll = true;
    p.view->ToggleAutoScroll();
    EXPECT_EQ(p.host.scrollTimerStops, 1);
    p.view->AllPagesAutoScrollChanged(true);
    // With all pages scrolling, the timer restarts at the paused interval.
    EXPECT_EQ(p.host.scrollTimerStarts.back(), ViewStatus::kPausedScrollInterval);
    EXPECT_TRUE(p.f().scrollTimerRunning);
    p.host.allPagesScroll = false;
    p.view->AllPagesAutoScrollChanged(false);
    EXPECT_FALSE(p.f().scrollTimerRunning);

    // A stopped timer stays stopped when the speed changes or the mouse gives up the speed.
    const std::size_t starts = p.host.scrollTimerStarts.size();
    p.view->SetScrollSpeed(2);
    p.view->MouseSpeedControlChanged(false);
    EXPECT_EQ(p.host.scrollTimerStarts.size(), starts);

    const bool after = p.f().scrollAfterLoad;
    // Each toggle returns the new value, which is also stored on the page.
    EXPECT_EQ(p.view->ToggleScrollAfterLoad(), !after);
    EXPECT_EQ(p.f().scrollAfterLoad, !after);
    p.view->ToggleRefreshLock();
    EXPECT_TRUE(p.f().refreshLock);
    p.view->ClearRefreshLock();
    EXPECT_FALSE(p.f().refreshLock);
}

TEST_F(TarnelViewTest, NewPageInheritsItsOpenersChoicesOrTheDefaults) {
    Page& opener = main();
    opener.f().downloadFlags = 0x90;
    opener.f().savedDownloadFlags = 0x10;
    opener.f().webProxyOn = true;
    opener.f().webProxyTemplate = "http://p/?u=%s";
    Page& child = addPage();
    // -1 marks download flags not yet chosen, so InheritFrom fills them from the opener or, with
    // no opener, from the given default; the opener's proxy choice is copied too.
    child.f().downloadFlags = -1;
    child.view->InheritFrom(opener.view.get(), 0x10);
    EXPECT_EQ(child.f().downloadFlags, 0x90);
    EXPECT_EQ(child.f().savedDownloadFlags, 0x10);
    EXPECT_TRUE(child.f().webProxyOn);
    EXPECT_EQ(child.f().webProxyTemplate, "http://p/?u=%s");

    Page& orphan = addPage();
    orphan.f().downloadFlags = -1;
    orphan.view->InheritFrom(nullptr, 0x30);
    EXPECT_EQ(orphan.f().downloadFlags, 0x30);
    orphan.view->SetOwnDownloadFlags(0x80);
    // Setting the page's own flags also saves them as its choice and fixes them.
    EXPECT_EQ(orphan.f().savedDownloadFlags, 0x80);
    EXPECT_TRUE(orphan.f().downloadFlagsFixed);
    // A flag the locality rule sets for now leaves the page's choice; one the user switches becomes it.
    orphan.view->UseDownloadFlags(0x90);
    EXPECT_EQ(orphan.f().savedDownloadFlags, 0x80);
    orphan.view->ToggleDownloadFlag(0x10);
    // Toggling 0x10 off 0x90 leaves 0x80, which also becomes the saved choice.
    EXPECT_EQ(orphan.f().downloadFlags, 0x80);
    EXPECT_EQ(orphan.f().savedDownloadFlags, 0x80);
}

TEST_F(TarnelViewTest, EngineGestureIsAFreshActionWhateverCameBefore) {
    Page& p = main();
    // The result is the age in seconds of the last user action, nullopt with none; the engine
    // reporting the user's gesture makes it 0 and marks an action pending.
    EXPECT_EQ(p.view->ActionAgeForNewWindow(false), std::nullopt);
    EXPECT_EQ(p.view->ActionAgeForNewWindow(true), 0.0);
    EXPECT_TRUE(p.f().actionPending);

    // A click on text 2 s ago, then input the engine reports as the user's: the new input counts, so a
    // window.open from a button is judged like a target=_blank link.
    p.f().actionPending = false;
    p.f().lastActionTime = clock.now();
    clock.advance(2000ms);
    EXPECT_EQ(p.view->ActionAgeForNewWindow(true), 0.0);
    EXPECT_TRUE(p.f().actionPending);
    // Without the engine's word the age of the last action stands.
    clock.advance(2000ms);
    // The 2.0 s are counted from the engine's gesture, not from the older click.
    EXPECT_EQ(p.view->ActionAgeForNewWindow(false), 2.0);
}

TEST_F(TarnelViewTest, AutoScrollTimer) {
    // With SpeedSeed 200 and speed 2 the timer starts at 50 once loading ends.
    settings.set(SettingKey::SpeedSeed, 200);
    Page& p = main();
    p.f().autoScrollOn = true;
    p.f().scrollSpeed = 2;
    p.f().scrollAfterLoad = true;
    p.rec().progress = 50;
    p.view->StartScrollTimer();
    EXPECT_TRUE(p.host.scrollTimerStarts.empty()); // waits for the page to load
    p.view->onProgressChange(0, 0);
    EXPECT_EQ(p.host.scrollTimerStarts, std::vector<int>{50});
    // While scrollAfterLoad is set, loading progress stops the timer; once it is cleared, loading
    // progress starts it again.
    p.view->onProgressChange(10, 100); // the next page starts loading
    EXPECT_EQ(p.host.scrollTimerStops, 1);
    EXPECT_FALSE(p.f().scrollTimerRunning);

    p.f().scrollAfterLoad = false;
    p.view->onProgressChange(50, 100);
    EXPECT_EQ(p.host.scrollTimerStarts.size(), 2u);

    p.view->onScrollTimer();
    // A plain tick scrolls by 1 with the flag false.
    EXPECT_EQ(p.host.scrolls, (std::vector<std::pair<int, bool>>{{1, false}}));

    // page-wise: a half page once enough ticks are counted, moved smoothly by the adapter
    settings.set(SettingKey::AutoScrollPage, 2);
    p.host.geometry.controlHeight = 10;
    for (int i = 0; i < 5; ++i)
        p.view->onScrollTimer();
    // AutoScrollPage 2 with a control height of 10 makes one jump of 5 after five ticks, with the
    // flag true.
    EXPECT_EQ(p.host.scrolls.back(), std::make_pair(5, true));
    EXPECT_EQ(p.host.scrolls.size(), 2u);

    p.f().autoScrollOn = false;
    // With scrolling off, a tick does nothing.
    p.view->onScrollTimer();
    EXPECT_EQ(p.host.scrolls.size(), 2u);
}

TEST_F(TarnelViewTest, MouseControlledScrollRestartsTheTimer) {
    settings.set(SettingKey::MouseCtrlSpeed, 1);
    Page& p = main();
    p.f().autoScrollOn = true;
    p.view->StartScrollTimer();
    // MouseCtrlSpeed on starts the timer at 950; with the cursor where this geometry puts it, a
    // tick only restarts the timer at 51, and the next tick scrolls.
    EXPECT_EQ(p.host.scrollTimerStarts, std::vector<int>{950});
    p.host.geometry = {790, 300, 800, 616, 600, 16, 16};
    p.view->onScrollTimer();
    EXPECT_TRUE(p.host.scrolls.empty()); // paused while at 950
    EXPECT_EQ(p.host.scrollTimerStarts.back(), 51);
    p.view->onScrollTimer();
    EXPECT_EQ(p.host.scrolls.size(), 1u);
    EXPECT_EQ(p.host.scrollTimerStarts.size(), 2u);
    p.host.geometry.cursorX = 100; // left the strip
    p.view->onScrollTimer();
    EXPECT_EQ(p.host.scrollTimerStarts.back(), 950);
}

TEST_F(TarnelViewTest, AutoRefresh) {
    Page& p = main();
    p.f().refreshInterval = 0;
    p.view->SetAutoRefresh(true);
    // An interval of 0 starts the refresh timer at 1.
    EXPECT_EQ(p.host.refreshTimerStarts, std::vector<int>{1});

    // the active page is refreshed only with "AutoRefreshActive"
    settings.set(SettingKey::AutoRefreshActive, 0);
    p.view->onRefreshTimer();
    EXPECT_EQ(p.control.refreshes, 0);
    settings.set(SettingKey::AutoRefreshActive, 1);
    p.f().refreshLock = true;
    settings.set(SettingKey::TabStyle, 2);
    p.view->onRefreshTimer();
    // A refresh clears the refresh lock, shows tab image 1 and recalculates the layout once.
    EXPECT_EQ(p.control.refreshes, 1);
    EXPECT_FALSE(p.f().refreshLock);
    EXPECT_EQ(p.host.lastTabImage(), 1);
    EXPECT_EQ(p.host.recalcs, std::vector<int>{0});

    p.rec().url = "about:blank";
    p.view->onRefreshTimer();
    // about:blank is never refreshed.
    EXPECT_EQ(p.control.refreshes, 1);

    p.rec().url = "res://ieframe.dll/dnserror.htm";
    p.host.address = "res://ieframe.dll/dnserror.htm#http://down.example/";
    p.view->onRefreshTimer();
    EXPECT_EQ(p.control.refreshes, 1);
    // On an error page the address after '#' is navigated to and shown instead of refreshing.
    EXPECT_EQ(p.control.lastNavigation(), "http://down.example/");
    EXPECT_EQ(p.host.addressTexts.back(), "http://down.example/");

    p.view->SetAutoRefresh(false);
    EXPECT_EQ(p.host.refreshTimerStops, 1);
    p.rec().url = "http://a/";
    // Once stopped, a tick that still arrives does nothing.
    p.view->onRefreshTimer();
    EXPECT_EQ(p.control.refreshes, 1);
}

// --------------------------------------------------------------- input

TEST_F(TarnelViewTest, InputBookkeeping) {
    Page& p = main();
    settings.set(SettingKey::KillAutoWin, 0);
    p.view->onLeftButtonDown(10, 20);
    // The click point is always passed to the host, whatever KillAutoWin says.
    EXPECT_EQ(p.host.lastClickPoint, std::make_pair(10, 20));
    EXPECT_FALSE(p.f().lastActionTime.has_value()); // nothing needs it

    settings.set(SettingKey::KillAutoWin, 1);
    p.f().lastClickKind = 2;
    // With KillAutoWin on, a left press records its time, the point and kind 0, and marks an
    // action pending.
    p.view->onLeftButtonDown(30, 40);
    EXPECT_EQ(p.f().lastActionTime, clock.now());
    EXPECT_TRUE(p.f().actionPending);
    EXPECT_EQ(p.f().lastClickKind, 0);
    EXPECT_EQ(p.f().lastClickPoint.x, 30);
    EXPECT_EQ(p.f().lastClickPoint.y, 40);

    clock.advance(1s);
    // A right press records its own time, sets kind 1 and drops the pending action.
    p.view->onRightButtonDown(50, 60);
    EXPECT_EQ(p.f().lastRightClickTime, clock.now());
    EXPECT_EQ(p.f().lastClickKind, 1);
    EXPECT_FALSE(p.f().actionPending);

    p.f().lastBeforeNavigateUrl = "http://b/";
    clock.advance(1s);
    // A release also clears the last BeforeNavigate URL, so the same link can be sent to a new
    // window again.
    p.view->onLeftButtonUp();
    EXPECT_EQ(p.f().lastActionTime, clock.now());
    EXPECT_TRUE(p.f().actionPending);
    EXPECT_TRUE(p.f().lastBeforeNavigateUrl.empty());

    p.f().lastClickKind = 1;
    p.f().actionPending = false;
    clock.advance(1s);
    // Enter counts as a fresh action of kind 0, as a left press does.
    p.view->onEnterKey();
    EXPECT_EQ(p.f().lastActionTime, clock.now());
    EXPECT_EQ(p.f().lastClickKind, 0);
    EXPECT_TRUE(p.f().actionPending);
}

TEST_F(TarnelViewTest, BoundButtonCommandsAndKeys) {
    Page& p = main();
    p.host.buttonCommand = 32772; // some gesture command: ran, nothing recorded
    p.view->onLeftButtonDown(1, 1);
    EXPECT_FALSE(p.f().lastActionTime.has_value());
    p.host.buttonCommand = 33226; // open link in a new window: counts as the user's action
    p.view->onLeftButtonDown(1, 1);
    EXPECT_TRUE(p.f().lastActionTime.has_value());
    p.view->onRightButtonDown(1, 1);
    // A right press with a bound command captures the mouse and leaves the click kind at 0.
    EXPECT_TRUE(p.f().capture);
    EXPECT_EQ(p.f().lastClickKind, 0);

    // Ctrl with an arrow runs 32935 or 32934 and reports it handled; with the second argument true
    // the key is left alone.
    EXPECT_TRUE(p.view->onCtrlArrowKey(true, false));
    EXPECT_TRUE(p.view->onCtrlArrowKey(false, false));
    EXPECT_FALSE(p.view->onCtrlArrowKey(true, true));
    EXPECT_EQ(p.host.commands, (std::vector<int>{32935, 32934}));

    p.view->onWindowClosing();
    EXPECT_TRUE(p.f().closing);
    EXPECT_EQ(p.host.closes, 1);
    // A second close request does not close the page again.
    p.view->onWindowClosing();
    EXPECT_EQ(p.host.closes, 1);
}
