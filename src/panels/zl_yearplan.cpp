/*
 * Shows one year as a grid with a row per month, lets the user select days with the mouse and
 * marks holidays in it. Mouse positions become cells through Geometry; the press sets an anchor,
 * moves change the current cell, and updateSelectionDates derives the ordered selection and its
 * dates, which painting reads. FSelState goes from ypNotSelecting through ypSelecting to
 * ypSelected, and SelectionEnd is sent when a drag or click ends on days. Changing the year wipes
 * selection, colours and hints, so MarkCalendarDays has to run again afterwards.
 */
#include "zl_yearplan.h"

#include "zl_datespec.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <QToolTip>

#include <algorithm>

using namespace yearplan;

namespace {
const QColor kHolidayColor(0, 128, 128);
} // namespace

TYearPlanner::TYearPlanner(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ypKalender"));
    setMouseTracking(true);
    // paintEvent fills the whole widget itself, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Delays the reaction to a click inside the selection, because that click may be the first
    // half of a double click that needs the whole range. The timer must exist before SetYear
    // below, which stops it through ClearSelection.
    FCollapseTimer = new QTimer(this);
    FCollapseTimer->setSingleShot(true);
    connect(FCollapseTimer, &QTimer::timeout, this, [this] {
        // A single click inside the selection selects that day alone.
        const QDate date = DateOfEnd(FYear, FPressedCell, FStartDayOfWeek);
        if (date.isValid())
            SelectCells(date, date);
    });
    resize(615, 300);
    // Called directly because a hidden widget gets its resize event only when it is shown.
    applyFontSize();
    SetYear(QDate::currentDate().year());
}

// The year is limited before the comparison, so a step beyond either end changes nothing and sends
// no signal. YearChange goes out first with the old year, YearChanged last with the new one. The
// cells are already reset by then, so a handler of YearChanged can fill in colours and hints
// without losing them.
void TYearPlanner::SetYear(int year)
{
    year = std::clamp(year, kFirstYear, kLastYear);
    if (year == FYear)
        return;
    emit YearChange(FYear);
    FYear = year;
    ClearSelection();
    resetCells();
    emit YearChanged(FYear);
    update();
}

void TYearPlanner::SetSelectionStyle(TypSelSty style)
{
    FSelectionStyle = style;
    // The same two end cells cover different days under another style, so the old selection is
    // dropped.
    ClearSelection();
}

// Drops colours and hints together with the dates. All twelve months have 31 cells; those past the
// month's end, such as 30 February, keep an invalid date.
void TYearPlanner::resetCells()
{
    for (int m = 1; m <= 12; ++m)
        for (int d = 1; d <= 31; ++d) {
            TCellData &cell = FCells[size_t(m - 1)][size_t(d - 1)];
            cell = TCellData{};
            if (d <= DaysInMonth(FYear, m))
                cell.CellDate = QDate(FYear, m, d);
        }
}

void TYearPlanner::ClearCells()
{
    resetCells();
    update();
}

// Takes month and day counted from 1. Day 31 of a short month still yields a cell, one without a
// date.
TCellData *TYearPlanner::cellData(int month, int day)
{
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return nullptr;
    return &FCells[size_t(month - 1)][size_t(day - 1)];
}

const TCellData *TYearPlanner::cellData(int month, int day) const
{
    return const_cast<TYearPlanner *>(this)->cellData(month, day);
}

// A date outside the shown year has no cell, which makes the colour and hint setters ignore it.
const TCellData *TYearPlanner::GetCellData(const QDate &date) const
{
    return date.isValid() && date.year() == FYear ? cellData(date.month(), date.day()) : nullptr;
}

// Pass false for updateControl when setting many days and call update once at the end, as
// MarkCalendarDays does.
void TYearPlanner::SetColorAtDate(const QDate &date, const QColor &color, bool updateControl)
{
    if (TCellData *cell = const_cast<TCellData *>(GetCellData(date))) {
        cell->CellColor = color;
        cell->CustomColor = true;
        if (updateControl)
            update();
    }
}

void TYearPlanner::SetHintAtDate(const QDate &date, const QString &hint, bool updateControl)
{
    if (TCellData *cell = const_cast<TCellData *>(GetCellData(date))) {
        cell->CellHint = hint;
        if (updateControl)
            update();
    }
}

void TYearPlanner::ClearSelection()
{
    // A pending collapse would otherwise select a day again shortly after the selection was
    // cleared.
    FCollapseTimer->stop();
    FPressInSelection = false;
    FSelState = ypNotSelecting;
    FAnchor = FCurrent = {};
    FSelection = {};
    FStartDate = FEndDate = QDate();
    update();
}

// Accepts the two dates in either order. If one is invalid or lies in another year, the present
// selection stays as it is. No SelectionEnd is sent; that signal is left to the mouse.
void TYearPlanner::SelectCells(const QDate &first, const QDate &second)
{
    if (!first.isValid() || !second.isValid() || first.year() != FYear || second.year() != FYear)
        return;
    const QDate from = std::min(first, second);
    const QDate to = std::max(first, second);
    FSelection = {{ColumnOfDay(from, FStartDayOfWeek), from.month()}, {ColumnOfDay(to, FStartDayOfWeek), to.month()}};
    FAnchor = FSelection.start;
    FCurrent = FSelection.end;
    FStartDate = from;
    FEndDate = to;
    FSelState = ypSelected;
    update();
}

bool TYearPlanner::IsSelected(const QDate &date) const
{
    if (FSelState == ypNotSelecting || !date.isValid() || date.year() != FYear)
        return false;
    return CellSelected(FYear, {ColumnOfDay(date, FStartDayOfWeek), date.month()}, FSelection, FStartDate,
                        FEndDate, FSelectionStyle, FStartDayOfWeek);
}

TGeometry TYearPlanner::Geometry() const
{
    return TGeometry(width(), height(), UseFreeSpace);
}

// The arrow is a square limited by the style's scroll bar size, the cell height and half the cell
// width, so the two arrows never overlap. With a cell of 60 by 20 and a scroll bar size of 16, it
// takes min(16, 18, 28) = 16. In a cell too small for an arrow the rectangle is empty, which
// paints nothing and catches no click.
QRect TYearPlanner::NavigatorRect(bool right) const
{
    const QRect cell = Geometry().CellRect(0, 0);
    const int side = std::min({style()->pixelMetric(QStyle::PM_ScrollBarExtent), cell.height() - 2,
                               std::max(0, cell.width() / 2 - 2)});
    if (side <= 0)
        return {};
    const int y = cell.top() + (cell.height() - side) / 2;
    return right ? QRect(cell.right() - side, y, side, side) : QRect(cell.left() + 1, y, side, side);
}

QRect TYearPlanner::DayRect(const QDate &date) const
{
    if (!date.isValid() || date.year() != FYear)
        return {};
    return Geometry().CellRect(ColumnOfDay(date, FStartDayOfWeek), date.month());
}

// The result may be a heading: column 0 holds the month names and row 0 the weekday letters.
TCellRef TYearPlanner::cellAt(const QPoint &pos) const
{
    const TGeometry g = Geometry();
    return {g.ColumnAt(pos.x()), g.RowAt(pos.y())};
}

// Must follow each change of FAnchor or FCurrent, since painting and the signals use the ordered
// selection and the dates, not the two raw cells.
void TYearPlanner::updateSelectionDates()
{
    FSelection = OrderSelection(FAnchor, FCurrent, FSelectionStyle);
    if (FSelectionStyle == ypRectangle) {
        // The block's first and last days.
        QDate first, last;
        // The corners of a block may lie on cells without a day, so the whole block is searched
        // for its earliest and latest date. Both dates stay invalid when it holds no day at all.
        for (int m = FSelection.start.month; m <= FSelection.end.month; ++m)
            for (int c = FSelection.start.column; c <= FSelection.end.column; ++c)
                if (const int d = DayAtCell(FYear, m, c, FStartDayOfWeek)) {
                    const QDate date(FYear, m, d);
                    if (!first.isValid() || date < first)
                        first = date;
                    if (!last.isValid() || date > last)
                        last = date;
                }
        FStartDate = first;
        FEndDate = last;
    } else {
        FStartDate = DateOfEnd(FYear, FSelection.start, FStartDayOfWeek);
        FEndDate = DateOfEnd(FYear, FSelection.end, FStartDayOfWeek);
    }
}

void TYearPlanner::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyFontSize();
}

void TYearPlanner::applyFontSize()
{
    const bool small = height() < kSmallFontHeight;
    QFont f(QStringLiteral("DejaVu Sans"));
    // Nothing is drawn below 6 points.
    f.setPointSize(small ? 6 : 8);
    FSmallFonts = small;
    setFont(f);
}

// The order of the tests is the order of precedence: headings, selection, a colour set for the
// day, weekend, plain day. A marked holiday therefore shows the selection colour while it is
// selected. Weekend columns keep their colour in cells without a day too, so they run through
// unbroken.
QColor TYearPlanner::cellColor(int column, int row) const
{
    if (column == 0)
        return row == 0 ? YearColor : MonthColor;
    if (row == 0)
        return IsWeekendColumn(column, FStartDayOfWeek) ? WeekendHeadingColor : HeadingColor;
    const int day = DayAtCell(FYear, row, column, FStartDayOfWeek);
    if (day != 0) {
        if (FSelState != ypNotSelecting
            && CellSelected(FYear, {column, row}, FSelection, FStartDate, FEndDate, FSelectionStyle,
                            FStartDayOfWeek))
            return SelectionColor;
        const TCellData *cell = cellData(row, day);
        if (cell && cell->CustomColor)
            return cell->CellColor;
    }
    if (IsWeekendColumn(column, FStartDayOfWeek))
        return WeekendColor;
    return day != 0 ? DayColor : NoDayColor;
}

QString TYearPlanner::cellText(int column, int row) const
{
    if (column == 0 && row == 0)
        return QString::number(FYear);
    if (column == 0)
        return MonthName(row);
    if (row == 0)
        return WeekdayLetter(column, FStartDayOfWeek);
    const int day = DayAtCell(FYear, row, column, FStartDayOfWeek);
    return day ? QString::number(day) : QString();
}

void TYearPlanner::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), BackgroundColor);
    const TGeometry g = Geometry();
    // A widget too small for the grid shows just the background.
    if (g.DayWidth() <= 0 || g.RowHeight() <= 0)
        return;
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            const QRect r = g.CellRect(column, row);
            p.fillRect(r, cellColor(column, row));
            const bool head = column == 0 || row == 0;
            // Painting refreshes the Selected flag, so it describes the state at the last paint.
            if (row >= 1 && column >= 1)
                if (const int day = DayAtCell(FYear, row, column, FStartDayOfWeek))
                    if (const TCellData *cell = cellData(row, day))
                        const_cast<TCellData *>(cell)->Selected = cellColor(column, row) == SelectionColor;
            if (column == 0 && row == 0)
                continue; // the year goes between the navigators below
            const bool selected = !head && cellColor(column, row) == SelectionColor;
            p.setPen(head || selected ? HeadTextColor : DayTextColor);
            p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, cellText(column, row));
            if (head) {
                // The raised separator under heading cells.
                const int inset = std::min(10, r.width() / 4);
                p.setPen(palette().color(QPalette::Light));
                p.drawLine(r.left() + inset, r.bottom(), r.right() - inset, r.bottom());
            }
        }
    // The lines come after the cells, whose fills would otherwise cover them. Their ends are
    // computed from whole cell sizes, so they close the grid exactly, not at the widget's edge.
    if (GridLines) {
        p.setPen(QPen(Qt::black, 1));
        const int left = g.FirstColumnWidth();
        const int top = g.FirstRowHeight();
        const int right = left + kDayColumns * g.DayWidth();
        const int bottom = top + 12 * g.RowHeight();
        for (int c = 0; c <= kDayColumns; ++c)
            p.drawLine(left + c * g.DayWidth(), top, left + c * g.DayWidth(), bottom);
        for (int r = 0; r <= 12; ++r)
            p.drawLine(left, top + r * g.RowHeight(), right, top + r * g.RowHeight());
    }
    // Year and its navigator arrows.
    const QRect yearCell = g.CellRect(0, 0);
    p.setPen(HeadTextColor);
    p.drawText(yearCell, Qt::AlignCenter | Qt::TextSingleLine, QString::number(FYear));
    for (bool right : {false, true}) {
        const QRect arrow = NavigatorRect(right);
        if (arrow.isEmpty())
            continue;
        QStyleOption option;
        option.initFrom(this);
        option.rect = arrow;
        // An arrow that leads out of the year range is drawn disabled. A click on it still reaches
        // SetYear, which then finds the year unchanged.
        const bool enabled = right ? FYear < kLastYear : FYear > kFirstYear;
        if (!enabled)
            option.state &= ~QStyle::State_Enabled;
        style()->drawPrimitive(right ? QStyle::PE_IndicatorArrowRight : QStyle::PE_IndicatorArrowLeft, &option, &p,
                               this);
    }
}

void TYearPlanner::mousePressEvent(QMouseEvent *event)
{
    // A right click leaves the selection alone.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const QPoint pos = event->position().toPoint();
    // The arrows lie inside the heading cell at column 0, row 0, so they must be tested before the
    // heading test below, which would clear the selection.
    if (NavigatorRect(false).contains(pos)) {
        SetYear(FYear - 1);
        return;
    }
    if (NavigatorRect(true).contains(pos)) {
        SetYear(FYear + 1);
        return;
    }
    QToolTip::hideText();
    const TCellRef cell = cellAt(pos);
    // A press on a heading clears the selection. So does a press on a cell without a day in the
    // normal style; a rectangle may start on such a cell.
    if (cell.column == 0 || cell.month == 0
        || (FSelectionStyle == ypNormal && DayAtCell(FYear, cell.month, cell.column, FStartDayOfWeek) == 0)) {
        ClearSelection();
        return;
    }
    // A new press overrides the collapse still pending from the click before it.
    FCollapseTimer->stop();
    // A press inside a finished selection changes nothing yet. It becomes a new selection if the
    // mouse is dragged to another cell, a collapse to one day if it is released, or a double click
    // on the range.
    if (FSelState == ypSelected && DayAtCell(FYear, cell.month, cell.column, FStartDayOfWeek) != 0
        && CellSelected(FYear, cell, FSelection, FStartDate, FEndDate, FSelectionStyle, FStartDayOfWeek)) {
        FPressInSelection = true;
        FPressedCell = cell;
        return;
    }
    FPressInSelection = false;
    FAnchor = FCurrent = cell;
    FSelState = ypSelecting;
    updateSelectionDates();
    update();
}

void TYearPlanner::mouseMoveEvent(QMouseEvent *event)
{
    if (FPressInSelection && (event->buttons() & Qt::LeftButton)
        && !(cellAt(event->position().toPoint()) == FPressedCell)) {
        // Dragging from inside the selection starts a new one there.
        FPressInSelection = false;
        // The anchor is the cell pressed at first, not the one reached now. The code below then
        // extends the selection to the current cell within the same event.
        FAnchor = FCurrent = FPressedCell;
        FSelState = ypSelecting;
    }
    if (FSelState != ypSelecting || !(event->buttons() & Qt::LeftButton))
        return QWidget::mouseMoveEvent(event);
    const TGeometry g = Geometry();
    const QPoint pos = event->position().toPoint();
    // Past the edges the selection holds to the outermost day cell.
    const TCellRef cell{std::max(1, g.ColumnAt(pos.x())), std::max(1, g.RowAt(pos.y()))};
    // Moves within one cell need no new dates and no repaint.
    if (cell == FCurrent)
        return;
    FCurrent = cell;
    updateSelectionDates();
    update();
}

void TYearPlanner::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && FPressInSelection) {
        FPressInSelection = false;
        // Waits as long as a second click may take; mouseDoubleClickEvent stops the timer if that
        // click comes.
        FCollapseTimer->start(QApplication::doubleClickInterval());
        return;
    }
    if (event->button() != Qt::LeftButton || FSelState != ypSelecting)
        return QWidget::mouseReleaseEvent(event);
    updateSelectionDates();
    // A block drawn over cells without days alone is dropped, and SelectionEnd is not sent for it.
    if (BlockHoldsDay(FYear, FSelection, FSelectionStyle, FStartDayOfWeek) && FStartDate.isValid()) {
        FSelState = ypSelected;
        emit SelectionEnd(FStartDate, FEndDate);
    } else {
        ClearSelection();
    }
    update();
}

// Qt sends this event in place of the second press, after the first click has been handled
// completely. A first click outside the selection has by then selected its own day, so DblClick
// reports that day as both start and end.
void TYearPlanner::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    if (NavigatorRect(false).contains(pos) || NavigatorRect(true).contains(pos)) {
        // A quick second click on an arrow is another step.
        SetYear(FYear + (NavigatorRect(true).contains(pos) ? 1 : -1));
        return;
    }
    // Keeps the range that the first click was about to collapse. Clearing the flag stops the
    // release that follows from starting the timer again.
    FCollapseTimer->stop();
    FPressInSelection = false;
    if (FSelState == ypSelected && FStartDate.isValid())
        emit DblClick(FStartDate, FEndDate);
}

bool TYearPlanner::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const TCellRef cell = cellAt(help->pos());
        const int day = DayAtCell(FYear, cell.month, cell.column, FStartDayOfWeek);
        // No hint appears during a drag or over a cell without a day; ignoring the event tells Qt
        // that no tip was shown.
        if (FSelState == ypSelecting || day == 0) {
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        const TCellData *data = cellData(cell.month, day);
        const QString hint = data && !data->CellHint.isEmpty() ? data->CellHint
                                                               : CalendarDateText(QDate(FYear, cell.month, day));
        // The cell's rectangle limits the tip: it disappears when the mouse leaves that day, and
        // the next day can show its own.
        QToolTip::showText(help->globalPos(), hint, this, Geometry().CellRect(cell.column, cell.month));
        return true;
    }
    return QWidget::event(event);
}

// Gives each day of the shown year a hint and colours the holidays. Existing hints are
// overwritten, but colours are only added, so a day coloured earlier keeps its colour unless
// ClearCells ran before.
void MarkCalendarDays(TYearPlanner &planner)
{
    // One object serves the whole loop, so Easter and Advent are computed once for the year
    // instead of for each day.
    TDateSpec spec;
    const int year = planner.Year();
    for (QDate date(year, 1, 1); date.isValid() && date.year() == year; date = date.addDays(1)) {
        spec.SetDate(date);
        planner.SetHintAtDate(date, CalendarDayHint(date, spec.Festive()), false);
        if (spec.IsFestive())
            planner.SetColorAtDate(date, kHolidayColor, false);
    }
    planner.update();
}
