// The script editor page and the keyboard macro commands in the whole
// program: command states, playback into a second tab, scripts against the
// active tab, messages, the page and its settings.

#include "dialog_answers.h"
#include "test_util.h"
#include "zp_class.h"
#include "zp_program.h"
#include "zp_scred.h"
#include "highlighter.h"

#include <QAction>
#include <QDockWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {
class ScriptCommands : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        dialogs.otherwise(QDialog::Rejected);
        program = std::make_unique<TZevrinProgram>();
        program->Window().show();
        // Shortcuts reach only the active window.
        program->Window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&program->Window()));
    }
    void TearDown() override { program.reset(); }

    QAction *action(const char *name) { return program->Window().Action(QLatin1String(name)); }
    void trigger(const char *name)
    {
        QAction *a = action(name);
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->isEnabled()) << name;
        a->trigger();
    }
    QString macroStates()
    {
        QString s;
        for (const char *name : {"acMacroRecord", "acMacroStop", "acMacroPlay"})
            s += action(name)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
    TZevrinSynEdit *editor() { return program->Files().CurrentEditor(); }
    QString text() { return QString::fromUtf8(editor()->textBytes()); }

    QTemporaryDir dir;
    zvtest::TemporaryHome home{dir}; // settings of its own
    DialogAnswers dialogs;
    std::unique_ptr<TZevrinProgram> program;
};
} // namespace

// record, stop, play
TEST_F(ScriptCommands, MacroStatesAtStartAfterARecordingAndInHexView)
{
    EXPECT_EQ(macroStates(), QStringLiteral("100"));
    trigger("acMacroRecord");
    EXPECT_EQ(macroStates(), QStringLiteral("010"));
    trigger("acMacroStop");
    EXPECT_EQ(macroStates(), QStringLiteral("101"));
    trigger("acViewHex");
    ASSERT_TRUE(program->Files().CurrentEditorInHexMode());
    EXPECT_EQ(macroStates(), QStringLiteral("000"));
    trigger("acViewHex");
    EXPECT_EQ(macroStates(), QStringLiteral("101"));
}

TEST_F(ScriptCommands, ARecordingGoesOnInAnotherTabAndPlaysIntoIt)
{
    TZevrinSynEdit *first = editor();
    first->setFocus();
    QTest::keyClick(first, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(program->Scripts().Recorder().state(), TMacroRecorder::State::Recording);
    QTest::keyClicks(first, QStringLiteral("hello"));

    program->Files().NewFile();
    ASSERT_NE(editor(), first);
    EXPECT_EQ(program->Scripts().Recorder().state(), TMacroRecorder::State::Recording);
    EXPECT_EQ(macroStates(), QStringLiteral("010"));
    editor()->setFocus();
    QTest::keyClick(editor(), Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(program->Scripts().Recorder().state(), TMacroRecorder::State::Stopped);

    QTest::keyClick(editor(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(text(), QStringLiteral("hello"));
    EXPECT_EQ(QString::fromUtf8(first->textBytes()), QStringLiteral("hello"));
}

TEST_F(ScriptCommands, TheDefaultScriptCopiesTheSelectionIntoANewTab)
{
    TzvDocumentTabs *tabs = program->Window().pcEditorWidget();
    editor()->setTextBytes("abc");
    editor()->selectRange(0, 0, 0, 3);
    editor()->setFocus();
    QTest::keyClick(editor(), Qt::Key_F9, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_TRUE(text() == QStringLiteral("abc\r\n") || text() == QStringLiteral("abc\n")) << qPrintable(text());
    editor()->undo();
    EXPECT_EQ(text(), QString());
}

TEST_F(ScriptCommands, ASyntaxErrorGoesToTheMessagesAndLeavesTheText)
{
    TwZevrinPadMain &w = program->Window();
    w.AddMessage(QStringLiteral("old"));
    editor()->setTextBytes("keep");
    program->Scripts().Frame().SetScriptText(QStringLiteral("begin\r\n  SetBuffer('x')\r\n  NewTab;\r\nend."));
    trigger("acScriptExecute");
    EXPECT_EQ(text(), QStringLiteral("keep"));
    const QStringList messages = w.messages();
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_FALSE(messages.contains(QStringLiteral("old")));
    EXPECT_FALSE(w.MultiPanel()->isHidden());
    auto *pages = w.findChild<QTabWidget *>(QStringLiteral("pcMessages"));
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->currentWidget(), w.Page(QStringLiteral("tsMessagesOutput")));
}

TEST_F(ScriptCommands, NewScriptShowsThePageAndCopyToTabGivesPascal)
{
    TwZevrinPadMain &w = program->Window();
    TfrScriptEditor &frame = program->Scripts().Frame();
    frame.SetScriptText(QStringLiteral("begin end."));
    trigger("acScriptNew");
    EXPECT_EQ(frame.ScriptText(), zvpascal::defaultScript());
    auto *pages = w.findChild<QTabWidget *>(QStringLiteral("pcMessages"));
    EXPECT_EQ(pages->currentWidget(), w.Page(QStringLiteral("tsScriptEditor")));
    ASSERT_NE(frame.Editor()->Highlighter(), nullptr);
    EXPECT_EQ(frame.Editor()->Highlighter()->componentName(), QStringLiteral("syPascal"));

    frame.findChild<QAction *>(QStringLiteral("acScriptCopyToTab"))->trigger();
    EXPECT_EQ(text(), zvpascal::defaultScript());
    ASSERT_NE(editor()->Highlighter(), nullptr);
    EXPECT_EQ(editor()->Highlighter()->componentName(), QStringLiteral("syPascal"));
    EXPECT_TRUE(program->Files().CurrentEditSheet()->ContentChanged());
}

TEST_F(ScriptCommands, TheHiddenToolbarStaysHiddenAfterRestart)
{
    QAction *toggle = program->Scripts().Frame().findChild<QAction *>(QStringLiteral("acToggleToolbar"));
    ASSERT_NE(toggle, nullptr);
    toggle->trigger();
    program->Window().close();
    program.reset();
    program = std::make_unique<TZevrinProgram>();
    EXPECT_TRUE(program->Scripts().Frame().Toolbar()->isHidden());
    EXPECT_FALSE(program->Scripts().Frame().findChild<QAction *>(QStringLiteral("acToggleToolbar"))->isChecked());
}

TEST_F(ScriptCommands, AFileBrowserTabDisablesTheMacroCommandsButTheRecordingGoesOn)
{
    TzvDocumentTabs *tabs = program->Window().pcEditorWidget();
    const int textTab = tabs->currentIndex();
    trigger("acMacroRecord");
    trigger("acFileNewFileManager");
    ASSERT_NE(tabs->currentIndex(), textTab);
    EXPECT_EQ(macroStates(), QStringLiteral("000"));
    EXPECT_EQ(program->Scripts().Recorder().state(), TMacroRecorder::State::Recording);
    tabs->setCurrentIndex(textTab);
    EXPECT_EQ(macroStates(), QStringLiteral("010"));
    trigger("acMacroStop");
    EXPECT_EQ(macroStates(), QStringLiteral("101"));
}
