#include "find_criteria.h"

#include "content_scanner.h"
#include "regex_pattern.h"
#include "fold_tables.h"
#include "wildcard_match.h"

#include <QDir>

#include <stdexcept>

namespace zv::findfiles {

namespace {

template <typename T>
const T &sameClass(const TCustomCriteria &source)
{
    const auto *typed = dynamic_cast<const T *>(&source);
    if (!typed)
        throw std::invalid_argument("criteria of a different class cannot be assigned");
    return *typed;
}

constexpr Qt::CaseSensitivity kPathCase =
#ifdef Q_OS_WIN
    Qt::CaseInsensitive;
#else
    Qt::CaseSensitive;
#endif

// An integer that fits a level, or the previous value.
quint16 levelOr(const QString &text, quint16 previous)
{
    bool ok = false;
    const uint value = text.trimmed().toUInt(&ok);
    return ok && value <= 0xFFFF ? quint16(value) : previous;
}

QString expandFolder(const QString &text)
{
    QString folder = QDir::fromNativeSeparators(text.trimmed());
    folder = QDir::cleanPath(QDir::current().absoluteFilePath(folder));
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace

QStringList SplitList(const QString &text, Qt::CaseSensitivity cs)
{
    QStringList result;
    for (const QString &raw : text.split(QLatin1Char(';'))) {
        const QString piece = raw.trimmed();
        if (!piece.isEmpty() && !result.contains(piece, cs))
            result.append(piece);
    }
    return result;
}

QString ParseFolderInfo(const QString &text, bool &recursive, quint16 &minLevel, quint16 &maxLevel)
{
    QString folder = text;
    const qsizetype gt = folder.indexOf(QLatin1Char('>'));
    if (gt >= 0) {
        const QString levels = folder.left(gt).trimmed();
        folder = folder.mid(gt + 1);
        recursive = true;
        if (!levels.isEmpty()) {
            const qsizetype dash = levels.indexOf(QLatin1Char('-'));
            if (dash >= 0) {
                minLevel = levelOr(levels.left(dash), minLevel);
                maxLevel = levelOr(levels.mid(dash + 1), maxLevel);
            } else {
                maxLevel = levelOr(levels, maxLevel);
                minLevel = 0;
            }
        }
    } else {
        const qsizetype lt = folder.indexOf(QLatin1Char('<'));
        if (lt >= 0) {
            folder = folder.mid(lt + 1);
            recursive = false;
        }
    }
    return expandFolder(folder);
}

int TTargetPaths::Find(const QString &folder) const
{
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].Folder.compare(folder, kPathCase) == 0)
            return int(i);
    }
    return -1;
}

void TTargetPaths::AddFolderAndMasks(const QString &folderText, const QStringList &masks, bool recursive,
                                     quint16 minLevel, quint16 maxLevel)
{
    const QString folder = ParseFolderInfo(folderText, recursive, minLevel, maxLevel);
    const int existing = Find(folder);
    if (existing >= 0) {
        TTargetPath &target = items_[size_t(existing)];
        target.Recursive = recursive;
        target.MinLevel = minLevel;
        target.MaxLevel = maxLevel;
        target.FileMasks += masks;
        return;
    }
    items_.push_back(TTargetPath{folder, masks, recursive, minLevel, maxLevel});
}

void TTargetPaths::AddPath(const QString &pathText, bool recursive, quint16 minLevel, quint16 maxLevel)
{
    const QString path = QDir::fromNativeSeparators(pathText);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    QString folderPart = path.left(slash + 1);
    QString mask = path.mid(slash + 1).trimmed();
    if (mask.isEmpty())
        mask = QStringLiteral("*.*");
    // A prefix without any folder ("2>*.txt") still belongs to the folder part.
    if (slash < 0) {
        const qsizetype prefixEnd = std::max(path.indexOf(QLatin1Char('>')), path.indexOf(QLatin1Char('<')));
        folderPart = path.left(prefixEnd + 1);
        mask = path.mid(prefixEnd + 1).trimmed();
        if (mask.isEmpty())
            mask = QStringLiteral("*.*");
    }
    AddFolderAndMasks(folderPart, QStringList{mask}, recursive, minLevel, maxLevel);
}

// --- TFileCriteria ---------------------------------------------------------

void TFileCriteria::Assign(const TCustomCriteria &source)
{
    const auto &s = sameClass<TFileCriteria>(source);
    SetFileName(s.fileName_);
    SetLocation(s.location_);
    SetPaths(s.paths_);
    SetSubfolders(s.subfolders_);
    SetMinLevel(s.minLevel_);
    SetMaxLevel(s.maxLevel_);
    SetFilters(s.filters_);
    discardTargets();
}

void TFileCriteria::Clear()
{
    fileName_.clear();
    location_.clear();
    paths_.clear();
    filters_.clear();
    subfolders_ = true;
    minLevel_ = 0;
    maxLevel_ = 0;
    discardTargets();
}

void TFileCriteria::SetFileName(const QString &value)
{
    if (value != fileName_) {
        fileName_ = value;
        discardTargets();
    }
}

void TFileCriteria::SetLocation(const QString &value)
{
    if (value != location_) {
        location_ = value;
        discardTargets();
    }
}

void TFileCriteria::SetPaths(const QStringList &value)
{
    paths_ = value;
    discardTargets();
}

void TFileCriteria::SetSubfolders(bool value)
{
    if (value != subfolders_) {
        subfolders_ = value;
        discardTargets();
    }
}

void TFileCriteria::SetMinLevel(quint16 value)
{
    if (value != minLevel_) {
        minLevel_ = value;
        discardTargets();
    }
}

void TFileCriteria::SetMaxLevel(quint16 value)
{
    if (value != maxLevel_) {
        maxLevel_ = value;
        discardTargets();
    }
}

const TTargetPaths &TFileCriteria::GetTargetPaths() const
{
    if (targets_)
        return *targets_;
    TTargetPaths targets;
    QStringList masks = SplitList(fileName_);
    if (masks.isEmpty())
        masks.append(QStringLiteral("*.*"));
    for (const QString &folder : SplitList(location_, kPathCase))
        targets.AddFolderAndMasks(folder, masks, subfolders_, minLevel_, maxLevel_);
    for (const QString &line : paths_) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            targets.AddPath(trimmed, subfolders_, minLevel_, maxLevel_);
    }
    targets_ = std::move(targets);
    return *targets_;
}

bool TFileCriteria::Matches(const QString &folder, const QString &fileName) const
{
    if (filters_.isEmpty())
        return true;
    QString text = folder + fileName;
    if (!fileName.contains(QLatin1Char('.')))
        text += QLatin1Char('.');
    for (const QString &filter : filters_) {
        if (filter.startsWith(QLatin1Char('>'))) {
            if (WildcardMatch(text, QStringView(filter).mid(1)))
                return true;
        } else {
            const QStringView mask = filter.startsWith(QLatin1Char('<')) ? QStringView(filter).mid(1)
                                                                          : QStringView(filter);
            if (WildcardMatch(text, mask))
                return false;
        }
    }
    return true;
}

// --- TAttributesCriteria ---------------------------------------------------

TAttributesCriteria::TAttributesCriteria()
{
    SetHidden(TFileAttributeStatus::fsUnset);
    SetSystem(TFileAttributeStatus::fsUnset);
    SetDirectory(TFileAttributeStatus::fsUnset);
}

void TAttributesCriteria::Assign(const TCustomCriteria &source)
{
    const auto &s = sameClass<TAttributesCriteria>(source);
    on_ = s.on_;
    off_ = s.off_;
    anyOn_ = s.anyOn_;
    anyOff_ = s.anyOff_;
}

void TAttributesCriteria::Clear()
{
    on_ = off_ = anyOn_ = anyOff_ = 0;
}

TFileAttributeStatus TAttributesCriteria::Status(std::uint32_t bit) const
{
    if (on_ & bit)
        return TFileAttributeStatus::fsSet;
    if (off_ & bit)
        return TFileAttributeStatus::fsUnset;
    if (anyOn_ & bit)
        return TFileAttributeStatus::fsAnySet;
    if (anyOff_ & bit)
        return TFileAttributeStatus::fsAnyUnset;
    return TFileAttributeStatus::fsIgnore;
}

void TAttributesCriteria::SetStatus(std::uint32_t bit, TFileAttributeStatus status)
{
    on_ &= ~bit;
    off_ &= ~bit;
    anyOn_ &= ~bit;
    anyOff_ &= ~bit;
    switch (status) {
    case TFileAttributeStatus::fsIgnore: break;
    case TFileAttributeStatus::fsSet: on_ |= bit; break;
    case TFileAttributeStatus::fsUnset: off_ |= bit; break;
    case TFileAttributeStatus::fsAnySet: anyOn_ |= bit; break;
    case TFileAttributeStatus::fsAnyUnset: anyOff_ |= bit; break;
    }
}

bool TAttributesCriteria::Matches(std::uint32_t attr) const
{
    return (attr & on_) == on_ && (attr & off_) == 0 && (anyOn_ == 0 || (attr & anyOn_) != 0)
        && (anyOff_ == 0 || (~attr & anyOff_) != 0);
}

// --- TDateTimeCriteria -----------------------------------------------------

void TDateTimeCriteria::Assign(const TCustomCriteria &source)
{
    *this = sameClass<TDateTimeCriteria>(source);
}

void TDateTimeCriteria::Clear()
{
    CreatedBefore = CreatedAfter = ModifiedBefore = ModifiedAfter = AccessedBefore = AccessedAfter = 0;
}

bool TDateTimeCriteria::IsActive() const
{
    return CreatedBefore != 0 || CreatedAfter != 0 || ModifiedBefore != 0 || ModifiedAfter != 0
        || AccessedBefore != 0 || AccessedAfter != 0;
}

bool TDateTimeCriteria::Matches(FileTimeNs created, FileTimeNs modified, FileTimeNs accessed) const
{
    const auto pairMatches = [](TDateTime after, TDateTime before, FileTimeNs utc) {
        return (after == 0 && before == 0) || DateInRange(after, before, FileTimeToLocalDateTime(utc));
    };
    return pairMatches(CreatedAfter, CreatedBefore, created)
        && pairMatches(ModifiedAfter, ModifiedBefore, modified)
        && pairMatches(AccessedAfter, AccessedBefore, accessed);
}

// --- TSizeCriteria ---------------------------------------------------------

void TSizeCriteria::Assign(const TCustomCriteria &source)
{
    *this = sameClass<TSizeCriteria>(source);
}

void TSizeCriteria::Clear()
{
    Min = Max = 0;
}

bool TSizeCriteria::Matches(qint64 size) const
{
    return !(Min != 0 && size < Min) && !(Max != 0 && size > Max);
}

// --- TContentCriteria ------------------------------------------------------

void TContentCriteria::Assign(const TCustomCriteria &source)
{
    const auto &s = sameClass<TContentCriteria>(source);
    phrase_ = s.phrase_;
    options_ = s.options_;
    variants_ = s.variants_;
}

void TContentCriteria::Clear()
{
    SetPhrase(QString());
    options_ = 0;
}

void TContentCriteria::SetPhrase(const QString &value)
{
    if (value == phrase_)
        return;
    phrase_ = value;
    variants_.Ansi = toAnsiBytes(value);
    variants_.Unicode = value;
    variants_.Utf8 = value.toUtf8();
}

QString TContentCriteria::PhraseError() const
{
    if (!(options_ & csoRegex) || phrase_.isEmpty())
        return QString();
    const RegexPattern pattern(phrase_, options_ & csoCaseSensitive, options_ & csoWholeWord);
    return pattern.isValid() ? QString() : pattern.error()->message;
}

bool TContentCriteria::Matches(const QString &fileName) const
{
    if (phrase_.isEmpty())
        return true;
    ContentScanner scanner(*this);
    return scanner.MatchesPath(fileName);
}

// --- TSearchCriteria -------------------------------------------------------

void TSearchCriteria::Assign(const TCustomCriteria &source)
{
    const auto &s = sameClass<TSearchCriteria>(source);
    files_.Assign(s.files_);
    attributes_.Assign(s.attributes_);
    timeStamp_.Assign(s.timeStamp_);
    size_.Assign(s.size_);
    content_.Assign(s.content_);
}

void TSearchCriteria::Clear()
{
    files_.Clear();
    attributes_.Clear();
    timeStamp_.Clear();
    size_.Clear();
    content_.Clear();
}

bool TSearchCriteria::Matches(const QString &folder, const TFindData &d) const
{
    if (!attributes_.Matches(d.Attributes) || !size_.Matches(d.Size))
        return false;
    if (timeStamp_.IsActive() && !timeStamp_.Matches(d.CreatedTime, d.ModifiedTime, d.AccessedTime))
        return false;
    if (!files_.Matches(folder, d.Name))
        return false;
    if (content_.Phrase().isEmpty())
        return true;
    if (d.Attributes & faDirectory)
        return false;
    return content_.Matches(folder + d.Name);
}

} // namespace zv::findfiles
