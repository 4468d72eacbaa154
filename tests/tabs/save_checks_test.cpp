// What a save checks before it writes: a file another program rewrote is
// not overwritten without asking, and a save that fails leaves the document
// exactly as it was.

#include "dialog_answers.h"
#include "durable_io.h"
#include "test_util.h"
#include "zl_msgbx.h"
#include "zp_class.h"
#include "zp_filecmds.h"
#include "zp_main.h"
#include "zp_syn.h"
#include "zp_tabs.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#endif

using zvtest::readBytes;
using zvtest::writeBytes;

namespace {
// Each test queues button results in answers, calls a save, then compares asked and texts with
// what the save should have shown. The handler installed in SetUp stands in for the user, so a
// save that opens a TwZvMessage gets its reply at once and the test goes on.
class SaveChecks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        module = std::make_unique<TdmEditModule>();
        window = std::make_unique<TwZevrinPadMain>();
        // The ini file comes from the window, so the module can be given it only once the window
        // exists.
        module->setIniFile(&window->IniFile());
        files = std::make_unique<TFileCommands>(*window);
        // Headline and text are recorded before the reply is picked, so a question nobody queued
        // an answer for still shows up in asked. With an empty queue the reply is mrCancel.
        dialogs.on<TwZvMessage>([this](TwZvMessage &dlg) {
            asked << dlg.Headline();
            texts << dlg.MessageText();
            if (answers.isEmpty())
                return int(mrCancel);
            const int answer = answers.takeFirst();
            // kEscape is no dialog result. The key press goes to the real dialog, and the result
            // the dialog sets itself is returned, so its own handling of Escape is tested too.
            if (answer != kEscape)
                return answer;
            QTest::keyClick(&dlg, Qt::Key_Escape);
            return dlg.result();
        });
    }

    void TearDown() override
    {
        // The file commands were built on *window, so they have to go before it.
        files.reset();
        window.reset();
        module.reset();
    }

    TEditorTabSheet *sheet() const { return files->CurrentEditSheet(); }
    void type(const QString &text) { files->CurrentEditor()->replaceSelectionBytes(text.toUtf8()); }

    static constexpr int kEscape = -1;
    QTemporaryDir dir;
    // Must stay below dir: members are initialised in the order of declaration, and home is built
    // from dir.
    zvtest::TemporaryHome home{dir};
    DialogAnswers dialogs;
    std::unique_ptr<TdmEditModule> module;
    std::unique_ptr<TwZevrinPadMain> window;
    std::unique_ptr<TFileCommands> files;
    QStringList asked;
    QStringList texts;
    QList<int> answers;
};

// Two ways another program can rewrite a file; each must be seen.
void rewriteOutside(const QString &path, int how)
{
    if (how == 0) { // appends: size and time change
        QFile f(path);
        // A failed ASSERT returns from this helper only. The calling test goes on, with the
        // failure recorded.
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(" and theirs");
        // Leaving the scope destroys f, which flushes and closes it, so the caller then reads the
        // complete "their and theirs".
        return;
    }
#ifdef Q_OS_UNIX
    // A new file of the same size and the very same time renamed over it:
    // only the inode tells.
    struct stat old{};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &old), 0);
    const QString temp = path + QStringLiteral(".new");
    // Five bytes, like the "their" the test wrote, so the size gives nothing away.
    writeBytes(temp, "THEIR");
    const struct timespec times[2] = {old.st_atim, old.st_mtim};
    // The times are copied after the write, since writing would set a new modification time.
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(temp).constData(), times, 0), 0);
    ASSERT_EQ(::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()), 0);
#endif
}
} // namespace

TEST_F(SaveChecks, FileRewrittenByAnotherProgramIsOverwrittenOnlyAfterYes)
{
    for (int how = 0; how < 2; ++how) {
        SCOPED_TRACE(how);
        const QString path = dir.filePath(QStringLiteral("shared%1.txt").arg(how));
        writeBytes(path, "their");
        files->LoadFile(path, false);
        // Typing at the very start turns "their" into "mine their", the text expected on disk
        // after the yes.
        files->CurrentEditor()->setCaret(0, 0);
        type(QStringLiteral("mine "));
        rewriteOutside(path, how);
        // Taken after the outside rewrite: "their and theirs" in the first round, "THEIR" in the
        // second. A refused save must leave exactly these bytes.
        const QByteArray theirs = readBytes(path);
        asked.clear();

        // The second refusal meets the same question again, which shows that saying no does not
        // make the outside version count as known.
        for (int refusal : {int(mrNo), kEscape}) {
            answers = {refusal};
            EXPECT_FALSE(files->SaveActive());
            EXPECT_EQ(asked, QStringList{"Datei wurde geändert."});
            EXPECT_EQ(readBytes(path), theirs);
            EXPECT_TRUE(sheet()->ContentChanged());
            asked.clear();
        }
        EXPECT_EQ(texts.last(), QStringLiteral("Die Datei „shared%1.txt“ wurde seit dem Laden von einem anderen "
                                               "Programm verändert. Soll sie trotzdem überschrieben werden?")
                                    .arg(how));

        // After a yes the document replaces the whole file. Nothing is merged, so the other
        // program's text is gone.
        answers = {mrYes};
        EXPECT_TRUE(files->SaveActive());
        EXPECT_EQ(readBytes(path), "mine their");
        EXPECT_FALSE(sheet()->ContentChanged());

        // The stamp of that save is the new one: the next save asks nothing.
        asked.clear();
        // Typing makes the document changed again. No answer is queued now, so a question would be
        // answered with mrCancel and the save would not go through.
        type(QStringLiteral("again "));
        EXPECT_TRUE(files->SaveActive());
        EXPECT_TRUE(asked.isEmpty()) << qPrintable(asked.join('|'));
    }
}

#ifdef Q_OS_UNIX
namespace {
// Called with the step about to run; a return of 0 lets it pass and an errno value makes it fail.
// Only writing fails here, as on a full disk.
int diskFull(zv::FileIoStep step)
{
    return step == zv::FileIoStep::Write ? ENOSPC : 0;
}
} // namespace

TEST_F(SaveChecks, FailedSaveKeepsTheEncodingTheUtf8QuestionChose)
{
    const QString path = dir.filePath(QStringLiteral("ansi.txt"));
    // A lone E9 byte at the end is not valid UTF-8, so the file loads as ANSI.
    writeBytes(path, "caf\xE9");
    files->LoadFile(path, false);
    ASSERT_EQ(sheet()->document().encoding(), zv::TextEncoding::Ansi);
    files->CurrentEditor()->setCaret(0, 4);
    // The arrow has no place in the file's ANSI encoding, and this is what makes the save ask
    // about UTF-8.
    type(QStringLiteral(" \u2192"));

    answers = {mrYes, mrOk}; // take UTF-8; the failure is reported
    zv::setFileIoFault(diskFull);
    EXPECT_FALSE(files->SaveActive());
    // The fault hook stays set until it is cleared, so it would also hit later saves.
    zv::setFileIoFault(nullptr);
    EXPECT_EQ(asked.size(), 2) << qPrintable(asked.join('|'));
    // UTF-8 was accepted, but nothing was written, so the document must be back at the encoding
    // the file on disk still has.
    EXPECT_EQ(sheet()->document().encoding(), zv::TextEncoding::Ansi);
    EXPECT_TRUE(sheet()->ContentChanged());
    EXPECT_EQ(readBytes(path), "caf\xE9");

    // The next save asks again, since the file is still ANSI.
    asked.clear();
    answers = {mrCancel};
    EXPECT_FALSE(files->SaveActive());
    EXPECT_EQ(asked, QStringList{"Die Datei kann nicht in ihrer Kodierung gespeichert werden."});
}
#endif
