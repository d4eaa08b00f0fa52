/*
 * Drives BarPacer through a Qt event loop to check how it holds and merges posted updates. Each
 * post carries a key and a callback. In Mode::WhilePaced, posts made during setPaced(true) wait
 * and only the last per key runs, while setPaced(false) runs what waits at once. In
 * Mode::Throttled the first post runs at once, and later ones wait for the round, which again
 * keeps the last per key.
 */
#include "frame/qt/BarPacer.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tarnel {
namespace {

// Spins the event loop in steps of at most 10 ms until done() holds or ms runs out. done() is
// checked once more at the end so that a success in the last step still counts.
bool runUntil(const std::function<bool()>& done, int ms = 5000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// Keys are pairs, and these two differ in the first member, so progress and text posts never
// replace each other.
constexpr BarPacer::Key kProgress{0, 0};
constexpr BarPacer::Key kText{1, 0};

TEST(BarPacer, WhilePacedABurstShowsItsLastValueOnceAndTheEndOfPacingShowsWhatWaitsAtOnce) {
    BarPacer pacer(nullptr, 20);
    std::vector<int> progress;
    std::vector<std::string> texts;
    // The callbacks take v and t by value, so each post keeps its own value while writing into the
    // shared vectors.
    auto setProgress = [&](int v) {
        pacer.post(
            kProgress, [&progress, v] { progress.push_back(v); }, BarPacer::Mode::WhilePaced);
    };
    auto setText = [&](std::string t) {
        pacer.post(
            kText, [&texts, t] { texts.push_back(t); }, BarPacer::Mode::WhilePaced);
    };

    pacer.setPaced(true);
    for (int v = 0; v <= 90; v += 10)
        setProgress(v);
    setText("loading");
    EXPECT_TRUE(progress.empty());
    // Nothing shows before the round. The ten progress posts collapse into their last value, 90.
    ASSERT_TRUE(runUntil([&] { return !progress.empty(); }));
    EXPECT_EQ(progress, std::vector<int>{90});
    EXPECT_EQ(texts, std::vector<std::string>{"loading"});

    // A second burst, then the load ends: its last values show at once, with no round to wait for.
    setProgress(95);
    setText("almost");
    setText("done");
    setProgress(-1);
    pacer.setPaced(false);
    // setPaced(false) runs the waiting posts before it returns, so the vectors change here with no
    // event processing.
    EXPECT_EQ(progress, (std::vector<int>{90, -1}));
    EXPECT_EQ(texts, (std::vector<std::string>{"loading", "done"}));

    // Not paced, a change shows at once.
    setText("idle");
    EXPECT_EQ(texts.back(), "idle");
    EXPECT_FALSE(pacer.waiting());
}

TEST(BarPacer, ThrottledChangesShowTheFirstAtOnceAndTheLastOfEachKeyWithTheRound) {
    BarPacer pacer(nullptr, 20);
    std::vector<std::pair<int, int>> shown; // tab, value
    auto refresh = [&](int tab, int value) {
        // Key {3, tab} gives each tab its own key, so tab 2's update is never replaced by tab 1's.
        pacer.post(
            {3, static_cast<std::uint64_t>(tab)}, [&shown, tab, value] { shown.emplace_back(tab, value); },
            BarPacer::Mode::Throttled);
    };
    refresh(1, 1);
    EXPECT_EQ(shown, (std::vector<std::pair<int, int>>{{1, 1}}));
    refresh(1, 2);
    refresh(2, 7);
    refresh(1, 3);
    EXPECT_EQ(shown.size(), 1u);
    // After the round, each key's last held value runs. Tab 1's value 2 is dropped because 3
    // replaced it.
    ASSERT_TRUE(runUntil([&] { return !pacer.waiting(); }));
    EXPECT_EQ(shown, (std::vector<std::pair<int, int>>{{1, 1}, {1, 3}, {2, 7}}));
}

} // namespace
} // namespace tarnel
