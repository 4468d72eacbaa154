#include "compare_texts.h"

#include "line_keys.h"

bool compareLines(TDiff &diff, const QStringList &lines1, const QStringList &lines2)
{
    TLineKeyTable table;
    const QList<qint32> keys1 = table.keysOf(lines1);
    const QList<qint32> keys2 = table.keysOf(lines2);
    return diff.Execute(keys1.constData(), keys2.constData(), int(keys1.size()), int(keys2.size()));
}

namespace {

QList<qint32> keysOf(TLineKeyTable &table, const TTextFileLines &file)
{
    QList<qint32> keys;
    keys.reserve(file.count());
    for (int i = 0; i < file.count(); ++i)
        keys.append(table.keyOf(file.rawLine(i), file.isUtf8()));
    return keys;
}

} // namespace

bool compareLines(TDiff &diff, const TTextFileLines &file1, const TTextFileLines &file2)
{
    TLineKeyTable table;
    const QList<qint32> keys1 = keysOf(table, file1);
    const QList<qint32> keys2 = keysOf(table, file2);
    return diff.Execute(keys1.constData(), keys2.constData(), int(keys1.size()), int(keys2.size()));
}
