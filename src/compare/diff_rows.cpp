/*
 * Turns the records of a comparison into display rows and answers questions about them. build
 * copies both texts and stores per row only two line indexes and a kind; the other methods read
 * that state, so their answers describe the last build until clear or the next build.
 */
#include "diff_rows.h"

#include <algorithm>

void TDiffRows::clear()
{
    FRows.clear();
    FLines1.clear();
    FLines2.clear();
}

void TDiffRows::build(const TDiff &diff, const QStringList &lines1, const QStringList &lines2)
{
    clear();
    FLines1 = lines1;
    FLines2 = lines2;
    FRows.reserve(size_t(diff.Count()));
    for (const TCompareRec &rec : diff.CompareList()) {
        switch (rec.Kind) {
        case ckNone:
            FRows.push_back({rec.oldIndex1, rec.oldIndex2, TDiffRowKind::Unchanged});
            break;
        // An added record's oldIndex1 names the line before the insertion point, so -1 replaces
        // it; copying it would show that line twice.
        case ckAdd:
            FRows.push_back({-1, rec.oldIndex2, TDiffRowKind::AddedOrDeleted});
            break;
        case ckDelete:
            FRows.push_back({rec.oldIndex1, -1, TDiffRowKind::AddedOrDeleted});
            break;
        case ckModify:
            FRows.push_back({rec.oldIndex1, rec.oldIndex2, TDiffRowKind::Modified});
            break;
        }
    }
}

TDiffRowKind TDiffRows::kind(int row) const
{
    if (row < 0 || row >= rowCount())
        return TDiffRowKind::Unchanged;
    return FRows[size_t(row)].kind;
}

int TDiffRows::lineNumber(TDiffSide side, int row) const
{
    if (row < 0 || row >= rowCount())
        return 0;
    const Row &r = FRows[size_t(row)];
    return (side == TDiffSide::Left ? r.line1 : r.line2) + 1;
}

QString TDiffRows::gutterText(TDiffSide side, int row) const
{
    const int number = lineNumber(side, row);
    return number > 0 ? QString::number(number) : QString();
}

QString TDiffRows::paneText(TDiffSide side) const
{
    const QStringList &lines = side == TDiffSide::Left ? FLines1 : FLines2;
    // Sizes are summed first so the text is allocated once. Rows "ab", placeholder and "c" reserve
    // 6 characters; the text needs 5, as the last row gets no line feed.
    qsizetype size = 0;
    for (const Row &r : FRows) {
        const int line = side == TDiffSide::Left ? r.line1 : r.line2;
        size += (line >= 0 && line < lines.size() ? lines.at(line).size() : 0) + 1;
    }
    QString text;
    text.reserve(size);
    for (size_t i = 0; i < FRows.size(); ++i) {
        if (i)
            text += u'\n';
        const int line = side == TDiffSide::Left ? FRows[i].line1 : FRows[i].line2;
        if (line >= 0 && line < lines.size())
            text += lines.at(line);
    }
    return text;
}

int TDiffRows::nextDifference(int caretRow) const
{
    // With rows 2, 3 and 6 changed, caret 1 gives 2, while caret 2 skips row 3 and gives 6.
    int row = std::max(caretRow + 1, 0);
    // Leave the block that holds the caret.
    if (isChanged(caretRow))
        while (row < rowCount() && isChanged(row))
            ++row;
    while (row < rowCount() && !isChanged(row))
        ++row;
    return row < rowCount() ? row : -1;
}

int TDiffRows::previousDifference(int caretRow) const
{
    // A caret beyond the end starts the search at the last row.
    int row = std::min(caretRow, rowCount()) - 1;
    // Leave the block that holds the caret.
    if (isChanged(caretRow))
        while (row >= 0 && isChanged(row))
            --row;
    while (row >= 0 && !isChanged(row))
        --row;
    // A negative caret row starts below -1, so the result is raised to -1.
    return std::max(row, -1);
}
