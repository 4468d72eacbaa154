// Content search over a generated tree: the threaded engine with the same
// hand-over of events the find-in-files tab uses, against grep -rlF and
// grep -rliF on the same tree and phrase, and against grep -rlE with a
// regular expression that ERE and PCRE2 read alike, in the same run. The
// lists of files found must agree; the program exits non-zero when they
// do not.
//
// bench_findfiles [files=20000] [treeMB=300] [logMB=500]
#include "DAFindFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

using namespace zv::findfiles;

namespace {

// makeLines puts a non-empty separator after each word, so "Find" and "Marker" from its pool never
// join into this phrase. Only the insert of writeFile can produce a match, while the pool words
// still give partial ones.
const char *const kPhrase = "FindMeMarker";
// An alternation and a character class; the tree has no UTF-16 files.
const char *const kRegex = "(FindMe|LostAnd)Marker[ s]";

// One search described for both sides. engineOptions has to mean the same as grepFlags: -i pairs
// with leaving out csoCaseSensitive, -E with csoRegex. Otherwise sameFiles reports a mismatch that
// comes from the table and not from the engine.
struct Variant {
    const char *name;
    const char *grepFlags;
    const char *pattern;
    int engineOptions;
};
const Variant kVariants[] = {
    {"ratio_vs_grep", "-rlF", kPhrase, csoCaseSensitive},
    {"ratio_vs_grep_i", "-rliF", kPhrase, 0},
    {"ratio_vs_grep_E", "-rlE", kRegex, csoCaseSensitive | csoRegex},
};

// A xorshift generator with a fixed start value, so the same arguments generate the same tree in
// each run. The state must not be 0, because shifts and xors would keep it there.
struct Rng {
    std::uint64_t s = 0x9E3779B97F4A7C15ull;
    std::uint64_t next()
    {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return s;
    }
    // n must be greater than 0, as it is the divisor.
    std::size_t below(std::size_t n) { return std::size_t(next() % n); }
};

// A pool of source-like lines to assemble files from quickly.
std::vector<std::string> makeLines(Rng &rng)
{
    static const char *const words[] = {
        "int", "return", "const", "static", "void", "std", "string", "value", "index", "buffer",
        "count", "result", "size_t", "auto", "if", "else", "for", "while", "nullptr", "true",
        "false", "class", "struct", "public", "private", "template", "typename", "QString", "item",
        "list", "begin", "end", "first", "second", "data", "length", "offset", "width", "height",
        "Marker", "Find", "fine", "mean", "meter", "mark", "kernel", "ready", "Window", "Text"};
    const std::size_t nWords = sizeof(words) / sizeof(words[0]);
    static const char *const glue[] = {" = ", " + ", "(", ");", ", ", " ", "->", "::", " == ", "; // "};
    std::vector<std::string> lines;
    for (int i = 0; i < 4096; ++i) {
        // Indents by 0, 4 or 8 spaces, followed by 3 to 12 words.
        std::string line(std::size_t(rng.below(3) * 4), ' ');
        const std::size_t n = 3 + rng.below(10);
        for (std::size_t w = 0; w < n; ++w) {
            line += words[rng.below(nWords)];
            line += glue[rng.below(10)];
        }
        line += '\n';
        lines.push_back(std::move(line));
    }
    return lines;
}

// Writes whole lines until at least `bytes` bytes are reached, so a file ends slightly above that
// size. insertAt is the fraction of the size after which the insert goes in, and a null insert
// leaves the file without one.
bool writeFile(const std::string &path, std::size_t bytes, Rng &rng, const std::vector<std::string> &lines,
               const char *insert, double insertAt)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    std::string chunk;
    chunk.reserve(1 << 20);
    std::size_t written = 0;
    // For a log of 500 MB and 0.97 this is byte 508559360 of 524288000. SIZE_MAX is never reached,
    // so without an insert the branch in the loop stays idle.
    const std::size_t insertPos = insert ? std::size_t(double(bytes) * insertAt) : SIZE_MAX;
    bool inserted = false;
    while (written + chunk.size() < bytes) {
        if (!inserted && written + chunk.size() >= insertPos) {
            chunk += "    // ";
            chunk += insert;
            chunk += " here\n";
            inserted = true;
        }
        chunk += lines[rng.below(lines.size())];
        // The 512 bytes kept free hold one more pool line (at most 165 bytes) and an insert, so
        // the chunk never outgrows its reserved 1 MB.
        if (chunk.size() >= (1 << 20) - 512) {
            std::fwrite(chunk.data(), 1, chunk.size(), f);
            written += chunk.size();
            chunk.clear();
        }
    }
    // The last line can jump from below insertPos to past `bytes`, which ends the loop before the
    // insert is written. It is then appended here without " here", so a phrase added this way
    // matches kPhrase but not kRegex, which needs a space or an s after it.
    if (insert && !inserted) {
        chunk += insert;
        chunk += '\n';
    }
    std::fwrite(chunk.data(), 1, chunk.size(), f);
    return std::fclose(f) == 0;
}

struct Timed {
    double seconds = 0;
    double cpuSeconds = 0; // user + system; less disturbed by other load
    QStringList files;
};

// RUSAGE_SELF covers all threads of this process, so the engine's workers are counted.
// RUSAGE_CHILDREN covers a child only once it has ended and been waited for.
double cpuSeconds(int who)
{
    struct rusage u;
    getrusage(who, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Runs one search from start to finish signal. The handlers are set before Execute because they
// refer to locals of this function and a result may arrive as soon as the search starts.
Timed runEngine(const QString &root, const Variant &v)
{
    TFindFile engine;
    engine.SetThreaded(true);
    engine.Criteria().Files().SetLocation(root);
    engine.Criteria().Files().SetFileName(QStringLiteral("*.*"));
    engine.Criteria().Files().SetSubfolders(true);
    engine.Criteria().Content().SetPhrase(QString::fromLatin1(v.pattern));
    engine.Criteria().Content().SetOptions(unsigned(v.engineOptions));
    Timed t;
    int folders = 0;
    QEventLoop loop;
    // The same handlers as the find-in-files tab: count folders, collect rows.
    engine.OnFolderChange = [&folders](TFindFile &, const QString &, TFolderIgnore &) { ++folders; };
    // Location and Name are joined without a separator, and the result must equal the path grep
    // prints, character by character.
    engine.OnFileMatch = [&t](TFindFile &, const TFileDetails &d) { t.files.append(d.Location + d.Name); };
    engine.OnSearchFinish = [&loop](TFindFile &) { loop.quit(); };
    QElapsedTimer timer;
    const double cpu0 = cpuSeconds(RUSAGE_SELF);
    timer.start();
    engine.Execute();
    // The loop is entered only while the search still runs. A quit() sent before exec() has no
    // effect, so waiting after the finish signal would never end.
    if (engine.Busy())
        loop.exec();
    t.seconds = double(timer.nsecsElapsed()) / 1e9;
    t.cpuSeconds = cpuSeconds(RUSAGE_SELF) - cpu0;
    return t;
}

Timed runGrep(const QString &root, const Variant &v)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The C locale makes grep compare bytes, without the cost of multibyte characters.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    p.setProcessEnvironment(env);
    Timed t;
    QElapsedTimer timer;
    const double cpu0 = cpuSeconds(RUSAGE_CHILDREN);
    timer.start();
    p.start(QStringLiteral("grep"),
            {QString::fromLatin1(v.grepFlags), QStringLiteral("--"), QString::fromLatin1(v.pattern), root});
    // Waits without a time limit. The CPU time is read after this, since a child still running
    // would not yet be included.
    p.waitForFinished(-1);
    const QByteArray out = p.readAllStandardOutput();
    t.seconds = double(timer.nsecsElapsed()) / 1e9;
    t.cpuSeconds = cpuSeconds(RUSAGE_CHILDREN) - cpu0;
    for (const QByteArray &line : out.split('\n')) {
        if (!line.isEmpty())
            t.files.append(QString::fromUtf8(line));
    }
    return t;
}

// Chooses by wall time and keeps CPU time and file list of that same run. The list is sorted
// because the engine and grep may find the files in different orders, and sameFiles compares
// position by position.
template <typename Run>
Timed best(int rounds, Run run)
{
    Timed bestRun = run();
    for (int i = 1; i < rounds; ++i) {
        Timed t = run();
        if (t.seconds < bestRun.seconds)
            bestRun = std::move(t);
    }
    bestRun.files.sort();
    return bestRun;
}

// Expects both lists sorted, as best() returns them. A file listed twice on one side is also a
// mismatch, though the lists printed below then name no file.
bool sameFiles(const char *what, const Timed &ours, const Timed &grep)
{
    if (ours.files == grep.files)
        return true;
    std::fprintf(stderr, "MISMATCH %s: engine %lld files, grep %lld files\n", what, (long long)ours.files.size(),
                 (long long)grep.files.size());
    for (const QString &f : ours.files)
        if (!grep.files.contains(f))
            std::fprintf(stderr, "  only engine: %s\n", qPrintable(f));
    for (const QString &f : grep.files)
        if (!ours.files.contains(f))
            std::fprintf(stderr, "  only grep: %s\n", qPrintable(f));
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const long files = argc > 1 ? std::atol(argv[1]) : 20000;
    const long treeMB = argc > 2 ? std::atol(argv[2]) : 300;
    const long logMB = argc > 3 ? std::atol(argv[3]) : 500;
    if (files <= 0 || treeMB <= 0 || logMB < 0) {
        std::fprintf(stderr, "usage: bench_findfiles [files=20000] [treeMB=300] [logMB=500]\n");
        return 2;
    }
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot create a temporary folder\n");
        return 1;
    }
    // With the slash at the end, grep prints paths that continue directly after the root, in the
    // form the engine's Location and Name give.
    const QString root = dir.path() + QLatin1Char('/');
    Rng rng;
    const std::vector<std::string> lines = makeLines(rng);
    // Integer division drops the rest: 300 MB over 20000 files gives 15728 bytes each.
    const std::size_t fileBytes = std::size_t(treeMB) * 1024 * 1024 / std::size_t(files);
    const long perFolder = 50;
    QElapsedTimer gen;
    gen.start();
    for (long i = 0; i < files; ++i) {
        // Each m folder holds 50 files and each p folder 20 of those, so file 1234 goes to p1/m24.
        // The folder is created when its first file comes up.
        const QString folder = QStringLiteral("%1p%2/m%3/").arg(root).arg(i / (perFolder * 20)).arg(i / perFolder);
        if (i % perFolder == 0)
            QDir().mkpath(folder);
        const std::string path = (folder + QStringLiteral("file%1.cpp").arg(i)).toStdString();
        // 3 % carry the phrase, 3 % carry it in another case, 2 % the regular
        // expression's other branch, 1 % a near miss of it.
        const std::size_t pick = rng.below(100);
        // The plain phrase is thus expected in about 3 % of the files, in about 6 % when case is
        // ignored, and the regular expression in about 5 %.
        const char *insert = pick < 3 ? kPhrase
            : pick < 6               ? "findmemarker"
            : pick < 8               ? "LostAndMarkers"
            : pick < 9               ? "LostAndMarker_"
                                     : nullptr;
        if (!writeFile(path, fileBytes, rng, lines, insert, double(rng.below(1000)) / 1000.0)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    // The phrase sits near the end because grep -l stops reading a file at its first match; at
    // 0.97 nearly the whole log has to be read. A logMB of 0 leaves the log out.
    if (logMB > 0
        && !writeFile((root + QStringLiteral("big.log")).toStdString(), std::size_t(logMB) * 1024 * 1024, rng, lines,
                      kPhrase, 0.97)) {
        std::fprintf(stderr, "cannot write the log\n");
        return 1;
    }
    std::printf("generated %ld files of %zu bytes and a %ld MB log in %.1f s\n", files, fileBytes, logMB,
                double(gen.elapsed()) / 1000.0);

    // Without this run the first grep would also pay for reading the disk. Its result is dropped.
    runGrep(root, kVariants[0]); // warm the page cache
    const int rounds = 3;
    bool ok = true;
    for (const Variant &v : kVariants) {
        const Timed grep = best(rounds, [&] { return runGrep(root, v); });
        const Timed ours = best(rounds, [&] { return runEngine(root, v); });
        // &= always calls sameFiles, so a mismatch in one variant does not keep later ones from
        // being checked and printed.
        ok &= sameFiles(v.name, ours, grep);
        std::printf("%s (grep %s '%s'): engine %.3f s (cpu %.3f s), grep %.3f s (cpu %.3f s), %lld files found\n",
                    v.name, v.grepFlags, v.pattern, ours.seconds, ours.cpuSeconds, grep.seconds, grep.cpuSeconds,
                    (long long)ours.files.size());
        // Wall time of the engine divided by that of grep: 0.5 means the engine took half as long.
        std::printf("RESULT bench_findfiles %s=%.3f goal=1.0\n", v.name, ours.seconds / grep.seconds);
    }
    std::fflush(stdout);
    return ok ? 0 : 1;
}
