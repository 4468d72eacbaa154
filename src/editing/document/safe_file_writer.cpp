#include "safe_file_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>


#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zv {

namespace {
constexpr int kMaxLinkDepth = 40;

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// A rename would split a hard link or hand the file to the current user.
bool mustKeepTheInode(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return st.st_nlink > 1 || st.st_uid != ::geteuid();
#else
    Q_UNUSED(path);
    return false;
#endif
}

bool copyContents(QFileDevice &from, QIODevice &to)
{
    QByteArray buffer;
    while (!from.atEnd()) {
        buffer = from.read(1 << 20);
        if (buffer.isEmpty() && from.error() != QFileDevice::NoError)
            return false;
        if (buffer.isEmpty())
            break;
        if (to.write(buffer) != buffer.size())
            return false;
    }
    return true;
}

bool writeAll(QFile &file, const QByteArray &bytes)
{
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool ok = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    return ok && file.error() == QFileDevice::NoError;
}

bool writeInPlace(const QString &path, const QByteArray &bytes, QString *error)
{
    QFile target(path);
    QTemporaryFile safety(QDir::temp().filePath(QStringLiteral("zevrin-sicherung-XXXXXX")));
    safety.setAutoRemove(false);
    if (!target.open(QIODevice::ReadOnly) || !safety.open() || !copyContents(target, safety)
        || !safety.flush()) {
        if (safety.isOpen())
            safety.remove();
        *error = QStringLiteral("Die Datei %1 kann nur direkt überschrieben werden, aber es konnte keine "
                                "Sicherungskopie angelegt werden. Die Datei wurde nicht verändert.")
                     .arg(native(path));
        return false;
    }
    target.close();
    if (writeAll(target, bytes)) {
        safety.remove();
        return true;
    }
    const QString reason = target.errorString();
    safety.seek(0);
    QFile restore(path);
    const bool restored = restore.open(QIODevice::WriteOnly | QIODevice::Truncate) && copyContents(safety, restore)
                          && restore.flush();
    restore.close();
    if (restored) {
        safety.remove();
        *error = QStringLiteral("In %1 kann nicht geschrieben werden: %2. Der alte Inhalt ist erhalten.")
                     .arg(native(path), reason);
    } else {
        *error = QStringLiteral("In %1 kann nicht geschrieben werden: %2. Der alte Inhalt liegt in %3.")
                     .arg(native(path), reason, native(safety.fileName()));
    }
    return false;
}
} // namespace

QString resolveSymbolicLinks(const QString &path)
{
    QString current = path;
    for (int depth = 0; depth < kMaxLinkDepth; ++depth) {
        const QFileInfo info(current);
        if (!info.isSymLink())
            return current;
        current = info.symLinkTarget();
    }
    return path;
}

bool writeFileSafely(const QString &path, const QByteArray &bytes, QString *error)
{
    const QString target = resolveSymbolicLinks(path);
    const QFileInfo info(target);
    if (info.exists() && !info.isFile()) {
        *error = QStringLiteral("%1 ist keine Datei und kann nicht überschrieben werden.").arg(native(target));
        return false;
    }
    if (info.exists() && mustKeepTheInode(target))
        return writeInPlace(target, bytes, error);

    QSaveFile file(target);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        // The folder refuses a new file; the file itself may still be writable.
        if (info.exists())
            return writeInPlace(target, bytes, error);
        *error = QStringLiteral("In %1 kann nicht geschrieben werden: %2").arg(native(target), file.errorString());
        return false;
    }
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        *error = QStringLiteral("In %1 kann nicht geschrieben werden: %2").arg(native(target), file.errorString());
        file.cancelWriting();
        return false;
    }
    return true;
}

bool copyFileReplacing(const QString &from, const QString &to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    QSaveFile copy(to);
    copy.setDirectWriteFallback(false);
    if (!copy.open(QIODevice::WriteOnly) || !copyContents(source, copy))
        return false;
    return copy.commit();
}

} // namespace zv
