/*
 * Keeps file paths as a table of name and folder, sorted and free of duplicates. New paths are
 * normalised, checked against a set of known keys, sorted as a batch and merged into the entries.
 * One comparison serves both sorting and merging, so the entries must stay in its order. The key
 * set has to match the entries, which is why adding, removing and clearing update both. Changes
 * reach the views as model resets.
 */
#include "zp_fpanl_list.h"

#include "native_path.h"
#include "paths.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

// Keeps the given order and drops missing paths silently.
QStringList DraggableFiles(const QStringList &paths)
{
    QStringList existing;
    for (const QString &path : paths)
        if (zv::pathExists(path))
            existing << path;
    return existing;
}

TFilePanelList::TFilePanelList(QObject *parent)
    : QAbstractTableModel(parent)
{
}

int TFilePanelList::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Count();
}

int TFilePanelList::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant TFilePanelList::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= Count())
        return {};
    const TEntry &entry = FEntries.at(index.row());
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return index.column() == NameColumn ? entry.name : entry.folder;
    return {};
}

QVariant TFilePanelList::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    if (section == NameColumn)
        return QStringLiteral("Dateiname");
    if (section == FolderColumn)
        return QStringLiteral("Ort");
    return {};
}

namespace {
// A name that cleanPath would leave as it is: absolute, no "." or ".."
// component, no doubled or trailing separator. Found files always are.
bool isCleanAbsolute(const QString &path)
{
    if (!QDir::isAbsolutePath(path) || path.endsWith(QLatin1Char('/')) || path.contains(QLatin1String("//"))
        || path.contains(QLatin1String("/./")) || path.contains(QLatin1String("/../")))
        return false;
    return !path.endsWith(QLatin1String("/.")) && !path.endsWith(QLatin1String("/.."));
}
} // namespace

// Names that are already clean skip the costlier QFileInfo step. Others are made absolute against
// the current directory: in "/home/u", "../x.txt" becomes "/home/x.txt". Duplicate detection
// relies on one spelling per file.
QString TFilePanelList::normalPath(const QString &fileName)
{
    const QString slashes = QDir::fromNativeSeparators(fileName);
    const QString clean = isCleanAbsolute(slashes) ? slashes : QDir::cleanPath(QFileInfo(slashes).absoluteFilePath());
    return QDir::toNativeSeparators(clean);
}

TFilePanelList::TEntry TFilePanelList::makeEntry(const QString &native, TEntry *previous)
{
    // The folder keeps its trailing separator, so folder + name gives the path back: "/a/b.txt"
    // has its last separator at 2, cut is 3, leaving "/a/" and "b.txt". A bare root yields an
    // empty name, which AddFiles skips.
    const qsizetype cut = native.lastIndexOf(QDir::separator()) + 1;
    TEntry entry;
    entry.name = native.mid(cut);
    entry.nameKey = entry.name.toCaseFolded();
    // Files of one folder arrive together: they share the folder's strings.
    if (previous && QStringView(native).left(cut) == previous->folder) {
        entry.folder = previous->folder;
        entry.folderKey = previous->folderKey;
    } else {
        entry.folder = native.left(cut);
        entry.folderKey = entry.folder.toCaseFolded();
    }
    return entry;
}

// Order 1 compares names first, 2 folders first, with the other key breaking ties. A negative
// order reverses both keys. Equal entries give false either way, as the standard algorithms
// require.
bool TFilePanelList::lessThan(const TEntry &a, const TEntry &b) const
{
    const bool byFolder = std::abs(FSortOrder) == 2;
    const QString &a1 = byFolder ? a.folderKey : a.nameKey;
    const QString &b1 = byFolder ? b.folderKey : b.nameKey;
    int c = a1.compare(b1);
    if (c == 0)
        c = byFolder ? a.nameKey.compare(b.nameKey) : a.folderKey.compare(b.folderKey);
    return FSortOrder > 0 ? c < 0 : c > 0;
}

QString TFilePanelList::pathKey(const QString &fullPath) const
{
    // Where paths are case-sensitive, "A.txt" and "a.txt" remain two entries.
    return zv::pathCaseSensitivity() == Qt::CaseInsensitive ? fullPath.toCaseFolded() : fullPath;
}

void TFilePanelList::SetSortOrder(int order)
{
    if (order != 1 && order != 2 && order != -1 && order != -2)
        return;
    FSortOrder = order;
    beginResetModel();
    // Entries whose folded keys are equal keep their previous order.
    std::stable_sort(FEntries.begin(), FEntries.end(),
                     [this](const TEntry &a, const TEntry &b) { return lessThan(a, b); });
    endResetModel();
}

void TFilePanelList::ToggleSortColumn(int column)
{
    const int order = column == FolderColumn ? 2 : 1;
    // A click on the current ascending column reverses it, any other click sorts ascending: 1 and
    // column 0 give -1, the next click 1 again, column 1 then gives 2.
    SetSortOrder(FSortOrder == order ? -order : order);
}

int TFilePanelList::AddFiles(const QStringList &fileNames)
{
    QSet<QString> &known = FKnown;
    known.reserve(FEntries.size() + fileNames.size());
    QList<TEntry> added;
    added.reserve(fileNames.size());
    for (const QString &fileName : fileNames) {
        if (fileName.isEmpty())
            continue;
        const QString native = normalPath(fileName);
        const QString key = pathKey(native);
        if (known.contains(key))
            continue;
        TEntry entry = makeEntry(native, added.isEmpty() ? nullptr : &added.last());
        if (entry.name.isEmpty())
            continue;
        // Entered at once, so a file named twice in the same batch is caught too.
        known.insert(key);
        added.append(std::move(entry));
    }
    if (added.isEmpty())
        return 0;
    const auto less = [this](const TEntry &a, const TEntry &b) { return lessThan(a, b); };
    std::stable_sort(added.begin(), added.end(), less);
    QList<TEntry> merged;
    merged.reserve(FEntries.size() + added.size());
    // Only the batch is sorted; the old entries are in order already and just merged. On a tie the
    // old entry comes first.
    std::merge(std::make_move_iterator(FEntries.begin()), std::make_move_iterator(FEntries.end()),
               std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()),
               std::back_inserter(merged), less);
    beginResetModel();
    FEntries = std::move(merged);
    endResetModel();
    return int(added.size());
}

void TFilePanelList::RemoveRows(QList<int> rows)
{
    QList<bool> removed(FEntries.size(), false);
    bool any = false;
    // Marking makes repeated rows harmless, and rows out of range are ignored.
    for (int row : std::as_const(rows))
        if (row >= 0 && row < Count())
            removed[row] = any = true;
    if (!any)
        return;
    // One pass whatever the number of rows; the views keep no stale rows.
    beginResetModel();
    QList<TEntry> kept;
    kept.reserve(FEntries.size());
    for (qsizetype i = 0; i < FEntries.size(); ++i) {
        // The key must be built just as AddFiles built it; a key left behind would keep the file
        // from being added again.
        if (removed.at(i))
            FKnown.remove(pathKey(FEntries.at(i).folder + FEntries.at(i).name));
        else
            kept.append(std::move(FEntries[i]));
    }
    FEntries = std::move(kept);
    endResetModel();
}

void TFilePanelList::Clear()
{
    beginResetModel();
    FEntries.clear();
    FKnown.clear();
    endResetModel();
}

QString TFilePanelList::FullPath(int row) const
{
    // A row out of range gives an empty path.
    return row >= 0 && row < Count() ? FEntries.at(row).folder + FEntries.at(row).name : QString();
}

QStringList TFilePanelList::AllPaths() const
{
    QStringList paths;
    paths.reserve(FEntries.size());
    for (const TEntry &entry : FEntries)
        paths << entry.folder + entry.name;
    return paths;
}

// UTF-8 without a byte order mark; the last path ends with CR LF too, and an empty list gives no
// bytes.
QByteArray TFilePanelList::ExportBytes() const
{
    QByteArray bytes;
    for (const TEntry &entry : FEntries) {
        bytes += (entry.folder + entry.name).toUtf8();
        bytes += "\r\n";
    }
    return bytes;
}
