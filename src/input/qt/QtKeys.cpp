/*
 * Translates between the toolkit's key combinations and the key table's chords, which are a key
 * code plus Ctrl, Alt and Shift bits. chordOf maps the key through vkOf: the number-pad table
 * first when the press came from the pad, then the letter, digit and function-key ranges, then the
 * named table. combinationOf runs the same tables backwards and marks pad keys with
 * Qt::KeypadModifier, so a round trip keeps them on the pad.
 */
#include "input/qt/QtKeys.h"

#include <QKeyEvent>

namespace tarnel::qtkeys {

using namespace keys;

namespace {

struct Pair {
    Qt::Key qt;
    int vk;
};

// Keys whose code is not a letter, digit or function key.
constexpr Pair kNamed[] = {
    {Qt::Key_Tab, vk::Tab},           {Qt::Key_Return, vk::Enter},    {Qt::Key_Enter, vk::Enter},
    {Qt::Key_Escape, vk::Escape},     {Qt::Key_PageUp, vk::PageUp},   {Qt::Key_PageDown, vk::PageDown},
    {Qt::Key_End, vk::End},           {Qt::Key_Home, vk::Home},       {Qt::Key_Left, vk::Left},
    {Qt::Key_Up, vk::Up},             {Qt::Key_Right, vk::Right},     {Qt::Key_Down, vk::Down},
    {Qt::Key_Equal, vk::OemPlus},     {Qt::Key_Plus, vk::OemPlus},    {Qt::Key_Minus, vk::OemMinus},
    {Qt::Key_Underscore, vk::OemMinus}, {Qt::Key_QuoteLeft, vk::OemTilde}, {Qt::Key_AsciiTilde, vk::OemTilde},
};

// On the number pad these keys have codes of their own.
constexpr Pair kKeypad[] = {
    {Qt::Key_Plus, vk::NumpadAdd},
    {Qt::Key_Minus, vk::NumpadSubtract},
    {Qt::Key_Slash, vk::NumpadDivide},
    {Qt::Key_Asterisk, vk::NumpadMultiply},
};

// Pad keys are tried first, so Plus from the pad gives NumpadAdd rather than OemPlus. Off the pad,
// Plus and Equal both give OemPlus.
int vkOf(int key, bool keypad) {
    if (keypad)
        for (const Pair& p : kKeypad)
            if (p.qt == key)
                return p.vk;
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return vk::LetterA + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return vk::Digit0 + (key - Qt::Key_0);
    // The toolkit's F-key codes run in order, so Key_F5 gives F1 + 4.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return vk::F1 + (key - Qt::Key_F1);
    // Backtab arrives for Shift+Tab, and chordOf adds the Shift.
    if (key == Qt::Key_Backtab)
        return vk::Tab;
    for (const Pair& p : kNamed)
        if (p.qt == key)
            return p.vk;
    // 0 marks a key the table cannot name; chordOf turns it into an empty chord.
    return 0;
}

} // namespace

KeyChord chordOf(QKeyCombination combination, bool keypad) {
    const Qt::KeyboardModifiers m = combination.keyboardModifiers();
    if (m & Qt::MetaModifier)
        return {};
    const int key = combination.key();
    KeyChord chord{vkOf(key, keypad || (m & Qt::KeypadModifier)), 0};
    if (chord.key == 0)
        return {};
    if (m & Qt::ControlModifier)
        chord.mods |= kCtrl;
    if (m & Qt::AltModifier)
        chord.mods |= kAlt;
    if ((m & Qt::ShiftModifier) || key == Qt::Key_Backtab)
        chord.mods |= kShift;
    return chord;
}

KeyChord chordOf(const QKeyEvent& event) {
    return chordOf(event.keyCombination());
}

QKeyCombination combinationOf(KeyChord chord) {
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers mods;
    if (chord.key >= vk::LetterA && chord.key <= vk::LetterA + 25)
        key = static_cast<Qt::Key>(Qt::Key_A + (chord.key - vk::LetterA));
    else if (chord.key >= vk::Digit0 && chord.key <= vk::Digit0 + 9)
        key = static_cast<Qt::Key>(Qt::Key_0 + (chord.key - vk::Digit0));
    else if (chord.key >= vk::F1 && chord.key <= vk::F1 + 23)
        key = static_cast<Qt::Key>(Qt::Key_F1 + (chord.key - vk::F1));
    else {
        for (const Pair& p : kKeypad)
            if (p.vk == chord.key) {
                key = p.qt;
                mods |= Qt::KeypadModifier;
            }
        // Where a code has two toolkit keys, the first in table order wins: Enter gives
        // Key_Return, OemPlus gives Key_Equal and OemMinus gives Key_Minus. The Key_unknown test
        // keeps a pad key found in the loop above.
        for (const Pair& p : kNamed)
            if (key == Qt::Key_unknown && p.vk == chord.key)
                key = p.qt;
    }
    if (chord.mods & kCtrl)
        mods |= Qt::ControlModifier;
    if (chord.mods & kAlt)
        mods |= Qt::AltModifier;
    if (chord.mods & kShift)
        mods |= Qt::ShiftModifier;
    // An unnamed code still gives a combination, holding Key_unknown and the modifiers.
    return QKeyCombination(mods, key);
}

} // namespace tarnel::qtkeys
