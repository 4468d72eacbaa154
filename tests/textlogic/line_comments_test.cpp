/*
 * Pins how ToggleLineComments decides between commenting and uncommenting a list of lines. One
 * test runs a table of inputs and outcomes; the other toggles twice and expects the starting lines
 * back. A set of marks fills either the line mark or the block pair, and both tests put both kinds
 * through the same call.
 */
#include "line_comments.h"

#include <gtest/gtest.h>

namespace {

using zv::CommentDelimiters;
using zv::ToggleLineComments;

const CommentDelimiters kSlashes{QStringLiteral("//"), QString(), QString()};
const CommentDelimiters kBraces{QString(), QStringLiteral("/*"), QStringLiteral("*/")};

QStringList lines(std::initializer_list<const char *> texts)
{
    QStringList out;
    for (const char *text : texts)
        out << QString::fromUtf8(text);
    return out;
}

TEST(LineComments, ToggleTable)
{
    struct Case
    {
        const char *what;
        CommentDelimiters marks;
        QStringList in;
        QStringList out;
    };
    const Case cases[] = {
        {"at the smallest indentation", kSlashes, lines({"  a", "    b", "", "  c"}),
         lines({"  // a", "  //   b", "", "  // c"})},
        {"all commented: marks and their blank come off", kSlashes, lines({"  // a", "  //   b", "", "//c"}),
         lines({"  a", "    b", "", "c"})},
        {"one uncommented line comments all", kSlashes, lines({"// a", "b"}), lines({"// // a", "// b"})},
        {"blank lines only: nothing", kSlashes, lines({"", "  ", "\t"}), lines({"", "  ", "\t"})},
        {"tab indentation", kSlashes, lines({"\tif (x)", "\t\ty();"}), lines({"\t// if (x)", "\t// \ty();"})},
        {"block marks per line", kBraces, lines({"a {", "  b; ", "}"}), lines({"/* a { */", "/*   b; */ ", "/* } */"})},
        {"block marks off", kBraces, lines({"/* a { */", "  /*b*/", "/**/"}), lines({"a {", "  b", ""})},
        {"a block comment inside the line is not the whole line", kBraces, lines({"/* a */ b"}),
         lines({"/* /* a */ b */"})},
        {"without marks nothing changes", CommentDelimiters{}, lines({"a"}), lines({"a"})},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ToggleLineComments(c.in, c.marks), c.out) << c.what;
}

TEST(LineComments, TogglingTwiceGivesTheLinesBack)
{
    const QStringList text = lines({"int main()", "{", "    return 0; ", "", "}"});
    for (const CommentDelimiters &marks :
         {kSlashes, kBraces, CommentDelimiters{QStringLiteral("REM"), QString(), QString()},
          CommentDelimiters{QString(), QStringLiteral("<!--"), QStringLiteral("-->")}}) {
        const QStringList once = ToggleLineComments(text, marks);
        // A toggle that changed nothing would pass the round trip, so the first pass must differ.
        EXPECT_NE(once, text);
        EXPECT_EQ(ToggleLineComments(once, marks), text) << marks.line.toStdString() << marks.blockOpen.toStdString();
    }
}

} // namespace
