#pragma once

#include "input/KeyChord.h"

#include <string>
#include <vector>

namespace tarnel {

// Which key set the frame answers to: the program's own table, or that table with the keys people know
// from common browsers laid over it (Ctrl+T new page, Ctrl+L address box, Ctrl+Tab next page …).
enum class KeyPreset { Classic = 0, Common = 1 };

struct Accelerator {
    keys::KeyChord keys;
    int command = 0;
};

// The one source of the frame's key bindings: the dispatcher runs what it names, the menus show its keys.
class AcceleratorTable {
  public:
    explicit AcceleratorTable(KeyPreset preset = KeyPreset::Classic);

    KeyPreset preset() const { return preset_; }
    // The command a key runs, 0 when the table has none.
    int commandFor(keys::KeyChord chord) const;
    // Keys bound to the command, in table order.
    std::vector<keys::KeyChord> keysFor(int command) const;
    // The key shown after the tab of a menu item: the function key whose built-in action the command is,
    // else the first key of the command (a tab-menu item shows the key of the main command it mirrors).
    // Empty when no key runs it.
    std::string menuKeyText(int command, bool useIeKey) const;
    const std::vector<Accelerator>& entries() const { return entries_; }

  private:
    KeyPreset preset_;
    std::vector<Accelerator> entries_;
};

} // namespace tarnel
