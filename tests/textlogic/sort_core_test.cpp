#include "zp_sort_core.h"

#include <gtest/gtest.h>

namespace {

using zv::SortParameters;
using zv::SortText;

QStringList lines(std::initializer_list<const char16_t *> items)
{
    QStringList out;
    for (const char16_t *s : items)
        out.append(QString::fromUtf16(s));
    return out;
}

TEST(SortCore, SplitsAtEveryBreakAndJoinsWithTheDocumentsOwn)
{
    EXPECT_EQ(SortText(QStringLiteral("b\r\na\rc\n"), SortParameters(), QStringLiteral("\n")),
              QStringLiteral("a\nb\nc\n"));
    // Without a final break the sorted block still ends with one.
    EXPECT_EQ(SortText(QStringLiteral("b\r\na\r\nc"), SortParameters(), QStringLiteral("\r\n")),
              QStringLiteral("a\r\nb\r\nc\r\n"));
    EXPECT_EQ(SortText(QString(), SortParameters(), QStringLiteral("\n")), QString());
    EXPECT_EQ(zv::SplitSortLines(QStringLiteral("x\n\ny")), (QStringList{"x", "", "y"}));
}

TEST(SortCore, ColumnRange)
{
    SortParameters p;
    p.column = true;
    p.startCol = 3;
    p.endCol = 4;
    EXPECT_EQ(zv::SortLines({"x 20", "y 10", "z 15"}, p), (QStringList{"y 10", "z 15", "x 20"}));

    struct KeyCase
    {
        const char *line;
        int start, end;
        const char *key;
    };
    const KeyCase keys[] = {
        {"ab\tcd", 3, 4, "\tc"}, // a tab is one character
        {"ab", 3, 4, ""},        // shorter than the range's start
        {"abcdef", 4, 2, ""},    // reversed range
        {"abcdef", 5, 1024, "ef"},
    };
    for (const KeyCase &k : keys) {
        SortParameters kp;
        kp.column = true;
        kp.startCol = k.start;
        kp.endCol = k.end;
        EXPECT_EQ(zv::SortKey(QString::fromUtf8(k.line), kp), QString::fromUtf8(k.key)) << k.line;
    }
}

TEST(SortCore, GermanCollationWithUmlauts)
{
    const QStringList input = lines({u"Zebra", u"Öl", u"Ofen", u"Äpfel", u"Apfel", u"Birne"});
    EXPECT_EQ(zv::SortLines(input, SortParameters()), lines({u"Apfel", u"Äpfel", u"Birne", u"Ofen", u"Öl", u"Zebra"}));

    SortParameters descending;
    descending.descending = true;
    QStringList reversed = zv::SortLines(input, SortParameters());
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(zv::SortLines(input, descending), reversed);
}

TEST(SortCore, CaseAndStability)
{
    // Without match case "apfel" and "Apfel" are equal and keep their order,
    // in both directions.
    const QStringList input = lines({u"b", u"apfel", u"Apfel", u"a"});
    EXPECT_EQ(zv::SortLines(input, SortParameters()), lines({u"a", u"apfel", u"Apfel", u"b"}));
    SortParameters descending;
    descending.descending = true;
    EXPECT_EQ(zv::SortLines(input, descending), lines({u"b", u"apfel", u"Apfel", u"a"}));
    const QStringList swapped = lines({u"Apfel", u"apfel"});
    EXPECT_EQ(zv::SortLines(swapped, SortParameters()), swapped);

    // With match case the locale's case order decides: lower case first.
    SortParameters matchCase;
    matchCase.matchCase = true;
    EXPECT_EQ(zv::SortLines(swapped, matchCase), lines({u"apfel", u"Apfel"}));
}

} // namespace

// Lines with equal keys keep their order in both directions. More than 16
// lines, so that a sort which switches to an unstable algorithm for larger
// inputs shows it.
TEST(SortCore, EqualKeysKeepTheirOrderInBigBlocks)
{
    QStringList input;
    for (int i = 0; i < 40; ++i)
        input << QStringLiteral("%1 #%2").arg(QChar(u"bAaB"[i % 4])).arg(i, 2, 10, QChar(u'0'));
    SortParameters byFirstColumn;
    byFirstColumn.column = true;
    byFirstColumn.startCol = 1;
    byFirstColumn.endCol = 1;
    for (const bool descending : {false, true}) {
        byFirstColumn.descending = descending;
        const QStringList sorted = zv::SortLines(input, byFirstColumn);
        ASSERT_EQ(sorted.size(), input.size());
        // Case-insensitive: "a"/"A" and "b"/"B" are equal keys; each group keeps input order.
        for (qsizetype i = 1; i < sorted.size(); ++i) {
            const QString prev = sorted.at(i - 1), cur = sorted.at(i);
            if (prev.left(1).compare(cur.left(1), Qt::CaseInsensitive) == 0) {
                EXPECT_LT(prev.mid(3), cur.mid(3)) << "unstable at " << i << (descending ? " descending" : "");
            }
        }
        EXPECT_TRUE(sorted.first().startsWith(descending ? u'b' : u'A', Qt::CaseInsensitive));
    }
}
