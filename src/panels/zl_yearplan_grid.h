#pragma once
// The arithmetic of the year planner without a widget: which day stands in
// which cell, which columns are weekend columns, where a point falls and
// which dates a selection covers.
//
// Invariants:
// - The grid has 38 columns (0: month names, 1 … 37: day slots) and 13 rows
//   (0: heading, 1 … 12: months). Cell (0, 0) holds the year.
// - Every day of a month stands in exactly one column of its row; a day
//   slot without a day holds 0.
// - Geometry never divides by zero: a control narrower than 41 pixels or
//   lower than 13 pixels has no day cells under any point.

#include <QDate>
#include <QRect>
#include <QString>

enum TypDOW { ypMonday, ypTuesday, ypWednesday, ypThursday, ypFriday, ypSaturday, ypSunday };
enum TypSelSty { ypNormal, ypRectangle };

namespace yearplan {

constexpr int kColumns = 38;
constexpr int kRows = 13;
constexpr int kDayColumns = 37;
constexpr int kFirstYear = 1583;
constexpr int kLastYear = 9999;

int DaysInMonth(int year, int month);
// The column offset o of a month: day d stands in column d + o.
int MonthOffset(int year, int month, TypDOW start);
int ColumnOfDay(const QDate &date, TypDOW start);
// The day in a cell of a month row, 0 when the slot is empty.
int DayAtCell(int year, int month, int column, TypDOW start);
bool IsWeekendColumn(int column, TypDOW start);
// The heading letter of a day column (German).
QString WeekdayLetter(int column, TypDOW start);
// The German month name, cut to nine characters.
QString MonthName(int month);

struct TCellRef
{
    int column = 0;
    int month = 0; // the row: 0 heading, 1 … 12
    friend bool operator==(const TCellRef &, const TCellRef &) = default;
};

class TGeometry
{
public:
    TGeometry(int width, int height, bool useFreeSpace);

    int DayWidth() const { return FDayWidth; }
    int RowHeight() const { return FRowHeight; }
    int FirstColumnWidth() const { return FFirstColumnWidth; }
    int FirstRowHeight() const { return FFirstRowHeight; }
    // Column 0 … 37 and row 0 … 12 under a point; 0 outside the day area.
    int ColumnAt(int x) const;
    int RowAt(int y) const;
    QRect CellRect(int column, int row) const;

private:
    int FDayWidth, FRowHeight, FFirstColumnWidth, FFirstRowHeight;
};

// A selection between an anchor and the cell under the mouse, ordered.
struct TSelection
{
    TCellRef start, end;
};
TSelection OrderSelection(TCellRef anchor, TCellRef current, TypSelSty style);
// The date an end of a selection stands for. An end on an empty slot moves
// to the nearest day of its row: rightwards in the first week's columns
// 1 … 7, leftwards otherwise. Invalid for the heading row or column 0.
QDate DateOfEnd(int year, TCellRef cell, TypDOW start);
// Whether a day cell lies inside the selection.
bool CellSelected(int year, TCellRef cell, const TSelection &selection, const QDate &startDate,
                  const QDate &endDate, TypSelSty style, TypDOW start);
// Whether any cell of the block holds a day.
bool BlockHoldsDay(int year, const TSelection &selection, TypSelSty style, TypDOW start);

} // namespace yearplan
