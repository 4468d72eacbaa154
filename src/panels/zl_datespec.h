#pragma once
// German public and church holidays of a date, and the texts the calendar
// shows for a day.
//
// Invariants:
// - EasterSunday and FirstAdvent are defined for the Gregorian years
//   1583 … 9999; other years give an invalid QDate and no movable feast.
// - TDateSpec caches the movable feasts of the last year asked about;
//   asking about another year recomputes them, so any order of dates gives
//   the same names.
// - Texts are German whatever the system locale is.

#include <QDate>
#include <QString>

enum TDayOfWeek { dowMonday, dowTuesday, dowWednesday, dowThursday, dowFriday, dowSaturday, dowSunday };

// Easter Sunday of a Gregorian year (Knuth's form of the computus).
QDate EasterSunday(int year);
// The fourth Sunday before Christmas Day: the Sunday on or before
// 24 December, three weeks back.
QDate FirstAdvent(int year);
// The ISO 8601 week number: week 1 holds the year's first Thursday.
int IsoWeekNumber(const QDate &date);

class TDateSpec
{
public:
    TDateSpec() = default;

    QDate Date() const { return fDate; }
    // Recomputes the holiday name.
    void SetDate(const QDate &date);

    // The holiday name of the date, empty when none.
    QString Festive() const { return fFestive; }
    bool IsFestive() const { return !fFestive.isEmpty(); }
    TDayOfWeek DayOfWeek() const;

private:
    QDate fDate;
    QString fFestive;
    QDate fOsterSonntag;
    QDate fErsterAdvent;
    int fAktuellesJahr = 0; // 0: nothing cached yet
};

// A date as the calendar writes it: "dd.MM.yyyy".
QString CalendarDateText(const QDate &date);
// What the calendar inserts for a selection: one date, or two joined by " - ".
QString CalendarRangeText(const QDate &start, const QDate &end);
// The hint of a day: the date, "  KW: " and the week number, then
// "  (" name ")" when the day is a holiday.
QString CalendarDayHint(const QDate &date, const QString &festive);
