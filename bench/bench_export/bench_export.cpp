// HTML and RTF export of a highlighted C++ file through the path the
// commands take: the editor holds the text with the C++ highlighter, the
// whole range is styled, read into runs and turned into markup. The one
// styling pass (a command styles the range first) is measured once and
// added to each figure; reading the styles and the exporter are the best
// of three runs.
//
// Usage: bench_export [size_mb=10]

#include "html_export.h"
#include "rtf_export.h"
#include "styled_range.h"
#include "zp_class.h"
#include "zp_syn.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <functional>

namespace {

QByteArray makeCpp(qint64 size)
{
    static const char *const kLines[] = {
        "#include <vector> // containers\n",
        "static int total(const std::vector<int> &values) {\n",
        "    int sum = 0; /* the running sum of \"all\" values */\n",
        "    for (int index = 0; index < int(values.size()); ++index) sum += values[index] * 0x10;\n",
        "    return sum > 100 ? sum : -1; // größer als 100 €\n",
        "}\n",
    };
    QByteArray text;
    text.reserve(size + 128);
    for (qint64 i = 0; text.size() < size; ++i)
        text += kLines[i % 6];
    return text;
}

double bestOf3(const std::function<qsizetype()> &work, qsizetype &outputSize)
{
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer timer;
        timer.start();
        outputSize = work();
        best = qMin(best, timer.nsecsElapsed() / 1e9);
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 10;
    const QByteArray text = makeCpp(megabytes * 1024 * 1024);

    TdmEditModule module;
    TZevrinSynEdit editor;
    editor.setHighlighter(module.HighlighterForFile(QStringLiteral("bench.cpp")));
    editor.setTextBytes(text);

    QElapsedTimer styling;
    styling.start();
    editor.styleRange(0, editor.byteLength());
    const double styleSeconds = styling.nsecsElapsed() / 1e9;

    auto styled = [&] { return zv::StyledRange(editor, 0, editor.byteLength(), module.syGeneral()); };
    qsizetype htmlSize = 0;
    qsizetype rtfSize = 0;
    const double html = bestOf3([&] { return zv::ExportHtml(styled(), false).size(); }, htmlSize);
    const double rtf = bestOf3([&] { return zv::ExportRtf(styled()).size(); }, rtfSize);

    qsizetype runs = 0;
    const double reading = bestOf3([&] { return runs = styled().runs.size(); }, runs);
    std::printf("# %lld MB C++, styling %.3f s, reading styles %.3f s (%lld runs), HTML %lld bytes, RTF %lld bytes\n",
                (long long)megabytes, styleSeconds, reading, (long long)runs, (long long)htmlSize, (long long)rtfSize);
    std::printf("RESULT bench_export export_html_s=%.3f goal=2\n", html + styleSeconds);
    std::printf("RESULT bench_export export_rtf_s=%.3f goal=2\n", rtf + styleSeconds);
    return htmlSize > text.size() && rtfSize > text.size() ? 0 : 1;
}
