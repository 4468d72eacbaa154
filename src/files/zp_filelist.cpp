/*
 * Lists the files of a folder as a table model without holding up the window. A worker reads the
 * names, posts them, then reads sizes and times and posts those; thumbnails come later from a pool
 * of their own. FAll holds the whole listing, FRows the indexes into it that the filter lets
 * through, and FPending those not yet shown, which are added in slices. Results carry the value of
 * FGeneration from their start and are dropped when it has moved on. After FAll is reordered or
 * replaced, rebuildRows must run, or the indexes point at other files.
 */
#include "zp_filelist.h"

#include "native_path.h"
#include "zp_fileclip.h"

#include <QApplication>
#include <QCollator>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileSystemWatcher>
#include <QImageReader>
#include <QLocale>
#include <QMimeData>
#include <QMimeDatabase>
#include <QPointer>
#include <QStyle>
#include <algorithm>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// Runs on a worker thread and touches no model state. Size -1 marks details not read yet, so names
// can be shown before the slower queries. A folder that cannot be opened gives an empty list.
std::vector<TFileEntry> ListFolderFiles(const QString &folder, bool showHidden)
{
    std::vector<TFileEntry> entries;
#ifdef Q_OS_UNIX
    const QByteArray path = zv::encodePath(folder);
    if (DIR *dir = ::opendir(path.constData())) {
        const int fd = ::dirfd(dir);
        while (const dirent *entry = ::readdir(dir)) {
            const char *name = entry->d_name;
            // "." and ".." are skipped even when hidden files are shown; a name such as "..x" then
            // passes.
            if (name[0] == '.' && (!showHidden || name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                continue;
            bool isFile = entry->d_type == DT_REG;
            if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
                // The type decides only through the file itself (a link to a folder is a folder).
                struct stat st;
                // Flag 0 follows links, so a link to a folder is left out, and so is a link whose
                // target is missing, because the call fails.
                isFile = ::fstatat(fd, name, &st, 0) == 0 && !S_ISDIR(st.st_mode);
            } else if (entry->d_type != DT_DIR) {
                isFile = true; // devices, pipes and sockets are listed, never opened here
            }
            if (isFile)
                entries.push_back({zv::decodePath(name), -1, 0});
        }
        ::closedir(dir);
    }
#else
    QDir::Filters filters = QDir::Files | QDir::System;
    if (showHidden)
        filters |= QDir::Hidden;
    QDirIterator it(folder, filters);
    while (it.hasNext()) {
        it.next();
        entries.push_back({it.fileName(), -1, 0});
    }
#endif
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Compares digit runs as numbers: a2.txt comes before a10.txt.
    collator.setNumericMode(true);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(entries.size());
    for (const TFileEntry &entry : entries)
        keys.push_back(collator.sortKey(entry.name));
    // Sorts indexes instead of entries, so that a key is computed once per name and stays at the
    // position of its entry; the entries are then moved once into the final order.
    std::vector<int> order(entries.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    std::sort(order.begin(), order.end(), [&keys](int a, int b) { return keys[size_t(a)].compare(keys[size_t(b)]) < 0; });
    std::vector<TFileEntry> sorted;
    sorted.reserve(entries.size());
    for (int i : order)
        sorted.push_back(std::move(entries[size_t(i)]));
    return sorted;
}

// Fills in the entries it is given and leaves their order alone. A file that has vanished since
// the listing keeps size -1.
void ReadFileDetails(const QString &folder, std::vector<TFileEntry> &entries)
{
#ifdef Q_OS_UNIX
    const QByteArray path = zv::encodePath(folder);
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    for (TFileEntry &entry : entries) {
        struct stat st;
        // The name is resolved against the open directory, so the lookups stay in that folder even
        // if its path is renamed meanwhile.
        if (::fstatat(fd, zv::encodePath(entry.name).constData(), &st, 0) == 0) {
            entry.size = st.st_size;
            // 5 s and 250000000 ns give 5000 + 250 = 5250 ms.
            entry.modifiedMs = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
        }
    }
    ::close(fd);
#else
    const QDir dir(folder);
    for (TFileEntry &entry : entries) {
        const QFileInfo info(dir.filePath(entry.name));
        if (info.exists()) {
            entry.size = info.size();
            entry.modifiedMs = info.lastModified().toMSecsSinceEpoch();
        }
    }
#endif
}

TFileListModel::TFileListModel(QObject *parent)
    : QAbstractTableModel(parent)
{
    FSliceTimer.setSingleShot(true);
    // Interval 0 fires once the waiting events are handled, so the window can paint and react
    // between two slices.
    FSliceTimer.setInterval(0);
    connect(&FSliceTimer, &QTimer::timeout, this, &TFileListModel::appendSlice);
    FChangeTimer.setSingleShot(true);
    // Each change notice restarts the 400 ms, so a burst of changes leads to one refresh after it
    // has calmed down.
    FChangeTimer.setInterval(400);
    connect(&FChangeTimer, &QTimer::timeout, this, &TFileListModel::refresh);
    // One thread decodes one image at a time, apart from the global pool that reads folders.
    FThumbPool.setMaxThreadCount(1);
}

// Clearing first discards the thumbnails still queued, so the wait covers the one being decoded.
// Folder workers may run on: their results go to the application object and find the QPointer
// null.
TFileListModel::~TFileListModel()
{
    FThumbPool.clear();
    FThumbPool.waitForDone();
}

void TFileListModel::setFolder(const QString &folder)
{
    // Has to happen while FFolder still names the old folder.
    if (FWatcher && !FFolder.isEmpty())
        FWatcher->removePath(FFolder);
    FFolder = folder;
    FThumbs.clear();
    FThumbsRequested.clear();
    // The old rows go at once, because filePath would otherwise join their names to the new
    // folder.
    beginResetModel();
    FAll.clear();
    FRows.clear();
    FPending.clear();
    FPendingPos = 0;
    endResetModel();
    if (!FWatcher) {
        FWatcher = new QFileSystemWatcher(this);
        connect(FWatcher, &QFileSystemWatcher::directoryChanged, this, [this] { FChangeTimer.start(); });
    }
    if (!folder.isEmpty())
        FWatcher->addPath(folder);
    refresh();
}

// Starts a new reading of the same folder while the present rows stay visible until deliver
// replaces them. Raising the generation makes results still under way stale, also when the folder
// is now empty and nothing is started. Thumbnails are discarded because the files' contents may
// have changed.
void TFileListModel::refresh()
{
    const quint64 generation = ++FGeneration;
    if (FFolder.isEmpty()) {
        FLoading = false;
        return;
    }
    FLoading = true;
    FThumbs.clear();
    FThumbsRequested.clear();
    // Copies for the worker, which must not read the model's members from its thread.
    const QString folder = FFolder;
    const bool hidden = FShowHidden;
    QPointer<TFileListModel> self(this);
    QThreadPool::globalInstance()->start([self, generation, folder, hidden] {
        auto entries = std::make_shared<std::vector<TFileEntry>>(ListFolderFiles(folder, hidden));
        // A second copy, since deliver moves the names out of the first on the main thread while
        // the worker fills in this one.
        auto details = std::make_shared<std::vector<TFileEntry>>(*entries);
        // Posted to the application object because the model may be gone by then; the QPointer is
        // tested on the main thread, where the model lives. Both posts come from one thread to one
        // receiver, so names arrive before details.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, generation, entries] {
                if (self)
                    self->deliver(generation, entries);
            },
            Qt::QueuedConnection);
        ReadFileDetails(folder, *details);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, generation, details] {
                if (self)
                    self->deliverDetails(generation, details);
            },
            Qt::QueuedConnection);
    });
}

void TFileListModel::deliver(quint64 generation, std::shared_ptr<std::vector<TFileEntry>> entries)
{
    if (generation != FGeneration)
        return;
    // Keep what was selected and shown: a refresh of the same folder only
    // exchanges the rows.
    FAll = std::move(*entries);
    // The worker already delivers ascending names, so the default order needs no second sort.
    if (FSortColumn != ColName || FSortOrder != Qt::AscendingOrder)
        std::stable_sort(FAll.begin(), FAll.end(),
                         [this](const TFileEntry &a, const TFileEntry &b) { return lessThan(a, b); });
    rebuildRows();
}

void TFileListModel::deliverDetails(quint64 generation, std::shared_ptr<std::vector<TFileEntry>> details)
{
    if (generation != FGeneration)
        return;
    // The details come in the worker's order; a sort since then is undone
    // through the names.
    bool aligned = details->size() == FAll.size();
    // If positions still match name by name, values are copied straight across; otherwise they are
    // looked up by name. The table's pointers lead into *details, which is not changed here.
    for (size_t i = 0; aligned && i < FAll.size(); ++i)
        aligned = FAll[i].name == (*details)[i].name;
    if (aligned) {
        for (size_t i = 0; i < FAll.size(); ++i) {
            FAll[i].size = (*details)[i].size;
            FAll[i].modifiedMs = (*details)[i].modifiedMs;
        }
    } else {
        QHash<QString, const TFileEntry *> byName;
        byName.reserve(qsizetype(details->size()));
        for (const TFileEntry &entry : *details)
            byName.insert(entry.name, &entry);
        for (TFileEntry &entry : FAll)
            if (const TFileEntry *found = byName.value(entry.name)) {
                entry.size = found->size;
                entry.modifiedMs = found->modifiedMs;
            }
    }
    // These two columns were sorted on placeholders until now, so the order has to be made again.
    // For the other columns a dataChanged is enough, and selection and scroll position survive.
    if (FSortColumn == ColSize || FSortColumn == ColModified) {
        std::stable_sort(FAll.begin(), FAll.end(),
                         [this](const TFileEntry &a, const TFileEntry &b) { return lessThan(a, b); });
        FSliceTimer.stop();
        rebuildRows();
    } else if (!FRows.empty()) {
        emit dataChanged(index(0, ColSize), index(rowCount() - 1, ColModified), {Qt::DisplayRole});
    }
}

// Filters FAll into FPending and shows the first slice at once. It works in memory, so a new
// filter or sort order needs no folder access.
void TFileListModel::rebuildRows()
{
    beginResetModel();
    FRows.clear();
    FPending.clear();
    FPendingPos = 0;
    // The rule of FileListAccepts, with the extension list built once.
    const bool all = FFilterIndex <= 0 || FFilterIndex >= FFilters.size() || FFilters.at(FFilterIndex).highlighter <= 0;
    const QString extensions = all ? QString() : FilterExtensionList(FFilters.at(FFilterIndex).masks);
    for (int i = 0; i < int(FAll.size()); ++i)
        if (all
            || extensions.contains(QStringLiteral(";*") + DisplayedExtension(FAll[size_t(i)].name).toUpper()
                                   + QLatin1Char(';')))
            FPending.push_back(i);
    endResetModel();
    FLoading = true;
    appendSlice();
}

// Moves up to kSliceRows indexes from FPending to FRows and restarts the timer while some remain.
// With a slice of 500, 1200 files would arrive as 500, 500 and 200. An empty listing also ends in
// listingComplete.
void TFileListModel::appendSlice()
{
    const size_t end = std::min(FPending.size(), FPendingPos + size_t(kSliceRows));
    // beginInsertRows takes an inclusive last row, so an empty slice would pass a last row before
    // the first.
    if (end > FPendingPos) {
        beginInsertRows(QModelIndex(), int(FRows.size()), int(FRows.size() + (end - FPendingPos)) - 1);
        FRows.insert(FRows.end(), FPending.begin() + qsizetype(FPendingPos), FPending.begin() + qsizetype(end));
        FPendingPos = end;
        endInsertRows();
    }
    if (FPendingPos < FPending.size()) {
        FSliceTimer.start();
    } else {
        FPending.clear();
        FPendingPos = 0;
        FLoading = false;
        emit listingComplete();
    }
}

void TFileListModel::setFilterIndex(int index)
{
    if (index == FFilterIndex)
        return;
    FFilterIndex = index;
    // A waiting slice belongs to the old filter; rebuildRows starts afresh and appends the first
    // slice itself.
    FSliceTimer.stop();
    rebuildRows();
}

void TFileListModel::setThumbnails(bool on)
{
    if (FThumbnails == on)
        return;
    FThumbnails = on;
    if (!FRows.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::DecorationRole});
}

// Goes from the visible row through FRows to FAll. A row out of range, including -1 of an invalid
// index, gives an empty name, which filePath passes on as an empty path.
QString TFileListModel::fileName(int row) const
{
    return row >= 0 && row < int(FRows.size()) ? FAll[size_t(FRows[size_t(row)])].name : QString();
}

QString TFileListModel::filePath(const QModelIndex &index) const
{
    const QString name = fileName(index.row());
    return name.isEmpty() ? QString() : QDir(FFolder).filePath(name);
}

// Searches the rows shown so far; a file filtered out or still in FPending gives -1.
int TFileListModel::rowOf(const QString &name) const
{
    for (int row = 0; row < int(FRows.size()); ++row)
        if (FAll[size_t(FRows[size_t(row)])].name == name)
            return row;
    return -1;
}

int TFileListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(FRows.size());
}

int TFileListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

// Cached by lower-case extension, so a.PNG and b.png share one lookup. MatchExtension judges by
// the name and does not open the file.
QIcon TFileListModel::iconFor(const QString &name) const
{
    const QString extension = DisplayedExtension(name).toLower();
    auto it = FIconCache.constFind(extension);
    if (it != FIconCache.cend())
        return *it;
    static QMimeDatabase mimes;
    const QMimeType type = mimes.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    // Falls back from the type's own theme icon to its generic one, then to the style's plain file
    // icon.
    QIcon icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
    if (icon.isNull())
        icon = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    FIconCache.insert(extension, icon);
    return icon;
}

QString TFileListModel::typeFor(const QString &name) const
{
    const QString extension = DisplayedExtension(name).toLower();
    auto it = FTypeCache.constFind(extension);
    if (it != FTypeCache.cend())
        return *it;
    static QMimeDatabase mimes;
    const QString type = mimes.mimeTypeForFile(name, QMimeDatabase::MatchExtension).comment();
    FTypeCache.insert(extension, type);
    return type;
}

// Called from data while painting, so it has to return quickly. The name is noted before the job
// starts, which keeps repaints from queuing it again; an image that fails to decode is not tried
// again until the next refresh or folder change.
void TFileListModel::requestThumbnail(const QString &name) const
{
    if (FThumbsRequested.contains(name))
        return;
    FThumbsRequested.insert(name);
    const QString path = QDir(FFolder).filePath(name);
    const quint64 generation = FGeneration;
    QPointer<TFileListModel> self(const_cast<TFileListModel *>(this));
    FThumbPool.start([self, generation, name, path] {
        // QImageReader(path) would look for the name under other bytes.
        QFile file;
        QImage image;
        if (zv::openForReading(file, path)) {
            QImageReader reader(&file);
            reader.setAutoTransform(true);
            const QSize size = reader.size();
            if (size.isValid()) {
                // The target size is set before reading so the decoder can deliver the small image
                // directly. With a kThumbnailSize of 100, 4000 x 3000 becomes 100 x 75.
                reader.setScaledSize(size.scaled(kThumbnailSize, kThumbnailSize, Qt::KeepAspectRatio));
                image = reader.read();
            }
        }
        // Hands over a QImage because QPixmap belongs to the main thread; thumbnailReady converts
        // it there.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, generation, name, image] {
                if (self)
                    self->thumbnailReady(generation, name, image);
            },
            Qt::QueuedConnection);
    });
}

void TFileListModel::thumbnailReady(quint64 generation, const QString &name, const QImage &image)
{
    if (generation != FGeneration || image.isNull())
        return;
    // Stored even if the file has no row at the moment, so it is ready when the filter lets the
    // file in.
    FThumbs.insert(name, QPixmap::fromImage(image));
    const int row = rowOf(name);
    if (row >= 0)
        emit dataChanged(index(row, 0), index(row, 0), {Qt::DecorationRole});
}

QVariant TFileListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(FRows.size()))
        return {};
    const TFileEntry &entry = FAll[size_t(FRows[size_t(index.row())])];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        switch (index.column()) {
        case ColName: return entry.name;
        case ColSize:
            return entry.size < 0 ? QVariant() : QVariant(QLocale().formattedDataSize(entry.size, 1, QLocale::DataSizeTraditionalFormat));
        case ColType: return typeFor(entry.name);
        case ColModified:
            // Tests the size because 0 is a valid time and cannot mean "not read yet".
            return entry.size < 0 ? QVariant()
                                  : QVariant(QLocale().toString(QDateTime::fromMSecsSinceEpoch(entry.modifiedMs),
                                                                QLocale::ShortFormat));
        }
        break;
    case Qt::DecorationRole:
        if (index.column() != ColName)
            break;
        if (FThumbnails) {
            static const QList<QByteArray> formats = QImageReader::supportedImageFormats();
            // mid(1) drops the leading dot, as the format names carry none.
            const QByteArray extension = DisplayedExtension(entry.name).mid(1).toLower().toUtf8();
            if (!extension.isEmpty() && formats.contains(extension)) {
                if (auto it = FThumbs.constFind(entry.name); it != FThumbs.cend())
                    return *it;
                // The ordinary icon is returned below until thumbnailReady announces the picture.
                requestThumbnail(entry.name);
            }
        }
        return iconFor(entry.name);
    case Qt::TextAlignmentRole:
        if (index.column() == ColSize)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        break;
    case Qt::ToolTipRole:
        return QDir::toNativeSeparators(QDir(FFolder).filePath(entry.name));
    }
    return {};
}

QVariant TFileListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case ColName: return QStringLiteral("Name");
    case ColSize: return QStringLiteral("Größe");
    case ColType: return QStringLiteral("Typ");
    case ColModified: return QStringLiteral("Geändert am");
    }
    return {};
}

Qt::ItemFlags TFileListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren;
    return f;
}

// Equal values, and the name column itself, are decided by the name. Equal names give false in
// both directions, as the sort functions require.
bool TFileListModel::lessThan(const TFileEntry &a, const TFileEntry &b) const
{
    int c = 0;
    switch (FSortColumn) {
    case ColSize: c = a.size < b.size ? -1 : (a.size > b.size ? 1 : 0); break;
    case ColType: c = DisplayedExtension(a.name).compare(DisplayedExtension(b.name), Qt::CaseInsensitive); break;
    case ColModified: c = a.modifiedMs < b.modifiedMs ? -1 : (a.modifiedMs > b.modifiedMs ? 1 : 0); break;
    default: break;
    }
    if (c == 0)
        c = a.name.compare(b.name, Qt::CaseInsensitive);
    return FSortOrder == Qt::AscendingOrder ? c < 0 : c > 0;
}

void TFileListModel::sort(int column, Qt::SortOrder order)
{
    // An order chosen before the listing has arrived is stored below and applied by deliver.
    if (column < 0 || column >= ColumnCount || (column == FSortColumn && order == FSortOrder))
        return;
    FSortColumn = column;
    FSortOrder = order;
    if (FAll.empty())
        return;
    std::stable_sort(FAll.begin(), FAll.end(), [this](const TFileEntry &a, const TFileEntry &b) { return lessThan(a, b); });
    FSliceTimer.stop();
    rebuildRows();
}

QStringList TFileListModel::mimeTypes() const
{
    return {QStringLiteral("text/uri-list")};
}

QMimeData *TFileListModel::mimeData(const QModelIndexList &indexes) const
{
    QStringList paths;
    // A selected row can supply one index per column; taking the name column alone lists its file
    // once.
    for (const QModelIndex &index : indexes)
        if (index.column() == ColName)
            paths.append(filePath(index));
    // Ownership passes to the caller, as Qt expects from mimeData; false marks a copy.
    return FileClipboardData(paths, false).release();
}
