/*
 * Builds the frame's key bindings as a flat list of chord-to-command pairs and answers lookups
 * both ways. The constructor starts from the classic table; for the Common preset it puts the
 * browser-style overrides first and keeps only those classic entries whose chord is still free, so
 * a first-match scan meets the overrides first. commandFor and keysFor scan that list in order.
 * menuKeyText first maps a tab-menu command to its main command, then prefers the function key
 * whose built-in action the command is, and in the Common preset lets an override win over both.
 */
#include "input/AcceleratorTable.h"

#include "base/CommandIds.h"

#include <utility>

namespace tarnel {

using namespace keys;

namespace {

// Relies on the letter key codes running on from vk::LetterA, so letter('D') is LetterA + 3.
constexpr int letter(char c) {
    return vk::LetterA + (c - 'A');
}

// Function keys are written as offsets from vk::F1: vk::F1 + 4 is F5 and vk::F1 + 10 is F11.
std::vector<Accelerator> classicTable() {
    std::vector<Accelerator> t = {
        {plain(vk::Escape), cmd::Stop},
        {plain(vk::F1), cmd::NewBlankPage},
        {shift(vk::Escape), cmd::StopAll},
        {shift(vk::F1 + 4), cmd::RefreshAll},
        {ctrl(letter('A')), cmd::SelectAll},
        {ctrl(letter('B')), cmd::AutoSave},
        {ctrl(letter('D')), cmd::AddToFavorites},
        {ctrl(vk::Down), cmd::TextSmaller},
        {ctrl(letter('E')), cmd::SaveComplete},
        {ctrl(letter('F')), cmd::Find},
        {ctrl(vk::F1 + 4), cmd::RefreshComplete},
        {ctrl(vk::F1 + 10), cmd::ToggleMenuBar},
        {ctrl(letter('G')), cmd::Collector},
        {ctrl(letter('H')), cmd::SaveHtml},
        {ctrl(letter('I')), cmd::HighlightSelection},
        {ctrl(letter('K')), cmd::CloseAllButActive},
        {ctrl(letter('L')), cmd::HighlightKeyword},
        {ctrl(letter('M')), cmd::PageManager},
        {ctrl(letter('N')), cmd::NewDefault},
        {ctrl(vk::NumpadAdd), cmd::ZoomIn},
        {ctrl(vk::NumpadSubtract), cmd::ZoomOut},
        {ctrl(vk::NumpadDivide), cmd::Zoom100},
        {ctrl(letter('O')), cmd::Open},
        {ctrl(letter('P')), cmd::Print},
        {ctrl(vk::PageDown), cmd::Close},
        {ctrl(letter('Q')), cmd::AddToPopupFilter},
        {ctrl(letter('S')), cmd::SaveAs},
        {ctrl(letter('T')), cmd::TileVertically},
        {ctrl(letter('U')), cmd::AutoSaveSorted},
        {ctrl(vk::Up), cmd::TextLarger},
        {ctrl(letter('W')), cmd::Close},
        {ctrlShift(letter('H')), cmd::NewHomePage},
        {ctrlShift(letter('L')), cmd::NewFromSelectedLinks},
        {ctrlShift(letter('N')), cmd::NewFromClipboard},
        {ctrlShift(letter('P')), cmd::NewCurrentPage},
        {ctrlShift(letter('R')), cmd::NewRootPage},
        {ctrlShift(letter('S')), cmd::AutoScroll},
        {ctrlShift(letter('T')), cmd::NewFromSelectedText},
        {ctrlShift(letter('U')), cmd::NewParentPage},
        {ctrlShift(letter('W')), cmd::CloseAll},
        {alt(vk::Digit0 + 1), cmd::SaveForm},
        {alt(vk::Digit0 + 2), cmd::SaveFormGeneral},
        {alt(letter('D')), cmd::FocusAddressBox},
        {alt(vk::Down), cmd::NextPage},
        {alt(vk::Home), cmd::GoHome},
        {alt(letter('L')), cmd::LinkList},
        {alt(vk::Left), cmd::Back},
        {alt(letter('M')), cmd::Mark},
        {alt(letter('O')), cmd::WorkOffline},
        {alt(letter('P')), cmd::PopupFilter},
        {alt(letter('Q')), cmd::FillForm},
        {alt(letter('R')), cmd::RunMarkedTools},
        {alt(vk::Right), cmd::Forward},
        {alt(letter('U')), cmd::AutoSaveSorted},
        {alt(vk::Up), cmd::PreviousPage},
        {alt(letter('W')), cmd::WindowManager},
        {alt(letter('X')), cmd::Lock},
        {alt(letter('Y')), cmd::FloatingAdFilter},
        {alt(letter('Z')), cmd::ReopenClosedPage},
    };
    // Plain F2 to F12 run the function-key commands: k = 0 binds vk::F1 + 1 (F2) to FunctionKeyF2,
    // and k = 10 binds F12 to FunctionKeyF2 + 10.
    for (int k = 0; k < 11; ++k)
        t.push_back({plain(vk::F1 + 1 + k), cmd::FunctionKeyF2 + k});
    // Ctrl+1 … Ctrl+9 select tabs 1 … 9, Ctrl+0 the tenth.
    for (int k = 0; k < 9; ++k)
        t.push_back({ctrl(vk::Digit0 + 1 + k), cmd::SelectTab1 + k});
    t.push_back({ctrl(vk::Digit0), cmd::SelectTab10});
    return t;
}

// Laid over the program's table: these keys run what people expect from common browsers.
std::vector<Accelerator> commonOverrides() {
    // Ctrl+T, Ctrl+L, Ctrl+Shift+T and Ctrl+0 are in the classic table as well, and the
    // constructor drops those classic entries, so in this preset Ctrl+0 zooms to 100% instead of
    // selecting the tenth tab.
    return {
        {ctrl(letter('T')), cmd::NewBlankPage},
        {ctrl(letter('L')), cmd::FocusAddressBox},
        {ctrlShift(letter('T')), cmd::ReopenClosedPage},
        {ctrl(vk::Tab), cmd::NextPage},
        {ctrlShift(vk::Tab), cmd::PreviousPage},
        {ctrl(letter('R')), cmd::Refresh},
        {ctrl(vk::OemPlus), cmd::ZoomIn},
        {ctrl(vk::OemMinus), cmd::ZoomOut},
        {ctrl(vk::Digit0), cmd::Zoom100},
    };
}

// The function keys' built-in actions, which the menus name after the commands they run.
int functionKeyAction(int command, bool useIeKey) {
    // Returns the FunctionKeyFn command whose keys the menu should show, or 0 when the command has
    // no function key; with useIeKey, Close gets none and falls back to its own keys.
    switch (command) {
    case cmd::PreviousPage:
        return cmd::FunctionKeyF2;
    case cmd::NextPage:
        return cmd::FunctionKeyF3;
    case cmd::Close:
        return useIeKey ? 0 : cmd::FunctionKeyF4;
    case cmd::Refresh:
        return cmd::FunctionKeyF5;
    case cmd::FullScreen:
        return cmd::FunctionKeyF11;
    case cmd::AutoHideToolbars:
        return cmd::FunctionKeyF12;
    default:
        return 0;
    }
}

// Tab-menu items run the main command on the clicked tab; they show its key.
int mainCommandOf(int command) {
    // A command that is not listed is its own main command.
    switch (command) {
    case cmd::CloseTab:
        return cmd::Close;
    case cmd::NewWindowFromTab:
        return cmd::NewCurrentPage;
    case cmd::CloseAllButTarget:
        return cmd::CloseAllButActive;
    case cmd::LockTab:
        return cmd::Lock;
    case cmd::MarkTab:
        return cmd::Mark;
    case cmd::AddTabToFavorites:
        return cmd::AddToFavorites;
    default:
        return command;
    }
}

} // namespace

// The overrides go in first so that they shadow any classic entry on the same chord.
AcceleratorTable::AcceleratorTable(KeyPreset preset) : preset_(preset) {
    std::vector<Accelerator> base = classicTable();
    if (preset == KeyPreset::Common) {
        entries_ = commonOverrides();
        // A classic entry is skipped when its chord is already present, whether from an override
        // or from an earlier classic entry; classic Ctrl+T (TileVertically) is dropped because the
        // Ctrl+T override is already in entries_.
        for (Accelerator& a : base) {
            bool taken = false;
            for (const Accelerator& o : entries_)
                taken = taken || o.keys == a.keys;
            if (!taken)
                entries_.push_back(a);
        }
    } else {
        // The Classic preset keeps the table exactly as classicTable lists it.
        entries_ = std::move(base);
    }
}

// The first matching chord wins, and in the Common preset the overrides come first.
int AcceleratorTable::commandFor(KeyChord chord) const {
    for (const Accelerator& a : entries_)
        if (a.keys == chord)
            return a.command;
    return 0;
}

// One command can have several chords: Close has Ctrl+PageDown and then Ctrl+W in the classic
// table, returned in that order.
std::vector<KeyChord> AcceleratorTable::keysFor(int command) const {
    std::vector<KeyChord> out;
    for (const Accelerator& a : entries_)
        if (a.command == command)
            out.push_back(a.keys);
    return out;
}

std::string AcceleratorTable::menuKeyText(int command, bool useIeKey) const {
    // Mapped first, so a tab-menu item such as CloseTab shows the keys of Close.
    command = mainCommandOf(command);
    std::vector<KeyChord> keys;
    // When nothing is bound to the function-key command, the command's own keys are used; for
    // Close with useIeKey that is Ctrl+PageDown, its first chord.
    if (int fkey = functionKeyAction(command, useIeKey))
        keys = keysFor(fkey);
    if (keys.empty())
        keys = keysFor(command);
    // An override beats even a function key here: in this preset Refresh shows Ctrl+R.
    if (preset_ == KeyPreset::Common) {
        // The keys people know from other browsers come first in this set.
        for (const Accelerator& o : commonOverrides())
            if (o.command == command)
                return keyText(o.keys);
    }
    // Only the first chord is shown; a command with no key gives an empty string.
    return keys.empty() ? std::string() : keyText(keys.front());
}

} // namespace tarnel
