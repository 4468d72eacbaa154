// The keyboard macro: recorded in one editor by real key presses, played
// back into another; auto-indent does not indent twice. Offscreen.

#include "zp_class.h"
#include "zp_macro.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Sends keys through QTest to an editor while a TMacroRecorder records it, then plays the macro
// into a second editor and compares that editor's text. The keys must fall between RecordMacro and
// Stop, and placeAtEnd comes before RecordMacro so that filling the editor stays out of the macro.
// Texts are read through text(), which turns CR LF into LF, so an expected "\n" matches either
// break.
QString text(TZevrinSynEdit &editor)
{
    return QString::fromUtf8(editor.textBytes()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

void placeAtEnd(TZevrinSynEdit &editor, const QString &content)
{
    editor.setTextBytes(content.toUtf8());
    editor.setCaret(editor.lineCount() - 1, int(editor.lineBytes(editor.lineCount() - 1).size()));
}

TEST(MacroRecorder, StatesAndTheRecordedFlag)
{
    TMacroRecorder recorder;
    QSignalSpy changes(&recorder, &TMacroRecorder::stateChanged);
    EXPECT_EQ(recorder.state(), TMacroRecorder::State::Stopped);
    EXPECT_FALSE(recorder.Recorded());
    TZevrinSynEdit editor;
    recorder.RecordMacro(&editor);
    EXPECT_EQ(recorder.state(), TMacroRecorder::State::Recording);
    EXPECT_TRUE(recorder.Recorded());
    recorder.Stop();
    EXPECT_EQ(recorder.state(), TMacroRecorder::State::Stopped);
    EXPECT_TRUE(recorder.Recorded());
    // One signal for entering Recording and one for leaving it.
    EXPECT_EQ(changes.count(), 2);
}

TEST(MacroRecorder, ARecordingPlaysIntoASecondEditorAsOneUndoStep)
{
    TZevrinSynEdit first, second;
    first.show();
    placeAtEnd(first, QStringLiteral("abc"));
    TMacroRecorder recorder;
    recorder.RecordMacro(&first);
    QTest::keyClicks(&first, QStringLiteral("xy"));
    QTest::keyClick(&first, Qt::Key_Home);
    QTest::keyClick(&first, Qt::Key_Delete);
    recorder.Stop();
    // Typing gives "abcxy"; Home and Delete then take off the "a".
    EXPECT_EQ(text(first), QStringLiteral("bcxy"));
    EXPECT_FALSE(recorder.MacroText().isEmpty());

    placeAtEnd(second, QStringLiteral("123"));
    EXPECT_TRUE(recorder.PlaybackMacro(&second));
    // The same keys on "123" give "123xy", then "23xy": commands are replayed, not the first
    // editor's text.
    EXPECT_EQ(text(second), QStringLiteral("23xy"));
    second.undo();
    EXPECT_EQ(text(second), QStringLiteral("123"));
    // The macro stays for another playback.
    EXPECT_TRUE(recorder.PlaybackMacro(&second));
    EXPECT_EQ(text(second), QStringLiteral("23xy"));
}

TEST(MacroRecorder, PlaybackWithAutoIndentDoesNotIndentTwice)
{
    TZevrinSynEdit first, second;
    first.show();
    placeAtEnd(first, QStringLiteral("    begin"));
    TMacroRecorder recorder;
    recorder.RecordMacro(&first);
    QTest::keyClick(&first, Qt::Key_Return);
    QTest::keyClicks(&first, QStringLiteral("x;"));
    recorder.Stop();
    ASSERT_EQ(text(first), QStringLiteral("    begin\n    x;")) << qPrintable(recorder.MacroText());

    placeAtEnd(second, QStringLiteral("  if"));
    recorder.PlaybackMacro(&second);
    // The new line takes its two blanks from "  if"; blanks recorded from the first editor would
    // come on top.
    EXPECT_EQ(text(second), QStringLiteral("  if\n  x;")) << qPrintable(recorder.MacroText());
}

TEST(MacroRecorder, RecordingOutlivesItsEditor)
{
    TMacroRecorder recorder;
    auto editor = std::make_unique<TZevrinSynEdit>();
    editor->show();
    recorder.RecordMacro(editor.get());
    QTest::keyClicks(editor.get(), QStringLiteral("ok"));
    editor.reset();
    // The editor is gone, yet the state holds until Stop, and the keys recorded so far still play.
    EXPECT_EQ(recorder.state(), TMacroRecorder::State::Recording);
    recorder.Stop();
    TZevrinSynEdit other;
    EXPECT_TRUE(recorder.PlaybackMacro(&other));
    EXPECT_EQ(text(other), QStringLiteral("ok"));
}

} // namespace
