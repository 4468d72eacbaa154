/*
 * Copies, moves, trashes and deletes lists of paths one at a time, gathering failures so that one
 * bad path does not stop the rest. A transfer picks a free name, tries a rename if it is a move,
 * and otherwise copies the file or walks the folder tree; the source of a move is removed last.
 * The functions keep no state between calls and report through return values, an error string and
 * errno, which has to be read before another call can change it.
 */
#include "zp_filetransfer.h"

#include "durable_io.h"
#include "native_fileops.h"
#include "native_path.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// The name is only found free here, not reserved. The callers still need a final step that refuses
// an existing target, because another program can take the name in between.
QString FreeTargetName(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    if (!zv::pathEntryExists(dir.filePath(name)))
        return dir.filePath(name);
    // Only the last dot counts, and a leading dot starts no extension: "a.tar.gz" becomes "a.tar
    // (2).gz", while ".profile" becomes ".profile (2)".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    for (int n = 2;; ++n) {
        const QString candidate = dir.filePath(QStringLiteral("%1 (%2)%3").arg(stem).arg(n).arg(extension));
        if (!zv::pathEntryExists(candidate))
            return candidate;
    }
}

namespace {
QString cannotCopy(const QString &source, const QString &target, const QString &cause)
{
    // The three-argument arg() fills all places in one pass, so a "%2" inside a file name stays as
    // it is.
    return QStringLiteral("\"%1\" kann nicht nach \"%2\" kopiert werden: %3").arg(source, target, cause);
}

#ifdef Q_OS_UNIX
QString causeOf(int error, bool aboutFolder = false)
{
    return error == EEXIST ? QStringLiteral("Der Name ist bereits vergeben")
                           : zv::describeFileError(error, aboutFolder);
}

// Reads up to `size` bytes, retrying interrupted reads; -1 with errno set.
ssize_t readSome(int fd, char *buffer, size_t size)
{
    while (true) {
        const ssize_t n = ::read(fd, buffer, size);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}
#endif

// The copy is written under a hidden name in the target folder and gets its
// name only when complete, with the source's permissions; a failure leaves
// nothing behind and a name taken meanwhile is never replaced.
bool copyFileExactly(const QString &source, const QString &target, QString &error)
{
#ifdef Q_OS_UNIX
    zv::ignoreFileSizeSignal();
    // O_NONBLOCK: a named pipe must not hold the worker waiting for a
    // writer; regular files ignore it.
    const int in = ::open(zv::encodePath(source).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (in < 0) {
        error = cannotCopy(source, target, causeOf(errno));
        return false;
    }
    // Asks the open descriptor, not the path, so the type and permissions belong to the very file
    // that is read below.
    struct stat st{};
    if (::fstat(in, &st) != 0) {
        const int cause = errno;
        ::close(in);
        error = cannotCopy(source, target, causeOf(cause));
        return false;
    }
    // open() with O_RDONLY also succeeds on folders, pipes and devices, so they are turned away
    // here, before anything is created in the target folder.
    if (!S_ISREG(st.st_mode)) {
        ::close(in);
        error = cannotCopy(source, target,
                           S_ISDIR(st.st_mode) ? causeOf(EISDIR) : QStringLiteral("Das ist keine gewöhnliche Datei"));
        return false;
    }
    QString temp;
    // The temporary file lies in the target's own folder so that the final rename stays within one
    // file system. Mode 0600 keeps the contents private until the source's permissions are set.
    const int out = zv::createUniqueFile(QFileInfo(target).absolutePath(), QStringLiteral(".zv-"), 0600, &temp);
    if (out < 0) {
        const int cause = errno;
        ::close(in);
        error = cannotCopy(source, target, causeOf(cause, true));
        return false;
    }
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    bool ok = true;
    while (ok) {
        const ssize_t n = readSome(in, buffer.data(), size_t(buffer.size()));
        // Zero is the end of the file and counts as success; -1 is a read error and leaves errno
        // for the message.
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        ok = zv::writeAllTo(out, buffer.constData(), n);
    }
    // The mask keeps only the read, write and execute bits: a source with mode 04755 gives a copy
    // with 0755, without set-user-ID.
    ok = ok && ::fchmod(out, st.st_mode & 0777) == 0;
    // Saved before close() can change errno; the value means something only when ok is already
    // false.
    int cause = errno;
    // close() can report a write error that came late, so it is checked before the file gets its
    // final name. An earlier failure keeps its own cause.
    if (::close(out) != 0 && ok) {
        ok = false;
        cause = errno;
    }
    ::close(in);
    if (ok && !zv::renameNoReplace(temp, target)) {
        ok = false;
        cause = errno;
    }
    if (!ok) {
        zv::removeFile(temp);
        error = cannotCopy(source, target, causeOf(cause));
    }
    return ok;
#else
    QFile in(source);
    // QFile::copy refuses an existing target, so a race cannot overwrite.
    if (!in.copy(target)) {
        error = cannotCopy(source, target, in.errorString());
        return false;
    }
    return true;
#endif
}

// Recurses depth first and stops at the first entry that fails, passing its message up; a move
// then keeps its source.
bool copyTree(const QString &source, const QString &target, QString &error)
{
    if (!zv::makeFolder(target)) {
        error = QStringLiteral("Das Verzeichnis \"%1\" kann nicht angelegt werden.").arg(target);
        return false;
    }
    const QDir from(source);
    const QDir to(target);
    for (const QString &name : zv::folderEntryNames(source)) {
        const QString path = from.filePath(name);
        // Links to folders are not descended into, so a link back to a parent folder cannot make
        // the recursion endless.
        const bool ok = zv::isFolderPath(path) && !zv::isSymbolicLinkPath(path)
                            ? copyTree(path, to.filePath(name), error)
                            : copyFileExactly(path, to.filePath(name), error);
        if (!ok)
            return false;
    }
    return true;
}

// A link is removed itself, never what it points to.
bool removeEntry(const QString &path)
{
    return zv::isFolderPath(path) && !zv::isSymbolicLinkPath(path) ? zv::removeTree(path) : zv::removeFile(path);
}

#ifdef Q_OS_UNIX
// Moves a path to the home trash of the desktops' common trash layout: the
// record in info/ is made first (O_EXCL takes the name), then the path is
// renamed into files/. The record keeps the path's bytes percent-encoded.
// False (nothing changed) when the trash is on another file system.
bool moveToHomeTrash(const QString &path)
{
    const QString trash =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
    const QString files = trash + QStringLiteral("/files");
    const QString info = trash + QStringLiteral("/info");
    if (!QDir().mkpath(QFileInfo(trash).absolutePath()))
        return false;
    // The order matters: files and info lie inside trash, which has to exist first.
    for (const QString &folder : {trash, files, info})
        if (!zv::isFolderPath(folder) && !zv::makeFolder(folder, 0700))
            return false;
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // The slash is exempt from the encoding so the path keeps its shape: "/home/a b" is recorded
    // as "/home/a%20b".
    const QByteArray record = "[Trash Info]\nPath=" + zv::encodePath(absolute).toPercentEncoding("/")
                              + "\nDeletionDate="
                              + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")).toLatin1()
                              + "\n";
    const QString name = QFileInfo(path).fileName();
    // Tries "a.txt", then "a.txt.2" up to "a.txt.999"; record and trashed entry always share the
    // same name.
    for (int n = 1; n < 1000; ++n) {
        const QString entry = n == 1 ? name : QStringLiteral("%1.%2").arg(name).arg(n);
        const QString recordPath = QDir(info).filePath(entry + QStringLiteral(".trashinfo"));
        const int fd = ::open(zv::encodePath(recordPath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        const bool written = zv::writeAllTo(fd, record.constData(), record.size());
        const bool closed = ::close(fd) == 0;
        if (written && closed && zv::renameNoReplace(path, QDir(files).filePath(entry)))
            return true;
        // Read before removeFile() can change errno. The record goes away again, since nothing was
        // moved under its name. Only a name already taken in files/ leads to the next number;
        // other failures would repeat.
        const bool taken = errno == EEXIST;
        zv::removeFile(recordPath);
        if (!written || !closed || !taken)
            return false;
    }
    return false;
}
#endif
} // namespace

TTransferResult TransferFiles(const QStringList &sources, const QString &targetFolder, bool move)
{
    TTransferResult result;
    const QString targetCanonical = zv::canonicalPath(targetFolder);
    for (const QString &source : sources) {
        const QFileInfo info(source); // names only; the disk is asked through zv::
        if (!zv::pathEntryExists(source)) {
            result.errors.append(QStringLiteral("Die Datei \"%1\" existiert nicht.").arg(source));
            continue;
        }
        const bool folder = zv::isFolderPath(source);
        // A link to a folder counts as a folder for the check against copying into itself, but not
        // as a tree to be walked.
        const bool tree = folder && !zv::isSymbolicLinkPath(source);
        const QString canonical = zv::canonicalPath(source);
        // The added slash keeps siblings apart: with source "/a/b", the target "/a/b/c" is refused
        // but "/a/bc" is allowed.
        if (folder && (targetCanonical == canonical || targetCanonical.startsWith(canonical + QLatin1Char('/')))) {
            result.errors.append(
                QStringLiteral("Das Verzeichnis \"%1\" kann nicht in sich selbst kopiert werden.").arg(source));
            continue;
        }
        // A move onto itself changes nothing.
        if (move && zv::canonicalPath(info.absolutePath()) == targetCanonical)
            continue;
        // Copying into the source's own folder does reach this line: "a.txt" is taken by the
        // source itself, so the copy becomes "a (2).txt".
        const QString target = FreeTargetName(targetFolder, info.fileName());
        QString error;
        bool ok = false;
        // A rename that fails for whatever reason, such as a target on another file system, falls
        // through to copying and then removing.
        if (move && zv::renameNoReplace(source, target)) {
            ok = true;
        } else {
            ok = tree ? copyTree(source, target, error) : copyFileExactly(source, target, error);
            // Runs only after a complete copy. If the removal fails, the copy stays in place and
            // the source is reported as an error, not under created.
            if (ok && move && !(ok = removeEntry(source)))
                error = QStringLiteral("\"%1\" wurde kopiert, kann aber nicht entfernt werden.").arg(source);
        }
        if (ok)
            result.created.append(target);
        else
            result.errors.append(error);
    }
    return result;
}

QStringList MoveFilesToTrash(const QStringList &paths)
{
    QStringList failed;
    for (const QString &path : paths) {
#ifdef Q_OS_UNIX
        // Qt's trash would look for the name under other bytes.
        if (zv::encodePath(path) != QFile::encodeName(path)) {
            // There is no second try through Qt on failure, as that would address a different
            // name.
            if (!moveToHomeTrash(path))
                failed.append(path);
            continue;
        }
#endif
        if (!QFile::moveToTrash(path))
            failed.append(path);
    }
    return failed;
}

QStringList DeleteFilesPermanently(const QStringList &paths)
{
    QStringList errors;
    for (const QString &path : paths)
        if (!removeEntry(path))
            errors.append(QStringLiteral("\"%1\" kann nicht gelöscht werden.").arg(path));
    return errors;
}
