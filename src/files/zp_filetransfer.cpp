#include "zp_filetransfer.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

QString FreeTargetName(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    if (!QFileInfo::exists(dir.filePath(name)))
        return dir.filePath(name);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    for (int n = 2;; ++n) {
        const QString candidate = dir.filePath(QStringLiteral("%1 (%2)%3").arg(stem).arg(n).arg(extension));
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

namespace {
bool copyFileExactly(const QString &source, const QString &target, QString &error)
{
    QFile in(source);
    // QFile::copy refuses an existing target, so a race cannot overwrite.
    if (!in.copy(target)) {
        error = QStringLiteral("\"%1\" kann nicht nach \"%2\" kopiert werden: %3")
                    .arg(source, target, in.errorString());
        return false;
    }
    return true;
}

bool copyTree(const QString &source, const QString &target, QString &error)
{
    if (!QDir().mkpath(target)) {
        error = QStringLiteral("Das Verzeichnis \"%1\" kann nicht angelegt werden.").arg(target);
        return false;
    }
    QDirIterator it(source, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString to = QDir(target).filePath(info.fileName());
        const bool ok = info.isDir() && !info.isSymLink() ? copyTree(info.filePath(), to, error)
                                                          : copyFileExactly(info.filePath(), to, error);
        if (!ok)
            return false;
    }
    return true;
}

bool removeSource(const QFileInfo &info, QString &error)
{
    const bool ok = info.isDir() && !info.isSymLink() ? QDir(info.filePath()).removeRecursively()
                                                      : QFile::remove(info.filePath());
    if (!ok)
        error = QStringLiteral("\"%1\" wurde kopiert, kann aber nicht entfernt werden.").arg(info.filePath());
    return ok;
}
} // namespace

TTransferResult TransferFiles(const QStringList &sources, const QString &targetFolder, bool move)
{
    TTransferResult result;
    const QString targetCanonical = QFileInfo(targetFolder).canonicalFilePath();
    for (const QString &source : sources) {
        const QFileInfo info(source);
        if (!info.exists() && !info.isSymLink()) {
            result.errors.append(QStringLiteral("Die Datei \"%1\" existiert nicht.").arg(source));
            continue;
        }
        const QString canonical = info.canonicalFilePath();
        if (info.isDir() && (targetCanonical == canonical || targetCanonical.startsWith(canonical + QLatin1Char('/')))) {
            result.errors.append(
                QStringLiteral("Das Verzeichnis \"%1\" kann nicht in sich selbst kopiert werden.").arg(source));
            continue;
        }
        // A move onto itself changes nothing.
        if (move && QFileInfo(info.absolutePath()).canonicalFilePath() == targetCanonical)
            continue;
        const QString target = FreeTargetName(targetFolder, info.fileName());
        QString error;
        bool ok = false;
        if (move && QFile::rename(source, target)) {
            ok = true;
        } else {
            ok = info.isDir() && !info.isSymLink() ? copyTree(source, target, error)
                                                   : copyFileExactly(source, target, error);
            if (ok && move)
                ok = removeSource(info, error);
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
    for (const QString &path : paths)
        if (!QFile::moveToTrash(path))
            failed.append(path);
    return failed;
}

QStringList DeleteFilesPermanently(const QStringList &paths)
{
    QStringList errors;
    for (const QString &path : paths) {
        const QFileInfo info(path);
        const bool ok = info.isDir() && !info.isSymLink() ? QDir(path).removeRecursively() : QFile::remove(path);
        if (!ok)
            errors.append(QStringLiteral("\"%1\" kann nicht gelöscht werden.").arg(path));
    }
    return errors;
}
