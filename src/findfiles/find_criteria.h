#pragma once
// The criteria of a file search: which folders and names, attributes, size,
// time stamps and content. Plain values without threads or I/O except the
// content test; the engine takes a private copy for every search.
#include "date_time_value.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace zv::findfiles {

// Windows attribute bits; on Linux they come from stat (see the walker).
enum TFileAttribute : std::uint32_t {
    faReadOnly = 0x1,
    faHidden = 0x2,
    faSysFile = 0x4,
    faDirectory = 0x10,
    faArchive = 0x20,
    faDevice = 0x40,
    faNormal = 0x80,
    faTemporary = 0x100,
    faSparseFile = 0x200,
    faReparsePoint = 0x400,
    faCompressed = 0x800,
    faOffline = 0x1000,
    faNotContentIndexed = 0x2000,
    faEncrypted = 0x4000,
    faVirtual = 0x10000,
};

enum class TFileAttributeStatus { fsIgnore, fsSet, fsUnset, fsAnySet, fsAnyUnset };

// Splits at ";", trims each piece, drops empty pieces and pieces equal to
// one already taken (compared with the given case sensitivity).
QStringList SplitList(const QString &text, Qt::CaseSensitivity cs = Qt::CaseInsensitive);

class TCustomCriteria {
public:
    virtual ~TCustomCriteria() = default;
    // Copies from an object of the same class; any other class throws
    // std::invalid_argument.
    virtual void Assign(const TCustomCriteria &source) = 0;
    virtual void Clear() = 0;
};

struct TTargetPath {
    QString Folder; // absolute, always ending in "/"
    QStringList FileMasks;
    bool Recursive = true;
    quint16 MinLevel = 0;
    quint16 MaxLevel = 0;
};

class TTargetPaths {
public:
    int Count() const { return int(items_.size()); }
    const TTargetPath &GetItems(int index) const { return items_.at(size_t(index)); }
    int Find(const QString &folder) const; // -1 when absent
    void AddFolderAndMasks(const QString &folderText, const QStringList &masks, bool recursive,
                           quint16 minLevel, quint16 maxLevel);
    void AddPath(const QString &pathText, bool recursive, quint16 minLevel, quint16 maxLevel);

private:
    std::vector<TTargetPath> items_;
};

// Parses an optional recursion prefix ("<", ">", "N>", "N-M>") off a folder
// text and expands the rest to an absolute folder ending in "/".
QString ParseFolderInfo(const QString &text, bool &recursive, quint16 &minLevel, quint16 &maxLevel);

class TFileCriteria : public TCustomCriteria {
public:
    TFileCriteria() = default;
    // A copy never carries the target list: it is built afresh on first use,
    // so relative folders expand against the current folder of that moment.
    TFileCriteria(const TFileCriteria &other) { Assign(other); }
    TFileCriteria &operator=(const TFileCriteria &other)
    {
        Assign(other);
        return *this;
    }

    void Assign(const TCustomCriteria &source) override;
    void Clear() override;

    const QString &FileName() const { return fileName_; }
    void SetFileName(const QString &value);
    const QString &Location() const { return location_; }
    void SetLocation(const QString &value);
    const QStringList &Paths() const { return paths_; }
    void SetPaths(const QStringList &value);
    bool Subfolders() const { return subfolders_; }
    void SetSubfolders(bool value);
    quint16 MinLevel() const { return minLevel_; }
    void SetMinLevel(quint16 value);
    quint16 MaxLevel() const { return maxLevel_; }
    void SetMaxLevel(quint16 value);
    const QStringList &Filters() const { return filters_; }
    void SetFilters(const QStringList &value) { filters_ = value; }

    // Built on first use after a change of the properties above (not Filters).
    const TTargetPaths &GetTargetPaths() const;

    // The include/exclude filters over folder + name.
    bool Matches(const QString &folder, const QString &fileName) const;

private:
    void discardTargets() { targets_.reset(); }

    QString fileName_;
    QString location_;
    QStringList paths_;
    bool subfolders_ = true;
    quint16 minLevel_ = 0;
    quint16 maxLevel_ = 0;
    QStringList filters_;
    mutable std::optional<TTargetPaths> targets_;
};

class TAttributesCriteria : public TCustomCriteria {
public:
    TAttributesCriteria();
    void Assign(const TCustomCriteria &source) override;
    void Clear() override;

    TFileAttributeStatus Status(std::uint32_t attributeBit) const;
    void SetStatus(std::uint32_t attributeBit, TFileAttributeStatus status);

    // The published properties, one per attribute bit.
    TFileAttributeStatus Readonly() const { return Status(faReadOnly); }
    void SetReadonly(TFileAttributeStatus s) { SetStatus(faReadOnly, s); }
    TFileAttributeStatus Hidden() const { return Status(faHidden); }
    void SetHidden(TFileAttributeStatus s) { SetStatus(faHidden, s); }
    TFileAttributeStatus System() const { return Status(faSysFile); }
    void SetSystem(TFileAttributeStatus s) { SetStatus(faSysFile, s); }
    TFileAttributeStatus Directory() const { return Status(faDirectory); }
    void SetDirectory(TFileAttributeStatus s) { SetStatus(faDirectory, s); }
    TFileAttributeStatus Archive() const { return Status(faArchive); }
    void SetArchive(TFileAttributeStatus s) { SetStatus(faArchive, s); }
    TFileAttributeStatus Device() const { return Status(faDevice); }
    void SetDevice(TFileAttributeStatus s) { SetStatus(faDevice, s); }
    TFileAttributeStatus Normal() const { return Status(faNormal); }
    void SetNormal(TFileAttributeStatus s) { SetStatus(faNormal, s); }
    TFileAttributeStatus Temporary() const { return Status(faTemporary); }
    void SetTemporary(TFileAttributeStatus s) { SetStatus(faTemporary, s); }
    TFileAttributeStatus SparseFile() const { return Status(faSparseFile); }
    void SetSparseFile(TFileAttributeStatus s) { SetStatus(faSparseFile, s); }
    TFileAttributeStatus ReparsePoint() const { return Status(faReparsePoint); }
    void SetReparsePoint(TFileAttributeStatus s) { SetStatus(faReparsePoint, s); }
    TFileAttributeStatus Compressed() const { return Status(faCompressed); }
    void SetCompressed(TFileAttributeStatus s) { SetStatus(faCompressed, s); }
    TFileAttributeStatus Offline() const { return Status(faOffline); }
    void SetOffline(TFileAttributeStatus s) { SetStatus(faOffline, s); }
    TFileAttributeStatus NotContentIndexed() const { return Status(faNotContentIndexed); }
    void SetNotContentIndexed(TFileAttributeStatus s) { SetStatus(faNotContentIndexed, s); }
    TFileAttributeStatus Encrypted() const { return Status(faEncrypted); }
    void SetEncrypted(TFileAttributeStatus s) { SetStatus(faEncrypted, s); }
    TFileAttributeStatus Virtual() const { return Status(faVirtual); }
    void SetVirtual(TFileAttributeStatus s) { SetStatus(faVirtual, s); }

    std::uint32_t OnAttributes() const { return on_; }
    std::uint32_t OffAttributes() const { return off_; }
    std::uint32_t AnyOnAttributes() const { return anyOn_; }
    std::uint32_t AnyOffAttributes() const { return anyOff_; }
    // Every attribute bit that any mask refers to.
    std::uint32_t UsedBits() const { return on_ | off_ | anyOn_ | anyOff_; }

    bool Matches(std::uint32_t attr) const;

private:
    std::uint32_t on_ = 0;
    std::uint32_t off_ = 0;
    std::uint32_t anyOn_ = 0;
    std::uint32_t anyOff_ = 0;
};

class TDateTimeCriteria : public TCustomCriteria {
public:
    void Assign(const TCustomCriteria &source) override;
    void Clear() override;

    TDateTime CreatedBefore = 0;
    TDateTime CreatedAfter = 0;
    TDateTime ModifiedBefore = 0;
    TDateTime ModifiedAfter = 0;
    TDateTime AccessedBefore = 0;
    TDateTime AccessedAfter = 0;

    bool IsActive() const;
    // File times in UTC; each pair is tested only when one of its bounds is set.
    bool Matches(FileTimeNs created, FileTimeNs modified, FileTimeNs accessed) const;
};

class TSizeCriteria : public TCustomCriteria {
public:
    void Assign(const TCustomCriteria &source) override;
    void Clear() override;

    qint64 Min = 0; // 0: no bound
    qint64 Max = 0; // 0: no bound; inclusive

    bool IsActive() const { return Min != 0 || Max != 0; }
    bool Matches(qint64 size) const;
};

enum TContentSearchOption : unsigned {
    csoCaseSensitive = 0x1,
    csoWholeWord = 0x2,
    csoNegate = 0x4,
    csoRegex = 0x8, // the phrase is a regular expression
};
using TContentSearchOptions = unsigned;

struct TStringVariants {
    std::optional<std::vector<std::uint8_t>> Ansi; // absent: not in the ANSI code page
    QString Unicode;
    QByteArray Utf8;
};

class TContentCriteria : public TCustomCriteria {
public:
    void Assign(const TCustomCriteria &source) override;
    void Clear() override;

    const QString &Phrase() const { return phrase_; }
    void SetPhrase(const QString &value);
    TContentSearchOptions Options() const { return options_; }
    void SetOptions(TContentSearchOptions value) { options_ = value; }
    const TStringVariants &PhraseVariants() const { return variants_; }
    // With csoRegex, the German message on a phrase that does not compile;
    // empty when the search can run.
    QString PhraseError() const;

    // Whether the file passes the content test (an empty phrase passes all).
    bool Matches(const QString &fileName) const;

private:
    QString phrase_;
    TContentSearchOptions options_ = 0;
    TStringVariants variants_;
};

// What the criteria test for one directory entry.
struct TFindData {
    QString Name;
    std::uint32_t Attributes = 0;
    qint64 Size = 0;
    FileTimeNs CreatedTime = 0; // UTC
    FileTimeNs ModifiedTime = 0;
    FileTimeNs AccessedTime = 0;
};

class TSearchCriteria : public TCustomCriteria {
public:
    TSearchCriteria() = default;
    TSearchCriteria(const TSearchCriteria &other) = default;
    TSearchCriteria &operator=(const TSearchCriteria &other) = default;

    void Assign(const TCustomCriteria &source) override;
    void Clear() override;

    TFileCriteria &Files() { return files_; }
    const TFileCriteria &Files() const { return files_; }
    void SetFiles(const TFileCriteria &v) { files_.Assign(v); }
    TAttributesCriteria &Attributes() { return attributes_; }
    const TAttributesCriteria &Attributes() const { return attributes_; }
    void SetAttributes(const TAttributesCriteria &v) { attributes_.Assign(v); }
    TDateTimeCriteria &TimeStamp() { return timeStamp_; }
    const TDateTimeCriteria &TimeStamp() const { return timeStamp_; }
    void SetTimeStamp(const TDateTimeCriteria &v) { timeStamp_.Assign(v); }
    TSizeCriteria &Size() { return size_; }
    const TSizeCriteria &Size() const { return size_; }
    void SetSize(const TSizeCriteria &v) { size_.Assign(v); }
    TContentCriteria &Content() { return content_; }
    const TContentCriteria &Content() const { return content_; }
    void SetContent(const TContentCriteria &v) { content_.Assign(v); }

    // Cheapest test first; folder ends in "/".
    bool Matches(const QString &folder, const TFindData &findData) const;

private:
    TFileCriteria files_;
    TAttributesCriteria attributes_;
    TDateTimeCriteria timeStamp_;
    TSizeCriteria size_;
    TContentCriteria content_;
};

} // namespace zv::findfiles
