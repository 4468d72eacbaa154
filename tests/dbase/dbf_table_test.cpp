// The dBase reader on tables built byte by byte: every flavour it accepts,
// its memo files, and headers that lie about the file.

#include "codepage.h"
#include "dbf_builder.h"
#include "dbf_table.h"
#include "test_util.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zv::dbase;
using dbftest::Field;
using dbftest::Record;

namespace {
const zv::CodePage &ansi() { return zv::CodePage::windows1252(); }
const zv::CodePage &oem() { return zv::CodePage::cp850(); }

// Each test gets its own fixture and so its own empty directory, which QTemporaryDir removes
// afterwards. Tests can therefore reuse file names, and a memo file left by one test is not found
// by another.
class DbfTableTest : public ::testing::Test
{
protected:
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        zvtest::writeBytes(path, bytes);
        return path;
    }
    // The texts of one record as a user reads them.
    static QStringList row(const DbfTable &table, qint64 record, const zv::CodePage &page = ansi())
    {
        QStringList out;
        // Walks the visible fields only, so a position in the result equals the field index only
        // as long as no hidden field comes before it.
        for (int field : table.visibleFields())
            out << table.displayText(record, field, page);
        return out;
    }

    QTemporaryDir dir;
};

TEST_F(DbfTableTest, DBase3WithDbtMemoReadsEveryTypeAndTheDeletedFlag)
{
    QList<int> blocks;
    // 704 bytes and the two end marks need 706, more than one 512-byte block, so the memo has to
    // be read across a block boundary.
    const QByteArray longText = QByteArray(700, 'x') + "Ende";
    const QByteArray dbt = dbftest::buildDbt3({"Erste Zeile\r\nzweite", longText}, &blocks);
    dbftest::Table t;
    t.version = 0x83;
    t.fields = {{"NAME", 'C', 12}, {"BETRAG", 'N', 8, 2}, {"DATUM", 'D', 8}, {"AKTIV", 'L', 1}, {"NOTIZ", 'M', 10}};
    // The records cover a live row, a deleted one and one with blank or unusable values. The empty
    // strings are padded, so the last memo reference is ten blanks and must read as an empty cell.
    t.records = {
        {{"  Meier", "   12.50", "20241215", "T", dbftest::memoRef(blocks[0])}},
        {{"Schulz", "-3.00", "        ", "f", dbftest::memoRef(blocks[1])}, true},
        {{"", "", "20241399", "?", ""}},
    };
    const QString path = write(QStringLiteral("kunden.dbf"), dbftest::build(t));
    write(QStringLiteral("kunden.dbt"), dbt);

    DbfTable table;
    ASSERT_TRUE(table.open(path)) << table.errorText().toStdString();
    EXPECT_EQ(table.flavour(), DbfFlavour::DBase3);
    EXPECT_EQ(table.recordCount(), 3);
    EXPECT_FALSE(table.isTruncated());
    // The memo file is never named to the reader; it has to find it beside the table by the base
    // name.
    EXPECT_EQ(table.memoFileName(), dir.filePath(QStringLiteral("kunden.dbt")));
    // Leading blanks of a character field are data; trailing ones are padding.
    EXPECT_EQ(row(table, 0), QStringList({"  Meier", "12.50", "15.12.2024", "Wahr", "Erste Zeile\r\nzweite"}));
    EXPECT_EQ(row(table, 1), QStringList({"Schulz", "-3.00", "", "Falsch", QString::fromLatin1(longText)}));
    // An impossible date stays as written; an unset logical is empty.
    EXPECT_EQ(row(table, 2), QStringList({"", "", "20241399", "", ""}));
    EXPECT_FALSE(table.isDeleted(0));
    EXPECT_TRUE(table.isDeleted(1));
    // Out of range reads as empty.
    EXPECT_EQ(table.displayText(3, 0, ansi()), QString());
    // A negative record and a field index beyond the last one have to be caught as well as a
    // record equal to the count.
    EXPECT_EQ(table.displayText(-1, 0, ansi()), QString());
    EXPECT_EQ(table.displayText(0, 99, ansi()), QString());
}

TEST_F(DbfTableTest, DBase4MemoUsesTheBlockSizeAndBlockHeader)
{
    QList<int> blocks;
    // A text with 0x1A inside: dBase IV blocks carry their length.
    const QByteArray text = QByteArray("vor\x1A nach", 9) + QByteArray(1500, 'y');
    // Blocks of 1024 bytes put the texts at blocks 1 and 2. The second one needs 8 + 1509 = 1517
    // bytes and so runs over into block 3; with an assumed block size of 512 both would be looked
    // up in the wrong place.
    const QByteArray dbt = dbftest::buildDbt4({"kurz", text}, 1024, &blocks);
    dbftest::Table t;
    t.version = 0x8B;
    t.fields = {{"ID", 'N', 4}, {"TEXT", 'M', 10}};
    t.records = {{{"1", dbftest::memoRef(blocks[0])}}, {{"2", dbftest::memoRef(blocks[1])}}};
    const QString path = write(QStringLiteral("memo4.dbf"), dbftest::build(t));
    // Tables from DOS often come with upper-case names.
    write(QStringLiteral("memo4.DBT"), dbt);

    DbfTable table;
    ASSERT_TRUE(table.open(path)) << table.errorText().toStdString();
    EXPECT_EQ(table.flavour(), DbfFlavour::DBase4);
    EXPECT_EQ(table.displayText(0, 1, ansi()), QStringLiteral("kurz"));
    EXPECT_EQ(table.displayText(1, 1, ansi()), QString::fromLatin1(text));
}

TEST_F(DbfTableTest, FoxProMemoIsBigEndian)
{
    QList<int> blocks;
    // The texts start at blocks 8 and 9, behind the 512-byte header. The block size is stored as
    // 00 40; read in little-endian order it would be 16384 instead of 64, and neither memo would
    // be found.
    const QByteArray fpt = dbftest::buildFpt({"Fuchs", QByteArray(200, 'z')}, 64, &blocks);
    dbftest::Table t;
    t.version = 0xF5;
    t.fields = {{"NAME", 'C', 5}, {"MEMO", 'M', 10}};
    t.records = {{{"a", dbftest::memoRef(blocks[0])}}, {{"b", dbftest::memoRef(blocks[1])}}};
    const QString path = write(QStringLiteral("FOX.DBF"), dbftest::build(t));
    write(QStringLiteral("FOX.FPT"), fpt);

    DbfTable table;
    ASSERT_TRUE(table.open(path)) << table.errorText().toStdString();
    EXPECT_EQ(table.flavour(), DbfFlavour::FoxPro);
    EXPECT_EQ(row(table, 0), QStringList({"a", "Fuchs"}));
    EXPECT_EQ(row(table, 1), QStringList({"b", QString(200, QLatin1Char('z'))}));
}

TEST_F(DbfTableTest, VisualFoxProBinaryTypesNullsAndHiddenNullFlags)
{
    QList<int> blocks;
    const QByteArray fpt = dbftest::buildFpt({"visuell"}, 64, &blocks);
    dbftest::Table t;
    t.version = 0x30;
    t.language = 0x03;
    // Memo references are four binary bytes here instead of ten digits, which is why NOTIZ has
    // length 4 and is filled with le() further down.
    t.fields = {
        {"ZAHL", 'I', 4},
        {"GELD", 'Y', 8},
        {"ZEIT", 'T', 8},
        {"WERT", 'B', 8},
        {"NOTIZ", 'M', 4},
        {"OPT", 'C', 3, 0, 0x02}, // nullable
        {"_NullFlags", '0', 1, 0, 0x05},
    };
    double value = -2.5;
    // Copies the bytes in host order, which gives the little-endian double of the file format only
    // on a little-endian machine.
    QByteArray doubleBytes(reinterpret_cast<const char *>(&value), 8);
    // Julian day 2460660 is 15 December 2024; 45296789 ms is 12:34:56.789.
    const QByteArray time = dbftest::le(2460660, 4) + dbftest::le(45296789, 4);
    // Currency is an integer in units of 1/10000: 123456789 reads as 12345,6789 and -15000 as
    // -1,5000. In the second record the zeroed time and memo reference stand for empty values,
    // while a zeroed double is a real 0.
    t.records = {
        {{dbftest::le(quint32(-7), 4), dbftest::le(quint64(123456789), 8), time, doubleBytes,
          dbftest::le(quint64(blocks[0]), 4), "abc", QByteArray(1, '\0')}},
        {{dbftest::le(42, 4), dbftest::le(quint64(-15000), 8), QByteArray(8, '\0'), QByteArray(8, '\0'),
          QByteArray(4, '\0'), "xyz", QByteArray(1, '\x01')}},
    };
    const QString path = write(QStringLiteral("vfp.dbf"), dbftest::build(t));
    write(QStringLiteral("vfp.fpt"), fpt);

    DbfTable table;
    ASSERT_TRUE(table.open(path)) << table.errorText().toStdString();
    EXPECT_EQ(table.flavour(), DbfFlavour::VisualFoxPro);
    EXPECT_EQ(table.codePageHint(), 1252);
    // _NullFlags is not a column a user sees.
    ASSERT_EQ(table.visibleFields().size(), 6);
    // The time is shown in whole seconds; the 789 ms are dropped, not rounded up to 57.
    EXPECT_EQ(row(table, 0),
              QStringList({"-7", "12345,6789", "15.12.2024 12:34:56", "-2.5", "visuell", "abc"}));
    // The null bit of OPT is set in the second record.
    EXPECT_EQ(row(table, 1), QStringList({"42", "-1,5000", "", "0", "", ""}));
}

TEST_F(DbfTableTest, DBase2AndDBase7Layouts)
{
    const QList<Field> fields2 = {{"NAME", 'C', 6}, {"MENGE", 'N', 4}, {"OK", 'L', 1}};
    DbfTable two;
    // The deleted second record also checks the record size: with 1 + 6 + 4 + 1 = 12 bytes per
    // record, its flag is found only if the first record was measured correctly.
    ASSERT_TRUE(two.open(write(QStringLiteral("alt.dbf"),
                               dbftest::buildDBase2(fields2, {{{"Hans", "12", "Y"}}, {{"Eva", "3", "N"}, true}}))))
        << two.errorText().toStdString();
    EXPECT_EQ(two.flavour(), DbfFlavour::DBase2);
    EXPECT_EQ(two.recordCount(), 2);
    EXPECT_EQ(row(two, 0), QStringList({"Hans", "12", "Wahr"}));
    EXPECT_TRUE(two.isDeleted(1));

    // FoxBASE shares the version byte but has the dBase III layout.
    dbftest::Table fox;
    fox.version = 0x02;
    fox.fields = {{"NAME", 'C', 6}};
    fox.records = {{{"Fuchs"}}};
    DbfTable foxbase;
    ASSERT_TRUE(foxbase.open(write(QStringLiteral("foxbase.dbf"), dbftest::build(fox))))
        << foxbase.errorText().toStdString();
    // The first byte is 0x02 as in the table before, so the flavour has to come from the rest of
    // the header.
    EXPECT_EQ(foxbase.flavour(), DbfFlavour::DBase3);
    EXPECT_EQ(row(foxbase, 0), QStringList({"Fuchs"}));

    // dBase 7 integers are big-endian with the sign bit flipped.
    const QList<Field> fields7 = {{"LANGER_FELDNAME_DBASE7", 'C', 8}, {"NR", 'I', 4}};
    DbfTable seven;
    ASSERT_TRUE(seven.open(write(QStringLiteral("neu.dbf"),
                                 dbftest::buildDBase7(fields7, {{{"sieben", QByteArray("\x80\x00\x00\x05", 4)}},
                                                                {{"minus", QByteArray("\x7F\xFF\xFF\xFE", 4)}}}))))
        << seven.errorText().toStdString();
    EXPECT_EQ(seven.flavour(), DbfFlavour::DBase7);
    // The name has 22 characters, so it survives only if the longer name area of the 48-byte
    // descriptor is read.
    EXPECT_EQ(seven.fields().at(0).name, QByteArray("LANGER_FELDNAME_DBASE7"));
    EXPECT_EQ(row(seven, 0), QStringList({"sieben", "5"}));
    // Flipping the top bit of 80 00 00 05 leaves 5, and 7F FF FF FE becomes FF FF FF FE, which is
    // -2.
    EXPECT_EQ(row(seven, 1), QStringList({"minus", "-2"}));
}

TEST_F(DbfTableTest, StatedRecordCountIsCappedByTheFile)
{
    dbftest::Table t;
    t.fields = {{"A", 'C', 4}};
    t.records = {{{"eins"}}, {{"zwei"}}};
    t.statedCount = 0xFFFFFFFFu; // four billion records in a file of 80 bytes
    // Without the end mark the bytes appended below follow the second record directly and look
    // like the start of a third.
    t.endOfFileMark = false;
    QByteArray bytes = dbftest::build(t);
    bytes.append("  dr"); // half a third record

    DbfTable table;
    ASSERT_TRUE(table.open(write(QStringLiteral("lang.dbf"), bytes))) << table.errorText().toStdString();
    EXPECT_EQ(table.statedRecordCount(), 0xFFFFFFFFu);
    // The header takes 65 bytes and a record 5. Of the 14 bytes after the header only two whole
    // records count, and the last 4 bytes are ignored.
    EXPECT_EQ(table.recordCount(), 2);
    EXPECT_TRUE(table.isTruncated());
    EXPECT_EQ(row(table, 1), QStringList({"zwei"}));
    EXPECT_EQ(table.displayText(2, 0, ansi()), QString());
}

TEST_F(DbfTableTest, HeaderAsLongAsTheFileWithoutEndMarkIsAnEmptyTable)
{
    dbftest::Table t;
    t.fields = {{"NAME", 'C', 10}};
    t.statedCount = 0;
    t.endOfFileMark = false;
    const QByteArray bytes = dbftest::build(t);

    DbfTable table;
    ASSERT_TRUE(table.open(write(QStringLiteral("leer.dbf"), bytes))) << table.errorText().toStdString();
    // 32 + 32 + 1 = 65 bytes are both the header length and the file size. The first record would
    // start exactly at the end of the file, which is valid as long as none is stated.
    EXPECT_EQ(table.headerLength(), bytes.size());
    EXPECT_EQ(table.recordCount(), 0);
    EXPECT_FALSE(table.isTruncated());
    EXPECT_EQ(table.displayText(0, 0, ansi()), QString());
}

TEST_F(DbfTableTest, FileShortenedWhileOpenReadsEmptyRecords)
{
    dbftest::Table t;
    t.fields = {{"NR", 'N', 29}};
    for (int i = 0; i < 3000; ++i) // 90 KB, more than one read window
        t.records.append({{QByteArray::number(i)}});
    const QString path = write(QStringLiteral("schrumpft.dbf"), dbftest::build(t));
    DbfTable table;
    ASSERT_TRUE(table.open(path));
    ASSERT_EQ(table.recordCount(), 3000);
    // Another program cuts the file down to ten records.
    ASSERT_TRUE(QFile::resize(path, table.headerLength() + 10 * table.recordLength()));
    EXPECT_EQ(table.displayText(2999, 0, ansi()), QString());
    EXPECT_FALSE(table.isDeleted(2999));
    // A record that is still in the file must stay readable after the failed read before it.
    EXPECT_EQ(table.displayText(5, 0, ansi()), QStringLiteral("5"));
}

// One damaged file for the loop in BrokenHeadersAreRefusedWithAGermanReason. `name` only labels a
// failure, and `expected` is searched for in the error text, so the wording around it may change.
struct BrokenCase
{
    const char *name;
    QByteArray bytes;
    const char *expected; // part of the German reason
};

// A valid table of 97 header bytes, two records of 16 bytes and the end mark, 130 bytes in all. It
// returns the same bytes on every call, so a test can compare a file with it later.
QByteArray goodTable()
{
    dbftest::Table t;
    t.fields = {{"NAME", 'C', 10}, {"NR", 'N', 5}};
    t.records = {{{"a", "1"}}, {{"b", "2"}}};
    return dbftest::build(t);
}

QList<BrokenCase> brokenCases()
{
    QList<BrokenCase> cases;
    cases.append({"empty", QByteArray(), "zu kurz"});
    // Shorter than the fixed 32 bytes, so not even the header length can be relied on.
    cases.append({"cut in the file header", goodTable().left(20), "zu kurz"});
    // The fixed header is whole, but it states a header length of 97 in a file of 50 bytes.
    cases.append({"cut in the descriptors", goodTable().left(50), "länger als die Datei"});
    // Only the version byte is replaced; the rest stays valid, so nothing else can be the reason
    // for the refusal.
    cases.append({"unknown version", QByteArray(1, '\x99') + goodTable().mid(1), "Unbekannte Kennung 0x99"});
    {
        dbftest::Table t;
        t.fields = {{"NAME", 'C', 10}, {"NR", 'N', 5}};
        // The fields add up to 1 + 10 + 5 = 16, so the stated 99 contradicts the descriptors.
        t.recordLength = 99;
        cases.append({"wrong record length", dbftest::build(t), "Satzlänge im Dateikopf (99)"});
    }
    {
        dbftest::Table t;
        t.fields = {{"NAME", 'C', 10}};
        // Less than the fixed 32 bytes that come before the first descriptor.
        t.headerLength = 20;
        cases.append({"header length too small", dbftest::build(t), "zu klein"});
    }
    {
        // The header ends inside the second descriptor.
        dbftest::Table t;
        t.fields = {{"NAME", 'C', 10}, {"NR", 'N', 5}};
        // 80 bytes: the first descriptor ends at 64, the second would need to reach 96.
        t.headerLength = 32 + 32 + 16;
        cases.append({"descriptor beyond the header", dbftest::build(t), "über den Dateikopf"});
    }
    {
        dbftest::Table t;
        cases.append({"no fields", dbftest::build(t), "keine Felder"});
    }
    {
        dbftest::Table t;
        // The record length still agrees with the fields, 1 + 0 = 1, so the refusal has to come
        // from the field itself.
        t.fields = {{"LEER", 'N', 0}};
        cases.append({"field of length 0", dbftest::build(t), "Länge 0"});
    }
    return cases;
}

TEST_F(DbfTableTest, BrokenHeadersAreRefusedWithAGermanReason)
{
    // Each case overwrites the same file and uses a new DbfTable. After a refusal the object must
    // still answer queries, with no records and empty texts.
    for (const BrokenCase &c : brokenCases()) {
        SCOPED_TRACE(c.name);
        DbfTable table;
        const QString path = write(QStringLiteral("kaputt.dbf"), c.bytes);
        EXPECT_FALSE(table.open(path));
        EXPECT_FALSE(table.isOpen());
        EXPECT_TRUE(table.errorText().contains(QString::fromUtf8(c.expected))) << table.errorText().toStdString();
        EXPECT_EQ(table.recordCount(), 0);
        EXPECT_EQ(table.displayText(0, 0, ansi()), QString());
    }
    // A file that cannot be opened at all gets a message of its own, apart from the reasons for a
    // bad header.
    DbfTable missing;
    EXPECT_FALSE(missing.open(dir.filePath(QStringLiteral("gibtsnicht.dbf"))));
    EXPECT_TRUE(missing.errorText().startsWith(QStringLiteral("Die Datei kann nicht gelesen werden")));
}

TEST_F(DbfTableTest, MemoProblemsShowInTheCellNotAsAnError)
{
    QList<int> blocks;
    const QByteArray dbt = dbftest::buildDbt3({"da"}, &blocks);
    dbftest::Table t;
    t.version = 0x83;
    t.fields = {{"M", 'M', 10}};
    // The memo file has only blocks 0 and 1. The references are a good one, one far behind the
    // end, one that is not a number and the largest 32-bit value, whose byte offset of block
    // number times 512 no longer fits into 32 bits.
    t.records = {{{dbftest::memoRef(blocks[0])}}, {{dbftest::memoRef(999999)}}, {{"  abc"}}, {{"4294967295"}}};
    const QString withMemo = write(QStringLiteral("m.dbf"), dbftest::build(t));
    write(QStringLiteral("m.dbt"), dbt);
    // The same table under a base name that has no memo file beside it; it still opens, and only
    // the cell tells of the missing file.
    const QString withoutMemo = write(QStringLiteral("ohne.dbf"), dbftest::build(t));

    DbfTable table;
    ASSERT_TRUE(table.open(withMemo));
    EXPECT_EQ(row(table, 0), QStringList({"da"}));
    EXPECT_EQ(row(table, 1), QStringList({"(Memo außerhalb der Memodatei)"}));
    EXPECT_EQ(row(table, 2), QStringList({"(ungültiger Memo-Verweis)"}));
    EXPECT_EQ(row(table, 3), QStringList({"(Memo außerhalb der Memodatei)"}));

    DbfTable alone;
    ASSERT_TRUE(alone.open(withoutMemo));
    EXPECT_EQ(row(alone, 0), QStringList({"(Memodatei fehlt)"}));
}

TEST_F(DbfTableTest, CodePageByteIsAHintAndTextDecodesThroughEitherPage)
{
    dbftest::Table t;
    t.language = 0x02; // code page 850
    t.fields = {{"ORT", 'C', 10}};
    t.records = {{{QByteArray("M\x81nchen \xE1", 9)}}}; // "München ß" in cp850
    DbfTable table;
    ASSERT_TRUE(table.open(write(QStringLiteral("orte.dbf"), dbftest::build(t))));
    EXPECT_EQ(table.codePageHint(), 850);
    EXPECT_EQ(table.displayText(0, 0, oem()), QStringLiteral("München ß"));
    // The hint does not bind displayText, which decodes with the page it is given. In Windows-1252
    // 0xE1 is á, and 0x81 has no character and comes out as the control code U+0081.
    EXPECT_EQ(table.displayText(0, 0, ansi()), QStringLiteral("M\u0081nchen á"));

    // A hint of 0 means that the byte names no code page. The first pair is spelled out because
    // the type of the list is deduced from it; the bare braces after it would not be enough.
    for (const auto &[byte, hint] : {std::pair{0x00, 0}, {0x01, 850}, {0x03, 1252}, {0x57, 1252}, {0x64, 850}}) {
        t.language = uchar(byte);
        DbfTable hinted;
        ASSERT_TRUE(hinted.openBytes(dbftest::build(t)));
        EXPECT_EQ(hinted.codePageHint(), hint) << byte;
    }
}

TEST_F(DbfTableTest, FileIsOnlyReadAndReleasedOnClose)
{
    const QString path = write(QStringLiteral("nurlesen.dbf"), goodTable());
    // Without write permission an attempt to open the file for writing would fail, unless the test
    // runs as root.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup);
    const QDateTime before = QFileInfo(path).lastModified();
    {
        DbfTable table;
        ASSERT_TRUE(table.open(path)) << table.errorText().toStdString();
        EXPECT_EQ(row(table, 1), QStringList({"b", "2"}));
        // The links in /proc/self/fd point to the resolved path, so a temporary directory reached
        // through a symbolic link would not match otherwise.
        const QString target = QFileInfo(path).canonicalFilePath();
        // Counts the descriptors this process holds on the file. It relies on /proc and so on
        // Linux.
        const auto descriptorsOnFile = [&target] {
            int count = 0;
            for (const QFileInfo &fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::Files | QDir::System))
                count += fd.symLinkTarget() == target;
            return count;
        };
        EXPECT_EQ(descriptorsOnFile(), 1);
        // Closed by hand inside the block, so that the next count proves the work of close() and
        // not of the destructor.
        table.close();
        EXPECT_FALSE(table.isOpen());
        EXPECT_EQ(descriptorsOnFile(), 0);
    }
    EXPECT_EQ(zvtest::readBytes(path), goodTable());
    EXPECT_EQ(QFileInfo(path).lastModified(), before);
}

} // namespace
