#include "date_time_value.h"

#include <cmath>
#include <ctime>

namespace zv::findfiles {

namespace {
constexpr double kUnixEpochDays = 25569.0; // 1970-01-01 as a date-time value
constexpr double kSecondsPerDay = 86400.0;

double wholePart(double v) { return std::trunc(v); }
double fractionPart(double v) { return v - std::trunc(v); }
} // namespace

TDateTime FileTimeToLocalDateTime(FileTimeNs utc)
{
    std::time_t seconds = static_cast<std::time_t>(utc / 1000000000);
    std::int64_t nanos = utc % 1000000000;
    if (nanos < 0) {
        nanos += 1000000000;
        --seconds;
    }
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &seconds);
    const long offset = static_cast<long>(_mkgmtime(&local) - seconds);
#else
    localtime_r(&seconds, &local);
    const long offset = local.tm_gmtoff;
#endif
    const double localSeconds = double(seconds + offset) + double(nanos) / 1e9;
    return kUnixEpochDays + localSeconds / kSecondsPerDay;
}

TDateTime DateTimeFromQDateTime(const QDateTime &local)
{
    const QDate epoch(1899, 12, 30);
    const double days = double(epoch.daysTo(local.date()));
    const double msecs = double(local.time().msecsSinceStartOfDay());
    return days + msecs / (kSecondsPerDay * 1000.0);
}

QDateTime QDateTimeFromDateTime(TDateTime value)
{
    const QDate epoch(1899, 12, 30);
    const double days = std::floor(value);
    const auto msecs = static_cast<int>(std::llround((value - days) * kSecondsPerDay * 1000.0));
    return QDateTime(epoch.addDays(static_cast<qint64>(days)), QTime(0, 0).addMSecs(msecs));
}

bool DateInRange(TDateTime after, TDateTime before, TDateTime value)
{
    if (before != 0) {
        if (fractionPart(before) == 0) {
            if (wholePart(value) > before)
                return false;
        } else if (wholePart(before) == 0) {
            if (fractionPart(value) > before)
                return false;
        } else if (value > before) {
            return false;
        }
    }
    if (after != 0) {
        if (fractionPart(after) == 0) {
            if (wholePart(value) < after)
                return false;
        } else if (wholePart(after) == 0) {
            if (fractionPart(value) < after)
                return false;
        } else if (value < after) {
            return false;
        }
    }
    return true;
}

} // namespace zv::findfiles
