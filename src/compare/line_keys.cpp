#include "line_keys.h"

#include <QHashFunctions>

#include <algorithm>
#include <cstring>

TLineKeyTable::TLineKeyTable() : FSlots(1024, -1) {}

QString TLineKeyTable::normalised(QStringView line)
{
    QString out;
    normaliseInto(line, out);
    return out;
}

// ASCII is lower-cased in place, which is what nearly every line of source
// text needs; a line with other characters takes Qt's full Unicode mapping.
void TLineKeyTable::normaliseInto(QStringView line, QString &out)
{
    out.resize(line.size());
    QChar *dst = out.data();
    qsizetype n = 0;
    bool ascii = true;
    for (const QChar c : line) {
        const char16_t u = c.unicode();
        if (u == u' ' || u == u'\t')
            continue;
        if (u >= u'A' && u <= u'Z') {
            dst[n++] = QChar(char16_t(u + 32));
        } else {
            ascii = ascii && u < 0x80;
            dst[n++] = c;
        }
    }
    out.resize(n);
    if (!ascii)
        out = std::move(out).toLower();
}

bool TLineKeyTable::equals(const Entry &entry, QStringView text) const
{
    return entry.length == text.size()
           && std::memcmp(FPool.data() + entry.offset, text.utf16(), size_t(text.size()) * sizeof(char16_t)) == 0;
}

qint32 TLineKeyTable::keyOf(QStringView line)
{
    normaliseInto(line, FScratch);
    return keyOfNormalised(FScratch);
}

// An ASCII line is normalised straight from its bytes; any other is decoded
// first, so both routes give the key of the decoded line.
qint32 TLineKeyTable::keyOf(QByteArrayView line, bool utf8)
{
    FScratch.resize(line.size());
    QChar *dst = FScratch.data();
    qsizetype n = 0;
    for (const char byte : line) {
        const uchar u = uchar(byte);
        if (u >= 0x80)
            return keyOf(utf8 ? QString::fromUtf8(line) : QString::fromLatin1(line));
        if (u == ' ' || u == '\t')
            continue;
        dst[n++] = QChar(char16_t(u >= 'A' && u <= 'Z' ? u + 32 : u));
    }
    FScratch.resize(n);
    return keyOfNormalised(FScratch);
}

qint32 TLineKeyTable::keyOfNormalised(QStringView text)
{
    const size_t hash = qHash(text, 0);
    const size_t mask = FSlots.size() - 1;
    size_t slot = hash & mask;
    for (;;) {
        const qint32 key = FSlots[slot];
        if (key < 0)
            break;
        const Entry &entry = FEntries[size_t(key)];
        if (entry.hash == hash && equals(entry, text))
            return key;
        slot = (slot + 1) & mask;
    }
    const qint32 key = qint32(FEntries.size());
    FEntries.push_back({hash, qsizetype(FPool.size()), text.size()});
    FPool.insert(FPool.end(), text.utf16(), text.utf16() + text.size());
    FSlots[slot] = key;
    if (FEntries.size() * 2 > FSlots.size())
        grow();
    return key;
}

void TLineKeyTable::grow()
{
    std::vector<qint32> table(FSlots.size() * 2, -1);
    const size_t mask = table.size() - 1;
    for (size_t key = 0; key < FEntries.size(); ++key) {
        size_t slot = FEntries[key].hash & mask;
        while (table[slot] >= 0)
            slot = (slot + 1) & mask;
        table[slot] = qint32(key);
    }
    FSlots.swap(table);
}

QList<qint32> TLineKeyTable::keysOf(const QStringList &lines)
{
    QList<qint32> keys;
    keys.reserve(lines.size());
    for (const QString &line : lines)
        keys.append(keyOf(line));
    return keys;
}
