#pragma once
// TYearPlanner: a whole year on one control, 12 month rows of 37 day slots,
// painted by us. Days carry a hint and an optional colour; the user selects
// one day or a range by dragging and double-clicks it.
//
// Invariants:
// - Year stays within 1583 … 9999; the navigator arrows stop there.
// - The selection is either nothing (SelectionState() == ypNotSelecting
//   with invalid StartDate/EndDate) or a range whose dates lie in Year.
// - CellData is reset whenever the year changes.
// - Painting and hit tests survive any size, also 0 × 0.

#include "zl_yearplan_grid.h"

#include <QColor>
#include <QDate>
#include <QFont>
#include <QWidget>

class QTimer;

#include <array>

enum TypSel { ypNotSelecting, ypSelecting, ypSelected };

struct TCellData
{
    QString CellHint;
    QColor CellColor;
    bool CustomColor = false;
    QDate CellDate;
    bool Selected = false;
};

class TYearPlanner : public QWidget
{
    Q_OBJECT
public:
    explicit TYearPlanner(QWidget *parent = nullptr);

    int Year() const { return FYear; }
    void SetYear(int year);
    TypDOW StartDayOfWeek() const { return FStartDayOfWeek; }
    TypSelSty SelectionStyle() const { return FSelectionStyle; }
    void SetSelectionStyle(TypSelSty style);

    TypSel SelectionState() const { return FSelState; }
    QDate StartDate() const { return FStartDate; }
    QDate EndDate() const { return FEndDate; }
    // Selects the range between the two dates of the shown year (any order).
    void SelectCells(const QDate &first, const QDate &second);
    void ClearSelection();
    bool IsSelected(const QDate &date) const;

    // The data of a day of the shown year; nullptr for other dates.
    const TCellData *GetCellData(const QDate &date) const;
    void SetColorAtDate(const QDate &date, const QColor &color, bool updateControl);
    void SetHintAtDate(const QDate &date, const QString &hint, bool updateControl);
    void ClearCells();

    // Below this height the fonts switch to the small size.
    static constexpr int kSmallFontHeight = 180;
    bool SmallFonts() const { return FSmallFonts; }

    // Appearance.
    QColor DayColor = Qt::white;
    QColor NoDayColor = QColor(192, 192, 192);
    QColor WeekendColor = QColor(128, 128, 128);
    QColor HeadingColor = QColor(128, 128, 128);
    QColor MonthColor = QColor(128, 128, 128);
    QColor YearColor = QColor(128, 128, 128);
    QColor WeekendHeadingColor = QColor(192, 192, 192);
    QColor SelectionColor = QColor(0, 0, 255);
    QColor BackgroundColor = QColor(128, 128, 128);
    QColor DayTextColor = Qt::black;
    QColor HeadTextColor = Qt::white;
    bool GridLines = true;
    bool UseFreeSpace = true;

    // Cell rectangles and hits, for tests and painting.
    yearplan::TGeometry Geometry() const;
    QRect NavigatorRect(bool right) const;
    QRect DayRect(const QDate &date) const;

signals:
    void DblClick(const QDate &startDate, const QDate &endDate);
    void SelectionEnd(const QDate &startDate, const QDate &endDate);
    void YearChange(int oldYear);
    void YearChanged(int year);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    void resetCells();
    void applyFontSize();
    yearplan::TCellRef cellAt(const QPoint &pos) const;
    void updateSelectionDates();
    QColor cellColor(int column, int row) const;
    QString cellText(int column, int row) const;
    TCellData *cellData(int month, int day);
    const TCellData *cellData(int month, int day) const;

    int FYear = 0;
    TypDOW FStartDayOfWeek = ypMonday;
    TypSelSty FSelectionStyle = ypNormal;
    TypSel FSelState = ypNotSelecting;
    yearplan::TCellRef FAnchor, FCurrent;
    yearplan::TSelection FSelection;
    QDate FStartDate, FEndDate;
    std::array<std::array<TCellData, 31>, 12> FCells;
    bool FSmallFonts = false;
    // A press inside the selection keeps it until the double-click time has
    // passed without a double click or the mouse drags.
    bool FPressInSelection = false;
    yearplan::TCellRef FPressedCell;
    QTimer *FCollapseTimer;
};

// Fills hints and holiday colours of every day of the planner's year: the
// date, its ISO week and, on German holidays, the holiday's name in teal.
void MarkCalendarDays(TYearPlanner &planner);
