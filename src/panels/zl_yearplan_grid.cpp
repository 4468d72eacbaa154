/*
 * Turns year, month and column numbers into days and back, and pixels into cells, without keeping
 * any state beyond the sizes in TGeometry. MonthOffset() is the base: the day lookups add or
 * subtract it, so they agree on where a day stands. A drag passes through OrderSelection() first;
 * the ordered block then goes to DateOfEnd() for its dates and to CellSelected() and
 * BlockHoldsDay() for its cells.
 */
#include "zl_yearplan_grid.h"

#include <QLocale>

#include <algorithm>

namespace yearplan {

int DaysInMonth(int year, int month)
{
    return QDate(year, month, 1).daysInMonth();
}

int MonthOffset(int year, int month, TypDOW start)
{
    // Weekday of the 1st counted Sunday = 1 … Saturday = 7.
    const int sundayFirst = QDate(year, month, 1).dayOfWeek() % 7 + 1;
    // The result is 0 … 6, so day 31 reaches column 37 at most. With a Monday start, a 1st on
    // Sunday gives (1 - 0 + 5) % 7 = 6 and stands in column 7.
    return ((sundayFirst - int(start) + 5) % 7 + 7) % 7;
}

int ColumnOfDay(const QDate &date, TypDOW start)
{
    return date.day() + MonthOffset(date.year(), date.month(), start);
}

int DayAtCell(int year, int month, int column, TypDOW start)
{
    if (month < 1 || month > 12 || column < 1 || column > kDayColumns)
        return 0;
    const int day = column - MonthOffset(year, month, start);
    return day >= 1 && day <= DaysInMonth(year, month) ? day : 0;
}

bool IsWeekendColumn(int column, TypDOW start)
{
    // With a Sunday start (6), column 1 gives 0 and column 7 gives 6, so both ends of the week
    // match.
    const int k = (column + int(start)) % 7;
    return k == 6 || k == 0;
}

QString WeekdayLetter(int column, TypDOW start)
{
    const int mondayBased = ((int(start) + column - 1) % 7 + 7) % 7;
    return QLocale(QLocale::German).dayName(mondayBased + 1, QLocale::ShortFormat).left(1);
}

QString MonthName(int month)
{
    return QLocale(QLocale::German).monthName(month, QLocale::LongFormat).left(9);
}

TGeometry::TGeometry(int width, int height, bool useFreeSpace)
    : FDayWidth(std::max(0, width) / 41)
    , FRowHeight(std::max(0, height) / 13)
{
    // The width is split into 41 parts, 37 for days and 4 for the names. At 1000 pixels a day gets
    // 24, and the first column 112 with free space or 96 without.
    FFirstColumnWidth = useFreeSpace ? std::max(0, width) - kDayColumns * FDayWidth : 4 * FDayWidth;
    FFirstRowHeight = useFreeSpace ? std::max(0, height) - 12 * FRowHeight : FRowHeight;
}

int TGeometry::ColumnAt(int x) const
{
    if (FDayWidth <= 0 || x < FFirstColumnWidth)
        return 0;
    // Without free space some pixels remain to the right of the last slot; the clamp counts them
    // as column 37.
    return std::min(kDayColumns, (x - FFirstColumnWidth) / FDayWidth + 1);
}

int TGeometry::RowAt(int y) const
{
    if (FRowHeight <= 0 || y < FFirstRowHeight)
        return 0;
    return std::min(12, (y - FFirstRowHeight) / FRowHeight + 1);
}

QRect TGeometry::CellRect(int column, int row) const
{
    const int x = column == 0 ? 0 : FFirstColumnWidth + (column - 1) * FDayWidth;
    const int y = row == 0 ? 0 : FFirstRowHeight + (row - 1) * FRowHeight;
    return QRect(x, y, column == 0 ? FFirstColumnWidth : FDayWidth, row == 0 ? FFirstRowHeight : FRowHeight);
}

TSelection OrderSelection(TCellRef anchor, TCellRef current, TypSelSty style)
{
    // The corners are mixed per axis: (10, 5) and (3, 8) as column and month become (3, 5) to (10,
    // 8).
    if (style == ypRectangle)
        return {{std::min(anchor.column, current.column), std::min(anchor.month, current.month)},
                {std::max(anchor.column, current.column), std::max(anchor.month, current.month)}};
    const bool anchorFirst = anchor.month < current.month
                             || (anchor.month == current.month && anchor.column <= current.column);
    return anchorFirst ? TSelection{anchor, current} : TSelection{current, anchor};
}

QDate DateOfEnd(int year, TCellRef cell, TypDOW start)
{
    if (cell.month < 1 || cell.month > 12 || cell.column < 1 || cell.column > kDayColumns)
        return {};
    const int offset = MonthOffset(year, cell.month, start);
    const int days = DaysInMonth(year, cell.month);
    int day = cell.column - offset;
    // The offset is at most 6 and a month has at least 28 days, so an empty slot in columns 1 … 7
    // lies before the 1st and a later one after the last day.
    if (day < 1 || day > days)
        day = cell.column <= 7 ? 1 : days;
    return QDate(year, cell.month, day);
}

bool CellSelected(int year, TCellRef cell, const TSelection &selection, const QDate &startDate,
                  const QDate &endDate, TypSelSty style, TypDOW start)
{
    const int day = DayAtCell(year, cell.month, cell.column, start);
    if (day == 0)
        return false;
    // A rectangle compares columns and months only; the dates would also take in days outside its
    // columns.
    if (style == ypRectangle)
        return cell.column >= selection.start.column && cell.column <= selection.end.column
               && cell.month >= selection.start.month && cell.month <= selection.end.month;
    if (!startDate.isValid() || !endDate.isValid())
        return false;
    const QDate date(year, cell.month, day);
    return date >= startDate && date <= endDate;
}

bool BlockHoldsDay(int year, const TSelection &selection, TypSelSty style, TypDOW start)
{
    for (int month = std::max(1, selection.start.month); month <= std::min(12, selection.end.month); ++month) {
        const bool rectangle = style == ypRectangle;
        // In reading order only the first row starts at the start column and only the last stops
        // at the end column; rows between count in full.
        const int from = rectangle || month == selection.start.month ? selection.start.column : 1;
        const int to = rectangle || month == selection.end.month ? selection.end.column : kDayColumns;
        for (int column = std::max(1, from); column <= std::min(kDayColumns, to); ++column)
            if (DayAtCell(year, month, column, start) != 0)
                return true;
    }
    return false;
}

} // namespace yearplan
