// Leaving the program with a changed text: each question comes once, and
// the answer decides alone.

#include "dialog_answers.h"
#include "test_util.h"
#include "zl_msgbx.h"
#include "zp_class.h"
#include "zp_exit.h"
#include "zp_program.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// The fixture starts with one loaded file on disk as "old" and in the editor as "new old", so
// leaving has a change to ask about.
class Leaving : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("changed.txt");
        zvtest::writeBytes(path, "old\n");
        program = std::make_unique<TZevrinProgram>();
        program->Window().show();
        program->Files().LoadFile(path, false);
        // The caret goes to the very start, so the typed "new " comes before "old" and a save
        // gives "new old\n".
        program->Files().CurrentEditor()->setCaret(0, 0);
        QTest::keyClicks(program->Files().CurrentEditor(), QStringLiteral("new "));
        // The answer is read when the dialog comes up, not when the handler is registered, so a
        // test can still set it after SetUp().
        dialogs.on<TwZvMessage>([this](TwZvMessage &dlg) {
            asked << dlg.Headline();
            return answer;
        });
    }

    // Members are destroyed in reverse order: the program goes first, while its dialog answers,
    // its settings folder and the directory still exist.
    QTemporaryDir dir;
    zvtest::TemporaryHome home{dir}; // settings of its own
    QString path;
    DialogAnswers dialogs;
    std::unique_ptr<TZevrinProgram> program;
    QStringList asked;
    int answer = mrCancel;
};
} // namespace

TEST_F(Leaving, EachAnswerIsGivenOnce)
{
    struct Case
    {
        const char *how;
        int answer;
        bool closed;
        QByteArray fileAfter;
    };
    // Only Yes may change the file. No closes and leaves "old\n", Cancel leaves both the window
    // and the file as they were.
    const Case cases[] = {
        {"acTerminate", mrNo, true, "old\n"},
        {"acTerminate", mrYes, true, "new old\n"},
        {"acTerminate", mrCancel, false, "old\n"},
        {"close", mrNo, true, "old\n"},
        {"close", mrCancel, false, "old\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.how) + " answered " + std::to_string(c.answer));
        // The test framework has already run SetUp() once. Running it again writes the file back
        // to "old\n" and types the change anew, which a case after a Yes or a closed window needs;
        // the first pass simply replaces the program made before.
        SetUp();
        answer = c.answer;
        if (QByteArray(c.how) == "close")
            program->Window().close();
        else
            program->Window().Action(QStringLiteral("acTerminate"))->trigger();
        // Work that closing has put in the event queue is done before the questions and the window
        // are looked at.
        QApplication::processEvents();
        EXPECT_EQ(asked.size(), 1) << asked.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(program->Window().isVisible(), !c.closed);
        EXPECT_EQ(zvtest::readBytes(path), c.fileAfter);
        // Without this the second case would count two questions, its own and the one of the
        // first.
        asked.clear();
        dialogs.clear();
        program.reset();
    }
}

// Two changed texts, one never saved: the list comes once; a cancelled
// "Speichern unter" keeps the window and asks nothing more.
TEST_F(Leaving, CancelledSaveAsEndsTheExitWithoutAskingAgain)
{
    // The fixture's changed file is the first text; this new tab, which has no file name, is the
    // second.
    program->Window().Action(QStringLiteral("acFileNew"))->trigger();
    QTest::keyClicks(program->Files().CurrentEditor(), QStringLiteral("unsaved"));
    int lists = 0;
    int saveDialogs = 0;
    dialogs.on<TwSaveOpenBuffers>([&](TwSaveOpenBuffers &dlg) {
        ++lists;
        // Saving all includes the tab without a name, so the file dialog below has to ask for one,
        // and its rejection is the cancel under test.
        dlg.finish(TwSaveOpenBuffers::SaveAll);
        return int(QDialog::Accepted);
    });
    dialogs.on<QFileDialog>([&](QFileDialog &) {
        ++saveDialogs;
        return int(QDialog::Rejected);
    });
    program->Window().Action(QStringLiteral("acTerminate"))->trigger();
    QApplication::processEvents();
    EXPECT_EQ(lists, 1);
    EXPECT_EQ(saveDialogs, 1);
    // The handler from SetUp() still collects single questions, so an empty list shows that none
    // came besides the list of texts.
    EXPECT_TRUE(asked.isEmpty()) << asked.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(program->Window().isVisible());
}
