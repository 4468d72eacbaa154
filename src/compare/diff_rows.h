#pragma once
// The line-aligned rows of the two compare panes, built from a finished
// comparison: one row per compare record, the line of each side or an empty
// placeholder, the line's number in its own file, and the row's kind, which
// decides its colour. Both panes always have the same number of rows.
//
// Rows are counted from 0 here; the panes show them from 1.
#include "Diff.h"

#include <QString>
#include <QStringList>

#include <vector>

enum class TDiffRowKind : quint8 { Unchanged, AddedOrDeleted, Modified };
enum class TDiffSide : quint8 { Left, Right };

class TDiffRows
{
public:
    // Row colours as 0xRRGGBB; unchanged rows keep the pane's background.
    static constexpr quint32 kAddedOrDeletedRgb = 0xA8CCF0; // 168, 204, 240
    static constexpr quint32 kModifiedRgb = 0x8AFB6F;       // 138, 251, 111

    void clear();
    // lines1 and lines2 are the texts the comparison was run on.
    void build(const TDiff &diff, const QStringList &lines1, const QStringList &lines2);

    int rowCount() const { return int(FRows.size()); }
    TDiffRowKind kind(int row) const;
    bool isChanged(int row) const { return kind(row) != TDiffRowKind::Unchanged; }
    // The line's number in its file (from 1), 0 for a placeholder or a row
    // beyond the list.
    int lineNumber(TDiffSide side, int row) const;
    // The gutter text: the line number, or empty for a placeholder or a row
    // beyond the list.
    QString gutterText(TDiffSide side, int row) const;
    // The whole pane: every row's text, joined by line feeds.
    QString paneText(TDiffSide side) const;

    // The first row of the next block of changed rows after the caret's row
    // (a block directly below the caret counts), or -1.
    int nextDifference(int caretRow) const;
    // The bottom row of the nearest block of changed rows above the caret's
    // row that does not hold the caret, or -1.
    int previousDifference(int caretRow) const;

private:
    struct Row {
        int line1; // 0-based line of text 1, -1 for a placeholder
        int line2;
        TDiffRowKind kind;
    };

    std::vector<Row> FRows;
    QStringList FLines1;
    QStringList FLines2;
};
