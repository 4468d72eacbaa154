/*
 * Checks saving against real files in a temporary folder that each test gets for itself. A typical
 * test seeds a file with raw bytes, loads it into a DocumentFile, saves, and then compares the
 * bytes on disk, the folder listing and the document's own name and time stamp. Failures are
 * provoked with a size limit or an impossible target and must leave old content and document state
 * as they were.
 */
#include "document_file.h"
#include "safe_file_writer.h"

#include "test_util.h"

#include "file_size_limit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace zv;
using zvtest::readBytes;
using zvtest::writeBytes;

namespace {
class DocumentSaveTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.filePath(name); }
    // Hidden and System also bring in dot files and dangling links, so a leftover of a save shows
    // up. QDir sorts by name, which lets the tests compare against a fixed list.
    QStringList entries() const { return QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden); }
};

#ifdef Q_OS_UNIX

ino_t inodeOf(const QString &path)
{
    // Zeroed first, so a failed stat yields inode 0 instead of an indeterminate value.
    struct stat st{};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_ino;
}
#endif
} // namespace

TEST_F(DocumentSaveTest, SaveAsBindsTheNameOnlyAfterTheWrite)
{
    writeBytes(path("afile"), "x");
    DocumentFile doc;
    const SaveResult failed = doc.SaveFileAs(path("afile/sub.txt"), "text"); // parent is a file
    EXPECT_FALSE(failed.ok);
    EXPECT_FALSE(failed.error.isEmpty());
    EXPECT_TRUE(doc.Filename().isEmpty());
    EXPECT_EQ(doc.TimeStamp(), -1);

    ASSERT_TRUE(doc.SaveFileAs(path("new.txt"), "text").ok);
    EXPECT_EQ(doc.Filename(), path("new.txt"));
    EXPECT_GE(doc.TimeStamp(), 0);
}

TEST_F(DocumentSaveTest, UntitledDocumentCannotBeSavedWithoutAName)
{
    DocumentFile doc;
    EXPECT_FALSE(doc.SaveFile("x").ok);
}

TEST_F(DocumentSaveTest, SymbolicLinkIsFollowedAndPermissionsKept)
{
    writeBytes(path("real.txt"), "old");
    // Mode 0640, so a replacement file that did not take over the old permissions would be
    // noticed.
    QFile::setPermissions(path("real.txt"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    ASSERT_TRUE(QFile::link(path("real.txt"), path("link.txt")));
    DocumentFile doc;
    ASSERT_EQ(doc.LoadFile(path("link.txt")).status, LoadResult::Loaded);
    ASSERT_TRUE(doc.SaveFile("new").ok);
    EXPECT_TRUE(QFileInfo(path("link.txt")).isSymLink());
    EXPECT_EQ(readBytes(path("real.txt")), "new");
    // Qt also reports the rights of the current user, hence the two User flags that were never set
    // explicitly.
    EXPECT_EQ(QFile::permissions(path("real.txt")),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadUser
                  | QFileDevice::WriteUser);
    EXPECT_FALSE(doc.FileChanged());
}

TEST_F(DocumentSaveTest, SpecialFilesAreNotOverwritten)
{
#ifdef Q_OS_UNIX
    ASSERT_TRUE(QFile::link("/dev/null", path("null.txt")));
    QString error;
    EXPECT_FALSE(writeFileSafely(path("null.txt"), "x", &error));
    EXPECT_TRUE(error.contains("keine Datei"));
#endif
}

#ifdef Q_OS_UNIX
TEST_F(DocumentSaveTest, FullDiskLeavesTheOldFileAndTheState)
{
    writeBytes(path("doc.txt"), "old content");
    DocumentSettings settings;
    settings.backupFiles = 2;
    DocumentFile doc(settings);
    ASSERT_EQ(doc.LoadFile(path("doc.txt")).status, LoadResult::Loaded);
    const qint64 stamp = doc.TimeStamp();
    SaveResult result;
    {
        // 100000 bytes exceed the 4096 limit, while the 11-byte backup still fits. The braces end
        // the limit before the checks run.
        zvtest::FileSizeLimit limit(4096);
        result = doc.SaveFile(QByteArray(100000, 'x'));
    }
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_EQ(readBytes(path("doc.txt")), "old content");
    EXPECT_EQ(readBytes(path("doc.txt.bak")), "old content");
    EXPECT_EQ(doc.TimeStamp(), stamp);
    EXPECT_EQ(doc.Filename(), path("doc.txt"));
    EXPECT_EQ(entries(), QStringList({"doc.txt", "doc.txt.bak"})); // no temporary file left
}

TEST_F(DocumentSaveTest, HardLinkIsWrittenInPlaceAndRestoredOnFailure)
{
    writeBytes(path("a.txt"), "shared");
    ASSERT_EQ(::link(QFile::encodeName(path("a.txt")).constData(), QFile::encodeName(path("b.txt")).constData()), 0);
    const ino_t inode = inodeOf(path("a.txt"));
    DocumentFile doc;
    ASSERT_EQ(doc.LoadFile(path("a.txt")).status, LoadResult::Loaded);
    ASSERT_TRUE(doc.SaveFile("changed").ok);
    // An unchanged inode proves the write went into the existing file. A rename over a.txt would
    // leave b.txt with "shared".
    EXPECT_EQ(inodeOf(path("a.txt")), inode);
    EXPECT_EQ(readBytes(path("b.txt")), "changed");

    SaveResult result;
    {
        zvtest::FileSizeLimit limit(4096);
        result = doc.SaveFile(QByteArray(100000, 'y'));
    }
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(readBytes(path("a.txt")), "changed");
    EXPECT_EQ(readBytes(path("b.txt")), "changed");
    // A safety copy must be gone after the failed save too.
    EXPECT_EQ(entries(), QStringList({"a.txt", "b.txt"}));
}
#endif
