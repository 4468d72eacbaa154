/*
 * Checks that a list of open files, with carets, bookmarks, hex mode and zoom, survives being
 * written to the Tabs section of an ini file and read back. Tests that write a layout with
 * WriteDesktop do so through a TzvIniFile in an inner block, so that object is gone before the
 * file is opened again and passed to ReadDesktop. Other tests put hand-made text on disk instead,
 * to show which entries and values reading accepts, corrects or drops. Entries keep the number
 * from their key, even when others are skipped.
 */
#include "desktop_file.h"
#include "test_util.h"
#include "zl_ini.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace zv;

// Puts three small files on disk, because ReadDesktop without a predicate of its own leaves out
// entries whose file does not exist.
class DesktopFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        for (const char *name : {"a.txt", "b.bin", "c.txt"})
            zvtest::writeBytes(path(name), "x\n");
    }

    QString path(const char *name) const { return dir.filePath(QString::fromUtf8(name)); }

    QTemporaryDir dir;
};

TEST_F(DesktopFile, RoundTripWithCaretsBookmarksAndHexEntries)
{
    DesktopLayout layout;
    // A bookmark is number, line, column. {3, 12, 5} is therefore written as 0_BookMark3Y=12 and
    // 0_BookMark3X=5: X is the column and Y the line.
    layout.entries = {
        {path("a.txt"), false, 5, 3, {{0, 1, 1}, {3, 12, 5}}, 0},
        {path("b.bin"), true, 1, 1, {}, 1},
        {path("c.txt"), false, 40, 17, {{9, 300, 2}}, 2},
    };
    layout.active = 1;
    const QString zpd = path("session.zpd");
    {
        TzvIniFile ini(zpd, TzvIniFile::TzvIniFileOptions());
        WriteDesktop(ini, layout);
    }

    const QString raw = QString::fromUtf8(zvtest::readBytes(zpd));
    for (const char *line : {"Count=3", "Active=1", "0_BookMark3X=5", "0_BookMark3Y=12", "1_Hex=1", "0_Hex=0",
                             "2_Line=40", "2_Column=17"})
        EXPECT_TRUE(raw.contains(QString::fromUtf8(line))) << line << "\n" << raw.toStdString();
    // A hex entry is written without a caret line. It reads back as 1, 1, which is why the layout
    // above gives b.bin those values; others would not survive the round trip.
    EXPECT_FALSE(raw.contains(QStringLiteral("1_Line")));
    EXPECT_FALSE(raw.contains(QStringLiteral("0_BookMark1X")));

    const TzvIniFile ini(zpd, TzvIniFile::TzvIniFileOptions());
    const DesktopLayout read = ReadDesktop(ini);
    EXPECT_EQ(read.entries, layout.entries);
    EXPECT_EQ(read.active, 1);
}

// The settings reader trims blanks and removes enclosing quotes: such names
// came back as another file's name.
TEST_F(DesktopFile, NamesWithEdgeBlanksOrEnclosingQuotesRestoreTheSameFile)
{
    const QStringList names = {QStringLiteral(" vorn.txt"), QStringLiteral("hinten.txt "), QStringLiteral("\t tab"),
                               QStringLiteral("\"zitiert\""), QStringLiteral("'einfach'"), QStringLiteral("\"\""),
                               QStringLiteral("normal.txt")};
    DesktopLayout layout;
    // The size is taken before the entry is appended, so the numbers run 0, 1, 2 and so on.
    for (const QString &name : names)
        layout.entries.append({name, false, 1, 1, {}, int(layout.entries.size())});
    const QString zpd = path("names.zpd");
    {
        TzvIniFile ini(zpd, TzvIniFile::TzvIniFileOptions());
        WriteDesktop(ini, layout);
    }
    const TzvIniFile ini(zpd, TzvIniFile::TzvIniFileOptions());
    // None of these names exists on disk, so the predicate accepts every one. With the default
    // check they would be skipped and their spelling never compared.
    const DesktopLayout read = ReadDesktop(ini, [](const QString &) { return true; });
    ASSERT_EQ(read.entries.size(), names.size());
    for (qsizetype i = 0; i < names.size(); ++i)
        EXPECT_EQ(read.entries[i].fileName, names[i]);
}

TEST_F(DesktopFile, MissingFilesAreSkippedAndActiveFallsBack)
{
    DesktopLayout layout;
    // All three carry number 0 here, yet a.txt and c.txt come back as 0 and 2: the keys are
    // numbered by position in the list, not by this field.
    layout.entries = {{path("a.txt"), false, 1, 1, {}, 0}, {path("gone.txt"), false, 1, 1, {}, 0}, {path("c.txt"), false, 7, 2, {}, 0}};
    layout.active = 2;
    const QString zpd = path("session.zpd");
    {
        TzvIniFile ini(zpd, TzvIniFile::TzvIniFileOptions());
        WriteDesktop(ini, layout);
    }
    const TzvIniFile ini(zpd, TzvIniFile::TzvIniFileOptions());
    const DesktopLayout read = ReadDesktop(ini);
    ASSERT_EQ(read.entries.size(), 2);
    EXPECT_EQ(read.entries.at(0).number, 0);
    // c.txt keeps number 2 after gone.txt is skipped instead of moving up to 1, so an Active value
    // of 2 still means the same file.
    EXPECT_EQ(read.entries.at(1).number, 2);
    EXPECT_EQ(read.entries.at(1).line, 7);

    // The list holds the numbers of the surviving entries, and the result is one of those numbers,
    // not a position. A number that is not in the list falls back to an entry that is, and an
    // empty list gives -1.
    EXPECT_EQ(ChooseActiveEntry({0, 2}, 2), 2);
    EXPECT_EQ(ChooseActiveEntry({0, 2}, 1), 0); // Active names a skipped entry
    EXPECT_EQ(ChooseActiveEntry({2}, 0), 2);
    EXPECT_EQ(ChooseActiveEntry({}, 0), -1);
}

TEST_F(DesktopFile, HandEditedFilesLoadWithinBounds)
{
    struct Case
    {
        const char *name;
        QByteArray content;
        QList<int> numbers;
    };
    const QByteArray a = path("a.txt").toUtf8();
    const QByteArray c = path("c.txt").toUtf8();
    // Count is an upper bound, not a promise: gaps are allowed, so 0 and 999999 both load under
    // the huge count, while entry 5 is dropped under a count of 1. A negative or unreadable count
    // loads nothing. Section and key names match in any case, but 01_Filename is not taken for
    // entry 1.
    const Case cases[] = {
        {"huge count", "[Tabs]\nCount=2147483647\n0_Filename=" + a + "\n999999_Filename=" + c + "\n", {0, 999999}},
        {"count below the entries", "[Tabs]\nCount=1\n0_Filename=" + a + "\n5_Filename=" + c + "\n", {0}},
        {"negative count", "[Tabs]\nCount=-3\n0_Filename=" + a + "\n", {}},
        {"count not a number", "[Tabs]\nCount=lots\n0_Filename=" + a + "\n", {}},
        {"other tools' spelling", "[tabs]\r\n count = 2 \r\n1_FILENAME=" + c + "\r\n01_Filename=" + a + "\r\n", {1}},
        {"no section", "[Other]\nCount=3\n", {}},
    };
    for (const Case &tc : cases) {
        const QString zpd = path("hand.zpd");
        zvtest::writeBytes(zpd, tc.content);
        const TzvIniFile ini(zpd, TzvIniFile::TzvIniFileOptions());
        const DesktopLayout read = ReadDesktop(ini);
        QList<int> numbers;
        for (const DesktopEntry &e : read.entries)
            numbers.append(e.number);
        EXPECT_EQ(numbers, tc.numbers) << tc.name;
    }
}

TEST_F(DesktopFile, WritingReplacesTheWholeSectionAndKeepsOthers)
{
    const QString ini = path("zevrin.ini");
    zvtest::writeBytes(ini, "[Options]\nSaveDesktop=1\n[Tabs]\nCount=5\n4_Filename=/old\n4_Line=9\n");
    {
        // The old section holds entry 4 and the new layout only entry 0. A leftover 4_Filename
        // would load again as soon as Count grew past 4, so the old keys have to go.
        TzvIniFile file(ini, TzvIniFile::TzvIniFileOptions());
        DesktopLayout layout;
        layout.entries = {{path("a.txt"), false, 1, 1, {}, 0}};
        WriteDesktop(file, layout);
    }
    const TzvIniFile file(ini, TzvIniFile::TzvIniFileOptions());
    EXPECT_EQ(file.ReadInteger(QStringLiteral("Tabs"), QStringLiteral("Count"), -1), 1);
    EXPECT_FALSE(file.ValueExists(QStringLiteral("Tabs"), QStringLiteral("4_Filename")));
    // The layout never sets active, and no Active key is written for that.
    EXPECT_FALSE(file.ValueExists(QStringLiteral("Tabs"), QStringLiteral("Active")));
    EXPECT_TRUE(file.ReadBool(QStringLiteral("Options"), QStringLiteral("SaveDesktop"), false));
}

TEST_F(DesktopFile, BadCaretAndBookmarkValuesAreHarmless)
{
    const QString zpd = path("bad.zpd");
    zvtest::writeBytes(zpd, "[Tabs]\nCount=1\n0_Filename=" + path("a.txt").toUtf8()
                                + "\n0_Line=-4\n0_Column=x\n0_BookMark2X=3\n0_BookMark2Y=0\n0_BookMark4X=2\n"
                                  "0_BookMark4Y=8\n0_BookMark10X=1\n0_BookMark10Y=1\n");
    const TzvIniFile ini(zpd, TzvIniFile::TzvIniFileOptions());
    const DesktopLayout read = ReadDesktop(ini);
    ASSERT_EQ(read.entries.size(), 1);
    EXPECT_EQ(read.entries.at(0).line, 1);
    EXPECT_EQ(read.entries.at(0).column, 1);
    EXPECT_EQ(read.entries.at(0).bookmarks, (QList<DesktopBookmark>{{4, 8, 2}}));
}

} // namespace

namespace {

TEST_F(DesktopFile, ZoomIsWrittenOnlyWhenNotZeroAndReadWithinTheEditorsRange)
{
    DesktopLayout layout;
    // The last value is the zoom. The 0 of c.txt writes no key, and the missing key must read back
    // as 0 for the entries to compare equal.
    layout.entries = {{path("a.txt"), false, 1, 1, {}, 0, 4}, {path("c.txt"), false, 1, 1, {}, 1, 0}};
    const QString zpd = path("zoom.zpd");
    {
        TzvIniFile ini(zpd, TzvIniFile::TzvIniFileOptions());
        WriteDesktop(ini, layout);
    }
    const QString raw = QString::fromUtf8(zvtest::readBytes(zpd));
    EXPECT_TRUE(raw.contains(QStringLiteral("0_Zoom=4")));
    EXPECT_FALSE(raw.contains(QStringLiteral("1_Zoom")));
    {
        const TzvIniFile ini(zpd, TzvIniFile::TzvIniFileOptions());
        EXPECT_EQ(ReadDesktop(ini).entries, layout.entries);
    }

    TzvIniFile ini(zpd, TzvIniFile::TzvIniFileOptions());
    // Zoom values outside the range are moved to the nearer limit rather than reset to 0: 500
    // becomes kDesktopMaxZoom and -99 kDesktopMinZoom. Both are read through the same ini object
    // that set them.
    ini.WriteInteger(kDesktopSection, QStringLiteral("0_Zoom"), 500);
    ini.WriteString(kDesktopSection, QStringLiteral("1_Zoom"), QStringLiteral("-99"));
    const DesktopLayout read = ReadDesktop(ini);
    ASSERT_EQ(read.entries.size(), 2);
    EXPECT_EQ(read.entries[0].zoom, kDesktopMaxZoom);
    EXPECT_EQ(read.entries[1].zoom, kDesktopMinZoom);
}

} // namespace
