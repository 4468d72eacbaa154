/*
 * Writes, reads and judges the small text files that allow an overwrite in place to be undone
 * after a crash. SaveRecord::write stores a record as key=value lines and SaveRecord::read parses
 * it back. findInterruptedSaves skips records whose copy is locked, compares copy and target with
 * the recorded sizes and hashes, and either tidies up or lists the save as pending.
 * restoreInterruptedSave writes a listed copy over its target and ends, as a refusal by the user
 * does, in discardInterruptedSave.
 */
#include "interrupted_saves.h"

#include "durable_io.h"
#include "native_path.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace zv {

namespace {
// read() wants exactly this first line. Changing it makes the records already on disk unreadable,
// and their saves are then no longer offered.
constexpr char kMagic[] = "zevrinPad3-Sicherung 1";
constexpr QCryptographicHash::Algorithm kHash = QCryptographicHash::Md5;

QString &folderOverride()
{
    static QString folder;
    return folder;
}

// Paths as their raw bytes in hex: a name that is not valid UTF-8 survives.
QByteArray pathToHex(const QString &path)
{
    return encodePath(path).toHex();
}

QString pathFromHex(const QByteArray &hex)
{
    return decodePath(QByteArray::fromHex(hex));
}

struct Digest
{
    bool ok = false;
    qint64 size = -1;
    QByteArray hash;
};

// Hashes in pieces of 1 MB, so the file need not fit in memory. After an error in the middle, size
// already holds the part read; only ok tells whether size and hash may be compared. An empty file
// is ok with size 0.
Digest digestOf(const QString &path)
{
    Digest digest;
    QFile file;
    if (!openForReading(file, path))
        return digest;
    QCryptographicHash hash(kHash);
    digest.size = 0;
    while (true) {
        const QByteArray chunk = file.read(1 << 20);
        if (chunk.isEmpty()) {
            if (file.error() != QFileDevice::NoError)
                return digest;
            break;
        }
        digest.size += chunk.size();
        hash.addData(chunk);
    }
    digest.ok = true;
    digest.hash = hash.result().toHex();
    return digest;
}

// The writer holds a lock on the copy for the whole save: a record whose
// copy is locked belongs to a save running in another instance right now.
bool saveInProgress(const QString &copy)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(encodePath(copy).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return false;
    // A shared lock asked for without waiting fails with EWOULDBLOCK only while another handle
    // holds an exclusive one. A lock gained here goes again with the close. A copy that cannot be
    // opened counts as not locked, so its record is still judged.
    const bool locked = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return locked;
#else
    Q_UNUSED(copy);
    return false;
#endif
}
} // namespace

QByteArray contentHash(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, kHash).toHex();
}

QByteArray contentHash(const ByteSource &content, qint64 *size, bool *complete)
{
    QCryptographicHash hash(kHash);
    *size = 0;
    // The callback returns true to ask for the next piece. If the source stops early, hash and
    // size cover just the pieces that came, so they mean something only when *complete is true.
    const bool all = content.forEach([&](QByteArrayView piece) {
        hash.addData(piece);
        *size += piece.size();
        return true;
    });
    if (complete)
        *complete = all;
    return hash.result().toHex();
}

QString interruptedSavesFolder()
{
    if (!folderOverride().isEmpty())
        return folderOverride();
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/Sicherungen");
}

void setInterruptedSavesFolder(const QString &folder)
{
    folderOverride() = folder;
}

// The first call picks the record file and keeps it in path; a later call, with complete set,
// replaces the same file. So one save has one record, which moves from intent to complete.
bool SaveRecord::write(QString *cause)
{
    QByteArray text(kMagic);
    text += "\nState=";
    text += complete ? "complete" : "intent";
    text += "\nTarget=" + pathToHex(target);
    text += "\nCopy=" + pathToHex(copy);
    if (complete) {
        text += "\nOldSize=" + QByteArray::number(oldSize) + "\nOldHash=" + oldHash;
        text += "\nNewSize=" + QByteArray::number(newSize) + "\nNewHash=" + newHash;
    }
    // For a person who looks into the folder.
    text += "\nDatei=" + target.toUtf8() + "\nKopie=" + copy.toUtf8() + "\n";

    if (path.isEmpty()) {
        const QString folder = interruptedSavesFolder();
        if (!QDir().mkpath(folder)) {
            *cause = QStringLiteral("Der Ordner %1 kann nicht angelegt werden").arg(QDir::toNativeSeparators(folder));
            return false;
        }
#ifdef Q_OS_UNIX
        QString created;
        // The file is created empty to claim its name. A search that meets it in this state finds
        // no kMagic line and leaves it alone.
        const int fd = createUniqueFile(folder, QStringLiteral("sicherung-"), 0600, &created);
        if (fd < 0) {
            *cause = describeFileError(errno, true);
            return false;
        }
        ::close(fd);
        path = created;
#else
        // The name comes from target and copy, so the same pair leads to the same record file.
        path = QDir(folder).filePath(QStringLiteral("sicherung-%1").arg(contentHash(pathToHex(target) + pathToHex(copy)).left(12)));
#endif
    }
    return writeFileDurably(path, text, cause);
}

void SaveRecord::remove()
{
    if (!path.isEmpty())
        removeDurably(path);
}

// Collects into a local record and assigns it at the end, so *record stays untouched when this
// returns false.
bool SaveRecord::read(const QString &recordFile, SaveRecord *record)
{
    QFile file(recordFile);
    if (!file.open(QIODevice::ReadOnly) || file.size() > 64 * 1024)
        return false;
    const QList<QByteArray> lines = file.readAll().split('\n');
    if (lines.isEmpty() || lines.first() != kMagic)
        return false;
    SaveRecord r;
    r.path = recordFile;
    for (const QByteArray &line : lines) {
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0)
            continue;
        const QByteArray key = line.left(eq);
        const QByteArray value = line.mid(eq + 1);
        if (key == "State")
            r.complete = value == "complete";
        else if (key == "Target")
            r.target = pathFromHex(value);
        else if (key == "Copy")
            r.copy = pathFromHex(value);
        else if (key == "OldSize")
            r.oldSize = value.toLongLong();
        else if (key == "OldHash")
            r.oldHash = value;
        else if (key == "NewSize")
            r.newSize = value.toLongLong();
        else if (key == "NewHash")
            r.newHash = value;
    }
    // Whatever follows opens or removes these two paths, so a record without both is of no use.
    if (r.target.isEmpty() || r.copy.isEmpty())
        return false;
    *record = r;
    return true;
}

QList<InterruptedSave> findInterruptedSaves()
{
    QList<InterruptedSave> pending;
    const QDir folder(interruptedSavesFolder());
    const QStringList names = folder.entryList({QStringLiteral("sicherung-*")}, QDir::Files | QDir::Hidden);
    for (const QString &name : names) {
        SaveRecord record;
        if (!SaveRecord::read(folder.filePath(name), &record))
            continue; // not ours, or still being written: leave it
        // This has to come before the intent check: a running save also has an intent record for a
        // while, and tidying it would take the copy away from under its writer.
        if (saveInProgress(record.copy))
            continue;
        // The copy goes first. If the program dies in between, the record still names the copy and
        // the next search finishes the job; the other order would leave a copy that no record
        // mentions.
        const auto tidy = [&record] {
            removeDurably(record.copy);
            record.remove();
        };
        if (!record.complete) {
            tidy();
            continue;
        }
        const Digest copy = digestOf(record.copy);
        if (!copy.ok || copy.size != record.oldSize || copy.hash != record.oldHash) {
            // Nothing left to restore from; the copy was complete before the
            // target was touched, so this only happens when someone removed it.
            record.remove();
            continue;
        }
        const Digest target = digestOf(record.target);
        // With 100 old and 300 new bytes, a target of 180 bytes matches neither side and becomes
        // pending. A missing or unreadable target has ok false and is pending too, so its old
        // content can still be restored.
        const bool whole = target.ok
                           && ((target.size == record.newSize && target.hash == record.newHash)
                               || (target.size == record.oldSize && target.hash == record.oldHash));
        if (whole) {
            tidy();
            continue;
        }
        pending.append({record.path, record.target, record.copy});
    }
    return pending;
}

bool restoreInterruptedSave(const InterruptedSave &save, QString *error)
{
    ignoreFileSizeSignal();
    const auto fail = [&](const QString &cause) {
        *error = QStringLiteral("%1 kann nicht wiederhergestellt werden: %2. Der alte Inhalt liegt in %3.")
                     .arg(QDir::toNativeSeparators(save.target), cause, QDir::toNativeSeparators(save.copy));
        return false;
    };
    QFile copy;
    if (!openForReading(copy, save.copy)) {
#ifdef Q_OS_UNIX
        return fail(describeFileError(errno));
#else
        return fail(copy.errorString());
#endif
    }
#ifdef Q_OS_UNIX
    // In place: the target keeps its inode, owner and links.
    const int fd = ::open(encodePath(save.target).constData(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0)
        return fail(describeFileError(errno));
    // The target was opened without O_TRUNC and is overwritten from the front; offset is the next
    // write position and, at the end, the length of the old content.
    qint64 offset = 0;
    bool ok = true;
    while (ok) {
        const QByteArray chunk = copy.read(1 << 20);
        if (chunk.isEmpty()) {
            ok = copy.error() == QFileDevice::NoError;
            break;
        }
        ok = writeAllTo(fd, chunk.constData(), chunk.size(), offset);
        offset += chunk.size();
    }
    // Cuts off what a longer target holds behind the old content: a file of 300 bytes restored
    // from 100 ends at 100. The sync comes before the copy is given up below.
    ok = ok && ::ftruncate(fd, offset) == 0 && syncFile(fd) == 0;
    // Saved at once, because close may change errno.
    const int cause = errno;
    ::close(fd);
    if (!ok)
        return fail(describeFileError(cause));
#else
    QFile target(save.target);
    if (!target.open(QIODevice::WriteOnly) || target.write(copy.readAll()) < 0 || !target.flush())
        return fail(target.errorString());
#endif
    discardInterruptedSave(save);
    return true;
}

void discardInterruptedSave(const InterruptedSave &save)
{
    removeDurably(save.copy);
    removeDurably(save.record);
}

} // namespace zv
