// zvfind: the file search engine on the command line. Prints one found path
// per line; exit code 0 when something was found, 1 when nothing matched,
// 2 on a usage error.
#include "DAFindFile.h"
#include "native_path.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

using namespace zv::findfiles;

namespace {

constexpr int kExitFound = 0;
constexpr int kExitNothing = 1;
constexpr int kExitUsage = 2;

const char *const kUsage =
    "Aufruf: zvfind [Optionen] [Ordner ...]\n"
    "Sucht Dateien nach Namen und Inhalt und gibt je Treffer einen Pfad aus.\n"
    "\n"
    "  -n, --name MASKEN     Dateimasken, durch \";\" getrennt (Vorgabe \"*.*\")\n"
    "  -p, --phrase TEXT     Text, der in der Datei vorkommen muss\n"
    "  -i, --ignore-case     Groß-/Kleinschreibung ignorieren\n"
    "  -w, --whole-word      Nur ganze Wörter\n"
    "  -E, --regex           Der Text ist ein regulärer Ausdruck\n"
    "  -r, --recursive       Unterverzeichnisse durchsuchen\n"
    "  -v, --invert          Dateien, die den Text nicht enthalten\n"
    "  -a, --hidden          Versteckte Dateien und Ordner einbeziehen\n"
    "      --sync            Ohne eigenen Such-Thread suchen\n"
    "  -h, --help            Diese Hilfe\n"
    "\n"
    "Ohne Ordner wird das aktuelle Verzeichnis durchsucht. Einem Ordner kann\n"
    "\"<\" (nur dieser Ordner), \">\" (mit allen Unterordnern) oder \"N>\" bzw.\n"
    "\"N-M>\" (Ebenen) vorangestellt werden.\n"
    "Rückgabewert: 0 gefunden, 1 nichts gefunden, 2 Aufruffehler.\n";

// Returns the usage exit code, so a caller can report the problem and leave in a single return
// statement.
int usageError(const QString &message)
{
    std::fprintf(stderr, "zvfind: %s\n", message.toLocal8Bit().constData());
    std::fputs("Weitere Hinweise mit \"zvfind --help\".\n", stderr);
    return kExitUsage;
}

// The defaults describe a plain call: case-sensitive, given folder only, searched on the engine's
// own thread. Empty masks stay empty here; applyFolders puts "*.*" in their place.
struct Options {
    QString masks;
    QString phrase;
    QStringList folders;
    TContentSearchOptions content = csoCaseSensitive;
    bool recursive = false;
    bool hidden = false;
    bool threaded = true;
};

// Returns -1 when the options are complete, otherwise the exit code.
int parseArguments(const QStringList &args, Options &o)
{
    // Argument 0 is the program name, which main puts in front of the converted arguments.
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &a = args.at(i);
        // Takes the next argument as the option's value and moves i onto it, so that the loop does
        // not read it again as an option or folder. The value may itself start with a dash: "-p
        // -x" searches for "-x". With no argument left, i and the target stay as they are.
        const auto value = [&](QString &target) {
            if (i + 1 >= args.size())
                return false;
            target = args.at(++i);
            return true;
        };
        if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
            std::fputs(kUsage, stdout);
            return kExitFound;
        } else if (a == QLatin1String("-n") || a == QLatin1String("--name")) {
            if (!value(o.masks))
                return usageError(QStringLiteral("Option %1 braucht einen Wert.").arg(a));
        } else if (a == QLatin1String("-p") || a == QLatin1String("--phrase")) {
            if (!value(o.phrase))
                return usageError(QStringLiteral("Option %1 braucht einen Wert.").arg(a));
        } else if (a == QLatin1String("-i") || a == QLatin1String("--ignore-case")) {
            // Case sensitivity is set by default, so this option clears its bit, while the other
            // content options add theirs.
            o.content &= ~unsigned(csoCaseSensitive);
        } else if (a == QLatin1String("-w") || a == QLatin1String("--whole-word")) {
            o.content |= csoWholeWord;
        } else if (a == QLatin1String("-E") || a == QLatin1String("--regex")) {
            o.content |= csoRegex;
        } else if (a == QLatin1String("-v") || a == QLatin1String("--invert")) {
            o.content |= csoNegate;
        } else if (a == QLatin1String("-r") || a == QLatin1String("--recursive")) {
            o.recursive = true;
        } else if (a == QLatin1String("-a") || a == QLatin1String("--hidden")) {
            o.hidden = true;
        } else if (a == QLatin1String("--sync")) {
            o.threaded = false;
        } else if (a == QLatin1String("--")) {
            // Everything behind "--" is a folder, which is how a folder whose name starts with a
            // dash can be given.
            o.folders += args.mid(i + 1);
            break;
        } else if (a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            // Short options cannot be joined: "-ri" matches no branch above and ends here. A lone
            // "-" is too short for this test and counts as a folder.
            return usageError(QStringLiteral("Unbekannte Option: %1").arg(a));
        } else {
            o.folders.append(a);
        }
    }
    // -1 lies outside the exit codes 0 to 2, so main can tell "go on" from "leave" by the sign.
    return -1;
}

// Each folder is one Location piece; ";" inside a folder name would split
// it, so such folders go through Paths, which takes one folder per line.
void applyFolders(TFileCriteria &files, const QStringList &folders)
{
    QStringList paths;
    for (const QString &folder : folders) {
        QString f = folder;
        if (!f.endsWith(QLatin1Char('/')))
            f += QLatin1Char('/');
        for (const QString &mask : SplitList(files.FileName().isEmpty() ? QStringLiteral("*.*") : files.FileName()))
            paths.append(f + mask);
    }
    files.SetPaths(paths);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Options o;
    // Folder names keep their bytes also when they are not UTF-8.
    const int early = parseArguments(QStringList{app.arguments().first()} + zv::commandLineArguments(argc, argv), o);
    // Both the help text (0) and a usage error (2) end the program here, before an engine exists.
    if (early >= 0)
        return early;
    if (o.folders.isEmpty())
        o.folders.append(QDir::currentPath());
    // The folders are handed to the engine one per line, so a line break inside a name would turn
    // one folder into two entries.
    for (const QString &f : o.folders) {
        if (f.contains(QLatin1Char('\n')))
            return usageError(QStringLiteral("Ungültiger Ordnername."));
    }

    TFindFile engine;
    TSearchCriteria &c = engine.Criteria();
    // The masks must be set before applyFolders runs, because it reads them back through FileName.
    c.Files().SetFileName(o.masks);
    c.Files().SetSubfolders(o.recursive);
    applyFolders(c.Files(), o.folders);
    c.Content().SetPhrase(o.phrase);
    c.Content().SetOptions(o.content);
    // Phrase and options are both in place by now, so a faulty phrase ends as a usage error before
    // the search starts.
    if (const QString error = c.Content().PhraseError(); !error.isEmpty())
        return usageError(error);
    if (o.hidden)
        c.Attributes().SetHidden(TFileAttributeStatus::fsIgnore);
    engine.SetThreaded(o.threaded);

    // The stream uses this buffer until it is closed, which happens after main has returned, so it
    // must be static. It has to be installed before the first path is written.
    static char outBuf[1 << 16];
    std::setvbuf(stdout, outBuf, _IOFBF, sizeof(outBuf));
    qint64 found = 0;
    engine.OnFileMatch = [&found](TFindFile &, const TFileDetails &d) {
        const QByteArray path = zv::encodePath(d.Location + d.Name);
        std::fwrite(path.constData(), 1, size_t(path.size()), stdout);
        std::fputc('\n', stdout);
        ++found;
    };
    // Ends the event loop entered below. The 0 is only the result of exec, which is not used; the
    // exit code comes from the number of paths found.
    engine.OnSearchFinish = [](TFindFile &) { QCoreApplication::exit(0); };
    engine.Execute();
    // A threaded search can still be running when Execute returns, and the loop keeps the program
    // alive for it. Once the search is over nothing would end the loop, hence the test of Busy.
    if (engine.Threaded() && engine.Busy())
        app.exec();
    // Pushes the buffered paths out before an error message goes to stderr.
    std::fflush(stdout);
    // An engine error is reported but leaves the exit code alone: a search that found three paths
    // and then failed still returns 0.
    if (!engine.LastError().isEmpty())
        std::fprintf(stderr, "zvfind: %s\n", engine.LastError().toLocal8Bit().constData());
    return found > 0 ? kExitFound : kExitNothing;
}
