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
constexpr int kMaxLinkDepth = 40;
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

enum class Outcome { Done, Failed, InPlace };

Outcome replaceByRename(const QString &target, const struct stat *old, const ByteSource &content, QString *error)
{
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    QString temp;
    const int fd = createUniqueFile(folder, siblingPrefix(folder, info.fileName(), QStringLiteral("."), QStringLiteral(".zv-")),
                                    old ? 0600 : 0666, &temp);
    if (fd < 0) {
        const int e = errno;
        // The folder refuses new files; the file itself is writable.
        if (old && (e == EACCES || e == EPERM))
            return Outcome::InPlace;
        *error = cannotWrite(target, describeFileError(e, e == EACCES || e == EPERM || e == ENOENT));
        return Outcome::Failed;
    }
    step("temp-created");
    const auto abandon = [&] {
        ::close(fd);
        ::unlink(encoded(temp).constData());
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
    const bool written =
        content.forEach([fd](QByteArrayView piece) { return writeAllTo(fd, piece.data(), piece.size()); });
    if (!written || ::fsync(fd) != 0) {
        const int e = errno;
        abandon();
        *error = cannotWrite(target, describeFileError(e));
        return Outcome::Failed;
    }
    step("temp-written");
    if (::close(fd) != 0) {
        const int e = errno;
        ::unlink(encoded(temp).constData());
        *error = cannotWrite(target, describeFileError(e));
        return Outcome::Failed;
    }
    if (::rename(encoded(temp).constData(), encoded(target).constData()) != 0) {
        const int e = errno;
        ::unlink(encoded(temp).constData());
        *error = cannotWrite(target, describeFileError(e, true));
        return Outcome::Failed;
    }
    step("renamed");
    syncFolder(folder);
    return Outcome::Done;
}

// The named copy of the old content: beside the target when the folder
// takes it, else in the user's cache folder. The record names the copy
// before it exists, so a crash at any moment leaves nothing unrecorded.
// Returns the descriptor, -1 (*cause: why no copy) or -2 (*recordCause).
int createSafetyCopy(SaveRecord &record, int *cause, QString *recordCause)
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
bool overwrite(int fd, const ByteSource &content, const char *stepName)
{
    qint64 offset = 0;
    const bool written = content.forEach([&](QByteArrayView piece) {
        for (qint64 done = 0; done < piece.size(); done += kChunk) {
            const qint64 length = qMin(kChunk, piece.size() - done);
            if (!writeAllTo(fd, piece.data() + done, length, offset))
                return false;
            offset += length;
            step(stepName);
        }
        return true;
    });
    return written && ::ftruncate(fd, offset) == 0 && ::fsync(fd) == 0;
}

bool writeInPlace(const QString &target, const ByteSource &content, QString *error)
{
    // The record names the new content's size and hash before a byte of the
    // file changes.
    qint64 newSize = 0;
    const QByteArray newHash = contentHash(content, &newSize);
    const int fd = ::open(encoded(target).constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        *error = cannotWrite(target, describeFileError(errno));
        return false;
    }
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        *error = QStringLiteral("%1 ist keine Datei und kann nicht überschrieben werden.").arg(native(target));
        return false;
    }
#ifdef Q_OS_LINUX
    // Room first: a full disk is found before a byte of the file changes.
    if (newSize > st.st_size && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, newSize) != 0
        && (errno == ENOSPC || errno == EDQUOT)) {
        const int e = errno;
        ::close(fd);
        *error = cannotWrite(target, describeFileError(e));
        return false;
    }
#endif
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
    const int copyFd = createSafetyCopy(record, &cause, &recordCause);
    if (copyFd < 0) {
        ::close(fd);
        return copyFd == -2 ? noRecord() : noCopy(cause);
    }
    const QString copyPath = record.copy;
    // Held until the save is over: a second instance starting meanwhile
    // must not take the copy for a leftover.
    ::flock(copyFd, LOCK_EX);
    const auto dropCopy = [&] {
        ::unlink(encoded(copyPath).constData());
        record.remove();
        ::close(copyFd);
        ::close(fd);
    };
    step("copy-created");

    QFile old;
    QCryptographicHash oldHash(QCryptographicHash::Md5);
    qint64 oldSize = 0;
    bool copied = openForReading(old, target);
    cause = copied ? 0 : errno;
    while (copied) {
        const QByteArray chunk = old.read(kChunk);
        if (chunk.isEmpty()) {
            copied = old.error() == QFileDevice::NoError;
            cause = EIO;
            break;
        }
        if (!writeAllTo(copyFd, chunk.constData(), chunk.size())) {
            copied = false;
            cause = errno;
            break;
        }
        oldHash.addData(chunk);
        oldSize += chunk.size();
        step("copy-chunk");
    }
    if (copied && ::fsync(copyFd) != 0) {
        copied = false;
        cause = errno;
    }
    old.close();
    if (!copied) {
        dropCopy();
        return noCopy(cause);
    }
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

    const bool written = !exceedsFileSizeLimit(newSize) && overwrite(fd, content, "overwrite-chunk");
    const int writeError = exceedsFileSizeLimit(newSize) ? EFBIG : errno;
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
    QFile copy;
    bool restored = openForReading(copy, copyPath);
    const QByteArray oldBytes = restored ? copy.readAll() : QByteArray();
    restored = restored && oldBytes.size() == oldSize && overwrite(fd, ByteArraySource(oldBytes), "restore-chunk");
    if (restored) {
        dropCopy();
        *error = cannotWrite(target, describeFileError(writeError)) + QStringLiteral(" Der alte Inhalt ist erhalten.");
    } else {
        // The record stays: the next start offers the copy.
        ::close(fd);
        ::close(copyFd);
        *error = cannotWrite(target, describeFileError(writeError))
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

QString resolveSymbolicLinks(const QString &path)
{
    QString current = path;
    for (int depth = 0; depth < kMaxLinkDepth; ++depth) {
        const QString next = symbolicLinkTarget(current);
        if (next.isEmpty())
            return current;
        current = next;
    }
    return path;
}

bool writeFileSafely(const QString &path, const QByteArray &bytes, QString *error)
{
    return writeFileSafely(path, ByteArraySource(bytes), error);
}

bool writeFileSafely(const QString &path, const ByteSource &content, QString *error)
{
    ignoreFileSizeSignal();
    const QString target = resolveSymbolicLinks(path);
#ifdef Q_OS_UNIX
    struct stat st{};
    const bool exists = ::stat(encoded(target).constData(), &st) == 0;
    if (!exists && errno != ENOENT) {
        *error = cannotWrite(target, describeFileError(errno, true));
        return false;
    }
    if (exists && !S_ISREG(st.st_mode)) {
        *error = QStringLiteral("%1 ist keine Datei und kann nicht überschrieben werden.").arg(native(target));
        return false;
    }
    if (exists && ::faccessat(AT_FDCWD, encoded(target).constData(), W_OK, AT_EACCESS) != 0) {
        *error = cannotWrite(target, describeFileError(errno));
        return false;
    }
    // Content made piece by piece meets the limit as EFBIG while it is written.
    if (exceedsFileSizeLimit(qMax<qint64>(0, content.knownSize()))) {
        *error = cannotWrite(target, describeFileError(EFBIG));
        return false;
    }
    if (exists && mustKeepTheInode(st))
        return writeInPlace(target, content, error);
    switch (replaceByRename(target, exists ? &st : nullptr, content, error)) {
    case Outcome::Done: return true;
    case Outcome::Failed: return false;
    case Outcome::InPlace: return writeInPlace(target, content, error);
    }
    return false;
#else
    const QFileInfo info(target);
    if (info.exists() && !info.isFile()) {
        *error = QStringLiteral("%1 ist keine Datei und kann nicht überschrieben werden.").arg(native(target));
        return false;
    }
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
    QString temp;
    const int fd = createUniqueFile(QFileInfo(to).absolutePath(), QStringLiteral(".zv-"), 0666, &temp);
    if (fd < 0)
        return false;
    bool ok = true;
    while (ok) {
        const QByteArray chunk = source.read(kChunk);
        if (chunk.isEmpty()) {
            ok = source.error() == QFileDevice::NoError;
            break;
        }
        ok = writeAllTo(fd, chunk.constData(), chunk.size());
    }
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(encoded(temp).constData(), encoded(to).constData()) == 0)
        return true;
    ::unlink(encoded(temp).constData());
    return false;
#else
    QSaveFile copy(to);
    copy.setDirectWriteFallback(false);
    if (!copy.open(QIODevice::WriteOnly) || !copyContents(source, copy))
        return false;
    return copy.commit();
#endif
}

} // namespace zv
