/*
 * Parses the header of a dBase, FoxBASE or FoxPro table and turns single fields of its records
 * into display text. open() and openBytes() close the old table, let parse() choose the flavour
 * from the version byte and fill the field list, and set FOpen last; only open() then looks for a
 * memo file. Afterwards displayText() fetches one whole record through record(), cuts the field
 * out of it and formats it by type and flavour. Field offsets, the record length and the NULL bits
 * are worked out once while parsing, and the readers rely on them without further header checks.
 */
#include "dbf_table.h"

#include "codepage.h"
#include "dbf_memo.h"

#include <QDate>
#include <QFileInfo>
#include <QTime>
#include <QtEndian>

#include <cmath>
#include <cstring>

namespace zv::dbase {

namespace {
constexpr int kFileHeaderSize = 32;
constexpr int kMinHeaderLength = 33; // file header + descriptor terminator
constexpr char kTerminator = 0x0D;

// dBase II: a fixed header of 8 bytes, up to 32 descriptors of 16 bytes, the
// terminator; records follow at byte 521.
constexpr int kDBase2FieldStart = 8;
constexpr int kDBase2DescriptorSize = 16;
constexpr int kDBase2MaxFields = 32;
constexpr qint64 kDBase2HeaderLength = 521;

quint16 le16(const QByteArray &b, int at)
{
    return qFromLittleEndian<quint16>(reinterpret_cast<const uchar *>(b.constData()) + at);
}
quint32 le32(const QByteArray &b, int at)
{
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar *>(b.constData()) + at);
}

// The name ends at the first NUL, as whatever follows it in the descriptor is not part of the
// name. Blanks around the rest go as well, so a name made of blanks comes out empty.
QByteArray fieldName(const QByteArray &descriptor, int length)
{
    QByteArray name = descriptor.left(length);
    const qsizetype nul = name.indexOf('\0');
    if (nul >= 0)
        name.truncate(nul);
    return name.trimmed();
}

// The language byte names the code page the table was written in.
int codePageFromLanguageByte(uchar id)
{
    // Only two pages are told apart: 437 is folded into 850. A result of 0 means that the byte
    // gives no hint.
    switch (id) {
    case 0x01: // 437 US
    case 0x02: // 850 international
    case 0x08: case 0x09: case 0x0A: case 0x0B: case 0x0D: case 0x0E: case 0x0F:
    case 0x10: case 0x11: case 0x12: case 0x13: case 0x14: case 0x15: case 0x16:
    case 0x17: case 0x18: case 0x19: case 0x1A: case 0x1B: case 0x1C: case 0x1D:
    case 0x1F: case 0x22: case 0x23: case 0x24: case 0x25: case 0x26: case 0x37:
    case 0x40: case 0x64: case 0x65: case 0x66: case 0x67: case 0x68: case 0x69:
    case 0x6A: case 0x6B: case 0x6C:
        return 850;
    case 0x03: // 1252 Windows ANSI
    case 0x57: case 0x58: case 0x59:
    case 0xC8: case 0xC9: case 0xCA: case 0xCB:
        return 1252;
    default:
        return 0;
    }
}

QString trimmedAscii(const QByteArray &raw)
{
    return QString::fromLatin1(raw).trimmed();
}

// Drops the blanks and NULs that pad a field on the right, but keeps leading blanks, which may
// belong to the text. The padding goes before decoding, while it is still plain bytes.
QString decodeRight(const QByteArray &raw, const zv::CodePage &codePage)
{
    qsizetype end = raw.size();
    while (end > 0 && (raw[end - 1] == ' ' || raw[end - 1] == '\0'))
        --end;
    return codePage.decode(QByteArrayView(raw.constData(), end));
}

QString formatDate(const QByteArray &raw)
{
    const QString text = trimmedAscii(raw);
    if (text.isEmpty())
        return {};
    const QDate date = QDate::fromString(text, QStringLiteral("yyyyMMdd"));
    // Digits that form no calendar date are shown as stored: "20240131" gives 31.01.2024, but
    // "20240231" stays as it is, so the user sees what the file holds.
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : text;
}

QString formatJulianDateTime(qint64 julianDay, qint64 msecs)
{
    // Both parts zero stand for an empty field, not for a date.
    if (julianDay == 0 && msecs == 0)
        return {};
    const QDate date = QDate::fromJulianDay(julianDay);
    // A day has 86400000 milliseconds, so the time must stay below that; day 2451545 with 43200000
    // gives 01.01.2000 12:00:00.
    if (!date.isValid() || msecs < 0 || msecs >= 86400000)
        return QStringLiteral("?");
    const QTime time = QTime::fromMSecsSinceStartOfDay(int(msecs));
    return date.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char(' ')
           + time.toString(QStringLiteral("HH:mm:ss"));
}

// dBase 7 stores numbers big-endian with the sign bit flipped, so that
// their bytes sort like their values.
quint64 dbase7Bits(const QByteArray &raw)
{
    quint64 bits = 0;
    for (char c : raw)
        bits = (bits << 8) | uchar(c);
    const int width = int(raw.size()) * 8;
    // The flipped bit is the top one of the stored width, so raw must hold one to eight bytes. For
    // four bytes, 80 00 00 05 becomes 5, and 7F FF FF FF becomes FF FF FF FF, which the caller's
    // cast to qint32 turns into -1.
    return bits ^ (quint64(1) << (width - 1));
}

// Undoes the sortable form of an 8-byte double; callers check the size first. 1.0 is stored as BF
// F0 followed by zeros and only loses its top bit, while -1.0 is stored as 40 0F followed by FF
// bytes and is inverted as a whole.
double dbase7Double(const QByteArray &raw)
{
    quint64 bits = 0;
    for (char c : raw)
        bits = (bits << 8) | uchar(c);
    // Positive values have the sign bit set, negative ones all bits inverted.
    bits = (bits & (quint64(1) << 63)) ? bits ^ (quint64(1) << 63) : ~bits;
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

QString formatDouble(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("?");
    // Fifteen significant digits hide binary rounding: 0.30000000000000004 is shown as 0.3.
    return QString::number(value, 'g', 15);
}

QString binaryNote(qint64 size)
{
    return QStringLiteral("(Binärdaten, %1 Bytes)").arg(size);
}

// Decides whether a field holds a block number instead of the value itself. openMemoFile() and
// displayText() both depend on it, so a type added here is also looked up in the memo file.
bool isMemoType(char type, DbfFlavour flavour, quint32 length)
{
    if (type == 'M' || type == 'G' || type == 'P')
        return true;
    // In Visual FoxPro 'B' is a double; elsewhere a binary memo.
    return type == 'B' && !(flavour == DbfFlavour::VisualFoxPro && length == 8);
}
} // namespace

// Both are defined here, where DbfMemoFile is a complete type, because destroying the object held
// by FMemo requires that.
DbfTable::DbfTable() = default;
DbfTable::~DbfTable() = default;

// Records the message and drops the fields found so far, so a refused table exposes no half-built
// list. It returns false to let parsers write "return fail(...)". The second attempt in parse()
// also needs the emptied list, since parseStandard() appends without clearing.
bool DbfTable::fail(const QString &message)
{
    FError = message;
    FFields.clear();
    FVisible.clear();
    FRecordCount = 0;
    FNullFlagsField = -1;
    return false;
}

bool DbfTable::open(const QString &fileName)
{
    close();
    FFileName = fileName;
    if (!FSource.open(fileName))
        return fail(QStringLiteral("Die Datei kann nicht gelesen werden: %1").arg(FSource.error()));
    // The message is already in FError by now; closing the source clears only the source's own
    // error text.
    if (!parse()) {
        FSource.close(); // a table that is refused keeps no handle open
        return false;
    }
    // Comes after parse(), because the field types and the flavour decide whether a memo file is
    // wanted and of which kind.
    openMemoFile();
    FOpen = true;
    return true;
}

// No memo file is searched for here, so memo fields with a block number show the note about a
// missing memo file.
bool DbfTable::openBytes(const QByteArray &bytes)
{
    close();
    FSource.openBytes(bytes);
    if (!parse()) {
        FSource.close();
        return false;
    }
    FOpen = true;
    return true;
}

void DbfTable::close()
{
    FSource.close();
    FMemo.reset();
    FFields.clear();
    FVisible.clear();
    FRecordCount = 0;
    FStatedCount = 0;
    FNullFlagsField = -1;
    FError.clear();
    FOpen = false;
}

bool DbfTable::parse()
{
    const QByteArray head = FSource.read(0, kFileHeaderSize);
    // Thirty-two bytes are demanded up front, which lets parseStandard() read its fixed header
    // positions, the last of them 29, without testing again.
    if (head.size() < kFileHeaderSize)
        return fail(QStringLiteral("Die Datei ist zu kurz für eine dBase-Tabelle (%1 Bytes).").arg(FSource.size()));
    FVersion = uchar(head[0]);
    switch (FVersion) {
    case 0x02: {
        // FoxBASE tables share the number with dBase II; the layout decides.
        if (parseDBase2())
            return true;
        // Kept because parseStandard() overwrites FError. When neither layout fits, the user gets
        // the dBase II message.
        const QString dbase2Error = FError;
        FFlavour = DbfFlavour::DBase3;
        if (parseStandard(kFileHeaderSize, 32))
            return true;
        return fail(dbase2Error);
    }
    case 0x03:
    case 0x83:
        FFlavour = DbfFlavour::DBase3;
        break;
    case 0x8B:
    case 0xCB:
        FFlavour = DbfFlavour::DBase4;
        break;
    case 0x04:
    case 0x8C:
        FFlavour = DbfFlavour::DBase7;
        break;
    case 0xF5:
    case 0xFB:
        FFlavour = DbfFlavour::FoxPro;
        break;
    case 0x30:
    case 0x31:
    case 0x32:
        FFlavour = DbfFlavour::VisualFoxPro;
        break;
    default:
        return fail(QStringLiteral("Unbekannte Kennung 0x%1: keine unterstützte dBase-Tabelle.")
                        .arg(QString::number(FVersion, 16).toUpper().rightJustified(2, QLatin1Char('0'))));
    }
    // In a dBase 7 table the descriptors start later and are longer: the first lies at byte 68,
    // the second at 116, against 32 and 64 in the other flavours that use this parser.
    if (FFlavour == DbfFlavour::DBase7)
        return parseStandard(68, 48);
    return parseStandard(kFileHeaderSize, 32);
}

// Reads the fixed dBase II header. Since the version byte is ambiguous, the strict checks on type
// letters, lengths, terminator and record length also serve to reject a FoxBASE table, which
// parse() then tries with the standard layout.
bool DbfTable::parseDBase2()
{
    FFlavour = DbfFlavour::DBase2;
    const QByteArray head = FSource.read(0, kDBase2HeaderLength);
    if (head.size() < kDBase2FieldStart + 1)
        return fail(QStringLiteral("Der Dateikopf ist unvollständig."));
    FStatedCount = le16(head, 1);
    FRecordLength = le16(head, 6);
    FHeaderLength = kDBase2HeaderLength;
    FCodePageHint = 0;
    FFields.clear();
    quint64 sum = 0;
    int pos = kDBase2FieldStart;
    bool terminated = false;
    for (int i = 0; i < kDBase2MaxFields; ++i, pos += kDBase2DescriptorSize) {
        if (pos < head.size() && head[pos] == kTerminator) {
            terminated = true;
            break;
        }
        if (pos + kDBase2DescriptorSize > head.size())
            return fail(QStringLiteral("Der Dateikopf ist unvollständig."));
        const QByteArray d = head.mid(pos, kDBase2DescriptorSize);
        DbfField field;
        field.name = fieldName(d, 11);
        field.type = d[11];
        field.length = uchar(d[12]);
        field.decimals = uchar(d[15]);
        // Offsets count from the start of the record, whose byte 0 is the deletion flag. Fields of
        // 10 and 5 bytes therefore lie at 1 and 11, in a record of 16 bytes.
        field.offset = quint32(1 + sum);
        if (field.name.isEmpty() || !QByteArrayView("CNL").contains(field.type))
            return fail(QStringLiteral("Eine Feldbeschreibung ist beschädigt."));
        if (field.length == 0)
            return fail(QStringLiteral("Das Feld „%1“ hat die Länge 0.").arg(QString::fromLatin1(field.name)));
        sum += field.length;
        FFields.append(field);
    }
    // With all 32 descriptors in use the loop ends before it looks for the terminator, which then
    // sits at 8 + 32 * 16 = 520, the last byte of the header.
    if (!terminated && pos < head.size() && head[pos] == kTerminator)
        terminated = true;
    if (FFields.isEmpty())
        return fail(QStringLiteral("Die Tabelle hat keine Felder."));
    if (!terminated)
        return fail(QStringLiteral("Die Feldliste im Dateikopf ist nicht abgeschlossen."));
    // This equality guarantees that each field lies inside the record. It also keeps the record
    // length at 2 or more, so the division below never meets a zero.
    if (quint64(FRecordLength) != 1 + sum)
        return fail(QStringLiteral("Die Satzlänge im Dateikopf (%1) passt nicht zu den Feldern (1 + %2 = %3).")
                        .arg(FRecordLength)
                        .arg(sum)
                        .arg(sum + 1));
    // A file may end before the fixed header does; it then has no data bytes and no records.
    const qint64 dataBytes = qMax<qint64>(0, FSource.size() - FHeaderLength);
    // The smaller of the two counts wins: with 100 records stated, but 250 data bytes at 50 bytes
    // a record, 5 are shown. An incomplete last record is left out by the integer division.
    FRecordCount = qMin<qint64>(FStatedCount, dataBytes / FRecordLength);
    for (int i = 0; i < FFields.size(); ++i)
        FVisible.append(i);
    return true;
}

// Reads the layout shared by dBase III and later and by FoxPro, with the start and size of the
// descriptors given by the caller. FFlavour must be set beforehand, as it selects the positions
// inside a descriptor. FFields and FVisible must be empty, because entries are only appended.
bool DbfTable::parseStandard(int descriptorStart, int descriptorSize)
{
    const QByteArray head = FSource.read(0, kFileHeaderSize);
    FStatedCount = le32(head, 4);
    FHeaderLength = le16(head, 8);
    FRecordLength = le16(head, 10);
    FCodePageHint = codePageFromLanguageByte(uchar(head[29]));

    // At least one byte must follow the fixed part, which for dBase 7 means a header of 69 bytes
    // or more.
    if (FHeaderLength < kMinHeaderLength || FHeaderLength < descriptorStart + 1)
        return fail(QStringLiteral("Die Kopflänge %1 im Dateikopf ist zu klein.").arg(FHeaderLength));
    if (FHeaderLength > FSource.size())
        return fail(QStringLiteral("Der Dateikopf (%1 Bytes) ist länger als die Datei (%2 Bytes): die Datei ist "
                                   "unvollständig.")
                        .arg(FHeaderLength)
                        .arg(FSource.size()));

    const QByteArray header = FSource.read(0, FHeaderLength);
    const bool dbase7 = FFlavour == DbfFlavour::DBase7;
    const int nameLength = dbase7 ? 32 : 11;
    const int typeAt = dbase7 ? 32 : 11;
    const int lengthAt = dbase7 ? 33 : 16;
    const int decimalsAt = dbase7 ? 34 : 17;
    quint64 sum = 0;
    qint64 pos = descriptorStart;
    // A header that ends right after the last descriptor, without the
    // terminator, is accepted: every descriptor is still inside it.
    while (pos < FHeaderLength) {
        if (header[pos] == kTerminator)
            break;
        // A descriptor is taken whole or not at all. In a 97-byte header with 32-byte descriptors,
        // byte 96 has to be the terminator, since a third descriptor would run to 128.
        if (pos + descriptorSize > FHeaderLength)
            return fail(QStringLiteral("Eine Feldbeschreibung reicht über den Dateikopf hinaus."));
        const QByteArray d = header.mid(pos, descriptorSize);
        DbfField field;
        field.name = fieldName(d, nameLength);
        // Upper case here lets the later comparisons and switches list capital letters only.
        field.type = char(QChar::toUpper(uint(uchar(d[typeAt]))));
        field.length = uchar(d[lengthAt]);
        field.decimals = uchar(d[decimalsAt]);
        // Clipper and FoxPro keep long character fields' high length byte
        // where other types keep their decimals.
        if (field.type == 'C' && !dbase7)
            field.length += quint32(field.decimals) << 8;
        if (FFlavour == DbfFlavour::VisualFoxPro) {
            const uchar flags = uchar(d[18]);
            field.hidden = (flags & 0x01) != 0;
            if (flags & 0x02)
                field.nullBit = 0; // numbered below, once every field is known
        }
        // Fields of type '0' are kept out of the view but stay in FFields: they take up room in
        // the record, and _NullFlags is one of them.
        if (field.type == '0')
            field.hidden = true;
        if (field.length == 0)
            return fail(QStringLiteral("Das Feld „%1“ hat die Länge 0.").arg(QString::fromLatin1(field.name)));
        field.offset = quint32(1 + sum);
        sum += field.length;
        if (sum > 0xFFFFFFFFull)
            return fail(QStringLiteral("Die Felder sind zusammen zu lang."));
        FFields.append(field);
        pos += descriptorSize;
    }
    if (FFields.isEmpty())
        return fail(QStringLiteral("Die Tabelle hat keine Felder."));
    if (quint64(FRecordLength) != 1 + sum)
        return fail(QStringLiteral("Die Satzlänge im Dateikopf (%1) passt nicht zu den Feldern (1 + %2 = %3).")
                        .arg(FRecordLength)
                        .arg(sum)
                        .arg(sum + 1));

    const qint64 dataBytes = FSource.size() - FHeaderLength;
    // The header is known to fit in the file, so the data size cannot be negative. Records stated
    // but not present are left out, as in parseDBase2().
    FRecordCount = qMin<qint64>(FStatedCount, dataBytes / FRecordLength);

    for (int i = 0; i < FFields.size(); ++i) {
        if (FFields[i].type == '0' && FFields[i].name.compare("_NullFlags", Qt::CaseInsensitive) == 0)
            FNullFlagsField = i;
        if (!FFields[i].hidden)
            FVisible.append(i);
    }
    // Has to run after the loop above, which finds the _NullFlags field.
    assignNullBits();
    return true;
}

void DbfTable::assignNullBits()
{
    // Visual FoxPro numbers the bits of _NullFlags in field order: a
    // varchar/varbinary field takes one for "shorter than its width", a
    // nullable field one for NULL.
    int bit = 0;
    for (DbfField &field : FFields) {
        // System fields take no bit; counting them would shift the numbers of all fields behind
        // them.
        if (field.hidden)
            continue;
        // The order within a field matters: length bit first, NULL bit second. A nullable varchar
        // followed by a nullable number gets bits 0 and 1, then 2.
        if (FFlavour == DbfFlavour::VisualFoxPro && (field.type == 'V' || field.type == 'Q'))
            field.varLengthBit = bit++;
        if (field.nullBit >= 0)
            field.nullBit = bit++;
    }
    // Without a _NullFlags field there is nothing to look the bits up in, so both are switched off
    // for each field.
    if (FNullFlagsField < 0)
        for (DbfField &field : FFields)
            field.nullBit = field.varLengthBit = -1;
}

// Looks beside the table for a file of the same base name and takes the first that exists. For
// FoxPro the order is fpt, FPT, dbt, DBT.
void DbfTable::openMemoFile()
{
    if (!hasMemoFields() || FFileName.isEmpty())
        return;
    MemoKind kind = MemoKind::Dbt3;
    QStringList extensions{QStringLiteral("dbt")};
    switch (FFlavour) {
    case DbfFlavour::DBase4:
    case DbfFlavour::DBase7:
        kind = MemoKind::Dbt4;
        break;
    case DbfFlavour::FoxPro:
    case DbfFlavour::VisualFoxPro:
        kind = MemoKind::Fpt;
        extensions = {QStringLiteral("fpt"), QStringLiteral("dbt")};
        break;
    default:
        break;
    }
    const QFileInfo info(FFileName);
    // completeBaseName() cuts only the last suffix, so "a.b.dbf" leads to "a.b.dbt".
    const QString base = info.path() + QLatin1Char('/') + info.completeBaseName() + QLatin1Char('.');
    for (const QString &ext : std::as_const(extensions)) {
        // Tables from DOS often come with upper-case names; Linux tells them apart.
        for (const QString &candidate : {base + ext, base + ext.toUpper()}) {
            if (!QFileInfo(candidate).isFile())
                continue;
            auto memo = std::make_unique<DbfMemoFile>();
            // FoxBASE tables may carry a dBase memo file.
            const MemoKind used = ext == QLatin1String("dbt") && kind == MemoKind::Fpt ? MemoKind::Dbt3 : kind;
            // The result is not needed: a memo file that cannot be used is still kept, and its
            // read() reports Unreadable, which memoText() shows differently from a missing file.
            memo->open(candidate, used);
            FMemo = std::move(memo);
            return;
        }
    }
}

bool DbfTable::hasMemoFields() const
{
    for (const DbfField &field : FFields)
        if (isMemoType(field.type, FFlavour, field.length))
            return true;
    return false;
}

QString DbfTable::memoFileName() const
{
    return FMemo ? FMemo->fileName() : QString();
}

// The single way to a record's bytes, read anew for each call. An empty result stands for a closed
// table, an index out of range or a short read, and callers must test for it before they index
// into it.
QByteArray DbfTable::record(qint64 index) const
{
    if (!FOpen || index < 0 || index >= FRecordCount)
        return {};
    // The product is formed in 64 bits, since the position may lie beyond 4 GB.
    QByteArray rec = FSource.read(FHeaderLength + index * qint64(FRecordLength), FRecordLength);
    // Only whole records: every field offset below is then inside `rec`.
    if (rec.size() != qsizetype(FRecordLength))
        return {};
    return rec;
}

bool DbfTable::isDeleted(qint64 index) const
{
    const QByteArray rec = record(index);
    return !rec.isEmpty() && rec[0] == '*';
}

// Gives the stored bytes as they are, with padding and without regard to NULL; displayText() is
// the interpreted counterpart.
QByteArray DbfTable::rawField(qint64 index, int field) const
{
    if (field < 0 || field >= FFields.size())
        return {};
    const QByteArray rec = record(index);
    const DbfField &f = FFields[field];
    if (rec.size() < qint64(f.offset) + f.length)
        return {};
    return rec.mid(f.offset, f.length);
}

// Expects a complete record, because it indexes into rec unchecked. Bit 9, for example, is bit 1
// of the second flag byte.
bool DbfTable::isNull(const QByteArray &rec, const DbfField &field) const
{
    if (field.nullBit < 0 || FNullFlagsField < 0)
        return false;
    const DbfField &flags = FFields[FNullFlagsField];
    const int byte = field.nullBit / 8;
    // A bit beyond the width of the flags field counts as not set.
    if (quint32(byte) >= flags.length)
        return false;
    return (uchar(rec[flags.offset + byte]) >> (field.nullBit % 8)) & 1;
}

QString DbfTable::memoText(const QByteArray &raw, const DbfField &field, const zv::CodePage &codePage) const
{
    quint64 block = 0;
    // Visual FoxPro stores the block number as a 4-byte integer. Wider fields, and those of the
    // other flavours, hold it as decimal digits padded with blanks, where blanks alone mean no
    // memo.
    if (FFlavour == DbfFlavour::VisualFoxPro && raw.size() == 4) {
        block = le32(raw, 0);
    } else {
        const QByteArray digits = raw.trimmed();
        if (digits.isEmpty())
            return {};
        bool ok = false;
        block = digits.toULongLong(&ok);
        if (!ok)
            return QStringLiteral("(ungültiger Memo-Verweis)");
    }
    // Block 0 belongs to the memo file's header and so means no memo. Testing it before FMemo
    // keeps empty fields blank even when the memo file is missing.
    if (block == 0)
        return {};
    if (!FMemo)
        return QStringLiteral("(Memodatei fehlt)");
    const DbfMemoFile::Memo memo = FMemo->read(block, kMemoDisplayLimit);
    switch (memo.status) {
    case DbfMemoFile::Status::Empty:
        return {};
    case DbfMemoFile::Status::OutOfRange:
        return QStringLiteral("(Memo außerhalb der Memodatei)");
    case DbfMemoFile::Status::Unreadable:
        return QStringLiteral("(Memodatei nicht lesbar)");
    case DbfMemoFile::Status::Ok:
        break;
    }
    // Only type 'M' is taken as text; pictures, objects and binary memos get a note instead of
    // being decoded.
    if (memo.binary || field.type != 'M')
        return binaryNote(memo.data.size());
    QString text = codePage.decode(memo.data);
    if (memo.cut)
        text += QStringLiteral(" …");
    return text;
}

QString DbfTable::displayText(qint64 index, int fieldIndex, const zv::CodePage &codePage) const
{
    if (fieldIndex < 0 || fieldIndex >= FFields.size())
        return {};
    const QByteArray rec = record(index);
    const DbfField &field = FFields[fieldIndex];
    // Also catches the empty record of a failed read, as offset plus length is at least 2.
    if (rec.size() < qint64(field.offset) + field.length)
        return {};
    if (isNull(rec, field))
        return {};
    const QByteArray raw = rec.mid(field.offset, field.length);
    const bool dbase7 = FFlavour == DbfFlavour::DBase7;

    // Must precede the switch: it takes each 'B' that is not an 8-byte Visual FoxPro double, so
    // the case for 'B' below can copy eight bytes without a size check.
    if (isMemoType(field.type, FFlavour, field.length))
        return memoText(raw, field, codePage);

    switch (field.type) {
    case 'C':
        return decodeRight(raw, codePage);
    case 'V': {
        QByteArray value = raw;
        if (field.varLengthBit >= 0 && FNullFlagsField >= 0) {
            const DbfField &flags = FFields[FNullFlagsField];
            const int byte = field.varLengthBit / 8;
            // A set bit says that the value is shorter than the field and that its last byte holds
            // the real length. In a field of 10 bytes ending in 4, the first 4 are kept; the cap
            // of 9 covers a length byte that is too large.
            if (quint32(byte) < flags.length && ((uchar(rec[flags.offset + byte]) >> (field.varLengthBit % 8)) & 1))
                value.truncate(qMin<qsizetype>(uchar(value.back()), value.size() - 1));
        }
        return decodeRight(value, codePage);
    }
    case 'N':
    case 'F':
        return trimmedAscii(raw);
    case 'L': {
        const char c = raw.isEmpty() ? ' ' : raw[0];
        if (QByteArrayView("TtYyJj").contains(c))
            return QStringLiteral("Wahr");
        if (QByteArrayView("FfNn").contains(c))
            return QStringLiteral("Falsch");
        // Blank, '?' and other characters mean undecided and show nothing.
        return {};
    }
    case 'D':
        return formatDate(raw);
    case 'I':
    case '+':
        // A width other than the binary one is treated as text, which keeps the 4-byte read within
        // the field. The cases for 8-byte values below do the same.
        if (raw.size() != 4)
            return trimmedAscii(raw);
        if (dbase7)
            return QString::number(qint32(quint32(dbase7Bits(raw))));
        return QString::number(qint32(le32(raw, 0)));
    case 'O':
        if (raw.size() != 8)
            return trimmedAscii(raw);
        return formatDouble(dbase7Double(raw));
    case 'B': { // Visual FoxPro double
        double value;
        std::memcpy(&value, raw.constData(), sizeof value);
        return formatDouble(value);
    }
    case 'Y': {
        if (raw.size() != 8)
            return trimmedAscii(raw);
        const qint64 value = qFromLittleEndian<qint64>(reinterpret_cast<const uchar *>(raw.constData()));
        // Four decimals, printed without going through floating point.
        const quint64 magnitude = value < 0 ? quint64(0) - quint64(value) : quint64(value);
        // The stored integer counts ten-thousandths: -12345 gives -1,2345. The sign is printed
        // separately, because for -5 the whole part is 0 and would lose it: -0,0005.
        return QStringLiteral("%1%2,%3")
            .arg(value < 0 ? QStringLiteral("-") : QString())
            .arg(magnitude / 10000)
            .arg(magnitude % 10000, 4, 10, QLatin1Char('0'));
    }
    case 'T':
    case '@': {
        if (raw.size() != 8)
            return trimmedAscii(raw);
        if (field.type == '@') {
            // Milliseconds since the start of the Julian day count.
            const double ms = dbase7Double(raw);
            if (ms == 0)
                return {};
            // The upper bound keeps the conversion to qint64 in range; not-a-number has to be
            // caught here as well.
            if (!std::isfinite(ms) || ms < 0 || ms > 1e17)
                return QStringLiteral("?");
            const qint64 total = qint64(ms);
            return formatJulianDateTime(total / 86400000, total % 86400000);
        }
        // Two little-endian integers: the Julian day first, then the milliseconds since midnight.
        return formatJulianDateTime(qint32(le32(raw, 0)), qint32(le32(raw, 4)));
    }
    case 'Q':
        return binaryNote(raw.size());
    // Types without a case of their own are shown as text rather than hidden.
    default:
        return decodeRight(raw, codePage);
    }
}

// Tells the model which columns to align to the right; it has no influence on how values are read.
bool DbfTable::isNumericType(char type, DbfFlavour flavour)
{
    switch (type) {
    case 'N': case 'F': case 'I': case '+': case 'O': case 'Y':
        return true;
    case 'B':
        return flavour == DbfFlavour::VisualFoxPro;
    default:
        return false;
    }
}

} // namespace zv::dbase
