#pragma once
// The walk of one search over its target folders, run on whichever thread
// the engine chose. It reads only its own copy of the criteria and reports
// through a WalkSink.
//
// Invariants: symbolic links to folders are never entered and a folder that
// is already being walked higher up (a bind-mount loop) is not entered
// again; FIFOs, sockets and devices are never opened; name masks are
// checked before anything costs a system call; stat is called only when a
// criterion needs its answer or an entry is reported.
#include "content_scanner.h"
#include "find_criteria.h"
#include "wildcard_match.h"

#include <QString>

#include <atomic>
#include <deque>
#include <memory>
#include <cstdint>
#include <string>
#include <vector>

namespace zv::findfiles {

enum class TFolderIgnore { fiNone, fiJustThis, fiJustSubfolders, fiThisAndSubfolders };

// What is reported for a match: folder with trailing "/", name, attributes,
// size and the three times as local date-time values.
struct TFileDetails {
    QString Location;
    QString Name;
    std::uint32_t Attributes = 0;
    qint64 Size = 0;
    TDateTime CreatedTime = 0;
    TDateTime ModifiedTime = 0;
    TDateTime AccessedTime = 0;
};

class WalkSink {
public:
    virtual ~WalkSink() = default;
    // False: FolderChange is not called and every folder is searched.
    virtual bool WantsFolderChange() const = 0;
    virtual TFolderIgnore FolderChange(const QString &folder) = 0;
    virtual bool WantsFileMatch() const = 0;
    virtual void FileMatch(TFileDetails &&details) = 0;
};

class FolderWalker {
public:
    FolderWalker(const TSearchCriteria &criteria, WalkSink &sink, const std::atomic<bool> &aborted,
                 std::atomic<quint16> &currentLevel);
    ~FolderWalker();

    // SearchTargets: every target in order while not aborted.
    void Run();

    // Smaller read blocks for tests of matches across block boundaries.
    void SetBlockSize(std::size_t bytes);

private:
    struct Entry {
        std::uint32_t nameOffset;
        std::uint32_t nameLength;
        unsigned char type; // d_type
    };
    struct Listing {
        std::vector<char> names;
        std::vector<Entry> entries;
    };
    struct FolderId {
        std::uint64_t dev;
        std::uint64_t ino;
    };
    class EntryInfo;

    void searchFolder(const std::string &folder);
    bool readListing(void *dir, Listing &listing) const;
    void searchFiles(int dirFd, const Listing &listing);
    void searchSubfolders(const std::string &folder, const Listing &listing);
    bool acceptEntry(EntryInfo &entry);
    void report(EntryInfo &entry);
    const QString &folderText();
    bool aborted() const { return aborted_.load(std::memory_order_relaxed); }

    const TSearchCriteria &criteria_;
    WalkSink &sink_;
    const std::atomic<bool> &aborted_;
    std::atomic<quint16> &currentLevel_;
    std::uint32_t subfolderOffAttrs_ = 0;
    bool needsAccessCheck_ = false; // Readonly or Normal are tested
    bool needsStat_ = false;        // size or time bounds are set
    bool filtersActive_ = false;

    ContentScanner scanner_;

    const TTargetPath *target_ = nullptr;
    std::vector<NameMask> masks_;
    std::deque<Listing> listings_; // one per depth, reused; references stay valid
    std::vector<FolderId> ancestors_;
    const std::string *currentFolder_ = nullptr;
    QString currentFolderText_;
    bool currentFolderTextValid_ = false;
};

} // namespace zv::findfiles
