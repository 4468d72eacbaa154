/*
 * Checks the settings class from both sides: tests put exact bytes on disk, read or write through
 * TzvIniFile, and compare the values and the resulting bytes. Where a value must come from the
 * file and not from the object that wrote it, a second reader is opened on the same path. A file
 * that cannot be read gives defaults, sets LoadError and refuses writes with EIniFileError,
 * leaving its bytes alone. The last group covers where the file lies, and depends on a static
 * program path that has to be set before the objects are made and reset afterwards.
 */
#include "zl_ini.h"

#include "test_util.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

using zvtest::readBytes;
using zvtest::writeBytes;

namespace {
class IniFileTest : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so equal file names in different tests do not
    // meet.
    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.filePath(name); }
};
} // namespace

TEST_F(IniFileTest, QuotingRuleRoundTrip)
{
    struct Case { QString value; QByteArray onDisk; QString readBack; };
    // The reader strips one outer pair of quotes, so a longer value in double quotes is written
    // with a second pair: "abc" goes out as ""abc"" and comes back as "abc". Single quotes and
    // edge blanks get no such protection here, so 'x' comes back as x and the padded text without
    // its blanks.
    const Case cases[] = {
        {R"("abc")", R"(K=""abc"")", R"("abc")"},
        {R"("")", R"(K="")", ""},              // the reader removes the one pair
        {R"("a")", R"(K=""a"")", R"("a")"},
        {R"('x')", R"(K='x')", "x"},
        {R"(say "hi")", R"(K=say "hi")", R"(say "hi")"},
        {"plain", "K=plain", "plain"},
        {"  padded  ", "K=  padded  ", "padded"},
    };
    for (const Case &c : cases) {
        const QString file = path("quote.ini");
        // Starting without a file makes the expected bytes the whole file.
        QFile::remove(file);
        TzvIniFile ini(file, {});
        ini.WriteString("S", "K", c.value);
        // mid(2) cuts the K= that the table carries for legibility, as the expected text supplies
        // it again.
        EXPECT_EQ(readBytes(file), "[S]\nK=" + c.onDisk.mid(2) + "\n") << c.value.toStdString();
        EXPECT_EQ(ini.ReadString("S", "K", "default"), c.readBack) << c.value.toStdString();
        EXPECT_EQ(TzvIniFile(file, {}).ReadString("S", "K", "default"), c.readBack);
    }
}

TEST_F(IniFileTest, ExactStringsReadBackWithTheirBlanksAndQuotes)
{
    // These include the values that the plain writer loses, such as edge blanks, single quotes and
    // a bare pair of quotes. Here they must come back unchanged.
    const QString values[] = {"  padded  ", "\ttab", R"("abc")", R"('x')", R"("")", "''", "say 'hi'", "plain", "",
                              R"(""a"")", R"(""""")", R"(""")"};
    for (const QString &value : values) {
        const QString file = path("exact.ini");
        QFile::remove(file);
        TzvIniFile ini(file, {});
        ini.WriteExactString("S", "K", value);
        EXPECT_EQ(TzvIniFile(file, {}).ReadString("S", "K", "default"), value) << value.toStdString();
    }
    // Values that read back anyway are written as WriteString writes them.
    TzvIniFile ini(path("plain.ini"), {});
    ini.WriteExactString("S", "K", "plain value");
    EXPECT_EQ(readBytes(path("plain.ini")), "[S]\nK=plain value\n");
}

TEST_F(IniFileTest, IntegersAcceptDecimalAndHex)
{
    struct Case { QByteArray text; int expected; };
    // -99 is the default passed below and occurs in no text, so it marks a rejected value.
    // $FFFFFFFF fills 32 bits and reads as the signed -1, while 99999999999 does not fit and is
    // rejected. A prefix without digits, trailing letters and a sign after $ are rejected as a
    // whole, not read up to the bad character. Quotes are stripped before the number is parsed, so
    // "5" gives 5.
    const Case cases[] = {
        {"0x190", 400}, {"0X1a", 26}, {"$190", 400}, {"12", 12}, {"-5", -5}, {" 7 ", 7},
        {"$FFFFFFFF", -1}, {"abc", -99}, {"", -99}, {"0x", -99}, {"12abc", -99},
        {"1.5", -99}, {"$-1", -99}, {"99999999999", -99}, {"\"5\"", 5},
    };
    for (const Case &c : cases) {
        writeBytes(path("int.ini"), "[Window]\r\nWidth=" + c.text + "\r\n");
        TzvIniFile ini(path("int.ini"), {});
        EXPECT_EQ(ini.ReadInteger("Window", "Width", -99), c.expected) << c.text.constData();
    }
    writeBytes(path("bool.ini"), "[S]\nA=1\nB=0\nC=2\nD=ja\n");
    TzvIniFile ini(path("bool.ini"), {});
    EXPECT_TRUE(ini.ReadBool("S", "A", false));
    EXPECT_FALSE(ini.ReadBool("S", "B", true));
    // A number other than 0 and 1 counts as true too; the default is false, so the result must
    // come from the file.
    EXPECT_TRUE(ini.ReadBool("S", "C", false));
    EXPECT_TRUE(ini.ReadBool("S", "D", true));   // unreadable: the default
    EXPECT_FALSE(ini.ReadBool("S", "Missing", false));
    ini.WriteBool("S", "E", true);
    ini.WriteInteger("S", "F", -16777211);
    EXPECT_EQ(ini.ReadString("S", "E", ""), "1");
    EXPECT_EQ(ini.ReadString("S", "F", ""), "-16777211");
}

TEST_F(IniFileTest, NamesIgnoreCaseAndTheFirstDuplicateWins)
{
    writeBytes(path("dup.ini"),
               "; comment\n"
               "[Editor]\n"
               "Font = Courier New \n"
               "FONT=Second\n"
               "Size=10\n"
               "\n"
               "[Other]\n"
               "x=1\n"
               "[EDITOR]\n"
               "Font=Third\n"
               "Extra=1\n");
    TzvIniFile ini(path("dup.ini"), {});
    EXPECT_EQ(ini.ReadString("editor", "font", ""), "Courier New");
    // The second [EDITOR] block is not merged into the first: its Extra stays unseen, and the
    // repeated FONT is listed once under the first spelling.
    EXPECT_EQ(ini.ReadSection("EDITOR"), QStringList({"Font", "Size"}));
    EXPECT_EQ(ini.ReadSections(), QStringList({"Editor", "Other"}));
    EXPECT_FALSE(ini.ValueExists("Editor", "Extra"));
    EXPECT_TRUE(ini.SectionExists("oTHER"));

    // The write changes the line that the reader would find, the first Font of the first block. It
    // keeps the stored spelling, not fONT, and drops the blanks around the equals sign.
    ini.WriteString("EDITOR", "fONT", "Mono");
    // A new key goes behind the last key of its section, ahead of the blank line that separates
    // the next one.
    ini.WriteString("editor", "New", "n");
    EXPECT_EQ(readBytes(path("dup.ini")),
              "; comment\n"
              "[Editor]\n"
              "Font=Mono\n"
              "FONT=Second\n"
              "Size=10\n"
              "New=n\n"
              "\n"
              "[Other]\n"
              "x=1\n"
              "[EDITOR]\n"
              "Font=Third\n"
              "Extra=1\n");
}

TEST_F(IniFileTest, LongValuesAreStoredWholeAndReadUpTo2047Characters)
{
    // 3000 is above the reading limit, so the file must hold 953 characters more than the reader
    // returns.
    const QString value(3000, u'x');
    TzvIniFile ini(path("long.ini"), {});
    ini.WriteString("S", "Long", value);
    EXPECT_TRUE(readBytes(path("long.ini")).contains(value.toLatin1()));
    EXPECT_EQ(ini.ReadString("S", "Long", ""), QString(2047, u'x'));
}

TEST_F(IniFileTest, Cp1252FileKeepsItsEncodingUntilAValueNeedsMore)
{
    // A lone FC byte is not valid UTF-8, which leaves cp1252 as the reading. The literal is split
    // because c is a hex digit and would otherwise be taken into the escape.
    writeBytes(path("ansi.ini"), "[Pfad]\r\nOrdner=C:\\B\xFC" "cher\r\n; \xE4nderung\r\n");
    TzvIniFile ini(path("ansi.ini"), {});
    EXPECT_EQ(ini.ReadString("Pfad", "Ordner", ""), QString::fromUtf8("C:\\Bücher"));
    // cp1252 has the euro sign at 0x80, so this value fits and the other bytes stay as they are.
    ini.WriteString("Pfad", "Euro", QString::fromUtf8("5 €"));
    EXPECT_EQ(readBytes(path("ansi.ini")),
              "[Pfad]\r\nOrdner=C:\\B\xFC" "cher\r\nEuro=5 \x80\r\n; \xE4nderung\r\n");
    // This character has no place in cp1252, so the whole file changes to UTF-8, without a mark.
    // Text the write did not address is converted with it: the FC in the folder name becomes C3 BC
    // and the E4 in the comment C3 A4.
    ini.WriteString("Pfad", "Han", QString::fromUtf8("漢"));
    EXPECT_EQ(readBytes(path("ansi.ini")),
              "[Pfad]\r\nOrdner=C:\\B\xC3\xBC" "cher\r\nEuro=5 \xE2\x82\xAC\r\nHan=\xE6\xBC\xA2\r\n; \xC3\xA4nderung\r\n");
    EXPECT_EQ(TzvIniFile(path("ansi.ini"), {}).ReadString("Pfad", "Han", ""), QString::fromUtf8("漢"));
}

TEST_F(IniFileTest, Utf16FileWithMarkLoadsAndStaysUtf16)
{
    const QString text = QString::fromUtf8("[S]\r\nName=Jürgen\r\n");
    QByteArray bytes("\xFF\xFE");
    for (const QChar c : text) {
        // Low byte first, to agree with the little-endian mark FF FE.
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    writeBytes(path("wide.ini"), bytes);
    TzvIniFile ini(path("wide.ini"), {});
    EXPECT_EQ(ini.ReadString("S", "Name", ""), QString::fromUtf8("Jürgen"));
    ini.WriteString("S", "Han", QString::fromUtf8("漢"));
    const QByteArray after = readBytes(path("wide.ini"));
    // The old content, mark included, must remain as an exact prefix of the new file.
    EXPECT_TRUE(after.startsWith(bytes));
    // This is "Han=", the character and CR LF in two-byte units; U+6F22 is stored as 22 6F.
    EXPECT_EQ(after.mid(bytes.size()).toHex(), QByteArray("480061006e003d00226f0d000a00"));
}

TEST_F(IniFileTest, NewFileIsUtf8AndUtf8WithMarkKeepsIt)
{
    TzvIniFile ini(path("new.ini"), {});
    EXPECT_EQ(ini.ReadString("S", "K", "d"), "d");
    // Reading a default must not create the file; the first write does.
    EXPECT_FALSE(QFileInfo::exists(path("new.ini")));
    ini.WriteString("S", "K", QString::fromUtf8("ä"));
    EXPECT_EQ(readBytes(path("new.ini")), "[S]\nK=\xC3\xA4\n");

    writeBytes(path("bom.ini"), "\xEF\xBB\xBF[S]\nK=\xC3\xA4\n");
    TzvIniFile bom(path("bom.ini"), {});
    EXPECT_EQ(bom.ReadString("S", "K", ""), QString::fromUtf8("ä"));
    bom.WriteString("S", "L", "1");
    EXPECT_EQ(readBytes(path("bom.ini")), "\xEF\xBB\xBF[S]\nK=\xC3\xA4\nL=1\n");
}

TEST_F(IniFileTest, UnparsableFilesReadAsDefaultsAndAreNeverOverwritten)
{
    // The first three cases pass their length because they hold NUL bytes, at which a plain
    // literal would be cut. The third has seven bytes: the mark, two whole characters and half of
    // another.
    const QByteArray cases[] = {
        QByteArray("\xFE\xFF\0[\0S", 6),          // UTF-16 big-endian
        QByteArray("[S]\nK=1\n\0\0\0binary", 17), // NUL bytes
        QByteArray("\xFF\xFE[\0S\0]", 7),          // UTF-16 cut in a character
        QByteArray("\xEF\xBB\xBF[S]\nK=\xE4\n"),   // mark says UTF-8, body is not
    };
    for (const QByteArray &bytes : cases) {
        writeBytes(path("bad.ini"), bytes);
        TzvIniFile ini(path("bad.ini"), {});
        // The second case does contain K=1 ahead of its NUL bytes. Getting 42 shows that a damaged
        // file is rejected as a whole, not read as far as it goes.
        EXPECT_EQ(ini.ReadInteger("S", "K", 42), 42);
        EXPECT_FALSE(ini.LoadError().isEmpty());
        EXPECT_THROW(ini.WriteString("S", "K", "2"), EIniFileError);
        EXPECT_THROW(ini.EraseSection("S"), EIniFileError);
        EXPECT_EQ(readBytes(path("bad.ini")), bytes);
    }
}

TEST_F(IniFileTest, GarbageWithoutNulBytesIsUnreadableToo)
{
    QByteArray random;
    // A fixed seed gives the same bytes on each run, so a failure can be repeated. The unsigned
    // arithmetic wraps by definition, and the byte comes from bits 16 to 23 because the low bits
    // of such a generator repeat quickly.
    quint32 state = 12345;
    while (random.size() < 4096) {
        state = state * 1103515245 + 12345;
        const char c = char((state >> 16) & 0xFF);
        // Leaving out NUL keeps the bytes from being refused for the reason tested above.
        if (c != '\0')
            random += c;
    }
    const QByteArray cases[] = {
        random,
        QByteArray("[S]\nK=1\n\x01\x02\x1B garbage\r\n"), // control characters
        QByteArray("Lorem ipsum dolor\r\nsit amet\n"),      // text without any section
    };
    for (const QByteArray &bytes : cases) {
        writeBytes(path("junk.ini"), bytes);
        TzvIniFile ini(path("junk.ini"), {});
        EXPECT_EQ(ini.ReadInteger("S", "K", 42), 42);
        EXPECT_FALSE(ini.LoadError().isEmpty());
        EXPECT_THROW(ini.WriteString("S", "K", "2"), EIniFileError);
        EXPECT_EQ(readBytes(path("junk.ini")), bytes);
    }
    // Tabs, form feeds, comments before the first section and a closing
    // end-of-file mark are ordinary.
    writeBytes(path("ok.ini"), "; comment\n[S]\nK=\t1\f\n\x1A");
    TzvIniFile ok(path("ok.ini"), {});
    EXPECT_TRUE(ok.LoadError().isEmpty());
    // The value is stored between a tab and a form feed, so both count as blanks to be trimmed.
    EXPECT_EQ(ok.ReadInteger("S", "K", 0), 1);
}

// The mark stayed where it was while new lines went after it, and the
// file, now holding it in the middle, no longer read: every setting lost.
TEST_F(IniFileTest, WritingToAFileClosedByAnEndOfFileMarkKeepsItReadable)
{
    // The mark follows the value directly, without a line break, so reading 1 below also shows
    // that it is not taken as part of the value.
    writeBytes(path("eof.ini"), "[S]\r\nK=1\x1A");
    {
        TzvIniFile ini(path("eof.ini"), {});
        // A section the file does not have yet forces new lines at the end, just where the mark
        // stands.
        ini.WriteString("Neu", "A", "2");
    }
    const TzvIniFile again(path("eof.ini"), {});
    EXPECT_TRUE(again.LoadError().isEmpty()) << readBytes(path("eof.ini")).toStdString();
    EXPECT_EQ(again.ReadInteger("S", "K", 0), 1);
    EXPECT_EQ(again.ReadInteger("Neu", "A", 0), 2);
}

TEST_F(IniFileTest, SectionsNobodyTouchedAreWrittenBackByteForByte)
{
    // Mixed breaks, odd spacing and comments in sections the program does not
    // own survive a write elsewhere exactly; only the written section changes.
    QByteArray before = "[Own]\nA=1\n";
    // A header ending in a lone LF in a CR LF file keeps it, also once read.
    before += "[LoneLf]\nkey=lf\r\n\r\n";
    for (int i = 0; i < 2000; ++i)
        before += "[Foreign" + QByteArray::number(i) + "]\r\n  key = value \r\n;note\n\n";
    before += "[Last]\nZ=9";
    writeBytes(path("big.ini"), before);
    TzvIniFile ini(path("big.ini"), {});
    // Both reads come before the write, to show that looking up a value does not count as touching
    // its section.
    EXPECT_EQ(ini.ReadString("Foreign1999", "key", ""), "value");
    EXPECT_EQ(ini.ReadString("LoneLf", "key", ""), "lf");
    ini.WriteString("Own", "B", "2");
    QByteArray expected = before;
    // The written section is put out with CR LF throughout, so its two old lines change their lone
    // LF as well.
    expected.replace("[Own]\nA=1\n", "[Own]\r\nA=1\r\nB=2\r\n");
    // The last line had no break. It gets one although its section was not written to.
    expected += "\r\n";
    EXPECT_EQ(readBytes(path("big.ini")), expected);
    // The 2000 foreign sections plus Own, LoneLf and Last.
    EXPECT_EQ(TzvIniFile(path("big.ini"), {}).ReadSections().size(), 2003);
}

TEST_F(IniFileTest, FileThatCannotBeOpenedReadsAsDefaults)
{
    // A folder of that name exists but cannot be read as a file. That has to be an error, unlike a
    // missing file, which may be created.
    QDir().mkpath(path("folder.ini"));
    TzvIniFile ini(path("folder.ini"), {});
    EXPECT_EQ(ini.ReadString("S", "K", "d"), "d");
    EXPECT_FALSE(ini.LoadError().isEmpty());
    EXPECT_THROW(ini.WriteString("S", "K", "v"), EIniFileError);
    EXPECT_TRUE(QFileInfo(path("folder.ini")).isDir());
}

TEST_F(IniFileTest, TruncatedFileReadsWhatIsThereKeyByKey)
{
    // The end is cut inside a value, but the bytes are still valid text. So this is no load error,
    // and B gives the part that is there.
    writeBytes(path("cut.ini"), "[S]\nA=1\nB=tw");
    TzvIniFile ini(path("cut.ini"), {});
    EXPECT_EQ(ini.ReadInteger("S", "A", 0), 1);
    EXPECT_EQ(ini.ReadString("S", "B", ""), "tw");
    EXPECT_EQ(ini.ReadInteger("S", "C", 5), 5);
    EXPECT_TRUE(ini.LoadError().isEmpty());
}

TEST_F(IniFileTest, RefusedWriteThrowsTheGermanMessageAndKeepsState)
{
    writeBytes(path("afile"), "x");
    // With a file in the place of a parent folder, the folder for the settings cannot be made.
    const QString file = path("afile/sub/settings.ini"); // parent is a file
    TzvIniFile ini(file, {});
    try {
        ini.WriteString("S", "K", "v");
        // Reached when no exception came. The try block is used in place of EXPECT_THROW because
        // the message is to be compared too.
        FAIL() << "no error";
    } catch (const EIniFileError &e) {
        EXPECT_EQ(e.message(), "In " + QDir::toNativeSeparators(file)
                                   + " kann nicht geschrieben werden: Ein Teil des Pfades ist kein Ordner");
    }
    EXPECT_EQ(ini.ReadString("S", "K", "d"), "d"); // the refused value is not seen
}

TEST_F(IniFileTest, BatchGathersWritesIntoOneReplace)
{
    TzvIniFile ini(path("batch.ini"), {});
    ini.WriteString("S", "Before", "1");
    {
        TzvIniFile::Batch batch(ini);
        ini.WriteString("S", "A", "1");
        ini.WriteString("T", "B", "2");
        ini.DeleteKey("S", "Before");
        // While the batch is open the file keeps its old bytes, yet reads through the same object
        // already see the gathered values.
        EXPECT_EQ(readBytes(path("batch.ini")), "[S]\nBefore=1\n");
        EXPECT_EQ(ini.ReadString("T", "B", ""), "2");
    }
    // The end of the scope has written the changes. Before is gone, and a blank line was put ahead
    // of the new section.
    EXPECT_EQ(readBytes(path("batch.ini")), "[S]\nA=1\n\n[T]\nB=2\n");
}

TEST_F(IniFileTest, OtherProgramsChangesAreSeen)
{
    writeBytes(path("ext.ini"), "[S]\nK=1\n");
    TzvIniFile ini(path("ext.ini"), {});
    EXPECT_EQ(ini.ReadInteger("S", "K", 0), 1);
    // The new text is one byte longer, so the file size differs even if both writes share a time
    // stamp.
    writeBytes(path("ext.ini"), "[S]\nK=22\n");
    EXPECT_EQ(ini.ReadInteger("S", "K", 0), 22);
    // The write has to build on the content now on disk; working from the first reading would
    // bring back K=1.
    ini.WriteString("S", "L", "3");
    EXPECT_EQ(readBytes(path("ext.ini")), "[S]\nK=22\nL=3\n");
}

TEST_F(IniFileTest, EraseSectionAndDeleteKey)
{
    writeBytes(path("erase.ini"), "[A]\nx=1\n[B]\ny=2\nz=3\n[a]\nw=4\n");
    TzvIniFile ini(path("erase.ini"), {});
    ini.DeleteKey("b", "Y");
    // Deleting a key that does not exist is no error and changes nothing.
    ini.DeleteKey("B", "missing");
    // Erasing removes both [A] and the later [a], whereas reading and writing use the first block
    // of a name. Otherwise the second block would come into view once the first was gone.
    ini.EraseSection("A");
    EXPECT_EQ(readBytes(path("erase.ini")), "[B]\nz=3\n");
    EXPECT_FALSE(ini.SectionExists("A"));
}

TEST_F(IniFileTest, LineBreakOrNulInsideAValueCannotBreakTheFile)
{
    TzvIniFile ini(path("inject.ini"), {});
    ini.WriteString("S", "K", "a\r\n[Other]\nEvil=1");
    EXPECT_FALSE(ini.SectionExists("Other"));
    // CR and LF are each replaced by one blank, hence two blanks after the a and one before Evil.
    // The text stays on one line and cannot open a section.
    EXPECT_EQ(ini.ReadString("S", "K", ""), "a  [Other] Evil=1");
    // The NUL is joined on as a QChar, because a literal would end at it.
    ini.WriteString("S", "Nul", QString("a") + QChar(u'\0') + "b");
    EXPECT_EQ(TzvIniFile(path("inject.ini"), {}).ReadString("S", "Nul", ""), "a b");
}

TEST_F(IniFileTest, WindowPositionKeys)
{
    writeBytes(path("win.ini"), "[Window]\nWidth=0x190\nMaximized=1\n");
    TzvIniFile ini(path("win.ini"), {});
    // Keys that are missing keep the passed values, here left, top and height. Width comes from
    // the file, where 0x190 is 400, and Maximized=1 overrides the passed false.
    const TzvWindowPosition p = ini.LoadWindowPosition({10, 20, 300, 200, false});
    EXPECT_EQ(p.left, 10);
    EXPECT_EQ(p.top, 20);
    EXPECT_EQ(p.width, 400);
    EXPECT_EQ(p.height, 200);
    EXPECT_TRUE(p.maximized);
    ini.SaveWindowPosition({1, 2, 3, 4, false}, "Dlg");
    EXPECT_TRUE(readBytes(path("win.ini")).endsWith("[Dlg]\nLeft=1\nTop=2\nWidth=3\nHeight=4\nMaximized=0\n"));
}

// --- where the settings file lies -------------------------------------------

namespace {
class SettingsLocationTest : public IniFileTest
{
protected:
    void SetUp() override
    {
        // Cleared before the test as well as after it, so that files left by an aborted run cannot
        // decide the result.
        QDir(TzvIniFile::userSettingsFolder()).removeRecursively();
        QDir().mkpath(path("bin"));
        // No program file has to exist there. Its folder and base name are enough to form names
        // such as bin/zvpad3.ini.
        TzvIniFile::setProgramFilePath(path("bin/zvpad3"));
    }
    void TearDown() override
    {
        // The path is static and would otherwise carry over into later tests.
        TzvIniFile::setProgramFilePath(QString());
        QDir(TzvIniFile::userSettingsFolder()).removeRecursively();
    }
    QString userFile(const QString &name) const { return TzvIniFile::userSettingsFolder() + "/" + name; }
};
} // namespace

TEST_F(SettingsLocationTest, BootstrapSwitchChoosesTheFolder)
{
    {
        // No file lies beside the program yet, so the passed default true decides for the user
        // folder. Making the object also creates that folder.
        TzvIniFile ini("Settings", "Userspecific", true);
        EXPECT_EQ(ini.FileName(), userFile("zvpad3.ini"));
        EXPECT_EQ(ini.FavouritesFileName(), userFile("zvpad3.xml"));
        EXPECT_TRUE(QFileInfo(TzvIniFile::userSettingsFolder()).isDir());
    }
    writeBytes(path("bin/zvpad3.ini"), "[Settings]\r\nUserspecific=0\r\n");
    // Now the file beside the program says 0, which outweighs the same default, and the favourites
    // file moves along with the settings.
    TzvIniFile ini("Settings", "Userspecific", true);
    EXPECT_EQ(ini.FileName(), path("bin/zvpad3.ini"));
    EXPECT_EQ(ini.FavouritesFileName(), path("bin/zvpad3.xml"));
}

TEST_F(SettingsLocationTest, ConstructorsPlaceTheFile)
{
    EXPECT_EQ(TzvIniFile(false).FileName(), path("bin/zvpad3.ini"));
    EXPECT_EQ(TzvIniFile(true).FileName(), userFile("zvpad3.ini"));
    EXPECT_EQ(TzvIniFile(false, ".cfg").FileName(), path("bin/zvpad3.cfg"));
    EXPECT_EQ(TzvIniFile(true, ".cfg").FileName(), userFile("zvpad3.cfg"));
    // The application option drops the given name altogether. The user option keeps other.ini but
    // changes its folder, and no option leaves the path as given.
    EXPECT_EQ(TzvIniFile("/x/other.ini", TzvIniFile::ifoApplicationIni).FileName(), path("bin/zvpad3.ini"));
    EXPECT_EQ(TzvIniFile("/x/other.ini", TzvIniFile::ifoUserSpecific).FileName(), userFile("other.ini"));
    EXPECT_EQ(TzvIniFile("/x/other.ini", {}).FileName(), "/x/other.ini");
}

TEST_F(SettingsLocationTest, OldGenerationFilesAreCopiedAndKept)
{
    writeBytes(path("bin/zvpad.ini"), "[Editor]\r\nTabWidth=4\r\n");
    writeBytes(path("bin/zvpad.xml"), "<favourites/>");
    const std::unique_ptr<TzvIniFile> ini = TzvIniFile::TakeOverOldSettingsFiles();
    EXPECT_EQ(ini->FileName(), userFile("zvpad3.ini"));
    // The bootstrap file beside the program is taken over as well.
    EXPECT_EQ(readBytes(path("bin/zvpad3.ini")), "[Editor]\r\nTabWidth=4\r\n");
    EXPECT_EQ(readBytes(path("bin/zvpad3.xml")), "<favourites/>");
    EXPECT_TRUE(QFileInfo::exists(path("bin/zvpad.ini")));
    EXPECT_TRUE(QFileInfo::exists(path("bin/zvpad.xml")));
    // Nothing named zvpad.ini lies in the user folder: the user file starts empty.
    EXPECT_EQ(ini->ReadInteger("Editor", "TabWidth", 8), 8);

    writeBytes(userFile("zvpad.ini"), "[Editor]\nTabWidth=2\n");
    writeBytes(userFile("zvpad.xml"), "<old/>");
    // The first call left no zvpad3.ini in the user folder, as reading does not create one, so the
    // old file can still be taken over here.
    const std::unique_ptr<TzvIniFile> again = TzvIniFile::TakeOverOldSettingsFiles();
    EXPECT_EQ(again->ReadInteger("Editor", "TabWidth", 8), 2);
    EXPECT_EQ(readBytes(userFile("zvpad3.xml")), "<old/>");

    // An existing settings file is never replaced by the old one.
    writeBytes(userFile("zvpad.ini"), "[Editor]\nTabWidth=9\n");
    // The value stays 2 from the copy made by the call before, although the old file now says 9.
    EXPECT_EQ(TzvIniFile::TakeOverOldSettingsFiles()->ReadInteger("Editor", "TabWidth", 8), 2);
}
