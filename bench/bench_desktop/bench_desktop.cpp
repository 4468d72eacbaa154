// A stored automatic desktop of many existing files: the start until the
// window has painted and its event loop answers, and the end (closing the
// window and writing the settings) until the program is gone, in wall
// seconds, offscreen. Exits 1 when not every file has its tab or the desktop
// is not written back as it was stored.
//
// Usage: bench_desktop [files=10000]

#include "desktop/desktop_file.h"
#include "zl_ini.h"
#include "zp_main.h"
#include "zp_program.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace {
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

// Carets and bookmarks on some entries, hex view on a few: what a real
// desktop holds and what must come back unchanged.
zv::DesktopLayout makeDesktop(const QString &folder, int files)
{
    zv::DesktopLayout layout;
    for (int i = 0; i < files; ++i) {
        const QString name = QDir(folder).filePath(QStringLiteral("datei%1.txt").arg(i));
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray("eins\nzwei\ndrei\n")) != 15)
            return {};
        zv::DesktopEntry entry;
        entry.fileName = name;
        entry.hex = i % 500 == 3;
        if (!entry.hex) {
            entry.line = 1 + i % 3;
            entry.column = 1 + i % 4;
            if (i % 7 == 0)
                entry.bookmarks = {{1, 2, 1}, {9, 3, 2}};
        }
        layout.entries << entry;
    }
    layout.active = files / 2;
    return layout;
}

bool sameEntries(const zv::DesktopLayout &a, const zv::DesktopLayout &b)
{
    if (a.entries.size() != b.entries.size())
        return false;
    for (qsizetype i = 0; i < a.entries.size(); ++i) {
        zv::DesktopEntry x = a.entries[i];
        zv::DesktopEntry y = b.entries[i];
        x.number = y.number = 0;
        if (!(x == y))
            return false;
    }
    return true;
}
} // namespace

int main(int argc, char **argv)
{
    const int files = argc > 1 ? QByteArray(argv[1]).toInt() : 10000;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("home"));
    const QString data = dir.filePath(QStringLiteral("dateien"));
    QDir().mkpath(home);
    QDir().mkpath(data);
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/.local/share")).toUtf8());
    qputenv("XDG_CACHE_HOME", (home + QStringLiteral("/.cache")).toUtf8());

    QApplication app(argc, argv);
    TZevrinProgram::SetUpApplication();
    const zv::DesktopLayout stored = makeDesktop(data, files);
    if (stored.entries.size() != files) {
        std::fprintf(stderr, "cannot write the files\n");
        return 1;
    }
    {
        TzvIniFile ini(true);
        zv::WriteDesktop(ini, stored);
    }

    QElapsedTimer wall;
    wall.start();
    auto program = std::make_unique<TZevrinProgram>();
    TwZevrinPadMain &window = program->Window();
    PaintSpy spy;
    spy.window = &window;
    app.installEventFilter(&spy);
    window.show();
    window.ProcessParameters({});
    while (!spy.painted && wall.elapsed() < 600000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Usable: painted, and a turn of the event loop comes round.
    bool answered = false;
    QTimer::singleShot(0, &app, [&answered] { answered = true; });
    while (!answered)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const double usable = wall.nsecsElapsed() / 1e9;
    const int tabs = window.pcEditorWidget()->count();

    wall.restart();
    window.close();
    QCoreApplication::processEvents();
    program.reset();
    const double exit = wall.nsecsElapsed() / 1e9;

    TzvIniFile ini(true);
    const zv::DesktopLayout written = zv::ReadDesktop(ini);
    const bool same = sameEntries(written, stored) && written.active == stored.active;
    std::printf("desktop of %d files: %d tabs, start %.3f s, exit %.3f s, written back %s\n", files, tabs, usable,
                exit, same ? "unchanged" : "CHANGED");
    std::printf("RESULT bench_desktop desktop10k_usable_s=%.3f goal=2\n", usable);
    std::printf("RESULT bench_desktop desktop10k_exit_s=%.3f goal=3\n", exit);
    return tabs == files && same ? 0 : 1;
}
