/*
 * Walks every target folder depth first and hands matching entries to the sink. Run prepares
 * target and masks, then searchFolder reads one folder into a Listing, tests its entries through
 * searchFiles and only afterwards descends through searchSubfolders, which calls searchFolder
 * again. A candidate goes through acceptEntry and then report, both sharing one EntryInfo that
 * caches what the system calls returned. Target, masks, current folder and ancestor chain are
 * member state, so one walker cannot run two walks at once. The abort flag is polled between steps
 * and ends the walk quietly.
 */
#include "find_walker.h"

#include "native_path.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace zv::findfiles {

namespace {

// Excluded attributes that may also keep the walk out of a folder. searchSubfolders knows just the
// Directory and Hidden bits, and of these the mask holds Hidden (0x2) but not Directory (0x10).
// Excluding folders from the hits therefore does not stop the descent into them.
constexpr std::uint32_t kSubfolderBlockingAttrs = 0x15146;

FileTimeNs toNs(const struct statx_timestamp &t)
{
    return FileTimeNs(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// True for "." and ".." alone; ".git" and "..." are ordinary names. Letting ".." through would
// lead the walk up out of the target.
bool isDotEntry(const char *name)
{
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

} // namespace

// One directory entry while it is tested; facts are fetched on demand.
class FolderWalker::EntryInfo {
public:
    EntryInfo(int dirFd, const char *name, std::size_t nameLength, unsigned char type)
        : dirFd_(dirFd), name_(name), nameLength_(nameLength), type_(type)
    {
    }

    const char *name() const { return name_; }
    std::size_t nameLength() const { return nameLength_; }
    int dirFd() const { return dirFd_; }

    // Hidden, Directory, Device and ReparsePoint; Readonly and Normal only
    // with withAccess (the file's mode, one more system call).
    std::uint32_t attributes(bool withAccess)
    {
        if (!kindKnown_)
            classify();
        std::uint32_t attrs = kindAttrs_;
        if (withAccess) {
            if (!accessKnown_) {
                // Read-only is a fact of the file, not of the user asking:
                // none of the three write bits, for root as for anyone.
                const auto *st = status();
                readOnly_ = st && (st->stx_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
                accessKnown_ = true;
            }
            if (readOnly_)
                attrs |= faReadOnly;
            // Normal stands alone, so it is set only when no other bit is. A writable plain
            // "a.txt" gives 0x80, while a write-protected ".a" gives Hidden | ReadOnly = 0x3. This
            // needs the access check first, hence only with withAccess.
            if (attrs == 0)
                attrs = faNormal;
        }
        return attrs;
    }

    const struct statx *status()
    {
        if (!statKnown_) {
            // Set before the call so that a failure is remembered too and not retried for each
            // fact.
            statKnown_ = true;
            // The first call follows a symbolic link and describes its target. If that fails, as
            // for a dangling link, the second describes the link itself.
            statOk_ = ::statx(dirFd_, name_, AT_STATX_SYNC_AS_STAT, STATX_BASIC_STATS | STATX_BTIME, &stx_) == 0
                || ::statx(dirFd_, name_, AT_STATX_SYNC_AS_STAT | AT_SYMLINK_NOFOLLOW,
                           STATX_BASIC_STATS | STATX_BTIME, &stx_) == 0;
        }
        return statOk_ ? &stx_ : nullptr;
    }

    qint64 size()
    {
        const auto *st = status();
        // Folders count as size 0, and so do links to folders, because classify gives those the
        // Directory bit as well.
        if (!st || (attributes(false) & faDirectory))
            return 0;
        return qint64(st->stx_size);
    }

    FileTimeNs created()
    {
        const auto *st = status();
        if (!st)
            return 0;
        // Without a birth time the file system knows no creation; the last
        // modification is the nearest fact.
        return (st->stx_mask & STATX_BTIME) ? toNs(st->stx_btime) : toNs(st->stx_mtime);
    }
    FileTimeNs modified()
    {
        const auto *st = status();
        return st ? toNs(st->stx_mtime) : 0;
    }
    FileTimeNs accessed()
    {
        const auto *st = status();
        return st ? toNs(st->stx_atime) : 0;
    }

private:
    void classify()
    {
        kindKnown_ = true;
        kindAttrs_ = name_[0] == '.' ? std::uint32_t(faHidden) : 0u;
        unsigned char type = type_;
        if (type == DT_UNKNOWN) {
            struct stat st;
            // If the entry vanished since the listing, only the Hidden bit remains.
            if (::fstatat(dirFd_, name_, &st, AT_SYMLINK_NOFOLLOW) != 0)
                return;
            // DT_FIFO stands here for everything that is not a link, folder or regular file; below
            // it merely leads to faDevice.
            type = S_ISLNK(st.st_mode) ? DT_LNK : S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_FIFO;
        }
        if (type == DT_LNK) {
            kindAttrs_ |= faReparsePoint;
            struct stat st;
            // Follows the link to add the kind of its target. A dangling link keeps just
            // ReparsePoint, plus Hidden for a dot name.
            if (::fstatat(dirFd_, name_, &st, 0) == 0) {
                if (S_ISDIR(st.st_mode))
                    kindAttrs_ |= faDirectory;
                else if (!S_ISREG(st.st_mode))
                    kindAttrs_ |= faDevice;
            }
            return;
        }
        if (type == DT_DIR)
            kindAttrs_ |= faDirectory;
        else if (type != DT_REG)
            kindAttrs_ |= faDevice;
    }

    int dirFd_;
    // Points into the names of the Listing, so an EntryInfo must not outlive that listing's
    // contents, nor the open folder descriptor beside it.
    const char *name_;
    std::size_t nameLength_;
    unsigned char type_;
    bool kindKnown_ = false;
    std::uint32_t kindAttrs_ = 0;
    bool accessKnown_ = false;
    bool readOnly_ = false;
    bool statKnown_ = false;
    bool statOk_ = false;
    // Filled by status(); meaningful only while statOk_ is true.
    struct statx stx_;
};

FolderWalker::FolderWalker(const TSearchCriteria &criteria, WalkSink &sink, const std::atomic<bool> &aborted,
                           std::atomic<quint16> &currentLevel)
    : criteria_(criteria)
    , sink_(sink)
    , aborted_(aborted)
    , currentLevel_(currentLevel)
    , scanner_(criteria.Content())
{
    subfolderOffAttrs_ = criteria.Attributes().OffAttributes() & kSubfolderBlockingAttrs;
    // Asking for either bit costs a stat per entry, so acceptEntry requests them only when some
    // mask refers to them.
    needsAccessCheck_ = (criteria.Attributes().UsedBits() & (faReadOnly | faNormal)) != 0;
    needsStat_ = criteria.Size().IsActive() || criteria.TimeStamp().IsActive();
    filtersActive_ = !criteria.Files().Filters().isEmpty();
}

FolderWalker::~FolderWalker() = default;

void FolderWalker::SetBlockSize(std::size_t bytes)
{
    scanner_.SetBlockSize(bytes);
}

void FolderWalker::Run()
{
    const TTargetPaths &targets = criteria_.Files().GetTargetPaths();
    for (int i = 0; i < targets.Count() && !aborted(); ++i) {
        currentLevel_.store(0);
        target_ = &targets.GetItems(i);
        masks_.clear();
        for (const QString &mask : target_->FileMasks)
            masks_.emplace_back(mask);
        // Loops are detected per target; a folder reached from two targets is walked for both.
        ancestors_.clear();
        searchFolder(zv::encodePath(target_->Folder).toStdString());
    }
    target_ = nullptr;
}

void FolderWalker::searchFolder(const std::string &folder)
{
    if (aborted())
        return;
    // The target folder itself is level 1, since Run starts from 0.
    const quint16 level = quint16(currentLevel_.load() + 1);
    currentLevel_.store(level);
    // Lowers the level again on every return path below, so siblings start from the same depth.
    struct LevelGuard {
        std::atomic<quint16> &level;
        ~LevelGuard() { level.store(quint16(level.load() - 1)); }
    } guard{currentLevel_};

    currentFolder_ = &folder;
    currentFolderTextValid_ = false;
    TFolderIgnore ignore = TFolderIgnore::fiNone;
    // The sink is asked before the folder is opened, so a folder that turns out to be unreadable
    // is still announced.
    if (sink_.WantsFolderChange() && !aborted())
        ignore = sink_.FolderChange(folderText());
    // The value names what to skip: fiJustSubfolders still tests the files here, fiJustThis still
    // descends. With MinLevel 2 the target's own files are passed over, but its subfolders are
    // walked.
    const bool filesWanted = (ignore == TFolderIgnore::fiNone || ignore == TFolderIgnore::fiJustSubfolders)
        && level >= target_->MinLevel;
    // With MaxLevel 2, level 1 descends and level 2 does not; 0 means no limit.
    const bool subfoldersWanted = target_->Recursive
        && (ignore == TFolderIgnore::fiNone || ignore == TFolderIgnore::fiJustThis)
        && (target_->MaxLevel == 0 || level < target_->MaxLevel);
    if (!filesWanted && !subfoldersWanted)
        return;

    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return; // missing or not readable: nothing to report
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return;
    }
    const FolderId id{std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)};
    // Device and inode identify a folder whatever path led to it. Only the chain above the current
    // folder is compared, so the same folder under two siblings is no loop.
    const bool loop = std::any_of(ancestors_.begin(), ancestors_.end(),
                                  [&id](const FolderId &a) { return a.dev == id.dev && a.ino == id.ino; });
    // On success the DIR owns fd and closedir closes it; otherwise fd is still ours and must be
    // closed here.
    DIR *dir = loop ? nullptr : ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return;
    }
    // Growing a deque at its end keeps references valid, which matters because callers higher up
    // are still iterating over their own listings.
    if (listings_.size() < level)
        listings_.resize(level);
    Listing &listing = listings_[level - 1];
    const bool listed = readListing(dir, listing);
    if (listed && filesWanted)
        searchFiles(fd, listing);
    ::closedir(dir);
    // The folder is already closed here, so a deep walk does not hold one descriptor per level. A
    // listing that broke off with an error is used neither for files nor for the descent.
    if (!listed || !subfoldersWanted || aborted())
        return;
    ancestors_.push_back(id);
    searchSubfolders(folder, listing);
    ancestors_.pop_back();
}

bool FolderWalker::readListing(void *dirHandle, Listing &listing) const
{
    DIR *dir = static_cast<DIR *>(dirHandle);
    listing.names.clear();
    listing.entries.clear();
    // readdir returns null both at the end and on an error; only errno tells them apart, so it
    // must be cleared beforehand.
    errno = 0;
    while (const struct dirent *e = ::readdir(dir)) {
        if (isDotEntry(e->d_name))
            continue;
        const std::size_t len = std::strlen(e->d_name);
        // Stores an offset, not a pointer, because names may reallocate while it grows. Each name
        // keeps its terminating zero for the system calls: "a" and "bc" get offsets 0 and 2.
        listing.entries.push_back(Entry{std::uint32_t(listing.names.size()), std::uint32_t(len), e->d_type});
        listing.names.insert(listing.names.end(), e->d_name, e->d_name + len + 1);
    }
    return errno == 0;
}

void FolderWalker::searchFiles(int dirFd, const Listing &listing)
{
    // Hits come grouped by mask, then in listing order; an entry is tested anew under each mask it
    // fits.
    for (const NameMask &mask : masks_) {
        for (const Entry &e : listing.entries) {
            if (aborted())
                return;
            const char *name = listing.names.data() + e.nameOffset;
            if (!mask.matches(std::string_view(name, e.nameLength)))
                continue;
            EntryInfo entry(dirFd, name, e.nameLength, e.type);
            if (acceptEntry(entry))
                report(entry);
        }
    }
}

void FolderWalker::searchSubfolders(const std::string &folder, const Listing &listing)
{
    std::string child;
    for (const Entry &e : listing.entries) {
        if (aborted())
            return;
        const char *name = listing.names.data() + e.nameOffset;
        unsigned char type = e.type;
        // Some file systems give no type in the listing. lstat does not follow links, so a linked
        // folder ends up as DT_REG and is skipped.
        if (type == DT_UNKNOWN) {
            child = folder;
            child.append(name, e.nameLength);
            struct stat st;
            if (::lstat(child.c_str(), &st) != 0)
                continue;
            type = S_ISDIR(st.st_mode) ? DT_DIR : DT_REG;
        }
        if (type != DT_DIR)
            continue; // symlinked folders are never entered
        const std::uint32_t attrs = faDirectory | (name[0] == '.' ? std::uint32_t(faHidden) : 0u);
        if (attrs & subfolderOffAttrs_)
            continue;
        child = folder;
        child.append(name, e.nameLength);
        child.push_back('/');
        searchFolder(child);
        // searchFolder left this pointer on child, which the next round overwrites and which dies
        // with this call.
        currentFolder_ = &folder;
        currentFolderTextValid_ = false;
    }
}

bool FolderWalker::acceptEntry(EntryInfo &entry)
{
    if (aborted())
        return false;
    const TAttributesCriteria &attributes = criteria_.Attributes();
    const std::uint32_t attrs = entry.attributes(needsAccessCheck_);
    if (!attributes.Matches(attrs))
        return false;
    // Without size or time bounds this block is skipped, which saves the stat for entries that
    // fail a later test.
    if (needsStat_) {
        if (!criteria_.Size().Matches(entry.size()))
            return false;
        const TDateTimeCriteria &times = criteria_.TimeStamp();
        if (times.IsActive() && !times.Matches(entry.created(), entry.modified(), entry.accessed()))
            return false;
    }
    if (filtersActive_
        && !criteria_.Files().Matches(folderText(), zv::decodePath(QByteArray(entry.name(), qsizetype(entry.nameLength())))))
        return false;
    // Content comes last, since it has to read the file. Without a phrase the entry is already
    // accepted.
    if (!scanner_.Active())
        return true;
    if (attrs & (faDirectory | faDevice))
        return false; // never read: folders, FIFOs, sockets, devices
    return scanner_.MatchesAt(entry.dirFd(), entry.name());
}

void FolderWalker::report(EntryInfo &entry)
{
    if (aborted() || !sink_.WantsFileMatch())
        return;
    TFileDetails details;
    details.Location = folderText();
    details.Name = zv::decodePath(QByteArray(entry.name(), qsizetype(entry.nameLength())));
    // Always the full set, even when the criteria did not need ReadOnly or Normal, so the details
    // do not depend on what was searched for.
    details.Attributes = entry.attributes(true);
    details.Size = entry.size();
    details.CreatedTime = FileTimeToLocalDateTime(entry.created());
    details.ModifiedTime = FileTimeToLocalDateTime(entry.modified());
    details.AccessedTime = FileTimeToLocalDateTime(entry.accessed());
    sink_.FileMatch(std::move(details));
}

const QString &FolderWalker::folderText()
{
    // Decoded at most once per folder and only when the sink, a filter or a hit needs the text.
    // Whoever moves currentFolder_ must clear the flag, or hits would carry the previous folder.
    if (!currentFolderTextValid_) {
        currentFolderText_ = zv::decodePath(QByteArray::fromStdString(*currentFolder_));
        currentFolderTextValid_ = true;
    }
    return currentFolderText_;
}

} // namespace zv::findfiles
