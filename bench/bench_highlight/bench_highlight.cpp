// Highlighting throughput of the C++, HTML and custom lexers in the editor
// control, and whether the custom lexer restyles only what an edit touches.
// Usage: bench_highlight [size_mb=100]

#include "zp_class.h"
#include "zp_syn.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

namespace {
// Small source samples are repeated to a requested size, passed through a temporary file and
// loaded into one shared editor, where a full styling pass per language is timed. The C++ case
// first times a jump to the end. After the loop, the text left in the editor serves for a
// single-edit test, so the order of the cases matters. Each sample ends with its comments and
// strings closed, so every repetition starts in the same lexer state.
const char *const kCpp =
    "// accumulate the totals of one block\n"
    "static int total(const int *values, int count)\n"
    "{\n"
    "    int sum = 0; /* running */\n"
    "    for (int i = 0; i < count; ++i)\n"
    "        sum += values[i] * 3;\n"
    "    printf(\"%d items\\n\", count);\n"
    "    return sum;\n"
    "}\n";
const char *const kHtml =
    "<div class=\"row\" id=\"r1\">\n"
    "  <!-- one row of the table -->\n"
    "  <p>Text &amp; more text with <b>bold</b> words</p>\n"
    "  <a href=\"https://example.org/page?x=1\">link</a>\n"
    "  <script>var n = 42; // count\n"
    "  </script>\n"
    "</div>\n";
const char *const kAwk =
    "# sum the second field\n"
    "BEGIN { FS = \",\"; total = 0 }\n"
    "$2 > 10 { total += $2; count++ }\n"
    "/error/ { print \"line \" NR \": \" $0 }\n"
    "END { printf(\"%d %s\\n\", total, \"done\") }\n";

// Appends whole units only, so the result can exceed the requested size by less than one unit: a
// 10-byte unit and 25 bytes give 30. The unit must not be empty, or the loop would never end.
QByteArray generate(const char *unit, qint64 bytes)
{
    const QByteArray piece(unit);
    QByteArray text;
    // Room for that overshoot, so that appending never has to reallocate.
    text.reserve(bytes + piece.size());
    while (text.size() < bytes)
        text += piece;
    return text;
}

// Writes the input to a file and reads it back, as opening a file does.
QByteArray roundTrip(const QTemporaryDir &dir, const QString &name, const QByteArray &text)
{
    // Every failure comes back as empty bytes, which main treats as a case to skip.
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return {};
    // Flushes the written data, and a QFile must be closed before it can be opened in another
    // mode.
    file.close();
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

struct Throughput
{
    double wallMbPerSecond;
    double cpuMbPerSecond; // steadier than wall time on a shared machine
};

// Highlighter and text are set before the clocks start, so only the styling is counted. With 100
// MB styled in 2 s the wall figure is 50.
Throughput styleWhole(TZevrinSynEdit &editor, THighlighter *highlighter, const QByteArray &text)
{
    editor.setHighlighter(highlighter);
    editor.setTextBytes(text);
    QElapsedTimer timer;
    timer.start();
    const std::clock_t cpuStart = std::clock();
    // An end of -1 means the end of the document.
    editor.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
    const double cpuSeconds = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    const double seconds = timer.nsecsElapsed() / 1e9;
    const double megabytes = text.size() / 1e6;
    // The CPU clock may not advance during a tiny input; the lower bound avoids a division by
    // zero.
    return {megabytes / seconds, megabytes / qMax(cpuSeconds, 1e-6)};
}

// The goal is text because some figures have no limit and carry "report" instead.
void result(const char *figure, double value, const char *goal)
{
    std::printf("RESULT bench_highlight %s=%.3f goal=%s\n", figure, value, goal);
    std::fflush(stdout);
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 100;
    // An argument that is not a number parses as 0 and is raised to 1, giving 1,000,000 bytes.
    const qint64 bytes = qMax<qint64>(1, megabytes) * 1000 * 1000;
    QTemporaryDir dir;
    if (!dir.isValid())
        return 2;

    QElapsedTimer moduleTimer;
    moduleTimer.start();
    TdmEditModule module;
    result("registry_create_ms", moduleTimer.nsecsElapsed() / 1e6, "report");
    TZevrinSynEdit editor;
    editor.resize(800, 600);
    editor.show();
    QApplication::processEvents();

    struct Case
    {
        const char *figure;
        const char *component;
        const char *unit;
    };
    // AWK must stay last: the single-edit test below uses the text this loop leaves in the editor.
    for (const Case &c : {Case{"cpp_mb_s", "syCpp", kCpp}, Case{"html_mb_s", "syHtml", kHtml},
                          Case{"custom_mb_s", "syAWK", kAwk}}) {
        THighlighter *highlighter = module.highlighterByComponent(QString::fromLatin1(c.component));
        const QByteArray text = roundTrip(dir, QString::fromLatin1(c.component), generate(c.unit, bytes));
        if (!highlighter || !highlighter->lexer() || text.isEmpty()) {
            std::printf("skipped %s: no lexer or no input\n", c.component);
            continue;
        }
        if (QByteArray(c.component) == "syCpp") {
            // A jump to the end of a freshly loaded document must not wait
            // for the whole document to be styled.
            editor.setHighlighter(highlighter);
            editor.setTextBytes(text);
            QApplication::processEvents();
            QElapsedTimer jump;
            jump.start();
            editor.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
            // Paints at once, so styling needed for the newly visible lines falls inside the
            // measured time.
            editor.repaint();
            QApplication::processEvents();
            result("cpp_end_jump_ms", jump.nsecsElapsed() / 1e6, "500");
        }
        const Throughput t = styleWhole(editor, highlighter, text);
        result(c.figure, t.wallMbPerSecond, "report");
        std::printf("  (%s by CPU time: %.3f MB/s)\n", c.figure, t.cpuMbPerSecond);
    }

    // One key in the middle of a fully styled document: the custom lexer
    // must restyle from that line up to what is shown, not to the end.
    THighlighter *custom = module.highlighterByComponent(QStringLiteral("syAWK"));
    if (custom && custom->lexer()) {
        const qint64 middle = editor.byteLength() / 2;
        const int line = int(editor.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, (unsigned long)middle));
        editor.setCaret(line, 0);
        editor.ensureLineVisible(line);
        QApplication::processEvents();
        // Styles everything first, so that an end of styling short of the document afterwards can
        // only come from the edit.
        editor.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
        QElapsedTimer timer;
        timer.start();
        const std::clock_t cpuStart = std::clock();
        editor.replaceSelectionBytes("x");
        editor.repaint();
        const double keyMs = timer.nsecsElapsed() / 1e6;
        const double keyCpuMs = double(std::clock() - cpuStart) * 1000.0 / CLOCKS_PER_SEC;
        // Read before idle time: what the key itself made the lexer style.
        const qint64 endStyled = qint64(editor.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED));
        // Counted from the middle byte, not the line start: a middle of 50,000,000 and an end of
        // 50,004,000 report 4.000. An end before the middle counts as 0.
        const qint64 restyled = qMax<qint64>(0, endStyled - middle);
        result("custom_key_ms", keyMs, "5");
        std::printf("  (custom_key_ms by CPU time: %.3f ms)\n", keyCpuMs);
        result("custom_restyled_kb_per_key", restyled / 1000.0, "report");
        result("custom_incremental", endStyled < editor.byteLength() ? 1 : 0, "1");
    }
    return 0;
}
