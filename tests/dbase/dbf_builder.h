#pragma once
// Builds dBase tables and memo files byte by byte for the tests, so every
// header value can be set right or deliberately wrong.

#include <QByteArray>
#include <QList>

#include <optional>

namespace dbftest {

struct Field
{
    QByteArray name;
    char type = 'C';
    int length = 10;
    int decimals = 0;
    unsigned char flags = 0; // Visual FoxPro field flags
};

struct Record
{
    QList<QByteArray> values; // padded with blanks to the field length
    bool deleted = false;
};

struct Table
{
    unsigned char version = 0x03;
    unsigned char language = 0;
    QList<Field> fields;
    QList<Record> records;
    // Deliberate faults: values written into the header as they are.
    std::optional<quint32> statedCount;
    std::optional<quint16> headerLength;
    std::optional<quint16> recordLength;
    bool endOfFileMark = true;
};

// A table of dBase III/IV/FoxPro layout (32-byte descriptors); Visual
// FoxPro versions (0x30..0x32) get the 263-byte backlink area.
QByteArray build(const Table &table);
// A dBase II table (16-byte descriptors, records at byte 521).
QByteArray buildDBase2(const QList<Field> &fields, const QList<Record> &records);
// A dBase 7 table (48-byte descriptors from byte 68).
QByteArray buildDBase7(const QList<Field> &fields, const QList<Record> &records);

// Memo files: each text goes into its own block(s); block numbers of the
// texts are returned in `blocks`.
QByteArray buildDbt3(const QList<QByteArray> &texts, QList<int> *blocks);
QByteArray buildDbt4(const QList<QByteArray> &texts, int blockSize, QList<int> *blocks);
QByteArray buildFpt(const QList<QByteArray> &texts, int blockSize, QList<int> *blocks);

// A memo reference as dBase writes it: ten digits, right-aligned.
QByteArray memoRef(int block);
// Little-endian integer bytes.
QByteArray le(quint64 value, int bytes);

} // namespace dbftest
