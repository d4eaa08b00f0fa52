/*
 * Table tests for PageSleep::target, which picks a page's sleep state from its facts, its current
 * state and the settings. A shown page wakes, even from Discarded. A hidden page freezes at
 * freezeAfter and is discarded at discardAfter. Being locked, kept alive, audible, holding typed
 * text or downloading keeps it awake.
 */
#include "frame/PageSleep.h"

#include <gtest/gtest.h>

using namespace tarnel;
using std::chrono::seconds;

TEST(PageSleep, HiddenPagesFreezeThenGoUnlessSomethingKeepsThemAwake) {
    PageSleep::Settings s;
    s.freezeAfter = seconds(60);
    s.discardAfter = seconds(600);
    using S = SleepState;
    struct Case {
        const char* what;
        PageSleep::Facts facts;
        S now;
        S want;
    } cases[] = {
        {"shown wakes", {.shown = true, .hiddenFor = seconds(0)}, S::Discarded, S::Awake},
        {"not yet", {.hiddenFor = seconds(59)}, S::Awake, S::Awake},
        {"frozen at its time", {.hiddenFor = seconds(60)}, S::Awake, S::Frozen},
        {"discarded at its time", {.hiddenFor = seconds(600)}, S::Frozen, S::Discarded},
        {"discarded even if never frozen", {.hiddenFor = seconds(600)}, S::Awake, S::Discarded},
        {"stays discarded", {.hiddenFor = seconds(9999)}, S::Discarded, S::Discarded},
        {"locked", {.lockedOrProtected = true, .hiddenFor = seconds(9999)}, S::Awake, S::Awake},
        {"kept alive", {.keepAlive = true, .hiddenFor = seconds(9999)}, S::Awake, S::Awake},
        {"sound", {.audible = true, .hiddenFor = seconds(9999)}, S::Awake, S::Awake},
        {"typed text", {.typedText = true, .hiddenFor = seconds(9999)}, S::Awake, S::Awake},
        {"downloading", {.downloading = true, .hiddenFor = seconds(9999)}, S::Awake, S::Awake},
    };
    // Each case names itself in any failure message. A page that reaches discardAfter goes
    // straight from Awake to Discarded, skipping Frozen.
    for (const Case& c : cases)
        EXPECT_EQ(PageSleep::target(c.facts, c.now, s), c.want) << c.what;

    // 0 switches a step off; over the memory limit a hidden page goes at once.
    PageSleep::Settings never;
    // With both delays at 0, a page hidden for 99999 s stays awake.
    never.freezeAfter = seconds(0);
    never.discardAfter = seconds(0);
    EXPECT_EQ(PageSleep::target({.hiddenFor = seconds(99999)}, S::Awake, never), S::Awake);
    // Over the memory limit, a page hidden for only one second is discarded unless keepAlive holds
    // it.
    never.overMemoryLimit = true;
    EXPECT_EQ(PageSleep::target({.hiddenFor = seconds(1)}, S::Awake, never), S::Discarded);
    EXPECT_EQ(PageSleep::target({.keepAlive = true, .hiddenFor = seconds(1)}, S::Awake, never), S::Awake);
}
