#pragma once
// The files of one folder for the file manager's list: enumerated, sorted
// and measured on a worker thread, handed to the view in slices so the
// window never waits for a large folder. Folders are never listed.
//
// Invariants:
// - The main thread never touches the disk for the list: names, sizes and
//   times come from the worker; icons and types come from the name alone;
//   thumbnails are read and scaled by QImageReader on a worker.
// - A listing that arrives for a folder or filter that is no longer shown
//   is dropped (generation counter).
// - Rows are the entries the filter accepts, in the current sort order.

#include "zp_fmanfilter.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QSet>
#include <QThreadPool>
#include <QTimer>
#include <memory>
#include <vector>

class QFileSystemWatcher;

struct TFileEntry
{
    QString name;
    qint64 size = -1;       // -1 until the details are read
    qint64 modifiedMs = 0;  // milliseconds since the epoch, UTC
};

// Worker side, first pass: the names of the files (not folders) of the
// folder, hidden ones when asked, sorted by name without regard to case.
// Reads the folder only, no file: a screen of names is quick.
std::vector<TFileEntry> ListFolderFiles(const QString &folder, bool showHidden);
// Worker side, second pass: size and modification time of each entry.
void ReadFileDetails(const QString &folder, std::vector<TFileEntry> &entries);

class TFileListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { ColName, ColSize, ColType, ColModified, ColumnCount };
    static constexpr int kSliceRows = 2000;
    static constexpr int kThumbnailSize = 96;

    explicit TFileListModel(QObject *parent = nullptr);
    ~TFileListModel() override;

    void setFilters(const QList<TFileFilterEntry> &filters) { FFilters = filters; }
    void setShowHidden(bool show) { FShowHidden = show; }
    // Starts listing the folder; rows arrive later, slice by slice.
    void setFolder(const QString &folder);
    QString folder() const { return FFolder; }
    void setFilterIndex(int index);
    int filterIndex() const { return FFilterIndex; }
    void refresh();
    void setThumbnails(bool on);
    bool thumbnails() const { return FThumbnails; }

    QString filePath(const QModelIndex &index) const;
    QString fileName(int row) const;
    // Row of a name shown, -1 when it is not shown.
    int rowOf(const QString &name) const;
    // True while a listing is on its way.
    bool isLoading() const { return FLoading; }
    int totalFiles() const { return int(FAll.size()); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    void sort(int column, Qt::SortOrder order) override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction | Qt::MoveAction; }

signals:
    // All rows of the current listing are in the model.
    void listingComplete();

private:
    void deliver(quint64 generation, std::shared_ptr<std::vector<TFileEntry>> entries);
    void deliverDetails(quint64 generation, std::shared_ptr<std::vector<TFileEntry>> entries);
    void appendSlice();
    void rebuildRows();
    void requestThumbnail(const QString &name) const;
    void thumbnailReady(quint64 generation, const QString &name, const QImage &image);
    QIcon iconFor(const QString &name) const;
    QString typeFor(const QString &name) const;
    bool lessThan(const TFileEntry &a, const TFileEntry &b) const;

    QList<TFileFilterEntry> FFilters;
    QString FFolder;
    int FFilterIndex = 0;
    bool FShowHidden = false;
    bool FThumbnails = false;
    bool FLoading = false;
    int FSortColumn = ColName;
    Qt::SortOrder FSortOrder = Qt::AscendingOrder;
    quint64 FGeneration = 0;
    std::vector<TFileEntry> FAll;  // the listing, in sort order
    std::vector<int> FPending;     // accepted entries not yet shown
    size_t FPendingPos = 0;
    std::vector<int> FRows;        // accepted entries shown, indexes into FAll
    QTimer FSliceTimer;
    QTimer FChangeTimer;
    QFileSystemWatcher *FWatcher = nullptr;
    mutable QHash<QString, QIcon> FIconCache;  // by extension
    mutable QHash<QString, QString> FTypeCache;
    mutable QHash<QString, QPixmap> FThumbs;   // by name, current folder only
    mutable QSet<QString> FThumbsRequested;
    mutable QThreadPool FThumbPool;
};
