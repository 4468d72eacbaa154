// Opening a big C++ file the way a user does: the text tab reads, decodes and
// puts it into the editor, and the first screen is highlighted; then the
// caret jumps to the end (highlighted there too), keys are typed at the end
// and the file is saved again.
//
// Usage: bench_open [size_mb=100]

#include "zl_ini.h"
#include "zp_class.h"
#include "zp_syn.h"
#include "zp_tabs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <ctime>
#include <unistd.h>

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

double residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = statm.readAll().split(' ');
    return parts.size() > 1 ? parts.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) : 0;
}

QByteArray generateCpp(qint64 bytes)
{
    static const char *lines[] = {
        "// A comment line that explains what the next function does in detail\n",
        "static int compute_value(int a, const char *name) { return a * 42 + 7; }\n",
        "    std::string text = \"a string literal with some words\"; // trailing\n",
        "#include <vector>\n",
        "    for (int i = 0; i < 100; ++i) { total += values[i] * 0x1F; }\n",
        "\n",
    };
    QByteArray out;
    out.reserve(bytes + 128);
    int i = 0;
    while (out.size() < bytes)
        out.append(lines[i++ % 6]);
    return out;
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
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const qint64 sizeMb = argc > 1 ? QByteArray(argv[1]).toLongLong() : 100;

    QTemporaryDir dir;
    qputenv("HOME", dir.filePath(QStringLiteral("home")).toUtf8());
    const QString path = dir.filePath(QStringLiteral("big.cpp"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return 2;
        f.write(generateCpp(sizeMb * 1024 * 1024));
    }
    const qint64 fileSize = QFileInfo(path).size();
    std::printf("file: %lld MB\n", fileSize / (1024 * 1024));

    TdmEditModule module;
    TEditorTabSheet sheet(nullptr, TEditorSheetHost{});
    sheet.resize(1000, 800);
    sheet.show();
    QApplication::processEvents();
    const double before = residentBytes();

    Stopwatch clock;
    clock.restart();
    if (!sheet.LoadFile(path)) {
        std::fprintf(stderr, "load failed\n");
        return 1;
    }
    TZevrinSynEdit *editor = sheet.Editor();
    const bool open = waitVisibleStyled(editor, clock);
    timed("open100_s", clock, "0.42");
    result("bytes_per_text_byte", (residentBytes() - before) / double(fileSize), "2.5");

    clock.restart();
    editor->setCaret(editor->lineCount() - 1, 0);
    editor->ensureCursorVisible();
    const bool end = waitVisibleStyled(editor, clock);
    timed("end_styled_s", clock, "0.5");

    constexpr int keys = 50;
    clock.restart();
    for (int i = 0; i < keys; ++i) {
        QTest::keyClick(editor, Qt::Key_A);
        QApplication::processEvents();
    }
    timed("key_ms", clock, "5", 1000, keys);

    clock.restart();
    const bool saved = sheet.SaveFile();
    std::printf("save: wall %.3f, cpu %.3f (%s)\n", clock.seconds(), clock.cpu(), saved ? "ok" : "failed");
    return saved && open && end ? 0 : 1;
}
