#pragma once
// The entries of the file collection panel as a table model: file name and
// folder, kept sorted by the current order.
//
// Invariants:
// - No two entries have the same full path by the platform's rule (equal
//   without regard to case on Windows, exactly equal elsewhere).
// - The rows are always in the order of SortOrder(): 1 name then folder,
//   2 folder then name, ascending; -1 and -2 the same descending. Names and
//   folders compare without regard to case.
// - A folder ends with the native separator; full path = folder + name.

#include <QAbstractTableModel>
#include <QByteArray>
#include <QList>
#include <QSet>
#include <QStringList>

// The files of a selection that a drag out offers: those that still exist,
// in the given order.
QStringList DraggableFiles(const QStringList &paths);

class TFilePanelList : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { NameColumn, FolderColumn };

    explicit TFilePanelList(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    int Count() const { return int(FEntries.size()); }
    int SortOrder() const { return FSortOrder; }
    // 1, 2, -1 or -2; anything else is ignored.
    void SetSortOrder(int order);
    // The header click: the column's order, or its reverse when it is current.
    void ToggleSortColumn(int column);

    // Adds the names that are not in the list yet, all in one pass: one sort
    // of the new names and one merge, whatever their number. Returns the
    // number of entries added.
    int AddFiles(const QStringList &fileNames);
    // Removes the given rows (any order, duplicates and bad rows ignored).
    void RemoveRows(QList<int> rows);
    void Clear();

    QString FullPath(int row) const;
    QStringList AllPaths() const;
    // The full paths, each followed by CR LF, as UTF-8 without a mark.
    QByteArray ExportBytes() const;

private:
    struct TEntry
    {
        QString name, folder;
        QString nameKey, folderKey; // case-folded, for sorting
    };
    // The absolute, clean, native form of a file name.
    static QString normalPath(const QString &fileName);
    static TEntry makeEntry(const QString &nativePath, TEntry *previous);
    bool lessThan(const TEntry &a, const TEntry &b) const;
    QString pathKey(const QString &fullPath) const;

    QList<TEntry> FEntries;
    // The duplicate keys of all entries.
    QSet<QString> FKnown;
    int FSortOrder = 1;
};
