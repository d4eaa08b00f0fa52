#pragma once

#include "app/SettingKey.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

// What the function keys need of the frame.
class ShortcutActions {
  public:
    virtual ~ShortcutActions() = default;
    virtual bool hasActivePage() const = 0;
    // The active page navigates to the text itself (a script runs in that page).
    virtual void navigateActivePage(const std::string& text) = 0;
    // A new page window behind the rules of typed text (outside hand-off, completion); inOrder: its tab goes
    // after the last one whatever the placement setting says.
    virtual void openPage(const std::string& text, bool inOrder) = 0;
    virtual int newSequence() const = 0;
    virtual void setNewSequence(int value) = 0;
    virtual void runCommand(int id) = 0;
    virtual void postCommand(int id) = 0;
    // Find the keyword of the search box in the active page, backwards or forwards.
    virtual void findInPage(bool backwards) = 0;
    virtual void focusSearchBox() = 0;
};

// The function keys F2 … F12: each runs its stored text while "UseSC" is on, else its built-in action.
class ShortcutKeys {
  public:
    static constexpr int kCount = 11; // F2 … F12
    // The setting ("Shortcuts" "F2" … "F12") that stores each key's text.
    static constexpr std::array<SettingKey, kCount> kTextKeys = {
        SettingKey::ShortcutF2, SettingKey::ShortcutF3,  SettingKey::ShortcutF4,  SettingKey::ShortcutF5,
        SettingKey::ShortcutF6, SettingKey::ShortcutF7,  SettingKey::ShortcutF8,  SettingKey::ShortcutF9,
        SettingKey::ShortcutF10, SettingKey::ShortcutF11, SettingKey::ShortcutF12};

    std::array<std::string, kCount> texts;
    bool useSC = false;
    bool useIeKey = false;

    // id is the key's command, FunctionKeyF2 … FunctionKeyF12.
    void run(int id, ShortcutActions& actions) const;

    // The pieces of a text of several addresses: split at '|', trimmed, empties dropped.
    static std::vector<std::string> addresses(std::string_view text);
    // "追加网址": the row's text with the address appended after " | ", unless a piece of it already is
    // that address (or the address is empty).
    static std::string appendAddress(std::string_view row, std::string_view address);
};

} // namespace tarnel
