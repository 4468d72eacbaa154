#include "durable_io.h"

#include "native_path.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <cerrno>
#include <csignal>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zv {

QString describeFileError(int error, bool aboutFolder)
{
    switch (error) {
    case ENOSPC: return QStringLiteral("Auf dem Datenträger ist nicht genug freier Speicherplatz");
#ifdef EDQUOT
    case EDQUOT: return QStringLiteral("Das Speicherkontingent (Quota) ist ausgeschöpft");
#endif
    case EFBIG: return QStringLiteral("Die Datei wäre größer, als die Dateigrößenbeschränkung erlaubt");
    case EACCES:
    case EPERM:
        return aboutFolder ? QStringLiteral("Keine Schreibberechtigung für den Ordner")
                           : QStringLiteral("Keine Schreibberechtigung für die Datei");
    case EROFS: return QStringLiteral("Das Dateisystem ist schreibgeschützt");
    case ENAMETOOLONG: return QStringLiteral("Der Dateiname ist zu lang");
    case ENOENT: return aboutFolder ? QStringLiteral("Der Ordner existiert nicht")
                                    : QStringLiteral("Die Datei existiert nicht");
    case ENOTDIR: return QStringLiteral("Ein Teil des Pfades ist kein Ordner");
    case EISDIR: return QStringLiteral("Der Name gehört zu einem Ordner");
    case EIO: return QStringLiteral("Ein- oder Ausgabefehler des Datenträgers");
    case ETXTBSY:
    case EBUSY: return QStringLiteral("Die Datei wird gerade benutzt");
    case ENOMEM: return QStringLiteral("Nicht genug Arbeitsspeicher");
    default: return QString::fromLocal8Bit(std::strerror(error));
    }
}

void ignoreFileSizeSignal()
{
#ifdef SIGXFSZ
    struct sigaction current{};
    if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
        struct sigaction ignore{};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGXFSZ, &ignore, nullptr);
    }
#endif
}

int maxFileNameBytes(const QString &folder)
{
#ifdef Q_OS_UNIX
    const long limit = ::pathconf(encodePath(folder.isEmpty() ? QStringLiteral(".") : folder).constData(),
                                  _PC_NAME_MAX);
    return limit > 0 ? int(qMin<long>(limit, 4096)) : 255;
#else
    Q_UNUSED(folder);
    return 255;
#endif
}

QString randomName(const QString &prefix)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString name = prefix;
    for (int i = 0; i < 6; ++i)
        name += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))]);
    return name;
}

#ifdef Q_OS_UNIX
bool writeAllTo(int fd, const char *data, qint64 size, qint64 offset)
{
    qint64 done = 0;
    while (done < size) {
        const size_t chunk = size_t(qMin<qint64>(size - done, qint64(1) << 30));
        const ssize_t n = offset < 0 ? ::write(fd, data + done, chunk) : ::pwrite(fd, data + done, chunk, offset + done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        done += n;
    }
    return true;
}

int createUniqueFile(const QString &folder, const QString &prefix, int mode, QString *path)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = QDir(folder).filePath(randomName(prefix));
        const int fd = ::open(encodePath(candidate).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
        if (fd >= 0) {
            *path = candidate;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    errno = EEXIST;
    return -1;
}

void syncFolder(const QString &folder)
{
    const int fd = ::open(encodePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}
#endif

bool writeFileDurably(const QString &path, const QByteArray &bytes, QString *cause)
{
    ignoreFileSizeSignal();
#ifdef Q_OS_UNIX
    const QString folder = QFileInfo(path).absolutePath();
    QString temp;
    const int fd = createUniqueFile(folder, QStringLiteral(".zv-"), 0600, &temp);
    if (fd < 0) {
        *cause = describeFileError(errno, true);
        return false;
    }
    bool ok = writeAllTo(fd, bytes.constData(), bytes.size()) && ::fsync(fd) == 0;
    int error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(encodePath(temp).constData(), encodePath(path).constData()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(encodePath(temp).constData());
        *cause = describeFileError(error);
        return false;
    }
    syncFolder(folder);
    return true;
#else
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *cause = file.errorString();
        return false;
    }
    return true;
#endif
}

void removeDurably(const QString &path)
{
#ifdef Q_OS_UNIX
    if (::unlink(encodePath(path).constData()) != 0)
        return;
    syncFolder(QFileInfo(path).absolutePath());
#else
    QFile::remove(path);
#endif
}

} // namespace zv
