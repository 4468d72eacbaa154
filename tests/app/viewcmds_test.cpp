// The editor's view commands and several carets, driven through the whole
// program offscreen: zoom per tab that a restart brings back through the
// desktop, visible blanks and line ends, folding, carets added by Ctrl+click,
// and commenting lines in and out.

#include "dialog_answers.h"
#include "test_util.h"
#include "zl_ini.h"
#include "zp_class.h"
#include "zp_doctabs.h"
#include "zp_program.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {
class ViewCommands : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        start();
    }

    void start()
    {
        program = std::make_unique<TZevrinProgram>();
        program->Window().show();
        QApplication::setActiveWindow(&program->Window());
    }

    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        zvtest::writeBytes(path, bytes);
        return path;
    }

    TZevrinSynEdit *open(const QString &path)
    {
        program->Files().LoadFile(path, false);
        TZevrinSynEdit *editor = program->Files().CurrentEditor();
        editor->setFocus();
        return editor;
    }

    QAction *action(const char *name) { return program->Window().Action(QLatin1String(name)); }
    void trigger(const char *name)
    {
        QAction *a = action(name);
        ASSERT_TRUE(a) << name;
        ASSERT_TRUE(a->isEnabled()) << name;
        a->trigger();
    }

    void ctrlClick(TZevrinSynEdit *editor, int line, int column)
    {
        const qint64 position = editor->positionFromLineIndex(line, column);
        const QPoint at = editor->pointOfPosition(position) + QPoint(1, editor->textHeight(line) / 2);
        QTest::mouseClick(editor->viewport(), Qt::LeftButton, Qt::ControlModifier, at);
    }

    QTemporaryDir dir;
    zvtest::TemporaryHome home{dir};
    DialogAnswers dialogs;
    std::unique_ptr<TZevrinProgram> program;
};
} // namespace

TEST_F(ViewCommands, ZoomIsPerTabAndComesBackAfterARestart)
{
    const QString zoomed = file("zoomed.txt", "text\n");
    const QString plain = file("plain.txt", "text\n");
    TZevrinSynEdit *a = open(zoomed);
    trigger("acViewZoomIn");
    trigger("acViewZoomIn");
    trigger("acViewZoomIn");
    QTest::keyClick(a, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(a->zoom(), 2);
    // The wheel with Ctrl zooms too.
    QWheelEvent wheel(QPointF(10, 10), a->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(a->viewport(), &wheel);
    EXPECT_EQ(a->zoom(), 3);
    TZevrinSynEdit *b = open(plain);
    EXPECT_EQ(b->zoom(), 0);
    EXPECT_EQ(a->zoom(), 3);
    // Ctrl+0 stays the bookmark, never a zoom.
    QTest::keyClick(b, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(b->zoom(), 0);

    const QString settingsFile = program->Window().IniFile().FileName();
    program.reset();
    const TzvIniFile settings(settingsFile, {});
    EXPECT_EQ(settings.ReadInteger("Tabs", "0_Zoom", 0), 3);
    EXPECT_FALSE(settings.ValueExists("Tabs", "1_Zoom")); // written only when not 0

    start();
    program->Window().ProcessParameters({});
    TzvDocumentTabs *tabs = program->Window().pcEditorWidget();
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        TEditorTabSheet *sheet = program->Files().CurrentEditSheet();
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->Editor()->zoom(), sheet->Filename() == zoomed ? 3 : 0) << qPrintable(sheet->Filename());
    }
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        if (program->Files().CurrentEditSheet()->Filename() == zoomed)
            break;
    }
    trigger("acViewZoomReset");
    EXPECT_EQ(program->Files().CurrentEditor()->zoom(), 0);
    // At the original size there is nothing to reset.
    EXPECT_FALSE(action("acViewZoomReset")->isEnabled());
}

TEST_F(ViewCommands, WhitespaceAndLineEndsFollowTheActiveTab)
{
    TZevrinSynEdit *a = open(file("a.txt", "a b\n"));
    trigger("acViewShowWhitespace");
    EXPECT_NE(a->whitespaceVisibility(), QsciScintilla::WsInvisible);
    EXPECT_TRUE(action("acViewShowWhitespace")->isChecked());
    trigger("acViewShowLineEnds");
    EXPECT_TRUE(a->eolVisibility());
    EXPECT_TRUE(action("acViewShowLineEnds")->isChecked());

    TZevrinSynEdit *b = open(file("b.txt", "c d\n"));
    EXPECT_EQ(b->whitespaceVisibility(), QsciScintilla::WsInvisible);
    EXPECT_FALSE(action("acViewShowWhitespace")->isChecked());
    EXPECT_FALSE(action("acViewShowLineEnds")->isChecked());
    program->Window().pcEditorWidget()->setCurrentIndex(0);
    EXPECT_TRUE(action("acViewShowWhitespace")->isChecked());
    trigger("acViewShowWhitespace");
    EXPECT_EQ(a->whitespaceVisibility(), QsciScintilla::WsInvisible);
}

TEST_F(ViewCommands, FoldingIsOffByDefaultAndFoldsBlocksWhenSwitchedOn)
{
    const QByteArray code = "int f()\n{\n  if (x) {\n    y();\n  }\n}\n\nint g()\n{\n  return 1;\n}\n";
    TZevrinSynEdit *editor = open(file("a.cpp", code));
    EXPECT_FALSE(editor->foldingShown());
    EXPECT_FALSE(action("acViewFoldAll")->isEnabled());

    program->Window().IniFile().WriteBool("Editor", "Folding", true);
    editor->UpdateSettings(&program->Window().IniFile());
    program->Window().UpdateItems();
    EXPECT_TRUE(editor->foldingShown());
    EXPECT_GT(editor->SendScintilla(QsciScintilla::SCI_GETMARGINWIDTHN, 2), 0);
    trigger("acViewFoldAll");
    EXPECT_FALSE(editor->SendScintilla(QsciScintilla::SCI_GETLINEVISIBLE, 3));
    EXPECT_TRUE(editor->SendScintilla(QsciScintilla::SCI_GETLINEVISIBLE, 7));
    trigger("acViewUnfoldAll");
    EXPECT_TRUE(editor->SendScintilla(QsciScintilla::SCI_GETLINEVISIBLE, 3));

    // Switching folding off never leaves lines hidden without a margin.
    trigger("acViewFoldAll");
    program->Window().IniFile().WriteBool("Editor", "Folding", false);
    editor->UpdateSettings(&program->Window().IniFile());
    EXPECT_FALSE(editor->foldingShown());
    EXPECT_EQ(editor->SendScintilla(QsciScintilla::SCI_GETMARGINWIDTHN, 2), 0);
    for (int line = 0; line < editor->lineCount(); ++line)
        EXPECT_TRUE(editor->SendScintilla(QsciScintilla::SCI_GETLINEVISIBLE, line)) << line;

    // Plain text has nothing to fold.
    program->Window().IniFile().WriteBool("Editor", "Folding", true);
    TZevrinSynEdit *text = open(file("b.log", "a\n  b\n"));
    EXPECT_FALSE(text->foldingShown());
    EXPECT_FALSE(action("acViewFoldAll")->isEnabled());
}

TEST_F(ViewCommands, CtrlClickAddsCaretsThatTypeDeleteAndPasteAsOneStep)
{
    TZevrinSynEdit *editor = open(file("a.txt", "one\ntwo\nthree\n"));
    editor->setCaret(0, 0);
    ctrlClick(editor, 1, 0);
    ctrlClick(editor, 2, 0);
    ASSERT_EQ(editor->caretCount(), 3);
    QTest::keyClicks(editor, QStringLiteral("> "));
    EXPECT_EQ(editor->textBytes(), QByteArray("> one\n> two\n> three\n"));
    QTest::keyClick(editor, Qt::Key_Backspace);
    EXPECT_EQ(editor->textBytes(), QByteArray(">one\n>two\n>three\n"));
    QApplication::clipboard()->setText(QStringLiteral("#"));
    trigger("acEditPaste");
    EXPECT_EQ(editor->textBytes(), QByteArray(">#one\n>#two\n>#three\n"));

    editor->undo();
    EXPECT_EQ(editor->textBytes(), QByteArray(">one\n>two\n>three\n"));
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(editor->caretCount(), 1);
    QTest::keyClicks(editor, QStringLiteral("x"));
    EXPECT_EQ(editor->textBytes().count('x'), 1);
}

TEST_F(ViewCommands, ColumnModeDragsStillMakeARectangleWithSeveralCaretsOn)
{
    TZevrinSynEdit *editor = open(file("a.txt", "abcd\nefgh\nijkl\n"));
    trigger("acEditSelectionColumn");
    const QPoint from = editor->pointOfPosition(editor->positionFromLineIndex(0, 1)) + QPoint(1, 3);
    const QPoint to = editor->pointOfPosition(editor->positionFromLineIndex(2, 3)) + QPoint(1, 3);
    QTest::mousePress(editor->viewport(), Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent move(QEvent::MouseMove, to, editor->viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(editor->viewport(), &move);
    QTest::mouseRelease(editor->viewport(), Qt::LeftButton, Qt::NoModifier, to);
    EXPECT_EQ(editor->columnBlockRanges().size(), 3);
}

TEST_F(ViewCommands, CommentingLinesTogglesWithTheHighlightersMarksAsOneStep)
{
    const QByteArray code = "int f()\n{\n    return 1;\n}\n";
    TZevrinSynEdit *editor = open(file("a.cpp", code));
    ASSERT_TRUE(action("acFormatToggleComment")->isEnabled());
    editor->selectRange(1, 0, 3, 0);
    QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(editor->textBytes(), QByteArray("int f()\n// {\n//     return 1;\n}\n"));
    // The commented lines stay selected, so the same key takes them back.
    QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(editor->textBytes(), code);
    editor->undo();
    EXPECT_EQ(editor->textBytes(), QByteArray("int f()\n// {\n//     return 1;\n}\n"));
    editor->undo();
    EXPECT_EQ(editor->textBytes(), code);

    // Python's mark, on the caret's line.
    TZevrinSynEdit *script = open(file("a.py", "x = 1\n"));
    script->setCaret(0, 2);
    trigger("acFormatToggleComment");
    EXPECT_EQ(script->textBytes(), QByteArray("# x = 1\n"));

    // Plain text has no marks: the command is off.
    open(file("b.log", "plain\n"));
    EXPECT_FALSE(action("acFormatToggleComment")->isEnabled());
}
