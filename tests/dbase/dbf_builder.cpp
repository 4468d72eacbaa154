/*
 * Lays out dBase tables and memo files as byte arrays for tests to write to disk or hand to a
 * reader. Table builders start from a zeroed fixed header, add one descriptor per field and a 0x0D
 * terminator, then the records from a shared helper that pads every value to its field length.
 * Where a header stores its own length, that is filled in once the descriptors are in place. Memo
 * builders have to run before the table that refers to them, because the block numbers they append
 * to `blocks` become its memo values.
 */
#include "dbf_builder.h"

#include <QtEndian>

namespace dbftest {

namespace {
// Cuts a long value and fills a short one on the right, so the result has exactly `length` bytes:
// "12" in a field of 4 becomes "12" and two blanks.
QByteArray padded(const QByteArray &value, int length, char pad = ' ')
{
    QByteArray out = value.left(length);
    out.append(QByteArray(length - out.size(), pad));
    return out;
}

// Overwrites bytes in place, lowest first, so `b` must already reach at + bytes: 0x1234 in two
// bytes gives 34 12.
void putLe(QByteArray &b, int at, quint64 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b[at + i] = char((value >> (8 * i)) & 0xFF);
}

void putBe(QByteArray &b, int at, quint64 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b[at + i] = char((value >> (8 * (bytes - 1 - i))) & 0xFF);
}

QByteArray records(const QList<Field> &fields, const QList<Record> &rows)
{
    QByteArray out;
    for (const Record &row : rows) {
        out.append(row.deleted ? '*' : ' ');
        for (int i = 0; i < fields.size(); ++i) {
            // Values missing at the end of a row become blank fields, which keeps every record at
            // full length.
            const QByteArray value = i < row.values.size() ? row.values[i] : QByteArray();
            out.append(padded(value, fields[i].length));
        }
    }
    return out;
}

int recordLength(const QList<Field> &fields)
{
    // Starts at 1 for the deletion flag before the fields: lengths 10 and 5 give 16.
    int sum = 1;
    for (const Field &f : fields)
        sum += f.length;
    return sum;
}
} // namespace

QByteArray le(quint64 value, int bytes)
{
    QByteArray b(bytes, '\0');
    putLe(b, 0, value, bytes);
    return b;
}

QByteArray memoRef(int block)
{
    return QByteArray::number(block).rightJustified(10, ' ');
}

QByteArray build(const Table &t)
{
    const bool vfp = t.version >= 0x30 && t.version <= 0x32;
    QByteArray header(32, '\0');
    header[0] = char(t.version);
    header[1] = 124; // 2024-12-15
    header[2] = 12;
    header[3] = 15;
    putLe(header, 4, t.statedCount.value_or(quint32(t.records.size())), 4);
    header[29] = char(t.language);
    for (const Field &f : t.fields) {
        QByteArray d(32, '\0');
        d.replace(0, qMin<qsizetype>(f.name.size(), 10), f.name.left(10));
        d[11] = f.type;
        d[16] = char(f.length & 0xFF);
        // Character fields keep the high byte of their length where other types have the decimals:
        // length 300 is stored as 44 and 1.
        d[17] = char(f.type == 'C' ? (f.length >> 8) : f.decimals);
        d[18] = char(f.flags);
        header.append(d);
    }
    header.append('\x0D');
    if (vfp)
        header.append(QByteArray(263, '\0'));
    // Needs the complete header: two fields give 32 + 64 + 1 = 97 bytes, or 360 with the backlink
    // area.
    putLe(header, 8, t.headerLength.value_or(quint16(header.size())), 2);
    putLe(header, 10, t.recordLength.value_or(quint16(recordLength(t.fields))), 2);
    QByteArray file = header + records(t.fields, t.records);
    if (t.endOfFileMark)
        file.append('\x1A');
    return file;
}

QByteArray buildDBase2(const QList<Field> &fields, const QList<Record> &rows)
{
    // 8 bytes, 32 descriptors of 16 bytes and the terminator make 521, so at most 32 fields fit.
    QByteArray header(521, '\0');
    header[0] = 0x02;
    putLe(header, 1, quint64(rows.size()), 2);
    header[3] = 12;
    header[4] = 15;
    header[5] = 84;
    putLe(header, 6, quint64(recordLength(fields)), 2);
    int pos = 8;
    // Offset of the field within the record, behind the deletion flag: lengths 6, 4 and 1 give 1,
    // 7 and 11.
    int address = 1;
    for (const Field &f : fields) {
        header.replace(pos, qMin<qsizetype>(f.name.size(), 10), f.name.left(10));
        header[pos + 11] = f.type;
        header[pos + 12] = char(f.length);
        putLe(header, pos + 13, quint64(address), 2);
        header[pos + 15] = char(f.decimals);
        address += f.length;
        pos += 16;
    }
    header[pos] = '\x0D';
    return header + records(fields, rows) + QByteArray(1, '\x1A');
}

QByteArray buildDBase7(const QList<Field> &fields, const QList<Record> &rows)
{
    QByteArray header(68, '\0');
    header[0] = 0x04;
    header[1] = 124;
    header[2] = 12;
    header[3] = 15;
    putLe(header, 4, quint64(rows.size()), 4);
    for (const Field &f : fields) {
        QByteArray d(48, '\0');
        d.replace(0, qMin<qsizetype>(f.name.size(), 31), f.name.left(31));
        d[32] = f.type;
        d[33] = char(f.length);
        d[34] = char(f.decimals);
        header.append(d);
    }
    header.append('\x0D');
    putLe(header, 8, quint64(header.size()), 2);
    putLe(header, 10, quint64(recordLength(fields)), 2);
    return header + records(fields, rows) + QByteArray(1, '\x1A');
}

QByteArray buildDbt3(const QList<QByteArray> &texts, QList<int> *blocks)
{
    QByteArray file(512, '\0');
    for (const QByteArray &text : texts) {
        // The header fills block 0, so the first text is block 1.
        blocks->append(int(file.size() / 512));
        QByteArray data = text + QByteArray("\x1A\x1A");
        data.append(QByteArray((512 - data.size() % 512) % 512, '\0'));
        file.append(data);
    }
    putLe(file, 0, quint64(file.size() / 512), 4);
    return file;
}

QByteArray buildDbt4(const QList<QByteArray> &texts, int blockSize, QList<int> *blocks)
{
    // The header takes at least one whole block: with blocks of 1024 bytes the first text is block
    // 1, with 64 it is block 8.
    QByteArray file(qMax(512, blockSize), '\0');
    putLe(file, 20, quint64(blockSize), 2);
    for (const QByteArray &text : texts) {
        blocks->append(int(file.size() / blockSize));
        QByteArray data("\xFF\xFF\x08\x00", 4);
        // The stored length includes the eight bytes of the block header: "kurz" gives 12.
        data.append(le(quint64(text.size() + 8), 4));
        data.append(text);
        data.append(QByteArray((blockSize - data.size() % blockSize) % blockSize, '\0'));
        file.append(data);
    }
    putLe(file, 0, quint64(file.size() / blockSize), 4);
    return file;
}

QByteArray buildFpt(const QList<QByteArray> &texts, int blockSize, QList<int> *blocks)
{
    QByteArray file(512, '\0');
    putBe(file, 6, quint64(blockSize), 2);
    for (const QByteArray &text : texts) {
        // Exact only if blockSize divides the 512-byte header: 64 puts the first text at block 8.
        blocks->append(int(file.size() / blockSize));
        QByteArray data(8, '\0');
        putBe(data, 0, 1, 4);
        // Here the length counts the text alone, unlike in buildDbt4.
        putBe(data, 4, quint64(text.size()), 4);
        data.append(text);
        data.append(QByteArray((blockSize - data.size() % blockSize) % blockSize, '\0'));
        file.append(data);
    }
    putBe(file, 0, quint64(file.size() / blockSize), 4);
    return file;
}

} // namespace dbftest
