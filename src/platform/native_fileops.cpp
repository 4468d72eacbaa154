/*
 * Carries out file operations with system calls on the encoded name on Unix and with Qt calls
 * elsewhere. On Unix removeTree opens the folder and lets emptyFolder work downwards relative to
 * open descriptors, children before parents, with one shared first error. resolveLossyPath lies
 * outside the two branches and builds on pathEntryExists and folderEntryNames from whichever is
 * compiled. A false result on Unix carries its reason in errno alone, so read that before making
 * another call.
 */
#include "native_fileops.h"

#include "native_path.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zv {

#ifdef Q_OS_UNIX

namespace {
bool isDotOrDotDot(const char *name)
{
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

// Empties the folder open as `fd` (which it closes) entry by entry; links
// and everything else but real folders are unlinked, real folders emptied
// first. Keeps going past failures; *firstError keeps the first errno.
void emptyFolder(int fd, int *firstError)
{
    // On success the stream owns fd, which stays usable for the calls relative to it until
    // closedir closes it; on failure it is still ours to close.
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        if (*firstError == 0)
            *firstError = errno;
        ::close(fd);
        return;
    }
    // Names are read first: removing while readdir walks may skip entries.
    QList<QByteArray> names;
    while (const dirent *entry = ::readdir(dir))
        if (!isDotOrDotDot(entry->d_name))
            names << QByteArray(entry->d_name);
    for (const QByteArray &name : std::as_const(names)) {
        struct stat st{};
        // An entry that vanished since the listing is already as wanted, so ENOENT is no error
        // here or below.
        if (::fstatat(fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT && *firstError == 0)
                *firstError = errno;
            continue;
        }
        bool ok = true;
        if (S_ISDIR(st.st_mode)) {
            // O_NOFOLLOW makes the open fail if the folder was swapped for a link since fstatat.
            // The removal below is tried even after a failed open, as an empty folder that cannot
            // be read may still go.
            const int child = ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child >= 0)
                emptyFolder(child, firstError);
            ok = ::unlinkat(fd, name.constData(), AT_REMOVEDIR) == 0;
        } else {
            ok = ::unlinkat(fd, name.constData(), 0) == 0;
        }
        if (!ok && errno != ENOENT && *firstError == 0)
            *firstError = errno;
    }
    ::closedir(dir);
}
} // namespace

bool pathEntryExists(const QString &path)
{
    struct stat st{};
    return !path.isEmpty() && ::lstat(encodePath(path).constData(), &st) == 0;
}

bool isSymbolicLinkPath(const QString &path)
{
    struct stat st{};
    return !path.isEmpty() && ::lstat(encodePath(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

QString canonicalPath(const QString &path)
{
    if (path.isEmpty())
        return {};
    // With a null buffer realpath allocates the result, which must be released with free.
    char *resolved = ::realpath(encodePath(path).constData(), nullptr);
    if (!resolved)
        return {};
    const QString result = decodePath(QByteArray(resolved));
    std::free(resolved);
    return result;
}

QStringList folderEntryNames(const QString &folder)
{
    QStringList names;
    DIR *dir = ::opendir(encodePath(folder).constData());
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir))
        if (!isDotOrDotDot(entry->d_name))
            names << decodePath(QByteArray(entry->d_name));
    ::closedir(dir);
    return names;
}

bool renameNoReplace(const QString &from, const QString &to)
{
    const QByteArray source = encodePath(from);
    const QByteArray target = encodePath(to);
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // These three can mean that the flag is not supported here. Another error, such as EEXIST, is
    // the real answer and must not reach the plain rename, which would replace the target.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return false;
#endif
    // The file system cannot refuse by itself: look first. Another program
    // could take the name in between; nothing closer is offered here.
    struct stat st{};
    if (::lstat(target.constData(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(source.constData(), target.constData()) == 0;
}

bool makeFolder(const QString &path, int mode)
{
    return ::mkdir(encodePath(path).constData(), mode_t(mode)) == 0;
}

bool removeFile(const QString &path)
{
    return ::unlink(encodePath(path).constData()) == 0;
}

bool removeTree(const QString &path)
{
    const QByteArray name = encodePath(path);
    // A link to a folder is refused here, so its target is not emptied.
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    int firstError = 0;
    emptyFolder(fd, &firstError);
    // rmdir decides the result, since it succeeds only on an empty folder. Otherwise the first
    // failure inside tells more than the ENOTEMPTY that follows from it.
    if (::rmdir(name.constData()) == 0)
        return true;
    if (firstError != 0)
        errno = firstError;
    return false;
}

#else

bool pathEntryExists(const QString &path)
{
    const QFileInfo info(path);
    // exists() follows links, so a dangling one needs the second test.
    return !path.isEmpty() && (info.exists() || info.isSymLink());
}

bool isSymbolicLinkPath(const QString &path)
{
    return QFileInfo(path).isSymLink();
}

QString canonicalPath(const QString &path)
{
    return QFileInfo(path).canonicalFilePath();
}

QStringList folderEntryNames(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

bool renameNoReplace(const QString &from, const QString &to)
{
    // QFile::rename refuses an existing target.
    return QFile::rename(from, to);
}

bool makeFolder(const QString &path, int)
{
    return QDir().mkdir(path);
}

bool removeFile(const QString &path)
{
    return QFile::remove(path);
}

bool removeTree(const QString &path)
{
    return QDir(path).removeRecursively();
}

#endif

QString resolveLossyPath(const QString &path)
{
    constexpr QChar kReplacement(0xFFFD);
    if (!path.contains(kReplacement) || pathEntryExists(path))
        return path;
    const QStringList names = path.split(QLatin1Char('/'));
    QString resolved = names.constFirst(); // "" for an absolute path
    for (qsizetype i = 1; i < names.size(); ++i) {
        const QString &name = names.at(i);
        const QString direct = resolved + QLatin1Char('/') + name;
        // A name without U+FFFD is appended unchecked, so the result need not exist. With a lossy
        // name inside /a, the first round takes /a as it is and the second lists it to find the
        // real entry.
        if (!name.contains(kReplacement) || pathEntryExists(direct)) {
            resolved = direct;
            continue;
        }
        QString match;
        for (const QString &entry : folderEntryNames(resolved.isEmpty() ? QStringLiteral("/") : resolved)) {
            // Both sides are compared after the same lossy decoding: an entry with the bytes 66 FC
            // becomes "f" and U+FFFD, and so matches that name.
            if (QString::fromUtf8(encodePath(entry)) != name)
                continue;
            if (!match.isNull())
                return path; // two names look alike: never guess
            match = entry;
        }
        if (match.isNull())
            return path;
        resolved += QLatin1Char('/') + match;
    }
    return resolved;
}

} // namespace zv
