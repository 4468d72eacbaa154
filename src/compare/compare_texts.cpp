#include "compare_texts.h"

#include "line_keys.h"

#include <vector>

namespace {

// Keys the second file, which mostly repeats the first: a line whose bytes
// equal those of the first file's line expected at this place takes that
// line's key without a look-up; any other line is looked up and moves the
// expected place to where its key occurs in the first file. Equal bytes in
// the same encoding are equal lines, so the keys stay exact.
QList<qint32> keysAlong(TLineKeyTable &table, const TTextFileLines &file, const TTextFileLines &first,
                        const QList<qint32> &firstKeys)
{
    if (file.isUtf8() != first.isUtf8())
        return table.keysOf(file);
    std::vector<int> placeOfKey(size_t(table.size()), -1);
    for (int i = int(firstKeys.size()) - 1; i >= 0; --i)
        placeOfKey[size_t(firstKeys[i])] = i;

    QList<qint32> keys;
    keys.reserve(file.count());
    int expected = 0;
    for (int j = 0; j < file.count(); ++j) {
        const QByteArrayView line = file.rawLine(j);
        if (expected < first.count() && first.rawLine(expected) == line) {
            keys.append(firstKeys[expected++]);
            continue;
        }
        const qint32 key = table.keyOf(line, file.isUtf8());
        keys.append(key);
        if (size_t(key) < placeOfKey.size() && placeOfKey[size_t(key)] >= 0)
            expected = placeOfKey[size_t(key)] + 1;
    }
    return keys;
}

} // namespace

bool compareLines(TDiff &diff, const QStringList &lines1, const QStringList &lines2)
{
    TLineKeyTable table;
    const QList<qint32> keys1 = table.keysOf(lines1);
    const QList<qint32> keys2 = table.keysOf(lines2);
    return diff.Execute(keys1.constData(), keys2.constData(), int(keys1.size()), int(keys2.size()));
}

bool compareLines(TDiff &diff, const TTextFileLines &file1, const TTextFileLines &file2)
{
    TLineKeyTable table;
    const QList<qint32> keys1 = table.keysOf(file1);
    const QList<qint32> keys2 = keysAlong(table, file2, file1, keys1);
    return diff.Execute(keys1.constData(), keys2.constData(), int(keys1.size()), int(keys2.size()));
}
