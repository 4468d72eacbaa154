// Recovery copies through the whole program: written after the quiet
// interval, gone after saving or closing without saving, written at once on
// SIGTERM, and offered and restored by the next start.

#include "dialog_answers.h"
#include "test_util.h"
#include "zl_msgbx.h"
#include "zp_class.h"
#include "zp_program.h"
#include "zp_tabs.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>

namespace {
class Recovery : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("doc.txt");
        zvtest::writeBytes(path, "old\n");
        QDir(zv::RecoveryStore::defaultFolder()).removeRecursively();
        program = start();
    }
    void TearDown() override
    {
        program.reset();
        QDir(zv::RecoveryStore::defaultFolder()).removeRecursively();
    }

    std::unique_ptr<TZevrinProgram> start()
    {
        auto p = std::make_unique<TZevrinProgram>();
        p->Recovery().setIntervalMs(100);
        p->Recovery().quit = [this] { ++quits; };
        p->Window().show();
        return p;
    }

    void type(const QString &text)
    {
        program->Files().CurrentEditor()->setCaret(0, 0);
        QTest::keyClicks(program->Files().CurrentEditor(), text);
    }

    // The copies on disk, written or not yet.
    QStringList copies()
    {
        program->Recovery().WaitForWrites();
        return QDir(program->Recovery().store().folder()).entryList({"*.zvr"}, QDir::Files);
    }

    void runEvents(int ms)
    {
        QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    QTemporaryDir dir;
    QString path;
    DialogAnswers dialogs;
    std::unique_ptr<TZevrinProgram> program;
    int quits = 0;
};
} // namespace

TEST_F(Recovery, CopyFollowsTheQuietIntervalAndGoesWithTheSave)
{
    program->Files().LoadFile(path, false);
    type(QStringLiteral("new "));
    EXPECT_TRUE(copies().isEmpty()); // not before the interval
    runEvents(600);
    ASSERT_EQ(copies().size(), 1);
    const QByteArray copy = zvtest::readBytes(QDir(program->Recovery().store().folder()).filePath(copies().first()));
    EXPECT_TRUE(copy.endsWith("\n\nnew old\n"));
    EXPECT_TRUE(copy.contains("Datei=" + QFile::encodeName(path).toHex()));
    EXPECT_TRUE(copy.contains("Zeilenumbruch=LF"));
    EXPECT_EQ(zvtest::readBytes(path), "old\n");

    ASSERT_TRUE(program->Files().CurrentEditSheet()->SaveFile());
    runEvents(100);
    EXPECT_TRUE(copies().isEmpty());
}

TEST_F(Recovery, ClosingWithoutSavingRemovesTheCopy)
{
    program->Files().LoadFile(path, false);
    type(QStringLiteral("x"));
    program->Recovery().WriteAllNow();
    ASSERT_EQ(copies().size(), 1);
    dialogs.on<TwZvMessage>([](TwZvMessage &) { return mrNo; });
    program->Window().Action(QStringLiteral("acFileClose"))->trigger();
    runEvents(100);
    EXPECT_TRUE(copies().isEmpty());
    EXPECT_EQ(zvtest::readBytes(path), "old\n");
}

#ifdef Q_OS_UNIX
TEST_F(Recovery, TerminationSignalWritesEveryCopyAtOnceAndLeaves)
{
    program->Files().LoadFile(path, false);
    type(QStringLiteral("named "));
    program->Files().NewFile();
    type(QStringLiteral("untitled"));
    std::raise(SIGTERM);
    QDeadlineTimer deadline(5000);
    while (quits == 0 && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(copies().size(), 2); // without waiting for the interval
    EXPECT_TRUE(dialogs.seen().isEmpty()); // no questions
}
#endif

TEST_F(Recovery, LeftoversOfAnEndedSessionAreOfferedAndRestoredIntoChangedTabs)
{
    program->Files().LoadFile(path, false);
    type(QStringLiteral("named "));
    program->Files().NewFile();
    type(QStringLiteral("untitled"));
    // As after a kill: the copies stay and the session's lock is gone.
    program->Recovery().Terminate();
    program.reset();

    program = start();
    // The desktop opened the file again, unchanged: its tab takes the text.
    program->Files().LoadFile(path, false);
    QStringList listed;
    dialogs.on<TwRecovery>([&listed](TwRecovery &dlg) {
        for (int i = 0; i < dlg.List()->count(); ++i)
            listed << dlg.List()->item(i)->text();
        return int(QDialog::Accepted);
    });
    program->Recovery().OfferLeftovers();
    ASSERT_EQ(listed.size(), 2);
    EXPECT_TRUE(listed.join('|').contains(QDir::toNativeSeparators(path)));

    QList<TEditorTabSheet *> restored;
    for (TzvTabSheet *sheet : program->Files().Sheets()) {
        if (auto *edit = qobject_cast<TEditorTabSheet *>(sheet); edit && edit->ContentChanged())
            restored << edit;
    }
    ASSERT_EQ(restored.size(), 2);
    QStringList texts;
    for (TEditorTabSheet *sheet : restored)
        texts << QString::fromUtf8(sheet->Editor()->textBytes());
    EXPECT_TRUE(texts.contains(QStringLiteral("named old\n")));
    EXPECT_TRUE(texts.contains(QStringLiteral("untitled")));
    const auto named = std::find_if(restored.begin(), restored.end(),
                                    [this](TEditorTabSheet *s) { return s->Filename() == path; });
    ASSERT_NE(named, restored.end());
    EXPECT_EQ((*named)->lineBreak(), zv::LineBreakFormat::Unix);
    EXPECT_EQ(zvtest::readBytes(path), "old\n"); // nothing written over the file
    const QList<TzvTabSheet *> sheets = program->Files().Sheets();
    const auto tabsOfTheFile = std::count_if(sheets.begin(), sheets.end(),
                                             [this](TzvTabSheet *s) {
                                                 auto *edit = qobject_cast<TEditorTabSheet *>(s);
                                                 return edit && edit->Filename() == path;
                                             });
    EXPECT_EQ(tabsOfTheFile, 1);

    // The old copies are gone; the restored tabs have their own.
    EXPECT_TRUE(program->Recovery().store().leftovers().isEmpty());
    EXPECT_EQ(copies().size(), 2);
}
