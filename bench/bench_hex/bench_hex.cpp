// Opening a big file directly in the hex view of a text tab, the way the
// hex open command does, then paging through it and jumping around in it.
//
// Usage: bench_hex [size_mb=1024]
// Figures: hex1g_open_s (tab loads the file until the first screen is
// painted), hex_page_ms (the slower of Page Down and a jump to a random
// place, each until painted), hex1g_peak_mb (peak resident memory).

#include "hex_editor.h"
#include "zp_tabs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace {
bool writeInput(const QString &path, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray chunk(4 << 20, Qt::Uninitialized);
    for (int i = 0; i < chunk.size(); ++i)
        chunk[i] = char((i * 31 + (i >> 9)) & 0xFF);
    for (qint64 written = 0; written < size; written += chunk.size()) {
        const qint64 n = std::min<qint64>(chunk.size(), size - written);
        chunk[0] = char(written >> 22); // no two chunks alike
        if (file.write(chunk.constData(), n) != n)
            return false;
    }
    return true;
}

double peakMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const qint64 sizeMb = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1024;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("gross.bin"));
    if (!writeInput(path, sizeMb << 20)) {
        std::fprintf(stderr, "cannot write the input file\n");
        return 2;
    }
    const double baseMb = peakMb();

    QElapsedTimer timer;
    timer.start();
    TEditorTabSheet sheet(nullptr, TEditorSheetHost{});
    sheet.resize(1200, 800);
    sheet.setHexEdit(true);
    if (!sheet.LoadFile(path)) {
        std::fprintf(stderr, "cannot open the input file\n");
        return 2;
    }
    sheet.show();
    THexEditor *hex = sheet.HexEditor();
    // Rendering into an image runs the paint event whether or not the
    // offscreen window is exposed.
    QImage canvas(hex->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    const auto paint = [&] { hex->viewport()->render(&canvas); };
    paint();
    const double openS = timer.nsecsElapsed() / 1e9;

    // Page Down from the start.
    const int pages = 500;
    timer.restart();
    for (int i = 0; i < pages; ++i) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
        QApplication::sendEvent(hex, &key);
        paint();
    }
    const double pageMs = timer.nsecsElapsed() / 1e6 / pages;

    // Jumps to places not read before.
    QRandomGenerator rng(7);
    const int jumps = 300;
    timer.restart();
    for (int i = 0; i < jumps; ++i) {
        hex->setCaretPosition(qint64(rng.generateDouble() * double(hex->dataSize())));
        paint();
    }
    const double jumpMs = timer.nsecsElapsed() / 1e6 / jumps;
    const bool ok = hex->dataSize() == (sizeMb << 20) && !hex->buffer().readFailed();

    std::printf("open %.3f s, page down %.3f ms, random jump %.3f ms, resident before open %.1f MB\n", openS,
                pageMs, jumpMs, baseMb);
    std::printf("RESULT bench_hex hex1g_open_s=%.3f goal=1\n", openS);
    std::printf("RESULT bench_hex hex_page_ms=%.3f goal=5\n", std::max(pageMs, jumpMs));
    std::printf("RESULT bench_hex hex1g_peak_mb=%.1f goal=200\n", peakMb());
    return ok ? 0 : 1;
}
