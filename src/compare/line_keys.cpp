/*
 * Turns lines into integer keys. A line is normalised and encoded into FEncoded, hashed, and
 * passed to keyOfEncoded, which returns the key of an equal stored line or stores the bytes under
 * the next number. Byte lines go through QString only when they hold a non-ASCII byte. FNormalised
 * and FEncoded are scratch buffers reused between calls, so one table must not be used by two
 * threads at once.
 */
#include "line_keys.h"

#include "text_lines.h"

#include <algorithm>
#include <cstring>

namespace {

// A fast multiplicative hash over 8-byte words; its quality only affects
// speed, as equal hashes are always confirmed byte by byte.
quint32 hashBytes(const char *p, size_t n)
{
    // Mixing in the length gives texts that differ only in trailing zero bytes different starting
    // states, although the tail is padded with zeros.
    quint64 h = 0x9E3779B97F4A7C15ULL ^ n;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 0xBF58476D1CE4E5B9ULL;
        h ^= h >> 29;
    }
    // The last 0 to 7 bytes go into a zeroed word: of 11 bytes the loop takes 8 and the tail 3.
    quint64 tail = 0;
    std::memcpy(&tail, p + i, n - i);
    h = (h ^ tail) * 0x94D049BB133111EBULL;
    // Only the low 32 bits are returned, so the high half is folded into them first.
    h ^= h >> 32;
    return quint32(h);
}

} // namespace

// The slot count starts as a power of two and only ever doubles, which lets hash & (size - 1)
// stand in for a modulo. Empty slots need -1 because 0 is a real key.
TLineKeyTable::TLineKeyTable() : FSlots(1024, Slot{0, -1}) {}

void TLineKeyTable::reserve(qsizetype lines, qsizetype characters)
{
    FEntries.reserve(FEntries.size() + size_t(lines));
    FPool.reserve(FPool.size() + size_t(characters));
    // Slots are sized from the entry capacity, so filling that capacity never triggers a rehash in
    // keyOfEncoded. A capacity of 3000 entries asks for 6000 slots and gets 8192.
    size_t wanted = FSlots.size();
    while (wanted < 2 * FEntries.capacity())
        wanted *= 2;
    if (wanted != FSlots.size())
        rehash(wanted);
}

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
    // Sized for the longest case and cut to n afterwards. The line must not be a view of out,
    // which is overwritten while the line is read.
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

void TLineKeyTable::encodeNormalised(QStringView line, QByteArray &out)
{
    normaliseInto(line, FNormalised);
    qsizetype n = out.size();
    // Three bytes per unit is the worst case, measured after lower-casing because that can change
    // the length. U+00E4 becomes 80 00 E4.
    out.resize(n + FNormalised.size() * 3);
    char *dst = out.data();
    for (const QChar c : std::as_const(FNormalised)) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            dst[n++] = char(u);
        } else {
            dst[n++] = char(0x80);
            dst[n++] = char(u >> 8);
            dst[n++] = char(u & 0xFF);
        }
    }
    out.resize(n);
}

// An ASCII line is normalised straight from its bytes; any other is decoded
// first, so both routes give the key of the decoded line.
void TLineKeyTable::encodeNormalised(QByteArrayView line, bool utf8, QByteArray &out)
{
    const qsizetype start = out.size();
    out.resize(start + line.size());
    char *dst = out.data() + start;
    qsizetype n = 0;
    for (const char byte : line) {
        const uchar u = uchar(byte);
        if (u >= 0x80) {
            // Drops what this line has written so far but keeps the earlier lines of the batch,
            // then encodes the whole line again from its decoded form. The resize can invalidate
            // dst, so nothing may be written through it afterwards.
            out.resize(start);
            encodeNormalised(utf8 ? QString::fromUtf8(line) : QString::fromLatin1(line), out);
            return;
        }
        if (u == ' ' || u == '\t')
            continue;
        dst[n++] = char(u >= 'A' && u <= 'Z' ? u + 32 : u);
    }
    out.resize(start + n);
}

qint32 TLineKeyTable::keyOf(QStringView line)
{
    // Unlike clear, resize(0) keeps the buffer for the next line.
    FEncoded.resize(0);
    encodeNormalised(line, FEncoded);
    return keyOfEncoded(FEncoded, hashBytes(FEncoded.constData(), size_t(FEncoded.size())));
}

qint32 TLineKeyTable::keyOf(QByteArrayView line, bool utf8)
{
    FEncoded.resize(0);
    encodeNormalised(line, utf8, FEncoded);
    return keyOfEncoded(FEncoded, hashBytes(FEncoded.constData(), size_t(FEncoded.size())));
}

// Lines are taken in small batches whose table slots are fetched ahead, so
// the cache misses of a large table overlap instead of following each other.
QList<qint32> TLineKeyTable::keysOf(const TTextFileLines &file)
{
    constexpr int kBatch = 16;
    QList<qint32> keys;
    keys.reserve(file.count());
    // Raw bytes are only an estimate of the pool size: a Latin-1 letter above 0x7F takes three
    // pool bytes, and the pool then grows as needed.
    reserve(file.count(), file.byteCount());
    qsizetype ends[kBatch];
    quint32 hashes[kBatch];
    for (int base = 0; base < file.count(); base += kBatch) {
        const int n = std::min(kBatch, file.count() - base);
        FEncoded.resize(0);
        for (int i = 0; i < n; ++i) {
            encodeNormalised(file.rawLine(base + i), file.isUtf8(), FEncoded);
            // Offsets are kept rather than pointers, since FEncoded may move while later lines are
            // appended.
            ends[i] = FEncoded.size();
        }
        // This mask serves only the prefetch. If the table grows during the look-ups below, the
        // full hashes stay valid and keyOfEncoded takes a fresh mask.
        const size_t mask = FSlots.size() - 1;
        for (int i = 0; i < n; ++i) {
            const qsizetype start = i ? ends[i - 1] : 0;
            hashes[i] = hashBytes(FEncoded.constData() + start, size_t(ends[i] - start));
            __builtin_prefetch(&FSlots[hashes[i] & mask]);
        }
        for (int i = 0; i < n; ++i) {
            const qsizetype start = i ? ends[i - 1] : 0;
            keys.append(keyOfEncoded(QByteArrayView(FEncoded).sliced(start, ends[i] - start), hashes[i]));
        }
    }
    return keys;
}

// Linear probing ends at a match or at the first empty slot, which then takes the new line. The
// loop ends because at least half the slots are empty. The text must not point into FPool, as the
// insert may move the pool.
qint32 TLineKeyTable::keyOfEncoded(QByteArrayView text, quint32 hash)
{
    const size_t mask = FSlots.size() - 1;
    size_t at = hash & mask;
    for (; FSlots[at].key >= 0; at = (at + 1) & mask) {
        if (FSlots[at].hash != hash)
            continue;
        const Entry &entry = FEntries[size_t(FSlots[at].key)];
        // An empty line has no bytes to compare (and may have no buffer).
        if (entry.length == text.size()
            && (text.isEmpty() || std::memcmp(FPool.data() + entry.offset, text.data(), size_t(text.size())) == 0))
            return FSlots[at].key;
    }
    const qint32 key = qint32(FEntries.size());
    FEntries.push_back({qsizetype(FPool.size()), text.size()});
    FPool.insert(FPool.end(), text.begin(), text.end());
    FSlots[at] = {hash, key};
    // Growing after the insert keeps the table at most half full: in 1024 slots the 513th entry
    // causes the doubling. The slot index is stale afterwards, but the key is not.
    if (FEntries.size() * 2 > FSlots.size())
        rehash(FSlots.size() * 2);
    return key;
}

// Stored hashes are enough to place the slots again, and as their keys are distinct no bytes are
// compared. slotCount must be a power of two larger than the number of keys, or the probe could
// miss slots or never end.
void TLineKeyTable::rehash(size_t slotCount)
{
    std::vector<Slot> table(slotCount, Slot{0, -1});
    const size_t mask = slotCount - 1;
    for (const Slot &slot : FSlots) {
        if (slot.key < 0)
            continue;
        size_t at = slot.hash & mask;
        while (table[at].key >= 0)
            at = (at + 1) & mask;
        table[at] = slot;
    }
    FSlots.swap(table);
}

// Returns one key per line in input order; in a new table "a b", "AB" and "c" give 0, 0 and 1.
QList<qint32> TLineKeyTable::keysOf(const QStringList &lines)
{
    QList<qint32> keys;
    keys.reserve(lines.size());
    qsizetype characters = 0;
    for (const QString &line : lines)
        characters += line.size();
    reserve(lines.size(), characters);
    for (const QString &line : lines)
        keys.append(keyOf(line));
    return keys;
}
