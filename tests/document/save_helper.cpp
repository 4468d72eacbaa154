// A child process for the save tests: it saves through the real document
// path and can be killed at a chosen step, run under a file-size limit or on
// a tiny file system, where the test process itself must not be.
//
//   zv_save_helper save <target> <content-file> <records-folder> [kill-at-step]
//   zv_save_helper xfsz <target> <limit-bytes> <size>
//   zv_save_helper fulldisk <records-folder>
//   zv_save_helper fullcopy <records-folder> <cache-home>
//
// Exit 0 when the save went as the mode expects, 1 when not, 77 when the
// system does not offer what the mode needs. The save's message goes to
// stdout.

#include "document_file.h"
#include "interrupted_saves.h"
#include "safe_file_writer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <unistd.h>
#endif

namespace {
int g_killAt = -1;
int g_steps = 0;

void killAtStep(const char *)
{
    if (g_steps++ == g_killAt)
        ::raise(SIGKILL);
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void print(const QString &text)
{
    std::printf("%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

int save(const QStringList &args)
{
    if (args.size() < 3)
        return 2;
    zv::setInterruptedSavesFolder(args[2]);
    if (args.size() > 3)
        g_killAt = args[3].toInt();
    zv::setSaveStepObserver(killAtStep);
    QString error;
    const bool ok = zv::writeFileSafely(args[0], readAll(args[1]), &error);
    print(error);
    std::printf("steps=%d\n", g_steps);
    return ok ? 0 : 1;
}

// The product must survive the limit by itself: SIGXFSZ is left as it is.
int fileSizeLimit(const QStringList &args)
{
    if (args.size() < 3)
        return 2;
    zv::DocumentFile doc;
    if (doc.LoadFile(args[0]).status != zv::LoadResult::Loaded)
        return 2;
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = rlim_t(args[1].toLongLong());
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const zv::SaveResult result = doc.SaveFile(QByteArray(args[2].toInt(), 'x'));
    print(result.error);
    return result.ok ? 1 : 0;
}

// Mounts a 64 KB tmpfs on `dir` in a mount namespace of our own; 0 when
// done, 77 when the system does not allow it.
int mountTinyFileSystem(const QTemporaryDir &dir)
{
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
        print(QStringLiteral("kein Namensraum"));
        return 77;
    }
    // Map ourselves to root inside, so that mounting is allowed.
    const auto writeProc = [](const char *file, const QByteArray &text) {
        QFile f(QString::fromLatin1(file));
        return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
    };
    writeProc("/proc/self/setgroups", "deny");
    if (!writeProc("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1")
        || !writeProc("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1")) {
        print(QStringLiteral("keine Abbildung"));
        return 77;
    }
    if (::mount("tmpfs", QFile::encodeName(dir.path()).constData(), "tmpfs", 0, "size=64k") != 0) {
        print(QStringLiteral("kein tmpfs"));
        return 77;
    }
    return 0;
}

int fullDisk(const QStringList &args)
{
    if (args.isEmpty())
        return 2;
    zv::setInterruptedSavesFolder(args[0]);
    QTemporaryDir dir;
    if (const int refused = mountTinyFileSystem(dir))
        return refused;
    const QByteArray mountPoint = QFile::encodeName(dir.path());
    const QString target = dir.filePath(QStringLiteral("doc.txt"));
    {
        QFile file(target);
        if (!file.open(QIODevice::WriteOnly) || file.write("old content") != 11)
            return 2;
    }
    zv::DocumentFile doc;
    if (doc.LoadFile(target).status != zv::LoadResult::Loaded)
        return 2;
    const zv::SaveResult result = doc.SaveFile(QByteArray(200 * 1024, 'x'));
    print(result.error);
    const bool oldKept = readAll(target) == "old content";
    const bool nothingLeft = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size() == 1;
    ::umount(mountPoint.constData());
    return !result.ok && oldKept && nothingLeft ? 0 : 1;
}
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

qint64 freeBlocks(const QString &folder)
{
    struct statvfs info{};
    return ::statvfs(QFile::encodeName(folder).constData(), &info) == 0 ? qint64(info.f_bfree) : -1;
}

// An in-place save on a full file system: the safety copy goes to the cache
// folder; where it cannot go anywhere, the save fails and every block it
// took is free again.
int fullCopy(const QStringList &args)
{
    if (args.size() < 2)
        return 2;
    zv::setInterruptedSavesFolder(args[0]);
    QTemporaryDir dir;
    if (const int refused = mountTinyFileSystem(dir))
        return refused;
    const QString target = dir.filePath(QStringLiteral("doc.txt"));
    const QString filler = dir.filePath(QStringLiteral("filler"));
    const QByteArray oldBytes(24 * 1024, 'o');
    if (!writeFile(target, oldBytes)
        || ::link(QFile::encodeName(target).constData(), QFile::encodeName(dir.filePath(QStringLiteral("other.txt"))).constData()) != 0)
        return 2;
    {
        QFile file(filler);
        if (!file.open(QIODevice::WriteOnly))
            return 2;
        const QByteArray block(4096, 'f');
        while (file.write(block) == block.size() && file.flush()) {
        }
    }
    const QStringList names = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    int failures = 0;
    const auto check = [&](bool ok, const char *what) {
        if (!ok) {
            print(QString::fromUtf8(what));
            ++failures;
        }
    };

    // No room for a copy beside the file: the cache folder takes it.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(args[1]));
    const QByteArray shorter(8 * 1024, 's');
    QString error;
    check(zv::writeFileSafely(target, shorter, &error), "the copy did not go to the cache folder");
    print(error);
    check(readAll(target) == shorter, "the shorter content was not written");
    check(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden) == names, "a copy stayed beside the file");

    // Room only for the growth, and no cache folder: nothing is taken.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(filler + QStringLiteral("/kein-ordner")));
    const qint64 before = freeBlocks(dir.path());
    check(!zv::writeFileSafely(target, QByteArray(20 * 1024, 'g'), &error), "the save did not fail");
    print(error);
    check(error.contains(QStringLiteral("Sicherungskopie")), "the message does not name the safety copy");
    check(readAll(target) == shorter, "the file changed");
    check(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden) == names, "a half-written copy stayed");
    check(freeBlocks(dir.path()) == before, "blocks stayed taken");
    ::umount(QFile::encodeName(dir.path()).constData());
    return failures == 0 ? 0 : 1;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("zevrin"));
    QCoreApplication::setApplicationName(QStringLiteral("zevrinPad3"));
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return 2;
    const QString mode = args.takeFirst();
    if (mode == QLatin1String("save"))
        return save(args);
    if (mode == QLatin1String("xfsz"))
        return fileSizeLimit(args);
    if (mode == QLatin1String("fulldisk"))
        return fullDisk(args);
    if (mode == QLatin1String("fullcopy"))
        return fullCopy(args);
    return 2;
}
