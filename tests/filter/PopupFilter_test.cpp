/*
 * Checks the popup judgement and the popup filter built on it. JudgePopup takes a PopupFacts and
 * two getters, one for the clicked link and one for the frame's link. It returns a PopupVerdict,
 * and the getters are called only when the facts leave the answer open. PopupFilter reads and
 * writes a SettingsStore and reaches the user only through a PopupFilterUi. Here that UI is
 * FakeUi, which records questions, sounds, collector lines and immediate setting writes for the
 * tests to inspect. The last test checks that ToggleAllFilters stores which filters were on and
 * brings exactly those back.
 */
#include "app/SettingsStore.h"
#include "filter/PopupFilter.h"
#include "filter/PopupJudge.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace tarnel;

// ======================================================================= popup judgement

TEST(PopupJudge, Table) {
    // h is the time since the last action, or none when there was no action. link and frameLink
    // are what the two getters return, and popup is the expected verdict.
    struct Case {
        const char* what;
        std::optional<double> h;
        bool pending;
        int kind;
        long progress;
        const char* link;
        bool filterRefresh;
        const char* frameLink;
        bool popup;
    };
    // The bound is 1.2 s, so 0.5 s and exactly 1.2 s both count as within a click. Past the bound,
    // an ordinary link means no popup, while text, javascript: links and no action mean a popup.
    // Kind 2 is never a popup. Kind 1 is judged only with filterRefresh set, and then only when
    // the frame link is empty.
    const Case cases[] = {
        {"click within the bound", 0.5, true, 0, 50, "", false, "", false},
        {"click exactly at the bound", 1.2, true, 0, 50, "", false, "", false},
        {"5 s after a click on text", 5.0, true, 0, 100, "", false, "", true},
        {"2 s after a click on a link", 2.0, true, 0, 100, "http://x/", false, "", false},
        {"2 s after a click on text", 2.0, true, 0, 100, "", false, "", true},
        {"2 s after a click on a script link", 2.0, true, 0, 100, "javascript:go()", false, "", true},
        {"no action on load", std::nullopt, false, 0, 30, "http://x/", false, "", true},
        {"no progress yet, action pending", 9.0, true, 0, -1, "", false, "", false},
        {"script the program ran", std::nullopt, false, 2, 100, "", false, "", false},
        {"right click, refresh not judged", std::nullopt, false, 1, 100, "", false, "", false},
        {"right click judged, no link", std::nullopt, false, 1, 100, "", true, "", true},
        {"right click judged, link", std::nullopt, false, 1, 100, "", true, "www.x.com", false},
        {"right click judged, script link", std::nullopt, false, 1, 100, "", true, "vbscript:x", false},
        {"about:blank link 2 s later", 2.0, true, 0, 100, "about:blank", false, "", false},
        {"drive path link 2 s later", 2.0, true, 0, 100, "C:\\x.htm", false, "", false},
    };
    for (const Case& c : cases) {
        PopupFacts facts;
        facts.secondsSinceAction = c.h;
        facts.actionPending = c.pending;
        facts.lastClickKind = c.kind;
        facts.progress = c.progress;
        // Every row uses the same bound, so the 1.2 s row tests that the comparison includes the
        // bound itself.
        facts.bound = 1.2;
        facts.filterRefresh = c.filterRefresh;
        // The getters capture the row by reference and build a fresh string on each call.
        PopupVerdict v = JudgePopup(
            facts, [&] { return std::string(c.link); }, [&] { return std::string(c.frameLink); });
        EXPECT_EQ(v.popup, c.popup) << c.what;
        // The click kind is to be reset exactly when the last click was of kind 2, whatever the
        // popup verdict.
        EXPECT_EQ(v.resetClickKind, c.kind == 2) << c.what;
    }
}

TEST(PopupJudge, AWindowTheProgramOpenedIsNeverAPopup) {
    // Every case the judgement would call a popup: no action at all, a click on text long ago, a right
    // click with refreshes judged. The page menu's "open link" or view source asked for it.
    const PopupFacts popups[] = {{std::nullopt, false, 0, 30, false, 1.2, false},
                                 {5.0, true, 0, 100, false, 1.2, false},
                                 {std::nullopt, false, 1, 100, false, 1.2, true}};
    // Each case is copied, so setting openedByProgram on it leaves the array for later loop passes
    // unchanged.
    for (PopupFacts facts : popups) {
        // Asserting the popup first proves that the flag alone turns each verdict around.
        ASSERT_TRUE(JudgePopup(
                        facts, [] { return std::string(); }, [] { return std::string(); })
                        .popup);
        facts.openedByProgram = true;
        EXPECT_FALSE(JudgePopup(
                         facts, [] { return std::string(); }, [] { return std::string(); })
                         .popup);
    }
}

// Counts calls to the link getter, so the test can see when the link is consulted.
TEST(PopupJudge, LinkIsLookedUpOnlyWhenItMatters) {
    int asked = 0;
    auto link = [&] {
        ++asked;
        return std::string("http://x/");
    };
    PopupFacts within{0.3, true, 0, 40, false, 1.2, false};
    // The frame getter is an empty function here. A click within the bound decides the case before
    // either getter would be called.
    EXPECT_FALSE(JudgePopup(within, link, {}).popup);
    EXPECT_EQ(asked, 0);

    // A busy page that has not reported progress counts as started, and its link is then looked at.
    PopupFacts busy{std::nullopt, false, 0, -1, true, 1.2, false};
    // Progress -1 on a page whose fifth field is set is reported back as 0, and the link is then
    // fetched once.
    PopupVerdict v = JudgePopup(busy, link, {});
    EXPECT_EQ(v.progress, 0);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(v.popup);
}

// ======================================================================= the popup filter

namespace {

// Records every UI request. A call never shows anything or blocks.
struct FakeUi : PopupFilterUi {
    // While empty, askBlockPopup answers as if the user cancelled.
    std::optional<ConfirmAnswer> answer;
    int asked = 0;
    int sounds = 0;
    std::vector<std::pair<int, std::string>> lines;
    std::vector<SettingKey> written;

    void playBlockSound() override { ++sounds; }
    std::optional<ConfirmAnswer> askBlockPopup(const std::string&) override {
        ++asked;
        return answer;
    }
    void collectorLine(int type, const std::string& text) override { lines.emplace_back(type, text); }
    void writeSettingNow(SettingKey key) override { written.push_back(key); }
};

// settings and ui are declared before filter, so both exist when the filter is constructed with
// references to them.
struct PopupFilterTest : ::testing::Test {
    SettingsStore settings;
    FakeUi ui;
    PopupFilter filter{settings, ui};
};

} // namespace

TEST_F(PopupFilterTest, ListedAndExcepted) {
    // The middle entry is a lone "*". The checks below show that it matches nothing.
    filter.popupList() = PatternList({"http://ads.x.com/*", "*", "http://exact.com/"});
    filter.exceptionList() = PatternList({"http://ads.x.com/ok*"});
    EXPECT_TRUE(filter.isListed("http://ads.x.com/pop.htm", false));
    EXPECT_FALSE(filter.isListed("http://ads.x.com/pop.htm", true)) << "Ctrl bypasses the list";
    EXPECT_FALSE(filter.isListed("http://ads.x.com/ok.htm", false)) << "exception wins";
    EXPECT_TRUE(filter.isListed("http://exact.com/", false));
    EXPECT_FALSE(filter.isListed("http://other.com/", false)) << "a lone * matches nothing";
    // Upper-case letters in the scheme and host stop the match.
    EXPECT_FALSE(filter.isListed("HTTP://ADS.X.COM/pop.htm", false)) << "popup lists compare exactly";
    EXPECT_TRUE(filter.isExcepted("http://ads.x.com/ok.htm"));
}

// The second argument of confirmBlock says whether to ask. Asking is skipped for about:blank even
// when the argument is true.
TEST_F(PopupFilterTest, ConfirmBlock) {
    settings.set(SettingKey::NotConfirmPopupFilter, 0);
    // Without asking, or for about:blank, nothing is shown and the popup is blocked.
    EXPECT_TRUE(filter.confirmBlock("http://p/", false));
    EXPECT_TRUE(filter.confirmBlock("about:blank", true));
    EXPECT_EQ(ui.asked, 0);
    EXPECT_EQ(ui.sounds, 2);

    // Cancel lets the popup through and changes nothing.
    EXPECT_FALSE(filter.confirmBlock("http://p/", true));
    EXPECT_EQ(ui.asked, 1);
    EXPECT_TRUE(filter.popupList().empty());
    EXPECT_TRUE(ui.written.empty());
    EXPECT_FALSE(filter.listsChanged());

    // OK with both boxes: the edited text joins the list once, the setting is written at once.
    ui.answer = PopupFilterUi::ConfirmAnswer{"http://p/*", true, true};
    EXPECT_TRUE(filter.confirmBlock("http://p/", true));
    EXPECT_EQ(filter.popupList().entries(), std::vector<std::string>{"http://p/*"});
    EXPECT_TRUE(filter.listsChanged());
    EXPECT_EQ(settings.integer(SettingKey::NotConfirmPopupFilter), 1);
    EXPECT_EQ(ui.written, std::vector<SettingKey>{SettingKey::NotConfirmPopupFilter});
    // Adding the same pattern again returns false, so the list holds it only once.
    EXPECT_FALSE(filter.addToPopupList("http://p/*"));

    // A listed address is blocked without asking.
    settings.set(SettingKey::NotConfirmPopupFilter, 0);
    EXPECT_TRUE(filter.confirmBlock("http://p/x", true));
    EXPECT_EQ(ui.asked, 2);

    // The sound setting is cleared before one more block that does not ask.
    settings.set(SettingKey::PlayPopupFilterSound, 0);
    filter.confirmBlock("http://q/", false);
    EXPECT_EQ(ui.sounds, 5);
}

// The second argument picks the filter named in the line's prefix. Every call adds one to
// filteredCount, whatever the type.
TEST_F(PopupFilterTest, LogLinesAndCounters) {
    filter.logBlock("http://a/", 0);
    filter.logBlock("http://b/", 2);
    filter.logBlock("http://c/", 3);
    ASSERT_EQ(ui.lines.size(), 3u);
    // Collector lines go out with type 11.
    EXPECT_EQ(ui.lines[0], (std::pair<int, std::string>{11, "弹出过滤器 => http://a/"}));
    EXPECT_EQ(ui.lines[1].second, "用户过滤器 => http://b/");
    EXPECT_EQ(ui.lines[2].second, "对话框过滤器 => http://c/");
    EXPECT_EQ(filter.filteredCount(), 3);
}

// filterDialog returns true when the dialog is blocked. Its middle argument is the time since the
// last action.
TEST_F(PopupFilterTest, DialogFilter) {
    // Within the bound of a click the dialog shows; otherwise it is blocked and counted.
    EXPECT_FALSE(filter.filterDialog("http://d/", 0.5, false));
    EXPECT_TRUE(filter.filterDialog("http://d/", 3.0, false));
    EXPECT_TRUE(filter.filterDialog("http://d/", std::nullopt, false));
    EXPECT_EQ(filter.blockedDialogs(), 2);
    EXPECT_FALSE(filter.filterDialog("http://d/", std::nullopt, true)) << "Ctrl lets it through";
    // An address ending in .xsl passes even with no click.
    EXPECT_FALSE(filter.filterDialog("http://d/style.xsl", std::nullopt, false));
    filter.exceptionList() = PatternList({"http://ok/*"});
    EXPECT_FALSE(filter.filterDialog("http://ok/x", std::nullopt, false));
    // With this setting cleared, a click within the bound no longer exempts the dialog.
    settings.set(SettingKey::NotFilterClickDialog, 0);
    EXPECT_TRUE(filter.filterDialog("http://d/", 0.5, false));
    settings.set(SettingKey::UseDialogFilter, 0);
    EXPECT_FALSE(filter.filterDialog("http://d/", std::nullopt, false));

    settings.set(SettingKey::UseDialogFilter, 1);
    // After deactivation the blocked-dialog count still reads 2.
    filter.onDeactivated();
    EXPECT_EQ(filter.blockedDialogs(), 2);
}

// With the URL filter already off, toggling turns the others off and stores the bits 1, 4 and 8
// for the three that were on. Toggling again restores just those three and leaves the URL filter
// off.
TEST(FilterSwitch, AllFiltersRememberedAndRestored) {
    SettingsStore s;
    s.set(SettingKey::UseUrlFilter, 0);
    EXPECT_FALSE(ToggleAllFilters(s)); // popup, dialog, flying on -> all off
    EXPECT_EQ(s.integer(SettingKey::EnableFilter), 1 | 4 | 8);
    EXPECT_FALSE(AnyFilterOn(s));
    EXPECT_TRUE(ToggleAllFilters(s));
    EXPECT_TRUE(s.flag(SettingKey::KillPop));
    EXPECT_FALSE(s.flag(SettingKey::UseUrlFilter));
    EXPECT_TRUE(s.flag(SettingKey::UseDialogFilter));
    EXPECT_TRUE(s.flag(SettingKey::UseFlyingFilter));
}
