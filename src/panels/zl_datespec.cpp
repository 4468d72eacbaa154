/*
 * Finds the German holiday name of a date and formats the calendar's day texts. SetDate first
 * refreshes the cached Easter and first Advent when the year changes, then tests the fixed feasts,
 * the feasts counted from Easter and those counted from Advent, in this order. The text functions
 * keep no state; CalendarDayHint gets the holiday name from its caller.
 */
#include "zl_datespec.h"

namespace {
constexpr int kFirstGregorianYear = 1583;
constexpr int kLastYear = 9999;

bool computableYear(int year)
{
    return year >= kFirstGregorianYear && year <= kLastYear;
}

// The rules in the order they are tested; a later match replaces an earlier
// one. The fourth Advent is handled apart because it appends.
struct TFixedFeast
{
    // Both years are inclusive, so in 1990 17 June and 3 October each carry the name.
    int month, day;
    int firstYear, lastYear;
    const char *name;
};

const TFixedFeast kFixedFeasts[] = {
    {1, 1, 0, kLastYear, "Neujahr"},
    {1, 6, 0, kLastYear, "Heilige drei Könige"},
    {11, 1, 0, kLastYear, "Allerheiligen"},
    {5, 1, 0, kLastYear, "Maifeiertag"},
    {12, 24, 0, kLastYear, "Heiligabend"},
    {12, 25, 0, kLastYear, "1. Weihnachtstag"},
    {12, 26, 0, kLastYear, "2. Weihnachtstag"},
    {12, 31, 0, kLastYear, "Silvester"},
    {6, 17, 1954, 1990, "Tag der deutschen Einheit"},
    {10, 3, 1990, kLastYear, "Tag der deutschen Einheit"},
};

// The offset counts days from a reference Sunday: Easter in the first table below, the first
// Advent in the second.
struct TMovableFeast
{
    int offset;
    const char *name;
};

const TMovableFeast kEasterFeasts[] = {
    {-48, "Rosenmontag"},    {-47, "Fasching"},        {-46, "Aschermittwoch"},
    {-2, "Karfreitag"},      {0, "Ostersonntag"},      {1, "Ostermontag"},
    {39, "Christi Himmelfahrt"}, {49, "Pfingstsonntag"}, {50, "Pfingstmontag"},
    {60, "Fronleichnam"},
};

const TMovableFeast kAdventFeasts[] = {
    {-14, "Volkstrauertag"}, {-11, "Buß- und Bettag"}, {-7, "Totensonntag"},
    {0, "1. Advent"},        {7, "2. Advent"},         {14, "3. Advent"},
};
} // namespace

// For 2024: g = 11, x = 3, z = 1, d = 2517 and e = 19, so n starts as 25 and the step to Sunday
// makes it 31, which is 31 March.
QDate EasterSunday(int year)
{
    if (!computableYear(year))
        return {};
    const int g = year % 19 + 1;
    const int h = year / 100 + 1;
    const int x = 3 * h / 4 - 12;
    const int z = (8 * h + 5) / 25 - 5;
    const int d = 5 * year / 4 - x - 10;
    int e = (11 * g + 20 + z - x) % 30;
    // The remainder takes the sign of the dividend in C++, and the dividend can fall below zero in
    // late centuries.
    if (e < 0)
        e += 30;
    if ((e == 25 && g > 11) || e == 24)
        ++e;
    int n = 44 - e;
    // A full moon before 21 March is too early for Easter, so the next one counts.
    if (n < 21)
        n += 30;
    // Adds 1 to 7 days: a full moon on a Sunday moves Easter to the Sunday after it.
    n = n + 7 - ((d + n) % 7);
    // n counts from 1 March and may pass 31: for 2025 it is 51, which gives 20 April.
    return QDate(year, 3, 1).addDays(n - 1);
}

QDate FirstAdvent(int year)
{
    if (!computableYear(year))
        return {};
    // In 2023 24 December is itself a Sunday, so the first Advent is 3 December; in 2024 the
    // search stops at 22 December and gives 1 December.
    QDate day(year, 12, 24);
    while (day.dayOfWeek() != Qt::Sunday)
        day = day.addDays(-1);
    return day.addDays(-21);
}

int IsoWeekNumber(const QDate &date)
{
    // Early January can belong to the last week of the old year: 1 January 2021 gives 53.
    return date.weekNumber();
}

void TDateSpec::SetDate(const QDate &date)
{
    fDate = date;
    fFestive.clear();
    if (!date.isValid())
        return;
    if (date.year() != fAktuellesJahr) {
        fAktuellesJahr = date.year();
        fOsterSonntag = EasterSunday(fAktuellesJahr);
        fErsterAdvent = FirstAdvent(fAktuellesJahr);
    }
    for (const TFixedFeast &feast : kFixedFeasts) {
        if (date.month() == feast.month && date.day() == feast.day && date.year() >= feast.firstYear
            && date.year() <= feast.lastYear)
            fFestive = QString::fromUtf8(feast.name);
    }
    // Runs after the fixed feasts and so wins over them: 1 May 2008 is 39 days after Easter and
    // becomes "Christi Himmelfahrt" instead of "Maifeiertag".
    if (fOsterSonntag.isValid()) {
        const qint64 fromEaster = fOsterSonntag.daysTo(date);
        for (const TMovableFeast &feast : kEasterFeasts)
            if (fromEaster == feast.offset)
                fFestive = QString::fromUtf8(feast.name);
    }
    if (fErsterAdvent.isValid()) {
        const qint64 fromAdvent = fErsterAdvent.daysTo(date);
        for (const TMovableFeast &feast : kAdventFeasts)
            if (fromAdvent == feast.offset)
                fFestive = QString::fromUtf8(feast.name);
        // The fourth Advent can fall on 24 December, and both names are kept: 2023 gives
        // "Heiligabend (4. Advent)".
        if (fromAdvent == 21)
            fFestive = fFestive.isEmpty() ? QStringLiteral("4. Advent") : fFestive + QStringLiteral(" (4. Advent)");
    }
}

TDayOfWeek TDateSpec::DayOfWeek() const
{
    // Qt counts Monday as 1, the enumeration as 0. An invalid date also yields dowMonday, so the
    // result alone does not show that a date is set.
    return fDate.isValid() ? TDayOfWeek(fDate.dayOfWeek() - 1) : dowMonday;
}

QString CalendarDateText(const QDate &date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

QString CalendarRangeText(const QDate &start, const QDate &end)
{
    if (start == end)
        return CalendarDateText(start);
    return CalendarDateText(start) + QStringLiteral(" - ") + CalendarDateText(end);
}

QString CalendarDayHint(const QDate &date, const QString &festive)
{
    QString hint = CalendarDateText(date) + QStringLiteral("  KW: ") + QString::number(IsoWeekNumber(date));
    if (!festive.isEmpty())
        hint += QStringLiteral("  (") + festive + QLatin1Char(')');
    return hint;
}
