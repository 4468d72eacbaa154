#pragma once
// Exact line keys for the compare: two lines get the same key exactly when
// they are equal once every space and tab is removed and the rest is
// lower-cased. Keys are small dense integers from 0 in order of first
// appearance; one table must key both texts of a comparison.
//
// The normalised lines are kept back to back in one pool and found through
// an open-addressing table of key numbers, so keying a large file costs no
// allocation per line; a hash collision is settled by comparing the text.
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

class TLineKeyTable
{
public:
    TLineKeyTable();

    // The line without spaces and tabs, lower-cased.
    static QString normalised(QStringView line);

    qint32 keyOf(QStringView line);
    // The same key for a line given as UTF-8 (utf8) or Latin-1 bytes.
    qint32 keyOf(QByteArrayView line, bool utf8);
    QList<qint32> keysOf(const QStringList &lines);
    int size() const { return int(FEntries.size()); }

private:
    struct Entry {
        size_t hash;
        qsizetype offset;
        qsizetype length;
    };

    static void normaliseInto(QStringView line, QString &out);
    qint32 keyOfNormalised(QStringView text);
    bool equals(const Entry &entry, QStringView text) const;
    void grow();

    std::vector<char16_t> FPool;
    std::vector<Entry> FEntries;
    std::vector<qint32> FSlots; // key number or -1; size is a power of two
    QString FScratch;
};
