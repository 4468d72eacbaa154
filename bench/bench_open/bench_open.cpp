// Opening a big C++ file the way a user does: through LoadFile of an
// offscreen main window, the text tab reads, decodes and puts it into the
// editor until the first screen is highlighted; then the caret jumps to the
// end (highlighted there too), keys are typed at the end until the event
// loop is idle, the file is saved again, and a 10 MB single line is opened
// and typed into. "Highlighted" is checked against a whole-file styling of
// the same text: the benchmark exits 1 on a mismatch.
//
// Usage: bench_open [size_mb=100]   (1024 and more add the 1 GB figures)

#include "zp_class.h"
#include "zp_program.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>

namespace {
// CPU seconds of this process: on a shared, loaded machine wall time says
// more about the neighbours than about the editor, so both are printed and
// the figure is taken from the CPU time.
double cpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

struct Stopwatch
{
    QElapsedTimer wall;
    double cpu0 = 0;
    void restart()
    {
        wall.restart();
        cpu0 = cpuSeconds();
    }
    double cpu() const { return cpuSeconds() - cpu0; }
    double seconds() const { return wall.nsecsElapsed() / 1e9; }
};

// Peak resident memory of the process (VmHWM), in bytes.
double peakResidentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() * 1024;
    return 0;
}

QByteArray generateCpp(qint64 bytes)
{
    static const char *lines[] = {
        "// A comment line that explains what the next function does in detail\n",
        "static int compute_value(int a, const char *name) { return a * 42 + 7; }\n",
        "    std::string text = \"a string literal with some words\"; // trailing\n",
        "#include <vector>\n",
        "    /* a block comment that runs\n       over two lines */ int x = 1;\n",
        "\n",
    };
    QByteArray out;
    out.reserve(bytes + 128);
    int i = 0;
    while (out.size() < bytes)
        out.append(lines[i++ % 6]);
    return out;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Seconds to read the file in 1 MB blocks into one buffer, the page cache
// warm, as `cat` does: the reference. Its CPU time is a few milliseconds
// and too coarse for a ratio, so the best wall time of three is taken.
double plainRead(const QString &path)
{
    QByteArray buffer(1024 * 1024, Qt::Uninitialized);
    const auto readAll = [&] {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            return;
        while (f.read(buffer.data(), buffer.size()) > 0) {
        }
    };
    readAll();
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        Stopwatch clock;
        clock.restart();
        readAll();
        best = std::min(best, clock.seconds());
        std::printf("plain read: wall %.3f, cpu %.3f\n", clock.seconds(), clock.cpu());
    }
    return best;
}

// Processes events until the editor's visible lines are styled; returns
// false when that takes more than two minutes.
bool waitVisibleStyled(TZevrinSynEdit *editor, const Stopwatch &clock)
{
    for (;;) {
        QApplication::processEvents();
        const auto range = editor->visibleLineRange();
        const qint64 needed = editor->SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION,
                                                    static_cast<unsigned long>(range.second));
        const qint64 styled = editor->SendScintilla(QsciScintilla::SCI_GETENDSTYLED);
        if (styled >= needed)
            return true;
        if (clock.seconds() > 120)
            return false;
    }
}

// Styles of the visible lines as they are now.
QByteArray visibleStyles(TZevrinSynEdit *editor)
{
    const auto range = editor->visibleLineRange();
    const qint64 from = editor->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, (unsigned long)range.first);
    const qint64 to = editor->SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, (unsigned long)range.second);
    QByteArray styles;
    for (qint64 p = from; p < to; ++p)
        styles.append(char(editor->SendScintilla(QsciScintilla::SCI_GETSTYLEAT, (unsigned long)p)));
    return styles;
}

// The visible lines' styles equal those of a styling of the whole file
// from its start (forced here, outside every timing).
bool visibleStylesRight(TZevrinSynEdit *editor)
{
    const QByteArray shown = visibleStyles(editor);
    editor->SendScintilla(QsciScintilla::SCI_COLOURISE, 0UL, -1L);
    const QByteArray whole = visibleStyles(editor);
    if (shown != whole)
        std::fprintf(stderr, "visible styles differ from whole-file styling\n");
    return shown == whole;
}

// Processes events until the process has used less than 2 ms of CPU in
// 100 ms: the event loop is idle. Returns false after two minutes.
bool waitIdle()
{
    QElapsedTimer total;
    total.start();
    for (;;) {
        const double cpu0 = cpuSeconds();
        QElapsedTimer slice;
        slice.start();
        while (slice.elapsed() < 100) {
            QApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(2);
        }
        if (cpuSeconds() - cpu0 < 0.002)
            return true;
        if (total.elapsed() > 120000)
            return false;
    }
}

void result(const char *figure, double value, const char *goal)
{
    std::printf("RESULT bench_open %s=%.3f goal=%s\n", figure, value, goal);
    std::fflush(stdout);
}

void timed(const char *figure, const Stopwatch &clock, const char *goal, double scale = 1, int count = 1)
{
    std::printf("%s: wall %.3f, cpu %.3f\n", figure, clock.seconds() * scale / count, clock.cpu() * scale / count);
    result(figure, clock.cpu() * scale / count, goal);
}

// A key typed at the end of the document, each until the event loop has
// handled everything it caused; CPU milliseconds per key.
double typeAtEnd(TZevrinSynEdit *editor, int keys)
{
    editor->SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
    QApplication::processEvents();
    Stopwatch clock;
    clock.restart();
    for (int i = 0; i < keys; ++i) {
        QTest::keyClick(editor, Qt::Key_A);
        QApplication::processEvents();
        QApplication::processEvents();
    }
    std::printf("keys: wall %.3f ms, cpu %.3f ms per key\n", clock.seconds() * 1000 / keys,
                clock.cpu() * 1000 / keys);
    return clock.cpu() * 1000 / keys;
}

// Opens through the window; returns the editor of the new tab or null.
TZevrinSynEdit *open(TZevrinProgram &program, const QString &path, double *longestGapMs)
{
    QElapsedTimer gap;
    gap.start();
    program.Files().LoadFile(path, false);
    TZevrinSynEdit *editor = program.Files().CurrentEditor();
    QApplication::processEvents();
    // The load runs in the event loop's turn that called it: the longest
    // stall is at least this turn.
    if (longestGapMs)
        *longestGapMs = gap.nsecsElapsed() / 1e6;
    return editor;
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    qputenv("HOME", dir.filePath(QStringLiteral("home")).toUtf8());
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("home/.config")).toUtf8());
    QApplication app(argc, argv);
    const qint64 sizeMb = argc > 1 ? QByteArray(argv[1]).toLongLong() : 100;
    const bool gigabyte = sizeMb >= 1024;

    const QString path = dir.filePath(QStringLiteral("big.cpp"));
    const QString longPath = dir.filePath(QStringLiteral("long.txt"));
    if (!writeFile(path, generateCpp(sizeMb * 1024 * 1024))
        || !writeFile(longPath, QByteArray(10 * 1024 * 1024, 'x').append('\n'))) {
        std::fprintf(stderr, "cannot write the input\n");
        return 2;
    }
    const qint64 fileSize = QFileInfo(path).size();
    std::printf("file: %lld MB\n", fileSize / (1024 * 1024));
    const double readCpu = plainRead(path);

    auto program = std::make_unique<TZevrinProgram>();
    program->Window().resize(1000, 800);
    program->Window().show();
    QApplication::processEvents();
    const double peakBefore = peakResidentBytes();

    Stopwatch clock;
    clock.restart();
    double gapMs = 0;
    TZevrinSynEdit *editor = open(*program, path, &gapMs);
    if (!editor) {
        std::fprintf(stderr, "load failed\n");
        return 1;
    }
    const bool opened = waitVisibleStyled(editor, clock);
    timed(gigabyte ? "open1g_s" : "open100_s", clock, gigabyte ? "4" : "0.42");
    result("open_ratio_vs_read", clock.cpu() / readCpu, "8");
    if (gigabyte)
        result("load1g_max_gap_ms", gapMs, "100");
    const QByteArray firstStyles = visibleStyles(editor);

    // The user jumps to the end at once, before any background work is done.
    Stopwatch jump;
    jump.restart();
    editor->setCaret(editor->lineCount() - 1, 0);
    editor->ensureCursorVisible();
    const bool end = waitVisibleStyled(editor, jump);
    timed("end_styled_s", jump, "0.5");
    const bool endRight = visibleStylesRight(editor);

    // From the start of the load, the jump included; the idle test itself
    // adds 100 ms of light event processing.
    const bool idle = waitIdle();
    result("idle_cpu_s", clock.cpu(), "1.5");
    editor->SendScintilla(QsciScintilla::SCI_DOCUMENTSTART);
    QApplication::processEvents();
    const bool firstRight = firstStyles == visibleStyles(editor) && visibleStylesRight(editor);

    result(gigabyte ? "key_ms_1g" : "key_ms", typeAtEnd(editor, 50), gigabyte ? "5.5" : "5");
    result("peak_bytes_per_text_byte", (peakResidentBytes() - peakBefore) / double(fileSize), "2.5");

    QFile::remove(path);
    clock.restart();
    const bool saved = program->Files().SaveActive() && QFileInfo(path).size() == fileSize + 50;
    timed("save_s", clock, "report");
    result("save_ratio_vs_read", clock.cpu() / readCpu, "2");
    program->Window().Action(QStringLiteral("acFileClose"))->trigger();
    QApplication::processEvents();

    clock.restart();
    TZevrinSynEdit *longEditor = open(*program, longPath, nullptr);
    const bool longOpened = longEditor && waitVisibleStyled(longEditor, clock);
    timed("longline_open_s", clock, "2");
    result("longline_key_ms", longEditor ? typeAtEnd(longEditor, 10) : -1, "50");
    if (longEditor)
        longEditor->SendScintilla(QsciScintilla::SCI_SETSAVEPOINT);

    const bool ok = opened && idle && firstRight && end && endRight && saved && longOpened;
    if (!ok)
        std::fprintf(stderr, "failed: opened %d idle %d first %d end %d endStyles %d saved %d long %d\n", opened, idle,
                     firstRight, end, endRight, saved, longOpened);
    return ok ? 0 : 1;
}
