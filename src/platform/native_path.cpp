/*
 * Converts file names between raw bytes and QString, and looks up, opens and resolves the files
 * they name, with one set of functions for Unix and another for other systems. On Unix, names from
 * the command line, from URLs and from links come in through decodePath, and encodePath restores
 * the bytes before stat, open, lstat and readlink. A name that is not valid UTF-8 thus still
 * reaches its own file. The other set hands the work to Qt.
 */
#include "native_path.h"

#include "codepage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringView>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zv {

#ifdef Q_OS_UNIX
namespace {
constexpr char16_t kEscapeBase = 0xDC00;

// The length of the well-formed UTF-8 sequence at data[i], or 0.
int validSequenceLength(const char *data, qsizetype size, qsizetype i)
{
    const qsizetype start = i;
    // nextUtf8 moves i, so the start is kept apart and the length is the distance travelled.
    const char32_t ch = nextUtf8(data, size, i);
    // nextUtf8 steps one byte over what is not UTF-8; a real U+FFFD is three.
    if (ch == 0xFFFD && i - start == 1)
        return 0;
    return int(i - start);
}

bool isEscapedByte(char16_t unit)
{
    // Bytes below 0x80 are valid UTF-8 by themselves, so only 0x80..0xFF ever need escaping.
    return unit >= 0xDC80 && unit <= 0xDCFF;
}

// The index of the first escaped byte at or after `from`, or -1. A high
// surrogate followed by a low one is a pair, never an escape.
qsizetype nextEscape(const char16_t *units, qsizetype size, qsizetype from)
{
    for (qsizetype i = from; i < size; ++i) {
        // U+1F480 is stored as D83D DC80, whose second half looks like an escaped 0x80; stepping
        // over the pair keeps it whole.
        if (QChar::isHighSurrogate(units[i]) && i + 1 < size && QChar::isLowSurrogate(units[i + 1]))
            ++i;
        else if (isEscapedByte(units[i]))
            return i;
    }
    return -1;
}
} // namespace

QString decodePath(const QByteArray &bytes)
{
    const char *data = bytes.constData();
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    // Looks for the first invalid byte; a name without one is decoded in a single call below.
    while (i < size) {
        const int length = validSequenceLength(data, size, i);
        if (length == 0)
            break;
        i += length;
    }
    if (i == size)
        return QFile::decodeName(bytes);

    QString result;
    result.reserve(size);
    qsizetype runStart = 0;
    // i still stands on the first invalid byte while runStart is 0, so the valid bytes before it
    // go out with the first run. The bytes 61 FF 62 become 'a', U+DCFF, 'b'.
    while (i < size) {
        const int length = validSequenceLength(data, size, i);
        if (length > 0) {
            i += length;
            continue;
        }
        result += QFile::decodeName(bytes.mid(runStart, i - runStart));
        // The cast to uchar matters where char is signed: 0xFF would count as -1 and give U+DBFF
        // instead of U+DCFF.
        result += QChar(char16_t(kEscapeBase + uchar(data[i])));
        runStart = ++i;
    }
    result += QFile::decodeName(bytes.mid(runStart));
    return result;
}

QByteArray encodePath(const QString &path)
{
    const auto *units = reinterpret_cast<const char16_t *>(path.utf16());
    const qsizetype size = path.size();
    qsizetype escape = nextEscape(units, size, 0);
    if (escape < 0)
        return QFile::encodeName(path);

    QByteArray result;
    result.reserve(size);
    qsizetype runStart = 0;
    while (escape >= 0) {
        result += QFile::encodeName(path.mid(runStart, escape - runStart));
        // Undoes the offset added by decodePath: 0xDCFF - 0xDC00 is the byte 0xFF.
        result += char(units[escape] - kEscapeBase);
        runStart = escape + 1;
        escape = nextEscape(units, size, runStart);
    }
    result += QFile::encodeName(path.mid(runStart));
    return result;
}

QStringList commandLineArguments(int argc, const char *const *argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << decodePath(QByteArray(argv[i]));
    return args;
}

QString localFileOfUrl(const QUrl &url)
{
    if (!url.isLocalFile())
        return {};
    // A URL with a host names a network share, and toLocalFile keeps that host in its result.
    if (!url.host().isEmpty())
        return url.toLocalFile();
    // The fully encoded path is pure ASCII, so toLatin1 loses nothing, and %FF turns into the byte
    // 0xFF, which decodePath can escape.
    return decodePath(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

QUrl urlOfLocalFile(const QString &path)
{
    const QByteArray bytes = encodePath(path);
    // Equal bytes mean the path holds no escaped byte, so Qt's own conversion is exact.
    if (!QDir::isAbsolutePath(path) || bytes == QFile::encodeName(path))
        return QUrl::fromLocalFile(path);
    return QUrl::fromEncoded("file://" + bytes.toPercentEncoding("/"));
}

PathType pathType(const QString &path)
{
    struct stat st{};
    // Every failure of stat counts as Missing, including a link whose target does not exist.
    if (path.isEmpty() || ::stat(encodePath(path).constData(), &st) != 0)
        return PathType::Missing;
    if (S_ISDIR(st.st_mode))
        return PathType::Folder;
    if (S_ISREG(st.st_mode))
        return PathType::RegularFile;
    return PathType::Other;
}

bool openForReading(QFile &file, const QString &path)
{
    const int fd = ::open(encodePath(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    // From here on the QFile owns the descriptor and closes it. It is opened by number, so nothing
    // here gives it the path as its name.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        // Set after close, which may itself change errno, so the caller finds a definite error.
        errno = EIO;
        return false;
    }
    return true;
}

QString symbolicLinkTarget(const QString &path)
{
    const QByteArray name = encodePath(path);
    struct stat st{};
    if (path.isEmpty() || ::lstat(name.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
        return {};
    // The extra byte tells a complete target from a cut one: readlink shortens silently, so a
    // result that fills the buffer may be incomplete. A target of 5 bytes gets 6, and the returned
    // 5 proves it is whole. A reported size of 0 starts with 256.
    QByteArray buffer(st.st_size > 0 ? qsizetype(st.st_size) + 1 : 256, '\0');
    while (true) {
        const ssize_t length = ::readlink(name.constData(), buffer.data(), size_t(buffer.size()));
        if (length < 0)
            return {};
        if (length < buffer.size()) {
            buffer.truncate(length);
            break;
        }
        // The link changed since lstat: try again with more room.
        buffer.resize(buffer.size() * 2);
    }
    const QString target = decodePath(buffer);
    if (QDir::isAbsolutePath(target))
        return QDir::cleanPath(target);
    // A relative target counts from the link's own folder: /a/link pointing to ../b gives /b.
    return QDir::cleanPath(QFileInfo(path).absolutePath() + QLatin1Char('/') + target);
}

#else

QString decodePath(const QByteArray &bytes)
{
    return QFile::decodeName(bytes);
}

QByteArray encodePath(const QString &path)
{
    return QFile::encodeName(path);
}

QStringList commandLineArguments(int, const char *const *)
{
    // The arguments come from the application object, so that must exist before this call.
    return QCoreApplication::arguments().mid(1);
}

QString localFileOfUrl(const QUrl &url)
{
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

QUrl urlOfLocalFile(const QString &path)
{
    return QUrl::fromLocalFile(path);
}

PathType pathType(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return PathType::Missing;
    if (info.isDir())
        return PathType::Folder;
    return info.isFile() ? PathType::RegularFile : PathType::Other;
}

bool openForReading(QFile &file, const QString &path)
{
    file.setFileName(path);
    return file.open(QIODevice::ReadOnly);
}

QString symbolicLinkTarget(const QString &path)
{
    const QFileInfo info(path);
    return info.isSymLink() ? info.symLinkTarget() : QString();
}

#endif

} // namespace zv
