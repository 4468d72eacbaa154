/*
 * Opens a file by path, refuses what is not regular or is over the size limit, and delivers its
 * bytes with the size and time of the open handle. RegularFile::open does the checks and must come
 * first; read, rewind and unchanged then work on the handle it keeps. On Unix readRegularFile
 * drives a RegularFile to fill one buffer; elsewhere it goes through QFile. The limit is the
 * smaller of the caller's and safeLoadLimit(), and refusals and read errors come back as German
 * messages.
 */
#include "file_reader.h"

#include "durable_io.h"
#include "native_path.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <limits>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zv {

namespace {
// The editor holds the file's bytes, their UTF-8 form and its own copy,
// and its line index and styles on top: five times the file, measured.
constexpr qint64 kCopiesWhileLoading = 5;

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Rounds up to whole units of 1048576 bytes: 1048576 gives 1, 1048577 gives 2, and a file of one
// byte counts as 1 rather than 0.
QString megabytes(qint64 bytes)
{
    return QString::number((bytes + (1 << 20) - 1) >> 20);
}

#ifdef Q_OS_LINUX
// Gives bytes, or -1 when no figure is found. safeLoadLimit ignores anything not above zero, so a
// failure here sets no limit instead of a limit of nothing.
qint64 availableMemory()
{
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (!meminfo.open(QIODevice::ReadOnly))
        return -1;
    while (!meminfo.atEnd()) {
        const QByteArray line = meminfo.readLine();
        if (line.startsWith("MemAvailable:")) {
            const QList<QByteArray> parts = line.simplified().split(' ');
            if (parts.size() >= 2)
                return parts[1].toLongLong() * 1024;
        }
    }
    return -1;
}
#endif
} // namespace

// Starts from the largest value, lets each known figure only lower it, and divides what is left by
// kCopiesWhileLoading. With 10 GB available and a soft limit of 5 GB the result is 1 GB. If no
// figure is known, the maximum comes back undivided and the caller's own limit decides.
qint64 safeLoadLimit()
{
    qint64 memory = std::numeric_limits<qint64>::max();
#ifdef Q_OS_LINUX
    if (const qint64 available = availableMemory(); available > 0)
        memory = available;
#endif
#ifdef Q_OS_UNIX
    for (const int resource : {RLIMIT_AS, RLIMIT_DATA}) {
        rlimit limit{};
        if (::getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
            memory = qMin<qint64>(memory, qint64(limit.rlim_cur));
    }
#endif
    return memory == std::numeric_limits<qint64>::max() ? memory : memory / kCopiesWhileLoading;
}

namespace {
QString unreadableMessage(const QString &path, const QString &cause)
{
    return QStringLiteral("Die Datei %1 kann nicht gelesen werden: %2.").arg(native(path), cause);
}

QString tooBigMessage(const QString &path, qint64 size, qint64 limit)
{
    return QStringLiteral("Die Datei %1 ist zu groß zum Öffnen (%2 MB). Geöffnet werden Dateien bis "
                          "%3 MB; die Grenze setzen der freie Arbeitsspeicher und die Einstellung "
                          "Options/MaxFileSizeMB.")
        .arg(native(path), megabytes(size), megabytes(limit));
}
} // namespace

// A file refused after it was opened still has its handle in m_fd, so this also cleans up after a
// failed open.
RegularFile::~RegularFile()
{
#ifdef Q_OS_UNIX
    if (m_fd >= 0)
        ::close(m_fd);
#endif
}

FileReadResult RegularFile::open(const QString &path, qint64 maxBytes)
{
    FileReadResult result;
    m_path = path;
    const auto fail = [&](const QString &message) {
        result.status = FileReadResult::Failed;
        result.error = message;
        return result;
    };
#ifdef Q_OS_UNIX
    // O_NOCTTY keeps a terminal from becoming the program's controlling one, and O_CLOEXEC keeps
    // the handle out of programs started later.
    m_fd = ::open(encodePath(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (m_fd < 0) {
        if (errno == ENOENT)
            return result; // NotFound
        return fail(unreadableMessage(path, describeFileError(errno)));
    }
    struct stat st{};
    if (::fstat(m_fd, &st) != 0)
        return fail(unreadableMessage(path, describeFileError(errno)));
    if (!S_ISREG(st.st_mode))
        return fail(QStringLiteral("%1 ist keine normale Datei und wird nicht geöffnet.").arg(native(path)));
    const qint64 limit = qMin(maxBytes, safeLoadLimit());
    if (st.st_size > limit) {
        result.tooBig = true;
        return fail(tooBigMessage(path, st.st_size, limit));
    }
    // A regular file never blocks; reading the normal way from here on.
    ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
    // Size and time are the reference for unchanged(), so they are taken from this fstat, before
    // the first byte is read.
    m_size = st.st_size;
    m_mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    result.mtimeNs = m_mtimeNs;
    result.stamp.exists = true;
    result.stamp.size = st.st_size;
    result.stamp.mtimeNs = m_mtimeNs;
    result.stamp.inode = std::uint64_t(st.st_ino);
    m_stamp = result.stamp;
    result.status = FileReadResult::Read;
#else
    // There is no handle outside Unix: open fails for every path, and read, rewind and unchanged
    // report failure too.
    Q_UNUSED(maxBytes);
    result = fail(unreadableMessage(path, QStringLiteral("nicht unterstützt")));
#endif
    return result;
}

// Loops because one ::read may deliver less than asked: of 100 bytes it may give 60, then 40. A
// count below size therefore means that the file has ended. After -1 the buffer may hold bytes
// that are not reported.
qint64 RegularFile::read(char *data, qint64 size, QString *error)
{
#ifdef Q_OS_UNIX
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::read(m_fd, data + done, size_t(size - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (error)
                *error = unreadableMessage(m_path, describeFileError(errno));
            return -1;
        }
        if (n == 0)
            break;
        done += n;
    }
    return done;
#else
    Q_UNUSED(data);
    Q_UNUSED(size);
    if (error)
        *error = unreadableMessage(m_path, QStringLiteral("nicht unterstützt"));
    return -1;
#endif
}

bool RegularFile::rewind()
{
#ifdef Q_OS_UNIX
    return ::lseek(m_fd, 0, SEEK_SET) == 0;
#else
    return false;
#endif
}

// Looks at the open handle, not at the path: a write to this file shows, but another file renamed
// over the path does not. A failed fstat counts as changed.
bool RegularFile::unchanged() const
{
#ifdef Q_OS_UNIX
    struct stat st{};
    return ::fstat(m_fd, &st) == 0 && st.st_size == m_size
           && qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec == m_mtimeNs;
#else
    return false;
#endif
}

FileReadResult readRegularFile(const QString &path, qint64 maxBytes)
{
#ifdef Q_OS_UNIX
    RegularFile file;
    FileReadResult result = file.open(path, maxBytes);
    if (result.status != FileReadResult::Read)
        return result;
    const qint64 limit = qMin(maxBytes, safeLoadLimit());
    QByteArray bytes(qsizetype(file.size()), Qt::Uninitialized);
    qint64 done = 0;
    while (true) {
        if (done == bytes.size()) {
            // The file grew while it was read: go on, within the limit.
            if (bytes.size() >= limit) {
                result.status = FileReadResult::Failed;
                result.tooBig = true;
                result.error = tooBigMessage(path, bytes.size() + 1, limit);
                return result;
            }
            // A full buffer does not prove the end of the file, so it grows and read() is asked
            // again until it returns 0. A file of 100000 bytes gets room for 200000 and then reads
            // nothing more; an empty one gets 65536. The limit caps the growth.
            bytes.resize(qMin<qint64>(limit, qMax<qint64>(bytes.size() * 2, 1 << 16)));
        }
        const qint64 n = file.read(bytes.data() + done, bytes.size() - done, &result.error);
        if (n < 0) {
            result.status = FileReadResult::Failed;
            return result;
        }
        if (n == 0)
            break;
        done += n;
    }
    bytes.truncate(done);
    result.bytes = std::move(bytes);
    return result;
#else
    FileReadResult result;
    const auto fail = [&](const QString &message) {
        result.status = FileReadResult::Failed;
        result.error = message;
        return result;
    };
    QFile file(path);
    if (!file.exists())
        return result;
    if (!file.open(QIODevice::ReadOnly))
        return fail(unreadableMessage(path, file.errorString()));
    if (file.isSequential())
        return fail(QStringLiteral("%1 ist keine normale Datei und wird nicht geöffnet.").arg(native(path)));
    const qint64 limit = qMin(maxBytes, safeLoadLimit());
    if (file.size() > limit) {
        result.tooBig = true;
        return fail(tooBigMessage(path, file.size(), limit));
    }
    result.bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return fail(unreadableMessage(path, file.errorString()));
    // Milliseconds scaled to nanoseconds, so the last six digits are zero.
    result.mtimeNs = file.fileTime(QFileDevice::FileModificationTime).toMSecsSinceEpoch() * 1000000;
    result.stamp = fileStamp(path);
    result.status = FileReadResult::Read;
    return result;
#endif
}

} // namespace zv
