#include "native_fileops.h"
#include "native_path.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A temporary folder addressed by raw bytes; emptied through removeTree,
// since QTemporaryDir would miss names that are not UTF-8.
struct RawDir
{
    QTemporaryDir dir;
    QByteArray bytes = QFile::encodeName(dir.path());
    ~RawDir() { zv::removeTree(dir.path()); }
    QString path(const QByteArray &name) const { return zv::decodePath(bytes + '/' + name); }
    void file(const QByteArray &name, const QByteArray &content = "x") const
    {
        const int fd = ::open((bytes + '/' + name).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(fd, 0) << name.toStdString();
        ASSERT_EQ(::write(fd, content.constData(), size_t(content.size())), ssize_t(content.size()));
        ::close(fd);
    }
    void folder(const QByteArray &name) const { ASSERT_EQ(::mkdir((bytes + '/' + name).constData(), 0755), 0); }
    QByteArray read(const QByteArray &name) const
    {
        QFile f;
        return zv::openForReading(f, path(name)) ? f.readAll() : QByteArray("<missing>");
    }
};
} // namespace

TEST(NativeFileOps, RenameNeverReplaces)
{
    RawDir d;
    d.file("a\xe9", "a");
    d.file("b\xe9", "b");
    d.folder("f\xe9");
    struct Case
    {
        QByteArray from, to;
        bool ok;
        int error;
    };
    const Case cases[] = {
        {"a\xe9", "b\xe9", false, EEXIST},   // a file is not replaced
        {"a\xe9", "f\xe9", false, EEXIST},   // nor a folder
        {"f\xe9", "b\xe9", false, EEXIST},   // a folder replaces no file
        {"nichts\xe9", "n\xe9", false, ENOENT},
        {"a\xe9", "c\xe9", true, 0},
        {"f\xe9", "g\xe9", true, 0},         // folders too
    };
    for (const Case &c : cases) {
        errno = 0;
        EXPECT_EQ(zv::renameNoReplace(d.path(c.from), d.path(c.to)), c.ok) << c.from.toStdString();
        if (!c.ok) {
            EXPECT_EQ(errno, c.error) << c.from.toStdString();
        }
    }
    EXPECT_EQ(d.read("b\xe9"), "b");
    EXPECT_EQ(d.read("c\xe9"), "a");
    EXPECT_EQ(zv::pathType(d.path("g\xe9")), zv::PathType::Folder);
}

TEST(NativeFileOps, FolderEntriesAndLinks)
{
    RawDir d;
    d.file(".versteckt\xe9");
    d.folder("f\xe9");
    ASSERT_EQ(::symlink("nirgends", (d.bytes + "/tot\xe9").constData()), 0);
    QStringList names = zv::folderEntryNames(d.dir.path());
    names.sort();
    EXPECT_EQ(names, (QStringList{zv::decodePath(".versteckt\xe9"), zv::decodePath("f\xe9"),
                                  zv::decodePath("tot\xe9")}));
    EXPECT_TRUE(zv::folderEntryNames(d.path("fehlt")).isEmpty());
    // A dangling link takes its name though nothing is behind it.
    EXPECT_TRUE(zv::pathEntryExists(d.path("tot\xe9")));
    EXPECT_TRUE(zv::isSymbolicLinkPath(d.path("tot\xe9")));
    EXPECT_FALSE(zv::pathExists(d.path("tot\xe9")));
    EXPECT_FALSE(zv::isSymbolicLinkPath(d.path("f\xe9")));
    EXPECT_EQ(zv::canonicalPath(d.path("f\xe9/../f\xe9")), zv::canonicalPath(d.dir.path()) + '/' + zv::decodePath("f\xe9"));
    EXPECT_EQ(zv::canonicalPath(d.path("tot\xe9")), QString());
    EXPECT_TRUE(zv::makeFolder(d.path("neu\xe9")));
    EXPECT_FALSE(zv::makeFolder(d.path("neu\xe9")));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_TRUE(zv::removeFile(d.path("tot\xe9")));
    EXPECT_FALSE(zv::pathEntryExists(d.path("tot\xe9")));
}

// What Qt's dialog hands back for a name that is not UTF-8 (U+FFFD for the
// byte) finds its way back to the name on disk, but only when one name fits.
TEST(NativeFileOps, LossyPathsAreMatchedBackToOneNameOnDisk)
{
    RawDir d;
    d.folder("Ordner\xe4");
    d.file("Ordner\xe4/caf\xe9.txt");
    d.file("x\xe9");
    d.file("x\xe8");
    d.file("echt\xef\xbf\xbd"); // a real U+FFFD in the name
    const QString base = QString::fromUtf8(d.bytes);
    const QString lossyFolder = base + QStringLiteral("/Ordner\uFFFD");
    struct Case
    {
        QString lossy;
        QString expected;
    };
    const Case cases[] = {
        {lossyFolder + QStringLiteral("/caf\uFFFD.txt"), d.path("Ordner\xe4/caf\xe9.txt")},
        {lossyFolder, d.path("Ordner\xe4")},
        {base + QStringLiteral("/x\uFFFD"), base + QStringLiteral("/x\uFFFD")},        // two fit: unchanged
        {base + QStringLiteral("/echt\uFFFD"), base + QStringLiteral("/echt\uFFFD")},  // exists as it is
        {base + QStringLiteral("/fehlt\uFFFD"), base + QStringLiteral("/fehlt\uFFFD")}, // nothing fits
        {base + QStringLiteral("/plain.txt"), base + QStringLiteral("/plain.txt")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(zv::encodePath(zv::resolveLossyPath(c.lossy)), zv::encodePath(c.expected)) << qPrintable(c.lossy);
}

TEST(NativeFileOps, RemoveTreeNeverFollowsALink)
{
    RawDir d, outside;
    outside.file("bleibt\xe9", "bleibt");
    d.folder("t\xe9");
    d.folder("t\xe9/tiefer\xe9");
    d.file("t\xe9/tiefer\xe9/x\xe9");
    ASSERT_EQ(::symlink(outside.bytes.constData(), (d.bytes + "/t\xe9/tiefer\xe9/aussen").constData()), 0);
    EXPECT_TRUE(zv::removeTree(d.path("t\xe9")));
    EXPECT_FALSE(zv::pathEntryExists(d.path("t\xe9")));
    EXPECT_EQ(outside.read("bleibt\xe9"), "bleibt");
    // A link to a folder is no tree of its own to empty.
    ASSERT_EQ(::symlink(outside.bytes.constData(), (d.bytes + "/link").constData()), 0);
    EXPECT_FALSE(zv::removeTree(d.path("link")));
    EXPECT_EQ(outside.read("bleibt\xe9"), "bleibt");
    EXPECT_FALSE(zv::removeTree(d.path("fehlt")));
    EXPECT_EQ(errno, ENOENT);
}
#endif
