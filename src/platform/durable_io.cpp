/*
 * Replaces files by filling a new temporary file in the same folder, syncing and closing it,
 * renaming it over the target and then syncing the folder. writeFileDurably and replaceFileContent
 * share that path on Unix through createUniqueFile, fillAndRename and syncFolder; the latter also
 * follows links, keeps permission bits and can overwrite in place. Elsewhere both use QSaveFile.
 * On Unix failures travel as errno values, saved before a later call can change them, and become
 * German text at the end. The fault hook and the flag reader are process-wide pointers without a
 * lock, so set them before other threads write files.
 */
#include "durable_io.h"

#include "native_path.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <cerrno>
#include <csignal>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <linux/fs.h>
#endif

namespace zv {

namespace {
constexpr int kMaxLinkDepth = 40;

FileIoFault g_fault = nullptr;

bool readFileFlags(const QString &path, unsigned *flags)
{
#ifdef Q_OS_LINUX
    // O_NONBLOCK keeps the open from waiting for a writer when the path names a FIFO, and O_NOCTTY
    // keeps a terminal from becoming the controlling one.
    const int fd = ::open(encodePath(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    int value = 0;
    const bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &value) == 0;
    ::close(fd);
    *flags = unsigned(value);
    return ok;
#else
    Q_UNUSED(path);
    Q_UNUSED(flags);
    return false;
#endif
}

FileFlagReader g_flagReader = readFileFlags;

// The errno a step is made to fail with, 0 normally.
int injected(FileIoStep step)
{
    return g_fault ? g_fault(step) : 0;
}
} // namespace

void setFileIoFault(FileIoFault fault)
{
    g_fault = fault;
}

QString resolveSymbolicLinks(const QString &path)
{
    QString current = path;
    // A chain that has not ended after 40 links counts as a loop and yields the path as given, not
    // a half-followed one.
    for (int depth = 0; depth < kMaxLinkDepth; ++depth) {
        const QString next = symbolicLinkTarget(current);
        if (next.isEmpty())
            return current;
        current = next;
    }
    return path;
}

QString describeFileError(int error, bool aboutFolder)
{
    switch (error) {
    case ENOSPC: return QStringLiteral("Auf dem Datenträger ist nicht genug freier Speicherplatz");
#ifdef EDQUOT
    case EDQUOT: return QStringLiteral("Das Speicherkontingent (Quota) ist ausgeschöpft");
#endif
    case EFBIG: return QStringLiteral("Die Datei wäre größer, als die Dateigrößenbeschränkung erlaubt");
    case EACCES:
    case EPERM:
        return aboutFolder ? QStringLiteral("Keine Schreibberechtigung für den Ordner")
                           : QStringLiteral("Keine Schreibberechtigung für die Datei");
    case EROFS: return QStringLiteral("Das Dateisystem ist schreibgeschützt");
    case ENAMETOOLONG: return QStringLiteral("Der Dateiname ist zu lang");
    case ENOENT: return aboutFolder ? QStringLiteral("Der Ordner existiert nicht")
                                    : QStringLiteral("Die Datei existiert nicht");
    case ENOTDIR: return QStringLiteral("Ein Teil des Pfades ist kein Ordner");
    case EISDIR: return QStringLiteral("Der Name gehört zu einem Ordner");
    case EIO: return QStringLiteral("Ein- oder Ausgabefehler des Datenträgers");
    case ETXTBSY:
    case EBUSY: return QStringLiteral("Die Datei wird gerade benutzt");
    case ENOMEM: return QStringLiteral("Nicht genug Arbeitsspeicher");
    default: return QString::fromLocal8Bit(std::strerror(error));
    }
}

void setFileFlagReader(FileFlagReader reader)
{
    g_flagReader = reader ? reader : readFileFlags;
}

QString attributeRefusal(const QString &path)
{
#ifdef Q_OS_LINUX
    unsigned flags = 0;
    if (!g_flagReader(path, &flags))
        return QString();
    // The message around the cause names the file.
    if (flags & FS_IMMUTABLE_FL)
        return QStringLiteral("Die Datei hat das Attribut „unveränderlich“ (chattr +i) und kann nicht geändert "
                              "werden");
    if (flags & FS_APPEND_FL)
        return QStringLiteral("Die Datei hat das Attribut „nur anhängen“ (chattr +a): an sie darf nur angehängt, "
                              "sie darf nicht überschrieben werden");
#else
    Q_UNUSED(path);
#endif
    return QString();
}

QString describeWriteError(const QString &path, int error, bool aboutFolder)
{
    if (error == EPERM || error == EACCES) {
        if (const QString refusal = attributeRefusal(path); !refusal.isEmpty())
            return refusal;
    }
    return describeFileError(error, aboutFolder);
}

void ignoreFileSizeSignal()
{
#ifdef SIGXFSZ
    struct sigaction current{};
    // Replaces the default action alone, so a handler installed elsewhere in the process stays in
    // force.
    if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
        struct sigaction ignore{};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGXFSZ, &ignore, nullptr);
    }
#endif
}

int maxFileNameBytes(const QString &folder)
{
#ifdef Q_OS_UNIX
    const long limit = ::pathconf(encodePath(folder.isEmpty() ? QStringLiteral(".") : folder).constData(),
                                  _PC_NAME_MAX);
    // pathconf gives -1 both for an error and for no limit; either way 255 is assumed, and larger
    // answers are capped at 4096.
    return limit > 0 ? int(qMin<long>(limit, 4096)) : 255;
#else
    Q_UNUSED(folder);
    return 255;
#endif
}

QString randomName(const QString &prefix)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString name = prefix;
    for (int i = 0; i < 6; ++i)
        name += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))]);
    return name;
}

#ifdef Q_OS_UNIX
int syncFile(int fd)
{
    if (const int e = injected(FileIoStep::Sync)) {
        errno = e;
        return -1;
    }
    return ::fsync(fd);
}

int closeFile(int fd)
{
    // The descriptor is closed even when a failure is injected, so callers must not close it
    // again; errno is set afterwards because close may change it.
    if (const int e = injected(FileIoStep::Flush)) {
        ::close(fd);
        errno = e;
        return -1;
    }
    return ::close(fd);
}

bool writeAllTo(int fd, const char *data, qint64 size, qint64 offset)
{
    qint64 done = 0;
    while (done < size) {
        if (const int e = injected(FileIoStep::Write)) {
            errno = e;
            return false;
        }
        // At most 1 GiB goes into one call: 2.5 GiB takes at least three rounds, and a short write
        // just moves done forward for the next one.
        const size_t chunk = size_t(qMin<qint64>(size - done, qint64(1) << 30));
        const ssize_t n = offset < 0 ? ::write(fd, data + done, chunk) : ::pwrite(fd, data + done, chunk, offset + done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // Zero bytes written for a chunk that is not empty could repeat for ever, so it is
        // reported as a full disk.
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        done += n;
    }
    return true;
}

int createUniqueFile(const QString &folder, const QString &prefix, int mode, QString *path)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = QDir(folder).filePath(randomName(prefix));
        // O_EXCL makes the check for the name and its creation one step, so two processes cannot
        // get the same file. A taken name leads to another try; other errors end the search at
        // once.
        const int fd = ::open(encodePath(candidate).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
        if (fd >= 0) {
            *path = candidate;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    errno = EEXIST;
    return -1;
}

void syncFolder(const QString &folder)
{
    const int fd = ::open(encodePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

namespace {
// Writes the bytes into the new file `temp`, makes them durable, closes it
// and renames it over `targetName`; every step's result counts. On failure
// the temporary file is gone and *error holds the cause.
bool fillAndRename(int fd, const QString &temp, const QByteArray &targetName, const QByteArray &bytes, int *error)
{
    // The chain stops at the first failing step, whose errno is saved before closeFile can change
    // it; after success the saved number means nothing.
    bool ok = writeAllTo(fd, bytes.constData(), bytes.size()) && syncFile(fd) == 0;
    *error = errno;
    // The close is made in either case, but its error counts only when nothing failed before, so
    // the first cause is kept.
    if (closeFile(fd) != 0 && ok) {
        ok = false;
        *error = errno;
    }
    // rename swaps the name in one step but works only within one file system, which is why
    // callers create the temporary file in the target's folder.
    if (ok && ::rename(encodePath(temp).constData(), targetName.constData()) != 0) {
        ok = false;
        *error = errno;
    }
    if (!ok)
        ::unlink(encodePath(temp).constData());
    return ok;
}
} // namespace
#endif

bool writeFileDurably(const QString &path, const QByteArray &bytes, QString *cause)
{
    ignoreFileSizeSignal();
#ifdef Q_OS_UNIX
    const QString folder = QFileInfo(path).absolutePath();
    QString temp;
    // The rename puts this new file in place of the old one, so the result has at most mode 0600
    // whatever the old permissions were, and a symbolic link at the path is itself replaced.
    const int fd = createUniqueFile(folder, QStringLiteral(".zv-"), 0600, &temp);
    if (fd < 0) {
        *cause = describeFileError(errno, true);
        return false;
    }
    int error = 0;
    if (!fillAndRename(fd, temp, encodePath(path), bytes, &error)) {
        *cause = describeFileError(error);
        return false;
    }
    syncFolder(folder);
    return true;
#else
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *cause = file.errorString();
        return false;
    }
    return true;
#endif
}

#ifdef Q_OS_UNIX
namespace {
// The folder refuses a new file beside the target; the profile functions
// then wrote the file itself, and so do we. Room for the new size is taken
// first, so a full disk is found before a byte changes.
bool overwriteInPlace(const QString &target, const QByteArray &bytes, int *error)
{
    // There is no O_TRUNC because the old content has to stay until the space is reserved.
    const int fd = ::open(encodePath(target).constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        *error = errno;
        return false;
    }
    struct stat st{};
    bool ok = ::fstat(fd, &st) == 0;
#ifdef Q_OS_LINUX
    // Only a lack of space or quota stops here; a file system without fallocate goes on to the
    // write. FALLOC_FL_KEEP_SIZE leaves the visible length as it was.
    if (ok && bytes.size() > st.st_size && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, bytes.size()) != 0
        && (errno == ENOSPC || errno == EDQUOT))
        ok = false;
#endif
    // Cutting comes after writing: 300 bytes over a 500-byte file leave 200 old ones at the end
    // until ftruncate removes them.
    ok = ok && writeAllTo(fd, bytes.constData(), bytes.size(), 0) && ::ftruncate(fd, bytes.size()) == 0
         && syncFile(fd) == 0;
    *error = errno;
    if (closeFile(fd) != 0 && ok) {
        ok = false;
        *error = errno;
    }
    return ok;
}
} // namespace
#endif

bool replaceFileContent(const QString &path, const QByteArray &bytes, QString *cause)
{
    ignoreFileSizeSignal();
    // Without this step the rename would put a regular file in the link's place and leave the
    // linked file as it was.
    const QString target = resolveSymbolicLinks(path);
#ifdef Q_OS_UNIX
    const QByteArray targetName = encodePath(target);
    struct stat old{};
    const bool exists = ::stat(targetName.constData(), &old) == 0;
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    QString temp;
    // The name grows by eight bytes, two dots and six random characters, so a 250-byte name
    // becomes 258 and fails with ENAMETOOLONG where the limit is 255. A replacement starts private
    // with 0600 until fchmod copies the old mode; a file that did not exist gets 0666 less the
    // umask.
    const int fd = createUniqueFile(folder, QStringLiteral(".") + info.fileName() + QStringLiteral("."),
                                    exists ? 0600 : 0666, &temp);
    if (fd < 0) {
        int error = errno;
        // These errors can come from the folder or the longer temporary name, so an existing
        // writable file may still be overwritten. Others, such as ENOSPC, are reported with the
        // file untouched.
        if (exists && (error == EACCES || error == EPERM || error == EROFS || error == ENAMETOOLONG)
            && ::access(targetName.constData(), W_OK) == 0) {
            if (overwriteInPlace(target, bytes, &error))
                return true;
            *cause = describeWriteError(target, error);
            return false;
        }
        *cause = describeFileError(error, error == EACCES || error == EPERM);
        return false;
    }
    // A file system without permission bits (vfat) refuses this; the
    // content matters more.
    if (exists)
        (void)::fchmod(fd, old.st_mode & 07777);
    int error = 0;
    if (!fillAndRename(fd, temp, targetName, bytes, &error)) {
        *cause = describeWriteError(target, error);
        return false;
    }
    syncFolder(folder);
    return true;
#else
    QSaveFile file(target);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() || !file.commit()) {
        *cause = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
#endif
}

void removeDurably(const QString &path)
{
#ifdef Q_OS_UNIX
    // A file that is missing or cannot be removed leaves nothing to sync, and the caller is not
    // told.
    if (::unlink(encodePath(path).constData()) != 0)
        return;
    syncFolder(QFileInfo(path).absolutePath());
#else
    QFile::remove(path);
#endif
}

} // namespace zv
