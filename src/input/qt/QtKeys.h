#pragma once

#include "input/KeyChord.h"

#include <QKeyCombination>

class QKeyEvent;

namespace tarnel::qtkeys {

// The chord of a key press in the key table's terms; empty for keys the table cannot name (and for any
// chord with the Meta key, which belongs to the desktop).
keys::KeyChord chordOf(const QKeyEvent& event);
keys::KeyChord chordOf(QKeyCombination combination, bool keypad = false);
// The toolkit's combination for a stored chord (the hot-key field shows it); Qt::Key_unknown when none.
QKeyCombination combinationOf(keys::KeyChord chord);

} // namespace tarnel::qtkeys
