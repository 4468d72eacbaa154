/*
 * Converts shortcuts stored as a single integer to Qt key combinations and sequences, and back.
 * The low byte is a Windows virtual key code; 0x2000 adds Shift, 0x4000 Ctrl and 0x8000 Alt.
 */
#include "win_shortcut.h"

#include <gtest/gtest.h>

TEST(WinShortcut, StoredNumbersAndKeySequences)
{
    struct Case { int stored; QKeyCombination key; };
    // Ctrl+S is 0x4000 + 0x53 = 0x4053. Key 0x61 is the 1 on the keypad, kept apart from '1' by
    // the keypad modifier.
    const Case cases[] = {
        {0x4000 | 'S', QKeyCombination(Qt::ControlModifier, Qt::Key_S)},
        {0x2000 | 0x4000 | 'R', QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_R)},
        {0x78, QKeyCombination(Qt::Key_F9)},
        {0x8000 | 0x77, QKeyCombination(Qt::AltModifier, Qt::Key_F8)},
        {0x4000 | '1', QKeyCombination(Qt::ControlModifier, Qt::Key_1)},
        {0x4000 | 0x61, QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_1)},
        {0x0D, QKeyCombination(Qt::Key_Return)},
        {0x2E, QKeyCombination(Qt::Key_Delete)},
        {0x4000 | 0xBD, QKeyCombination(Qt::ControlModifier, Qt::Key_Minus)},
        {0x4000 | 0xDE, QKeyCombination(Qt::ControlModifier, Qt::Key_Adiaeresis)},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(zv::shortCutToKeyCombination(c.stored), c.key) << c.stored;
        EXPECT_EQ(zv::keyCombinationToShortCut(c.key), c.stored) << c.stored;
        EXPECT_EQ(zv::keySequenceToShortCut(zv::shortCutToKeySequence(c.stored)), c.stored);
    }
}

TEST(WinShortcut, UnknownAndEmptyGiveNothing)
{
    EXPECT_TRUE(zv::shortCutToKeySequence(0).isEmpty());
    // With an unknown key code the whole shortcut is empty; the Ctrl bit does not survive alone.
    EXPECT_TRUE(zv::shortCutToKeySequence(0x4000 | 0xFF).isEmpty());
    EXPECT_EQ(zv::keySequenceToShortCut(QKeySequence()), 0);
    EXPECT_EQ(zv::keyCombinationToShortCut(QKeyCombination(Qt::Key_Launch0)), 0);
    // Both Return and keypad Enter become 0x0D, but 0x0D reads back as Return, so Enter cannot
    // join the round-trip table.
    EXPECT_EQ(zv::keyCombinationToShortCut(QKeyCombination(Qt::Key_Enter)), 0x0D);
}
