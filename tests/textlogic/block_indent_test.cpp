/*
 * Checks which lines a selection covers for block indenting and how those lines change when they
 * are indented or outdented. The first test maps caret positions to a line range, the second feeds
 * lists of lines through both operations. Both compare plain values, without an editor.
 */
#include "block_indent.h"

#include <gtest/gtest.h>

namespace {

using zv::BlockLineRange;
using zv::IndentSettings;

TEST(BlockIndent, LineRangeOfASelection)
{
    struct Case
    {
        int beginLine, beginIndex, endLine, endIndex;
        int first, last;
    };
    const Case cases[] = {
        {4, 3, 4, 3, 4, 4},   // caret only
        {2, 0, 5, 0, 2, 4},   // ends at column 0 of line 5: line 5 untouched
        {2, 3, 5, 1, 2, 5},
        {5, 2, 2, 0, 2, 5},   // reversed selection
        {3, 0, 3, 0, 3, 3},
    };
    for (const Case &c : cases) {
        const zv::LineRange r = BlockLineRange(c.beginLine, c.beginIndex, c.endLine, c.endIndex);
        EXPECT_EQ(r.first, c.first);
        EXPECT_EQ(r.last, c.last);
    }
}

TEST(BlockIndent, IndentAndOutdent)
{
    const QStringList lines = {QStringLiteral("a"), QString(), QStringLiteral(" b"), QStringLiteral("\tc")};
    // The empty line stays empty and gains no trailing blanks.
    EXPECT_EQ(zv::IndentLines(lines, IndentSettings{2, false}),
              (QStringList{QStringLiteral("  a"), QString(), QStringLiteral("   b"), QStringLiteral("  \tc")}));
    EXPECT_EQ(zv::IndentLines(lines, IndentSettings{4, true}),
              (QStringList{QStringLiteral("\ta"), QString(), QStringLiteral("\t b"), QStringLiteral("\t\tc")}));

    const QStringList indented = {QStringLiteral("    a"), QStringLiteral(" b"), QStringLiteral("\t\tc"),
                                  QStringLiteral("d")};
    // At most one level goes: four blanks become two, a single blank is removed although the width
    // is 2, one of two tabs goes, and "d" stays.
    EXPECT_EQ(zv::OutdentLines(indented, IndentSettings{2, false}),
              (QStringList{QStringLiteral("  a"), QStringLiteral("b"), QStringLiteral("\tc"), QStringLiteral("d")}));
    // Indent then outdent gives the lines back.
    EXPECT_EQ(zv::OutdentLines(zv::IndentLines(lines, IndentSettings{2, false}), IndentSettings{2, false}), lines);
}

} // namespace
