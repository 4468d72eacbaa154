#pragma once
// Shortcuts stored as Windows key codes: the virtual-key code in the low byte
// plus 0x2000 for Shift, 0x4000 for Ctrl and 0x8000 for Alt; 0 is none.
//
// Invariant: a stored number whose key has no entry in the table converts to
// an empty QKeySequence, and an empty sequence or a key without a Windows code
// converts to 0, so nothing unknown is ever invented.

#include <QKeyCombination>
#include <QKeySequence>

namespace zv {

constexpr int kShortCutShift = 0x2000;
constexpr int kShortCutCtrl = 0x4000;
constexpr int kShortCutAlt = 0x8000;

QKeySequence shortCutToKeySequence(int shortCut);
QKeyCombination shortCutToKeyCombination(int shortCut);
// The first key of the sequence only; shortcuts here are single chords.
int keySequenceToShortCut(const QKeySequence &sequence);
int keyCombinationToShortCut(QKeyCombination combination);

} // namespace zv
