// Every kind of save keeps a file name that is not valid UTF-8: the atomic
// replace, the backup copy, a symbolic link, the in-place write of a hard
// link with its safety copy, and the restore of an interrupted in-place save.

#include "document_file.h"
#include "interrupted_saves.h"
#include "native_path.h"

#include "file_size_limit.h"
#include "raw_files.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace zv;

namespace {
// Gives each test a folder whose files are addressed by raw bytes. Names such as caf\xe9.txt hold
// a lone Latin-1 byte, which is not valid UTF-8, so going through an ordinary QString conversion
// would lose it.
class NativeNameSave : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folder = QFile::encodeName(dir.path());
        // Keeps the save records inside the temporary folder, so that a test finds only the
        // records it wrote itself.
        setInterruptedSavesFolder(dir.filePath(QStringLiteral("records")));
    }
    void TearDown() override
    {
        // The records folder is set through a free function and would otherwise still point into
        // this folder after the test.
        setInterruptedSavesFolder(QString());
        // QTemporaryDir removes its tree through lossy names.
        for (const QByteArray &name : entries())
            ::unlink(raw(name).constData());
    }

    QByteArray raw(const QByteArray &name) const { return folder + '/' + name; }
    // The document takes a QString, so the raw bytes go through decodePath, and encodePath has to
    // give the same bytes back.
    QString path(const QByteArray &name) const { return decodePath(raw(name)); }

    void write(const QByteArray &name, const QByteArray &bytes) const
    {
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(zvtest::writeRawFile(raw(name), bytes));
    }

    QByteArray read(const QByteArray &name) const { return zvtest::readRawFile(raw(name)); }

    // Files of the folder itself (the records folder aside), sorted.
    QList<QByteArray> entries() const { return zvtest::rawEntries(folder, false); }

    QTemporaryDir dir;
    QByteArray folder;
};

} // namespace

TEST_F(NativeNameSave, AtomicSaveWithBackupCopy)
{
    write("caf\xe9.txt", "alt");
    DocumentSettings settings;
    settings.backupFiles = 2;
    DocumentFile doc(settings);
    ASSERT_EQ(doc.LoadFile(path("caf\xe9.txt")).status, LoadResult::Loaded);
    const SaveResult result = doc.SaveFile("neu");
    ASSERT_TRUE(result.ok) << qPrintable(result.error);
    // A save can succeed and still carry a warning, so ok alone would not show trouble with the
    // backup.
    EXPECT_TRUE(result.warning.isEmpty()) << qPrintable(result.warning);
    EXPECT_EQ(read("caf\xe9.txt"), "neu");
    EXPECT_EQ(read("caf\xe9.txt.bak"), "alt");
    EXPECT_EQ(entries(), (QList<QByteArray>{"caf\xe9.txt", "caf\xe9.txt.bak"}));
    EXPECT_FALSE(doc.FileChanged());
}

TEST_F(NativeNameSave, SymbolicLinkToARawNameIsFollowed)
{
    write("caf\xe9.txt", "alt");
    // The link text is the bare name, which the system resolves against the link's own folder, not
    // the working directory.
    ASSERT_EQ(::symlink("caf\xe9.txt", raw("verkn\xfcpft").constData()), 0);
    DocumentFile doc;
    ASSERT_EQ(doc.LoadFile(path("verkn\xfcpft")).status, LoadResult::Loaded);
    ASSERT_TRUE(doc.SaveFile("neu").ok);
    EXPECT_EQ(read("caf\xe9.txt"), "neu");
    // The link must still be a link with its old target; a save that replaced it would leave
    // caf\xe9.txt at "alt".
    EXPECT_EQ(symbolicLinkTarget(path("verkn\xfcpft")), path("caf\xe9.txt"));
    EXPECT_EQ(entries(), (QList<QByteArray>{"caf\xe9.txt", "verkn\xfcpft"}));
}

TEST_F(NativeNameSave, HardLinkIsWrittenInPlaceAndKeptOnFailure)
{
    write("caf\xe9.txt", "alt");
    ASSERT_EQ(::link(raw("caf\xe9.txt").constData(), raw("andere\xfc.txt").constData()), 0);
    DocumentFile doc;
    ASSERT_EQ(doc.LoadFile(path("caf\xe9.txt")).status, LoadResult::Loaded);
    const SaveResult saved = doc.SaveFile("neu");
    ASSERT_TRUE(saved.ok) << qPrintable(saved.error);
    // Reading through the second name shows that the shared file itself was written.
    EXPECT_EQ(read("andere\xfc.txt"), "neu");

    SaveResult failed;
    {
        zvtest::FileSizeLimit limit(4096);
        failed = doc.SaveFile(QByteArray(100000, 'y'));
    }
    EXPECT_FALSE(failed.ok);
    // The failed write of 100000 bytes hit the limit after the in-place save had begun on the
    // shared file's content, so "neu" has to be there again.
    EXPECT_EQ(read("caf\xe9.txt"), "neu");
    EXPECT_EQ(entries(), (QList<QByteArray>{"andere\xfc.txt", "caf\xe9.txt"}));
}

TEST_F(NativeNameSave, InterruptedInPlaceSaveIsFoundAndRestored)
{
    // What a crash halfway through overwriting leaves: a complete record,
    // the safety copy beside the target, the target cut short.
    write("caf\xe9.txt.sicherung-abc123", "der alte Inhalt");
    // The first five bytes of the new text: neither the old nor the new content, so the target
    // matches neither hash in the record.
    write("caf\xe9.txt", "der n");
    SaveRecord record;
    record.target = path("caf\xe9.txt");
    record.copy = path("caf\xe9.txt.sicherung-abc123");
    record.complete = true;
    // Both texts are 15 bytes long, so size alone cannot tell old from new; the hashes do.
    record.oldSize = 15;
    record.oldHash = contentHash("der alte Inhalt");
    record.newSize = 15;
    record.newHash = contentHash("der neue Inhalt");
    QString cause;
    ASSERT_TRUE(record.write(&cause)) << qPrintable(cause);

    const QList<InterruptedSave> pending = findInterruptedSaves();
    ASSERT_EQ(pending.size(), 1);
    // Compared as bytes, to prove that the name survived being written to the record and read
    // back.
    EXPECT_EQ(encodePath(pending.first().target), raw("caf\xe9.txt"));
    QString error;
    ASSERT_TRUE(restoreInterruptedSave(pending.first(), &error)) << qPrintable(error);
    EXPECT_EQ(read("caf\xe9.txt"), "der alte Inhalt");
    EXPECT_EQ(entries(), QList<QByteArray>{"caf\xe9.txt"});
    // The record must go along with the safety copy, or the same save would be reported again.
    EXPECT_TRUE(findInterruptedSaves().isEmpty());
}

#endif
