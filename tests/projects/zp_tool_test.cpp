/*
 * Checks the shortcut field and the tool dialog around it, by sending key events to the widgets
 * and by copying a TEditorTool into the dialog and out again. A shortcut is stored as one number,
 * modifier flags plus key code, with 0 for none. LoadFrom comes before StoreTo, because it also
 * settles whether a whole tool is edited or just the part open to a project tool.
 */
#include "zp_tool.h"

#include "win_shortcut.h"
#include "zp_edittool.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

namespace {
void press(QWidget *w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(w, key, modifiers);
}
} // namespace

TEST(ShortCutEdit, TypingKeysAloneAreRefusedOthersShown)
{
    TShortCutEdit edit;
    struct Case
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int expected; // stored number after the key, starting from 0
    };
    // Shift with a letter still just types, so it is refused like the bare letter, while Ctrl+A is
    // taken. F9 and Delete type no character and are accepted alone.
    const Case cases[] = {
        {Qt::Key_A, Qt::NoModifier, 0},
        {Qt::Key_A, Qt::ShiftModifier, 0},
        {Qt::Key_5, Qt::NoModifier, 0},
        {Qt::Key_5, Qt::KeypadModifier, 0},
        {Qt::Key_Odiaeresis, Qt::NoModifier, 0}, // code 0xC0, a typing key
        {Qt::Key_Shift, Qt::ShiftModifier, 0},
        {Qt::Key_Control, Qt::ControlModifier, 0},
        {Qt::Key_A, Qt::ControlModifier, zv::kShortCutCtrl + 'A'},
        {Qt::Key_F9, Qt::NoModifier, 0x78},
        {Qt::Key_F9, Qt::ShiftModifier | Qt::AltModifier, zv::kShortCutShift + zv::kShortCutAlt + 0x78},
        {Qt::Key_Delete, Qt::NoModifier, 0x2E},
    };
    for (const Case &c : cases) {
        // Without this reset a refused key would leave the number of the row before.
        edit.SetShortCut(0);
        press(&edit, c.key, c.modifiers);
        EXPECT_EQ(edit.ShortCut(), c.expected) << int(c.key);
        EXPECT_EQ(edit.text(), zv::shortCutToKeySequence(c.expected).toString(QKeySequence::NativeText));
    }
    edit.SetShortCut(zv::kShortCutCtrl + 'K');
    // Backspace alone is not stored as a shortcut but clears the field.
    press(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.ShortCut(), 0);
    EXPECT_TRUE(edit.text().isEmpty());
}

TEST(ShortCutEdit, CombinationOfAWindowCommandIsRefused)
{
    TwEditTool dialog;
    // The lookup answers with the caption of the command that owns the keys, or an empty string if
    // they are free. Here just Ctrl+O is taken.
    dialog.edShortCut->setOwnerLookup([](const QKeySequence &k) {
        return k == QKeySequence(Qt::CTRL | Qt::Key_O) ? QStringLiteral("&Öffnen...") : QString();
    });
    dialog.edShortCut->SetShortCut(0x78);
    press(dialog.edShortCut, Qt::Key_O, Qt::ControlModifier);
    // A refused combination leaves the earlier shortcut, 0x78, in place.
    EXPECT_EQ(dialog.edShortCut->ShortCut(), 0x78);
    EXPECT_EQ(dialog.txShortCutRefused->text(), QStringLiteral("Dieses Tastenkürzel ist bereits belegt: &Öffnen..."));
    press(dialog.edShortCut, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(dialog.edShortCut->ShortCut(), zv::kShortCutCtrl + 'P');
    // Accepting free keys also takes the old refusal off the dialog.
    EXPECT_TRUE(dialog.txShortCutRefused->text().isEmpty());
}

TEST(EditToolDialog, GlobalToolRoundTrip)
{
    TEditorTool tool;
    tool.Title = "Make";
    tool.Extensions = ".c;.h";
    tool.Compiler = true;
    tool.CommandLines = {"make", "make install"};
    tool.Console = true;
    tool.ShortCut = zv::kShortCutCtrl + 0x78;
    TwEditTool dialog;
    dialog.LoadFrom(tool, false);
    EXPECT_TRUE(dialog.edTitle->isEnabled());
    EXPECT_EQ(dialog.edCommandLines->toPlainText(), "make\nmake install");
    TEditorTool stored;
    dialog.StoreTo(stored);
    // Comparing whole tools catches a field lost on the way in or out.
    EXPECT_EQ(stored, tool);

    dialog.edCommandLines->setPlainText("a\n\nb\n");
    dialog.cbFireAndForget->setChecked(true);
    dialog.StoreTo(stored);
    // The blank line in the middle is kept, but the line feed at the end adds no fourth entry.
    EXPECT_EQ(stored.CommandLines, (QStringList{"a", "", "b"}));
    EXPECT_TRUE(stored.FireAndForget);
}

TEST(EditToolDialog, ProjectToolStoresOnlyLinesAndFlags)
{
    TEditorTool tool;
    tool.Title = "unverändert";
    tool.ShortCut = 5;
    TwEditTool dialog;
    // For a project tool the shortcut shown comes from this argument, not from the tool's own
    // number 5.
    dialog.LoadFrom(tool, true, QKeySequence(Qt::Key_F9));
    EXPECT_EQ(dialog.edTitle->text(), "Compiler oder Werkzeug des Projektes");
    for (QWidget *w : std::initializer_list<QWidget *>{dialog.edTitle, dialog.edExtensions, dialog.cbCompiler,
                                                       dialog.txMacros, dialog.edShortCut})
        EXPECT_FALSE(w->isEnabled());
    EXPECT_EQ(dialog.edShortCut->text(), QKeySequence(Qt::Key_F9).toString(QKeySequence::NativeText));
    dialog.edCommandLines->setPlainText("make");
    dialog.cbCaptureOutput->setChecked(true);
    // The disabled fields show a fixed title and F9. Neither may reach the tool, so its own title
    // and the 5 remain.
    dialog.StoreTo(tool);
    EXPECT_EQ(tool.Title, "unverändert");
    EXPECT_EQ(tool.ShortCut, 5);
    EXPECT_EQ(tool.CommandLines, QStringList{"make"});
    EXPECT_TRUE(tool.CaptureOutput);
}
