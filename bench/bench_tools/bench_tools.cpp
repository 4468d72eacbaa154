// A console tool that prints 100 MB into "Mitteilungen" of the offscreen
// main window: the longest stall of the event loop while it runs and its
// output is entered, and whether the list holds the last lines.

#include "zp_program.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    // Qt reads the platform and the home and config folders from the environment, so these are set
    // before QApplication exists. The temporary home keeps the run apart from the user's own
    // settings.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    QApplication app(argc, argv);
    const qint64 megabytes = argc > 1 ? std::max(1, atoi(argv[1])) : 100;

    const QString cat = QStandardPaths::findExecutable(QStringLiteral("cat"));
    if (cat.isEmpty()) {
        std::printf("cat not found\n");
        return 1;
    }
    QTemporaryDir dir;
    const QString output = dir.filePath(QStringLiteral("flood.txt"));
    qint64 lines = 0;
    {
        // The inner scope closes the file, and so flushes it, before the tool reads it.
        QFile file(output);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        QByteArray block;
        while (file.size() + block.size() < megabytes * 1024 * 1024) {
            block += "\tZeile " + QByteArray::number(lines++) + ": die Ausgabe eines Werkzeuges mit etwas Text  \n";
            if (block.size() > (1 << 20)) {
                file.write(block);
                block.clear();
            }
        }
        file.write(block);
    }

    TZevrinProgram program;
    program.Window().resize(1000, 800);
    program.Window().show();
    for (int i = 0; i < 20; ++i)
        app.processEvents();

    TEditorTool tool;
    tool.Console = true;
    tool.CaptureOutput = true;
    tool.CommandLines = QStringList{cat + QStringLiteral(" %f")};

    qint64 maxGap = 0;
    qint64 maxGapAt = 0;
    QElapsedTimer clock;
    QElapsedTimer sinceTurn;
    QTimer ticker;
    ticker.setInterval(0);
    // With an interval of 0 the timer fires on each turn of the event loop, so the time since the
    // last tick is how long the loop stood still. maxGapAt is set first, while maxGap still holds
    // the old record.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (sinceTurn.elapsed() > maxGap)
            maxGapAt = clock.elapsed();
        maxGap = std::max(maxGap, sinceTurn.elapsed());
        sinceTurn.restart();
    });
    clock.start();
    sinceTurn.start();
    ticker.start();
    // The ticker gets its turns only while RunTool itself runs the event loop, and the list is
    // read right after the call returns.
    program.Projects().RunTool(tool, output);
    ticker.stop();
    const double seconds = clock.elapsed() / 1000.0;

    const QStringList shown = program.Window().messages();
    // The expected text has two blanks in place of the tab and no trailing blanks. The counter was
    // raised after its last use, hence lines - 1.
    const QString expectedLast = QStringLiteral("  Zeile %1: die Ausgabe eines Werkzeuges mit etwas Text").arg(lines - 1);
    const bool ok = shown.size() == 100000 && shown.size() >= 2 && shown.at(shown.size() - 1) == expectedLast;
    std::printf("%lld MB, %lld lines in %.2f s; list holds %lld lines, last \"%s\"\n", megabytes,
                static_cast<long long>(lines), seconds, static_cast<long long>(shown.size()),
                shown.isEmpty() ? "" : shown.last().toUtf8().constData());
    std::printf("longest stall ends %.2f s after the start\n", maxGapAt / 1000.0);
    std::printf("RESULT bench_tools flood100mb_max_gap_ms=%lld goal=100\n", static_cast<long long>(maxGap));
    // The exit code depends on the list alone; a gap above the goal does not fail the run.
    return ok ? 0 : 1;
}
