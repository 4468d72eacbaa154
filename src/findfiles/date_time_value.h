#pragma once
// Date-time values as the criteria store them: days since 30 December 1899
// with the time of day as the fraction, in local time. A value with
// fraction 0 is a date only, one with whole part 0 a time of day only.
#include <QDateTime>

#include <cstdint>

namespace zv::findfiles {

using TDateTime = double;

// Nanoseconds since the Unix epoch, UTC: how the walker holds file times.
using FileTimeNs = std::int64_t;

TDateTime FileTimeToLocalDateTime(FileTimeNs utc);
TDateTime DateTimeFromQDateTime(const QDateTime &local);
QDateTime QDateTimeFromDateTime(TDateTime value);

// Inclusive bounds; 0 means no bound; see the header comment for date-only
// and time-only bounds.
bool DateInRange(TDateTime after, TDateTime before, TDateTime value);

} // namespace zv::findfiles
