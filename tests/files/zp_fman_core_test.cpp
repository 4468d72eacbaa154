#include "zp_favfiles.h"
#include "zp_fileclip.h"
#include "zp_filetransfer.h"
#include "zp_fmanfilter.h"

#include "native_fileops.h"
#include "native_path.h"

#include "test_util.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
QList<TFileFilterEntry> filters()
{
    return {{"Alle Dateien (*.*)", 0, "*.*"},
            {"Text (*.txt,*.ini)", 31, "*.txt;*.ini"},
            {"Ohne Endung", 5, "*"},
            {"Keine Syntax", 0, "*.c"}};
}
} // namespace

TEST(FileManagerFilter, ExtensionRule)
{
    struct Case
    {
        const char *name;
        int index;
        bool shown;
    };
    const Case cases[] = {
        {"A.TXT", 1, true},       // another letter case
        {"b.Ini", 1, true},
        {"a.txt.bak", 1, false},  // a further extension after it
        {"README", 1, false},     // no extension
        {"README", 2, true},      // only the mask "*" alone takes it
        {"a.txt", 2, false},
        {"a.exe", 0, true},       // index 0: every file
        {"a.exe", 3, true},       // an entry without highlighter: every file
        {"a.exe", 9, true},       // an index outside the box
        {"a.exe", -1, true},
        {".txt", 1, true},        // a hidden file's name is its extension
    };
    for (const Case &c : cases)
        EXPECT_EQ(FileListAccepts(c.name, c.index, filters()), c.shown) << c.name << " " << c.index;
    EXPECT_EQ(FilterExtensionList("*.c;*.h"), ";*.C;*.H;");
}

TEST(FileManagerFilter, PathsAsTextEndEveryLineWithCrLf)
{
    EXPECT_EQ(PathsAsText({"/a/b.txt", "/c d/e"}, false), "/a/b.txt\r\n/c d/e\r\n");
    EXPECT_EQ(PathsAsText({"/a/b.txt", "/c d/e"}, true), "b.txt\r\ne\r\n");
    EXPECT_EQ(PathsAsText({}, false), "");
}

TEST(FileClipboard, CopyAndCutInTheDesktopsForms)
{
    const QStringList paths{"/tmp/a b.txt", "/tmp/ü.txt"};
    auto copy = FileClipboardData(paths, false);
    EXPECT_EQ(copy->urls().size(), 2);
    EXPECT_TRUE(copy->data("x-special/gnome-copied-files").startsWith("copy\nfile:///tmp/a%20b.txt\n"));
    EXPECT_FALSE(copy->hasFormat("application/x-kde-cutselection"));
    TFileClipboardContent read = ReadFileClipboard(copy.get());
    EXPECT_EQ(read.paths, paths);
    EXPECT_FALSE(read.cut);

    auto cut = FileClipboardData(paths, true);
    EXPECT_TRUE(cut->data("x-special/gnome-copied-files").startsWith("cut\n"));
    EXPECT_EQ(cut->data("application/x-kde-cutselection"), "1");
    EXPECT_TRUE(ReadFileClipboard(cut.get()).cut);

    // Another program's gnome form alone, and a KDE cut with a plain URI list.
    QMimeData gnome;
    gnome.setData("x-special/gnome-copied-files", "cut\nfile:///tmp/x.txt");
    read = ReadFileClipboard(&gnome);
    EXPECT_EQ(read.paths, QStringList{"/tmp/x.txt"});
    EXPECT_TRUE(read.cut);
    QMimeData kde;
    kde.setUrls({QUrl::fromLocalFile("/tmp/y"), QUrl("https://example.org/z")});
    kde.setData("application/x-kde-cutselection", "1");
    read = ReadFileClipboard(&kde);
    EXPECT_EQ(read.paths, QStringList{"/tmp/y"}); // only local files
    EXPECT_TRUE(read.cut);
    EXPECT_TRUE(ReadFileClipboard(nullptr).paths.isEmpty());
}

TEST(FileTransfer, PasteNeverOverwrites)
{
    QTemporaryDir src, dst;
    zvtest::writeBytes(src.filePath("a.txt"), "neu");
    zvtest::writeBytes(dst.filePath("a.txt"), "alt");
    zvtest::writeBytes(dst.filePath("a (2).txt"), "alt2");
    const TTransferResult r = TransferFiles({src.filePath("a.txt")}, dst.path(), false);
    EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join('\n').toStdString();
    EXPECT_EQ(r.created, QStringList{dst.filePath("a (3).txt")});
    EXPECT_EQ(zvtest::readBytes(dst.filePath("a.txt")), "alt");
    EXPECT_EQ(zvtest::readBytes(dst.filePath("a (3).txt")), "neu");
    EXPECT_TRUE(QFile::exists(src.filePath("a.txt")));
}

TEST(FileTransfer, MoveRemovesTheSourceOnlyAfterTheCopy)
{
    QTemporaryDir src, dst;
    zvtest::writeBytes(src.filePath("m.txt"), "m");
    QDir(src.path()).mkpath("sub/deep");
    zvtest::writeBytes(src.filePath("sub/deep/x"), "x");
    TTransferResult r = TransferFiles({src.filePath("m.txt"), src.filePath("sub")}, dst.path(), true);
    EXPECT_TRUE(r.errors.isEmpty());
    EXPECT_FALSE(QFile::exists(src.filePath("m.txt")));
    EXPECT_FALSE(QFileInfo::exists(src.filePath("sub")));
    EXPECT_EQ(zvtest::readBytes(dst.filePath("sub/deep/x")), "x");

    // A missing source and a folder into itself fail alone; nothing is lost.
    r = TransferFiles({src.filePath("gone.txt"), dst.filePath("sub")}, dst.filePath("sub/deep"), true);
    EXPECT_EQ(r.errors.size(), 2);
    EXPECT_TRUE(QFile::exists(dst.filePath("sub/deep/x")));
    // Moving into the folder it is in changes nothing.
    r = TransferFiles({dst.filePath("m.txt")}, dst.path(), true);
    EXPECT_TRUE(r.errors.isEmpty());
    EXPECT_TRUE(QFile::exists(dst.filePath("m.txt")));
    EXPECT_FALSE(QFile::exists(dst.filePath("m (2).txt")));
}

TEST(FileTransfer, PermanentDeleteReportsWhatFailed)
{
    QTemporaryDir dir;
    zvtest::writeBytes(dir.filePath("d.txt"), "d");
    EXPECT_TRUE(DeleteFilesPermanently({dir.filePath("d.txt")}).isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("d.txt")));
    EXPECT_EQ(DeleteFilesPermanently({dir.filePath("none.txt")}).size(), 1);
}

#ifdef Q_OS_UNIX
namespace {
void writeRaw(const QByteArray &path, const QByteArray &bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0) << path.toStdString();
    ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
    ::close(fd);
}

// QTemporaryDir would miss the names that are not UTF-8.
struct RawTreeRemover
{
    QStringList folders;
    ~RawTreeRemover()
    {
        for (const QString &folder : folders)
            zv::removeTree(folder);
    }
};

QByteArray readRaw(const QByteArray &path)
{
    QFile file;
    return zv::openForReading(file, zv::decodePath(path)) ? file.readAll() : QByteArray("<missing>");
}
} // namespace

// Folders are copied, moved and deleted entry by entry under the entries'
// own bytes; a symbolic link inside is copied as what it points to and
// deleted as a link, never followed out of the folder.
TEST(FileTransfer, FolderTreesWithNamesThatAreNotUtf8)
{
    QTemporaryDir src, dst, outside;
    const RawTreeRemover remover{{src.path(), dst.path()}};
    const QByteArray from = QFile::encodeName(src.path()) + "/d\xe9";
    const QByteArray to = QFile::encodeName(dst.path()) + "/d\xe9";
    const QByteArray moved = QFile::encodeName(dst.path()) + "/d\xe9 (2)";
    zvtest::writeBytes(outside.filePath("kept.txt"), "kept");
    ASSERT_EQ(::mkdir(from.constData(), 0755), 0);
    ASSERT_EQ(::mkdir((from + "/in\xfc").constData(), 0755), 0);
    writeRaw(from + "/in\xfc/f\xe9.txt", "tief");
    ASSERT_EQ(::symlink(QFile::encodeName(outside.filePath("kept.txt")).constData(), (from + "/link").constData()), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(outside.path()).constData(), (from + "/folderlink").constData()), 0);
    const QString tree = zv::decodePath(from);

    // A link to a folder is no file to copy: the copy fails with the cause.
    TTransferResult r = TransferFiles({tree}, dst.path(), false);
    ASSERT_EQ(r.errors.size(), 1);
    EXPECT_TRUE(r.errors.first().contains("Ordner")) << r.errors.first().toStdString();
    ASSERT_EQ(::unlink((from + "/folderlink").constData()), 0);
    ASSERT_TRUE(zv::removeTree(zv::decodePath(to)));

    r = TransferFiles({tree}, dst.path(), false);
    EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join('\n').toStdString();
    EXPECT_EQ(r.created, QStringList{zv::decodePath(to)});
    EXPECT_EQ(readRaw(to + "/in\xfc/f\xe9.txt"), "tief");
    EXPECT_FALSE(zv::isSymbolicLinkPath(zv::decodePath(to + "/link"))); // the content, not the link
    EXPECT_EQ(readRaw(to + "/link"), "kept");

    // A second copy gets a free name; a move leaves nothing behind.
    r = TransferFiles({tree}, dst.path(), true);
    EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join('\n').toStdString();
    EXPECT_EQ(r.created, QStringList{zv::decodePath(moved)});
    EXPECT_FALSE(zv::pathEntryExists(tree));
    EXPECT_EQ(readRaw(moved + "/in\xfc/f\xe9.txt"), "tief");
    EXPECT_TRUE(zv::isSymbolicLinkPath(zv::decodePath(moved + "/link")));

    // Deleting the moved tree removes its link, never the file it points to.
    EXPECT_TRUE(DeleteFilesPermanently({zv::decodePath(moved)}).isEmpty());
    EXPECT_FALSE(zv::pathEntryExists(zv::decodePath(moved)));
    EXPECT_EQ(zvtest::readBytes(outside.filePath("kept.txt")), "kept");
    EXPECT_EQ(DeleteFilesPermanently({zv::decodePath(moved)}).size(), 1);
}
#endif

TEST(FavouriteCommands, StatesPerPageAndSelection)
{
    auto state = [](int page, int selected, int count, const char *name) {
        for (const auto &[n, enabled] : FavouriteActionStates(page, selected, count))
            if (n == QLatin1String(name))
                return enabled;
        ADD_FAILURE() << name;
        return false;
    };
    // Nothing selected: no edit, and neither move command.
    for (const char *name : {"acFavFoldersEdit", "acFavFoldersMoveUp", "acFavFoldersMoveDown", "acFavFoldersGoto"})
        EXPECT_FALSE(state(1, -1, 3, name)) << name;
    EXPECT_FALSE(state(2, -1, 3, "acFavFilesMoveDown"));
    EXPECT_FALSE(state(3, -1, 3, "acToolsDown"));
    // First, middle and last entry.
    EXPECT_FALSE(state(1, 0, 3, "acFavFoldersMoveUp"));
    EXPECT_TRUE(state(1, 0, 3, "acFavFoldersMoveDown"));
    EXPECT_TRUE(state(1, 1, 3, "acFavFoldersMoveUp"));
    EXPECT_FALSE(state(1, 2, 3, "acFavFoldersMoveDown"));
    EXPECT_TRUE(state(2, 2, 3, "acFavFilesOpen"));
    EXPECT_FALSE(state(3, 0, 2, "acToolsUp"));
    EXPECT_TRUE(state(3, 0, 2, "acToolsEdit"));
    // Only the active page's commands.
    EXPECT_FALSE(state(2, 1, 3, "acFavFoldersEdit"));
    EXPECT_FALSE(state(0, 1, 3, "acFavFilesOpen"));
    EXPECT_FALSE(state(1, 1, 3, "acToolsDelete"));
}

TEST(FavouriteCommands, DeleteAndMoveKeepTheSelectionSensible)
{
    QStringList list{"a", "b", "c"};
    EXPECT_EQ(DeleteListEntry(list, 2), 1); // the last of three: the new last
    EXPECT_EQ(list, (QStringList{"a", "b"}));
    EXPECT_EQ(DeleteListEntry(list, 0), 0);
    EXPECT_EQ(DeleteListEntry(list, 0), -1); // the only one: nothing selected
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(DeleteListEntry(list, -1), -1);

    list = {"a", "b", "c"};
    EXPECT_EQ(MoveListEntry(list, 1, -1), 0);
    EXPECT_EQ(list, (QStringList{"b", "a", "c"}));
    EXPECT_EQ(MoveListEntry(list, 2, 1), 2); // cannot move below the end
    EXPECT_EQ(MoveListEntry(list, -1, 1), -1);
    EXPECT_EQ(list, (QStringList{"b", "a", "c"}));
}
