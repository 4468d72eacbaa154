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

QString megabytes(qint64 bytes)
{
    return QString::number((bytes + (1 << 20) - 1) >> 20);
}

#ifdef Q_OS_LINUX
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

FileReadResult readRegularFile(const QString &path, qint64 maxBytes)
{
    FileReadResult result;
    const auto fail = [&](const QString &message) {
        result.status = FileReadResult::Failed;
        result.error = message;
        return result;
    };
    const auto unreadable = [&](int error) {
        return fail(QStringLiteral("Die Datei %1 kann nicht gelesen werden: %2.")
                        .arg(native(path), describeFileError(error)));
    };
    const auto notRegular = [&] {
        return fail(QStringLiteral("%1 ist keine normale Datei und wird nicht geöffnet.").arg(native(path)));
    };
    const auto tooBig = [&](qint64 size, qint64 limit) {
        result.tooBig = true;
        return fail(QStringLiteral("Die Datei %1 ist zu groß zum Öffnen (%2 MB). Geöffnet werden Dateien bis "
                                   "%3 MB; die Grenze setzen der freie Arbeitsspeicher und die Einstellung "
                                   "Options/MaxFileSizeMB.")
                        .arg(native(path), megabytes(size), megabytes(limit)));
    };

#ifdef Q_OS_UNIX
    const int fd = ::open(encodePath(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT)
            return result; // NotFound
        return unreadable(errno);
    }
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st{};
    if (::fstat(fd, &st) != 0)
        return unreadable(errno);
    if (!S_ISREG(st.st_mode))
        return notRegular();
    const qint64 limit = qMin(maxBytes, safeLoadLimit());
    if (st.st_size > limit)
        return tooBig(st.st_size, limit);
    // A regular file never blocks; reading the normal way from here on.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);

    QByteArray bytes(qsizetype(st.st_size), Qt::Uninitialized);
    qint64 done = 0;
    while (true) {
        if (done == bytes.size()) {
            // The file grew while it was read: go on, within the limit.
            if (bytes.size() >= limit)
                return tooBig(bytes.size() + 1, limit);
            bytes.resize(qMin<qint64>(limit, qMax<qint64>(bytes.size() * 2, 1 << 16)));
        }
        const ssize_t n = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return unreadable(errno);
        }
        if (n == 0)
            break;
        done += n;
    }
    bytes.truncate(done);
    result.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    result.stamp.exists = true;
    result.stamp.size = st.st_size;
    result.stamp.mtimeNs = result.mtimeNs;
    result.stamp.inode = std::uint64_t(st.st_ino);
    result.bytes = std::move(bytes);
#else
    QFile file(path);
    if (!file.exists())
        return result;
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Die Datei %1 kann nicht gelesen werden: %2.").arg(native(path), file.errorString()));
    if (file.isSequential())
        return notRegular();
    const qint64 limit = qMin(maxBytes, safeLoadLimit());
    if (file.size() > limit)
        return tooBig(file.size(), limit);
    result.bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return fail(QStringLiteral("Die Datei %1 kann nicht gelesen werden: %2.").arg(native(path), file.errorString()));
    result.mtimeNs = file.fileTime(QFileDevice::FileModificationTime).toMSecsSinceEpoch() * 1000000;
    result.stamp = fileStamp(path);
#endif
    result.status = FileReadResult::Read;
    return result;
}

} // namespace zv
