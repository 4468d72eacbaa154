#pragma once
// TDateTime arithmetic: days since 30 December 1899, the fraction is the time
// of day. Names of days and months are German.
#include <QString>
#include <optional>

namespace zvpascal {

struct DateParts {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0, msec = 0;
};

std::optional<double> encodeDate(qint64 year, qint64 month, qint64 day);
// Empty for values outside the years 1..9999 (and NaN).
std::optional<DateParts> decodeDateTime(double dt);
double nowDateTime();
std::optional<double> encodeTime(qint64 hour, qint64 minute, qint64 second, qint64 msec);
// German date "d.m.yyyy" (a two-digit year counts from 1950 to 2049) and
// time "h:n[:s]", as StrToDate, StrToTime and StrToDateTime read them.
std::optional<double> parseDate(const QString &text);
std::optional<double> parseTime(const QString &text);
std::optional<double> parseDateTimeText(const QString &text);
// The same day `months` later; a day beyond the month's end becomes its last day.
std::optional<double> incMonth(double dt, qint64 months);
int dayOfWeek(const DateParts &d); // 1 = Sunday ... 7 = Saturday
QString formatDateTime(const QString &format, const DateParts &d);

} // namespace zvpascal
