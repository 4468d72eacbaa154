/*
 * Tests the character table and the clipboard history, both without a visible panel. The first
 * part converts between cells, character codes and the written forms of a code. The second decides
 * whether clipboard data may be recorded, splits text into lines, and checks the history model,
 * which keeps the newest entry at row 0 and drops the oldest at its limit. Positions outside the
 * table or the history give -1 or an empty result.
 */
#include "charmap_cells.h"
#include "clip_history.h"

#include <QMimeData>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

TEST(CharmapCells, CodesOfCellsInBothLayouts)
{
    using namespace charmap;
    // Codes run along the rows from 32. Wide has 32 columns and 7 rows, so column 4, row 6 is 32 +
    // 6 * 32 + 4 = 228. Tall has 7 columns and 32 rows, and the same cell is 32 + 6 * 7 + 4 = 78.
    EXPECT_EQ(CodeAt(0, 0, TCharmapLayout::Wide), 32);
    EXPECT_EQ(CodeAt(4, 6, TCharmapLayout::Wide), 228);
    EXPECT_EQ(CodeAt(31, 6, TCharmapLayout::Wide), 255);
    // One column too far must give -1. Plain arithmetic would return 64, the code of the first
    // cell in the next row.
    EXPECT_EQ(CodeAt(32, 0, TCharmapLayout::Wide), -1);
    EXPECT_EQ(CodeAt(0, 7, TCharmapLayout::Wide), -1);
    EXPECT_EQ(CodeAt(0, 0, TCharmapLayout::Tall), 32);
    EXPECT_EQ(CodeAt(4, 6, TCharmapLayout::Tall), 78);
    EXPECT_EQ(CodeAt(6, 31, TCharmapLayout::Tall), 255);
    EXPECT_EQ(CodeAt(7, 0, TCharmapLayout::Tall), -1);
    // ColumnOf() and RowOf() have to undo CodeAt() for every code in both layouts.
    for (TCharmapLayout layout : {TCharmapLayout::Wide, TCharmapLayout::Tall})
        for (int code = kFirstCode; code <= kLastCode; ++code)
            ASSERT_EQ(CodeAt(ColumnOf(code, layout), RowOf(code, layout), layout), code);
    EXPECT_EQ(ColumnOf(31, TCharmapLayout::Wide), -1);
}

TEST(CharmapCells, FormsOfACode)
{
    using namespace charmap;
    EXPECT_EQ(CharOf(32, false), QChar(u' '));
    EXPECT_EQ(DecimalForm(32), QStringLiteral("#32"));
    EXPECT_EQ(HexForm(32), QStringLiteral("$20"));
    EXPECT_EQ(HtmlForm(32, false), QStringLiteral(" "));
    EXPECT_EQ(CharOf(228, false), QChar(u'ä'));
    EXPECT_EQ(DecimalForm(228), QStringLiteral("#228"));
    EXPECT_EQ(HexForm(228), QStringLiteral("$E4"));
    EXPECT_EQ(HtmlForm(228, false), QStringLiteral("&auml;"));
    EXPECT_EQ(DecimalDigits(228), QStringLiteral("228"));
    EXPECT_EQ(HexDigits(228), QStringLiteral("E4"));
    // The same code in OEM mode is CP850's character.
    EXPECT_EQ(CharOf(0x84, true), QChar(u'ä'));
    EXPECT_EQ(HtmlForm(0x84, true), QStringLiteral("&auml;"));
    // Outside OEM mode 0x80 is the euro sign, as in Windows-1252; in Latin-1 it would be a control
    // character.
    EXPECT_EQ(CharOf(0x80, false), QChar(u'€'));
}

// The caller owns the returned object; the tests hand it to a unique_ptr.
QMimeData *textData(const QString &text)
{
    auto *data = new QMimeData;
    data->setText(text);
    return data;
}

TEST(ClassifyClipboard, SecretsLargeTextsAndPictures)
{
    std::unique_ptr<QMimeData> plain(textData(QStringLiteral("abc")));
    EXPECT_EQ(ClassifyClipboard(plain.get()), TClipboardVerdict::Record);

    std::unique_ptr<QMimeData> secret(textData(QStringLiteral("hunter2")));
    // The hint outweighs the content: the same text without it would be recorded like the one
    // above.
    secret->setData(QStringLiteral("x-kde-passwordManagerHint"), "secret");
    EXPECT_EQ(ClassifyClipboard(secret.get()), TClipboardVerdict::Secret);

    std::unique_ptr<QMimeData> picture(new QMimeData);
    picture->setData(QStringLiteral("image/png"), QByteArray(100, 'x'));
    EXPECT_EQ(ClassifyClipboard(picture.get()), TClipboardVerdict::NoText);
    EXPECT_EQ(ClassifyClipboard(nullptr), TClipboardVerdict::NoText);

    const qsizetype limit = TClipboardHistory::kMaxEntryBytes;
    // The limit itself is still allowed, and one byte more is too large.
    std::unique_ptr<QMimeData> atLimit(textData(QString(limit, QLatin1Char('a'))));
    EXPECT_EQ(ClassifyClipboard(atLimit.get()), TClipboardVerdict::Record);
    std::unique_ptr<QMimeData> above(textData(QString(limit + 1, QLatin1Char('a'))));
    EXPECT_EQ(ClassifyClipboard(above.get()), TClipboardVerdict::TooLarge);
    // Umlauts take two bytes each: half the limit in characters is over it.
    std::unique_ptr<QMimeData> wide(textData(QString(limit / 2 + 1, QChar(u'ä'))));
    EXPECT_EQ(ClassifyClipboard(wide.get()), TClipboardVerdict::TooLarge);
}

TEST(ClipboardHistory, SplitsLinesLikeAStringList)
{
    EXPECT_EQ(SplitClipboardLines(QStringLiteral("abc")), QStringList{QStringLiteral("abc")});
    // "\r\n", "\n" and a lone "\r" each end one line. The break at the end of the text does not
    // add an empty line, but an empty line in the middle is kept, as the next case shows.
    EXPECT_EQ(SplitClipboardLines(QStringLiteral("a\r\nb\nc\rd\r\n")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}));
    EXPECT_EQ(SplitClipboardLines(QStringLiteral("a\n\nb")),
              (QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")}));
    EXPECT_TRUE(SplitClipboardLines(QString()).isEmpty());
}

TEST(ClipboardHistory, NewestFirstRepeatsKeptLimitHeld)
{
    TClipboardHistory history;
    // Equal texts are not merged, so three additions give three entries.
    for (int i = 0; i < 3; ++i)
        history.Add(QStringLiteral("Wort"));
    EXPECT_EQ(history.Count(), 3);
    history.Clear();
    for (int i = 1; i <= TClipboardHistory::kMaxEntries; ++i)
        history.Add(QString::number(i));
    EXPECT_EQ(history.Count(), 2000);
    // Attached after the filling, so it counts just the removal caused by the next addition.
    QSignalSpy removed(&history, &QAbstractItemModel::rowsRemoved);
    history.Add(QStringLiteral("2001"));
    EXPECT_EQ(history.Count(), 2000);
    EXPECT_EQ(history.rowCount(), 2000);
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(history.Lines(0), QStringList{QStringLiteral("2001")});
    // The entries were "1" to "2000". Adding "2001" pushes out "1", which leaves "2" in the last
    // row.
    EXPECT_EQ(history.Lines(1999), QStringList{QStringLiteral("2")}); // "1" was dropped
    EXPECT_TRUE(history.Lines(2000).isEmpty());
    EXPECT_TRUE(history.Lines(-1).isEmpty());
}

TEST(ClipboardHistory, ShownTextPasteAndSave)
{
    TClipboardHistory history;
    history.Add(QStringLiteral("1\n2\n3\n4\n5\n6\n7"));
    history.Add(QStringLiteral("abc"));
    // Row 1, because "abc" was added later and took row 0.
    const QModelIndex seven = history.index(1);
    // Only five of the seven lines are shown. The cut flag tells a shortened entry from one that
    // has exactly five lines.
    EXPECT_EQ(history.data(seven).toString(), QStringLiteral("1\n2\n3\n4\n5"));
    EXPECT_EQ(history.data(seven, TClipboardHistory::ShownLinesRole).toInt(), 5);
    EXPECT_TRUE(history.data(seven, TClipboardHistory::CutRole).toBool());
    EXPECT_FALSE(history.data(history.index(0), TClipboardHistory::CutRole).toBool());
    // The given line break also follows the last line, so a single word is pasted with a break
    // after it.
    EXPECT_EQ(history.PasteText(0, QStringLiteral("\n")), QStringLiteral("abc\n"));
    EXPECT_EQ(history.PasteText(5, QStringLiteral("\n")), QString());
    history.Clear();
    history.Add(QStringLiteral("Größe\nzwei"));
    history.Add(QStringLiteral("neu"));
    // Newest entry first, in UTF-8 with "\r\n" after each line, although the text came in with
    // "\n". The literal is split before the "e" because it would otherwise be read as another hex
    // digit of \x9f.
    EXPECT_EQ(history.SaveBytes(), QByteArray("neu\r\nGr\xc3\xb6\xc3\x9f" "e\r\nzwei\r\n"));
}

} // namespace
