/*
 * Keeps search hits as table rows of finished text for a Qt view. Append turns a hit into a row
 * and parks it in a pending list; a single-shot timer then calls Flush, which inserts all parked
 * rows in one step, so the view is not notified for every hit. Readers such as data and FilePath
 * see flushed rows only.
 */
#include "found_files_model.h"

#include <QLocale>

#include <algorithm>

namespace zv::findfiles {

namespace {
constexpr int kBatchIntervalMs = 50;
constexpr std::size_t kGrowth = 1000;
} // namespace

// Rounds up to whole KB: 0 bytes give 0, 1 and 1024 bytes give 1, 1025 bytes give 2.
QString FoundFileSizeText(qint64 size, std::uint32_t attributes)
{
    if (attributes & faDirectory)
        return QStringLiteral("Verzeichnis");
    const qint64 kb = size / 1024 + (size % 1024 != 0 ? 1 : 0);
    return QString::number(kb) + QStringLiteral(" KB");
}

FoundFilesModel::FoundFilesModel(QObject *parent)
    : QAbstractTableModel(parent)
{
    batchTimer_.setSingleShot(true);
    batchTimer_.setInterval(kBatchIntervalMs);
    connect(&batchTimer_, &QTimer::timeout, this, &FoundFilesModel::Flush);
}

int FoundFilesModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: cells have no children, so any valid parent reports no rows.
    return parent.isValid() ? 0 : int(rows_.size());
}

int FoundFilesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant FoundFilesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(rows_.size()) || index.column() >= ColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return rows_[size_t(index.row())].cells[index.column()];
    if (role == Qt::TextAlignmentRole && index.column() == ColSize)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant FoundFilesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case ColName: return QStringLiteral("Dateiname");
    case ColLocation: return QStringLiteral("Ort");
    case ColSize: return QStringLiteral("Größe");
    case ColModified: return QStringLiteral("Geändert");
    default: return {};
    }
}

FoundFilesModel::Row FoundFilesModel::makeRow(const TFileDetails &d)
{
    Row row;
    row.cells[ColName] = d.Name;
    row.cells[ColLocation] = d.Location;
    row.cells[ColSize] = FoundFileSizeText(d.Size, d.Attributes);
    // The year in full, as in the date fields of the search.
    row.cells[ColModified] = QDateTimeFromDateTime(d.ModifiedTime).toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    return row;
}

// Must run on the model's thread, because it starts a QTimer.
void FoundFilesModel::Append(const TFileDetails &details)
{
    pending_.push_back(makeRow(details));
    // A running timer is not restarted. Otherwise a steady stream of hits would keep postponing
    // the flush; this way the first parked row waits about 50 ms.
    if (!batchTimer_.isActive())
        batchTimer_.start();
}

void FoundFilesModel::Flush()
{
    batchTimer_.stop();
    if (pending_.empty())
        return;
    // Grows by at least 1000 rows, so small batches do not reallocate each time: 5000 full rows
    // and 3 pending reserve 6000.
    if (rows_.capacity() < rows_.size() + pending_.size())
        rows_.reserve(rows_.size() + std::max(pending_.size(), kGrowth));
    // The last index is inclusive: 10 rows and 3 pending announce 10 to 12. An empty batch would
    // give an invalid range, hence the early return above.
    beginInsertRows({}, int(rows_.size()), int(rows_.size() + pending_.size()) - 1);
    std::move(pending_.begin(), pending_.end(), std::back_inserter(rows_));
    endInsertRows();
    pending_.clear();
}

void FoundFilesModel::Clear()
{
    // Stopping the timer and dropping parked rows keeps hits of the previous search from appearing
    // in the emptied table.
    batchTimer_.stop();
    pending_.clear();
    beginResetModel();
    rows_.clear();
    endResetModel();
}

QString FoundFilesModel::FilePath(int row) const
{
    if (row < 0 || row >= int(rows_.size()))
        return {};
    // Needs no separator, because the location already ends in "/".
    return rows_[size_t(row)].cells[ColLocation] + rows_[size_t(row)].cells[ColName];
}

// Rows still waiting for the timer are not included; call Flush first when the list must be
// complete.
QStringList FoundFilesModel::AllFilePaths() const
{
    QStringList paths;
    paths.reserve(qsizetype(rows_.size()));
    for (int i = 0; i < int(rows_.size()); ++i)
        paths.append(FilePath(i));
    return paths;
}

void FoundFilesModel::SortByColumn(int column, bool descending)
{
    if (column < 0 || column >= ColumnCount)
        return;
    beginResetModel(); // the selection is dropped; sorting happens only while idle
    // Stable, so rows with equal cells keep their order and sorting by name, then by location
    // leaves names ordered within each location. Rows flushed later go to the end unsorted.
    std::stable_sort(rows_.begin(), rows_.end(), [column, descending](const Row &a, const Row &b) {
        const int c = a.cells[column].compare(b.cells[column], Qt::CaseInsensitive);
        // Descending flips the strict comparison instead of negating it; a result of true for
        // equal cells would break the ordering std::stable_sort requires.
        return descending ? c > 0 : c < 0;
    });
    endResetModel();
}

} // namespace zv::findfiles
