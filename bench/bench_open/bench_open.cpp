// Opening a big C++ file the way a user does: through LoadFile of an
// offscreen main window whose editor shows at least 1280 x 900 pixels, the
// text tab reads, decodes and puts it into the editor; the open is done at
// the first frame painted after the whole text is in and every visible line
// is styled. Then the caret jumps to the end (highlighted there too), the
// event loop runs until idle (the background styling pass done), one
// whole-file styling is timed and every line's styles are checked against
// it (and what was shown), a key is typed at the top and checked again, as
// is a comment opener typed at the top and removed again; keys are typed at
// the end, the file is saved again, and a 10 MB single line is opened and
// typed into. The benchmark exits 1 when styles differ from the whole-file
// styling or the saved file is wrong.
//
// The reference is what a program must do at least: `new char[size]`
// (untouched) plus read(2) of the file in 1 MB calls, allocation included,
// best of three, in a child process so that its memory stays out of this
// one's peak. Everything runs under the malloc tunables run.sh gives the
// product (the benchmark starts itself again with them).
//
// Usage: bench_open [size_mb=100]   (1024 and more add the 1 GB figures)
#include "styling_scheduler.h"
#include "qscintilla_build.h"
#include "zp_class.h"
#include "zp_filecmds.h"
#include "zp_program.h"
#include "zp_tabs.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// What run.sh exports for the product: huge pages for big allocations.
constexpr const char *kProductTunables = "glibc.malloc.hugetlb=1";

// The tunables are read when a process starts: start again with them.
void runUnderProductTunables(char **argv)
{
    const char *current = std::getenv("GLIBC_TUNABLES");
    if (current && std::strstr(current, kProductTunables))
        return;
    const QByteArray value = current && *current ? QByteArray(current) + ':' + kProductTunables
                                                 : QByteArray(kProductTunables);
    ::setenv("GLIBC_TUNABLES", value.constData(), 1);
    ::execv("/proc/self/exe", argv);
    std::fprintf(stderr, "cannot start again with GLIBC_TUNABLES=%s; measuring without\n", value.constData());
}

// CPU seconds of this process, all threads: on a shared, loaded machine wall
// time says more about the neighbours than about the editor, so both are
// printed and the figure is taken from the CPU time (which also counts a
// worker's time in full, where wall time would hide it behind the GUI's).
double cpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

double wallSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

struct Stopwatch
{
    double wall0 = 0;
    double cpu0 = 0;
    void restart()
    {
        wall0 = wallSeconds();
        cpu0 = cpuSeconds();
    }
    double cpu() const { return cpuSeconds() - cpu0; }
    double seconds() const { return wallSeconds() - wall0; }
};

// A field of /proc/self/status in bytes (VmHWM, VmRSS).
double statusBytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(std::strlen(field))).trimmed().split(' ').value(0).toDouble() * 1024;
    return 0;
}

// Sets VmHWM back to the current VmRSS, so that the peak measured afterwards
// belongs to what follows and not to generating the input.
bool resetPeakResident()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

// The input is written block by block: a buffer of its size would raise
// this process's peak before anything is measured.
bool generateCpp(const QString &path, qint64 bytes)
{
    static const char *lines[] = {
        "// A comment line that explains what the next function does in detail\n",
        "static int compute_value(int a, const char *name) { return a * 42 + 7; }\n",
        "    std::string text = \"a string literal with some words\"; // trailing\n",
        "#include <vector>\n",
        "    /* a block comment that runs\n       over two lines */ int x = 1;\n",
        "\n",
    };
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray block;
    qint64 written = 0;
    int i = 0;
    while (written < bytes) {
        block.clear();
        while (block.size() < (4 << 20) && written + block.size() < bytes)
            block.append(lines[i++ % 6]);
        if (f.write(block) != block.size())
            return false;
        written += block.size();
    }
    return true;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The reference, in a child process: CPU seconds (best of three, page cache
// warm) of `new char[size]` plus read(2) in 1 MB calls into it.
double referenceRead(const QString &path, qint64 size)
{
    const QByteArray name = QFile::encodeName(path);
    int channel[2];
    if (::pipe(channel) != 0)
        return 0;
    std::fflush(stdout);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        double best[2] = {1e9, 1e9}; // cpu, wall
        for (int round = 0; round < 4; ++round) {
            const double cpu0 = cpuSeconds();
            const double wall0 = wallSeconds();
            char *buffer = new char[size_t(size)];
            const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
            qint64 done = 0;
            while (fd >= 0 && done < size) {
                const ssize_t n = ::read(fd, buffer + done, size_t(std::min<qint64>(1 << 20, size - done)));
                if (n <= 0)
                    break;
                done += n;
            }
            const double cpu = cpuSeconds() - cpu0;
            const double wall = wallSeconds() - wall0;
            if (fd >= 0)
                ::close(fd);
            delete[] buffer;
            if (round == 0)
                continue; // the first round only warms the page cache
            std::printf("reference read: wall %.3f, cpu %.3f\n", wall, cpu);
            best[0] = std::min(best[0], cpu);
            best[1] = std::min(best[1], wall);
        }
        std::fflush(stdout);
        ssize_t ignored = ::write(channel[1], best, sizeof best);
        (void)ignored;
        ::_exit(0);
    }
    ::close(channel[1]);
    double best[2] = {0, 0};
    const bool got = ::read(channel[0], best, sizeof best) == ssize_t(sizeof best);
    ::close(channel[0]);
    ::waitpid(child, nullptr, 0);
    return got ? best[0] : 0;
}

// Lets the event loop run without spinning: it waits for the next event
// (the gap timer brings one at least every millisecond).
void turn()
{
    QApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
}

// The longest time between two turns of the event loop, by a timer that
// should fire every millisecond.
struct GapMeter : QObject
{
    QTimer timer;
    double last = 0;
    double longest = 0;
    GapMeter()
    {
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(1);
        QObject::connect(&timer, &QTimer::timeout, this, [this] { tick(); });
    }
    void start()
    {
        last = wallSeconds();
        longest = 0;
        timer.start();
    }
    void tick()
    {
        const double now = wallSeconds();
        longest = std::max(longest, now - last);
        last = now;
    }
};

// Scintilla's end of styling says nothing after a start in the middle; the
// editor's own record says what is styled.
bool visibleLinesStyled(TZevrinSynEdit *editor)
{
    const auto range = editor->visibleLineRange();
    const qint64 from = editor->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, static_cast<unsigned long>(range.first));
    const qint64 to = editor->SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(range.second));
    return editor->styling().isStyled(from, to);
}

// Waits for the first frame painted while the editor holds `length` bytes
// and every visible line is styled; false after two minutes.
bool waitHighlightedPaint(TZevrinSynEdit *editor, qint64 length, const Stopwatch &clock, double *cpu, double *wall)
{
    bool done = false;
    const QMetaObject::Connection painted = QObject::connect(editor, &QsciScintillaBase::SCN_PAINTED, editor, [&] {
        if (!done && editor->byteLength() == length && visibleLinesStyled(editor)) {
            done = true;
            *cpu = clock.cpu();
            *wall = clock.seconds();
        }
    });
    editor->viewport()->update();
    while (!done && clock.seconds() < 120)
        turn();
    QObject::disconnect(painted);
    return done;
}

// Styles of the visible lines as they are now.
QByteArray visibleStyles(TZevrinSynEdit *editor)
{
    const auto range = editor->visibleLineRange();
    const qint64 from = editor->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, (unsigned long)range.first);
    const qint64 to = editor->SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, (unsigned long)range.second);
    return editor->styleBytes(from, to);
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

void timed(const char *figure, double wall, double cpu, const char *goal)
{
    std::printf("%s: wall %.3f, cpu %.3f\n", figure, wall, cpu);
    result(figure, cpu, goal);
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

// The editor's visible area grows to at least 1280 x 900 pixels.
void showLargeEnough(QWidget &window, TZevrinSynEdit *editor)
{
    window.resize(1400, 1000);
    window.show();
    QApplication::processEvents();
    for (int attempt = 0; editor && attempt < 5; ++attempt) {
        const QSize view = editor->viewport()->size();
        const int wider = std::max(0, 1280 - view.width());
        const int higher = std::max(0, 900 - view.height());
        if (!wider && !higher)
            break;
        window.resize(window.width() + wider, window.height() + higher);
        QApplication::processEvents();
    }
    if (editor)
        std::printf("viewport: %d x %d\n", editor->viewport()->width(), editor->viewport()->height());
}

// Every line's styles against one styling of the whole text from its start,
// in pieces of 1 MB so that no copy of all styles is held: the pieces'
// hashes are taken, every style is cleared, the whole text is styled, and
// the pieces are compared again. Styling over styles that are already right
// costs less (the component then reports no change), so the cleared text
// makes the styling the same work as the first pass over it. Returns the
// CPU seconds of the whole-text styling, or -1 (with the first differing
// line printed) when a style differs.
double checkAgainstWholeStyling(TZevrinSynEdit *editor, const char *when)
{
    constexpr qint64 kPiece = 1 << 20;
    const qint64 length = editor->byteLength();
    std::vector<size_t> before;
    for (qint64 at = 0; at < length; at += kPiece)
        before.push_back(qHash(editor->styleBytes(at, std::min(length, at + kPiece))));
    editor->SendScintilla(QsciScintilla::SCI_STARTSTYLING, 0UL, 0xFFL);
    editor->SendScintilla(QsciScintilla::SCI_SETSTYLING, (unsigned long)length, 0L);
    QApplication::processEvents();
    Stopwatch whole;
    whole.restart();
    editor->SendScintilla(QsciScintilla::SCI_STARTSTYLING, 0UL, 0xFFL);
    editor->SendScintilla(QsciScintilla::SCI_COLOURISE, 0UL, -1L);
    const double cpu = whole.cpu();
    std::printf("whole-file styling (%s): wall %.3f, cpu %.3f\n", when, whole.seconds(), cpu);
    for (qint64 at = 0, piece = 0; at < length; at += kPiece, ++piece) {
        if (qHash(editor->styleBytes(at, std::min(length, at + kPiece))) != before[size_t(piece)]) {
            const long line = editor->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, (unsigned long)at);
            std::fprintf(stderr, "%s: styles differ from whole-file styling in the 1 MB from line %ld\n", when, line + 1);
            return -1;
        }
    }
    std::printf("%s: every line styled as by whole-file styling (resident %.0f MB, peak %.0f MB)\n", when,
                statusBytes("VmRSS:") / 1048576, statusBytes("VmHWM:") / 1048576);
    return cpu;
}

// A comment opener typed at the top turns the whole text below into a
// comment (styled in the background through to the end); removing it
// turns it back. Both end equal to whole-file styling.
bool typeAndRemoveCommentOpener(TZevrinSynEdit *editor)
{
    editor->setCaret(0, 0);
    QApplication::processEvents();
    Stopwatch open;
    open.restart();
    QTest::keyClicks(editor, QStringLiteral("/*"));
    if (editor->rangeBytes(0, 2) != "/*") {
        std::fprintf(stderr, "typing \"/*\" at the top gave \"%s\"\n", editor->rangeBytes(0, 8).constData());
        return false;
    }
    const bool idleAfterOpen = waitIdle();
    std::printf("\"/*\" typed at the top, until idle: wall %.3f, cpu %.3f\n", open.seconds(), open.cpu());
    const bool openRight = checkAgainstWholeStyling(editor, "after \"/*\" at the top") >= 0;
    Stopwatch close;
    close.restart();
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClick(editor, Qt::Key_Backspace);
    if (editor->rangeBytes(0, 2) == "/*") {
        std::fprintf(stderr, "\"/*\" at the top was not removed\n");
        return false;
    }
    const bool idleAfterClose = waitIdle();
    std::printf("\"/*\" removed again, until idle: wall %.3f, cpu %.3f\n", close.seconds(), close.cpu());
    const bool closeRight = checkAgainstWholeStyling(editor, "after \"/*\" removed") >= 0;
    return idleAfterOpen && openRight && idleAfterClose && closeRight;
}

// The saved file: the original with one 'a' in front and `tail` at the end.
bool savedRight(const QString &saved, const QString &original, const QByteArray &tail)
{
    QFile a(saved);
    QFile b(original);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.size() != b.size() + 1 + tail.size()) {
        std::fprintf(stderr, "saved %lld bytes, expected %lld\n", a.size(), b.size() + 1 + tail.size());
        return false;
    }
    if (a.read(1) != "a") {
        std::fprintf(stderr, "the key typed at the start is missing\n");
        return false;
    }
    while (!b.atEnd()) {
        const QByteArray original = b.read(4 << 20);
        if (a.read(original.size()) != original) {
            std::fprintf(stderr, "the saved file differs from the original\n");
            return false;
        }
    }
    return a.readAll() == tail;
}
// Keys typed into the middle of the long line itself (not on the empty line
// after it), each until the event loop has handled everything it caused;
// CPU milliseconds per key. The file saved afterwards must be the line with
// exactly those keys in its middle.
double typeIntoLongLine(TZevrinProgram &program, TZevrinSynEdit *editor, const QString &path, bool *savedExact)
{
    constexpr int keys = 10;
    const qint64 middle = editor->SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, 0UL) / 2;
    editor->SendScintilla(QsciScintilla::SCI_GOTOPOS, static_cast<unsigned long>(middle));
    QApplication::processEvents();
    Stopwatch clock;
    clock.restart();
    for (int i = 0; i < keys; ++i) {
        QTest::keyClick(editor, Qt::Key_B);
        QApplication::processEvents();
        QApplication::processEvents();
    }
    const double cpuMs = clock.cpu() * 1000 / keys;
    std::printf("long-line keys: wall %.3f ms, cpu %.3f ms per key\n", clock.seconds() * 1000 / keys, cpuMs);

    QFile original(path);
    QByteArray expected = original.open(QIODevice::ReadOnly) ? original.readAll() : QByteArray();
    original.close();
    expected.insert(middle, QByteArray(keys, 'b'));
    QFile saved(path);
    *savedExact = program.Files().SaveActive() && saved.open(QIODevice::ReadOnly) && saved.readAll() == expected;
    if (!*savedExact)
        std::fprintf(stderr, "the saved long line differs from what was typed\n");
    return cpuMs;
}

// The long-line figures hold only for the editor component built with our
// patch; on any other copy the benchmark refuses to measure.
bool componentIsOurs()
{
    std::printf("component: %s\n", qPrintable(zv::qscintillaBuildDescription()));
    if (!zv::qscintillaPatch().isEmpty())
        return true;
    std::fprintf(stderr, "the editor component is not the patched build of scripts/qscintilla\n");
    return false;
}
} // namespace

int main(int argc, char **argv)
{
    runUnderProductTunables(argv);
    if (!componentIsOurs())
        return 1;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    qputenv("HOME", dir.filePath(QStringLiteral("home")).toUtf8());
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("home/.config")).toUtf8());
    const qint64 sizeMb = argc > 1 ? QByteArray(argv[1]).toLongLong() : 100;
    const bool gigabyte = sizeMb >= 1024;

    const QString path = dir.filePath(QStringLiteral("big.cpp"));
    const QString copyPath = dir.filePath(QStringLiteral("original.cpp"));
    const QString longPath = dir.filePath(QStringLiteral("long.txt"));
    if (!generateCpp(path, sizeMb * 1024 * 1024) || !QFile::copy(path, copyPath)
        || !writeFile(longPath, QByteArray(10 * 1024 * 1024, 'x').append('\n'))) {
        std::fprintf(stderr, "cannot write the input\n");
        return 2;
    }
    const qint64 fileSize = QFileInfo(path).size();
    std::printf("file: %lld MB, GLIBC_TUNABLES=%s\n", fileSize / (1024 * 1024), std::getenv("GLIBC_TUNABLES"));
    // Before the application exists: the child of a fork has one thread.
    const double readCpu = referenceRead(path, fileSize);
    if (readCpu <= 0) {
        std::fprintf(stderr, "reference read failed\n");
        return 2;
    }

    QApplication app(argc, argv);
    auto program = std::make_unique<TZevrinProgram>();
    showLargeEnough(program->Window(), program->Files().CurrentEditor());
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    const double residentBefore = statusBytes("VmRSS:");
    if (!resetPeakResident())
        std::printf("VmHWM cannot be reset; the peak includes what came before\n");

    GapMeter gaps;
    Stopwatch clock;
    clock.restart();
    program->Files().LoadFile(path, false);
    // The call itself ran inside one turn of the event loop.
    const double callSeconds = clock.seconds();
    gaps.start();
    TZevrinSynEdit *editor = program->Files().CurrentEditor();
    if (!editor) {
        std::fprintf(stderr, "load failed\n");
        return 1;
    }
    editor->styling().resetStatistics();
    double openCpu = 0;
    double openWall = 0;
    const bool opened = waitHighlightedPaint(editor, fileSize, clock, &openCpu, &openWall);
    const double longestGapMs = std::max(callSeconds, gaps.longest) * 1000;
    gaps.timer.stop();
    timed(gigabyte ? "open1g_s" : "open100_s", openWall, openCpu, gigabyte ? "4" : "0.4");
    result("open_ratio_vs_read", openCpu / readCpu, "8");
    std::printf("longest event-loop stall while loading: %.1f ms (LoadFile call %.1f ms)\n", longestGapMs,
                callSeconds * 1000);
    if (gigabyte)
        result("load1g_max_gap_ms", longestGapMs, "100");
    const QByteArray firstStyles = visibleStyles(editor);
    std::printf("after the open: resident %.0f MB, peak %.0f MB\n", statusBytes("VmRSS:") / 1048576,
                statusBytes("VmHWM:") / 1048576);

    // The user jumps to the end at once, before any background work is done.
    Stopwatch jump;
    jump.restart();
    editor->setCaret(editor->lineCount() - 1, 0);
    editor->ensureCursorVisible();
    double endCpu = 0;
    double endWall = 0;
    const bool end = waitHighlightedPaint(editor, fileSize, jump, &endCpu, &endWall);
    timed("end_styled_s", endWall, endCpu, "0.5");
    const QByteArray endStyles = visibleStyles(editor);

    // From the start of the load, the jump included, without the slices of
    // the background pass; the idle test itself adds 100 ms of light event
    // processing.
    const bool idle = waitIdle();
    const double backgroundCpu = editor->styling().statistics().backgroundCpu;
    const double idleCpu = clock.cpu() - backgroundCpu;
    std::printf("after the jump, idle: resident %.0f MB, peak %.0f MB; background styling: %.3f s CPU for %lld bytes, "
                "%d guessed starts\n",
                statusBytes("VmRSS:") / 1048576, statusBytes("VmHWM:") / 1048576, backgroundCpu,
                editor->styling().statistics().backgroundBytes, editor->styling().statistics().guessedStarts);
    result("idle_cpu_s", idleCpu, "1.0");

    // One styling of the whole file from its start, forced here: the
    // reference for the background work and for what was shown. Above the
    // background styling limit only what was shown can be compared.
    const bool backgroundStyles = editor->styling().backgroundLimit() >= fileSize;
    bool wholeRight = true;
    double wholeCpu = 0;
    if (backgroundStyles) {
        wholeCpu = checkAgainstWholeStyling(editor, "after opening");
        wholeRight = wholeCpu >= 0;
    } else {
        Stopwatch whole;
        whole.restart();
        editor->SendScintilla(QsciScintilla::SCI_STARTSTYLING, 0UL, 0xFFL);
        editor->SendScintilla(QsciScintilla::SCI_COLOURISE, 0UL, -1L);
        wholeCpu = whole.cpu();
        std::printf("whole-file styling: wall %.3f, cpu %.3f (above the background styling limit: no background pass)\n",
                    whole.seconds(), wholeCpu);
    }
    result("background_ratio_vs_whole_styling", backgroundCpu / std::max(wholeCpu, 1e-6), "1.2");
    const bool endRight = endStyles == visibleStyles(editor);
    editor->SendScintilla(QsciScintilla::SCI_DOCUMENTSTART);
    QApplication::processEvents();
    const bool firstRight = firstStyles == visibleStyles(editor);
    if (!endRight || !firstRight)
        std::fprintf(stderr, "shown styles differ from whole-file styling\n");

    // A key at the start: what it costs until everything it set off is done.
    waitIdle();
    Stopwatch key;
    key.restart();
    QTest::keyClick(editor, Qt::Key_A);
    waitIdle();
    result("key_cpu_s", key.cpu(), "0.05");
    if (backgroundStyles) {
        wholeRight = checkAgainstWholeStyling(editor, "after the key at the top") >= 0 && wholeRight;
        wholeRight = typeAndRemoveCommentOpener(editor) && wholeRight;
    }

    result(gigabyte ? "key_ms_1g" : "key_ms", typeAtEnd(editor, 50), gigabyte ? "5.5" : "5");
    waitIdle();
    const double peak = statusBytes("VmHWM:");
    const double resident = statusBytes("VmRSS:");
    std::printf("resident before %.0f MB, now %.0f MB, peak %.0f MB\n", residentBefore / 1048576,
                resident / 1048576, peak / 1048576);
    result("bytes_per_text_byte", (resident - residentBefore) / double(fileSize), "2.3");
    result("peak_bytes_per_text_byte", (peak - residentBefore) / double(fileSize), "2.3");

    QFile::remove(path);
    Stopwatch save;
    save.restart();
    const bool written = program->Files().SaveActive();
    if (!written)
        std::fprintf(stderr, "save refused: tab \"%s\", file \"%s\"\n",
                     qPrintable(program->Files().CurrentEditSheet() ? program->Files().CurrentEditSheet()->caption() : QString()),
                     qPrintable(program->Files().CurrentEditSheet() ? program->Files().CurrentEditSheet()->Filename() : QString()));
    timed("save_s", save.seconds(), save.cpu(), "report");
    result("save_ratio_vs_read", save.cpu() / readCpu, "2");
    const bool saved = written && savedRight(path, copyPath, QByteArray(50, 'a'));
    program->Window().Action(QStringLiteral("acFileClose"))->trigger();
    QApplication::processEvents();

    clock.restart();
    program->Files().LoadFile(longPath, false);
    TZevrinSynEdit *longEditor = program->Files().CurrentEditor();
    double longCpu = 0;
    double longWall = 0;
    const bool longOpened = longEditor && waitHighlightedPaint(longEditor, QFileInfo(longPath).size(), clock, &longCpu, &longWall);
    timed("longline_open_s", longWall, longCpu, "2");
    bool longSaved = false;
    result("longline_key_ms", longEditor ? typeIntoLongLine(*program, longEditor, longPath, &longSaved) : -1, "50");

    const bool ok = opened && idle && firstRight && end && endRight && wholeRight && saved && longOpened && longSaved;
    if (!ok)
        std::fprintf(stderr, "failed: opened %d idle %d first %d end %d endStyles %d whole %d saved %d long %d longSaved %d\n",
                     opened, idle, firstRight, end, endRight, wholeRight, saved, longOpened, longSaved);
    return ok ? 0 : 1;
}
