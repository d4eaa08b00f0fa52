#include "lang/Lang.h"
#include "view/ViewStatus.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace tarnel;

// ======================================================================= status arithmetic

TEST(ViewStatusProgress, PercentAndPhase) {
    struct Case {
        long progress, maximum, percent;
        int phase;
    } cases[] = {
        {0, 100, 0, 1},   {33, 100, 33, 1},   {34, 100, 34, 2},   {67, 100, 67, 2},
        {68, 100, 68, 3}, {100, 100, 100, 3}, {250, 100, 100, 3}, {5000, 10000, 50, 2},
        {0, 0, -10, -1},  {-1, 100, -10, -1}, {5, 99, -10, -1}, // a maximum below 100 gives no percentage
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ViewStatus::progressPercent(c.progress, c.maximum), c.percent)
            << c.progress << "/" << c.maximum;
        EXPECT_EQ(ViewStatus::progressPhase(c.percent), c.phase) << c.percent;
    }
}

TEST(ViewStatusText, TickerFilter) {
    struct Case {
        const char* text;
        bool shown;
    } cases[] = {
        {"Done", true},
        {"http://a.b/page.htm", true},
        {"https://a.b/", true},
        {"Shortcut to a.b", true},
        {"正在打开网页 http://a.b/...", true},
        {"完成", true},
        {"about:blank", true},
        {"mailto:a@b.c", true},
        {"Click javascript:go()", true},
        {"(3 项剩余) 正在下载", true},
        {"2 items remaining", true},
        {"Connecting to a.b", true},
        {"欢迎光临本站！今日特价……", false},
        {"Welcome to our site, visit http://a.b/", false}, // "://" too far in
        {"Donee", false},
    };
    for (const auto& c : cases) {
        ViewStatus filterOn;
        EXPECT_EQ(filterOn.filterStatusText(c.text, true).has_value(), c.shown) << c.text;
        ViewStatus filterOff;
        EXPECT_EQ(filterOff.filterStatusText(c.text, false), std::optional<std::string>(c.text)) << c.text;
    }
}

TEST(ViewStatusText, EmptyTextPassesOnceAfterShownTextAndSpoofWarning) {
    ViewStatus s;
    EXPECT_EQ(s.filterStatusText("", false), std::nullopt); // nothing shown yet
    EXPECT_EQ(s.filterStatusText("Done", false), "Done");
    EXPECT_EQ(s.filterStatusText("", false), "");
    EXPECT_EQ(s.filterStatusText("", false), std::nullopt);
    // a suppressed ticker text is not "shown": the empty text after it stays suppressed too
    EXPECT_EQ(s.filterStatusText("scrolling news ticker", true), std::nullopt);
    EXPECT_EQ(s.filterStatusText("", true), std::nullopt);

    std::string spoof = "http://good.example\x01@evil.example/";
    EXPECT_EQ(s.filterStatusText(spoof, false), spoof + " [" + LoadLangString(61349) + "]");
    EXPECT_EQ(s.filterStatusText("ftp://x\x01@y", false), "ftp://x\x01@y");
}

TEST(ViewStatusScroll, IntervalFormula) {
    EXPECT_EQ(ViewStatus::scrollInterval(1.0, 1, false), 100);
    EXPECT_EQ(ViewStatus::scrollInterval(1.0, 2, false), 25);
    EXPECT_EQ(ViewStatus::scrollInterval(1.0, 3, false), 11);
    EXPECT_EQ(ViewStatus::scrollInterval(2.5, 2, false), 62);
    EXPECT_EQ(ViewStatus::scrollInterval(1.0, 3, true), 950);
    // a seed so small the formula gives 0 ms would spin the timer
    EXPECT_EQ(ViewStatus::scrollInterval(0.01, 3, false), 1);
    EXPECT_EQ(ViewStatus::scrollInterval(-1.0, 1, false), 1);
}

TEST(ViewStatusScroll, MouseControlledInterval) {
    ScrollGeometry g;
    g.viewWidth = 800;
    g.viewHeight = 616;
    g.vScrollBarWidth = 16;
    g.hScrollBarHeight = 16; // usable height 600
    auto at = [&](int x, int y, int current) {
        g.cursorX = x;
        g.cursorY = y;
        return ViewStatus::mouseScrollInterval(g, current);
    };
    EXPECT_EQ(at(790, 1, 950), 101); // top of the strip: slow
    EXPECT_EQ(at(790, 300, 950), 51);
    EXPECT_EQ(at(790, 600, 950), 1);           // bottom: fast
    EXPECT_EQ(at(790, 300, 54), std::nullopt); // within 5 ms: keep the timer
    EXPECT_EQ(at(790, 300, 57), 51);
    EXPECT_EQ(at(700, 300, 51), 950);           // left of the strip: pause
    EXPECT_EQ(at(801, 300, 51), 950);           // right of the view
    EXPECT_EQ(at(790, 0, 51), 950);             // at the top edge
    EXPECT_EQ(at(790, 601, 51), 950);           // over the horizontal scroll bar
    EXPECT_EQ(at(700, 300, 950), std::nullopt); // already paused

    // A view no taller than its scroll bar (a minimised page) has no strip: it pauses, dividing by nothing.
    for (int height : {0, 10, 16}) {
        g.viewHeight = height;
        EXPECT_EQ(at(790, 1, 51), 950) << height;
        EXPECT_EQ(at(790, height, 51), 950) << height;
    }
}

TEST(ViewStatusScroll, PageWiseAccumulator) {
    int acc = 0;
    EXPECT_EQ(ViewStatus::pageScrollStep(0, 600, acc), 1);
    int moved = 0, ticks = 0;
    while (moved == 0 && ticks < 1000) {
        moved = ViewStatus::pageScrollStep(4, 600, acc);
        ++ticks;
    }
    EXPECT_EQ(ticks, 150);
    EXPECT_EQ(moved, 150);
    EXPECT_EQ(acc, 0);
}
