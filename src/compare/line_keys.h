#pragma once
// Exact line keys for the compare: two lines get the same key exactly when
// they are equal once every space and tab is removed and the rest is
// lower-cased. Keys are small dense integers from 0 in order of first
// appearance; one table must key both texts of a comparison.
//
// The normalised lines are kept back to back in one byte pool (ASCII as one
// byte, every other UTF-16 unit as the byte 0x80 and its two bytes, so the
// form is one-to-one) and found through an open-addressing table, so keying
// a large file costs no allocation per line. A hash collision is settled by
// comparing the bytes.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

class TTextFileLines;

class TLineKeyTable
{
public:
    TLineKeyTable();

    // The line without spaces and tabs, lower-cased.
    static QString normalised(QStringView line);

    // Room for this many more lines of this many characters in all, so a
    // large file is keyed without the table growing on the way.
    void reserve(qsizetype lines, qsizetype characters);

    qint32 keyOf(QStringView line);
    // The same key for a line given as UTF-8 (utf8) or Latin-1 bytes.
    qint32 keyOf(QByteArrayView line, bool utf8);
    QList<qint32> keysOf(const QStringList &lines);
    QList<qint32> keysOf(const TTextFileLines &file);
    int size() const { return int(FEntries.size()); }

private:
    struct Entry {
        qsizetype offset;
        qsizetype length;
    };
    // A probe compares the stored hash before it touches the pool.
    struct Slot {
        quint32 hash;
        qint32 key; // -1 when empty
    };

    static void normaliseInto(QStringView line, QString &out);
    // Appends the pool form of the normalised line to out.
    void encodeNormalised(QStringView line, QByteArray &out);
    void encodeNormalised(QByteArrayView line, bool utf8, QByteArray &out);
    qint32 keyOfEncoded(QByteArrayView text, quint32 hash);
    void rehash(size_t slotCount);

    std::vector<char> FPool;
    std::vector<Entry> FEntries;
    std::vector<Slot> FSlots; // size is a power of two, at most half full
    QString FNormalised;
    QByteArray FEncoded;
};
