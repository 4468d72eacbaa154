// Faults around a document's file, seen through the whole program: a save
// the system refuses keeps the text and its changed mark, and reloading a
// file that was deleted says so.

#include "dialog_answers.h"
#include "file_reader.h"
#include "hex_editor.h"
#include "test_util.h"
#include "zl_msgbx.h"
#include "zp_class.h"
#include "zp_program.h"
#include "zp_tabs.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

namespace {
// The document has 10000 bytes, more than the 4096 the size limit test allows, so writing it whole
// must run into that limit.
class FileFaults : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("doc.txt");
        zvtest::writeBytes(path, QByteArray(10000, 'a'));
        program = std::make_unique<TZevrinProgram>();
        program->Window().show();
        program->Files().LoadFile(path, false);
        // This answers OK and keeps the wording. Two tests below register their own handler for
        // the same dialog, because they have to answer Yes or No.
        dialogs.on<TwZvMessage>([this](TwZvMessage &dlg) {
            messages << dlg.Headline() + QLatin1Char('|') + dlg.MessageText();
            return int(mrOk);
        });
    }

    // The program is declared after the directory and the dialog answers, so it is destroyed
    // before them.
    QTemporaryDir dir;
    QString path;
    DialogAnswers dialogs;
    std::unique_ptr<TZevrinProgram> program;
    QStringList messages;
};
} // namespace

#ifdef Q_OS_UNIX
TEST_F(FileFaults, SaveBeyondTheFileSizeLimitKeepsTextAndChangedMark)
{
    TEditorTabSheet *sheet = program->Files().CurrentEditSheet();
    QTest::keyClicks(sheet->Editor(), QStringLiteral("neu"));
    ASSERT_TRUE(sheet->ContentChanged());
    // Taken after typing, so the comparison at the end covers the three new letters: 10003 bytes
    // in the editor against 10000 on disk.
    const QByteArray text = sheet->Editor()->textBytes();
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // Only the soft limit is lowered. A process without privileges may not raise its hard limit
    // again, so lowering that one would make the way back to the old value impossible. A write
    // past the limit fails with EFBIG if SIGXFSZ is ignored or handled; the signal's default
    // action would end the process.
    rlimit limit = old;
    limit.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // The result is kept and checked later, so that the old limit is back before a failing
    // assertion can leave the test. Otherwise later tests would run with 4096 bytes per file.
    const bool saved = sheet->SaveFile();
    ::setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(saved);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("Dateigrößenbeschränkung"))) << qPrintable(messages[0]);
    EXPECT_TRUE(sheet->ContentChanged());
    EXPECT_EQ(sheet->Editor()->textBytes(), text);
    // The old file must be complete, not cut off at 4096 bytes, so a refused save may not have
    // touched its contents.
    EXPECT_EQ(zvtest::readBytes(path), QByteArray(10000, 'a'));
}
#endif

TEST_F(FileFaults, ReloadingADeletedFileSaysSoAndKeepsTheText)
{
    // The file goes behind the program's back; the editor still holds its text when the reload is
    // triggered.
    ASSERT_TRUE(QFile::remove(path));
    program->Window().Action(QStringLiteral("acFileReload"))->trigger();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("existiert nicht mehr"))) << qPrintable(messages[0]);
    EXPECT_EQ(program->Files().CurrentEditSheet()->Editor()->textBytes(), QByteArray(10000, 'a'));
}

// A file over the size the text view may load is offered in the hex view,
// which reads it block by block; "Nein" leaves it closed.
TEST_F(FileFaults, FileTooBigForTheTextViewIsOfferedInTheHexView)
{
    program->Window().IniFile().WriteInteger(QStringLiteral("Options"), QStringLiteral("MaxFileSizeMB"), 1);
    const QString big = dir.filePath("big.bin");
    // 3 << 20 is 3145728 bytes, three times the limit of 1 MB set above. The one differing byte at
    // offset 1048576 shows later that the hex view reads the right place, since all the others are
    // alike.
    QByteArray bytes(3 << 20, 'x');
    bytes[1 << 20] = '\xfe';
    zvtest::writeBytes(big, bytes);

    // The first load is declined and the second accepted. There is no third answer, so the test
    // allows exactly two questions.
    QList<int> answers = {int(mrNo), int(mrYes)};
    dialogs.on<TwZvMessage>([&](TwZvMessage &dlg) {
        messages << dlg.Headline() + QLatin1Char('|') + dlg.MessageText();
        return answers.takeFirst();
    });
    // An empty tab is in front before the tabs are counted. The count must be the same at the end,
    // so the accepted file has to use this tab instead of opening another.
    program->Window().Action(QStringLiteral("acFileNew"))->trigger();
    const int tabsBefore = program->Window().pcEditorWidget()->count();
    program->Files().LoadFile(big, false);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Die Datei ist zu groß für die Textansicht.|")))
        << qPrintable(messages[0]);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("Hex-Ansicht"))) << qPrintable(messages[0]);
    EXPECT_FALSE(program->Files().CurrentEditSheet()->HexEdit());
    // After "Nein" the tab must still be unnamed, or a later save could go to the big file.
    EXPECT_TRUE(program->Files().CurrentEditSheet()->Filename().isEmpty());

    program->Files().LoadFile(big, false);
    ASSERT_EQ(messages.size(), 2);
    TEditorTabSheet *sheet = program->Files().CurrentEditSheet();
    ASSERT_TRUE(sheet->HexEdit());
    EXPECT_EQ(sheet->Filename(), big);
    EXPECT_EQ(sheet->HexEditor()->dataSize(), bytes.size());
    // The caller asks for one byte from the middle of the file, where an offset that is wrong by
    // one would give an 'x'.
    EXPECT_EQ(sheet->HexEditor()->buffer().read(1 << 20, 1), QByteArray("\xfe"));
    EXPECT_FALSE(sheet->ContentChanged());
    EXPECT_EQ(program->Window().pcEditorWidget()->count(), tabsBefore);
}

#ifdef Q_OS_UNIX
// The editor's positions are 32-bit: a text of 2 GiB or more, counted as the
// editor would hold it, goes to the hex view like a file over the size
// setting, even when the file itself is allowed. A sparse file of zeros
// (ASCII, one text byte each) keeps the disk free.
TEST_F(FileFaults, TextOfTwoGibibytesNeverReachesTheTextView)
{
    // This is 2147483649, two more than the largest signed 32-bit number. The cast comes before
    // the shift, because 2 << 30 does not fit into an int.
    const qint64 size = (qint64(2) << 30) + 1;
    // On a machine with less room the file could be turned away for lack of memory, and the test
    // would no longer show the limit of the text view.
    if (zv::safeLoadLimit() < size)
        GTEST_SKIP() << "the free memory does not allow a file of this size";
    const QString big = dir.filePath("sparse.txt");
    {
        // resize() sets the length without writing the zeros. The block closes the file before the
        // program opens it.
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(size));
    }
    dialogs.on<TwZvMessage>([&](TwZvMessage &dlg) {
        messages << dlg.Headline() + QLatin1Char('|') + dlg.MessageText();
        return int(mrYes);
    });
    // 4096 MB is well above the size of the file, so the size setting cannot be what sends it to
    // the hex view.
    program->Window().IniFile().WriteInteger(QStringLiteral("Options"), QStringLiteral("MaxFileSizeMB"), 4096);
    program->Window().Action(QStringLiteral("acFileNew"))->trigger();
    TEditorTabSheet *sheet = program->Files().CurrentEditSheet();
    qint64 longestText = 0;
    // Connected before the load, this remembers the longest text the editor held at any update.
    // Looking at the end alone would miss text that was put in and taken out again.
    QObject::connect(sheet->Editor(), &QsciScintillaBase::SCN_UPDATEUI, sheet,
                     [&] { longestText = qMax(longestText, sheet->Editor()->byteLength()); });
    program->Files().LoadFile(big, false);
    // The load may go on after LoadFile() returns. Waiting for events lets it proceed without a
    // busy loop; there is no time limit here.
    while (sheet->Loading())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Die Datei ist zu groß für die Textansicht.|")))
        << qPrintable(messages[0]);
    // 2048 MB is 2^31 bytes, the bound named in the message. The file is one byte over it.
    EXPECT_TRUE(messages[0].contains(QStringLiteral("Textansicht fasst Texte unter 2048 MB"))) << qPrintable(messages[0]);
    // The sheet that was connected above must still be the current one, or its empty editor would
    // prove nothing about this file.
    ASSERT_EQ(program->Files().CurrentEditSheet(), sheet);
    EXPECT_TRUE(sheet->HexEdit());
    EXPECT_EQ(sheet->HexEditor()->dataSize(), size);
    EXPECT_EQ(sheet->Editor()->byteLength(), 0);
    EXPECT_EQ(longestText, 0);
}
#endif
