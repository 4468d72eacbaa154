// The side panels under load, in a main window offscreen.
//
// filepanel100k_s: 100,000 found files go from a find-in-files tab to the
// file collection panel through its "Dateiablage" command, until the panel
// has painted its first screen.
// clip2000_scroll_ms: a clipboard history of 2,000 multi-line entries is
// scrolled page by page from top to bottom; the mean time per painted page.
//
// Usage: bench_panels [files=100000] [entries=2000]

#include "found_files_model.h"
#include "zl_modal.h"
#include "zl_msgbx.h"
#include "zp_clipbrd.h"
#include "zp_featuretabs.h"
#include "zp_ffind.h"
#include "zp_filecmds.h"
#include "zp_fpanl.h"
#include "zp_main.h"
#include "zp_sidepanels.h"
#include "zp_syn.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QListView>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeView>

#include <cstdio>
#include <memory>

namespace {

// Returns the seconds from triggering the copy command to the painted panel, or -1 if the panel
// ends up with a different number of entries than were found. Building the found list happens
// before the clock starts.
double fillFilePanel(TwZevrinPadMain &window, TFeatureTabs &tabs, TSidePanels &panels, const QString &root,
                     int count)
{
    tabs.NewFindFileTab(root, 0);
    auto *finder = window.findChild<zv::findfiles::TfrFileFinder *>();
    zv::findfiles::FoundFilesModel *found = finder->FoundFiles();
    for (int i = 0; i < count; ++i) {
        zv::findfiles::TFileDetails details;
        // 1,000 folders of 100 files, arriving in the engine's walk order.
        details.Location = QDir::toNativeSeparators(root + QStringLiteral("/ordner%1/").arg(i / 100, 4, 10, QLatin1Char('0')));
        // Stepping by the prime 7919 makes the names arrive out of order while keeping them
        // distinct for the default count: 0, 7919, 15838, and at i = 13 it wraps, 102947 % 100000
        // = 2947.
        details.Name = QStringLiteral("Datei_%1.txt").arg((i * 7919) % count, 6, 10, QLatin1Char('0'));
        details.Size = i;
        found->Append(details);
    }
    found->Flush();
    QAction *copy = finder->findChild<QAction *>(QStringLiteral("acCopyToFilePanel"));
    // A disabled QAction ignores trigger(), which would leave the panel empty.
    copy->setEnabled(true);
    QApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    copy->trigger();
    QTreeView *view = panels.FilePanel()->View();
    // repaint() paints at once, so the first screen falls inside the measured time; update() would
    // only schedule it.
    view->viewport()->repaint();
    QApplication::processEvents();
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (panels.FilePanel()->List().Count() != count) {
        std::fprintf(stderr, "bench_panels: %d entries in the panel, expected %d\n",
                     panels.FilePanel()->List().Count(), count);
        return -1;
    }
    return seconds;
}

// Returns the mean milliseconds per page step, or -1 if the list is hidden or has nothing to
// scroll.
double scrollClipboard(TwZevrinPadMain &window, TSidePanels &panels, int entries)
{
    TfrClipboard &page = *panels.Clipboard();
    page.SetMonitoring(true);
    window.ShowFileManagerPanel(window.Page(QStringLiteral("tsClipboard")));
    for (int i = 0; i < entries; ++i) {
        QString text;
        // Entries cycle through 1 to 9 lines: entry 0 has one, entry 8 has nine, entry 9 has one
        // again.
        const int lines = 1 + i % 9;
        for (int l = 0; l < lines; ++l)
            text += QStringLiteral("Eintrag %1, Zeile %2: void f(int x) { return g(x) * %3; }\n").arg(i).arg(l).arg(l);
        page.History().Add(text);
    }
    QListView *list = page.List();
    QApplication::processEvents();
    // Qt skips repaint() on a hidden widget, so the loop below would time scrolling without any
    // painting.
    if (!list->isVisible()) {
        std::fprintf(stderr, "bench_panels: the clipboard history is not shown\n");
        return -1;
    }
    list->viewport()->repaint();
    QScrollBar *bar = list->verticalScrollBar();
    bar->setValue(0);
    QApplication::processEvents();
    int pages = 0;
    QElapsedTimer timer;
    timer.start();
    // setValue() clamps to the maximum, so the loop ends exactly at the bottom and the last step
    // may be shorter: with maximum 1000 and page step 300 it visits 300, 600, 900, 1000, four
    // pages.
    while (bar->value() < bar->maximum()) {
        bar->setValue(bar->value() + bar->pageStep());
        list->viewport()->repaint();
        ++pages;
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    std::printf("clipboard history: %d pages of %d px, %d entries\n", pages, list->viewport()->height(),
                page.History().Count());
    return pages ? ms / pages : -1;
}

} // namespace

int main(int argc, char **argv)
{
    // Must be set before QApplication is constructed, which picks the platform plugin; a value
    // given from outside is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    const int files = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int entries = argc > 2 ? std::atoi(argv[2]) : 2000;
    setDialogAnswerer([](QDialog &) { return int(mrOk); });

    QTemporaryDir root;
    TdmEditModule module;
    auto window = std::make_unique<TwZevrinPadMain>();
    module.setIniFile(&window->IniFile());
    // These three take references to the window and are declared after it, so they are destroyed
    // before it.
    TFileCommands commands(*window);
    TFeatureTabs tabs(*window, commands);
    TSidePanels panels(*window, commands);
    window->resize(1200, 900);
    window->show();
    QApplication::processEvents();

    const double fill = fillFilePanel(*window, tabs, panels, root.path(), files);
    const double scroll = scrollClipboard(*window, panels, entries);
    std::printf("RESULT bench_panels filepanel100k_s=%.3f goal=0.5\n", fill);
    std::printf("RESULT bench_panels clip2000_scroll_ms=%.2f goal=16\n", scroll);
    // Only a failed measurement, reported as -1, gives a non-zero exit; missing a printed goal
    // does not.
    return fill < 0 || scroll < 0 ? 1 : 0;
}
