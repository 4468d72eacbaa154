// Saves under faults: a kill at every step, a file-size limit, a full disk,
// unwritable files and folders, long names, attributes that must survive.

#include "document_file.h"
#include "durable_io.h"
#include "file_reader.h"
#include "interrupted_saves.h"
#include "safe_file_writer.h"

#include "test_util.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <linux/fs.h>
#endif

using namespace zv;
using zvtest::readBytes;
using zvtest::writeBytes;

namespace {
// Each test compares the target's folder with an exact list of names, so whatever a save leaves
// behind counts as a failure. That is why content files and records live in a second temporary
// folder.
class CrashSafeSaveTest : public ::testing::Test
{
protected:
    // The records folder is a process-wide setting. Pointing it at a folder of this test means
    // findInterruptedSaves() sees no records of other tests or of a real user.
    void SetUp() override
    {
        QDir().mkpath(records());
        setInterruptedSavesFolder(records());
    }
    // The setting outlives the fixture, while the folder is deleted with `side`; without this the
    // next user of the setting would get a path that is gone.
    void TearDown() override { setInterruptedSavesFolder(QString()); }

    QTemporaryDir dir;
    QTemporaryDir side; // content files and records, apart from the target's folder
    QString path(const QString &name) const { return dir.filePath(name); }
    QString records() const { return side.filePath(QStringLiteral("records")); }
    // Hidden and system entries are listed too, so a leftover with a leading dot cannot slip
    // through. Folders are left out, and sorting by name makes the result comparable with a
    // literal list.
    QStringList entries(const QString &folder) const
    {
        return QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
    }
};

// Distinct patterns, so a mixture of old and new is never mistaken for either.
QByteArray pattern(const char *unit, qint64 size)
{
    QByteArray bytes;
    bytes.reserve(size);
    // Appends whole units until the size is reached or passed, then cuts: unit "old-" and size 10
    // give 12 bytes, cut to "old-old-ol". The unit must not be empty, or the loop would not end.
    while (bytes.size() < size)
        bytes += unit;
    bytes.truncate(size);
    return bytes;
}

// What is left of one helper process. The exit code means something only if `crashed` is false.
struct HelperRun
{
    bool crashed = false;
    int exitCode = -1;
    QString output;
};

// Saves in a process of its own, because a kill or a resource limit would otherwise hit the test
// program itself.
HelperRun runHelper(const QStringList &args)
{
    QProcess helper;
    helper.start(QStringLiteral(ZV_SAVE_HELPER), args);
    HelperRun run;
    // A helper that hangs for 30 seconds is killed and then shows up as crashed. The second wait
    // collects it, so that status and output are final when they are read below.
    if (!helper.waitForFinished(30000)) {
        helper.kill();
        helper.waitForFinished();
    }
    run.crashed = helper.exitStatus() == QProcess::CrashExit;
    run.exitCode = helper.exitCode();
    run.output = QString::fromUtf8(helper.readAllStandardOutput());
    return run;
}
} // namespace

#ifdef Q_OS_UNIX
// Repeats one save from the same starting state and has it killed one step later each round, until
// a round gets through. After each kill the target must be wholly old or wholly new, or the old
// content must be on offer and restorable.
TEST_F(CrashSafeSaveTest, KillAtEveryStepLeavesOldOrNewOrAnOfferedCopy)
{
    const struct
    {
        const char *name;
        bool hardLink; // forces the in-place road
        qint64 oldSize;
        qint64 newSize;
    } cases[] = {
        {"in place, growing", true, 2500000, 3500000},
        {"in place, shrinking", true, 3500000, 1500000},
        {"rename", false, 2500000, 3500000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray oldBytes = pattern("old-", c.oldSize);
        const QByteArray newBytes = pattern("NEW!", c.newSize);
        const QString content = side.filePath(QStringLiteral("content"));
        writeBytes(content, newBytes);
        const QString target = path(QStringLiteral("doc.txt"));
        int offered = 0;
        bool completed = false;
        int killAt = 0;
        // The limit of 100 ends the loop if no round ever completes. The counter also advances
        // after the completed round, so it ends as the number of rounds, not as the last step.
        for (; killAt < 100 && !completed; ++killAt) {
            SCOPED_TRACE(killAt);
            // The last round's files have to go: link() fails if other.txt still exists, and a
            // leftover would be blamed on the wrong step.
            for (const QString &name : entries(dir.path()))
                QFile::remove(path(name));
            writeBytes(target, oldBytes);
            if (c.hardLink) {
                ASSERT_EQ(::link(QFile::encodeName(target).constData(),
                                 QFile::encodeName(path(QStringLiteral("other.txt"))).constData()),
                          0);
            }
            // The helper does not share this process's settings, so it is handed the records
            // folder along with the step at which it dies.
            const HelperRun run = runHelper({QStringLiteral("save"), target, content, records(), QString::number(killAt)});
            completed = !run.crashed;
            if (completed) {
                ASSERT_EQ(run.exitCode, 0) << qPrintable(run.output);
            }

            // The target is read before the search for interrupted saves, since that call also
            // tidies up; this way the bytes are those the kill left.
            const QByteArray after = readBytes(target);
            const QList<InterruptedSave> pending = findInterruptedSaves();
            if (after == oldBytes || after == newBytes) {
                // With a whole file in place there is nothing to decide, so no copy may be offered
                // even if the kill came between finishing the content and removing the record.
                EXPECT_TRUE(pending.isEmpty());
            } else {
                ASSERT_TRUE(c.hardLink) << "the rename road never leaves a mixture";
                ASSERT_EQ(pending.size(), 1);
                EXPECT_EQ(pending[0].target, target);
                // A mixture shows that overwriting had begun, and it may begin only once the copy
                // is complete. So the copy must hold all of the old content here, not a part.
                EXPECT_EQ(readBytes(pending[0].copy), oldBytes);
                QString error;
                ASSERT_TRUE(restoreInterruptedSave(pending[0], &error)) << qPrintable(error);
                EXPECT_EQ(readBytes(target), oldBytes);
                ++offered;
            }
            EXPECT_TRUE(findInterruptedSaves().isEmpty());
            EXPECT_TRUE(entries(records()).isEmpty()) << qPrintable(entries(records()).join(' '));
            if (c.hardLink) {
                // Copies and records are gone; the link still shares the content.
                EXPECT_EQ(entries(dir.path()), QStringList({"doc.txt", "other.txt"}));
                // Restoring has to write into the existing file. Putting a new file under the name
                // doc.txt would leave the mixture in other.txt.
                EXPECT_EQ(readBytes(path(QStringLiteral("other.txt"))), readBytes(target));
            }
        }
        EXPECT_TRUE(completed);
        EXPECT_EQ(readBytes(target), newBytes);
        // Guards against steps that vanish unnoticed. In place, more than 8 rounds means at least
        // 9, of which the last completed, so at least 8 different kills were tried; for the rename
        // it is at least 3.
        EXPECT_GT(killAt, c.hardLink ? 8 : 3);
        if (c.hardLink) {
            // Without one real mixture the restore branch above would never have run, and the test
            // would pass without proving it.
            EXPECT_GT(offered, 0);
        }
    }
}

namespace {
// Links the two hooks: the step observer stores the name here, and the fault function reads it to
// tell one sync from another. Only the pointer is kept, so a step name must stay valid until the
// next step.
const char *g_lastStep = "";

void rememberStep(const char *step)
{
    g_lastStep = step;
}

// Fails the fsync that follows the copying of the old content.
int failSyncOfTheCopy(FileIoStep step)
{
    // A fault function returns the errno with which the operation is to fail, or 0 to let it run.
    // Syncs that follow a different step therefore pass.
    return step == FileIoStep::Sync && std::strcmp(g_lastStep, "copy-chunk") == 0 ? EIO : 0;
}
} // namespace

// The old content may be overwritten only after its copy has reached the disk. If the sync of the
// copy fails, the save has to stop while the target is still untouched.
TEST_F(CrashSafeSaveTest, FailedSyncOfTheSafetyCopyRefusesTheInPlaceSave)
{
    const QString target = path(QStringLiteral("doc.txt"));
    writeBytes(target, "old content");
    // A second name for the file forces the in-place road.
    ASSERT_EQ(::link(QFile::encodeName(target).constData(), QFile::encodeName(path(QStringLiteral("other.txt"))).constData()), 0);
    // Clears a name left by an earlier save, which could make the first sync of this one fail.
    g_lastStep = "";
    setSaveStepObserver(rememberStep);
    setFileIoFault(failSyncOfTheCopy);
    QString error;
    const bool saved = writeFileSafely(target, "new content", &error);
    // Both hooks are global, so they are removed before anything is checked; otherwise they would
    // reach into the following tests.
    setFileIoFault(nullptr);
    setSaveStepObserver(nullptr);
    EXPECT_FALSE(saved);
    // The message needs both halves: what failed, here the safety copy, and the cause, here the
    // text for EIO.
    EXPECT_TRUE(error.contains(QStringLiteral("Sicherungskopie"))) << qPrintable(error);
    EXPECT_TRUE(error.contains(QStringLiteral("Ein- oder Ausgabefehler"))) << qPrintable(error);
    EXPECT_EQ(readBytes(target), "old content");
    // The copy that could not be synced must be deleted again, and so must its record.
    EXPECT_EQ(entries(dir.path()), QStringList({"doc.txt", "other.txt"}));
    EXPECT_TRUE(entries(records()).isEmpty());
}

// Tidying up goes by the records a save wrote, not by the look of a file name. A user's file with
// a similar name must survive it.
TEST_F(CrashSafeSaveTest, OnlyJournalledTemporaryFilesAreRemovedAfterACrash)
{
    const QString target = path(QStringLiteral("doc.txt"));
    writeBytes(target, "old");
    const QString content = side.filePath(QStringLiteral("content"));
    writeBytes(content, "new content");
    // Killed once the temporary file is written, before the rename.
    const HelperRun run = runHelper({QStringLiteral("save"), target, content, records(), QStringLiteral("1")});
    ASSERT_TRUE(run.crashed) << qPrintable(run.output);
    // The target and one temporary file. This proves that the kill really left something to
    // remove.
    ASSERT_EQ(entries(dir.path()).size(), 2) << qPrintable(entries(dir.path()).join(' '));
    // A file of the user's that merely looks like one of ours.
    writeBytes(path(QStringLiteral("doc.txt.abcdef")), "the user's");

    // Nothing is offered because the target still holds its whole old content. The same call
    // removes the recorded temporary file, which the next line checks.
    EXPECT_TRUE(findInterruptedSaves().isEmpty());
    EXPECT_EQ(entries(dir.path()), QStringList({"doc.txt", "doc.txt.abcdef"}));
    EXPECT_EQ(readBytes(target), "old");
    EXPECT_TRUE(entries(records()).isEmpty());
}

// SIGXFSZ by default ends a process that writes past its file-size limit. When the signal is not
// fatal, the write fails with EFBIG instead, and the save can report that and keep the old file.
TEST_F(CrashSafeSaveTest, FileSizeLimitFailsTheSaveInsteadOfEndingTheProgram)
{
    writeBytes(path("doc.txt"), "old content");
    const HelperRun run = runHelper({QStringLiteral("xfsz"), path("doc.txt"), QStringLiteral("4096"), QStringLiteral("100000")});
    ASSERT_FALSE(run.crashed) << "SIGXFSZ ended the program";
    EXPECT_EQ(run.exitCode, 0) << qPrintable(run.output);
    EXPECT_TRUE(run.output.contains(QStringLiteral("Dateigrößenbeschränkung"))) << qPrintable(run.output);
    EXPECT_EQ(readBytes(path("doc.txt")), "old content");
    EXPECT_EQ(entries(dir.path()), QStringList({"doc.txt"}));
}

TEST_F(CrashSafeSaveTest, FullDiskSaysSoAndKeepsTheOldFile)
{
    const HelperRun run = runHelper({QStringLiteral("fulldisk"), records()});
    // Exit code 77 is the helper's way of saying that it could not set up its file system. It has
    // to be looked at first, since the check for 0 below would count it as a failure.
    if (run.exitCode == 77)
        GTEST_SKIP() << "no tmpfs in a namespace of our own: " << qPrintable(run.output);
    ASSERT_FALSE(run.crashed);
    EXPECT_EQ(run.exitCode, 0) << qPrintable(run.output);
    EXPECT_TRUE(run.output.contains(QStringLiteral("nicht genug freier Speicherplatz"))) << qPrintable(run.output);
    EXPECT_FALSE(run.output.contains(QStringLiteral("Unbekannt")));
}

TEST_F(CrashSafeSaveTest, FullFileSystemPutsTheSafetyCopyIntoTheCacheAndTakesNoBlocksOnFailure)
{
    // The third argument places the cache inside `side`, so a safety copy that was put there and
    // not removed shows up in the last check.
    const HelperRun run = runHelper({QStringLiteral("fullcopy"), records(), side.filePath(QStringLiteral("cache"))});
    if (run.exitCode == 77)
        GTEST_SKIP() << "no tmpfs in a namespace of our own: " << qPrintable(run.output);
    ASSERT_FALSE(run.crashed);
    EXPECT_EQ(run.exitCode, 0) << qPrintable(run.output);
    EXPECT_TRUE(entries(records()).isEmpty());
    EXPECT_TRUE(entries(side.filePath(QStringLiteral("cache/zevrin/zevrinPad3/Sicherungen"))).isEmpty());
}

namespace {
// Only writing is refused; the other steps go through. The save thus gets as far as the content
// and then meets EPERM, an error that does not reveal its reason.
int refuseWrites(FileIoStep step)
{
    return step == FileIoStep::Write ? EPERM : 0;
}

// The attribute bits the save is to see. Feeding them in through a hook lets the test run without
// superuser rights or a file system that supports them.
unsigned g_flags = 0;

// Ignores the path, so every file seems to carry the same bits. Returning true says that they
// could be read.
bool flagsOfTheTest(const QString &, unsigned *flags)
{
    *flags = g_flags;
    return true;
}
} // namespace

// Both cases fail with the same EPERM, and only the file's attributes tell them apart: with bit
// 0x20 the message names the append-only attribute, with 0 it falls back to missing write
// permission.
TEST_F(CrashSafeSaveTest, RefusalByTheAppendOnlyAttributeIsNamed)
{
    const QString target = path(QStringLiteral("log.txt"));
    const struct
    {
        unsigned flags;
        const char *words;
    } cases[] = {
        {0x20 /* FS_APPEND_FL */, "Attribut „nur anhängen“ (chattr +a)"},
        {0, "Keine Schreibberechtigung für die Datei"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.words);
        writeBytes(target, "old");
        g_flags = c.flags;
        setFileFlagReader(flagsOfTheTest);
        setFileIoFault(refuseWrites);
        QString error;
        EXPECT_FALSE(writeFileSafely(target, "new", &error));
        setFileIoFault(nullptr);
        setFileFlagReader(nullptr);
        EXPECT_TRUE(error.contains(QDir::toNativeSeparators(target))) << qPrintable(error);
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.words))) << qPrintable(error);
        // The refusal concerns the file itself, so a hint at the folder would send the user to the
        // wrong permissions.
        EXPECT_FALSE(error.contains(QStringLiteral("Ordner"))) << qPrintable(error);
        EXPECT_EQ(readBytes(target), "old");
        EXPECT_EQ(entries(dir.path()), QStringList({"log.txt"}));
    }
}

#ifdef Q_OS_LINUX
TEST_F(CrashSafeSaveTest, RealAppendOnlyFileIsNamedAndKept)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can set the append-only attribute";
    const QString target = path(QStringLiteral("log.txt"));
    writeBytes(target, "old");
    const QByteArray name = QFile::encodeName(target);
    // Opened before the attribute is set and kept open, because the same descriptor is needed to
    // take the attribute away again.
    const int fd = ::open(name.constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    int flags = 0;
    // The bits are read first and only one is added, so the file's other attributes stay. The &&
    // keeps the second call from running with bits that could not be read.
    const bool set = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0
                     && (flags |= FS_APPEND_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
    if (!set) {
        ::close(fd);
        GTEST_SKIP() << "this file system or container does not set the attribute";
    }
    QString error;
    EXPECT_FALSE(writeFileSafely(target, "new", &error));
    // Removed before the checks: an append-only file cannot be deleted, and the temporary folder
    // could not be cleaned up.
    flags &= ~FS_APPEND_FL;
    ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    ::close(fd);
    EXPECT_TRUE(error.contains(QStringLiteral("nur anhängen"))) << qPrintable(error);
    EXPECT_EQ(readBytes(target), "old");
    EXPECT_EQ(entries(dir.path()), QStringList({"log.txt"}));
}
#endif

TEST_F(CrashSafeSaveTest, NameWithoutRoomForATemporaryNameStillSaves)
{
    // File names commonly end at 255 bytes. A temporary name adds a suffix such as ".abcdef", and
    // 250 + 7 = 257 is too long, so the save must manage without a longer name beside the file.
    const QString name = QString(246, u'n') + QStringLiteral(".txt"); // 250 bytes
    DocumentFile doc;
    ASSERT_TRUE(doc.SaveFileAs(path(name), "first").ok);
    // The first save created the file; this one has old content to replace, which is where a
    // temporary file or a copy would be wanted.
    SaveResult again = doc.SaveFile("second");
    ASSERT_TRUE(again.ok) << qPrintable(again.error);
    EXPECT_EQ(readBytes(path(name)), "second");
    EXPECT_EQ(entries(dir.path()), QStringList({name}));
}

// A rename puts a new file under the old name. Mode, group and extended attributes belong to the
// file and not to the name, so they are lost unless the save carries them over.
TEST_F(CrashSafeSaveTest, ModeGroupAndExtendedAttributesSurviveTheRename)
{
    const QString file = path("attr.txt");
    writeBytes(file, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0640), 0);
    const QByteArray name = QFile::encodeName(file);
    // Stores 4 bytes without a closing zero. The zeroed buffer below supplies it, so the value can
    // be compared as a string.
    if (::setxattr(name.constData(), "user.zvtest", "kept", 4, 0) != 0)
        GTEST_SKIP() << "no user attributes on this file system";
    struct stat before{};
    ::stat(name.constData(), &before);
    QString error;
    ASSERT_TRUE(writeFileSafely(file, "new", &error)) << qPrintable(error);
    struct stat after{};
    ::stat(name.constData(), &after);
    EXPECT_NE(after.st_ino, before.st_ino); // the rename road was taken
    // st_mode also holds the file type: 0100640 & 07777 leaves 0640.
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(after.st_gid, before.st_gid);
    char value[16] = {};
    EXPECT_EQ(::getxattr(name.constData(), "user.zvtest", value, sizeof value), 4);
    EXPECT_STREQ(value, "kept");
    EXPECT_EQ(entries(dir.path()), QStringList({"attr.txt"}));
}

TEST_F(CrashSafeSaveTest, UnwritableFileOrFolderSaysSoWithoutStrayCopies)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/Sicherungen");
    // This cache folder is not part of the fixture, so copies from earlier runs are cleared to
    // make the empty listing at the end mean something.
    QDir(cache).removeRecursively();

    // A read-only file in a writable folder.
    writeBytes(path("ro.txt"), "old");
    ::chmod(QFile::encodeName(path("ro.txt")).constData(), 0444);
    QString error;
    // The folder is writable, so a rename could replace the file despite its mode. The save has to
    // respect the read-only mode all the same.
    EXPECT_FALSE(writeFileSafely(path("ro.txt"), "new", &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Keine Schreibberechtigung für die Datei"))) << qPrintable(error);
    // Nothing was overwritten, so the message must not point the user to a copy of the old
    // content.
    EXPECT_FALSE(error.contains(QStringLiteral("alte Inhalt liegt")));

    // A new file in a folder that refuses it.
    const QString locked = path("locked");
    QDir().mkpath(locked);
    writeBytes(locked + "/rw.txt", "old");
    ::chmod(QFile::encodeName(locked).constData(), 0555);
    // Creating a name needs write permission for the folder, so here the folder is named and not
    // the file.
    EXPECT_FALSE(writeFileSafely(locked + "/new.txt", "x", &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Keine Schreibberechtigung für den Ordner"))) << qPrintable(error);

    // A writable file there is written in place with its copy in the cache.
    ASSERT_TRUE(writeFileSafely(locked + "/rw.txt", "new", &error)) << qPrintable(error);
    EXPECT_EQ(readBytes(locked + "/rw.txt"), "new");
    ::chmod(QFile::encodeName(locked).constData(), 0755);
    // Listed after the folder's mode is back at 0755, which the temporary folder also needs in
    // order to delete its contents.
    EXPECT_EQ(entries(locked), QStringList({"rw.txt"}));
    EXPECT_TRUE(entries(cache).isEmpty());
    EXPECT_TRUE(entries(records()).isEmpty());
}

TEST_F(CrashSafeSaveTest, RecordsThatNeedNobodyAreTidiedAway)
{
    // An intent record: the target was never touched.
    writeBytes(path("a.txt"), "content");
    writeBytes(path("a.txt.sicherung-abcdef"), "cont");
    // `complete` keeps its default, which marks the copy as unfinished. The half-written "cont" is
    // worthless while the target is whole, so both copy and record can go without asking.
    SaveRecord intent;
    intent.target = path("a.txt");
    intent.copy = path("a.txt.sicherung-abcdef");
    QString cause;
    ASSERT_TRUE(intent.write(&cause)) << qPrintable(cause);
    EXPECT_TRUE(findInterruptedSaves().isEmpty());
    EXPECT_EQ(entries(dir.path()), QStringList({"a.txt"}));
    EXPECT_TRUE(entries(records()).isEmpty());

    // A complete record with a damaged target is offered until decided.
    writeBytes(path("b.txt"), "NEWold");
    writeBytes(path("b.copy"), "oldold");
    SaveRecord complete;
    complete.target = path("b.txt");
    complete.copy = path("b.copy");
    complete.complete = true;
    // "NEWold" is what a stop after writing 3 new bytes over "oldold" leaves. It has 6 bytes, not
    // the new size of 3, and its hash is not that of the old content, so it counts as neither.
    complete.oldSize = 6;
    complete.oldHash = contentHash("oldold");
    complete.newSize = 3;
    complete.newHash = contentHash("NEW");
    ASSERT_TRUE(complete.write(&cause));
    ASSERT_EQ(findInterruptedSaves().size(), 1);
    // Asked twice on purpose: looking must not use up the offer, which stands until the user
    // restores or discards.
    ASSERT_EQ(findInterruptedSaves().size(), 1);
    // Discarding deletes the copy and the record but leaves the target as it is, mixture included.
    discardInterruptedSave(findInterruptedSaves().first());
    EXPECT_EQ(readBytes(path("b.txt")), "NEWold");
    EXPECT_FALSE(QFile::exists(path("b.copy")));
    EXPECT_TRUE(entries(records()).isEmpty());
}

// The flag tells whether the error arose at the folder or at the file. The two EACCES rows show
// that the same errno then gets a different text.
TEST_F(CrashSafeSaveTest, ErrorsAreNamedInGerman)
{
    const struct
    {
        int error;
        bool folder;
        const char *words;
    } cases[] = {
        {ENOSPC, false, "nicht genug freier Speicherplatz"},
        {EDQUOT, false, "Speicherkontingent"},
        {EFBIG, false, "Dateigrößenbeschränkung"},
        {EACCES, false, "Keine Schreibberechtigung für die Datei"},
        {EACCES, true, "Keine Schreibberechtigung für den Ordner"},
        {EROFS, false, "schreibgeschützt"},
        {ENAMETOOLONG, false, "Dateiname ist zu lang"},
    };
    for (const auto &c : cases)
        EXPECT_TRUE(describeFileError(c.error, c.folder).contains(QString::fromUtf8(c.words))) << c.words;
}

// Opening a pipe for reading waits until someone writes to it, so the kind of file has to be
// checked before it is opened in the ordinary way.
TEST_F(CrashSafeSaveTest, FifoAndOversizedFilesAreRefusedBeforeReading)
{
    const QString fifo = path("pipe.txt");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QElapsedTimer timer;
    timer.start();
    DocumentFile doc;
    const LoadResult result = doc.LoadFile(fifo);
    EXPECT_LT(timer.elapsed(), 2000);
    EXPECT_EQ(result.status, LoadResult::Failed);
    EXPECT_TRUE(result.error.contains(QStringLiteral("keine normale Datei")));
    // A refused load must not tie the document to the path, or the next save would go to the pipe.
    EXPECT_TRUE(doc.Filename().isEmpty());

    // A sparse file beyond the setting: refused without reading it.
    const QString big = path("big.txt");
    {
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Sets the length to 3 MiB without writing data, which is enough to exceed the limit of 1
        // MiB set below.
        ASSERT_TRUE(file.resize(3 << 20));
    }
    DocumentSettings settings;
    settings.maxFileSize = 1 << 20;
    DocumentFile limited(settings);
    const LoadResult refused = limited.LoadFile(big);
    EXPECT_EQ(refused.status, LoadResult::Failed);
    EXPECT_TRUE(refused.error.contains(QStringLiteral("zu groß"))) << qPrintable(refused.error);
    EXPECT_TRUE(refused.utf8.isEmpty());
    // The general limit lies above 1 MiB, which supports that the refusal came from maxFileSize.
    EXPECT_GT(safeLoadLimit(), qint64(1) << 20);
}
#endif
