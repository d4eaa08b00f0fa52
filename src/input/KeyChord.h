#pragma once

#include <string>

namespace tarnel::keys {

// Modifier bits as the show/hide hot key stores them ("ShowHideModifiers"); the key table uses the same.
enum Modifier : unsigned { kAlt = 1, kCtrl = 2, kShift = 4 };

// Virtual-key codes: the stored hot key and the key table name keys this way, whatever the toolkit's codes.
namespace vk {
constexpr int Tab = 0x09;
constexpr int Enter = 0x0D;
constexpr int Escape = 0x1B;
constexpr int PageUp = 0x21;
constexpr int PageDown = 0x22;
constexpr int End = 0x23;
constexpr int Home = 0x24;
constexpr int Left = 0x25;
constexpr int Up = 0x26;
constexpr int Right = 0x27;
constexpr int Down = 0x28;
constexpr int Digit0 = 0x30; // '0' … '9'
constexpr int LetterA = 0x41; // 'A' … 'Z'
constexpr int NumpadMultiply = 0x6A;
constexpr int NumpadAdd = 0x6B;
constexpr int NumpadSubtract = 0x6D;
constexpr int NumpadDivide = 0x6F;
constexpr int F1 = 0x70; // F1 … F24 follow
constexpr int OemPlus = 0xBB;
constexpr int OemMinus = 0xBD;
constexpr int OemTilde = 0xC0; // the key left of 1
} // namespace vk

struct KeyChord {
    int key = 0;
    unsigned mods = 0;
    bool operator==(const KeyChord&) const = default;
    bool empty() const { return key == 0; }
};

constexpr KeyChord ctrl(int key) {
    return {key, kCtrl};
}
constexpr KeyChord ctrlShift(int key) {
    return {key, kCtrl | kShift};
}
constexpr KeyChord alt(int key) {
    return {key, kAlt};
}
constexpr KeyChord plain(int key) {
    return {key, 0};
}
constexpr KeyChord shift(int key) {
    return {key, kShift};
}

// The name shown in menus and dialogs: "Ctrl+Shift+H", "Alt+Left", "Ctrl+Numpad +", "F5", "Esc".
std::string keyText(KeyChord chord);

// The hot-key control counts its bits the other way round (Shift 1, Ctrl 2, Alt 4); 8 marks an extended
// key there and is dropped.
unsigned controlBitsFromModifiers(unsigned mods);
unsigned modifiersFromControlBits(unsigned bits);

} // namespace tarnel::keys
