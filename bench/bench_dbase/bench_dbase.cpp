// bench_dbase [records=1000000]
// Generates a dBase III table, opens it the way a user does (LoadFile of the
// main window, offscreen) and measures the time until the grid of the new
// dBase tab has painted its first rows, and the resident memory the open
// table costs per record.

#include "zp_dbase.h"
#include "zp_program.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstdio>

namespace {
qint64 residentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    return 0;
}

void putLe(char *at, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        at[i] = char((value >> (8 * i)) & 0xFF);
}

// NAME C20, NR N8, DATUM D8, BETRAG N10.2, AKTIV L1: 48 bytes a record.
bool writeTable(const QString &path, quint32 records)
{
    struct F { const char *name; char type; int length; int decimals; };
    const F fields[] = {{"NAME", 'C', 20, 0}, {"NR", 'N', 8, 0}, {"DATUM", 'D', 8, 0},
                        {"BETRAG", 'N', 10, 2}, {"AKTIV", 'L', 1, 0}};
    QByteArray header(32, '\0');
    header[0] = 0x03;
    header[29] = 0x02;
    putLe(header.data() + 4, records, 4);
    int recordLength = 1;
    for (const F &f : fields) {
        QByteArray d(32, '\0');
        d.replace(0, int(qstrlen(f.name)), f.name);
        d[11] = f.type;
        d[16] = char(f.length);
        d[17] = char(f.decimals);
        header.append(d);
        recordLength += f.length;
    }
    header.append('\x0D');
    putLe(header.data() + 8, quint32(header.size()), 2);
    putLe(header.data() + 10, quint32(recordLength), 2);

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(header);
    QByteArray chunk;
    chunk.reserve(recordLength * 4096);
    for (quint32 i = 0; i < records; ++i) {
        char rec[64];
        std::snprintf(rec, sizeof rec, " %-20s%8u%04u%02u%02u%10.2f%c", i % 7 ? "M\x81ller" : "Stra\xE1" "e",
                      i, 1990 + i % 30, 1 + i % 12, 1 + i % 28, (i % 100000) / 7.0, i % 2 ? 'T' : 'F');
        chunk.append(rec, recordLength);
        if (chunk.size() >= recordLength * 4096) {
            file.write(chunk);
            chunk.clear();
        }
    }
    file.write(chunk);
    file.write("\x1A", 1);
    return file.error() == QFile::NoError;
}

// Opens the table through the window and waits until its grid has painted.
double openUntilPainted(TZevrinProgram &program, const QString &path)
{
    struct PaintSpy : QObject
    {
        bool painted = false;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Paint && watched->objectName() == QLatin1String("qt_scrollarea_viewport")
                && watched->parent() && watched->parent()->objectName() == QLatin1String("grTable"))
                painted = true;
            return false;
        }
    } spy;
    qApp->installEventFilter(&spy);
    QElapsedTimer timer;
    timer.start();
    program.Files().LoadFile(path, false);
    auto *sheet = qobject_cast<TdBaseTabSheet *>(program.Files().CurrentSheet());
    if (!sheet || !sheet->Frame()->errorText().isEmpty()) {
        std::fprintf(stderr, "open failed: %s\n", sheet ? qPrintable(sheet->Frame()->errorText()) : "no dBase tab");
        return -1;
    }
    while (!spy.painted)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const double seconds = timer.nsecsElapsed() / 1e9;
    qApp->removeEventFilter(&spy);
    return seconds;
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    qputenv("HOME", dir.filePath(QStringLiteral("home")).toUtf8());
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("home/.config")).toUtf8());
    QApplication app(argc, argv);
    const quint32 records = argc > 1 ? QByteArray(argv[1]).toUInt() : 1000000;
    const QString big = dir.filePath(QStringLiteral("big.dbf"));
    const QString small = dir.filePath(QStringLiteral("small.dbf"));
    if (!writeTable(big, records) || !writeTable(small, 1000)) {
        std::fprintf(stderr, "cannot write the tables\n");
        return 1;
    }

    auto program = std::make_unique<TZevrinProgram>();
    program->Window().resize(1300, 850);
    program->Window().show();
    QCoreApplication::processEvents();
    // A user has seen a table before: the grid's fonts and styles are loaded
    // by a first, small table, then its tab is closed.
    if (openUntilPainted(*program, small) < 0)
        return 1;
    program->Window().Action(QStringLiteral("acFileClose"))->trigger();
    QCoreApplication::processEvents();

    const qint64 before = residentBytes();
    const double seconds = openUntilPainted(*program, big);
    if (seconds < 0)
        return 1;
    const qint64 after = residentBytes();
    auto *sheet = qobject_cast<TdBaseTabSheet *>(program->Files().CurrentSheet());
    const qint64 rows = sheet->Frame()->model().rowCount();
    if (rows != qint64(records)) {
        std::fprintf(stderr, "expected %u rows, the grid has %lld\n", records, rows);
        return 1;
    }
    // Scrolling to the end reads only the records shown there.
    sheet->Frame()->grTable->scrollToBottom();
    QCoreApplication::processEvents();
    const qint64 afterScroll = residentBytes();

    std::printf("# %u records of 48 bytes; resident %lld -> %lld bytes (%lld after scrolling to the end)\n", records,
                before, after, afterScroll);
    std::printf("RESULT bench_dbase dbf1m_open_s=%.3f goal=0.5\n", seconds);
    std::printf("RESULT bench_dbase dbf1m_bytes_per_record=%.2f goal=16\n",
                double(qMax<qint64>(0, qMax(after, afterScroll) - before)) / records);
    program.reset();
    return 0;
}
