/*
 * Checks the page-window logic in two layers. PageMaxState is a small state machine over the
 * stored PageMax value. It decides whether a new page opens maximised, how restoring refits pages,
 * and what value goes back to the settings. The free functions cover the tab icon shown on
 * activation and the password comparison. The fixture tests drive a PageWindowManager through
 * FakePageWindowHost. The fake host replays queued password and yes/no answers and records
 * prompts, messages, tab selections, window creations, arrangements and close requests. That lets
 * each test check which prompts appeared and which page ended up active after protected-page
 * activation, closing, arranging and opening.
 */
#include "frame/ChildFrameState.h"

#include "app/SettingsStore.h"
#include "base/CommandIds.h"
#include "frame/FakePageWindowHost.h"
#include "frame/PageWindowManager.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

using namespace tarnel;
using tarnel::test::FakePageWindowHost;

namespace {

// --- Page-maximised state -------------------------------------------------------------------------------

TEST(ChildFrameState, NewPageFollowsTheActivePageOrTheStoredChoice) {
    // With no active page to follow (nullopt), the stored value decides. Given the active page's
    // state, the new page follows it and the state machine moves to match.
    PageMaxState stored(1);
    EXPECT_TRUE(stored.decideNewPageMaximised(std::nullopt));
    PageMaxState off(0);
    EXPECT_FALSE(off.decideNewPageMaximised(std::nullopt));
    EXPECT_TRUE(off.decideNewPageMaximised(true));
    EXPECT_EQ(off.state(), PageMaxState::kMaximised);
    EXPECT_FALSE(off.decideNewPageMaximised(false));
    EXPECT_EQ(off.state(), PageMaxState::kNormal);
}

TEST(ChildFrameState, RestoringRefitsEveryPageOnceAndStoresNormal) {
    PageMaxState s(1);
    // Maximised: only a maximised child's control is fitted.
    EXPECT_FALSE(s.onViewSized(false).fitThisControl);
    EXPECT_FALSE(s.paintsNonClient());

    s.onRestoreOrMinimiseCommand();
    EXPECT_EQ(s.state(), PageMaxState::kRefitPending);
    // The first resize after a restore fits this control, asks for every other page to be
    // refitted, and stores 0. The second resize only fits this control, so the other pages are
    // refitted just once.
    const auto first = s.onViewSized(false);
    EXPECT_TRUE(first.fitThisControl);
    EXPECT_TRUE(first.refitOtherPages);
    EXPECT_EQ(s.storedValue(), 0);
    const auto second = s.onViewSized(false);
    EXPECT_TRUE(second.fitThisControl);
    EXPECT_FALSE(second.refitOtherPages);
    EXPECT_TRUE(s.paintsNonClient());

    // Maximising again through sizing.
    s.onViewSized(true);
    EXPECT_EQ(s.state(), PageMaxState::kMaximised);
}

TEST(ChildFrameState, CascadeIsStoredAsTwoAndReadBackAsMaximised) {
    PageMaxState s(1);
    // Cascading or tiling stores 2, and a value of 2 read back makes new pages open maximised.
    s.onCascadeOrTile();
    s.onViewSized(false);
    EXPECT_EQ(s.storedValue(), 2);
    PageMaxState next(s.storedValue());
    EXPECT_TRUE(next.decideNewPageMaximised(std::nullopt));
}

// Arguments are the current icon, locked, protected, idle, favicons on and read marks on. A result
// of -1 means no icon.
TEST(ChildFrameState, TabIconOnActivation) {
    struct Case {
        int icon;
        bool locked, prot, idle, favIcon, read;
        int expected;
    };
    // Tracing the rows: icon 5 (loaded while inactive) is cleared, and 7 on a locked page becomes
    // 4. Icon 2 (loading) stays. A protected idle page with no icon gets 6. Icon 12 needs favicons
    // on and icon 9 needs read marks on, or they are cleared.
    const Case cases[] = {
        {5, false, false, false, true, true, -1},  // loaded while inactive: seen now
        {7, true, false, false, true, true, 4},    // saved, locked
        {2, true, false, false, true, true, 2},    // loading: left alone
        {-1, false, true, true, true, true, 6},    // idle protected
        {12, false, false, true, false, true, -1}, // favicon without favicons
        {12, false, false, true, true, true, 12},
        {9, false, false, true, true, false, -1}, // read mark without read marks
        {7, false, false, false, true, true, 7},
        {10, false, false, true, true, true, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icon);
        EXPECT_EQ(tabIconOnActivation(c.icon, c.locked, c.prot, c.idle, c.favIcon, c.read), c.expected);
    }
    // Presence changes only when exactly one side is -1. Going from 7 to 4 counts as no change.
    EXPECT_TRUE(tabIconPresenceChanged(5, -1));
    EXPECT_TRUE(tabIconPresenceChanged(-1, 4));
    EXPECT_FALSE(tabIconPresenceChanged(7, 4));
}

TEST(ChildFrameState, PasswordComparison) {
    EXPECT_TRUE(PasswordMatches("abc", "abc"));
    EXPECT_TRUE(PasswordMatches("", ""));
    EXPECT_FALSE(PasswordMatches("abc", "abd"));
    EXPECT_FALSE(PasswordMatches("ab", "abc"));
    EXPECT_FALSE(PasswordMatches("abc", "ab"));
    // The compared length includes an embedded NUL, so "a\0b" does not equal "a".
    EXPECT_FALSE(PasswordMatches(std::string_view("a\0b", 3), "a"));
}

// --- Through the manager --------------------------------------------------------------------------------

class ChildFrameManagerTest : public ::testing::Test {
  protected:
    ChildFrameManagerTest() {
        // The fake host calls back into the manager through this pointer, for example to echo
        // activations.
        host.mgr = &mgr;
        settings.set(SettingKey::NewSequence, 0);
        settings.set(SettingKey::ActiveNew, 0);
        settings.set(SettingKey::ConfirmCloseAll, 0);
    }
    PageId open(const std::string& url) {
        // The last argument true makes the window visible on creation. The final test shows that
        // false makes it hidden.
        return mgr.OpenUrl(OpenMode::New, OpenKind::Text, url, kNoPage, true);
    }
    PageId openProtected(const std::string& url, const std::string& pw) {
        const PageId id = open(url);
        // ToggleProtect takes this single queued answer as the new page's password.
        host.passwordAnswers = {PasswordAnswer{pw, false}};
        mgr.ToggleProtect(id);
        return id;
    }
    // Clears only the logs. Queued answers and counters such as addressFocus and closeRequests are
    // kept.
    void clearLog() {
        host.activated.clear();
        host.selectedTabs.clear();
        host.passwordPrompts.clear();
        host.messages.clear();
        host.created.clear();
        host.creations.clear();
    }

    SettingsStore settings;
    ManualClock clock;
    FakePageWindowHost host;
    PageWindowManager mgr{host, settings, clock};
};

TEST_F(ChildFrameManagerTest, ProtectedPageActivationOutcomes) {
    // Tabs are 0 for plain, 1 for p1 and 2 for p2.
    const PageId plain = open("http://plain/");
    const PageId p1 = openProtected("http://p1/", "one");
    openProtected("http://p2/", "two");
    mgr.ActivatePage(plain);

    // OK with the right password.
    clearLog();
    host.passwordAnswers = {PasswordAnswer{"one", false}};
    mgr.OnTabSelected(1);
    EXPECT_EQ(mgr.ActivePage(), p1);
    EXPECT_EQ(host.passwordPrompts.size(), 1u);
    EXPECT_TRUE(host.messages.empty());
    // Already active: no second question.
    mgr.ActivatePage(p1);
    EXPECT_EQ(host.passwordPrompts.size(), 1u);

    // Wrong password: message, and the next page is tried instead (which asks for its own).
    mgr.ActivatePage(plain);
    clearLog();
    // A wrong answer for p2 brings the wrong-password message, and plain stays active and
    // selected.
    host.passwordAnswers = {PasswordAnswer{"two?", false}};
    mgr.OnTabSelected(2);
    EXPECT_EQ(host.messages, std::vector<int>{32893});
    EXPECT_EQ(mgr.ActivePage(), plain);
    EXPECT_EQ(mgr.SelectedPage(), plain);
    // The clicked tab shows selected; the selection must go back to the page that stays in front.
    ASSERT_FALSE(host.selectedTabs.empty());
    EXPECT_EQ(host.selectedTabs.back(), 0);

    // Cancel on p1: the next page is p2, whose question is cancelled too; then the plain page.
    clearLog();
    // No answers are queued, so both p1's and p2's prompts come back cancelled. Plain is then
    // activated once and no message is shown.
    mgr.OnTabSelected(1);
    EXPECT_EQ(host.passwordPrompts.size(), 2u);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(mgr.ActivePage(), plain);
    EXPECT_EQ(host.activated, std::vector<PageId>{plain});
}

TEST_F(ChildFrameManagerTest, EveryActivationPathAsks) {
    const PageId plain = open("http://plain/");
    openProtected("http://p/", "pw");
    mgr.ActivatePage(plain);
    // Next page, previous page and the second window-list entry each reach the protected page and
    // ask once. With no answer queued, plain stays in front.
    for (int command : {cmd::NextPage, cmd::PreviousPage, PageWindowManager::kWindowListFirstId + 1}) {
        SCOPED_TRACE(command);
        clearLog();
        mgr.RunCommand(command);
        EXPECT_EQ(host.passwordPrompts.size(), 1u);
        EXPECT_EQ(mgr.ActivePage(), plain);
    }
    // The window system activating it (a click on the child window) asks as well.
    clearLog();
    mgr.ActivatePage(mgr.PageAtTab(1), PageWindowManager::ActivationSource::Framework);
    EXPECT_EQ(host.passwordPrompts.size(), 1u);
    EXPECT_EQ(mgr.ActivePage(), plain);
    // And the neighbour chosen after a close.
    settings.set(SettingKey::CloseSequence, 0);
    const PageId extra = open("http://extra/"); // active, right of the protected page
    clearLog();
    mgr.ClosePage(extra); // the last tab is now the protected page
    EXPECT_EQ(host.passwordPrompts.size(), 1u);
    EXPECT_EQ(mgr.ActivePage(), plain);
}

TEST_F(ChildFrameManagerTest, ActivationEchoedByTheWindowSystemAsksOnlyOnce) {
    const PageId plain = open("http://plain/");
    const PageId p = openProtected("http://p/", "pw");
    mgr.ActivatePage(plain);
    // The fake echoes each activation back as a framework activation. Two answers are queued, but
    // only one prompt must appear.
    host.echoActivation = true;
    clearLog();
    host.passwordAnswers = {PasswordAnswer{"pw", false}, PasswordAnswer{"pw", false}};
    mgr.OnTabSelected(1);
    EXPECT_EQ(host.passwordPrompts.size(), 1u);
    EXPECT_EQ(mgr.ActivePage(), p);
}

TEST_F(ChildFrameManagerTest, AllPagesProtectedCancelOpensABlankPage) {
    openProtected("http://a/", "a");
    openProtected("http://b/", "b");
    openProtected("http://c/", "c");
    clearLog();

    // Every protected page is cancelled in turn, so a fourth tab is opened on about:blank. It
    // becomes active and gets the address bar's focus, and ActiveNew is left at 0.
    mgr.OnTabSelected(0);
    ASSERT_EQ(host.creations.size(), 1u);
    EXPECT_EQ(mgr.TabCount(), 4);
    const PageId blank = mgr.PageAtTab(3);
    EXPECT_EQ(mgr.Page(blank)->url, "about:blank");
    EXPECT_EQ(mgr.ActivePage(), blank);
    EXPECT_EQ(host.addressFocus, 1);
    EXPECT_EQ(settings.integer(SettingKey::ActiveNew), 0);
}

TEST_F(ChildFrameManagerTest, MainWindowRestoreAsksForTheActiveProtectedPage) {
    const PageId a = openProtected("http://a/", "pw");
    ASSERT_EQ(mgr.ActivePage(), a);
    // The answers are wrong, cancelled (nullopt) and right. Only the third restore succeeds, and
    // only the first shows the wrong-password message.
    host.passwordAnswers = {PasswordAnswer{"nope", false}, std::nullopt, PasswordAnswer{"pw", false}};
    EXPECT_FALSE(mgr.OnMainWindowRestore());
    EXPECT_EQ(host.messages, std::vector<int>{32893});
    EXPECT_FALSE(mgr.OnMainWindowRestore());
    EXPECT_TRUE(mgr.OnMainWindowRestore());
}

TEST_F(ChildFrameManagerTest, FinishedProgressBecomesIdleAndIconRefreshesOnActivation) {
    // A page loaded behind the others, then activated: plain, or the already-read icon with "ShowRead".
    for (int showRead : {0, 1}) {
        settings.set(SettingKey::ShowRead, showRead);
        const PageId a = open("http://a/");
        open("http://b/");
        // Progress is set directly through MutablePage, bypassing the manager's own updates.
        mgr.MutablePage(a)->progress = kProgressFinished; // as the view reports it
        mgr.SetTabImage(a, tabicon::kLoadedInactive);
        mgr.ActivatePage(a);
        EXPECT_EQ(mgr.Page(a)->progress, kProgressIdle);
        EXPECT_EQ(mgr.Page(a)->stateIcon, showRead ? tabicon::kRead : tabicon::kPlain) << showRead;
    }
}

TEST_F(ChildFrameManagerTest, DeclinedCloseClearsTheClosingFlag) {
    // With this setting on, closing a locked page asks a yes/no question first.
    settings.set(SettingKey::ConfirmCloseLock, 1);
    const PageId a = open("http://a/");
    open("http://b/");
    mgr.ActivatePage(a);
    mgr.ToggleLock(a);
    mgr.RunCommand(cmd::Close);
    host.yesNoAnswers = {false};
    // Closes are held by the fake until delivered, so the question is asked here. Answering no
    // must clear the page's closing flag.
    host.deliverCloses();
    EXPECT_EQ(host.yesNoAsked, std::vector<int>{61293});
    EXPECT_FALSE(mgr.Page(a)->closing);

    // Unlocked later, it is an ordinary page for the next close-all.
    mgr.ToggleLock(a);
    // Once unlocked, the page is closed along with the other one, giving two close requests.
    mgr.RunCommand(cmd::CloseAll);
    EXPECT_EQ(host.closeRequests.size(), 2u);
}

TEST_F(ChildFrameManagerTest, ArrangingIsRefusedWhilePagesAreProtected) {
    const PageId a = open("http://a/");
    mgr.RunCommand(cmd::Cascade);
    // Cascading is passed to the host and stores PageMax 2.
    EXPECT_EQ(host.arranged, std::vector<int>{cmd::Cascade});
    EXPECT_EQ(settings.integer(SettingKey::PageMax), 2);

    host.passwordAnswers = {PasswordAnswer{"pw", false}};
    mgr.ToggleProtect(a);
    mgr.RunCommand(cmd::RestorePage);
    mgr.RunCommand(cmd::TileVertically);
    // Once a page is protected, both commands are refused with message 779. Nothing more is
    // arranged and PageMax keeps 2.
    EXPECT_EQ(host.messages, (std::vector<int>{779, 779}));
    EXPECT_EQ(host.arranged.size(), 1u);
    EXPECT_EQ(settings.integer(SettingKey::PageMax), 2);
}

TEST_F(ChildFrameManagerTest, NewPageOpensMaximisedLikeTheActivePage) {
    settings.set(SettingKey::PageMax, 0);
    // A second manager is built after PageMax is set to 0, and the fake host is pointed at it.
    PageWindowManager fresh{host, settings, clock};
    host.mgr = &fresh;
    fresh.OpenUrl(OpenMode::New, OpenKind::Text, "http://a/", kNoPage, true);
    ASSERT_EQ(host.creations.size(), 1u);
    EXPECT_FALSE(host.creations[0].maximised);
    EXPECT_TRUE(host.creations[0].visible);

    // The fake reports the active page as maximised, so the next page follows it and PageMax
    // becomes 1.
    host.maximised[fresh.ActivePage()] = true;
    fresh.OpenUrl(OpenMode::New, OpenKind::Text, "http://b/", kNoPage, false);
    ASSERT_EQ(host.creations.size(), 2u);
    EXPECT_TRUE(host.creations[1].maximised);
    EXPECT_FALSE(host.creations[1].visible);
    EXPECT_EQ(settings.integer(SettingKey::PageMax), 1);
}

} // namespace
