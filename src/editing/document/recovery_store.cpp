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
        if (line == "\n")
            return true;
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0)
            continue;
        const QByteArray key = line.left(eq);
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
    }
    return false;
}

bool sessionAlive(const QString &lockFile)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(encodePath(lockFile).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
#else
    // Without advisory locks a running session keeps its lock file open.
    return QFile::exists(lockFile) && !QFile::remove(lockFile);
#endif
}
} // namespace

bool RecoveryCopy::readText()
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    RecoveryCopy header;
    if (!readHeader(file, &header))
        return false;
    utf8 = file.readAll();
    return utf8.size() == header.textBytes;
}

QString RecoveryStore::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/Wiederherstellung");
}

RecoveryStore::RecoveryStore(const QString &folder)
    : m_folder(folder)
{
}

RecoveryStore::~RecoveryStore()
{
    if (m_session.isEmpty())
        return;
    // Copies still here outlive the session on purpose: they are the
    // leftovers the next start offers. The lock file goes once it is empty.
    const QDir dir(m_folder);
    if (dir.entryList({m_session + QStringLiteral("-*") + QLatin1String(kCopySuffix)}, QDir::Files).isEmpty())
        QFile::remove(dir.filePath(m_session + QLatin1String(kLockSuffix)));
#ifdef Q_OS_UNIX
    if (m_lockFd >= 0)
        ::close(m_lockFd);
#endif
}

bool RecoveryStore::beginSession(QString *cause)
{
    if (!m_session.isEmpty())
        return true;
    if (!QDir().mkpath(m_folder)) {
        *cause = QStringLiteral("Der Ordner %1 kann nicht angelegt werden").arg(QDir::toNativeSeparators(m_folder));
        return false;
    }
    const QString session = randomName(QStringLiteral("s"));
    const QString lockFile = QDir(m_folder).filePath(session + QLatin1String(kLockSuffix));
#ifdef Q_OS_UNIX
    const int fd = ::open(encodePath(lockFile).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        *cause = describeFileError(errno, true);
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    m_lockFd = fd;
#else
    QFile lock(lockFile);
    if (!lock.open(QIODevice::WriteOnly)) {
        *cause = lock.errorString();
        return false;
    }
#endif
    m_session = session;
    return true;
}

QString RecoveryStore::newDocumentId()
{
    return QString::number(++m_nextId);
}

QString RecoveryStore::copyPath(const QString &documentId) const
{
    return QDir(m_folder).filePath(m_session + QLatin1Char('-') + documentId + QLatin1String(kCopySuffix));
}

bool RecoveryStore::write(const QString &documentId, const RecoveryCopy &meta, const QByteArray &utf8, QString *cause)
{
    if (!beginSession(cause))
        return false;
    QByteArray bytes(kMagic);
    bytes += "\nDatei=" + encodePath(meta.fileName).toHex();
    bytes += "\nTitel=" + meta.caption.toUtf8().replace('\n', ' ');
    bytes += QByteArray("\nKodierung=") + encodingName(meta.encoding);
    bytes += QByteArray("\nZeilenumbruch=") + lineBreakName(meta.lineBreak);
    bytes += "\nZeit=" + QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toLatin1();
    bytes += "\nLaenge=" + QByteArray::number(utf8.size());
    bytes += "\n\n";
    bytes.reserve(bytes.size() + utf8.size());
    bytes += utf8;
    return writeFileDurably(copyPath(documentId), bytes, cause);
}

void RecoveryStore::remove(const QString &documentId)
{
    if (!m_session.isEmpty())
        removeDurably(copyPath(documentId));
}

bool RecoveryStore::hasCopy(const QString &documentId) const
{
    return !m_session.isEmpty() && QFile::exists(copyPath(documentId));
}

QList<RecoveryCopy> RecoveryStore::leftovers() const
{
    QList<RecoveryCopy> copies;
    const QDir dir(m_folder);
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
            if (file.open(QIODevice::ReadOnly) && readHeader(file, &copy))
                copies.append(copy);
        }
    }
    std::sort(copies.begin(), copies.end(),
              [](const RecoveryCopy &a, const RecoveryCopy &b) { return a.written < b.written; });
    return copies;
}

void RecoveryStore::discard(const RecoveryCopy &copy)
{
    removeDurably(copy.path);
    // The session's lock file goes with its last copy.
    const QFileInfo info(copy.path);
    const QString session = info.fileName().section(QLatin1Char('-'), 0, 0);
    const QDir dir(info.absolutePath());
    if (dir.entryList({session + QStringLiteral("-*") + QLatin1String(kCopySuffix)}, QDir::Files).isEmpty()) {
        const QString lock = dir.filePath(session + QLatin1String(kLockSuffix));
        if (!sessionAlive(lock))
            QFile::remove(lock);
    }
}

} // namespace zv
