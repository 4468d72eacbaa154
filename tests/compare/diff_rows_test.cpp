/*
 * Lays out line comparisons as rows for two side-by-side panes and checks what each pane shows.
 * The tests run two short string lists through compareLines and TDiffRows::build, then read back
 * row kinds, gutter numbers, pane text or the rows a caret jumps to. A row exists in both panes at
 * once, so a line without a partner is matched by an empty placeholder on the other side.
 */
#include "compare_texts.h"
#include "diff_rows.h"

#include <gtest/gtest.h>

namespace {

// The tests read the result after the local TDiff and the temporary lists of the call are gone, so
// TDiffRows has to hold what it needs by itself.
TDiffRows rowsOf(const QStringList &left, const QStringList &right)
{
    TDiff diff;
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(compareLines(diff, left, right));
    TDiffRows rows;
    rows.build(diff, left, right);
    return rows;
}

QStringList gutter(const TDiffRows &rows, TDiffSide side)
{
    QStringList texts;
    for (int r = 0; r < rows.rowCount(); ++r)
        texts << rows.gutterText(side, r);
    return texts;
}

TEST(DiffRows, IndentAndCaseDifferencesCompareEqualButShowAsTheyAre)
{
    const TDiffRows rows = rowsOf({"if (a)", "  Return b;", "}"}, {"IF (a)", "\treturn b;", "}"});
    ASSERT_EQ(rows.rowCount(), 3);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(rows.kind(r), TDiffRowKind::Unchanged);
    EXPECT_EQ(gutter(rows, TDiffSide::Left), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(gutter(rows, TDiffSide::Right), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(rows.paneText(TDiffSide::Right), QStringLiteral("IF (a)\n\treturn b;\n}"));
}

TEST(DiffRows, PlaceholdersKeepBothPanesAligned)
{
    const TDiffRows onlyLeft = rowsOf({"a", "b", "c"}, {});
    EXPECT_EQ(gutter(onlyLeft, TDiffSide::Left), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(gutter(onlyLeft, TDiffSide::Right), (QStringList{"", "", ""}));
    // Three empty placeholder lines joined by two line breaks.
    EXPECT_EQ(onlyLeft.paneText(TDiffSide::Right), QStringLiteral("\n\n"));
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(onlyLeft.kind(r), TDiffRowKind::AddedOrDeleted);

    // Two lines replaced by three: two modified rows, one added row.
    const TDiffRows rows = rowsOf({"a", "x", "y", "b"}, {"a", "p", "q", "r", "b"});
    ASSERT_EQ(rows.rowCount(), 5);
    const TDiffRowKind expected[] = {TDiffRowKind::Unchanged, TDiffRowKind::Modified, TDiffRowKind::Modified,
                                     TDiffRowKind::AddedOrDeleted, TDiffRowKind::Unchanged};
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(rows.kind(r), expected[r]) << r;
    EXPECT_EQ(gutter(rows, TDiffSide::Left), (QStringList{"1", "2", "3", "", "4"}));
    EXPECT_EQ(gutter(rows, TDiffSide::Right), (QStringList{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(rows.paneText(TDiffSide::Left), QStringLiteral("a\nx\ny\n\nb"));
    // Row 5 is one past the end; it and -1 give empty text.
    EXPECT_EQ(rows.gutterText(TDiffSide::Left, 5), QString());
    EXPECT_EQ(rows.gutterText(TDiffSide::Left, -1), QString());
}

// Rows: 0 same, 1-2 changed, 3 same, 4 changed, 5 same, 6-7 changed.
TEST(DiffRows, NavigationNeverSkipsABlock)
{
    const TDiffRows rows = rowsOf({"s0", "a1", "a2", "s3", "a4", "s5", "a6", "a7"},
                                  {"s0", "b1", "b2", "s3", "b4", "s5", "b6", "b7"});
    ASSERT_EQ(rows.rowCount(), 8);
    // Going forward lands on the first row of a block, going back on the last row: from caret 3
    // that is 4 and 2. A caret inside a block passes over its own block, so 7 goes back to 4. -1
    // means there is no block that way.
    const struct {
        int caret, next, previous;
    } cases[] = {
        {-1, 1, -1}, // no caret yet
        {0, 1, -1},  // unchanged row directly above a block: that block
        {1, 4, -1},  // inside a block: the following block
        {2, 4, -1},
        {3, 4, 2},   // unchanged row directly below a block: that block
        {4, 6, 2},
        {5, 6, 4},
        {6, -1, 4},
        {7, -1, 4},  // the last row
        {9, -1, 7},  // beyond the rows
    };
    for (const auto &c : cases) {
        EXPECT_EQ(rows.nextDifference(c.caret), c.next) << "caret " << c.caret;
        EXPECT_EQ(rows.previousDifference(c.caret), c.previous) << "caret " << c.caret;
    }
    TDiffRows empty;
    EXPECT_EQ(empty.nextDifference(0), -1);
    EXPECT_EQ(empty.previousDifference(3), -1);
}

} // namespace
