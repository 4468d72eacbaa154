/*
 * Exercises the file panel's list model and its drag filter without a view. Paths go in with
 * forward slashes and come out with native separators, so expected values pass through native().
 * names() reads rows through data(), column 0 for the file name and column 1 for the folder, which
 * makes the sort order visible as one string list. Only the drag test creates files; the others
 * treat paths as text.
 */
#include "paths.h"
#include "zp_fpanl_list.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QStringList names(const TFilePanelList &list)
{
    QStringList result;
    for (int i = 0; i < list.Count(); ++i)
        result << list.data(list.index(i, 0)).toString() + QLatin1Char('@') + list.data(list.index(i, 1)).toString();
    return result;
}

TEST(FilePanelList, DuplicatesFollowThePlatformCaseRule)
{
    TFilePanelList list;
    // AddFiles returns how many rows are new, so a duplicate inside the same batch counts once.
    EXPECT_EQ(list.AddFiles({QStringLiteral("/tmp/a/Datei.txt"), QStringLiteral("/tmp/a/Datei.txt")}), 1);
    EXPECT_EQ(list.AddFiles({QStringLiteral("/tmp/a/Datei.txt")}), 0);
    // The ".." is resolved before the comparison, otherwise this would be a second entry.
    EXPECT_EQ(list.AddFiles({QStringLiteral("/tmp/a/../a/Datei.txt")}), 0);
    const int added = list.AddFiles({QStringLiteral("/tmp/a/DATEI.TXT")});
    EXPECT_EQ(added, zv::pathCaseSensitivity() == Qt::CaseInsensitive ? 0 : 1);
    // Where case matters the list now holds both spellings, so the check accepts either one in row
    // 0.
    EXPECT_EQ(list.FullPath(0).compare(native(QStringLiteral("/tmp/a/Datei.txt")), Qt::CaseInsensitive), 0);
    EXPECT_EQ(list.data(list.index(0, 1)).toString(), native(QStringLiteral("/tmp/a/")));
}

TEST(FilePanelList, SortOrdersAndHeaderToggle)
{
    TFilePanelList list;
    list.AddFiles({QStringLiteral("/x/b/zwei.txt"), QStringLiteral("/x/A/Eins.txt"), QStringLiteral("/x/c/eins.txt"),
                   QStringLiteral("/x/a2/drei.txt")});
    // The number is the sort column counted from 1, and a minus sign means descending.
    EXPECT_EQ(list.SortOrder(), 1);
    // Eins.txt and eins.txt tie because case is ignored; the folder then decides, A before c.
    EXPECT_EQ(names(list), (QStringList{"drei.txt@" + native("/x/a2/"), "Eins.txt@" + native("/x/A/"),
                                        "eins.txt@" + native("/x/c/"), "zwei.txt@" + native("/x/b/")}));
    list.ToggleSortColumn(TFilePanelList::NameColumn);
    EXPECT_EQ(list.SortOrder(), -1);
    EXPECT_EQ(list.FullPath(0), native("/x/b/zwei.txt"));
    // Changing to another column starts ascending; only a repeated toggle of the same column
    // reverses it.
    list.ToggleSortColumn(TFilePanelList::FolderColumn);
    EXPECT_EQ(list.SortOrder(), 2);
    EXPECT_EQ(list.FullPath(0), native("/x/A/Eins.txt"));
    list.ToggleSortColumn(TFilePanelList::FolderColumn);
    EXPECT_EQ(list.SortOrder(), -2);
    EXPECT_EQ(list.FullPath(0), native("/x/c/eins.txt"));
    // A file added while the order is by folder descending lands where that order puts it.
    list.AddFiles({QStringLiteral("/x/b2/neu.txt")});
    EXPECT_EQ(list.FullPath(1), native("/x/b2/neu.txt"));
    EXPECT_EQ(list.FullPath(2), native("/x/b/zwei.txt"));
    list.ToggleSortColumn(TFilePanelList::NameColumn);
    EXPECT_EQ(list.SortOrder(), 1);
}

TEST(FilePanelList, ExportRemoveAndClear)
{
    TFilePanelList list;
    EXPECT_TRUE(list.ExportBytes().isEmpty());
    list.AddFiles({QStringLiteral("/x/ä.txt"), QStringLiteral("/x/b.txt"), QStringLiteral("/x/c.txt")});
    const QByteArray sep = native(QStringLiteral("/")).toUtf8();
    // Each line ends in CR LF, the last one included, and the text is UTF-8. The ä sorts after c,
    // not next to a.
    EXPECT_EQ(list.ExportBytes(),
              sep + "x" + sep + "b.txt\r\n" + sep + "x" + sep + "c.txt\r\n" + sep + "x" + sep + "\xc3\xa4.txt\r\n");
    // Row numbers refer to the list before the call. Removing row 0 twice would also take c.txt,
    // so duplicates count once, and 7 and -1 are ignored.
    list.RemoveRows({2, 0, 0, 7, -1});
    EXPECT_EQ(list.AllPaths(), QStringList{native(QStringLiteral("/x/c.txt"))});
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(FilePanelList, ADragOffersOnlyFilesThatStillExist)
{
    QTemporaryDir dir;
    const QString kept = dir.filePath(QStringLiteral("da.txt"));
    const QString gone = dir.filePath(QStringLiteral("weg.txt"));
    for (const QString &path : {kept, gone}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The path must really be missing, or the check below would prove nothing.
    ASSERT_TRUE(QFile::remove(gone));
    EXPECT_EQ(DraggableFiles({gone, kept}), QStringList{kept});
    EXPECT_TRUE(DraggableFiles({gone}).isEmpty());
}

} // namespace
