// Start of the program to a painted main window with every panel built, in
// CPU seconds of the process from its start (wall time printed too).
//
// Usage: bench_start

#include "zp_program.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <memory>

namespace {
double cpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

struct PaintSpy : QObject
{
    QWidget *window = nullptr;
    bool painted = false;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched == window)
            painted = true;
        return false;
    }
};
} // namespace

int main(int argc, char **argv)
{
    QElapsedTimer wall;
    wall.start();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    qputenv("HOME", dir.filePath(QStringLiteral("home")).toUtf8());
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("home/.config")).toUtf8());
    QApplication app(argc, argv);
    auto program = std::make_unique<TZevrinProgram>();
    PaintSpy spy;
    spy.window = &program->Window();
    app.installEventFilter(&spy);
    program->Window().show();
    while (!spy.painted && wall.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const double cpu = cpuSeconds();
    std::printf("start: wall %.3f, cpu %.3f\n", wall.nsecsElapsed() / 1e9, cpu);
    std::printf("RESULT bench_start start_s=%.3f goal=0.2\n", cpu);
    return spy.painted ? 0 : 1;
}
