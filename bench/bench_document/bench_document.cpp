// Loading and saving a large text file through the document model (read,
// decode to the editor's UTF-8, encode, atomic write), against plain reading
// and writing of the same bytes in the same run.
//
// Usage: bench_document [megabytes]   (default 100)

#include "document_file.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>
#include <functional>

namespace {

// A C++-like file of about `bytes` bytes with 50-byte lines; with `umlauts`
// every tenth line holds cp1252 umlauts so the code-page path is taken.
QByteArray makeSource(qint64 bytes, bool umlauts)
{
    QByteArray out;
    out.reserve(bytes + 100);
    qint64 line = 0;
    while (out.size() < bytes) {
        if (umlauts && line % 10 == 0)
            out += "    // Gr\xFC\xDF" "e an \xC4rger und \xD6l: Zeile ";
        else
            out += "    int value = compute(index, 42) + offset; // ";
        out += QByteArray::number(line % 100000).rightJustified(5, '0');
        out += "\r\n";
        ++line;
    }
    return out;
}

struct Timing
{
    double wall = 0;
    double cpu = 0; // this thread only: stable on a machine that others share
};

double threadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

Timing measure(const std::function<void()> &work)
{
    QElapsedTimer timer;
    const double cpu0 = threadCpuSeconds();
    timer.start();
    work();
    return {timer.nsecsElapsed() / 1e9, threadCpuSeconds() - cpu0};
}

bool writeRaw(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 100;
    const qint64 size = megabytes * 1000 * 1000;
    QTemporaryDir dir;
    const QString label = QString::number(megabytes);
    int failures = 0;

    for (const bool umlauts : {false, true}) {
        const QString path = dir.filePath(umlauts ? "ansi.cpp" : "ascii.cpp");
        const QByteArray source = makeSource(size, umlauts);
        if (!writeRaw(path, source))
            return 2;

        QByteArray raw;
        const Timing rawRead = measure([&] {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                raw = file.readAll();
        });
        raw.clear();

        zv::DocumentFile doc;
        zv::LoadResult loaded;
        const Timing load = measure([&] { loaded = doc.LoadFile(path); });
        zv::SaveResult saved;
        const Timing save = measure([&] { saved = doc.SaveFile(loaded.utf8); });

        QFile check(path);
        const bool same = saved.ok && check.open(QIODevice::ReadOnly) && check.readAll() == source;
        if (!same) {
            std::fprintf(stderr, "saved file differs from the original\n");
            ++failures;
        }
        const char *kind = umlauts ? "ansi" : "ascii";
        std::printf("%s %s MB, wall (cpu) seconds: raw read %.3f (%.3f), load %.3f (%.3f), save %.3f (%.3f)\n",
                    kind, qPrintable(label), rawRead.wall, rawRead.cpu, load.wall, load.cpu, save.wall, save.cpu);
        // Figures in CPU seconds of this thread against plain reading of the
        // same file: wall times swing with the load of a shared machine.
        const double peer = qMax(rawRead.cpu, 1e-6);
        const char *goal = umlauts ? "3.0" : "1.5";
        std::printf("RESULT bench_document %s_load_ratio_vs_raw_read=%.2f goal=%s\n", kind, load.cpu / peer, goal);
        std::printf("RESULT bench_document %s_save_ratio_vs_raw_read=%.2f goal=%s\n", kind, save.cpu / peer, goal);
    }
    return failures == 0 ? 0 : 1;
}
