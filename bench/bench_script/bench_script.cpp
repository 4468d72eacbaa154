// bench_script [LINES] [LOOPS]: runs two scripts through zvscript, the same
// engine the editor runs: splitting a LINES-line buffer of name=value lines
// into Names and Values, each value into fields with DelimitedText, and
// rebuilding the buffer from them; and a loop of LOOPS simple iterations. Python 3, where
// installed, runs the same loop as a peer. Exits non-zero on a wrong result.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// CPU seconds (user + system) of all finished child processes so far.
double childCpuSeconds()
{
#ifdef Q_OS_UNIX
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
#else
    return 0;
#endif
}

// Runs a program with `input` on stdin; returns its CPU seconds (wall seconds
// where the platform cannot tell), or -1 on failure. The machine may be shared,
// so CPU time is the figure that does not depend on other load.
double timed(const QString &program, const QStringList &args, const QByteArray &input, QByteArray *out)
{
    const double cpuBefore = childCpuSeconds();
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    if (!p.waitForStarted())
        return -1;
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), p.readAllStandardError().constData());
        return -1;
    }
    const double wall = double(t.nsecsElapsed()) / 1e9;
    const double cpu = childCpuSeconds() - cpuBefore;
    std::printf("%s %s: wall %.3f s, cpu %.3f s\n", qPrintable(QFileInfo(program).fileName()),
                qPrintable(QFileInfo(args.last()).fileName()), wall, cpu);
    *out = p.readAllStandardOutput();
    return cpu > 0 ? cpu : wall;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qint64 lines = args.size() > 1 ? args[1].toLongLong() : 100000;
    const qint64 loops = args.size() > 2 ? args[2].toLongLong() : 10000000;
    if (lines <= 0 || loops <= 0) {
        std::fprintf(stderr, "usage: bench_script [LINES] [LOOPS]\n");
        return 2;
    }
    QTemporaryDir dir; // removed with everything in it when the run ends
    if (!dir.isValid())
        return 1;

    QByteArray buffer, expected;
    for (qint64 i = 0; i < lines; ++i) {
        const QByteArray n = QByteArray::number(i);
        buffer += "schlüssel" + n + "=a" + n + ";b c;" + QByteArray::number(i * 7) + "\n";
        expected += "a" + n + ";b c;" + QByteArray::number(i * 7) + ";schlüssel" + n + "\r\n";
    }
    const QString listScript = dir.filePath(QStringLiteral("stringlist.pas"));
    const QString loopScript = dir.filePath(QStringLiteral("loop.pas"));
    const QString loopPython = dir.filePath(QStringLiteral("loop.py"));
    const QByteArray n = QByteArray::number(loops);
    if (!writeFile(listScript,
                   "var\n  Lines, Fields, Output: TStringList;\n  I: Integer;\nbegin\n"
                   "  Lines := TStringList.Create;\n  Fields := TStringList.Create;\n  Output := TStringList.Create;\n"
                   "  Lines.Text := GetBuffer;\n  Fields.Delimiter := ';';\n  Fields.StrictDelimiter := True;\n"
                   "  for I := 0 to Lines.Count - 1 do\n  begin\n"
                   "    Fields.DelimitedText := Lines.ValueFromIndex[I];\n    Fields.Add(Lines.Names[I]);\n"
                   "    Output.Add(Fields.DelimitedText);\n  end;\n"
                   "  SetBuffer(Output.Text);\n  Lines.Free;\n  Fields.Free;\n  Output.Free;\nend.\n")
        || !writeFile(loopScript, "var\n  I, Sum: Integer;\nbegin\n  Sum := 0;\n  for I := 1 to " + n
                                      + " do\n    Sum := Sum + I mod 7;\n  SetBuffer(IntToStr(Sum));\nend.\n")
        || !writeFile(loopPython, "s = 0\nfor i in range(1, " + n + " + 1):\n    s = s + i % 7\nprint(s, end='')\n"))
        return 1;

    qint64 sum = 0;
    for (qint64 i = 1; i <= loops; ++i)
        sum += i % 7;

    const QString zvscript = QStringLiteral(ZVSCRIPT_PATH);
    QByteArray out;
    const double list = timed(zvscript, {listScript}, buffer, &out);
    if (list < 0 || out != expected) {
        std::fprintf(stderr, "string list script gave a wrong result\n");
        return 1;
    }
    const double loop = timed(zvscript, {loopScript}, {}, &out);
    if (loop < 0 || out != QByteArray::number(sum)) {
        std::fprintf(stderr, "loop script gave a wrong result: %s\n", out.constData());
        return 1;
    }
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (!python.isEmpty()) {
        const double peer = timed(python, {loopPython}, {}, &out);
        if (peer >= 0 && out == QByteArray::number(sum))
            std::printf("PEER python3 loop=%.3f s (ratio %.2f)\n", peer, loop / peer);
    }
    std::printf("RESULT bench_script stringlist100k_s=%.3f goal=1\n", list);
    std::printf("RESULT bench_script loop10m_s=%.3f goal=3\n", loop);
    return 0;
}
