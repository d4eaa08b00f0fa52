// Strokes, the gesture table and the right button's rules over a page.
#include "base/CommandIds.h"
#include "input/GestureTable.h"
#include "input/GestureTracker.h"
#include "input/StrokeRing.h"
#include "platform/IniDocument.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace tarnel;

namespace {

const std::array<std::string, 4> kArrows = {"↑", "↓", "←", "→"};
const std::array<std::string, 4> kLetters = {"U", "D", "L", "R"};

struct Recorder : GestureActions {
    std::vector<int> ran;
    std::vector<std::pair<int, int>> scrolled;
    std::vector<std::pair<std::string, int>> guides;
    bool refuse = false; // an open-link command off a link
    bool runCommand(int id) override {
        ran.push_back(id);
        return !refuse;
    }
    void scrollPageBy(int dx, int dy) override { scrolled.emplace_back(dx, dy); }
    void strokesChanged(const std::string& letters, int command) override {
        guides.emplace_back(letters, command);
    }
};

struct Tracker : ::testing::Test {
    Recorder actions;
    GestureTable table;
    GestureTracker tracker{actions, table};
    // A stroke path from (100, 100) through the given points, the right button alone held.
    void draw(std::initializer_list<std::pair<int, int>> points) {
        ASSERT_TRUE(tracker.rightPress(100, 100));
        for (auto [x, y] : points)
            tracker.move(x, y, true);
    }
};

} // namespace

TEST(StrokeRing, ClassifiesMovesByTheLongerAxisBeyondEightPixels) {
    struct Case {
        int dx, dy;
        char letter;
    } cases[] = {
        {8, 0, 0},     {0, -8, 0}, {8, 1, 'R'},      {-8, 1, 'L'},           {1, 8, 'D'},
        {-1, -8, 'U'}, {6, 6, 0},  {-40, 40, 0},     {50, -49, 'R'},         {-49, 50, 'D'},
        {-3, -9, 'U'}, {0, 0, 0},  {100000, 0, 'R'}, {-100000, -99999, 'L'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StrokeRing::classify(c.dx, c.dy), c.letter) << c.dx << "," << c.dy;
}

TEST(StrokeRing, DropsRepeatsAndKeepsTheEightMostRecent) {
    StrokeRing ring;
    EXPECT_TRUE(ring.append('R'));
    EXPECT_FALSE(ring.append('R'));
    for (char c : std::string("DRDRDRDL"))
        EXPECT_TRUE(ring.append(c));
    EXPECT_EQ(ring.letters(), "DRDRDRDL");
    EXPECT_EQ(ring.drain(), "DRDRDRDL");
    EXPECT_TRUE(ring.empty());
    EXPECT_EQ(ring.letters(), "");
    // After wrapping round, a repeat is still judged against the newest stroke.
    EXPECT_TRUE(ring.append('L'));
    EXPECT_FALSE(ring.append('L'));
    EXPECT_EQ(ring.letters(), "L");
}

TEST(GestureTable, FirstExactMatchWins) {
    GestureTable t;
    t.entries = {{"UD", cmd::Back}, {"L", cmd::Back}, {"UD", cmd::Forward}, {"ud", cmd::Refresh}};
    EXPECT_EQ(t.lookup("UD"), cmd::Back);
    EXPECT_EQ(t.lookup("U"), 0);
    EXPECT_EQ(t.lookup("UDU"), 0);
    EXPECT_EQ(t.lookup("ud"), cmd::Refresh);
    EXPECT_EQ(t.lookup(""), 0);
}

TEST(GestureTable, SaveEndsTheListAndLoadStopsThere) {
    IniDocument ini =
        IniDocument::parse("[MouseGesture]\nN0=R\nC0=1\nN1=L\nC1=2\nN2=U\nC2=3\nN3=D\nC3=4\nN4=DU\nC4=5\n");
    GestureTable t;
    t.entries = {{"L", cmd::Back}, {"UD", cmd::Refresh}, {"RL", 0}};
    t.save(ini);
    EXPECT_EQ(ini.value("MouseGesture", "N3").value_or("?"), "");
    EXPECT_EQ(ini.value("MouseGesture", "N4").value_or("?"), "DU"); // left in the file, unread
    EXPECT_EQ(GestureTable::load(ini).entries, t.entries);

    // A missing command reads as 0; an empty table saves as an empty N0.
    IniDocument partial = IniDocument::parse("[MouseGesture]\nN0=UL\nN1=\nN2=R\nC2=7\n");
    const GestureTable read = GestureTable::load(partial);
    ASSERT_EQ(read.entries.size(), 1u);
    EXPECT_EQ(read.entries[0], (GestureEntry{"UL", 0}));
    GestureTable{}.save(partial);
    EXPECT_TRUE(GestureTable::load(partial).entries.empty());
}

TEST(GestureTable, GuideAndDirectionTexts) {
    EXPECT_EQ(GestureTable::guideText("手势", "UD", kLetters, "后退(B)"), "手势: UD => 后退(B)");
    EXPECT_EQ(GestureTable::guideText("Gesture", "LR", kArrows, "None"), "Gesture: ←→ => None");
    EXPECT_EQ(GestureTable::readLetters(GestureTable::showLetters("URDL", kArrows), kArrows), "URDL");
    EXPECT_EQ(GestureTable::readLetters("↑x↓", kArrows), "UxD");
}

TEST_F(Tracker, StrokesRunTheFirstMatchOnReleaseAndShowTheGuide) {
    table.entries = {{"RUR", cmd::Refresh}, {"RU", cmd::Back}};
    // Many small steps right make one stroke; the reference point moves only with a stroke.
    draw({{104, 100}, {109, 101}, {140, 102}, {141, 60}, {180, 61}, {181, 62}});
    EXPECT_EQ(tracker.strokes().letters(), "RUR");
    ASSERT_EQ(actions.guides.size(), 3u);
    EXPECT_EQ(actions.guides[1], (std::pair<std::string, int>{"RU", cmd::Back}));
    EXPECT_EQ(actions.guides[2], (std::pair<std::string, int>{"RUR", cmd::Refresh}));
    EXPECT_EQ(tracker.rightRelease(false), GestureTracker::Release::Eat);
    EXPECT_EQ(actions.ran, std::vector<int>{cmd::Refresh});
    EXPECT_FALSE(tracker.capturing());
    EXPECT_TRUE(tracker.strokes().empty());
}

TEST_F(Tracker, DiagonalsAndOtherButtonsMakeNoStroke) {
    draw({{106, 106}, {150, 150}, {200, 200}});
    tracker.move(300, 200, false); // Shift or a second button held
    EXPECT_TRUE(tracker.strokes().empty());
    // The reference point stayed at the press: a move back near it is still no stroke.
    tracker.move(105, 103, true);
    EXPECT_TRUE(tracker.strokes().empty());
    EXPECT_EQ(tracker.rightRelease(false), GestureTracker::Release::Replay);
}

TEST_F(Tracker, APressThatDrewNothingIsReplayedAndAnUnmatchedStrokeIsNot) {
    ASSERT_TRUE(tracker.rightPress(10, 10));
    EXPECT_EQ(tracker.rightRelease(false), GestureTracker::Release::Replay);
    EXPECT_TRUE(actions.ran.empty());

    draw({{100, 150}});
    EXPECT_EQ(tracker.rightRelease(false), GestureTracker::Release::Eat);
    EXPECT_TRUE(actions.ran.empty());

    // With the guide off nothing is shown; a release without a press belongs to the page.
    actions.guides.clear();
    MouseSettings s;
    s.showGuide = false;
    tracker.setSettings(s);
    draw({{100, 150}});
    EXPECT_TRUE(actions.guides.empty());
    EXPECT_EQ(tracker.rightRelease(false), GestureTracker::Release::Eat);
    EXPECT_EQ(tracker.rightRelease(false), GestureTracker::Release::Pass);
}

TEST_F(Tracker, DragModeScrollsAndRecordsNoGesture) {
    table.entries = {{"D", cmd::Refresh}};
    MouseSettings s;
    s.drag = true;
    s.gestures = false;
    tracker.setSettings(s);
    ASSERT_TRUE(tracker.rightPress(100, 100));
    EXPECT_EQ(tracker.rightRelease(false), GestureTracker::Release::Replay);
    draw({{100, 100}, {90, 130}, {90, 170}});
    EXPECT_EQ(actions.scrolled, (std::vector<std::pair<int, int>>{{10, -30}, {0, -40}}));
    EXPECT_EQ(tracker.rightRelease(false), GestureTracker::Release::Eat);
    EXPECT_TRUE(actions.ran.empty());

    // With both modes off the right button belongs to the page.
    s.drag = false;
    tracker.setSettings(s);
    EXPECT_FALSE(tracker.rightPress(1, 1));
    EXPECT_EQ(tracker.rightRelease(false), GestureTracker::Release::Pass);
}

TEST_F(Tracker, RightButtonCommandRunsInsteadOfGestureAndMenu) {
    table.entries = {{"D", cmd::Refresh}};
    MouseSettings s;
    s.rightDown = cmd::Back;
    tracker.setSettings(s);
    draw({{100, 150}});
    EXPECT_EQ(tracker.rightRelease(false), GestureTracker::Release::Eat);
    EXPECT_EQ(actions.ran, std::vector<int>{cmd::Back});

    // A command that could not act (no link under the pointer) leaves the gesture to run.
    actions.ran.clear();
    actions.refuse = true;
    draw({{100, 150}});
    actions.refuse = false;
    EXPECT_EQ(tracker.rightRelease(false), GestureTracker::Release::Eat);
    EXPECT_EQ(actions.ran, (std::vector<int>{cmd::Back, cmd::Refresh}));
}

TEST_F(Tracker, WheelSwitchesPagesPerNotchAndTheReleaseRunsNothing) {
    table.entries = {{"D", cmd::Refresh}};
    draw({{100, 150}});
    EXPECT_TRUE(tracker.wheel(120, true));
    EXPECT_TRUE(tracker.wheel(60, true));
    EXPECT_TRUE(tracker.wheel(60, true));
    EXPECT_TRUE(tracker.wheel(-360, true));
    EXPECT_TRUE(tracker.wheel(0, true)); // sideways tilt
    EXPECT_EQ(actions.ran, (std::vector<int>{cmd::PreviousPage, cmd::PreviousPage, cmd::NextPage,
                                             cmd::NextPage, cmd::NextPage}));
    EXPECT_EQ(tracker.rightRelease(false), GestureTracker::Release::Eat);
    EXPECT_EQ(actions.ran.size(), 5u);
    // The swallow is spent: the next release without a press is the page's again.
    EXPECT_EQ(tracker.rightRelease(false), GestureTracker::Release::Pass);

    // Another button or a modifier held, or the setting off: the page scrolls.
    EXPECT_FALSE(tracker.wheel(120, false));
    MouseSettings s;
    s.wheelTab = false;
    tracker.setSettings(s);
    EXPECT_FALSE(tracker.wheel(120, true));
}

TEST_F(Tracker, ASwallowLeftFromAReleaseOutsideThePageEndsAtTheNextPress) {
    table.entries = {{"L", cmd::Back}};
    draw({});
    tracker.wheel(120, true); // the button then comes up outside the page
    draw({{50, 100}});
    EXPECT_EQ(tracker.rightRelease(false), GestureTracker::Release::Eat);
    EXPECT_EQ(actions.ran, (std::vector<int>{cmd::PreviousPage, cmd::Back}));
}

TEST_F(Tracker, ACancelledGestureRunsNothingAndOpensNoMenu) {
    table.entries = {{"D", cmd::Refresh}};
    draw({{100, 150}});
    tracker.cancel();
    EXPECT_FALSE(tracker.capturing());
    EXPECT_EQ(tracker.rightRelease(false), GestureTracker::Release::Pass);
    draw({});
    tracker.cancel();
    EXPECT_EQ(tracker.rightRelease(false), GestureTracker::Release::Pass);
    EXPECT_TRUE(actions.ran.empty());
}

TEST_F(Tracker, RockerClicksRunTheirCommands) {
    MouseSettings s;
    s.leftRight = cmd::Forward;
    s.rightLeft = cmd::Back;
    tracker.setSettings(s);
    // Right held, left clicked: runs on the left release; the right release then runs nothing.
    draw({});
    EXPECT_TRUE(tracker.leftRelease(true));
    EXPECT_EQ(tracker.rightRelease(false), GestureTracker::Release::Eat);
    // Left held, right clicked.
    EXPECT_TRUE(tracker.rightPress(5, 5));
    EXPECT_EQ(tracker.rightRelease(true), GestureTracker::Release::Eat);
    EXPECT_EQ(actions.ran, (std::vector<int>{cmd::Back, cmd::Forward}));
    // With Shift or another button the rockers do not qualify.
    EXPECT_FALSE(tracker.leftRelease(false));
    EXPECT_EQ(tracker.rightRelease(false), GestureTracker::Release::Pass);
    EXPECT_EQ(actions.ran.size(), 2u);
}

TEST_F(Tracker, ButtonCommands) {
    MouseSettings s;
    EXPECT_FALSE(tracker.middlePress());
    EXPECT_FALSE(tracker.leftDoubleClick());
    s.leftDown = cmd::Stop;
    s.leftDouble = cmd::Refresh;
    s.middleDown = cmd::OpenLinkBackground;
    tracker.setSettings(s);
    EXPECT_FALSE(tracker.leftPress()); // the page still gets the click
    EXPECT_TRUE(tracker.leftDoubleClick());
    EXPECT_TRUE(tracker.middlePress());
    actions.refuse = true; // no link under the pointer: the page gets the middle click
    EXPECT_FALSE(tracker.middlePress());
    EXPECT_EQ(actions.ran,
              (std::vector<int>{cmd::Stop, cmd::Refresh, cmd::OpenLinkBackground, cmd::OpenLinkBackground}));
}
