/*
 * Drives a THexEditor through key events and direct calls, then compares the bytes, caret,
 * selection text and modified state it reports. Each test builds its own editor, so no state
 * passes between tests, but within a test every step starts from the caret and mode the previous
 * one left. Events are delivered synchronously, so results can be checked right after each key.
 * Byte arrays that hold NULs are given an explicit length, because a plain literal would end at
 * the first one.
 */
#include "hex_editor.h"

#include "codepage.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

namespace {
// Key presses carrying the text a keyboard would give, umlauts included.
void type(THexEditor &editor, const QString &text)
{
    // Each UTF-16 unit becomes its own key press with an unknown key code, so only the event's
    // text says what was typed. A character outside the basic plane would arrive as two halves.
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(&editor, &press);
    }
}
} // namespace

TEST(HexEditor, HexDigitsOverwriteOrInsertByNibbles)
{
    THexEditor editor;
    editor.resize(700, 300);
    editor.setData(QByteArray("\x11\x22\x33", 3));
    QSignalSpy modified(&editor, &THexEditor::modificationChanged);
    type(editor, QStringLiteral("ab"));
    EXPECT_EQ(editor.data(), QByteArray("\xAB\x22\x33", 3));
    EXPECT_EQ(editor.caretPosition(), 1);
    // Two digits changed the byte, yet one signal came: it reports a change of state, not each
    // edit.
    ASSERT_EQ(modified.count(), 1);
    EXPECT_TRUE(modified.at(0).at(0).toBool());

    QTest::keyClick(&editor, Qt::Key_Insert);
    EXPECT_TRUE(editor.insertMode());
    // In insert mode the first digit adds a new byte with a zero low nibble, C0. The second digit
    // completes that byte to CD instead of inserting another.
    type(editor, QStringLiteral("c"));
    EXPECT_EQ(editor.data(), QByteArray("\xAB\xC0\x22\x33", 4));
    type(editor, QStringLiteral("d"));
    EXPECT_EQ(editor.data(), QByteArray("\xAB\xCD\x22\x33", 4));
    QTest::keyClick(&editor, Qt::Key_Backspace);
    EXPECT_EQ(editor.data(), QByteArray("\xAB\x22\x33", 3));

    // Typing at the end appends, also in overwrite mode.
    editor.setInsertMode(false);
    QTest::keyClick(&editor, Qt::Key_End, Qt::ControlModifier);
    type(editor, QStringLiteral("ff"));
    EXPECT_EQ(editor.data(), QByteArray("\xAB\x22\x33\xFF", 4));
    // Overwrite mode deletes only a selection.
    QTest::keyClick(&editor, Qt::Key_Home);
    QTest::keyClick(&editor, Qt::Key_Delete);
    EXPECT_EQ(editor.dataSize(), 4);
    // Shift+Right selects the byte AB at offset 0, which gives Delete something to remove even in
    // overwrite mode.
    QTest::keyClick(&editor, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&editor, Qt::Key_Delete);
    EXPECT_EQ(editor.data(), QByteArray("\x22\x33\xFF", 3));

    // Looping until nothing is left keeps the test independent of how keystrokes are grouped into
    // undo steps.
    while (editor.canUndo())
        editor.undo();
    EXPECT_EQ(editor.data(), QByteArray("\x11\x22\x33", 3));
    EXPECT_FALSE(editor.isModified());
    EXPECT_FALSE(modified.last().at(0).toBool());
    editor.redo();
    EXPECT_TRUE(editor.isModified());
}

// The character column types through the view's code page: an OEM view
// writes CP850 bytes; a character the table lacks types nothing.
TEST(HexEditor, CharacterColumnTypesThroughTheCodePage)
{
    THexEditor editor;
    editor.resize(700, 300);
    editor.setData(QByteArray(3, '\0'));
    editor.setCodePage(zv::CodePage::cp850());
    QTest::keyClick(&editor, Qt::Key_Tab);
    ASSERT_TRUE(editor.charColumnActive());
    type(editor, QStringLiteral("\u00E4A"));
    EXPECT_EQ(editor.data(), QByteArray("\x84" "A\0", 3));
    // The rejected character must not move the caret either: after the switch to 1252 the same key
    // writes 0x80 at offset 2, right behind the two bytes typed before.
    type(editor, QStringLiteral("\u20AC")); // no euro sign in CP850
    EXPECT_EQ(editor.data(), QByteArray("\x84" "A\0", 3));
    editor.setCodePage(zv::CodePage::windows1252());
    type(editor, QStringLiteral("\u20AC"));
    EXPECT_EQ(editor.data(), QByteArray("\x84" "A\x80", 3));
}

TEST(HexEditor, SelectionIsByByteOffsets)
{
    THexEditor editor;
    editor.resize(700, 300);
    editor.setData(QByteArray(100, 'x'));
    EXPECT_EQ(editor.selectionText(), QStringLiteral("0-0"));
    editor.setCaretPosition(17);
    EXPECT_EQ(editor.selectionText(), QStringLiteral("17-17"));
    // Down moves by one row of 16 bytes, from 17 to 33. The text names the last selected byte,
    // hence 32.
    QTest::keyClick(&editor, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(editor.selectionText(), QStringLiteral("17-32"));
    editor.selectAll();
    EXPECT_EQ(editor.selectionStart(), 0);
    // selectionEnd() is exclusive while selectionText() is inclusive, so 100 bytes give 100 here
    // and 99 in the text.
    EXPECT_EQ(editor.selectionEnd(), 100);
    EXPECT_EQ(editor.selectionText(), QStringLiteral("0-99"));
}

TEST(HexEditor, FindTextSelectsTheMatchInTheViewsCodePage)
{
    THexEditor editor;
    // In CP850 0x8E is Ä and 0x84 is ä, so the capital stands at offset 3 and the small letter at
    // 7. A search that respects case must pass over the first.
    editor.setData(QByteArray("abc\x8E" "Xyz\x84", 8));
    editor.setCodePage(zv::CodePage::cp850());
    ASSERT_TRUE(editor.findText(QStringLiteral("\u00E4"), 0, editor.dataSize(), true));
    EXPECT_EQ(editor.selectionText(), QStringLiteral("7-7"));
    ASSERT_TRUE(editor.findText(QStringLiteral("\u00E4x"), 0, editor.dataSize(), false));
    EXPECT_EQ(editor.selectionText(), QStringLiteral("3-4"));
    EXPECT_FALSE(editor.findText(QStringLiteral("\u00E4x"), 0, editor.dataSize(), true));
    EXPECT_FALSE(editor.findText(QStringLiteral("\u20AC"), 0, editor.dataSize(), false));
    EXPECT_EQ(editor.selectionText(), QStringLiteral("3-4")); // a failed search keeps the selection
}

TEST(HexEditor, HasNoClipboard)
{
    THexEditor editor;
    editor.setData("abc");
    QApplication::clipboard()->setText(QStringLiteral("zzz"));
    // With everything selected, a working paste or cut would visibly alter the data.
    editor.selectAll();
    QTest::keyClick(&editor, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(&editor, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(editor.data(), "abc");
    EXPECT_FALSE(editor.isModified());
}

TEST(HexEditor, PaintsLargeDataWithoutReadingIt)
{
    THexEditor editor;
    editor.resize(700, 400);
    editor.setZeros(qint64(1) << 40); // a terabyte of zeros costs nothing
    // The offset does not fit in 32 bits, so a caret position narrowed anywhere on the way would
    // fail the final comparison.
    editor.setCaretPosition((qint64(1) << 40) - 5);
    const QImage image = editor.grab().toImage();
    EXPECT_FALSE(image.isNull());
    EXPECT_EQ(editor.caretPosition(), (qint64(1) << 40) - 5);
}
