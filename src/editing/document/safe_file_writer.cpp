#include "safe_file_writer.h"

#include "durable_io.h"
#include "interrupted_saves.h"
#include "native_path.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#endif

namespace zv {

namespace {
constexpr qint64 kChunk = qint64(1) << 20;

SaveStepObserver g_observer = nullptr;

void step(const char *name)
{
    if (g_observer)
        g_observer(name);
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString cannotWrite(const QString &path, const QString &cause)
{
    return QStringLiteral("In %1 kann nicht geschrieben werden: %2.").arg(native(path), cause);
}

// A file's bytes as save content, read block by block as they are written.
class FileContent : public ByteSource
{
public:
    explicit FileContent(const QString &path) { m_ok = openForReading(m_file, path); }
    bool isOpen() const { return m_ok; }
    qint64 size() const { return m_ok ? m_file.size() : 0; }
    qint64 knownSize() const override { return size(); }
    bool forEach(const std::function<bool(QByteArrayView)> &take) const override
    {
        if (!m_ok || !m_file.seek(0))
            return false;
        QByteArray buffer(qMin(kChunk, qMax<qint64>(m_file.size(), 1)), Qt::Uninitialized);
        while (true) {
            const qint64 got = m_file.read(buffer.data(), buffer.size());
            if (got < 0)
                return false;
            if (got == 0)
                return true;
            if (!take(QByteArrayView(buffer.constData(), got)))
                return false;
        }
    }

private:
    mutable QFile m_file;
    bool m_ok = false;
};

#ifndef Q_OS_UNIX
bool copyContents(QFileDevice &from, QIODevice &to)
{
    QByteArray buffer;
    while (!from.atEnd()) {
        buffer = from.read(kChunk);
        if (buffer.isEmpty() && from.error() != QFileDevice::NoError)
            return false;
        if (buffer.isEmpty())
            break;
        if (to.write(buffer) != buffer.size())
            return false;
    }
    return true;
}
#endif

#ifdef Q_OS_UNIX
QByteArray encoded(const QString &path)
{
    return encodePath(path);
}

// A rename would split a hard link or hand the file to the current user.
bool mustKeepTheInode(const struct stat &st)
{
    return st.st_nlink > 1 || st.st_uid != ::geteuid();
}

bool exceedsFileSizeLimit(qint64 size)
{
    rlimit limit{};
    return ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
           && quint64(size) > quint64(limit.rlim_cur);
}

// The temporary name beside the target: "name.XXXXXX"; a name with no room
// left for that gets a short hidden one.
QString siblingPrefix(const QString &folder, const QString &base, const QString &suffix, const QString &shortPrefix)
{
    if (encoded(base + suffix).size() + 6 <= maxFileNameBytes(folder))
        return base + suffix;
    return shortPrefix;
}

// True when every extended attribute (ACLs included) went over.
bool copyExtendedAttributes(const QByteArray &from, int toFd)
{
    ssize_t size = ::listxattr(from.constData(), nullptr, 0);
    if (size < 0)
        return errno == ENOTSUP || errno == ENOSYS;
    if (size == 0)
        return true;
    QByteArray names(size, '\0');
    size = ::listxattr(from.constData(), names.data(), size);
    if (size < 0)
        return false;
    names.truncate(size);
    for (const QByteArray &name : names.split('\0')) {
        if (name.isEmpty())
            continue;
        ssize_t length = ::getxattr(from.constData(), name.constData(), nullptr, 0);
        if (length < 0)
            return false;
        QByteArray value(length, '\0');
        length = ::getxattr(from.constData(), name.constData(), value.data(), value.size());
        if (length < 0 || ::fsetxattr(toFd, name.constData(), value.constData(), size_t(length), 0) != 0)
            return false;
    }
    return true;
}

bool allZero(const char *data, qint64 size)
{
    for (qint64 i = 0; i < size; ++i)
        if (data[i])
            return false;
    return true;
}

// Writes the content from offset 0 in blocks as the source hands them out.
// `sparse` (a new file only): blocks of zeros are left as holes and the file
// is cut to size at the end, so a sparse file stays sparse. *written gets the
// number of bytes; *error the errno of a failed write, EIO for content that
// could not be read.
bool writeContent(int fd, const ByteSource &content, bool sparse, const char *stepName, qint64 *written, int *error)
{
    qint64 offset = 0;
    bool writeFailed = false;
    const bool complete = content.forEach([&](QByteArrayView piece) {
        for (qint64 done = 0; done < piece.size(); done += kChunk) {
            const qint64 len = qMin(kChunk, piece.size() - done);
            const char *block = piece.data() + done;
            if (!(sparse && allZero(block, len)) && !writeAllTo(fd, block, len, offset)) {
                *error = errno;
                writeFailed = true;
                return false;
            }
            offset += len;
            if (stepName)
                step(stepName);
        }
        return true;
    });
    *written = offset;
    if (!complete) {
        if (!writeFailed)
            *error = EIO;
        return false;
    }
    if (sparse && ::ftruncate(fd, offset) != 0) {
        *error = errno;
        return false;
    }
    return true;
}

// A new file beside the user's file whose name is in the journal (an
// intent record, interrupted_saves.h) before it exists: after a crash the
// next start removes exactly that name, never a file that merely looks like
// one of ours. *lockFd holds a lock on it until the caller is done, so a
// second instance starting meanwhile leaves it alone. Without a journal
// (its folder cannot be written) the file is made all the same: the save
// matters more than a tidy folder after a crash. -1 with errno set.
int createJournalledFile(SaveRecord &journal, const QString &folder, const QString &prefix, int mode, int *lockFd)
{
    *lockFd = -1;
    for (int attempt = 0; attempt < 100; ++attempt) {
        journal.copy = QDir(folder).filePath(randomName(prefix));
        QString cause;
        if (!journal.write(&cause)) {
            journal.path.clear();
            return createUniqueFile(folder, prefix, mode, &journal.copy);
        }
        const QByteArray name = encoded(journal.copy);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
        if (fd >= 0) {
            *lockFd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
            if (*lockFd >= 0)
                ::flock(*lockFd, LOCK_EX);
            return fd;
        }
        if (errno != EEXIST) {
            const int e = errno;
            journal.remove();
            errno = e;
            return -1;
        }
    }
    journal.remove();
    errno = EEXIST;
    return -1;
}

// Ends the life of a journalled file: removes it unless it was renamed into
// place, then its journal entry, then the lock.
void finishJournalledFile(SaveRecord &journal, int lockFd, bool renamed)
{
    if (!renamed)
        ::unlink(encoded(journal.copy).constData());
    journal.remove();
    if (lockFd >= 0)
        ::close(lockFd);
}

enum class Outcome { Done, Failed, InPlace };

Outcome replaceByRename(const QString &target, const struct stat *old, const ByteSource &content, QString *error)
{
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    SaveRecord journal;
    journal.target = target;
    int lockFd = -1;
    const int fd = createJournalledFile(journal, folder,
                                        siblingPrefix(folder, info.fileName(), QStringLiteral("."), QStringLiteral(".zv-")),
                                        old ? 0600 : 0666, &lockFd);
    if (fd < 0) {
        const int e = errno;
        // The folder refuses new files; the file itself is writable.
        if (old && (e == EACCES || e == EPERM))
            return Outcome::InPlace;
        *error = cannotWrite(target, describeFileError(e, e == EACCES || e == EPERM || e == ENOENT));
        return Outcome::Failed;
    }
    const QString temp = journal.copy;
    step("temp-created");
    const auto abandon = [&] {
        ::close(fd);
        finishJournalledFile(journal, lockFd, false);
    };
    if (old) {
        struct stat now{};
        const bool kept = ::fstat(fd, &now) == 0
                          && (now.st_gid == old->st_gid || ::fchown(fd, uid_t(-1), old->st_gid) == 0)
                          && ::fchmod(fd, old->st_mode & 07777) == 0 && copyExtendedAttributes(encoded(target), fd);
        if (!kept) {
            abandon();
            return Outcome::InPlace;
        }
    }
    int e = 0;
    qint64 size = 0;
    bool written = writeContent(fd, content, true, nullptr, &size, &e);
    if (written && syncFile(fd) != 0) {
        written = false;
        e = errno;
    }
    if (!written) {
        abandon();
        *error = cannotWrite(target, describeWriteError(target, e));
        return Outcome::Failed;
    }
    step("temp-written");
    if (closeFile(fd) != 0) {
        const int e = errno;
        finishJournalledFile(journal, lockFd, false);
        *error = cannotWrite(target, describeWriteError(target, e));
        return Outcome::Failed;
    }
    if (::rename(encoded(temp).constData(), encoded(target).constData()) != 0) {
        const int e = errno;
        finishJournalledFile(journal, lockFd, false);
        *error = cannotWrite(target, describeWriteError(target, e, true));
        return Outcome::Failed;
    }
    step("renamed");
    syncFolder(folder);
    finishJournalledFile(journal, lockFd, true);
    return Outcome::Done;
}

// The named copy of the old content: beside the target when the folder
// takes it, else in the user's cache folder. The record names the copy
// before it exists, so a crash at any moment leaves nothing unrecorded.
// Returns the descriptor, -1 (*cause: why no copy) or -2 (*recordCause).
// `inCache` goes straight to the cache folder: the target's file system is
// full, and a copy must not compete with the target for its last blocks.
int createSafetyCopy(SaveRecord &record, int *cause, QString *recordCause, bool inCache = false)
{
    const QFileInfo info(record.target);
    const QString folder = info.absolutePath();
    QString base = info.fileName();
    if (encoded(base).size() > 100)
        base = QStringLiteral("datei");
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/Sicherungen");
    const struct
    {
        QString folder;
        QString prefix;
    } places[] = {
        {folder, siblingPrefix(folder, info.fileName(), QStringLiteral(".sicherung-"), QStringLiteral(".zv-sicherung-"))},
        {cache, base + QStringLiteral(".sicherung-")},
    };
    for (const auto &place : places) {
        if (inCache && place.folder != cache)
            continue;
        if (place.folder == cache && !QDir().mkpath(cache))
            break;
        for (int attempt = 0; attempt < 100; ++attempt) {
            record.copy = QDir(place.folder).filePath(randomName(place.prefix));
            if (!record.write(recordCause))
                return -2;
            const int fd = ::open(encoded(record.copy).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
            if (fd >= 0)
                return fd;
            *cause = errno;
            if (*cause != EEXIST)
                break;
        }
    }
    record.remove();
    return -1;
}

// Writes the content over the open target from offset 0 and cuts it to size.
bool overwrite(int fd, const ByteSource &content, const char *stepName, int *error)
{
    qint64 size = 0;
    if (!writeContent(fd, content, false, stepName, &size, error))
        return false;
    if (::ftruncate(fd, size) != 0 || syncFile(fd) != 0) {
        *error = errno;
        return false;
    }
    return true;
}

// Copies the target's old content into the safety copy and fsyncs it.
bool fillSafetyCopy(const QString &target, int copyFd, QCryptographicHash *hash, qint64 *size, int *cause)
{
    QFile old;
    if (!openForReading(old, target)) {
        *cause = errno;
        return false;
    }
    while (true) {
        const QByteArray chunk = old.read(kChunk);
        if (chunk.isEmpty()) {
            if (old.error() != QFileDevice::NoError) {
                *cause = EIO;
                return false;
            }
            break;
        }
        if (!writeAllTo(copyFd, chunk.constData(), chunk.size())) {
            *cause = errno;
            return false;
        }
        hash->addData(chunk);
        *size += chunk.size();
        step("copy-chunk");
    }
    if (syncFile(copyFd) != 0) {
        *cause = errno;
        return false;
    }
    return true;
}

bool writeInPlace(const QString &target, const ByteSource &content, QString *error)
{
    // The record names the new content's size and hash before a byte of the
    // file changes, so content made piece by piece is gone through twice.
    qint64 newSize = 0;
    bool hashed = false;
    const QByteArray newHash = contentHash(content, &newSize, &hashed);
    if (!hashed) {
        *error = cannotWrite(target, describeFileError(EIO));
        return false;
    }
    const int fd = ::open(encoded(target).constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        *error = cannotWrite(target, describeWriteError(target, errno));
        return false;
    }
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        *error = QStringLiteral("%1 ist keine Datei und kann nicht überschrieben werden.").arg(native(target));
        return false;
    }
    bool reserved = false;
#ifdef Q_OS_LINUX
    // Room first: a full disk is found before a byte of the file changes.
    if (newSize > st.st_size) {
        if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, newSize) == 0) {
            reserved = true;
        } else if (errno == ENOSPC || errno == EDQUOT) {
            const int e = errno;
            ::close(fd);
            *error = cannotWrite(target, describeWriteError(target, e));
            return false;
        }
    }
#endif
    // A save that does not happen gives the room beyond the old end back.
    const auto releaseReservation = [&] {
#ifdef Q_OS_LINUX
        if (reserved)
            ::fallocate(fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, st.st_size, newSize - st.st_size);
#endif
        reserved = false;
    };
    const auto noCopy = [&](int cause) {
        *error = QStringLiteral("Die Datei %1 kann nur direkt überschrieben werden, aber es konnte keine "
                                "Sicherungskopie angelegt werden: %2. Die Datei wurde nicht verändert.")
                     .arg(native(target), describeFileError(cause, cause == EACCES || cause == EPERM));
        return false;
    };

    SaveRecord record;
    record.target = target;
    QString recordCause;
    const auto noRecord = [&] {
        *error = QStringLiteral("Die Datei %1 kann nur direkt überschrieben werden, aber die Sicherung kann "
                                "nicht vermerkt werden: %2. Die Datei wurde nicht verändert.")
                     .arg(native(target), recordCause);
        return false;
    };
    int cause = 0;
    QCryptographicHash oldHash(QCryptographicHash::Md5);
    qint64 oldSize = 0;
    int copyFd = -1;
    for (const bool inCache : {false, true}) {
        copyFd = createSafetyCopy(record, &cause, &recordCause, inCache);
        if (copyFd < 0)
            break;
        // Held until the save is over: a second instance starting meanwhile
        // must not take the copy for a leftover.
        ::flock(copyFd, LOCK_EX);
        step("copy-created");
        oldHash.reset();
        oldSize = 0;
        if (fillSafetyCopy(target, copyFd, &oldHash, &oldSize, &cause))
            break;
        // A half-written copy gives its blocks back at once.
        ::unlink(encoded(record.copy).constData());
        ::close(copyFd);
        copyFd = -1;
        const bool full = cause == ENOSPC || cause == EDQUOT;
        if (!full || inCache || QFileInfo(record.copy).absolutePath() != QFileInfo(target).absolutePath())
            break;
    }
    if (copyFd < 0) {
        record.remove();
        releaseReservation();
        ::close(fd);
        return !recordCause.isEmpty() ? noRecord() : noCopy(cause);
    }
    const QString copyPath = record.copy;
    const auto dropCopy = [&] {
        ::unlink(encoded(copyPath).constData());
        record.remove();
        ::close(copyFd);
        releaseReservation();
        ::close(fd);
    };
    syncFolder(QFileInfo(copyPath).absolutePath());
    step("copy-synced");
    record.complete = true;
    record.oldSize = oldSize;
    record.oldHash = oldHash.result().toHex();
    record.newSize = newSize;
    record.newHash = newHash;
    if (!record.write(&recordCause)) {
        dropCopy();
        return noRecord();
    }
    step("record-complete");

    int writeError = EFBIG;
    const bool written = !exceedsFileSizeLimit(newSize) && overwrite(fd, content, "overwrite-chunk", &writeError);
    if (written) {
        step("overwritten");
        ::close(fd);
        removeDurably(copyPath);
        step("copy-removed");
        record.remove();
        ::close(copyFd);
        return true;
    }

    // Put the old content back from the copy.
    const FileContent copy(copyPath);
    int restoreError = 0;
    const bool restored = copy.isOpen() && copy.size() == oldSize && overwrite(fd, copy, "restore-chunk", &restoreError);
    if (restored) {
        dropCopy();
        *error = cannotWrite(target, describeWriteError(target, writeError)) + QStringLiteral(" Der alte Inhalt ist erhalten.");
    } else {
        // The record stays: the next start offers the copy.
        ::close(fd);
        ::close(copyFd);
        *error = cannotWrite(target, describeWriteError(target, writeError))
                 + QStringLiteral(" Der alte Inhalt liegt in %1.").arg(native(copyPath));
    }
    return false;
}
#endif
} // namespace

void setSaveStepObserver(SaveStepObserver observer)
{
    g_observer = observer;
}

bool writeFileSafely(const QString &path, const QByteArray &bytes, QString *error)
{
    return writeFileSafely(path, ByteArraySource(bytes), error);
}

bool mayReplaceFile(const QString &path, QString *error)
{
    const QString target = resolveSymbolicLinks(path);
#ifdef Q_OS_UNIX
    struct stat st{};
    if (::stat(encoded(target).constData(), &st) != 0) {
        if (errno == ENOENT)
            return true;
        *error = cannotWrite(target, describeFileError(errno, true));
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        *error = QStringLiteral("%1 ist keine Datei und kann nicht überschrieben werden.").arg(native(target));
        return false;
    }
    if (::faccessat(AT_FDCWD, encoded(target).constData(), W_OK, AT_EACCESS) != 0) {
        *error = cannotWrite(target, describeWriteError(target, errno));
        return false;
    }
#else
    const QFileInfo info(target);
    if (info.exists() && !info.isFile()) {
        *error = QStringLiteral("%1 ist keine Datei und kann nicht überschrieben werden.").arg(native(target));
        return false;
    }
#endif
    return true;
}

#ifdef Q_OS_UNIX
namespace {
// An in-place overwrite must not read what it is overwriting: content that
// is a lazy view of the target is first staged in a journalled file of the
// cache folder and written from there.
bool writeInPlaceFrom(const QString &target, const ByteSource &content, QString *error)
{
    if (!content.readsTheTarget())
        return writeInPlace(target, content, error);
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/Sicherungen");
    SaveRecord journal;
    journal.target = target;
    int lockFd = -1;
    const int fd = QDir().mkpath(cache) ? createJournalledFile(journal, cache, QStringLiteral("neu-"), 0600, &lockFd) : -1;
    if (fd < 0) {
        *error = cannotWrite(target, describeFileError(errno, true));
        return false;
    }
    int e = 0;
    qint64 size = 0;
    const bool staged = writeContent(fd, content, true, nullptr, &size, &e);
    ::close(fd);
    bool ok = false;
    if (!staged) {
        *error = cannotWrite(target, describeFileError(e));
    } else {
        const FileContent stagedContent(journal.copy);
        ok = writeInPlace(target, stagedContent, error);
    }
    finishJournalledFile(journal, lockFd, false);
    return ok;
}
} // namespace
#endif

bool writeFileSafely(const QString &path, const ByteSource &content, QString *error)
{
    ignoreFileSizeSignal();
    if (!mayReplaceFile(path, error))
        return false;
    const QString target = resolveSymbolicLinks(path);
#ifdef Q_OS_UNIX
    struct stat st{};
    const bool exists = ::stat(encoded(target).constData(), &st) == 0;
    // Content made piece by piece meets the limit as EFBIG while it is written.
    if (exceedsFileSizeLimit(qMax<qint64>(0, content.knownSize()))) {
        *error = cannotWrite(target, describeFileError(EFBIG));
        return false;
    }
    if (exists && mustKeepTheInode(st))
        return writeInPlaceFrom(target, content, error);
    switch (replaceByRename(target, exists ? &st : nullptr, content, error)) {
    case Outcome::Done: return true;
    case Outcome::Failed: return false;
    case Outcome::InPlace: return writeInPlaceFrom(target, content, error);
    }
    return false;
#else
    QSaveFile file(target);
    file.setDirectWriteFallback(false);
    const auto write = [&file](QByteArrayView piece) { return file.write(piece.data(), piece.size()) == piece.size(); };
    if (!file.open(QIODevice::WriteOnly) || !content.forEach(write) || !file.commit()) {
        *error = cannotWrite(target, file.errorString());
        file.cancelWriting();
        return false;
    }
    return true;
#endif
}

bool copyFileReplacing(const QString &from, const QString &to)
{
    QFile source;
    if (!openForReading(source, from))
        return false;
#ifdef Q_OS_UNIX
    ignoreFileSizeSignal();
    SaveRecord journal;
    journal.target = to;
    int lockFd = -1;
    const int fd = createJournalledFile(journal, QFileInfo(to).absolutePath(), QStringLiteral(".zv-"), 0666, &lockFd);
    if (fd < 0)
        return false;
    const QString temp = journal.copy;
    bool ok = true;
    while (ok) {
        const QByteArray chunk = source.read(kChunk);
        if (chunk.isEmpty()) {
            ok = source.error() == QFileDevice::NoError;
            break;
        }
        ok = writeAllTo(fd, chunk.constData(), chunk.size());
    }
    ok = ok && syncFile(fd) == 0;
    ok = closeFile(fd) == 0 && ok;
    ok = ok && ::rename(encoded(temp).constData(), encoded(to).constData()) == 0;
    finishJournalledFile(journal, lockFd, ok);
    return ok;
#else
    QSaveFile copy(to);
    copy.setDirectWriteFallback(false);
    if (!copy.open(QIODevice::WriteOnly) || !copyContents(source, copy))
        return false;
    return copy.commit();
#endif
}

} // namespace zv
