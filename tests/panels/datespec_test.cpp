/*
 * Checks the date arithmetic behind the calendar without creating a widget. Easter and the first
 * Advent Sunday are computed per year, TDateSpec turns a date into its German holiday name, and
 * the yearplan functions map dates to grid columns and back. festive() builds a new TDateSpec for
 * each call, while the test on cached years reuses one object on purpose. In the grid tests column
 * 0 lies left of the day columns, and a day of 0 marks a slot without a date.
 */
#include "zl_datespec.h"
#include "zl_yearplan_grid.h"

#include <gtest/gtest.h>

namespace {

QString festive(int y, int m, int d)
{
    TDateSpec spec;
    spec.SetDate(QDate(y, m, d));
    return spec.Festive();
}

TEST(EasterSunday, KnownYears)
{
    // The table holds both extremes of the Gregorian Easter, 22 March (2285) and 25 April (2038).
    // In 1954 and 2049 the plain Gauss formula gives 25 April, and its correction moves the date
    // back a week to the 18th.
    const struct { int year, month, day; } cases[] = {
        {1990, 4, 15}, {2008, 3, 23}, {2024, 3, 31}, {2025, 4, 20}, {2038, 4, 25},
        {2019, 4, 21}, {1583, 4, 10}, {2285, 3, 22}, {1954, 4, 18}, {2049, 4, 18},
        {1981, 4, 19}, {2076, 4, 19}, // the second exception of the computus
    };
    for (const auto &c : cases)
        EXPECT_EQ(EasterSunday(c.year), QDate(c.year, c.month, c.day)) << c.year;
    // Years outside the supported range give an invalid date, so callers must test isValid(). 1583
    // in the table is the first year that works.
    EXPECT_FALSE(EasterSunday(1582).isValid());
    EXPECT_FALSE(EasterSunday(10000).isValid());
}

TEST(FirstAdvent, SundayFourWeeksBeforeChristmas)
{
    EXPECT_EQ(FirstAdvent(2023), QDate(2023, 12, 3)); // 24 Dec is itself a Sunday
    // Christmas 2024 is a Wednesday, so the fourth Advent is 22 December and three weeks earlier
    // is the 1st.
    EXPECT_EQ(FirstAdvent(2024), QDate(2024, 12, 1));
    EXPECT_EQ(FirstAdvent(2025), QDate(2025, 11, 30));
}

TEST(TDateSpec, HolidayTable)
{
    // Most movable days hang on two anchors. For Easter on 31 March 2024, Rosenmontag is 48 days
    // before and Fronleichnam 60 days after; for Advent on 1 December, Buß- und Bettag is 11 days
    // before. On 1 May 2008 two holidays meet and Ascension wins. The rows for 17 June and 3
    // October pin the years in which each was the national day.
    const struct { int y, m, d; const char *name; } cases[] = {
        {2024, 1, 1, "Neujahr"},
        {2024, 1, 6, "Heilige drei Könige"},
        {2024, 5, 1, "Maifeiertag"},
        {2008, 5, 1, "Christi Himmelfahrt"},
        {2024, 2, 12, "Rosenmontag"},
        {2024, 2, 13, "Fasching"},
        {2024, 2, 14, "Aschermittwoch"},
        {2024, 3, 29, "Karfreitag"},
        {2024, 3, 31, "Ostersonntag"},
        {2024, 4, 1, "Ostermontag"},
        {2024, 5, 9, "Christi Himmelfahrt"},
        {2024, 5, 19, "Pfingstsonntag"},
        {2024, 5, 20, "Pfingstmontag"},
        {2024, 5, 30, "Fronleichnam"},
        {2024, 10, 3, "Tag der deutschen Einheit"},
        {2024, 11, 1, "Allerheiligen"},
        {2024, 11, 17, "Volkstrauertag"},
        {2024, 11, 20, "Buß- und Bettag"},
        {2024, 11, 24, "Totensonntag"},
        {2024, 12, 1, "1. Advent"},
        {2024, 12, 8, "2. Advent"},
        {2024, 12, 15, "3. Advent"},
        {2024, 12, 22, "4. Advent"},
        {2024, 12, 24, "Heiligabend"},
        {2024, 12, 25, "1. Weihnachtstag"},
        {2024, 12, 26, "2. Weihnachtstag"},
        {2024, 12, 31, "Silvester"},
        {2023, 12, 24, "Heiligabend (4. Advent)"},
        {2023, 11, 22, "Buß- und Bettag"},
        {1990, 6, 17, "Tag der deutschen Einheit"},
        {1990, 10, 3, "Tag der deutschen Einheit"},
        {1991, 6, 17, ""},
        {1953, 6, 17, ""},
        {1989, 10, 3, ""},
        {2024, 7, 15, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(festive(c.y, c.m, c.d), QString::fromUtf8(c.name)) << c.y << "-" << c.m << "-" << c.d;
}

TEST(TDateSpec, CachedYearDoesNotLeakIntoAnother)
{
    TDateSpec spec;
    spec.SetDate(QDate(2024, 3, 31));
    EXPECT_EQ(spec.Festive(), QStringLiteral("Ostersonntag"));
    // 31 March was Easter only in 2024, so holidays kept from the previous year would show up
    // here.
    spec.SetDate(QDate(2025, 3, 31));
    EXPECT_FALSE(spec.IsFestive());
    spec.SetDate(QDate(2025, 4, 20));
    EXPECT_EQ(spec.Festive(), QStringLiteral("Ostersonntag"));
    EXPECT_EQ(spec.DayOfWeek(), dowSunday);
}

TEST(CalendarTexts, WeekNumbersHintsAndRanges)
{
    // An ISO week belongs to the year that holds its Thursday: 1 January 2021 is a Friday and
    // still counts to 2020, while 31 December 2024 already counts to 2025.
    EXPECT_EQ(IsoWeekNumber(QDate(2021, 1, 1)), 53);
    EXPECT_EQ(IsoWeekNumber(QDate(2024, 12, 31)), 1);
    EXPECT_EQ(CalendarDayHint(QDate(2021, 1, 1), QStringLiteral("Neujahr")),
              QStringLiteral("01.01.2021  KW: 53  (Neujahr)"));
    // Without a holiday name the brackets and the spaces before them disappear too.
    EXPECT_EQ(CalendarDayHint(QDate(2021, 1, 4), QString()), QStringLiteral("04.01.2021  KW: 1"));
    EXPECT_EQ(CalendarRangeText(QDate(2024, 3, 3), QDate(2024, 3, 3)), QStringLiteral("03.03.2024"));
    EXPECT_EQ(CalendarRangeText(QDate(2024, 3, 3), QDate(2024, 3, 5)), QStringLiteral("03.03.2024 - 05.03.2024"));
}

TEST(YearGrid, DaysStandUnderTheirWeekday)
{
    using namespace yearplan;
    // 1 January 2021 was a Friday: column 5 with Monday first.
    EXPECT_EQ(ColumnOfDay(QDate(2021, 1, 1), ypMonday), 5);
    EXPECT_EQ(DayAtCell(2021, 1, 5, ypMonday), 1);
    // Column 4 is the Thursday before the 1st, hence no day.
    EXPECT_EQ(DayAtCell(2021, 1, 4, ypMonday), 0);
    // 1 September 2024 was a Sunday: column 7, the last weekend column.
    EXPECT_EQ(ColumnOfDay(QDate(2024, 9, 1), ypMonday), 7);
    EXPECT_TRUE(IsWeekendColumn(6, ypMonday));
    EXPECT_TRUE(IsWeekendColumn(7, ypMonday));
    EXPECT_FALSE(IsWeekendColumn(8, ypMonday));
    EXPECT_EQ(WeekdayLetter(1, ypMonday), QStringLiteral("M"));
    EXPECT_EQ(WeekdayLetter(2, ypMonday), QStringLiteral("D"));
    EXPECT_EQ(WeekdayLetter(7, ypMonday), QStringLiteral("S"));
    EXPECT_EQ(MonthName(3), QStringLiteral("März"));
    EXPECT_EQ(MonthName(9), QStringLiteral("September"));
    EXPECT_EQ(DaysInMonth(2024, 2), 29);
    EXPECT_EQ(DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DaysInMonth(2000, 2), 29);
    // Every day of every month of a year has a column in 1 … 37.
    for (int m = 1; m <= 12; ++m)
        for (int d = 1; d <= DaysInMonth(2026, m); ++d) {
            // With Sunday first, August 2026 starts in column 7, so its 31st needs column 7 + 30 =
            // 37, the last one.
            const int c = ColumnOfDay(QDate(2026, m, d), ypSunday);
            ASSERT_GE(c, 1);
            ASSERT_LE(c, kDayColumns);
            ASSERT_EQ(DayAtCell(2026, m, c, ypSunday), d);
        }
}

TEST(YearGrid, GeometryOfTinyControlsHasNoDayCells)
{
    using namespace yearplan;
    const TGeometry tiny(10, 5, true);
    EXPECT_EQ(tiny.ColumnAt(9), 0);
    EXPECT_EQ(tiny.RowAt(4), 0);
    const TGeometry g(615, 300, true);
    EXPECT_EQ(g.DayWidth(), 15);
    // The first column takes what 37 day columns of 15 pixels leave over, here 60 pixels. Pixel 59
    // is therefore still column 0 and pixel 60 starts column 1.
    EXPECT_EQ(g.FirstColumnWidth(), 615 - 37 * 15);
    EXPECT_EQ(g.ColumnAt(g.FirstColumnWidth() - 1), 0);
    EXPECT_EQ(g.ColumnAt(g.FirstColumnWidth()), 1);
    EXPECT_EQ(g.ColumnAt(614), 37);
    EXPECT_EQ(g.RowAt(299), 12);
}

TEST(YearGrid, SelectionEndsAndEmptySlots)
{
    using namespace yearplan;
    // March 2024 starts on a Friday (column 5).
    const TSelection s = OrderSelection({9, 3}, {7, 3}, ypNormal);
    EXPECT_EQ(s.start, (TCellRef{7, 3}));
    EXPECT_EQ(DateOfEnd(2024, s.start, ypMonday), QDate(2024, 3, 3));
    EXPECT_EQ(DateOfEnd(2024, s.end, ypMonday), QDate(2024, 3, 5));
    // An empty slot in the first week moves right, one after the month moves left.
    EXPECT_EQ(DateOfEnd(2024, {2, 3}, ypMonday), QDate(2024, 3, 1));
    EXPECT_EQ(DateOfEnd(2024, {37, 3}, ypMonday), QDate(2024, 3, 31));
    EXPECT_FALSE(DateOfEnd(2024, {0, 3}, ypMonday).isValid());
    EXPECT_TRUE(BlockHoldsDay(2024, {{5, 3}, {5, 3}}, ypNormal, ypMonday));
    // Columns 1 to 4 all lie before 1 March, so the block covers no date.
    EXPECT_FALSE(BlockHoldsDay(2024, {{1, 3}, {4, 3}}, ypNormal, ypMonday));
    EXPECT_TRUE(CellSelected(2024, {8, 3}, s, QDate(2024, 3, 3), QDate(2024, 3, 5), ypNormal, ypMonday));
    EXPECT_FALSE(CellSelected(2024, {10, 3}, s, QDate(2024, 3, 3), QDate(2024, 3, 5), ypNormal, ypMonday));
}

} // namespace
