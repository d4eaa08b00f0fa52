/*
 * Builds the menu text of a key chord from virtual-key codes. It also converts modifier masks
 * between the stored order (Alt 1, Ctrl 2, Shift 4) and the hot-key control's order (Shift 1, Ctrl
 * 2, Alt 4).
 */
#include "input/KeyChord.h"

namespace tarnel::keys {

namespace {

std::string keyName(int key) {
    // Letters and digits use their ASCII codes, so the code itself is the character: 0x41 gives
    // "A" and 0x35 gives "5".
    if (key >= vk::LetterA && key <= vk::LetterA + 25)
        return std::string(1, static_cast<char>(key));
    if (key >= vk::Digit0 && key <= vk::Digit0 + 9)
        return std::string(1, static_cast<char>(key));
    // The function keys are numbered from F1 at 0x70, so 0x71 gives "F2".
    if (key >= vk::F1 && key <= vk::F1 + 23)
        return "F" + std::to_string(key - vk::F1 + 1);
    switch (key) {
    case vk::Tab:
        return "Tab";
    case vk::Enter:
        return "Enter";
    case vk::Escape:
        return "Esc";
    case vk::PageUp:
        return "PageUp";
    case vk::PageDown:
        return "PageDown";
    case vk::End:
        return "End";
    case vk::Home:
        return "Home";
    case vk::Left:
        return "Left";
    case vk::Up:
        return "Up";
    case vk::Right:
        return "Right";
    case vk::Down:
        return "Down";
    case vk::NumpadMultiply:
        return "Numpad *";
    case vk::NumpadAdd:
        return "Numpad +";
    case vk::NumpadSubtract:
        return "Numpad -";
    case vk::NumpadDivide:
        return "Numpad /";
    case vk::OemPlus:
        return "=";
    case vk::OemMinus:
        return "-";
    case vk::OemTilde:
        return "`";
    default:
        // Keys without a name show their decimal code after '#'.
        return "#" + std::to_string(key);
    }
}

} // namespace

std::string keyText(KeyChord chord) {
    // A chord with key 0 is unset and shows as empty, whatever modifiers it carries.
    if (chord.empty())
        return {};
    std::string text;
    // The order is always Ctrl, Shift, Alt: kCtrl|kShift with 'H' gives "Ctrl+Shift+H".
    if (chord.mods & kCtrl)
        text += "Ctrl+";
    if (chord.mods & kShift)
        text += "Shift+";
    if (chord.mods & kAlt)
        text += "Alt+";
    return text + keyName(chord.key);
}

// Only the three known bits move, and any others are dropped. For example, kAlt|kCtrl (3) becomes
// Alt 4 | Ctrl 2 = 6.
unsigned controlBitsFromModifiers(unsigned mods) {
    unsigned bits = 0;
    if (mods & kShift)
        bits |= 1;
    if (mods & kCtrl)
        bits |= 2;
    if (mods & kAlt)
        bits |= 4;
    return bits;
}

// The reverse mapping: 6 gives kCtrl|kAlt = 3, and the extended-key bit 8 and anything higher are
// ignored.
unsigned modifiersFromControlBits(unsigned bits) {
    unsigned mods = 0;
    if (bits & 1)
        mods |= kShift;
    if (bits & 2)
        mods |= kCtrl;
    if (bits & 4)
        mods |= kAlt;
    return mods;
}

} // namespace tarnel::keys
