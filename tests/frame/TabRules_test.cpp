/*
 * Checks the tab bar's rules one area at a time: cutting and eliding tab text, tab widths and row
 * wrapping, scrolling, band height, icon choice, drag reordering, click and wheel actions, the
 * close-by-icon press, and which dropped texts are accepted. Most tests are tables of cases run in
 * a loop, and SCOPED_TRACE or a streamed message names the case that fails. The overloads that
 * take a SettingsStore are checked with values stored by set(), so they must read the same keys
 * the plain overloads take as arguments. Text width and the site-icon lookup are passed in as
 * callbacks, which lets a test measure in characters or count how often the lookup runs.
 */
#include "frame/TabRules.h"
#include "lang/Lang.h"

#include "app/SettingsStore.h"
#include "base/CommandIds.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace tarnel;

namespace {

// 7 pixels per character (not per byte), so a cut inside a character would show in the widths.
int charWidth(std::string_view s) {
    // Counts every byte except UTF-8 continuation bytes (top bits 10), so "中" is 3 bytes but one
    // character and 7 pixels.
    int chars = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++chars;
    return chars * 7;
}

} // namespace

// ---- Text ---------------------------------------------------------------------------------------------

TEST(TabRulesText, TabSizeCutsAtCharacterBoundaries) {
    // tabSize is a byte limit, not a character count; text is the expected cut and title also
    // serves as the expected tooltip.
    struct Case {
        std::string title;
        int tabSize;
        std::string text;
    };
    const std::string chinese = "中文标题测试页面"; // 8 characters of 3 bytes each
    // Trace of "a中文" at 3: 'a' takes byte 1 and 中 would need bytes 2 to 4, so only "a" stays. Zero
    // and negative sizes give empty text rather than an error, and 300 bytes are held to 255 even
    // when 400 are allowed.
    const std::vector<Case> cases = {
        {"abcdefghijklmnopqrst", 10, "abcdefghij"},
        {chinese, 10, "中文标"}, // 9 bytes: the 4th character would need bytes 10 to 12
        {chinese, 12, "中文标题"},
        {chinese, 11, "中文标"},
        {"a中文", 3, "a"},
        {"\xF0\x9F\x98\x80x", 3, ""}, // a 4-byte character does not fit in 3
        {"short", 20, "short"},
        {"abc", 0, ""},
        {"abc", -4, ""},
        {std::string(300, 'a'), 400, std::string(255, 'a')}, // the control holds no more
    };
    // The tooltip keeps the whole title in every case, however short the cut text is.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title + " / " + std::to_string(c.tabSize));
        const TabText t = MakeTabText(c.title, c.tabSize);
        EXPECT_EQ(t.text, c.text);
        EXPECT_EQ(t.toolTip, c.title);
    }
}

TEST(TabRulesText, TabSizeComesFromSettings) {
    SettingsStore settings;
    settings.set(SettingKey::TabSize, 6);
    // TabSize 6 is a byte count here too: two 3-byte characters fill it exactly, and a third would
    // need bytes 7 to 9.
    EXPECT_EQ(MakeTabText("新闻中心首页", settings).text, "新闻");
}

TEST(TabRulesText, RenumberingIsOneBasedAndFillsEmptyTitles) {
    struct Case {
        std::string title;
        int index;
        bool showIndex;
        std::string expected;
    };
    // The index is zero-based and shown one-based, so 9 becomes "10-". An empty title becomes
    // "about:blank" with or without the number.
    const std::vector<Case> cases = {
        {"", 0, true, "1-about:blank"},
        {"新闻", 9, true, "10-新闻"},
        {"page", 4, false, "page"},
        {"", 2, false, "about:blank"},
    };
    // Trace of the final check: the numbered title is "12-中文标题". With 8 bytes, "12-" takes 3 and 中
    // brings it to 6, while 文 would need bytes 7 to 9, so the cut leaves "12-中".
    for (const Case& c : cases)
        EXPECT_EQ(NumberedTabTitle(c.title, c.index, c.showIndex), c.expected) << c.title << " " << c.index;

    // The number counts against "TabSize" too: the cut still falls between characters.
    EXPECT_EQ(MakeTabText(NumberedTabTitle("中文标题", 11, true), 8).text, "12-中");
}

TEST(TabRulesText, ElisionAddsDotsOnlyWhenTheTextDoesNotFit) {
    struct Case {
        std::string text;
        int pixels;
        bool showDot;
        std::string expected;
    };
    // At 7 px a character, "abc" needs exactly 21 and stays whole, while "abcdef" needs 42 > 35
    // and becomes two characters plus three dots, 5 × 7 = 35. The last two rows show a 99-byte cap
    // applied even when the width would allow more. It adds no dots and stops before a character
    // it would split, as with 98 + 3 bytes.
    const std::vector<Case> cases = {
        {"abc", 21, true, "abc"},
        {"abcdef", 35, true, "ab..."},
        {"abcdef", 35, false, "abcdef"}, // left for the painter to clip
        {"中文标题测试", 35, true, "中文..."},
        {"中文标题", 10, true, "..."},
        {std::string(150, 'a'), 100000, true, std::string(99, 'a')},
        {std::string(98, 'a') + "中", 100000, false,
         std::string(98, 'a')}, // the 99-byte cap keeps characters whole
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 20) + " @" + std::to_string(c.pixels));
        // The measure is passed in as a callback, so the widths here are character counts times 7
        // and not font metrics.
        const std::string shown = ElideTabText(c.text, c.pixels, c.showDot, charWidth);
        EXPECT_EQ(shown, c.expected);
        // The dots alone take 21 px. With a width below that, such as 10, the result "..." is
        // allowed to exceed the width by the dots only.
        if (c.showDot) {
            EXPECT_LE(charWidth(shown), std::max(c.pixels, charWidth("...")));
        }
    }
}

// ---- Widths, rows and band height ---------------------------------------------------------------------

TEST(TabRulesLayout, ManyTabsTakeMoreRowsBeforeTheyGetTooNarrowToRead) {
    TabBarRecalcInput in;
    in.param = 1;
    in.autoTab = true;
    in.multiLine = true;
    in.minTabWidth = 50;
    in.maxTabWidth = 100;
    in.readableWidth = 90;
    in.barWidth = 700;
    in.itemHeight = 19;
    in.widths.assign(33, 60);
    // In multi-line mode the width rises to readableWidth 90 instead of the minimum 50. 700 / 90
    // fits 7 tabs a row, and 33 tabs need 4 full rows plus 5 more, so 5 rows.
    TabBarRecalc out = RecalcTabBar(in);
    ASSERT_TRUE(out.newTabWidth);
    EXPECT_EQ(*out.newTabWidth, 90);
    EXPECT_EQ(out.rows, 5); // 7 tabs of 90 a row
    // A single row cannot grow: the user's minimum alone applies there.
    in.multiLine = false;
    EXPECT_EQ(*RecalcTabBar(in).newTabWidth, 50);
}

TEST(TabRulesLayout, OneRowScrollStaysWithinTheRowAndShowsTheAskedTab) {
    // Row 1000 wide, 300 visible.
    EXPECT_EQ(ClampTabScroll(-5, 1000, 300), 0);
    EXPECT_EQ(ClampTabScroll(900, 1000, 300), 700);
    EXPECT_EQ(ClampTabScroll(400, 200, 300), 0); // fits: no scroll
    // ScrollToShowTab(offset, tabLeft, tabRight, visible): the view spans offset..offset +
    // visible. Tab 900..1000 lies right of 0..300, so the offset becomes 1000 − 300 = 700. Tab
    // 500..900 is 400 wide, more than the 300 view, so its start wins.
    EXPECT_EQ(ScrollToShowTab(500, 100, 200, 300), 100);  // left of the view: its start at the edge
    EXPECT_EQ(ScrollToShowTab(0, 900, 1000, 300), 700);   // right of it: its end at the edge
    EXPECT_EQ(ScrollToShowTab(100, 150, 250, 300), 100);  // already in view
    EXPECT_EQ(ScrollToShowTab(0, 500, 900, 300), 500);    // wider than the view: its start
}

TEST(TabRulesLayout, AutoTabWidthIsClampedByTheBounds) {
    struct Case {
        int barWidth, tabCount, style, minW, maxW, expected;
    };
    // Flat trace: (600 − 5) / 40 = 14.875 truncates to 14 before clamping. 5 tabs give 119,
    // clamped to 100. 8 tabs give 595 / 8 = 74. Zero tabs yield the maximum. With the minimum
    // above the maximum the minimum applies, but 90000 is still cut to the bar width 600.
    const std::vector<Case> cases = {
        {600, 40, kTabStyleFlat, 0, 100, 14}, // (600 - 5) / 40 before clamping
        {600, 40, kTabStyleFlat, 50, 100, 50},
        {600, 40, kTabStyleNormal, 50, 100, 50},
        {600, 5, kTabStyleFlat, 50, 100, 100},
        {600, 8, kTabStyleFlat, 50, 100, 74},
        {600, 8, kTabStyleButtons, 50, 100, 64}, // 600 / 8 - 11
        {600, 0, kTabStyleFlat, 50, 100, 100},
        {600, 2, kTabStyleFlat, 120, 100, 120}, // crossed bounds: the minimum wins
        {600, 2, kTabStyleFlat, 90000, 100, 600}, // a huge minimum still ends at the bar
    };
    for (const Case& c : cases)
        EXPECT_EQ(AutoTabWidth(c.barWidth, c.tabCount, c.style, c.minW, c.maxW), c.expected)
            << c.tabCount << " tabs, style " << c.style << ", min " << c.minW;
}

TEST(TabRulesLayout, FortyAutoTabsOnSixHundredPixelsWrapToFourRows) {
    SettingsStore settings;
    settings.set(SettingKey::AutoTab, 1);
    settings.set(SettingKey::MultiLineTab, 1);
    settings.set(SettingKey::TabStyle, kTabStyleFlat);
    settings.set(SettingKey::MinTabWidth, 50);
    settings.set(SettingKey::MaxTabWidth, 100);

    // TabBarRecalcInputFrom reads the stored settings; the test then sets param, bar width, item
    // height and current widths itself.
    TabBarRecalcInput in = TabBarRecalcInputFrom(settings);
    in.param = 1;
    in.barWidth = 600;
    in.itemHeight = 19;
    in.widths.assign(40, 100);
    // Trace: 595 / 40 = 14 is clamped up to 50, and 600 / 50 = 12 tabs a row, so 40 tabs fill rows
    // as 12 + 12 + 12 + 4, four rows.
    const TabBarRecalc r = RecalcTabBar(in);

    ASSERT_TRUE(r.newTabWidth.has_value());
    EXPECT_EQ(*r.newTabWidth, 50);
    EXPECT_EQ(r.rows, 4); // 12 tabs of 50 per row
    EXPECT_EQ(r.rows, RowsForEqualTabs(40, 600, 50, true));
    ASSERT_EQ(r.layout.tabs.size(), 40u);
    EXPECT_EQ(r.layout.tabs[11].row, 0);
    EXPECT_EQ(r.layout.tabs[12].row, 1);
    EXPECT_EQ(r.layout.tabs[12].x, 0);
    // Tab 39 is the fourth of row 3, which holds tabs 36 to 39: x = 3 × 50 = 150, y = 3 × 19 = 57.
    EXPECT_EQ(r.layout.tabs[39].x, 150);
    EXPECT_EQ(r.layout.tabs[39].y, 57);
    ASSERT_TRUE(r.bandHeight.has_value());
    // For the flat style the band is 4 rows of 19 plus 4.
    EXPECT_EQ(*r.bandHeight, 19 * 4 + 4);
    // Only the buttons style asks for a button relayout, so a flat bar never does.
    EXPECT_FALSE(r.relayoutButtons);

    // Hit testing finds the tabs where the layout put them.
    EXPECT_EQ(TabIndexAt(r.layout.tabs, 160, 60), 39);
    // Rows start at y 0 and are 19 high, so y 18 is still row 0, and x 549 lies in 500..549, tab
    // 10. A tab's right edge is exclusive: x 200 on row 3 is past tab 39 at 150..199.
    EXPECT_EQ(TabIndexAt(r.layout.tabs, 549, 18), 10);
    EXPECT_EQ(TabIndexAt(r.layout.tabs, 599, 0), 11);            // 12 tabs of 50 fill the row exactly
    EXPECT_EQ(TabIndexAt(r.layout.tabs, 200, 57), std::nullopt); // right of the last tab
}

TEST(TabRulesLayout, RecalcParameterDecidesWhatIsRedone) {
    TabBarRecalcInput base;
    base.style = kTabStyleFlat;
    base.autoTab = true;
    base.multiLine = true;
    base.minTabWidth = 50;
    base.maxTabWidth = 100;
    base.barWidth = 600;
    base.itemHeight = 19;
    base.widths.assign(40, 100);

    // With param 0 the widths stay at 100: 600 / 100 = 6 a row, and 40 tabs need 6 full rows plus
    // 4, so 7 rows.
    TabBarRecalcInput p0 = base; // widths untouched: 6 tabs of 100 per row
    p0.param = 0;
    const TabBarRecalc r0 = RecalcTabBar(p0);
    EXPECT_FALSE(r0.newTabWidth.has_value());
    EXPECT_EQ(r0.rows, 7);

    // lastRows 4 matches the rows computed now, so bandHeight stays empty. The widths are already
    // 50, so no new width is reported either.
    TabBarRecalcInput same = base; // rows unchanged: the band keeps its height
    same.param = 1;
    same.widths.assign(40, 50);
    same.lastRows = 4;
    const TabBarRecalc r1 = RecalcTabBar(same);
    EXPECT_FALSE(r1.newTabWidth.has_value()); // already the right width
    EXPECT_EQ(r1.rows, 4);
    EXPECT_FALSE(r1.bandHeight.has_value());

    same.param = 2; // forced
    // Param 2 reports the height even though the rows did not change: 19 × 4 + 4 = 80.
    EXPECT_EQ(RecalcTabBar(same).bandHeight, std::optional<int>(80));

    TabBarRecalcInput buttons = base; // flat buttons are nudged whatever the parameter
    buttons.style = kTabStyleButtons;
    buttons.param = 0;
    EXPECT_TRUE(RecalcTabBar(buttons).relayoutButtons);
    buttons.autoTab = false;
    // The nudge depends on autoTab as well as on the style: without autoTab a buttons bar is not
    // relaid.
    EXPECT_FALSE(RecalcTabBar(buttons).relayoutButtons);
}

TEST(TabRulesLayout, TextSizedTabsWrapWhenTheNextWouldPassTheEdge) {
    const std::vector<int> widths = {80, 200, 300, 150, 700};
    // A tab wraps when adding it would pass 500. 80 + 200 = 280, and adding 300 makes 580, so 300
    // wraps. 300 + 150 = 450, and adding 700 wraps. A tab wider than the bar takes a row alone.
    const TabRowLayout multi = LayoutTabRows(widths, 500, 19, true);
    EXPECT_EQ(multi.rows, 3); // [80 200] [300 150] [700 alone]
    const std::vector<int> rows = {multi.tabs[0].row, multi.tabs[1].row, multi.tabs[2].row, multi.tabs[3].row,
                                   multi.tabs[4].row};
    EXPECT_EQ(rows, (std::vector<int>{0, 0, 1, 1, 2}));
    EXPECT_EQ(multi.tabs[3].x, 300);

    const TabRowLayout single = LayoutTabRows(widths, 500, 19, false);
    EXPECT_EQ(single.rows, 1);
    // In a single row nothing wraps: tab 4 starts at 80 + 200 + 300 + 150 = 730, past the 500 bar.
    EXPECT_EQ(single.tabs[4].x, 730);

    // An empty list still counts as one row.
    EXPECT_EQ(LayoutTabRows({}, 500, 19, true).rows, 1);
    // NaturalTabWidth puts 3 on each side of the text width and adds 19 more when the flag is
    // true.
    EXPECT_EQ(NaturalTabWidth(60, true), 3 + 19 + 60 + 3);
    EXPECT_EQ(NaturalTabWidth(60, false), 3 + 60 + 3);
}

TEST(TabRulesLayout, BandHeightFromRows) {
    struct Case {
        int itemHeight, rows, style, expected;
    };
    // For the flat and normal styles the rows shown are h × rows plus 4 and plus 5: 19 × 4 + 4 =
    // 80, 22 × 2 + 5 = 49. Zero height with zero rows still gives 23, which is the flat initial
    // height checked below.
    const std::vector<Case> cases = {
        {19, 1, kTabStyleNormal, 24},  {19, 1, kTabStyleFlat, 23}, {19, 1, kTabStyleButtons, 19},
        {19, 3, kTabStyleButtons, 66}, {19, 3, kTabStyleFlat, 61}, {0, 0, kTabStyleFlat, 23},
        {22, 2, kTabStyleNormal, 49},  {19, 4, kTabStyleFlat, 80},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TabBandHeight(c.itemHeight, c.rows, c.style), c.expected)
            << c.itemHeight << "x" << c.rows << " style " << c.style;
    EXPECT_EQ(InitialTabBarHeight(kTabStyleNormal), 24);
    EXPECT_EQ(InitialTabBarHeight(kTabStyleFlat), 23);
}

// ---- Icons --------------------------------------------------------------------------------------------

TEST(TabRulesIcons, IconTable) {
    // requested is passed first and state is the image shown now. expected is nullopt when nothing
    // should change, and asksSite says whether the site-icon lookup must run.
    struct Case {
        const char* what;
        int requested, state;
        bool showRead, showFavIcon;
        int siteIcon;
        std::optional<int> expected;
        bool asksSite;
    };
    // With requested -1 the read icon beats the site icon and needs no lookup. A lookup runs only
    // when site icons are on and the read icon does not apply, and a result of 10 comes back as
    // -1, the same as with site icons off. A requested state icon is applied unless it is already
    // shown.
    const std::vector<Case> cases = {
        {"read wins over the site icon", -1, 2, true, true, 15, tabicon::kRead, false},
        {"already shows read", -1, tabicon::kRead, true, true, 15, std::nullopt, false},
        {"site icon", -1, 2, false, true, 15, 15, true},
        {"no site icon found", -1, 2, false, true, 10, -1, true},
        {"site icon already shown", -1, 12, false, true, 15, std::nullopt, false},
        {"site icons off", -1, 2, false, false, 15, -1, false},
        {"same state icon", tabicon::kLocked, tabicon::kLocked, true, true, 15, std::nullopt, false},
        {"state icons pass", tabicon::kLocked, 1, true, true, 15, tabicon::kLocked, false},
        {"marked replaces a site icon", tabicon::kMarked, 14, false, true, 15, tabicon::kMarked, false},
    };
    for (const Case& c : cases) {
        // asked counts lookup calls, so each row also proves whether the lookup ran and that it
        // ran at most once.
        int asked = 0;
        const auto lookup = [&] {
            ++asked;
            return c.siteIcon;
        };
        EXPECT_EQ(ChooseTabImage(c.requested, c.state, c.showRead, c.showFavIcon, lookup), c.expected)
            << c.what;
        EXPECT_EQ(asked, c.asksSite ? 1 : 0) << c.what;
    }
}

// ---- Dragging -----------------------------------------------------------------------------------------

TEST(TabRulesDrag, DestinationOfADrop) {
    struct Case {
        int source;
        std::optional<int> target;
        std::optional<int> expected;
    };
    // The call takes source, target and a tab count of 5. It returns nullopt for a drop on itself,
    // a drop outside every tab, or either index outside 0..4. Otherwise the target index is the
    // destination.
    const std::vector<Case> cases = {
        {2, 2, std::nullopt},            // onto itself
        {2, std::nullopt, std::nullopt}, // outside all tabs
        {2, 0, 0},                       // to the first place
        {2, 4, 4},                       // to the last place
        {0, 4, 4},
        {4, 0, 0},
        {5, 0, std::nullopt}, // stale source
        {1, 7, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TabDragDestination(c.source, c.target, 5), c.expected)
            << c.source << " -> " << c.target.value_or(-1);
}

TEST(TabRulesDrag, MovedOrder) {
    struct Case {
        int from, to;
        std::vector<int> order;
    };
    // MovedTabOrder lists the old indices in their new places: moving 1 to 3 takes tab 1 out and
    // reinserts it after 3, giving 0, 2, 3, 1, 4.
    const std::vector<Case> cases = {
        {0, 4, {1, 2, 3, 4, 0}}, {4, 0, {4, 0, 1, 2, 3}}, {1, 3, {0, 2, 3, 1, 4}},
        {3, 1, {0, 3, 1, 2, 4}}, {2, 2, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MovedTabOrder(5, c.from, c.to), c.order) << c.from << " -> " << c.to;
    // RenumberStartAfterMove returns the smaller of the two indices, the first position that holds
    // a different tab after the move.
    EXPECT_EQ(RenumberStartAfterMove(3, 1), 1);
    EXPECT_EQ(RenumberStartAfterMove(1, 3), 1);
}

// The selection stays on its page: every tab's new index must hold that same tab in the moved order.
TEST(TabRulesDrag, IndexAfterMoveFollowsEveryTab) {
    const int n = 6;
    for (int from = 0; from < n; ++from)
        for (int to = 0; to < n; ++to) {
            // Covers all 36 from/to pairs for 6 tabs, so IndexAfterMove has to match MovedTabOrder
            // for every tab in every move.
            const std::vector<int> order = MovedTabOrder(n, from, to);
            for (int i = 0; i < n; ++i)
                EXPECT_EQ(order[static_cast<std::size_t>(IndexAfterMove(i, from, to))], i)
                    << "tab " << i << " moving " << from << " -> " << to;
        }
}

TEST(TabRulesDrag, CursorAndDragStart) {
    // The drag cursor shows only over a tab other than the source; with no tab under the pointer
    // there is none.
    EXPECT_FALSE(ShowsDragCursor(2, 2));
    EXPECT_FALSE(ShowsDragCursor(2, std::nullopt));
    EXPECT_TRUE(ShowsDragCursor(2, 3));

    EXPECT_FALSE(LeftPressStartsDrag(5, 2)); // the press closes by the icon instead
    // x 20 is past the area that ClickClose 2 reserves for the icon (see the icon press cases,
    // where x 19 starts a press and x 20 does not). With other ClickClose values even x 5 starts a
    // drag.
    EXPECT_TRUE(LeftPressStartsDrag(20, 2));
    EXPECT_TRUE(LeftPressStartsDrag(5, 1));
    EXPECT_TRUE(LeftPressStartsDrag(5, 0));
}

// ---- Clicks -------------------------------------------------------------------------------------------

TEST(TabRulesClicks, ActionTable) {
    // value is the setting number, and command 0 means the action needs no command id.
    struct Case {
        int value;
        TabClickAction action;
        int command;
    };
    // Values outside 0..7, such as 8 and -1, map to None, and AutoSortSave shares the AutoSave
    // command.
    const std::vector<Case> cases = {
        {0, TabClickAction::None, 0},
        {1, TabClickAction::Close, 0},
        {2, TabClickAction::SaveAs, cmd::SaveAs},
        {3, TabClickAction::SaveHtml, cmd::SaveHtml},
        {4, TabClickAction::AutoSave, cmd::AutoSave},
        {5, TabClickAction::ToggleLock, 0},
        {6, TabClickAction::Refresh, 0},
        {7, TabClickAction::AutoSortSave, cmd::AutoSave},
        {8, TabClickAction::None, 0},
        {-1, TabClickAction::None, 0},
    };
    for (const Case& c : cases) {
        // Each event gets its value only through its own setting, with the other two passed as 0,
        // so a match proves the right setting was read.
        for (TabMouseEvent e :
             {TabMouseEvent::LeftDoubleClick, TabMouseEvent::MiddleDown, TabMouseEvent::CtrlRightUp}) {
            const int dbc = e == TabMouseEvent::LeftDoubleClick ? c.value : 0;
            const int mc = e == TabMouseEvent::MiddleDown ? c.value : 0;
            const int rc = e == TabMouseEvent::CtrlRightUp ? c.value : 0;
            const TabClickAction a = ActionForTabClick(e, false, dbc, mc, rc);
            EXPECT_EQ(a, c.action) << "value " << c.value << " event " << static_cast<int>(e);
            EXPECT_EQ(TabClickCommand(a), c.command) << "value " << c.value;
            // With the second argument true, every event maps to None whatever the settings hold.
            EXPECT_EQ(ActionForTabClick(e, true, dbc, mc, rc), TabClickAction::None);
        }
    }
    // The command ids are checked as fixed numbers, so changing their values fails here.
    EXPECT_EQ(cmd::SaveAs, 32777);
    EXPECT_EQ(cmd::SaveHtml, 32798);
    EXPECT_EQ(cmd::AutoSave, 33025);

    // The list texts are the Chinese names of the commands each value runs, in value order.
    std::vector<std::string> names;
    // TabClickActionTextIds gives one string id per value from 0 to 7, each loaded through the
    // language table.
    for (int id : TabClickActionTextIds())
        names.push_back(LoadLangString(id));
    EXPECT_EQ(names, (std::vector<std::string>{"无", "关闭", "另存为", "保存 HTML", "自动保存", "锁定标签",
                                               "刷新", "自动保存(分类)"}));
}

TEST(TabRulesClicks, EachClickReadsItsOwnSetting) {
    SettingsStore settings;
    settings.set(SettingKey::AllowDBC, 2);
    settings.set(SettingKey::AllowMC, 3);
    settings.set(SettingKey::AllowRC, 6);
    // The settings overload reads AllowDBC for double clicks, AllowMC for the middle button and
    // AllowRC for Ctrl with the right button.
    EXPECT_EQ(ActionForTabClick(TabMouseEvent::LeftDoubleClick, false, settings), TabClickAction::SaveAs);
    EXPECT_EQ(ActionForTabClick(TabMouseEvent::MiddleDown, false, settings), TabClickAction::SaveHtml);
    EXPECT_EQ(ActionForTabClick(TabMouseEvent::CtrlRightUp, false, settings), TabClickAction::Refresh);
}

TEST(TabRulesClicks, BlankBarAndWheel) {
    SettingsStore settings;
    // With nothing stored, a double click on the blank bar opens a blank page when the flag is
    // true. LDbClickTabBlank replaces only that case, and the false case stays NewCurrentPage in
    // both checks.
    EXPECT_EQ(BlankBarDoubleClickCommand(true, settings), cmd::NewBlankPage);
    EXPECT_EQ(BlankBarDoubleClickCommand(false, settings), cmd::NewCurrentPage);
    settings.set(SettingKey::LDbClickTabBlank, cmd::Refresh);
    EXPECT_EQ(BlankBarDoubleClickCommand(true, settings), cmd::Refresh);
    EXPECT_EQ(BlankBarDoubleClickCommand(false, settings), cmd::NewCurrentPage);

    // A wheel delta above 0 goes to the previous page, 0 and below to the next page, and a false
    // flag gives no command at all.
    EXPECT_EQ(TabWheelCommand(120, true), cmd::PreviousPage);
    EXPECT_EQ(TabWheelCommand(-120, true), cmd::NextPage);
    EXPECT_EQ(TabWheelCommand(0, true), cmd::NextPage);
    EXPECT_EQ(TabWheelCommand(120, false), std::nullopt);
}

// ---- Closing by the icon ------------------------------------------------------------------------------

TEST(TabRulesIconPress, WhichPressesStart) {
    struct Case {
        int clickClose;
        TabMouseButton button;
        int x;
        bool protectedInactive;
        bool starts;
    };
    // ClickClose 2 starts a press only for the left button with x below 20: 19 starts and 20 does
    // not. ClickClose 1 starts one only for the right button, at any x including 0. ClickClose 0
    // never starts one, and a protected inactive tab refuses a press that would otherwise start.
    const std::vector<Case> cases = {
        {2, TabMouseButton::Left, 19, false, true},  {1, TabMouseButton::Right, 0, false, true},
        {0, TabMouseButton::Left, 5, false, false},  {1, TabMouseButton::Left, 5, false, false},
        {2, TabMouseButton::Right, 5, false, false}, {2, TabMouseButton::Middle, 5, false, false},
        {2, TabMouseButton::Left, 20, false, false}, {2, TabMouseButton::Left, 5, true, false},
    };
    for (const Case& c : cases) {
        TabIconPress p;
        // The arguments are button, ClickClose, tab index 3, x, protection and the icon shown now,
        // 12. active() must agree with what press returned.
        EXPECT_EQ(p.press(c.button, c.clickClose, 3, c.x, c.protectedInactive, 12), c.starts)
            << "ClickClose " << c.clickClose << " x " << c.x;
        EXPECT_EQ(p.active(), c.starts);
    }
}

TEST(TabRulesIconPress, LeftPressHoldAndRelease) {
    TabIconPress p;
    ASSERT_TRUE(p.press(TabMouseButton::Left, 2, 3, 5, false, 12));
    EXPECT_EQ(p.move(true), std::nullopt); // still on the icon, still pressed
    // move(onIcon) returns an icon only when the shown one must change. Leaving the icon gives
    // back the saved 12 once, and coming back shows kPressed.
    EXPECT_EQ(p.move(false), std::optional<int>(12));
    EXPECT_EQ(p.move(false), std::nullopt);
    EXPECT_EQ(p.move(true), std::optional<int>(tabicon::kPressed));

    // A release on the icon closes tab 3 and hands back icon 12 to restore.
    const TabIconPress::Release r = p.release(TabMouseButton::Left, true);
    EXPECT_TRUE(r.wasPressed);
    EXPECT_TRUE(r.closePage);
    EXPECT_EQ(r.index, 3);
    EXPECT_EQ(r.restoreIcon, std::optional<int>(12));
    EXPECT_FALSE(r.showTabMenu);
    EXPECT_FALSE(p.active());
    EXPECT_FALSE(p.release(TabMouseButton::Left, true).wasPressed); // a press ends once
}

TEST(TabRulesIconPress, ReleasingAwayFromTheIcon) {
    TabIconPress left;
    ASSERT_TRUE(left.press(TabMouseButton::Left, 2, 0, 5, false, 4));
    ASSERT_EQ(left.move(false), std::optional<int>(4));
    const TabIconPress::Release l = left.release(TabMouseButton::Left, false);
    EXPECT_FALSE(l.closePage);
    EXPECT_EQ(l.restoreIcon, std::nullopt); // taken down when the pointer left
    EXPECT_FALSE(l.showTabMenu);

    TabIconPress right; // released elsewhere without a move in between: restore, and the menu follows
    ASSERT_TRUE(right.press(TabMouseButton::Right, 1, 2, 5, false, -1));
    const TabIconPress::Release r = right.release(TabMouseButton::Right, false);
    EXPECT_FALSE(r.closePage);
    EXPECT_EQ(r.restoreIcon, std::optional<int>(-1));
    EXPECT_TRUE(r.showTabMenu);

    TabIconPress onIcon; // closing by the right button shows no menu
    ASSERT_TRUE(onIcon.press(TabMouseButton::Right, 1, 2, 5, false, -1));
    const TabIconPress::Release c = onIcon.release(TabMouseButton::Right, true);
    EXPECT_TRUE(c.closePage);
    EXPECT_FALSE(c.showTabMenu);

    TabIconPress replaced; // another press ends the first one
    ASSERT_TRUE(replaced.press(TabMouseButton::Left, 2, 1, 5, false, 7));
    // The second press at x 40 lies outside the icon, so it fails but still ends the first press,
    // and the release then closes nothing.
    EXPECT_FALSE(replaced.press(TabMouseButton::Left, 2, 1, 40, false, 7));
    EXPECT_FALSE(replaced.release(TabMouseButton::Left, true).closePage);

    // Of the combinations checked, only the left button on the buttons style does not capture the
    // mouse.
    EXPECT_FALSE(TabIconPress::capturesMouse(kTabStyleButtons, TabMouseButton::Left));
    EXPECT_TRUE(TabIconPress::capturesMouse(kTabStyleButtons, TabMouseButton::Right));
    EXPECT_TRUE(TabIconPress::capturesMouse(kTabStyleFlat, TabMouseButton::Left));
}

// ---- Drops --------------------------------------------------------------------------------------------

TEST(TabRulesDrop, SchemeIsReadLikeAUrlParser) {
    struct Case {
        std::string text;
        std::string scheme;
    };
    // Leading control characters and spaces are skipped, tabs and newlines inside are dropped, and
    // the scheme is lowercased. It must begin with a letter and end at a colon, and '-', '.' and
    // '+' are allowed inside it. A leading digit, a space or a missing colon gives an empty
    // scheme.
    const std::vector<Case> cases = {
        {" \tHTTP://x", "http"},
        {"java\nscript:x", "javascript"},
        {"\x01\x1f"
         "data:x",
         "data"},
        {"1abc:x", ""},
        {"abc", ""},
        {"a b:c", ""},
        {"x-y.z+w:1", "x-y.z+w"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParsedUrlScheme(c.text), c.scheme) << c.text;
}

TEST(TabRulesDrop, ScriptDataAndMailTextsAreRefused) {
    const std::vector<std::optional<std::string>> refused = {
        "JavaScript:x",
        " javascript:x",
        "\tdata:text/html,x",
        "vbscript:x",
        "VBScript:msgbox(1)",
        "java\tscript:alert(1)",
        "\x01javascript:x",
        "\n\r javascript:x",
        "DATA:text/html;base64,PHNjcmlwdD4=",
        "mailto:a@example.com",
        "",
        "  \t",
        std::nullopt,
    };
    for (const auto& text : refused) {
        // Each text must be refused both when dropped on tab 1 and when dropped on the bar with no
        // tab under it.
        for (std::optional<int> tab : {std::optional<int>(1), std::optional<int>()}) {
            // The arguments are text, tab, the alias flag and the lookup; aliases are off here and
            // no lookup is given.
            const TabDropDecision d = DecideTabDrop(text, tab, false, {});
            EXPECT_EQ(d.outcome, TabDropOutcome::Refused) << text.value_or("<no text>");
        }
    }
}

// Every white-space character a loader trims, in UTF-8: U+0009-U+0020, U+00A0, U+1680, U+2000-U+200A,
// U+2028, U+2029, U+202F, U+205F, U+3000, U+FEFF.
std::vector<std::string> loaderTrimmedSpaces() {
    // 0x09 through 0x20 gives 24 single bytes, and the list below adds 19 multibyte spaces, 43
    // strings in all.
    std::vector<std::string> spaces;
    for (char c = 0x09; c <= 0x20; ++c)
        spaces.emplace_back(1, c);
    for (const char* s :
         {"\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005", "\u2006", "\u2007",
          "\u2008", "\u2009", "\u200A", "\u2028", "\u2029", "\u202F", "\u205F", "\u3000", "\uFEFF"})
        spaces.emplace_back(s);
    return spaces;
}

TEST(TabRulesDrop, UnicodeSpacesBeforeARefusedSchemeHideNothing) {
    for (const std::string& space : loaderTrimmedSpaces())
        for (const char* text : {"javascript:alert(1)", "data:text/html,x", "vbscript:x", "mailto:a@b.c"}) {
            // Each space is doubled before the text and added once after, so trimming must remove
            // repeated and trailing spaces, not just a single leading one.
            const std::string dropped = space + space + text + space;
            EXPECT_EQ(DecideTabDrop(dropped, 0, false, {}).outcome, TabDropOutcome::Refused) << dropped;
            EXPECT_EQ(DecideTabDrop(dropped, std::nullopt, false, {}).outcome, TabDropOutcome::Refused);
        }
    // An accepted text reaches the page without the spaces the loader would have dropped.
    EXPECT_EQ(DecideTabDrop("\u3000\u00A0http://example.com/\u2028", 0, false, {}).url,
              "http://example.com/");
    // Text made only of such spaces trims to nothing and is refused like an empty drop.
    EXPECT_EQ(DecideTabDrop("\u3000\uFEFF", 0, false, {}).outcome, TabDropOutcome::Refused);
}

TEST(TabRulesDrop, AcceptedTextsNavigateTheTabOrOpenAPage) {
    // Each of these is accepted because its scheme is not a refused one or it has none:
    // "javascripts" is a different scheme, a space before the colon leaves no scheme, and
    // "data-sheet.pdf" has no colon.
    const std::vector<std::string> accepted = {
        "http://example.com/", "example.com",     "about:blank",
        "javascripts:x",       "my javascript:x", "data-sheet.pdf",
    };
    for (const std::string& text : accepted) {
        // Over tab 3 the text navigates that tab, and over the bar it opens a page. In both cases
        // the url is the text unchanged.
        const TabDropDecision onTab = DecideTabDrop(text, 3, false, {});
        EXPECT_EQ(onTab.outcome, TabDropOutcome::NavigateTab) << text;
        EXPECT_EQ(onTab.tabIndex, 3);
        EXPECT_EQ(onTab.url, text);
        const TabDropDecision onBar = DecideTabDrop(text, std::nullopt, false, {});
        EXPECT_EQ(onBar.outcome, TabDropOutcome::OpenPage) << text;
        EXPECT_EQ(onBar.url, text);
    }
}

TEST(TabRulesDrop, AliasNamesBecomeTheirUrls) {
    const AliasLookup alias = [](std::string_view name) -> std::optional<std::string> {
        if (name == "sina")
            return "http://www.sina.com.cn/";
        return std::nullopt;
    };
    // The alias replaces the text only when the flag is true and the lookup finds the name;
    // otherwise the text goes through as given.
    EXPECT_EQ(DecideTabDrop("sina", std::nullopt, true, alias).url, "http://www.sina.com.cn/");
    EXPECT_EQ(DecideTabDrop("sina", std::nullopt, false, alias).url, "sina");
    EXPECT_EQ(DecideTabDrop("other", 0, true, alias).url, "other");
}
