// The key table, the function keys' texts and built-in actions.
#include "base/CommandIds.h"
#include "input/AcceleratorTable.h"
#include "input/ShortcutKeys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace tarnel;
using namespace tarnel::keys;

// Every entry of the default table is inserted as a (key, modifiers) pair into the set, so any
// chord bound twice fails and names its key text. The count of 80 fixes the table's size, so
// adding or removing a binding means changing that number too.
TEST(AcceleratorTable, ClassicTableBindsEachKeyOnceAndAnswersByKey) {
    AcceleratorTable table;
    std::set<std::pair<int, unsigned>> seen;
    for (const Accelerator& a : table.entries())
        EXPECT_TRUE(seen.insert({a.keys.key, a.keys.mods}).second) << keyText(a.keys);
    EXPECT_EQ(table.entries().size(), 80u);

    // vk::F1 + 4 stands for F5 and vk::Digit0 + 1 for the 1 key, so these cases take key codes to
    // be consecutive. Ctrl+0 selects the tenth tab and Ctrl+1 the first. Close has both Ctrl+W and
    // Ctrl+PageDown, and AutoSaveSorted has both Alt+U and Ctrl+U, so one command may own several
    // chords though each chord has one command. A command of 0 means commandFor finds no binding.
    const std::pair<KeyChord, int> cases[] = {
        {plain(vk::Escape), cmd::Stop},
        {plain(vk::F1 + 4), cmd::FunctionKeyF5},
        {shift(vk::F1 + 4), cmd::RefreshAll},
        {ctrl(vk::Digit0), cmd::SelectTab10},
        {ctrl(vk::Digit0 + 1), cmd::SelectTab1},
        {ctrl('W'), cmd::Close},
        {ctrl(vk::PageDown), cmd::Close},
        {ctrl('T'), cmd::TileVertically},
        {ctrlShift('T'), cmd::NewFromSelectedText},
        {alt('Z'), cmd::ReopenClosedPage},
        {alt('U'), cmd::AutoSaveSorted},
        {ctrl('U'), cmd::AutoSaveSorted},
        {ctrl(vk::NumpadAdd), cmd::ZoomIn},
        {alt('D'), cmd::FocusAddressBox},
        {ctrl('C'), 0},                // left to the focused widget
        {ctrl(vk::Left), 0},           // the page view's own
        {{'Z', kAlt | kShift}, 0},     // modifiers must match exactly
    };
    for (const auto& [chord, command] : cases)
        EXPECT_EQ(table.commandFor(chord), command) << keyText(chord);
}

// KeyPreset::Common lays browser-style chords over the default ones where they collide: Ctrl+T
// moves from TileVertically to NewBlankPage, and Ctrl+Shift+T from NewFromSelectedText to
// ReopenClosedPage. Chords it does not use, such as plain F5 and Ctrl+W, keep their default
// commands.
TEST(AcceleratorTable, CommonPresetLaysBrowserKeysOverTheTable) {
    AcceleratorTable table(KeyPreset::Common);
    EXPECT_EQ(table.commandFor(ctrl('T')), cmd::NewBlankPage);
    EXPECT_EQ(table.commandFor(ctrl('L')), cmd::FocusAddressBox);
    EXPECT_EQ(table.commandFor(ctrlShift('T')), cmd::ReopenClosedPage);
    EXPECT_EQ(table.commandFor(ctrl(vk::Tab)), cmd::NextPage);
    EXPECT_EQ(table.commandFor(ctrlShift(vk::Tab)), cmd::PreviousPage);
    EXPECT_EQ(table.commandFor(ctrl('F')), cmd::Find);
    EXPECT_EQ(table.commandFor(alt(vk::Left)), cmd::Back);
    EXPECT_EQ(table.commandFor(plain(vk::F1 + 4)), cmd::FunctionKeyF5);
    EXPECT_EQ(table.commandFor(ctrl('W')), cmd::Close);
    // Commands whose key was taken lose it; the rest keep theirs.
    EXPECT_TRUE(table.keysFor(cmd::TileVertically).empty());
    // ReopenClosedPage keeps its own Alt+Z as well, so it answers to both that chord and
    // Ctrl+Shift+T.
    EXPECT_EQ(table.commandFor(alt('Z')), cmd::ReopenClosedPage);
}

// Each case is checked against both tables. An empty string means the command has no chord to show
// in a menu, as for TileVertically once Common has taken Ctrl+T, and for Options in both tables.
// ZoomIn shows Ctrl+Numpad + in the default table but Ctrl+= under Common, and Refresh shows F5
// against Ctrl+R.
TEST(AcceleratorTable, MenusShowTheKeyThatRunsTheCommand) {
    AcceleratorTable classic;
    AcceleratorTable common(KeyPreset::Common);
    struct Case {
        int command;
        bool useIeKey;
        const char* classicText;
        const char* commonText;
    } cases[] = {
        {cmd::Close, false, "F4", "F4"},
        {cmd::Close, true, "Ctrl+PageDown", "Ctrl+PageDown"}, // F4 opens the address list then
        {cmd::CloseTab, false, "F4", "F4"},
        {cmd::Refresh, false, "F5", "Ctrl+R"},
        {cmd::PreviousPage, false, "F2", "Ctrl+Shift+Tab"},
        {cmd::NewBlankPage, false, "F1", "Ctrl+T"},
        {cmd::TileVertically, false, "Ctrl+T", ""},
        {cmd::NewHomePage, false, "Ctrl+Shift+H", "Ctrl+Shift+H"},
        {cmd::ZoomIn, false, "Ctrl+Numpad +", "Ctrl+="},
        {cmd::LockTab, false, "Alt+X", "Alt+X"},
        {cmd::Options, false, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(classic.menuKeyText(c.command, c.useIeKey), c.classicText) << c.command;
        EXPECT_EQ(common.menuKeyText(c.command, c.useIeKey), c.commonText) << c.command;
    }
}

namespace {

// A fake ShortcutActions: its queries answer from the fields active and sequence, and each action
// appends one line to log, so a test compares the whole ordered log with what a key should do.
// openPage records the value of sequence at the moment of the call, which shows whether
// ShortcutKeys changed the placement setting before opening.
struct RecordingActions : ShortcutActions {
    bool active = true;
    int sequence = 1;
    std::vector<std::string> log;

    bool hasActivePage() const override { return active; }
    void navigateActivePage(const std::string& text) override { log.push_back("navigate " + text); }
    void openPage(const std::string& text, bool inOrder) override {
        log.push_back("open " + text + " seq " + std::to_string(sequence) + (inOrder ? " in order" : ""));
    }
    int newSequence() const override { return sequence; }
    void setNewSequence(int value) override { sequence = value; }
    void runCommand(int id) override { log.push_back("run " + std::to_string(id)); }
    void postCommand(int id) override { log.push_back("post " + std::to_string(id)); }
    void findInPage(bool backwards) override { log.push_back(backwards ? "find back" : "find next"); }
    void focusSearchBox() override { log.push_back("search box"); }
};

// actions is taken by value, so each press works on its own copy (sequence 1, active unless the
// caller passed otherwise) and the caller's object stays unchanged. If run leaves sequence at
// anything other than 1, a line is added to the log, so a key that does not restore the placement
// setting fails its comparison.
std::vector<std::string> press(const ShortcutKeys& keys, int id, RecordingActions actions = {}) {
    keys.run(id, actions);
    if (actions.sequence != 1)
        actions.log.push_back("sequence left at " + std::to_string(actions.sequence));
    return actions.log;
}

using Log = std::vector<std::string>;

} // namespace

// texts is indexed from F2: index 0 is F2, 1 is F3, 2 is F4, 3 is F5 and 4 is F6. F11's entry is
// left empty, so F11 keeps its own action.
TEST(ShortcutKeys, TextsRunOnlyWhileSwitchedOn) {
    ShortcutKeys keys;
    keys.texts[3] = "a.test | b.test |"; // F5
    keys.texts[0] = "javascript:alert(1)";
    keys.texts[1] = "javascript:";
    keys.texts[2] = " | ";
    keys.texts[4] = "one.test";

    // Off: the built-in actions, whatever is stored.
    EXPECT_EQ(press(keys, cmd::FunctionKeyF5), Log{"run " + std::to_string(cmd::Refresh)});
    EXPECT_EQ(press(keys, cmd::FunctionKeyF2), Log{"run " + std::to_string(cmd::PreviousPage)});

    // With useSC on, stored texts replace the built-in actions. F5's text is split at |, its blank
    // pieces are dropped, and each piece is opened with sequence 0 and in order; sequence is set
    // back to 1 afterwards, since no "sequence left" line appears. A single address, as on F6,
    // opens with the current sequence 1 and not in order. F2's script text is sent to the active
    // page instead of being opened.
    keys.useSC = true;
    // Two pages in order after the last tab; the placement setting comes back.
    EXPECT_EQ(press(keys, cmd::FunctionKeyF5), (Log{"open a.test seq 0 in order", "open b.test seq 0 in order"}));
    EXPECT_EQ(press(keys, cmd::FunctionKeyF2), Log{"navigate javascript:alert(1)"});
    RecordingActions noPage;
    noPage.active = false;
    EXPECT_EQ(press(keys, cmd::FunctionKeyF2, noPage), Log{});
    EXPECT_EQ(press(keys, cmd::FunctionKeyF3), Log{});      // a bare "javascript:" does nothing
    EXPECT_EQ(press(keys, cmd::FunctionKeyF4), Log{});      // only separators and blanks
    EXPECT_EQ(press(keys, cmd::FunctionKeyF6), Log{"open one.test seq 1"});
    // An empty text falls back to the key's own action.
    EXPECT_EQ(press(keys, cmd::FunctionKeyF11), Log{"run " + std::to_string(cmd::FullScreen)});
}

// With useSC off, which is the default, each function key does its own action; F4 posts Close
// rather than running it. Once useIeKey is set, F4 runs DropAddressList instead. F6's search
// backwards needs an active page, and without one nothing is logged.
TEST(ShortcutKeys, BuiltInActions) {
    ShortcutKeys keys;
    EXPECT_EQ(press(keys, cmd::FunctionKeyF4), Log{"post " + std::to_string(cmd::Close)});
    EXPECT_EQ(press(keys, cmd::FunctionKeyF6), Log{"find back"});
    EXPECT_EQ(press(keys, cmd::FunctionKeyF7), Log{"find next"});
    EXPECT_EQ(press(keys, cmd::FunctionKeyF8), Log{"run " + std::to_string(cmd::FocusAddressBox)});
    EXPECT_EQ(press(keys, cmd::FunctionKeyF9), Log{"run " + std::to_string(cmd::DropAddressList)});
    EXPECT_EQ(press(keys, cmd::FunctionKeyF10), Log{"search box"});
    EXPECT_EQ(press(keys, cmd::FunctionKeyF12), Log{"run " + std::to_string(cmd::AutoHideToolbars)});
    keys.useIeKey = true;
    EXPECT_EQ(press(keys, cmd::FunctionKeyF4), Log{"run " + std::to_string(cmd::DropAddressList)});
    RecordingActions noPage;
    noPage.active = false;
    EXPECT_EQ(press(keys, cmd::FunctionKeyF6, noPage), Log{});
}

// appendAddress adds an address to a row of |-separated addresses unless a piece equal to it is
// already there, with spaces trimmed before comparing. Because whole pieces are compared, "a.test"
// is not found inside "a.test.cn" and is appended as " | a.test". An empty row gives just the
// address, and an empty address leaves the row unchanged.
TEST(ShortcutKeys, AppendingAnAddressComparesWholePieces) {
    const struct {
        const char* row;
        const char* address;
        const char* result;
    } cases[] = {
        {"", "a.test", "a.test"},
        {"a.test", "a.test", "a.test"},
        {"a.test | b.test", " b.test ", "a.test | b.test"},
        {"a.test.cn", "a.test", "a.test.cn | a.test"},
        {"a.test", "", "a.test"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShortcutKeys::appendAddress(c.row, c.address), c.result) << c.row << " + " << c.address;
}
