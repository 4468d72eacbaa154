// A folder of many files until the first screen of names shows in the file
// manager pane of an offscreen main window, and the longest stall of the
// event loop while the list fills.
//
//   bench_filemanager [files=100000]

#include "zp_featuretabs.h"
#include "zp_filecmds.h"
#include "zp_filelist.h"
#include "zp_fmancmds.h"
#include "zp_fman.h"
#include "zp_main.h"
#include "zp_syn.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    // The platform and the folders are set before the QApplication exists, because its constructor
    // picks the platform plugin. The temporary home keeps the benchmark off the user's own
    // settings.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    QApplication app(argc, argv);
    // Text that is no number gives 0 from atoi, which the lower bound turns into a folder of one
    // file.
    const int files = argc > 1 ? std::max(1, atoi(argv[1])) : 100000;

    QTemporaryDir dir;
    const QByteArray base = QFile::encodeName(dir.path());
    for (int i = 0; i < files; ++i) {
        const QByteArray name = base + "/datei_" + QByteArray::number(i) + ".txt";
        // The files stay empty, since only their names matter here. One that cannot be created is
        // skipped and shows up at the end as a row count that differs from files.
        const int fd = ::open(name.constData(), O_CREAT | O_WRONLY, 0644);
        if (fd >= 0)
            ::close(fd);
    }

    TdmEditModule editModule;
    TwZevrinPadMain window;
    editModule.setIniFile(&window.IniFile());
    TFileCommands fileCommands(window);
    TFeatureTabs featureTabs(window, fileCommands);
    TFileManagerCommands manager(window, fileCommands, featureTabs);
    window.resize(1000, 800);
    window.show();
    TfrFileManager *pane = manager.Pane();
    pane->SetTreeHeight(150);
    for (int i = 0; i < 20; ++i)
        app.processEvents();

    QAbstractItemView *list = pane->FileList();
    // sizeHintForRow returns -1 while the list has no row, so 16 pixels stand in. A viewport 400
    // pixels high then counts as 25 rows.
    const int rowHeight = std::max(1, list->sizeHintForRow(0) > 0 ? list->sizeHintForRow(0) : 16);
    const int screenRows = std::max(1, list->viewport()->height() / rowHeight);

    qint64 maxGap = 0;
    QElapsedTimer sinceTurn;
    QTimer ticker;
    // An interval of 0 fires on every turn of the event loop, so the time between two timeouts is
    // how long the loop was held up.
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        maxGap = std::max(maxGap, sinceTurn.elapsed());
        sinceTurn.restart();
    });

    QElapsedTimer clock;
    double firstScreen = -1;
    bool complete = false;
    QObject::connect(pane->ListModel(), &TFileListModel::listingComplete, [&] { complete = true; });
    clock.start();
    sinceTurn.start();
    ticker.start();
    pane->BrowseTo(dir.path());
    while (!complete && clock.elapsed() < 60000) {
        app.processEvents(QEventLoop::AllEvents, 5);
        // A folder with fewer files than fit on the screen counts as shown once all its names are
        // there. repaint() paints at once, so the figure includes the drawing.
        if (firstScreen < 0 && pane->ListModel()->rowCount() >= std::min(screenRows, files)) {
            list->viewport()->repaint();
            firstScreen = clock.elapsed() / 1000.0;
        }
    }
    const double all = clock.elapsed() / 1000.0;
    // A few more turns: the tree and the view settle after the last slice.
    QElapsedTimer settle;
    // The ticker still runs during these 300 ms, so a stall while settling also counts towards
    // maxGap.
    settle.start();
    while (settle.elapsed() < 300)
        app.processEvents(QEventLoop::AllEvents, 5);
    ticker.stop();
    const int rows = pane->ListModel()->rowCount();
    std::printf("listed %d of %d files, first screen (%d rows) %.3f s, all %.3f s\n", rows, files, screenRows,
                firstScreen, all);
    std::printf("RESULT bench_filemanager list100k_s=%.3f goal=1\n", firstScreen);
    std::printf("RESULT bench_filemanager list100k_max_gap_ms=%lld goal=100\n", static_cast<long long>(maxGap));
    return rows == files ? 0 : 1;
}
