// zvdiff FILE1 FILE2: compares two text files line by line with the compare
// tab's engine and line keys (spaces, tabs and letter case ignored).
// Prints the statistics line, then one line per differing record:
//   "-" TAB line1 TAB "-"   TAB text1            deleted from file 1
//   "+" TAB "-"   TAB line2 TAB text2            added in file 2
//   "~" TAB line1 TAB line2 TAB text1 TAB text2  modified
// Line numbers count from 1. Exit status: 0 equal, 1 different, 2 trouble.
#include "Diff.h"
#include "compare_texts.h"
#include "native_path.h"
#include "text_lines.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <new>

namespace {

void writeOut(const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

void writeErr(const QString &text)
{
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

QByteArray utf8Line(const TTextFileLines &file, int index)
{
    return file.isUtf8() ? file.rawLine(index).toByteArray() : file.line(index).toUtf8();
}

QByteArray recordLine(const TCompareRec &rec, const TTextFileLines &file1, const TTextFileLines &file2)
{
    const QByteArray n1 = QByteArray::number(rec.oldIndex1 + 1);
    const QByteArray n2 = QByteArray::number(rec.oldIndex2 + 1);
    switch (rec.Kind) {
    case ckDelete:
        return "-\t" + n1 + "\t-\t" + utf8Line(file1, rec.oldIndex1) + '\n';
    case ckAdd:
        return "+\t-\t" + n2 + '\t' + utf8Line(file2, rec.oldIndex2) + '\n';
    case ckModify:
        return "~\t" + n1 + '\t' + n2 + '\t' + utf8Line(file1, rec.oldIndex1) + '\t'
               + utf8Line(file2, rec.oldIndex2) + '\n';
    case ckNone:
        break;
    }
    return {};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = zv::commandLineArguments(argc, argv);
    if (args.size() != 2) {
        writeErr(QStringLiteral("Aufruf: zvdiff DATEI1 DATEI2"));
        return 2;
    }
    TTextFileLines file1, file2;
    QString error;
    if (!file1.load(args.at(0), &error) || !file2.load(args.at(1), &error)) {
        writeErr(error);
        return 2;
    }

    TDiff diff;
    try {
        if (!compareLines(diff, file1, file2)) {
            writeErr(QStringLiteral("Der Vergleich wurde abgebrochen."));
            return 2;
        }
    } catch (const TDiffError &e) {
        writeErr(QString::fromUtf8(e.what()));
        return 2;
    } catch (const std::bad_alloc &) {
        writeErr(QStringLiteral("Für den Vergleich dieser Dateien reicht der Speicher nicht."));
        return 2;
    }

    const TDiffStats stats = diff.DiffStats();
    QByteArray out = QStringLiteral("Unverändert: %1, hinzugefügt: %2, gelöscht: %3, geändert: %4\n")
                         .arg(stats.matches)
                         .arg(stats.adds)
                         .arg(stats.deletes)
                         .arg(stats.modifies)
                         .toUtf8();
    for (const TCompareRec &rec : diff.CompareList()) {
        out += recordLine(rec, file1, file2);
        if (out.size() > (1 << 20)) {
            writeOut(out);
            out.clear();
        }
    }
    writeOut(out);
    std::fflush(stdout);
    return stats.adds + stats.deletes + stats.modifies == 0 ? 0 : 1;
}
