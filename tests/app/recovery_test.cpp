// Recovery copies through the whole program: written after the quiet
// interval, gone after saving or closing without saving, written at once on
// SIGTERM, and offered and restored by the next start.

#include "dialog_answers.h"
#include "hex_editor.h"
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
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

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
        QFile::remove(zv::RecoveryStore::defaultFolder());
        // The fallback folder of the tests is theirs, not the machine's.
        ASSERT_TRUE(QDir().mkpath(fallbackRoot()));
        zv::RecoveryStore::setFallbackRoot(fallbackRoot());
        program = start();
    }
    void TearDown() override
    {
        program.reset();
        QFile::remove(zv::RecoveryStore::defaultFolder());
        QDir(zv::RecoveryStore::defaultFolder()).removeRecursively();
        zv::RecoveryStore::setFallbackRoot(QStringLiteral("/var/tmp"));
    }

    QString fallbackRoot() const { return dir.filePath("var-tmp"); }

    // A file where the data folder should be: no copy can go there.
    void blockDataFolder()
    {
        const QString folder = zv::RecoveryStore::defaultFolder();
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(QFileInfo(folder).absolutePath()));
        zvtest::writeBytes(folder, "no folder");
    }

    QStringList fallbackCopies()
    {
        program->Recovery().WaitForWrites();
        return QDir(zv::RecoveryStore::defaultFallbackFolder()).entryList({"*.zvr"}, QDir::Files);
    }

    // Accepts the start-up list and returns its rows.
    QStringList restoreLeftovers()
    {
        QStringList listed;
        dialogs.on<TwRecovery>([&listed](TwRecovery &dlg) {
            for (int i = 0; i < dlg.List()->count(); ++i)
                listed << dlg.List()->item(i)->text();
            return int(QDialog::Accepted);
        });
        program->Recovery().OfferLeftovers();
        return listed;
    }

    // Ends the program as a kill would leave it and starts it again.
    void restartAfterKill()
    {
        program->Recovery().Terminate();
        program.reset();
        program = start();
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

// A word every little while never lets the text rest for a whole interval;
// the copy must come anyway, one interval after the first word.
TEST_F(Recovery, SteadyTypingGetsACopyWithinTheInterval)
{
    program->Recovery().setIntervalMs(300);
    program->Files().LoadFile(path, false);
    for (int i = 0; i < 12; ++i) {
        type(QStringLiteral("w"));
        runEvents(100);
    }
    ASSERT_EQ(copies().size(), 1);
    const QByteArray copy = zvtest::readBytes(QDir(program->Recovery().store().folder()).filePath(copies().first()));
    EXPECT_TRUE(copy.contains("\n\nw")) << copy.constData();
}

#ifdef Q_OS_UNIX
TEST_F(Recovery, CopyThatTheDataFolderRefusesGoesToTheFallbackFolderAndIsFoundAtStart)
{
    blockDataFolder();
    program->Files().LoadFile(path, false);
    type(QStringLiteral("kept "));
    runEvents(600);
    ASSERT_EQ(fallbackCopies().size(), 1);
    const QString folder = zv::RecoveryStore::defaultFallbackFolder();
    EXPECT_EQ(QFileInfo(folder).absolutePath(), fallbackRoot());
    struct stat st{};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    ASSERT_EQ(::stat(QFile::encodeName(QDir(folder).filePath(fallbackCopies().first())).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_TRUE(program->Window().statusBar()->currentMessage().isEmpty());

    restartAfterKill();
    const QStringList listed = restoreLeftovers();
    ASSERT_EQ(listed.size(), 1);
    TEditorTabSheet *sheet = program->Files().CurrentEditSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->Filename(), path);
    EXPECT_TRUE(sheet->ContentChanged());
    EXPECT_EQ(sheet->Editor()->textBytes(), "kept old\n");
    EXPECT_EQ(zvtest::readBytes(path), "old\n");
}

// A fallback folder someone prepared as a link (to a folder they can read)
// is not used; the user learns once that the text is not protected.
TEST_F(Recovery, SymlinkedFallbackFolderIsRefusedAndTheStatusBarSaysSo)
{
    blockDataFolder();
    const QString target = dir.filePath("elsewhere");
    ASSERT_TRUE(QDir().mkpath(target));
    ASSERT_TRUE(QFile::link(target, zv::RecoveryStore::defaultFallbackFolder()));
    program->Files().LoadFile(path, false);
    type(QStringLiteral("secret "));
    runEvents(600);
    program->Recovery().WaitForWrites();
    runEvents(50);
    EXPECT_TRUE(QDir(target).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
    QStatusBar *bar = program->Window().statusBar();
    EXPECT_TRUE(bar->currentMessage().contains(QStringLiteral("Wiederherstellungskopie"))) << bar->currentMessage().toStdString();

    // Once, not at every further copy.
    bar->clearMessage();
    type(QStringLiteral("more "));
    runEvents(600);
    program->Recovery().WaitForWrites();
    runEvents(50);
    EXPECT_TRUE(bar->currentMessage().isEmpty());

    // A leftover put into the link's target is not offered either.
    zv::RecoveryStore planted(target, QString());
    zv::RecoveryCopy meta;
    meta.fileName = path;
    QString cause;
    ASSERT_TRUE(planted.write(QStringLiteral("1"), meta, "planted", &cause)) << cause.toStdString();
    EXPECT_TRUE(program->Recovery().store().leftovers().isEmpty());
}
#endif

// The hex view's copy holds the edits, not the file; the next start puts
// them back onto the same file.
TEST_F(Recovery, HexEditCopyIsRestoredOntoItsFile)
{
    const QByteArray big(200000, 'z');
    zvtest::writeBytes(path, big);
    program->Files().LoadFile(path, true);
    TEditorTabSheet *sheet = program->Files().CurrentEditSheet();
    ASSERT_TRUE(sheet && sheet->HexEdit());
    QTest::keyClicks(sheet->HexEditor(), QStringLiteral("41"));
    ASSERT_TRUE(sheet->ContentChanged());
    runEvents(600);
    ASSERT_EQ(copies().size(), 1);
    const QString copyFile = QDir(program->Recovery().store().folder()).filePath(copies().first());
    EXPECT_LT(QFileInfo(copyFile).size(), 1000);

    restartAfterKill();
    ASSERT_EQ(restoreLeftovers().size(), 1);
    sheet = program->Files().CurrentEditSheet();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->HexEdit());
    EXPECT_EQ(sheet->Filename(), path);
    EXPECT_TRUE(sheet->ContentChanged());
    EXPECT_EQ(sheet->HexEditor()->data(), "A" + big.mid(1));
    EXPECT_EQ(zvtest::readBytes(path), big);
    EXPECT_TRUE(program->Recovery().store().leftovers().isEmpty());
}

TEST_F(Recovery, HexEditCopyIsRefusedWhenTheFileChangedSince)
{
    zvtest::writeBytes(path, "0123456789");
    program->Files().LoadFile(path, true);
    TEditorTabSheet *sheet = program->Files().CurrentEditSheet();
    ASSERT_TRUE(sheet && sheet->HexEdit());
    QTest::keyClicks(sheet->HexEditor(), QStringLiteral("41"));
    program->Recovery().WriteAllNow();
    ASSERT_EQ(copies().size(), 1);

    restartAfterKill();
    zvtest::writeBytes(path, "9876543210 and more");
    QStringList errors;
    dialogs.on<TwZvMessage>([&errors](TwZvMessage &dlg) {
        errors << dlg.Headline();
        return int(mrOk);
    });
    ASSERT_EQ(restoreLeftovers().size(), 1);
    EXPECT_EQ(errors, QStringList{QStringLiteral("Die Bytes können nicht wiederhergestellt werden.")});
    for (TzvTabSheet *open : program->Files().Sheets()) {
        auto *edit = qobject_cast<TEditorTabSheet *>(open);
        EXPECT_FALSE(edit && edit->ContentChanged());
    }
    EXPECT_EQ(zvtest::readBytes(path), "9876543210 and more");
    // Kept for another try (or to be discarded by unticking it).
    EXPECT_EQ(program->Recovery().store().leftovers().size(), 1);
}
