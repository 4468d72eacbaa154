/*
 * Keeps the text of open documents on disk so that a later start can offer it after a crash.
 * RecoveryStore::write puts header and text into one buffer and stores it in the first of two
 * folders that works, once beginSession has claimed that folder with a locked file. All copies of
 * a session carry its name, and the lock shows other instances that it is running. leftovers()
 * reads the headers of copies from sessions whose lock is free, oldest first;
 * RecoveryCopy::readText fetches the text later, and discard removes a copy.
 */
#include "recovery_store.h"

#include "durable_io.h"
#include "native_path.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zv {

namespace {
constexpr char kMagic[] = "zevrinPad3-Wiederherstellung 1";
constexpr char kCopySuffix[] = ".zvr";
constexpr char kLockSuffix[] = ".sitzung";

const char *encodingName(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8: return "UTF-8";
    case TextEncoding::Utf8NoMark: return "UTF-8-ohne-BOM";
    case TextEncoding::Utf16LE: return "UTF-16LE";
    case TextEncoding::Utf16BE: return "UTF-16BE";
    case TextEncoding::Ansi: break;
    }
    return "ANSI";
}

// Compares with encodingName, so both directions share one set of names. A new encoding needs its
// case there and an entry in this list; otherwise it reads back as Ansi, like any unknown name.
TextEncoding encodingOf(const QByteArray &name)
{
    for (const TextEncoding e : {TextEncoding::Utf8, TextEncoding::Utf8NoMark, TextEncoding::Utf16LE, TextEncoding::Utf16BE}) {
        if (name == encodingName(e))
            return e;
    }
    return TextEncoding::Ansi;
}

const char *lineBreakName(LineBreakFormat format)
{
    switch (format) {
    case LineBreakFormat::Unix: return "LF";
    case LineBreakFormat::Mac: return "CR";
    case LineBreakFormat::Unicode: return "U+2028";
    case LineBreakFormat::Dos: break;
    }
    return "CRLF";
}

// Works like encodingOf, with Dos as the answer for unknown names.
LineBreakFormat lineBreakOf(const QByteArray &name)
{
    for (const LineBreakFormat f : {LineBreakFormat::Unix, LineBreakFormat::Mac, LineBreakFormat::Unicode}) {
        if (name == lineBreakName(f))
            return f;
    }
    return LineBreakFormat::Dos;
}

// The header: "key=value" lines up to an empty line; the text follows.
bool readHeader(QFile &file, RecoveryCopy *copy)
{
    if (file.readLine().trimmed() != kMagic)
        return false;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine(64 * 1024);
        // Stopping right behind the empty line leaves the file at the first byte of the text,
        // where readText goes on. Empty lines within the text are never reached.
        if (line == "\n")
            return true;
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0)
            continue;
        const QByteArray key = line.left(eq);
        // Drops the line feed but copes with a last line that has none: "Laenge=12\n" gives the
        // key "Laenge" and the value "12".
        const QByteArray value = line.mid(eq + 1).chopped(line.endsWith('\n') ? 1 : 0);
        if (key == "Datei")
            copy->fileName = decodePath(QByteArray::fromHex(value));
        else if (key == "Titel")
            copy->caption = QString::fromUtf8(value);
        else if (key == "Kodierung")
            copy->encoding = encodingOf(value);
        else if (key == "Zeilenumbruch")
            copy->lineBreak = lineBreakOf(value);
        else if (key == "Zeit")
            copy->written = QDateTime::fromString(QString::fromLatin1(value), Qt::ISODateWithMs);
        else if (key == "Laenge")
            copy->textBytes = value.toLongLong();
        else if (key == "Ansicht")
            copy->hex = value == "Hex";
        else if (key == "Dateigroesse")
            copy->fileSize = value.toLongLong();
        else if (key == "Dateizeit")
            copy->fileTimeNs = value.toLongLong();
    }
    // The file ended before the empty line, so the header is cut short and the copy is refused,
    // even though some fields may be filled by now.
    return false;
}

bool sessionAlive(const QString &lockFile)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(encodePath(lockFile).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // The session holds an exclusive lock, which refuses this shared one. The kernel drops that
    // lock when its process ends, however it ends, so a lock file left by a crash tests as free.
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
#else
    // Without advisory locks a running session keeps its lock file open.
    return QFile::exists(lockFile) && !QFile::remove(lockFile);
#endif
}

QString &fallbackRoot()
{
    static QString root = QStringLiteral("/var/tmp");
    return root;
}

// The fallback folder lies in a folder everybody may write to: it is used
// only when it is a real folder of this user's that nobody else can enter.
bool prepareFallbackFolder(const QString &folder, QString *cause)
{
#ifdef Q_OS_UNIX
    const QByteArray path = encodePath(folder);
    // An existing folder is accepted here for now; the checks below decide whether it may be used.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        *cause = describeFileError(errno, true);
        return false;
    }
    struct stat st{};
    // lstat does not follow a link, so a link laid under this name is seen as such and not as the
    // folder it points to.
    if (::lstat(path.constData(), &st) != 0) {
        *cause = describeFileError(errno, true);
        return false;
    }
    if (S_ISLNK(st.st_mode) || !S_ISDIR(st.st_mode)) {
        *cause = QStringLiteral("%1 ist kein Ordner, sondern ein Verweis oder eine Datei")
                     .arg(QDir::toNativeSeparators(folder));
        return false;
    }
    if (st.st_uid != ::getuid()) {
        *cause = QStringLiteral("Der Ordner %1 gehört einem anderen Benutzer").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    // Brings the folder to exactly 0700: one left at 0755 is closed to others, and one that the
    // umask made too narrow is opened for its owner. Setuid, setgid and sticky bits count as a
    // difference too.
    if ((st.st_mode & 07777) != 0700 && ::chmod(path.constData(), 0700) != 0) {
        *cause = describeFileError(errno, true);
        return false;
    }
    return true;
#else
    if (!QDir().mkpath(folder)) {
        *cause = QStringLiteral("Der Ordner %1 kann nicht angelegt werden").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    return true;
#endif
}
} // namespace

bool RecoveryCopy::readText()
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The header is parsed into a spare object, just for its length and to move the file to the
    // text; the fields of this copy stay as they are.
    RecoveryCopy header;
    if (!readHeader(file, &header))
        return false;
    utf8 = file.readAll();
    // Detects a text that was cut short: with "Laenge=500" and 300 bytes left the result is false,
    // while utf8 holds those 300 bytes.
    return utf8.size() == header.textBytes;
}

QString RecoveryStore::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/Wiederherstellung");
}

QString RecoveryStore::defaultFallbackFolder()
{
#ifdef Q_OS_UNIX
    // The user id keeps apart the folders of users who share the root: user 1000 gets
    // "zevrin-1000".
    return QDir(fallbackRoot()).filePath(QStringLiteral("zevrin-%1").arg(::getuid()));
#else
    return QDir(fallbackRoot()).filePath(QStringLiteral("zevrin"));
#endif
}

void RecoveryStore::setFallbackRoot(const QString &root)
{
    fallbackRoot() = root;
}

// The order is the order of preference in write(). Nothing is created on disk until the first
// write.
RecoveryStore::RecoveryStore(const QString &folder, const QString &fallbackFolder)
{
    m_places[0].folder = folder;
    m_places[1].folder = fallbackFolder;
}

RecoveryStore::~RecoveryStore()
{
    // Copies still here outlive the session on purpose: they are the
    // leftovers the next start offers. A lock file goes once its folder
    // holds no copy of the session.
    for (Place &place : m_places) {
        if (!place.begun)
            continue;
        const QDir dir(place.folder);
        // The lock file is removed while its lock is still held, so no other instance can take the
        // session for dead in between.
        if (dir.entryList({m_session + QStringLiteral("-*") + QLatin1String(kCopySuffix)}, QDir::Files).isEmpty())
            QFile::remove(dir.filePath(m_session + QLatin1String(kLockSuffix)));
#ifdef Q_OS_UNIX
        // Closing frees the lock, and this turns copies that are still in the folder into
        // leftovers for other instances.
        if (place.lockFd >= 0)
            ::close(place.lockFd);
#endif
    }
}

// Runs before every write but does its work once for each folder. After a failure begun stays
// false, so the next write tries again.
bool RecoveryStore::beginSession(Place &place, QString *cause)
{
    if (place.begun)
        return true;
    if (&place == &m_places[1]) {
        if (!prepareFallbackFolder(place.folder, cause))
            return false;
    } else if (!QDir().mkpath(place.folder)) {
        *cause = QStringLiteral("Der Ordner %1 kann nicht angelegt werden").arg(QDir::toNativeSeparators(place.folder));
        return false;
    }
    // Both folders use the same session name, made when it is first needed.
    if (m_session.isEmpty())
        m_session = randomName(QStringLiteral("s"));
    const QString lockFile = QDir(place.folder).filePath(m_session + QLatin1String(kLockSuffix));
#ifdef Q_OS_UNIX
    // O_EXCL and O_NOFOLLOW insist on a new file, so neither an existing file nor a link under
    // this name is taken over.
    const int fd = ::open(encodePath(lockFile).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        *cause = describeFileError(errno, true);
        if (fd >= 0) {
            ::close(fd);
            ::unlink(encodePath(lockFile).constData());
        }
        return false;
    }
    // The handle stays open until the destructor, because the lock lasts only as long as it does.
    place.lockFd = fd;
#else
    QFile lock(lockFile);
    if (!lock.open(QIODevice::WriteOnly)) {
        *cause = lock.errorString();
        return false;
    }
#endif
    place.begun = true;
    return true;
}

QString RecoveryStore::newDocumentId()
{
    return QString::number(++m_nextId);
}

// Needs m_session, which beginSession sets; callers therefore make sure that the place has begun.
QString RecoveryStore::copyPath(const Place &place, const QString &documentId) const
{
    return QDir(place.folder).filePath(m_session + QLatin1Char('-') + documentId + QLatin1String(kCopySuffix));
}

bool RecoveryStore::write(const QString &documentId, const RecoveryCopy &meta, const QByteArray &utf8, QString *cause)
{
    QByteArray bytes(kMagic);
    bytes += "\nDatei=" + encodePath(meta.fileName).toHex();
    // A line feed in the title would end its line, and the rest could pass for another key or for
    // the end of the header.
    bytes += "\nTitel=" + meta.caption.toUtf8().replace('\n', ' ');
    bytes += QByteArray("\nKodierung=") + encodingName(meta.encoding);
    bytes += QByteArray("\nZeilenumbruch=") + lineBreakName(meta.lineBreak);
    bytes += "\nZeit=" + QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toLatin1();
    if (meta.hex) {
        bytes += "\nAnsicht=Hex";
        bytes += "\nDateigroesse=" + QByteArray::number(meta.fileSize);
        bytes += "\nDateizeit=" + QByteArray::number(meta.fileTimeNs);
    }
    bytes += "\nLaenge=" + QByteArray::number(utf8.size());
    // The first line feed ends the length line, the second is the empty line at which readHeader
    // stops.
    bytes += "\n\n";
    bytes.reserve(bytes.size() + utf8.size());
    bytes += utf8;
    QStringList causes;
    for (Place &place : m_places) {
        QString why;
        // A folder that cannot be claimed and a write that fails, for instance on a full disk,
        // both lead on to the next folder. *cause is set only when neither folder took the copy,
        // and then names the reason for each.
        if (beginSession(place, &why) && writeFileDurably(copyPath(place, documentId), bytes, &why)) {
            // The older copy in the other folder would be offered as well.
            for (const Place &other : m_places)
                if (&other != &place && other.begun)
                    removeDurably(copyPath(other, documentId));
            return true;
        }
        causes << QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(place.folder), why);
    }
    *cause = causes.join(QStringLiteral("; "));
    return false;
}

void RecoveryStore::remove(const QString &documentId)
{
    for (const Place &place : m_places)
        if (place.begun)
            removeDurably(copyPath(place, documentId));
}

bool RecoveryStore::hasCopy(const QString &documentId) const
{
    return std::any_of(std::begin(m_places), std::end(m_places), [&](const Place &place) {
        return place.begun && QFile::exists(copyPath(place, documentId));
    });
}

QList<RecoveryCopy> RecoveryStore::leftovers() const
{
    QList<RecoveryCopy> copies;
    for (const Place &place : m_places)
        collectLeftovers(place.folder, copies);
    std::sort(copies.begin(), copies.end(),
              [](const RecoveryCopy &a, const RecoveryCopy &b) { return a.written < b.written; });
    return copies;
}

void RecoveryStore::collectLeftovers(const QString &folder, QList<RecoveryCopy> &copies) const
{
#ifdef Q_OS_UNIX
    // A fallback folder that is a link or someone else's is not looked into.
    if (folder == m_places[1].folder) {
        struct stat st{};
        if (::lstat(encodePath(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
            return;
    }
#endif
    const QDir dir(folder);
    // Sessions are found by their lock files, not by their copies: a copy without its lock file
    // would never be offered. That is why a lock file is removed only when its session has no
    // copies left.
    const QStringList locks = dir.entryList({QStringLiteral("*") + QLatin1String(kLockSuffix)}, QDir::Files);
    QStringList deadSessions;
    for (const QString &lock : locks) {
        const QString session = lock.chopped(int(qstrlen(kLockSuffix)));
        if (session != m_session && !sessionAlive(dir.filePath(lock)))
            deadSessions << session;
    }
    for (const QString &session : deadSessions) {
        const QStringList names = dir.entryList({session + QStringLiteral("-*") + QLatin1String(kCopySuffix)}, QDir::Files);
        if (names.isEmpty()) {
            QFile::remove(dir.filePath(session + QLatin1String(kLockSuffix)));
            continue;
        }
        for (const QString &name : names) {
            RecoveryCopy copy;
            copy.path = dir.filePath(name);
            QFile file(copy.path);
            // Only the header is read here. A file with a damaged header is left out of the list
            // but stays on disk.
            if (file.open(QIODevice::ReadOnly) && readHeader(file, &copy))
                copies.append(copy);
        }
    }
}

void RecoveryStore::discard(const RecoveryCopy &copy)
{
    removeDurably(copy.path);
    // The session's lock file goes with its last copy.
    const QFileInfo info(copy.path);
    // "s1a-3.zvr" gives "s1a"; this relies on session names that contain no '-' themselves.
    const QString session = info.fileName().section(QLatin1Char('-'), 0, 0);
    const QDir dir(info.absolutePath());
    if (dir.entryList({session + QStringLiteral("-*") + QLatin1String(kCopySuffix)}, QDir::Files).isEmpty()) {
        const QString lock = dir.filePath(session + QLatin1String(kLockSuffix));
        // The copy may belong to a session that is still running, which needs its lock file for
        // later copies.
        if (!sessionAlive(lock))
            QFile::remove(lock);
    }
}

} // namespace zv
