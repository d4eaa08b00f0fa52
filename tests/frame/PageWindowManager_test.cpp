/*
 * Tests PageWindowManager by wiring it to a fake host, a settings store and a manual clock, then
 * driving it with OpenUrl, ClosePage, RunCommand and the page setters. Each test checks what the
 * fake host recorded, such as activations, selected tabs, navigations, creations, close requests
 * and prompts, alongside the manager's own queries. Parameterized suites cover tab placement, the
 * choice of the next active page after a close, and the opening commands. Plain tests cover
 * blank-page reuse, text filtering, keep-one-page, the closed-pages ring, the close-all family,
 * lock/mark/protect, switching, the window list, observers, titles and bulk opening.
 */
#include "frame/PageWindowManager.h"

#include "app/SettingsStore.h"
#include "base/CommandIds.h"
#include "frame/FakePageWindowHost.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace tarnel;
using tarnel::test::FakePageWindowHost;

namespace {

// Shared fixture. Many tests start from fourPages, and clearLog separates setup calls from the
// calls under test so host logs hold only the latter.
class PageWindowManagerTest : public ::testing::Test {
  protected:
    // Zeroes the placement, activation, keep-one-page and both close-all confirmation settings, so
    // a test only sees a non-default rule when it sets one itself. It also links the fake host
    // back to the manager.
    PageWindowManagerTest() {
        host.mgr = &mgr;
        settings.set(SettingKey::NewSequence, 0);
        settings.set(SettingKey::ActiveNew, 0);
        settings.set(SettingKey::KeepOnePage, 0);
        settings.set(SettingKey::ConfirmCloseAll, 0);
        settings.set(SettingKey::ConfirmCloseAllKeepCur, 0);
    }

    // A new page at the end of the tab row, showing url; front brings it forward.
    // What the source page's view writes when its new window request got popup.
    void noteOpenedBy(PageId source, PageId popup) {
        // Records popup as the source's last opened window, stamped with the manual clock's
        // current time. The blank-window rule measures freshness from this stamp.
        mgr.MutablePage(source)->lastOpened = popup;
        mgr.MutablePage(source)->openedTime = clock.now();
    }
    PageId open(const std::string& url, bool front = true) {
        // OpenMode::New with no source page. It creates a page rather than reusing one; front
        // defaults to true.
        return mgr.OpenUrl(OpenMode::New, OpenKind::Text, url, kNoPage, front);
    }

    // Four pages A..D in tab order, B active.
    void fourPages() {
        // With front true each page comes forward as it opens, so D ends active until the next
        // line moves activation to B.
        for (const char* u : {"http://a/", "http://b/", "http://c/", "http://d/"})
            p.push_back(open(u));
        mgr.ActivatePage(p[1]);
        clearLog();
    }
    // Clears only these five logs. closeRequests, destroyed, tabTexts, captions, messages and
    // prompts keep their entries, which is why tests clear those by hand.
    void clearLog() {
        host.activated.clear();
        host.selectedTabs.clear();
        host.navigations.clear();
        host.created.clear();
        host.creations.clear();
    }
    std::vector<PageId> tabs() const {
        // Reads the tab row in order, so a test can compare the whole arrangement after moves.
        std::vector<PageId> out;
        for (int i = 0; i < mgr.TabCount(); ++i)
            out.push_back(mgr.PageAtTab(i));
        return out;
    }

    // Declared before mgr, as are clock and host. Members are built in declaration order, so the
    // references mgr receives are to already-constructed objects.
    SettingsStore settings;
    ManualClock clock;
    FakePageWindowHost host;
    PageWindowManager mgr{host, settings, clock};
    // Pages in creation order: p[0] is A, p[1] is B, and so on.
    std::vector<PageId> p;
};

// --- Tab placement -------------------------------------------------------------------------------------

struct PlacementCase {
    // Value written to NewSequence before the new tab is opened.
    int newSequence;
    // Chooses 8 instead of 0 as OpenUrl's last argument, the opener's reverse flag.
    bool reverse;
    int expectedIndex; // with A B C and B (1) selected, index argument 0
};

// Readable case names in test listings.
void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << "seq" << c.newSequence << (c.reverse ? "_reverse" : "") << "_at" << c.expectedIndex;
}

class PageWindowPlacement : public PageWindowManagerTest,
                            public ::testing::WithParamInterface<PlacementCase> {};

// Opens A B C, selects B, then opens D behind with placement BySetting and checks the tab index,
// the untouched selection and the renumbering.
TEST_P(PageWindowPlacement, NewBackgroundTabGoesWhereTheSettingSaysAndSelectionStays) {
    const PlacementCase c = GetParam();
    for (const char* u : {"http://a/", "http://b/", "http://c/"})
        p.push_back(open(u));
    mgr.ActivatePage(p[1]);
    settings.set(SettingKey::NewSequence, c.newSequence);
    host.autoTab = false;
    clearLog();
    // Cleared so the check at the end sees only texts rewritten by this one open.
    host.tabTexts.clear();
    // The page has its tab as soon as it exists, placed with the opener's reverse flag.
    const PageId d = mgr.OpenUrl(OpenMode::New, OpenKind::Text, "http://d/", kNoPage, false, -1, false,
                                 TabPlacement::BySetting, c.reverse ? 8 : 0);

    EXPECT_EQ(mgr.FindPageTab(d), c.expectedIndex);
    // The first navigation finds the tab there.
    EXPECT_EQ(mgr.AddPageTab(d, 0, "D"), c.expectedIndex);
    EXPECT_EQ(mgr.SelectedPage(), p[1]);
    ASSERT_FALSE(host.selectedTabs.empty());
    // B's index may have shifted. For example, when D lands at 1, B moves to 2, and the host must
    // have been told to select 2.
    EXPECT_EQ(host.selectedTabs.back(), mgr.FindPageTab(p[1]));
    // Tabs after the new one are renumbered only when new tabs are placed by a sequence.
    EXPECT_EQ(host.tabTexts.empty(), c.newSequence == 0);
}

// Expected indexes with B at 1. Sequence 0 appends at 3, or 1 when reversed. Sequence 1 gives 2,
// or 1 reversed. Sequence 2 gives 1, or 2 reversed. Sequence 7 gives 0 either way.
INSTANTIATE_TEST_SUITE_P(PageWindow, PageWindowPlacement,
                         ::testing::Values(PlacementCase{0, false, 3}, PlacementCase{0, true, 1},
                                           PlacementCase{1, false, 2}, PlacementCase{1, true, 1},
                                           PlacementCase{2, false, 1}, PlacementCase{2, true, 2},
                                           PlacementCase{7, false, 0}, PlacementCase{7, true, 0}));

// ActiveNew forces selection and activation even though open was called with front false.
// NewSequence 1 puts E at 2, just right of the active B at 1.
TEST_F(PageWindowManagerTest, ActiveNewTabIsSelected) {
    fourPages();
    settings.set(SettingKey::NewSequence, 1);
    settings.set(SettingKey::ActiveNew, 1);
    const PageId e = open("http://e/", false);
    EXPECT_EQ(mgr.FindPageTab(e), 2);
    EXPECT_EQ(mgr.SelectedPage(), e);
    EXPECT_EQ(mgr.ActivePage(), e);
    EXPECT_EQ(host.selectedTabs.back(), 2);
}

// --- Next active page after a close ----------------------------------------------------------------------

struct CloseCase {
    // Value written to CloseSequence before the close.
    int closeSequence;
    // Value written to ActiveNew before the close.
    bool activeNew;
    int closeIndex;     // the active page closed
    int duplicateIndex; // -1 none
    int expected;       // index into A..D of the page activated, -1 none
};

void PrintTo(const CloseCase& c, std::ostream* os) {
    *os << "seq" << c.closeSequence << (c.activeNew ? "_activeNew" : "") << "_close" << c.closeIndex << "_dup"
        << c.duplicateIndex << "_next" << c.expected;
}

class PageWindowCloseNext : public PageWindowManagerTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(PageWindowCloseNext, ActivatesTheChosenNeighbour) {
    const CloseCase c = GetParam();
    fourPages();
    settings.set(SettingKey::CloseSequence, c.closeSequence);
    settings.set(SettingKey::ActiveNew, c.activeNew ? 1 : 0);
    const PageId closing = p[static_cast<std::size_t>(c.closeIndex)];
    mgr.ActivatePage(closing);
    // Points the closing page's duplicateOf at the page in tab duplicateIndex. The -1 cases expect
    // no duplicate to affect the choice.
    mgr.MutablePage(closing)->duplicateOf = mgr.PageAtTab(c.duplicateIndex);
    clearLog();

    ASSERT_TRUE(mgr.ClosePage(closing));
    EXPECT_EQ(host.destroyed, std::vector<PageId>{closing});
    // A page closed this way reports -2 from FindPageTab.
    EXPECT_EQ(mgr.FindPageTab(closing), -2);
    // expected -1 means nothing may be activated and the manager must be left with no active page.
    if (c.expected < 0) {
        EXPECT_TRUE(host.activated.empty());
        EXPECT_EQ(mgr.ActivePage(), kNoPage);
    } else {
        const PageId want = p[static_cast<std::size_t>(c.expected)];
        EXPECT_EQ(host.activated, std::vector<PageId>{want});
        EXPECT_EQ(mgr.SelectedPage(), want);
        EXPECT_EQ(host.selectedTabs.back(), mgr.FindPageTab(want));
    }
}

// In the fourth case, closing A leaves B C D, so "tab 0" is B, index 1 in A..D. The last two cases
// differ only in ActiveNew: with it, C's duplicate A wins; without it, sequence 0 picks the last
// tab D.
INSTANTIATE_TEST_SUITE_P(PageWindow, PageWindowCloseNext,
                         ::testing::Values(CloseCase{0, false, 1, -1, 3},  // last tab
                                           CloseCase{1, false, 1, -1, 2},  // right neighbour
                                           CloseCase{2, false, 1, -1, 0},  // left neighbour
                                           CloseCase{2, false, 0, -1, 1},  // left of the first: tab 0
                                           CloseCase{1, false, 3, -1, -1}, // no right neighbour
                                           CloseCase{0, true, 2, 0, 0},    // duplicate wins with ActiveNew
                                           CloseCase{0, false, 2, 0, 3})); // ...and only then

// D is not active, so closing it must issue no activation and no tab selection, and B stays both
// selected and active.
TEST_F(PageWindowManagerTest, ClosingABackgroundTabLeavesTheSelection) {
    fourPages();
    ASSERT_TRUE(mgr.ClosePage(p[3]));
    EXPECT_TRUE(host.activated.empty());
    EXPECT_TRUE(host.selectedTabs.empty());
    EXPECT_EQ(mgr.SelectedPage(), p[1]);
    EXPECT_EQ(mgr.ActivePage(), p[1]);
}

// Sets the target to D at index 3 and makes C a duplicate of B. It then inserts two tabs in front
// with sequence 5 and checks that CloseTab still reaches D, now at index 5.
TEST_F(PageWindowManagerTest, DuplicateAndTargetFollowThePageWhenTabsMove) {
    fourPages();
    settings.set(SettingKey::ActiveNew, 1);
    mgr.ActivatePage(p[2]);
    mgr.MutablePage(p[2])->duplicateOf = mgr.PageAtTab(1); // B shows the same page as C
    mgr.SetCommandTarget(1);
    mgr.SetTargetTabIndex(3); // D
    // Two new tabs in front shift every index.
    settings.set(SettingKey::NewSequence, 5);
    host.autoTab = false;
    for (int i = 0; i < 2; ++i)
        mgr.AddPageTab(mgr.OpenUrl(OpenMode::New, OpenKind::Text, "http://x/", kNoPage, false), 0, "x");
    clearLog();

    mgr.RunCommand(cmd::CloseTab);
    EXPECT_EQ(host.closeRequests, std::vector<PageId>{p[3]});
    host.closeRequests.clear();
    // C is active here, so closing it must activate its duplicate B, even though B now sits at tab
    // 3.
    mgr.ClosePage(p[2]);
    EXPECT_EQ(mgr.ActivePage(), p[1]);
}

// Moving A from 0 to 3 also moves the stored target index from 0 to 3. Moving a tab onto itself,
// or moving a nonexistent tab, leaves the order as it was.
TEST_F(PageWindowManagerTest, DraggedTabMovesThePageAndTheTargetFollows) {
    fourPages();
    mgr.SetCommandTarget(1);
    mgr.SetTargetTabIndex(0); // A
    mgr.MoveTab(0, 3);
    EXPECT_EQ(tabs(), (std::vector<PageId>{p[1], p[2], p[3], p[0]}));
    EXPECT_EQ(mgr.TargetTabIndex(), 3);
    mgr.MoveTab(3, 3); // onto itself
    mgr.MoveTab(7, 0); // no such tab
    EXPECT_EQ(tabs(), (std::vector<PageId>{p[1], p[2], p[3], p[0]}));
}

// --- Reuse ------------------------------------------------------------------------------------------------

TEST_F(PageWindowManagerTest, IdleBlankPageIsReusedByModesZeroAndOne) {
    // A Blank page with no text, opened first so it is the idle blank page the next call can fill.
    const PageId blank = mgr.OpenUrl(OpenMode::New, OpenKind::Blank, {}, kNoPage, true);
    open("http://a/");
    clearLog();

    // ReuseAndNavigate returns the blank page's id. It creates no page, keeps two tabs, and sends
    // exactly one navigation with the requested text to that page.
    EXPECT_EQ(mgr.OpenUrl(OpenMode::ReuseAndNavigate, OpenKind::Text, "http://b/", kNoPage, false), blank);
    EXPECT_TRUE(host.created.empty());
    EXPECT_EQ(mgr.TabCount(), 2);
    ASSERT_EQ(host.navigations.size(), 1u);
    EXPECT_EQ(host.navigations[0].page, blank);
    EXPECT_EQ(host.navigations[0].text, "http://b/");
    // Opened behind with "ActiveNew" off: filling the idle page does not bring it forward.
    EXPECT_FALSE(mgr.Page(blank)->activateOnNavigate);

    // Now it shows a page: nothing idle and blank remains, and mode 2 never reuses anyway.
    const PageId fresh = mgr.OpenUrl(OpenMode::ReuseAndNavigate, OpenKind::Text, "http://c/", kNoPage, false);
    // Once the blank page shows an address it no longer qualifies, so the same call must create a
    // third tab.
    EXPECT_NE(fresh, blank);
    EXPECT_EQ(mgr.TabCount(), 3);
}

// Each of the four rounds opens a fresh blank page. Earlier blanks were already filled, so reuse
// always finds this round's page, and activateOnNavigate must equal activate OR ActiveNew.
TEST_F(PageWindowManagerTest, AReusedBlankPageComesForwardWhenAskedOrWhenNewPagesDo) {
    for (const bool activeNew : {false, true}) {
        for (const bool activate : {false, true}) {
            settings.set(SettingKey::ActiveNew, activeNew ? 1 : 0);
            const PageId blank = mgr.OpenUrl(OpenMode::New, OpenKind::Blank, {}, kNoPage, true);
            open("http://a/");
            ASSERT_EQ(mgr.OpenUrl(OpenMode::ReuseAndNavigate, OpenKind::Text, "http://b/", kNoPage, activate),
                      blank);
            EXPECT_EQ(mgr.Page(blank)->activateOnNavigate, activate || activeNew) << activeNew << activate;
        }
    }
}

// Progress 40 marks one blank page as loading. Close on the other leaves a posted, undelivered
// close request, so that page still exists. Reuse must skip both and open a third tab.
TEST_F(PageWindowManagerTest, BlankPageThatIsLoadingOrClosingIsNotReused) {
    const PageId loading = mgr.OpenUrl(OpenMode::New, OpenKind::Blank, {}, kNoPage, true);
    mgr.MutablePage(loading)->progress = 40; // as the view reports it
    const PageId closing = mgr.OpenUrl(OpenMode::New, OpenKind::Blank, {}, kNoPage, true);
    mgr.RunCommand(cmd::Close); // the active page: closing, close still posted
    ASSERT_EQ(host.closeRequests, std::vector<PageId>{closing});

    const PageId got = mgr.OpenUrl(OpenMode::ReuseAndNavigate, OpenKind::Text, "http://a/", kNoPage, false);
    EXPECT_NE(got, loading);
    EXPECT_NE(got, closing);
    EXPECT_EQ(mgr.TabCount(), 3);
}

// Tests the FilteBlank rule. The source's last window is reused only while less than 250 ms have
// passed since openedTime: 249 ms qualifies, 250 ms does not. An about:blank address qualifies at
// any age.
TEST_F(PageWindowManagerTest, BlankWindowRuleReusesTheSourcesLastWindowOnlyWhileFresh) {
    settings.set(SettingKey::FilteBlank, 1);
    const PageId source = open("http://src/");
    host.autoTab = false; // the page's own new window: no navigation yet, no tab
    // Reuse mode with a source page and no text. With autoTab off, this popup gets no navigation
    // from the fake.
    const PageId popup = mgr.OpenUrl(OpenMode::Reuse, OpenKind::Blank, {}, source, false);
    noteOpenedBy(source, popup);

    clock.advance(std::chrono::milliseconds(249));
    EXPECT_EQ(mgr.OpenUrl(OpenMode::ReuseAndNavigate, OpenKind::Text, "http://one/", source, false), popup);

    // Gives the popup an empty address again and restamps its open time, so only the elapsed time
    // decides the next call.
    mgr.SetPageUrl(popup, "");
    noteOpenedBy(source, popup);
    clock.advance(std::chrono::milliseconds(250));
    EXPECT_NE(mgr.OpenUrl(OpenMode::ReuseAndNavigate, OpenKind::Text, "http://two/", source, false), popup);

    // about:blank is taken however old; with the rule off, never.
    mgr.SetPageUrl(popup, "about:blank");
    clock.advance(std::chrono::seconds(10));
    EXPECT_EQ(mgr.OpenUrl(OpenMode::ReuseAndNavigate, OpenKind::Text, "http://three/", source, false), popup);
    // With the rule off, the same about:blank popup must not be taken.
    settings.set(SettingKey::FilteBlank, 0);
    mgr.SetPageUrl(popup, "about:blank");
    mgr.MutablePage(popup)->progress = 0; // busy: no other rule may take it either
    EXPECT_NE(mgr.OpenUrl(OpenMode::ReuseAndNavigate, OpenKind::Text, "http://four/", source, false), popup);
}

// The source still names the popup as its last window after the popup closes. The rule must not
// return the closed page, yet a usable page must still come back.
TEST_F(PageWindowManagerTest, BlankWindowRuleIgnoresAClosedWindow) {
    settings.set(SettingKey::FilteBlank, 1);
    const PageId source = open("http://src/");
    const PageId popup = mgr.OpenUrl(OpenMode::New, OpenKind::Blank, {}, source, false);
    noteOpenedBy(source, popup);
    ASSERT_TRUE(mgr.ClosePage(popup));
    const PageId got = mgr.OpenUrl(OpenMode::ReuseAndNavigate, OpenKind::Text, "http://x/", source, false);
    EXPECT_NE(got, kNoPage);
    EXPECT_NE(got, popup);
}

// --- Text step ----------------------------------------------------------------------------------------

TEST_F(PageWindowManagerTest, ScriptAndMailTextsOpenNothing) {
    // Mixed case, leading blanks, a CR LF inside the scheme, mailto, and a script scheme inside a
    // query string must all return kNoPage. None may create or navigate anything.
    for (const char* text : {"javascript:alert(1)", "http://a/?go=javascript:x", "  vbscript:msgbox",
                             "mailto:a@b.c", "JavaScript:alert(1)", "java\r\nscript:alert(1)"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(mgr.OpenUrl(OpenMode::ReuseAndNavigate, OpenKind::Text, text, kNoPage, true), kNoPage);
    }
    EXPECT_TRUE(host.created.empty());
    EXPECT_TRUE(host.navigations.empty());
}

TEST_F(PageWindowManagerTest, TextIsTrimmedAndOutsideHandOffOpensNothing) {
    // Spaces, tabs and CR LF are cut from both ends before the text is navigated and written to
    // the address field.
    mgr.OpenUrl(OpenMode::ReuseAndNavigate, OpenKind::Text, " \thttp://a/b\r\n ", kNoPage, true);
    ASSERT_EQ(host.navigations.size(), 1u);
    EXPECT_EQ(host.navigations[0].text, "http://a/b");
    EXPECT_EQ(host.address, "http://a/b");

    // With the host taking the text elsewhere, OpenUrl returns kNoPage. The created count stays at
    // the one page made by the first call.
    host.takeOutside = true;
    EXPECT_EQ(mgr.OpenUrl(OpenMode::ReuseAndNavigate, OpenKind::Text, "ftp://x/", kNoPage, true), kNoPage);
    EXPECT_EQ(host.created.size(), 1u);
}

TEST_F(PageWindowManagerTest, FailedCreationOpensNothing) {
    // When the host fails to create the window, no page is returned, no navigation is sent and no
    // tab remains.
    host.failCreate = true;
    EXPECT_EQ(mgr.OpenUrl(OpenMode::New, OpenKind::Text, "http://a/", kNoPage, true), kNoPage);
    EXPECT_TRUE(host.navigations.empty());
    EXPECT_EQ(mgr.TabCount(), 0);
}

// --- KeepOnePage and the closed-pages ring ----------------------------------------------------------------

TEST_F(PageWindowManagerTest, KeepOnePageKeepsTheLastBlankPageAndReplacesAnyOther) {
    // With KeepOnePage on, closing the only blank page is refused after the close is delivered.
    // Nothing is destroyed, the closing flag is reset and one tab remains.
    settings.set(SettingKey::KeepOnePage, 1);
    const PageId blank = mgr.OpenUrl(OpenMode::New, OpenKind::Blank, {}, kNoPage, true);
    mgr.RunCommand(cmd::Close);
    host.deliverCloses();
    EXPECT_TRUE(host.destroyed.empty());
    EXPECT_FALSE(mgr.Page(blank)->closing);
    EXPECT_EQ(mgr.TabCount(), 1);

    mgr.OpenUrl(OpenMode::ReuseAndNavigate, OpenKind::Text, "http://a/", kNoPage,
                true); // reuses the blank page
    clearLog();
    // Once the page shows an address its close succeeds. An activated about:blank page replaces
    // it, so the tab count stays 1 and no status text is set.
    ASSERT_TRUE(mgr.ClosePage(blank));
    EXPECT_EQ(host.status, "");
    ASSERT_EQ(host.creations.size(), 1u);
    EXPECT_TRUE(host.creations[0].activate);
    ASSERT_EQ(mgr.TabCount(), 1);
    EXPECT_EQ(mgr.Page(mgr.PageAtTab(0))->url, "about:blank");
    EXPECT_EQ(mgr.ActivePage(), mgr.PageAtTab(0));
}

TEST_F(PageWindowManagerTest, ClosedPagesGoToTheRingAndReopen) {
    // Closes A, a blank page and B. Only A and B enter the ring, newest first.
    const PageId a = open("http://a/");
    mgr.SetPageTitle(a, "A");
    const PageId blank = mgr.OpenUrl(OpenMode::New, OpenKind::Blank, {}, kNoPage, true);
    const PageId b = open("http://b/");
    mgr.SetPageTitle(b, "B");
    for (PageId id : {a, blank, b})
        mgr.ClosePage(id);

    auto items = mgr.UndoCloseMenuItems();
    ASSERT_EQ(items.size(), 2u); // about:blank is not remembered
    EXPECT_EQ(items[0].title, "B");
    EXPECT_EQ(items[1].title, "A");
    // A menu item's command id is kFirstMenuId plus its ring slot.
    EXPECT_EQ(items[1].commandId, UndoCloseRing::kFirstMenuId + items[1].slot);

    clearLog();
    // Reopening A sends one navigation to A's old address, in a page created without activation.
    // ReopenClosedPage then reopens the newest remaining entry, B, which empties the ring.
    mgr.RunCommand(items[1].commandId);
    ASSERT_EQ(host.navigations.size(), 1u);
    EXPECT_EQ(host.navigations[0].text, "http://a/");
    EXPECT_FALSE(host.creations.at(0).activate);
    mgr.RunCommand(cmd::ReopenClosedPage);
    EXPECT_EQ(host.navigations.back().text, "http://b/");
    EXPECT_TRUE(mgr.UndoCloseMenuItems().empty());
}

// --- Close-all family -------------------------------------------------------------------------------------

TEST_F(PageWindowManagerTest, CloseAllSkipsLockedAndClosingPagesAndAsksOnce) {
    // A is locked and C is already closing. A refused confirmation closes nothing. An accepted one
    // asks a single question and requests closes right to left, D then B, skipping both A and C.
    fourPages();
    settings.set(SettingKey::ConfirmCloseAll, 1);
    mgr.ToggleLock(p[0]);
    // Without SetCommandTarget, CloseTab has no tab to act on.
    mgr.RunCommand(cmd::CloseTab); // no target yet: nothing
    EXPECT_TRUE(host.closeRequests.empty());
    // C goes first, so it is already on its way out when the close-all runs.
    mgr.SetCommandTarget(1);
    mgr.SetTargetTabIndex(2);
    mgr.RunCommand(cmd::CloseTab);
    ASSERT_EQ(host.closeRequests, std::vector<PageId>{p[2]});
    host.closeRequests.clear();

    host.yesNoAnswers = {false};
    mgr.RunCommand(cmd::CloseAll);
    EXPECT_TRUE(host.closeRequests.empty());

    host.yesNoAsked.clear();
    mgr.RunCommand(cmd::CloseAll);
    EXPECT_EQ(host.yesNoAsked, std::vector<int>{132});
    EXPECT_EQ(host.closeRequests, (std::vector<PageId>{p[3], p[1]}));
    host.deliverCloses();
    // Delivering the closes raises no further question, and the locked A still exists afterwards.
    EXPECT_EQ(host.yesNoAsked, std::vector<int>{132}); // no lock question: the locked page was not asked
    EXPECT_NE(mgr.Page(p[0]), nullptr);
}

TEST_F(PageWindowManagerTest, CloseAllButTargetKeepsTheTabMenuPage) {
    fourPages();
    mgr.SetCommandTarget(1);
    mgr.SetTargetTabIndex(3);
    // Target D at 3 is kept; the rest close right to left: C, B, A.
    mgr.RunCommand(cmd::CloseAllButTarget);
    EXPECT_EQ(host.closeRequests, (std::vector<PageId>{p[2], p[1], p[0]}));
}

TEST_F(PageWindowManagerTest, CloseAllButActiveKeepsTheActivePageWhateverTheTarget) {
    fourPages();
    mgr.SetCommandTarget(1);
    mgr.SetTargetTabIndex(3);
    // Keeps the active B even though the target is D. It also resets the command target to 0 and
    // closes D, C, A.
    mgr.RunCommand(cmd::CloseAllButActive);
    EXPECT_EQ(mgr.CommandTarget(), 0);
    EXPECT_EQ(host.closeRequests, (std::vector<PageId>{p[3], p[2], p[0]}));
}

TEST_F(PageWindowManagerTest, CloseLeftAndRightGoInTabOrder) {
    fourPages();
    mgr.ToggleLock(p[3]);
    // Without a command target these commands centre on the active page. Right of B are C and the
    // locked D, so only C is requested.
    mgr.RunCommand(cmd::CloseAllRight); // from the main menu: around the active page B
    EXPECT_EQ(host.closeRequests, std::vector<PageId>{p[2]});
    host.closeRequests.clear();

    mgr.SetCommandTarget(1);
    mgr.SetTargetTabIndex(3);
    // Left of D, closes go in tab order, A then B, unlike the right-to-left order of the close-all
    // commands.
    mgr.RunCommand(cmd::CloseAllLeft);
    EXPECT_EQ(host.closeRequests, (std::vector<PageId>{p[0], p[1]})); // C already closing
}

TEST_F(PageWindowManagerTest, CloseUnmarkedKeepsMarkedPages) {
    fourPages();
    mgr.ToggleMark(p[0]);
    mgr.ToggleMark(p[2]);
    // A and C are marked and stay; D and B close in that order.
    mgr.RunCommand(cmd::CloseAllUnmarked);
    EXPECT_EQ(host.closeRequests, (std::vector<PageId>{p[3], p[1]}));
}

// Without a queued answer the prompt counts as cancelled, and an empty answer acts like nothing
// typed. Neither closes nor marks any page.
TEST_F(PageWindowManagerTest, SimilarCloseCancelledOrEmptyClosesNothing) {
    fourPages();
    mgr.RunCommand(cmd::CloseAllSimilarUrl); // cancelled
    host.textAnswers = {std::string()};
    mgr.RunCommand(cmd::CloseAllSimilarTitle); // nothing typed
    host.textAnswers = {std::string()};
    mgr.RunCommand(cmd::MarkSimilarUrl);
    EXPECT_TRUE(host.closeRequests.empty());
    for (PageId id : p)
        EXPECT_NE(mgr.Page(id)->stateIcon, tabicon::kMarked);
    ASSERT_EQ(host.textAsked.size(), 3u);
    // Each prompt is logged with its message id and default text. The URL prompt is prefilled with
    // the active page B's address.
    EXPECT_EQ(host.textAsked[0], (std::pair<int, std::string>{61321, "http://b/"}));
    EXPECT_EQ(host.textAsked[1].first, 61332);
}

TEST_F(PageWindowManagerTest, SimilarCloseMatchesCaseSensitiveSubstrings) {
    fourPages();
    mgr.SetPageUrl(p[0], "http://news.example/a");
    mgr.SetPageUrl(p[2], "http://NEWS.example/c");
    mgr.SetPageUrl(p[3], "http://news.example/d");
    host.textAnswers = {std::string("news.")};
    mgr.RunCommand(cmd::CloseAllSimilarUrl);
    // "news." matches A and D but not the upper-case host of C, and the requests come right to
    // left.
    EXPECT_EQ(host.closeRequests, (std::vector<PageId>{p[3], p[0]}));

    host.closeRequests.clear();
    mgr.SetPageTitle(p[1], "Weather today");
    host.textAnswers = {std::string("Weather")};
    mgr.RunCommand(cmd::CloseAllSimilarTitle);
    EXPECT_EQ(host.closeRequests, std::vector<PageId>{p[1]});
}

// --- Lock, mark, protect ---------------------------------------------------------------------------------

TEST_F(PageWindowManagerTest, LockAndMarkShowTheirIconAndRestoreTheOldOne) {
    // The page's own icon is kSaved. Lock and Mark each replace it while set and bring it back
    // when toggled off.
    const PageId a = open("http://a/");
    mgr.SetTabImage(a, tabicon::kSaved);
    mgr.RunCommand(cmd::Lock);
    EXPECT_TRUE(mgr.Page(a)->locked);
    EXPECT_EQ(mgr.Page(a)->stateIcon, tabicon::kLocked);
    mgr.RunCommand(cmd::Lock);
    EXPECT_FALSE(mgr.Page(a)->locked);
    EXPECT_EQ(mgr.Page(a)->stateIcon, tabicon::kSaved);
    mgr.RunCommand(cmd::Mark);
    EXPECT_EQ(mgr.Page(a)->stateIcon, tabicon::kMarked);
    mgr.RunCommand(cmd::Mark);
    EXPECT_EQ(mgr.Page(a)->stateIcon, tabicon::kSaved);

    // While loading, the lock flips but the loading icon stays.
    mgr.MutablePage(a)->progress = 50; // as the view reports it
    // With progress at 50, the icon set last stays shown while the lock flag still flips.
    mgr.SetTabImage(a, 2);
    mgr.ToggleLock(a);
    EXPECT_TRUE(mgr.Page(a)->locked);
    EXPECT_EQ(mgr.Page(a)->stateIcon, 2);
}

TEST_F(PageWindowManagerTest, ProtectNeedsTheSamePasswordToLift) {
    const PageId a = open("http://a/");
    mgr.SetTabImage(a, tabicon::kSaved);

    // An empty password refuses protection.
    host.passwordAnswers = {PasswordAnswer{"", true}}; // empty: refused
    mgr.ToggleProtect(a);
    EXPECT_FALSE(mgr.Page(a)->isProtected);

    host.passwordAnswers = {PasswordAnswer{"s3cret", true}};
    mgr.ToggleProtect(a);
    EXPECT_TRUE(mgr.Page(a)->isProtected);
    EXPECT_EQ(mgr.ProtectedCount(), 1);
    EXPECT_EQ(mgr.Page(a)->stateIcon, tabicon::kProtected);

    // Locking is refused while the page is protected.
    mgr.ToggleLock(a); // a protected page cannot be locked
    EXPECT_FALSE(mgr.Page(a)->locked);

    // A different password shows message 32893 and leaves protection on. A cancelled prompt, next,
    // also leaves it on.
    host.passwordAnswers = {PasswordAnswer{"s3cret!", true}};
    mgr.ToggleProtect(a);
    EXPECT_EQ(host.messages, std::vector<int>{32893});
    EXPECT_TRUE(mgr.Page(a)->isProtected);

    host.passwordAnswers = {std::nullopt};
    mgr.ToggleProtect(a);
    EXPECT_TRUE(mgr.Page(a)->isProtected);

    // The matching password lifts protection even with remember unticked. The count drops to 0 and
    // the saved icon returns.
    host.passwordAnswers = {PasswordAnswer{"s3cret", false}};
    mgr.ToggleProtect(a);
    EXPECT_FALSE(mgr.Page(a)->isProtected);
    EXPECT_EQ(mgr.ProtectedCount(), 0);
    EXPECT_EQ(mgr.Page(a)->stateIcon, tabicon::kSaved);
}

TEST_F(PageWindowManagerTest, RememberedPasswordPrefillsOnlyWhileRemembered) {
    const PageId a = open("http://a/");
    const PageId b = open("http://b/");
    const PageId c = open("http://c/");
    // Protecting A with remember ticked stores "pw". The prompt for B then opens prefilled with it
    // and ticked; that prompt is cancelled, so B stays unprotected.
    host.passwordAnswers = {PasswordAnswer{"pw", true}};
    mgr.ToggleProtect(a);
    host.passwordAnswers = {std::nullopt};
    mgr.ToggleProtect(b);
    ASSERT_EQ(host.passwordPrompts.size(), 2u);
    EXPECT_EQ(host.passwordPrompts[1].password, "pw");
    EXPECT_TRUE(host.passwordPrompts[1].remember);

    // Unticking the box forgets the remembered password.
    host.passwordAnswers = {PasswordAnswer{"pw2", false}, std::nullopt};
    // Protecting B with "pw2" and remember unticked clears the stored password. C's prompt opens
    // empty and unticked and is cancelled, leaving A and B protected.
    mgr.ToggleProtect(b);
    mgr.ToggleProtect(c);
    EXPECT_EQ(host.passwordPrompts.back().password, "");
    EXPECT_FALSE(host.passwordPrompts.back().remember);
    EXPECT_FALSE(mgr.RemembersPassword());
    EXPECT_EQ(mgr.ProtectedCount(), 2);
}

// --- Switching, window list, opening commands ------------------------------------------------------------

TEST_F(PageWindowManagerTest, SwitchingWrapsAround) {
    // From A, previous wraps to D and next wraps back to A. Selection follows: the last selected
    // tab is 1 for B.
    fourPages();
    mgr.ActivatePage(p[0]);
    mgr.RunCommand(cmd::PreviousPage);
    EXPECT_EQ(mgr.ActivePage(), p[3]);
    mgr.RunCommand(cmd::NextPage);
    EXPECT_EQ(mgr.ActivePage(), p[0]);
    mgr.RunCommand(cmd::NextPage);
    EXPECT_EQ(mgr.ActivePage(), p[1]);
    EXPECT_EQ(host.selectedTabs.back(), 1);
}

TEST_F(PageWindowManagerTest, WindowListCoversTheFirst250TabsWithTheSelectedOneAsDefault) {
    // Creates 260 tabs so the list's 250-item cap is exceeded.
    for (int i = 0; i < 260; ++i)
        p.push_back(open("http://p" + std::to_string(i) + "/", false));
    mgr.SetPageTitle(p[1], "One");
    // The fixed title is set before the page title, and the list must still show "Mine".
    mgr.SetFixedTitle(p[2], "Mine");
    mgr.SetPageTitle(p[2], "Theirs");
    mgr.ActivatePage(p[2]);

    const auto items = mgr.WindowListItems();
    ASSERT_EQ(items.size(), 250u);
    EXPECT_EQ(items[0].text, "about:blank");
    EXPECT_EQ(items[1].text, "One");
    EXPECT_EQ(items[2].text, "Mine");
    // Item i carries command id 3072 + i, so the last item, 249, carries 3321.
    EXPECT_EQ(items[249].commandId, 3072 + 249);
    for (const auto& item : items)
        EXPECT_EQ(item.isDefault, item.page == p[2]);

    EXPECT_TRUE(mgr.RunCommand(3072 + 5));
    EXPECT_EQ(mgr.ActivePage(), p[5]);
    clearLog();
    // An id past the last tab is still reported as handled, but activates nothing.
    EXPECT_TRUE(mgr.RunCommand(3072 + 300)); // no such tab
    EXPECT_TRUE(host.activated.empty());
}

TEST_F(PageWindowManagerTest, ObserversHearThePagesLifeInOrder) {
    // Logs every observer callback as text so the test can compare the full sequence.
    struct Recorder : PageObserver {
        std::vector<std::string> log;
        void pageOpened(PageId p) override { log.push_back("open " + std::to_string(p)); }
        void pageClosed(const PageRecord& r) override { log.push_back("close " + r.url); }
        void pageActivated(PageId p) override { log.push_back("active " + std::to_string(p)); }
        void tabMoved(PageId p, int from, int to) override {
            log.push_back("move " + std::to_string(p) + " " + std::to_string(from) + ">" +
                          std::to_string(to));
        }
        void titleChanged(PageId p) override { log.push_back("title " + std::to_string(p)); }
        void pageNavigated(PageId p) override { log.push_back("nav " + std::to_string(p)); }
        void documentComplete(PageId p) override { log.push_back("done " + std::to_string(p)); }
        void closedPagesCleared() override { log.push_back("cleared"); }
    } rec;
    // Registered before the first page opens and removed before C, so C's open and activation must
    // not be logged.
    mgr.AddObserver(rec);
    const PageId a = open("http://a/");
    const PageId b = open("http://b/");
    mgr.OnPageNavigated(b);
    mgr.SetPageTitle(b, "B");
    mgr.OnDocumentComplete(b);
    // Moving B from tab 1 to 0 is logged as "move <B> 1>0".
    mgr.MoveTab(1, 0);
    mgr.ActivatePage(a);
    ASSERT_TRUE(mgr.ClosePage(b));
    mgr.RunCommand(cmd::CleanClosedPages);
    mgr.RemoveObserver(rec);
    open("http://c/");

    const std::string sa = std::to_string(a), sb = std::to_string(b);
    const std::vector<std::string> want{
        "open " + sa, "active " + sa,        "open " + sb,   "active " + sb,    "nav " + sb, "title " + sb,
        "done " + sb, "move " + sb + " 1>0", "active " + sa, "close http://b/", "cleared"};
    EXPECT_EQ(rec.log, want);
}

// With ShowIndex on, the tab text is the 1-based tab number, a dash and the title: B at tab 1
// shows "2-Title". Tab and caption are each updated exactly once.
TEST_F(PageWindowManagerTest, TitleReachesTheTabAndTheCaptionOnceEach) {
    open("http://a/");
    const PageId b = open("http://b/");
    settings.set(SettingKey::ShowIndex, 1);
    host.tabTexts.clear();
    host.captions.clear();
    mgr.SetPageTitle(b, "Title");
    using TabTexts = std::vector<std::pair<int, std::string>>;
    using Captions = std::vector<std::pair<PageId, std::string>>;
    EXPECT_EQ(host.tabTexts, (TabTexts{{1, "2-Title"}}));
    EXPECT_EQ(host.captions, (Captions{{b, "Title"}}));

    // No caption follows the page while the frame keeps its own; an empty title shows the address.
    settings.set(SettingKey::ForbidMainTitle, 1);
    settings.set(SettingKey::ShowIndex, 0);
    host.tabTexts.clear();
    host.captions.clear();
    // ForbidMainTitle suppresses the caption, and an empty title makes the tab fall back to the
    // address.
    mgr.SetPageTitle(b, "");
    EXPECT_EQ(host.tabTexts, (TabTexts{{1, "http://b/"}}));
    EXPECT_TRUE(host.captions.empty());
}

TEST_F(PageWindowManagerTest, FixedTitleSurvivesTitleChanges) {
    const PageId a = open("http://a/");
    mgr.SetFixedTitle(a, "Mine");
    host.tabTexts.clear();
    // A fixed title blocks tab text updates from the page's own title, and shownTitle keeps
    // returning it.
    mgr.SetPageTitle(a, "Page says");
    EXPECT_TRUE(host.tabTexts.empty());
    EXPECT_EQ(mgr.Page(a)->shownTitle(), "Mine");
}

struct OpenCommandCase {
    // Command id passed to RunCommand.
    int command;
    // Value written to ActiveFileNew.
    int activeFileNew;
    // Compared with the first navigation's kind cast to int.
    int expectKind; // -1: nothing opened
    std::string expectText;
    bool expectActivate;
};

void PrintTo(const OpenCommandCase& c, std::ostream* os) {
    *os << "cmd" << c.command << "_activeFileNew" << c.activeFileNew;
}

class PageWindowOpenCommands : public PageWindowManagerTest,
                               public ::testing::WithParamInterface<OpenCommandCase> {};

TEST_P(PageWindowOpenCommands, OpenTheRightThingWithTheRightActivation) {
    const OpenCommandCase c = GetParam();
    fourPages();
    settings.set(SettingKey::ActiveFileNew, c.activeFileNew);
    mgr.SetCommandTarget(1);
    mgr.SetTargetTabIndex(3);
    // Clipboard text and link list carry blanks so cases can check that the opened text is
    // trimmed.
    host.clipboard = "  http://clip/\r\n";
    host.selection = "selected words";
    host.links = {" http://l1/ ", "", "http://l2/"};

    // Each command must report itself handled, including the case that opens nothing.
    EXPECT_TRUE(mgr.RunCommand(c.command));
    if (c.expectKind < 0) {
        EXPECT_TRUE(host.navigations.empty());
        return;
    }
    ASSERT_FALSE(host.navigations.empty());
    EXPECT_EQ(static_cast<int>(host.navigations[0].kind), c.expectKind);
    EXPECT_EQ(host.navigations[0].text, c.expectText);
    ASSERT_FALSE(host.creations.empty());
    EXPECT_EQ(host.creations[0].activate, c.expectActivate);
}

// The 32852 pair differs only in ActiveFileNew, which decides whether the created page is
// activated. The 32873 case expects the clipboard text without its blanks and CR LF.
INSTANTIATE_TEST_SUITE_P(PageWindow, PageWindowOpenCommands,
                         ::testing::Values(OpenCommandCase{32772, 0, 0, "", true},
                                           OpenCommandCase{32852, 1, 1, "", true},
                                           OpenCommandCase{32852, 0, 1, "", false},
                                           OpenCommandCase{32873, 1, 2, "http://clip/", true},
                                           OpenCommandCase{33047, 0, 2, "selected words", false},
                                           OpenCommandCase{32773, 1, 2, "http://b/", true},
                                           OpenCommandCase{33210, 1, 2, "http://d/", false},
                                           OpenCommandCase{33125, 1, -1, "", false}, // at the top already
                                           OpenCommandCase{33124, 1, 2, "http://b/", true}));

TEST_F(PageWindowManagerTest, ParentAndRootPagesOfADeepAddress) {
    // The parent page drops the last path segment: ".../a/b.htm" gives ".../a/". The root page
    // swaps the first host label for www and keeps only "/".
    open("http://news.example.com/a/b.htm");
    clearLog();
    mgr.RunCommand(cmd::NewParentPage);
    mgr.RunCommand(cmd::NewRootPage);
    ASSERT_EQ(host.navigations.size(), 2u);
    EXPECT_EQ(host.navigations[0].text, "http://news.example.com/a/");
    EXPECT_EQ(host.navigations[1].text, "http://www.example.com/");
}

TEST_F(PageWindowManagerTest, SelectedLinksOpenEachTrimmedAddress) {
    fourPages();
    host.links = {" http://l1/ ", "  ", "http://l2/"};
    // The blank-only entry is skipped, and each other link is trimmed and navigated in list order.
    mgr.RunCommand(cmd::NewFromSelectedLinks);
    ASSERT_EQ(host.navigations.size(), 2u);
    EXPECT_EQ(host.navigations[0].text, "http://l1/");
    EXPECT_EQ(host.navigations[1].text, "http://l2/");
}

TEST_F(PageWindowManagerTest, ClipboardScriptShowsInvalidAddress) {
    host.clipboard = "javascript:alert(1)";
    mgr.RunCommand(cmd::NewFromClipboard);
    // A script address from the clipboard shows message 61334 and creates no page.
    EXPECT_EQ(host.messages, std::vector<int>{61334});
    EXPECT_TRUE(host.created.empty());
}

TEST_F(PageWindowManagerTest, GoHomeUsesTheActivePageUnlessHomeOpensNew) {
    fourPages();
    // With HomeInNewWindow 0, GoHome navigates the active B with the Home kind and creates
    // nothing. With 1, it creates a page.
    settings.set(SettingKey::HomeInNewWindow, 0);
    mgr.RunCommand(cmd::GoHome);
    ASSERT_EQ(host.navigations.size(), 1u);
    EXPECT_EQ(host.navigations[0].page, p[1]);
    EXPECT_EQ(host.navigations[0].kind, OpenKind::Home);
    EXPECT_TRUE(host.created.empty());

    settings.set(SettingKey::HomeInNewWindow, 1);
    mgr.RunCommand(cmd::GoHome);
    EXPECT_EQ(host.created.size(), 1u);
}

} // namespace

TEST_F(PageWindowManagerTest, BulkPagesBehindTheActiveOneWaitAndCarryTheirFlags) {
    PageId front = open("http://a/");
    // The queue's pages: group members with their own flags, opened behind the active page.
    mgr.OpenAll(std::vector<OpenQueue::Item>{{"http://b/", 0x90, true, "B"}, {"http://c/", -1, true, {}}});
    // Pages enter the tab row only once the queue timer runs.
    mgr.OnQueueTimer();
    ASSERT_EQ(mgr.TabCount(), 3);
    const PageId b = mgr.PageAtTab(1), c = mgr.PageAtTab(2);
    EXPECT_EQ(host.deferred, (std::vector<PageId>{b, c}));
    // Only B's 0x90 reaches the host. C's -1 produces no entry, and B takes the queued title.
    EXPECT_EQ(host.flagsSet, (std::vector<std::pair<PageId, int>>{{b, 0x90}}));
    EXPECT_EQ(mgr.Page(b)->title, "B");
    EXPECT_EQ(mgr.ActivePage(), front);

    // A page opened to the front, or with deferral off, never waits.
    host.deferred.clear();
    // Opening D to the front and turning deferral off before OpenAll must leave the deferred list
    // empty.
    open("http://d/");
    mgr.SetDeferBulkPages(false);
    mgr.OpenAll(std::vector<std::string>{"http://e/"});
    EXPECT_TRUE(host.deferred.empty());
}

TEST_F(PageWindowManagerTest, EveryPageWindowHasItsTabFromTheStartAndABlankOneIsReused) {
    // With autoTab off, the tab checked below can only come from the manager itself.
    host.autoTab = false; // a blank page never navigates anywhere the view would see
    for (int n = 1; n <= 2; ++n) {
        // NewBlankPage is run twice; each new page must be active and selected at tab n-1.
        mgr.RunCommand(cmd::NewBlankPage);
        ASSERT_EQ(mgr.TabCount(), n);
        // Each new blank page comes forward with its tab selected.
        const PageId made = mgr.PageAtTab(n - 1);
        EXPECT_EQ(mgr.ActivePage(), made);
        EXPECT_EQ(mgr.SelectedPage(), made);
        ASSERT_FALSE(host.selectedTabs.empty());
        EXPECT_EQ(host.selectedTabs.back(), n - 1);
    }
    // An idle blank page with a tab is where the next address goes (the first one, in tab order), and so
    // is the home page.
    const PageId first = mgr.PageAtTab(0);
    // With two idle blank pages, the first in tab order is reused.
    EXPECT_EQ(mgr.OpenUrl(OpenMode::ReuseAndNavigate, OpenKind::Text, "http://x/", kNoPage, false), first);
    settings.set(SettingKey::ActiveFileNew, 0);
    // With ActiveFileNew 0, the home page goes into the remaining blank page at tab 1, so the tab
    // count stays 2.
    mgr.RunCommand(cmd::NewHomePage);
    EXPECT_EQ(mgr.TabCount(), 2);
    ASSERT_FALSE(host.navigations.empty());
    EXPECT_EQ(host.navigations.back().page, mgr.PageAtTab(1));
}
