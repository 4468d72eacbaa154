/*
 * Converts shortcuts between stored Windows key numbers and Qt key combinations. Each direction
 * splits off the modifiers, maps the bare key and puts the modifiers back. Letters, digits and
 * function keys are mapped by arithmetic and the other keys through one table that both directions
 * search, so a new entry there works both ways. The keypad flag travels as Qt's keypad modifier,
 * because Windows gives keypad keys codes of their own.
 */
#include "win_shortcut.h"

#include <array>

namespace zv {

namespace {
// Ties a Windows code to a Qt key. The keypad flag is part of the match, since Qt uses the same
// key value for both places: Key_Plus is 0xBB on the main block and 0x6B on the keypad.
struct VirtualKey
{
    int code;
    Qt::Key key;
    bool keypad;
};

// Keys whose code is not simply their ASCII letter or digit. The punctuation
// keys follow the German keyboard, for which these settings are written.
constexpr VirtualKey kVirtualKeys[] = {
    {0x08, Qt::Key_Backspace, false},
    {0x09, Qt::Key_Tab, false},
    {0x0C, Qt::Key_Clear, false},
    {0x0D, Qt::Key_Return, false},
    {0x13, Qt::Key_Pause, false},
    {0x14, Qt::Key_CapsLock, false},
    {0x1B, Qt::Key_Escape, false},
    {0x20, Qt::Key_Space, false},
    {0x21, Qt::Key_PageUp, false},
    {0x22, Qt::Key_PageDown, false},
    {0x23, Qt::Key_End, false},
    {0x24, Qt::Key_Home, false},
    {0x25, Qt::Key_Left, false},
    {0x26, Qt::Key_Up, false},
    {0x27, Qt::Key_Right, false},
    {0x28, Qt::Key_Down, false},
    {0x2C, Qt::Key_Print, false},
    {0x2D, Qt::Key_Insert, false},
    {0x2E, Qt::Key_Delete, false},
    {0x2F, Qt::Key_Help, false},
    {0x5D, Qt::Key_Menu, false},
    {0x60, Qt::Key_0, true},
    {0x61, Qt::Key_1, true},
    {0x62, Qt::Key_2, true},
    {0x63, Qt::Key_3, true},
    {0x64, Qt::Key_4, true},
    {0x65, Qt::Key_5, true},
    {0x66, Qt::Key_6, true},
    {0x67, Qt::Key_7, true},
    {0x68, Qt::Key_8, true},
    {0x69, Qt::Key_9, true},
    {0x6A, Qt::Key_Asterisk, true},
    {0x6B, Qt::Key_Plus, true},
    {0x6C, Qt::Key_Comma, true},
    {0x6D, Qt::Key_Minus, true},
    {0x6E, Qt::Key_Period, true},
    {0x6F, Qt::Key_Slash, true},
    {0x90, Qt::Key_NumLock, false},
    {0x91, Qt::Key_ScrollLock, false},
    {0xBA, Qt::Key_Udiaeresis, false},
    {0xBB, Qt::Key_Plus, false},
    {0xBC, Qt::Key_Comma, false},
    {0xBD, Qt::Key_Minus, false},
    {0xBE, Qt::Key_Period, false},
    {0xBF, Qt::Key_NumberSign, false},
    {0xC0, Qt::Key_Odiaeresis, false},
    {0xDB, Qt::Key_ssharp, false},
    {0xDC, Qt::Key_AsciiCircum, false},
    {0xDD, Qt::Key_Dead_Acute, false},
    {0xDE, Qt::Key_Adiaeresis, false},
    {0xE2, Qt::Key_Less, false},
    {0xA6, Qt::Key_Back, false},
    {0xA7, Qt::Key_Forward, false},
    {0xAD, Qt::Key_VolumeMute, false},
    {0xAE, Qt::Key_VolumeDown, false},
    {0xAF, Qt::Key_VolumeUp, false},
};

Qt::Key qtKeyForCode(int code, bool *keypad)
{
    *keypad = false;
    // Qt's values for these keys equal their ASCII codes, so no table entry is needed.
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9'))
        return Qt::Key(code);
    if (code >= 0x70 && code <= 0x87) // F1..F24
        return Qt::Key(Qt::Key_F1 + (code - 0x70));
    for (const VirtualKey &vk : kVirtualKeys) {
        if (vk.code == code) {
            *keypad = vk.keypad;
            return vk.key;
        }
    }
    return Qt::Key_unknown;
}

int codeForQtKey(Qt::Key key, bool keypad)
{
    // Keypad digits are kept out of this shortcut so that they reach the table: a keypad 1 must
    // become 0x61, not 0x31.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (!keypad && key >= Qt::Key_0 && key <= Qt::Key_9))
        return int(key);
    // Function keys are consecutive on both sides: F12 is 0x70 + 11 = 0x7B.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 0x70 + (key - Qt::Key_F1);
    // Enter on the keypad is the same Windows key as Return.
    if (key == Qt::Key_Enter)
        return 0x0D;
    for (const VirtualKey &vk : kVirtualKeys) {
        if (vk.key == key && vk.keypad == keypad)
            return vk.code;
    }
    // A key Qt reports from the keypad without a keypad entry here (Home on a
    // keypad without NumLock and the like) is the ordinary key.
    if (keypad) {
        // Runs only after the exact search has failed, so a key with its own keypad entry never
        // lands here. Home with the keypad flag becomes 0x24.
        for (const VirtualKey &vk : kVirtualKeys) {
            if (vk.key == key)
                return vk.code;
        }
    }
    // 0 means no Windows code, which the callers pass on as no shortcut.
    return 0;
}
} // namespace

QKeyCombination shortCutToKeyCombination(int shortCut)
{
    bool keypad = false;
    // Only the low byte names the key. 0x4053 has the key 0x53, 'S', and the bit 0x4000, so it
    // becomes Ctrl+S. A stored 0 matches no key.
    const Qt::Key key = qtKeyForCode(shortCut & 0xFF, &keypad);
    // Returned without modifiers, so an unknown key cannot leave a bare Ctrl or Shift behind.
    if (key == Qt::Key_unknown)
        return QKeyCombination(Qt::Key_unknown);
    Qt::KeyboardModifiers mods;
    if (shortCut & kShortCutShift)
        mods |= Qt::ShiftModifier;
    if (shortCut & kShortCutCtrl)
        mods |= Qt::ControlModifier;
    if (shortCut & kShortCutAlt)
        mods |= Qt::AltModifier;
    // Keeps the way back exact: 0x61 becomes a keypad 1, and keyCombinationToShortCut needs this
    // flag to return 0x61.
    if (keypad)
        mods |= Qt::KeypadModifier;
    return QKeyCombination(mods, key);
}

QKeySequence shortCutToKeySequence(int shortCut)
{
    const QKeyCombination combination = shortCutToKeyCombination(shortCut);
    if (combination.key() == Qt::Key_unknown)
        return QKeySequence();
    return QKeySequence(combination);
}

int keyCombinationToShortCut(QKeyCombination combination)
{
    const Qt::KeyboardModifiers mods = combination.keyboardModifiers();
    const int code = codeForQtKey(combination.key(), mods.testFlag(Qt::KeypadModifier));
    // Leaves before any modifier is added; otherwise Ctrl with an unmapped key would be stored as
    // 0x4000 instead of 0.
    if (code == 0)
        return 0;
    int shortCut = code;
    if (mods.testFlag(Qt::ShiftModifier))
        shortCut |= kShortCutShift;
    if (mods.testFlag(Qt::ControlModifier))
        shortCut |= kShortCutCtrl;
    if (mods.testFlag(Qt::AltModifier))
        shortCut |= kShortCutAlt;
    return shortCut;
}

int keySequenceToShortCut(const QKeySequence &sequence)
{
    // An empty sequence has no first element to read below.
    if (sequence.isEmpty())
        return 0;
    return keyCombinationToShortCut(sequence[0]);
}

} // namespace zv
