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
int dayOfWeek(const DateParts &d); // 1 = Sunday ... 7 = Saturday
QString formatDateTime(const QString &format, const DateParts &d);

} // namespace zvpascal
