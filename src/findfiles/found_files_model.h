#pragma once
// The rows of the find-in-files result list. Matches arrive one by one from
// the engine and are appended in batches, so a search with 100,000 hits
// costs a few hundred model updates, not 100,000.
#include "find_walker.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QTimer>

#include <vector>

namespace zv::findfiles {

// "Verzeichnis" for a folder, otherwise the size in kilobytes rounded up
// followed by " KB".
QString FoundFileSizeText(qint64 size, std::uint32_t attributes);

class FoundFilesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColName, ColLocation, ColSize, ColModified, ColumnCount };

    explicit FoundFilesModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Queued for the next batch; Flush (or the batch timer) shows them.
    void Append(const TFileDetails &details);
    void Flush();
    void Clear();
    int PendingCount() const { return int(pending_.size()); }

    // Folder + name of a row; empty for an invalid row.
    QString FilePath(int row) const;
    QStringList AllFilePaths() const;

    // Case-insensitive text order of the column's display text, reversed
    // when descending; stable, so equal texts keep their order.
    void SortByColumn(int column, bool descending);

private:
    struct Row {
        QString cells[ColumnCount];
    };
    static Row makeRow(const TFileDetails &details);

    std::vector<Row> rows_;
    std::vector<Row> pending_;
    QTimer batchTimer_;
};

} // namespace zv::findfiles
