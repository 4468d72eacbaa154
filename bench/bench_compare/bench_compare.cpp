// bench_compare [LINES] [UNRELATED_LINES]: times zvdiff (file reading, line
// keys, the engine, the report) against `diff --minimal -i -w` on the same
// generated pairs, best of three runs each, in CPU seconds (user + system of
// the process, which a busy machine distorts far less than wall time; both
// are printed), and checks that both find the
// same number of edited lines: deleted + added + 2 * modified of zvdiff must
// equal the "<" plus ">" lines of diff. Exits 1 when a count differs.
#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

#include <sys/resource.h>
#include <random>

namespace {

const char *const kWords[] = {"int",   "value", "count",  "Result", "buffer", "size",  "index",
                              "node",  "list",  "item",   "return", "if",     "else",  "for",
                              "while", "name",  "data",   "QString", "auto",  "const", "std::move",
                              "next",  "prev",  "offset", "length", "Widget", "emit",  "nullptr"};

class LineMaker
{
public:
    explicit LineMaker(unsigned seed, const char *tag) : FRng(seed), FTag(tag) {}

    // A line of code-like text; the serial number makes nearly all lines
    // distinct, as in real sources, and the tag separates unrelated files.
    QByteArray line()
    {
        QByteArray s(int(FRng() % 4) * 4, ' ');
        const int words = 2 + int(FRng() % 7);
        for (int w = 0; w < words; ++w) {
            if (w)
                s += ' ';
            s += kWords[FRng() % std::size(kWords)];
        }
        s += " /* " + FTag + QByteArray::number(FSerial++) + " */;";
        return s;
    }
    unsigned roll(unsigned n) { return FRng() % n; }

private:
    std::mt19937 FRng;
    QByteArray FTag;
    int FSerial = 0;
};

// Changes about `percent` of the lines: edited, deleted, inserted, or
// replaced by a copy of another line of the file (which still has matches,
// so the search has real work); a further 2 % of the lines are only
// re-indented or change letter case, which both tools must ignore.
void writePair(const QString &path1, const QString &path2, int lines, int percent)
{
    LineMaker maker(1000u + unsigned(percent), "L");
    LineMaker changes(2000u + unsigned(percent), "C");
    QList<QByteArray> original;
    original.reserve(lines);
    for (int i = 0; i < lines; ++i)
        original.append(maker.line());
    QByteArray one, two;
    for (int i = 0; i < lines; ++i) {
        const QByteArray &line = original.at(i);
        one += line + '\n';
        if (int(changes.roll(10000)) < percent * 100) {
            switch (changes.roll(4)) {
            case 0: two += changes.line() + '\n'; break;
            case 1: break;
            case 2: two += line + '\n' + changes.line() + '\n'; break;
            default: two += original.at(int(changes.roll(unsigned(lines)))) + '\n'; break;
            }
        } else if (changes.roll(100) < 2) {
            two += (changes.roll(2) ? "\t" + line : line.toUpper()) + '\n';
        } else {
            two += line + '\n';
        }
    }
    QFile f1(path1), f2(path2);
    if (!f1.open(QIODevice::WriteOnly) || !f2.open(QIODevice::WriteOnly) || f1.write(one) != one.size()
        || f2.write(two) != two.size())
        qFatal("cannot write the benchmark input");
}

// Two files with no line in common except blank lines and braces.
void writeUnrelated(const QString &path1, const QString &path2, int lines)
{
    LineMaker left(11u, "A"), right(12u, "B");
    QByteArray one, two;
    for (int i = 0; i < lines; ++i) {
        one += (left.roll(10) == 0 ? QByteArray(left.roll(2) ? "}" : "") : left.line()) + '\n';
        two += (right.roll(10) == 0 ? QByteArray(right.roll(2) ? "}" : "") : right.line()) + '\n';
    }
    QFile f1(path1), f2(path2);
    if (!f1.open(QIODevice::WriteOnly) || !f2.open(QIODevice::WriteOnly) || f1.write(one) != one.size()
        || f2.write(two) != two.size())
        qFatal("cannot write the benchmark input");
}

struct Timed {
    double seconds = 1e30; // CPU
    double wall = 1e30;
    QByteArray out;
};

double childCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

Timed bestOfThree(const QString &program, const QStringList &args)
{
    Timed best;
    for (int run = 0; run < 3; ++run) {
        QProcess p;
        const double cpuBefore = childCpuSeconds();
        QElapsedTimer t;
        t.start();
        p.start(program, args);
        if (!p.waitForStarted())
            qFatal("cannot start %s", qPrintable(program));
        QByteArray out;
        while (!p.waitForFinished(50))
            out += p.readAllStandardOutput();
        out += p.readAllStandardOutput();
        const double wall = double(t.nsecsElapsed()) / 1e9;
        const double cpu = childCpuSeconds() - cpuBefore;
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() > 1)
            qFatal("%s failed: %s", qPrintable(program), p.readAllStandardError().constData());
        if (cpu < best.seconds)
            best = {cpu, best.wall, out};
        best.wall = std::min(best.wall, wall);
    }
    return best;
}

long long zvdiffEdits(const QByteArray &out)
{
    static const QRegularExpression stats(
        QStringLiteral("^Unverändert: (\\d+), hinzugefügt: (\\d+), gelöscht: (\\d+), geändert: (\\d+)"));
    const auto m = stats.match(QString::fromUtf8(out.left(out.indexOf('\n'))));
    if (!m.hasMatch())
        qFatal("zvdiff printed no statistics line");
    return m.captured(2).toLongLong() + m.captured(3).toLongLong() + 2 * m.captured(4).toLongLong();
}

long long diffEdits(const QByteArray &out)
{
    long long n = 0;
    if (out.startsWith('<') || out.startsWith('>'))
        ++n;
    n += out.count("\n<") + out.count("\n>");
    return n;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int lines = args.size() > 1 ? args.at(1).toInt() : 200000;
    const int unrelated = args.size() > 2 ? args.at(2).toInt() : 20000;
    const QString diffExe = QStandardPaths::findExecutable(QStringLiteral("diff"));
    if (lines <= 0 || unrelated <= 0 || diffExe.isEmpty()) {
        std::fprintf(stderr, "usage: bench_compare [LINES] [UNRELATED_LINES]; needs diff on PATH\n");
        return 2;
    }
    QTemporaryDir dir;
    if (!dir.isValid())
        qFatal("no temporary folder");

    struct Pair {
        const char *figure;
        QString one, two;
    };
    const Pair pairs[] = {
        {"ratio_vs_diff_1pct", dir.filePath("p1_a.txt"), dir.filePath("p1_b.txt")},
        {"ratio_vs_diff_20pct", dir.filePath("p20_a.txt"), dir.filePath("p20_b.txt")},
        {"ratio_vs_diff_unrelated", dir.filePath("u_a.txt"), dir.filePath("u_b.txt")},
    };
    writePair(pairs[0].one, pairs[0].two, lines, 1);
    writePair(pairs[1].one, pairs[1].two, lines, 20);
    writeUnrelated(pairs[2].one, pairs[2].two, unrelated);

    bool countsAgree = true;
    for (const Pair &pair : pairs) {
        const Timed ours = bestOfThree(QStringLiteral(ZVDIFF_EXE), {pair.one, pair.two});
        const Timed peer = bestOfThree(diffExe, {"--minimal", "-i", "-w", pair.one, pair.two});
        const long long ourEdits = zvdiffEdits(ours.out);
        const long long peerEdits = diffEdits(peer.out);
        std::printf("%s: zvdiff %.3f s CPU (%.3f s wall), %lld edited lines; "
                    "diff --minimal -i -w %.3f s CPU (%.3f s wall), %lld\n",
                    pair.figure, ours.seconds, ours.wall, ourEdits, peer.seconds, peer.wall, peerEdits);
        if (ourEdits != peerEdits) {
            std::printf("MISMATCH %s: zvdiff %lld edited lines, diff %lld\n", pair.figure, ourEdits, peerEdits);
            countsAgree = false;
        }
        std::printf("RESULT bench_compare %s=%.3f goal=1.0\n", pair.figure, ours.seconds / peer.seconds);
    }
    std::fflush(stdout);
    return countsAgree ? 0 : 1;
}
