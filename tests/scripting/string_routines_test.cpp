// The string, number and date routines behind the script built-ins.
#include "date_routines.h"
#include "string_routines.h"
#include "value.h"

#include <gtest/gtest.h>

using namespace zvpascal;

TEST(StringListText, SplitsOnEveryBreakKindAndJoinsWithCrLf)
{
    // CR LF counts as one break, and a break at the end closes the last line instead of opening
    // another. So "a\r\n" is one item, and only a second break adds the empty one.
    EXPECT_EQ(splitLines(QStringLiteral("a\r\nb\nc\rd")), QStringList({"a", "b", "c", "d"}));
    EXPECT_EQ(splitLines(QStringLiteral("a\r\n")), QStringList({"a"}));
    EXPECT_EQ(splitLines(QStringLiteral("a\r\n\r\n")), QStringList({"a", ""}));
    EXPECT_TRUE(splitLines(QString()).isEmpty());
    // Each item gets a CR LF after it, the last one too, which is why splitLines must not report
    // an extra empty line at the end.
    EXPECT_EQ(joinLines({"a", "", "b"}), QStringLiteral("a\r\n\r\nb\r\n"));
    EXPECT_EQ(joinLines({}), QString());
}

TEST(StringListText, CommaTextRoundTrips)
{
    // Blank, quote and comma each force quoting, and an inner quote is doubled. The empty last
    // item is written as nothing, so only the final comma keeps it in the text.
    const QStringList items{"plain", "with space", "quo\"te", "a,b", ""};
    const QString text = toCommaText(items);
    EXPECT_EQ(text, QStringLiteral("plain,\"with space\",\"quo\"\"te\",\"a,b\","));
    EXPECT_EQ(fromCommaText(text), items);
    // Outside quotes a blank separates items just as a comma does, but blanks at the start or
    // before a comma add no empty item.
    EXPECT_EQ(fromCommaText(QStringLiteral("  a b ,c")), QStringList({"a", "b", "c"}));
}

TEST(Numbers, ParseIntegerAcceptsDecimalAndHexAndRejectsOverflow)
{
    EXPECT_EQ(parseInteger(QStringLiteral(" -42 ")), -42);
    EXPECT_EQ(parseInteger(QStringLiteral("$7fffffffffffffff")), INT64_MAX);
    EXPECT_EQ(parseInteger(QStringLiteral("0x10")), 16);
    // The magnitude of INT64_MIN is one above INT64_MAX, so the sign has to count in the range
    // check: the same digits without the minus are rejected.
    EXPECT_EQ(parseInteger(QStringLiteral("-9223372036854775808")), INT64_MIN);
    EXPECT_FALSE(parseInteger(QStringLiteral("9223372036854775808")));
    EXPECT_FALSE(parseInteger(QStringLiteral("12 3")));
    EXPECT_FALSE(parseInteger(QStringLiteral("")));
    EXPECT_FALSE(parseInteger(QStringLiteral("-")));
}

TEST(Numbers, FloatToStrUsesGermanSeparatorAndShortForm)
{
    EXPECT_EQ(floatToStr(2.5), QStringLiteral("2,5"));
    EXPECT_EQ(floatToStr(100), QStringLiteral("100"));
    EXPECT_EQ(floatToStr(-1.5e-7), QStringLiteral("-1,5E-7"));
    // The sum is 0.30000000000000004 as a double, so the output must round before the 17th digit.
    EXPECT_EQ(floatToStr(0.1 + 0.2), QStringLiteral("0,3"));
}

TEST(Format, StarWidthIndexAndMismatch)
{
    const std::vector<Value> args{Value::ofInt(5), Value::ofStr("ab")};
    // The star takes 5 as the width from the first argument, and "ab" from the second is padded
    // with three blanks on the left.
    EXPECT_EQ(formatString(QStringLiteral("[%*s]"), args, nullptr), QStringLiteral("[   ab]"));
    EXPECT_EQ(formatString(QStringLiteral("%1:s %0:d"), args, nullptr), QStringLiteral("ab 5"));
    QString error;
    // The second %d meets a string and the third has no argument left.
    EXPECT_FALSE(formatString(QStringLiteral("%d %d %d"), args, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(formatString(QStringLiteral("%q"), args, &error));
    EXPECT_FALSE(formatString(QStringLiteral("%"), args, &error));
}

TEST(HtmlTags, RemovesTagsCommentsScriptsButKeepsComparisons)
{
    EXPECT_EQ(deleteHtmlTags(QStringLiteral("<html><body><h1>Titel</h1>\n<p>Text &amp; mehr</p></body></html>")),
              QStringLiteral("Titel\nText &amp; mehr"));
    EXPECT_EQ(deleteHtmlTags(QStringLiteral("a < b > c")), QStringLiteral("a < b > c"));
    // Style blocks and comments lose their content as well, and the closing tag may differ in case
    // from the opening one.
    EXPECT_EQ(deleteHtmlTags(QStringLiteral("x<STYLE>p {}</style>y<!--\nz\n-->")), QStringLiteral("xy"));
    EXPECT_EQ(deleteHtmlTags(QStringLiteral("ohne Tags")), QStringLiteral("ohne Tags"));
    // Openings without an end are text, not a reason to drop the rest.
    EXPECT_EQ(deleteHtmlTags(QStringLiteral("a <!-- b <i>c</i>")), QStringLiteral("a <!-- b c"));
    EXPECT_EQ(deleteHtmlTags(QStringLiteral("<script>x = 1;")), QStringLiteral("x = 1;"));
    // A digit after "<" does not start a tag, so the later ">" has nothing to close.
    EXPECT_EQ(deleteHtmlTags(QStringLiteral("if a<1 then x>y")), QStringLiteral("if a<1 then x>y"));
    // Many openings without an end stay cheap (one pass).
    const QString hostile = QStringLiteral("<!--<script><style><a ").repeated(200000);
    // Of the 22 characters in a unit, 15 go as the two plain tags. "<!--" stays for lack of an
    // end, and "<a " because another "<" comes before the next ">".
    EXPECT_EQ(deleteHtmlTags(hostile).size(), hostile.size() - 200000 * QStringLiteral("<script><style>").size());
}

TEST(Dates, EncodeDecodeAndFormat)
{
    EXPECT_EQ(encodeDate(1899, 12, 30), 0.0);
    EXPECT_EQ(encodeDate(2000, 1, 1), 36526.0);
    EXPECT_FALSE(encodeDate(2001, 2, 29));
    EXPECT_FALSE(encodeDate(0, 1, 1));
    // The whole part counts days from 1899-12-30 and the fraction is the time of day: 0.75 * 24 =
    // 18 hours.
    const auto p = decodeDateTime(36526.75);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->year, 2000);
    EXPECT_EQ(p->hour, 18);
    EXPECT_EQ(dayOfWeek(*p), 7); // a Saturday
    EXPECT_EQ(formatDateTime(QStringLiteral("ddd dd.mm.yyyy hh:nn:ss 'Uhr' mmm"), *p),
              QStringLiteral("Sa 01.01.2000 18:00:00 Uhr Jan"));
    // An "m" right after the hour means minutes. Read as the month it would give "18:1" here.
    EXPECT_EQ(formatDateTime(QStringLiteral("h:m"), *p), QStringLiteral("18:0"));
    EXPECT_FALSE(decodeDateTime(1e300));
    // Every ordered comparison with NaN is false, so a check that only looks for values too small
    // or too large would let it through.
    EXPECT_FALSE(decodeDateTime(std::nan("")));
}
