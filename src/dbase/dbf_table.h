#pragma once
// A read-only reader for dBase tables (II, III, IV, 7, FoxPro, Visual FoxPro)
// with their memo files (.dbt, .fpt).
//
// Invariants:
// - The file is opened read-only and never written; records and memos are
//   read on demand by positioned reads, so opening costs the same for ten
//   records or ten million, and a file shortened by another program while it
//   is open only reads short.
// - Every header value is checked against the real file size before it is
//   used: header length >= 33 and inside the file, every field descriptor
//   inside the header, record length == 1 + sum of the field lengths,
//   recordCount() == min(stated count, whole records that fit), all in 64 bits.
// - Nothing is allocated from a count stated in the file: fields are appended
//   as their descriptors are read, memo texts are bounded by the memo file's
//   real size and by kMemoDisplayLimit.
// - A record index outside [0, recordCount()) or a field index outside
//   fields() reads as empty.

#include "dbf_source.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

namespace zv {
class CodePage;
}

namespace zv::dbase {

class DbfMemoFile;

struct DbfField
{
    QByteArray name; // as stored, without the NUL padding
    char type = 'C';
    quint32 length = 0;
    quint8 decimals = 0;
    quint32 offset = 0; // inside the record; the deletion flag is byte 0
    bool hidden = false; // _NullFlags and other system columns
    int nullBit = -1; // bit in _NullFlags that marks NULL, -1 when not nullable
    int varLengthBit = -1; // bit that marks a short varchar/varbinary value
};

enum class DbfFlavour { DBase2, DBase3, DBase4, DBase7, FoxPro, VisualFoxPro };

class DbfTable
{
public:
    // Memo texts longer than this are cut for display.
    static constexpr qint64 kMemoDisplayLimit = 64 * 1024;

    DbfTable();
    ~DbfTable();
    DbfTable(const DbfTable &) = delete;
    DbfTable &operator=(const DbfTable &) = delete;

    // False with errorText() set when the file is missing, unreadable or not
    // a table this reader accepts. A missing or damaged memo file is not an
    // error: its cells say so.
    bool open(const QString &fileName);
    // The same checks on bytes in memory (no memo file); used by the fuzzer.
    bool openBytes(const QByteArray &bytes);
    // Releases the file and its memo file.
    void close();

    bool isOpen() const { return FOpen; }
    QString errorText() const { return FError; }
    QString fileName() const { return FFileName; }

    quint8 version() const { return FVersion; }
    DbfFlavour flavour() const { return FFlavour; }
    // The code page the table's language byte names: 850 (a DOS code page),
    // 1252 (a Windows code page) or 0 when the byte says nothing.
    int codePageHint() const { return FCodePageHint; }

    qint64 recordCount() const { return FRecordCount; }
    quint32 statedRecordCount() const { return FStatedCount; }
    // The file holds fewer whole records than its header states.
    bool isTruncated() const { return FRecordCount < qint64(FStatedCount); }
    quint32 recordLength() const { return FRecordLength; }
    qint64 headerLength() const { return FHeaderLength; }

    const QList<DbfField> &fields() const { return FFields; }
    // Indexes into fields() of the fields a user sees, in table order.
    const QList<int> &visibleFields() const { return FVisible; }
    bool hasMemoFields() const;
    // The memo file in use; empty when none was found.
    QString memoFileName() const;

    bool isDeleted(qint64 record) const;
    // The field's bytes exactly as stored (empty when out of range).
    QByteArray rawField(qint64 record, int field) const;
    // The value as a user reads it; `codePage` decodes character and memo data.
    QString displayText(qint64 record, int field, const zv::CodePage &codePage) const;
    // True for fields whose values read best right-aligned.
    static bool isNumericType(char type, DbfFlavour flavour);

private:
    bool parse();
    bool parseDBase2();
    bool parseStandard(int descriptorStart, int descriptorSize);
    void assignNullBits();
    bool fail(const QString &message);
    void openMemoFile();
    QByteArray record(qint64 index) const;
    bool isNull(const QByteArray &rec, const DbfField &field) const;
    QString memoText(const QByteArray &raw, const DbfField &field, const zv::CodePage &codePage) const;

    ByteSource FSource;
    std::unique_ptr<DbfMemoFile> FMemo;
    QString FFileName;
    QString FError;
    bool FOpen = false;
    quint8 FVersion = 0;
    DbfFlavour FFlavour = DbfFlavour::DBase3;
    int FCodePageHint = 0;
    qint64 FHeaderLength = 0;
    quint32 FRecordLength = 0;
    quint32 FStatedCount = 0;
    qint64 FRecordCount = 0;
    int FNullFlagsField = -1;
    QList<DbfField> FFields;
    QList<int> FVisible;
};

} // namespace zv::dbase
