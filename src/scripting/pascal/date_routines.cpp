#include "date_routines.h"

#include <QDate>
#include <QDateTime>
#include <cmath>
#include <vector>

namespace zvpascal {

namespace {
const QDate kEpoch(1899, 12, 30);

const char *const kShortDays[] = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
const char *const kLongDays[] = {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
const char16_t *const kShortMonths[] = {u"Jan", u"Feb", u"Mär", u"Apr", u"Mai", u"Jun",
                                        u"Jul", u"Aug", u"Sep", u"Okt", u"Nov", u"Dez"};
const char16_t *const kLongMonths[] = {u"Januar", u"Februar", u"März", u"April", u"Mai", u"Juni",
                                       u"Juli", u"August", u"September", u"Oktober", u"November", u"Dezember"};

QString pad(int v, int width)
{
    return QString::number(v).rightJustified(width, u'0');
}
} // namespace

std::optional<double> encodeDate(qint64 year, qint64 month, qint64 day)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31)
        return std::nullopt;
    const QDate d{int(year), int(month), int(day)};
    if (!d.isValid())
        return std::nullopt;
    return double(kEpoch.daysTo(d));
}

std::optional<DateParts> decodeDateTime(double dt)
{
    // 1.1.0001 and 31.12.9999 as day numbers
    if (!(dt >= -693593.0 && dt < 2958466.0))
        return std::nullopt;
    const double days = std::floor(dt);
    qint64 ms = qint64(std::llround((dt - days) * 86400000.0));
    qint64 dayCount = qint64(days);
    if (ms >= 86400000) {
        ms -= 86400000;
        ++dayCount;
    }
    const QDate d = kEpoch.addDays(dayCount);
    DateParts p;
    p.year = d.year();
    p.month = d.month();
    p.day = d.day();
    p.hour = int(ms / 3600000);
    p.minute = int(ms / 60000 % 60);
    p.second = int(ms / 1000 % 60);
    p.msec = int(ms % 1000);
    return p;
}

double nowDateTime()
{
    const QDateTime now = QDateTime::currentDateTime();
    const qint64 ms = now.time().msecsSinceStartOfDay();
    return double(kEpoch.daysTo(now.date())) + double(ms) / 86400000.0;
}

std::optional<double> encodeTime(qint64 hour, qint64 minute, qint64 second, qint64 msec)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 || msec > 999)
        return std::nullopt;
    return double(((hour * 60 + minute) * 60 + second) * 1000 + msec) / 86400000.0;
}

namespace {
std::optional<std::vector<qint64>> numbers(const QString &text, QChar separator, int minCount, int maxCount)
{
    const QStringList parts = text.trimmed().split(separator);
    if (parts.size() < minCount || parts.size() > maxCount)
        return std::nullopt;
    std::vector<qint64> r;
    for (const QString &p : parts) {
        bool ok = false;
        const qint64 v = p.trimmed().toLongLong(&ok);
        if (!ok || p.trimmed().isEmpty() || p.trimmed().size() > 4)
            return std::nullopt;
        r.push_back(v);
    }
    return r;
}
} // namespace

std::optional<double> parseDate(const QString &text)
{
    const auto n = numbers(text, u'.', 2, 3);
    if (!n)
        return std::nullopt;
    qint64 year = n->size() == 3 ? (*n)[2] : QDate::currentDate().year();
    if (n->size() == 3 && text.trimmed().section(u'.', 2).trimmed().size() <= 2)
        year += year < 50 ? 2000 : 1900;
    return encodeDate(year, (*n)[1], (*n)[0]);
}

std::optional<double> parseTime(const QString &text)
{
    const auto n = numbers(text, u':', 2, 3);
    if (!n)
        return std::nullopt;
    return encodeTime((*n)[0], (*n)[1], n->size() == 3 ? (*n)[2] : 0, 0);
}

std::optional<double> parseDateTimeText(const QString &text)
{
    const QString t = text.trimmed();
    const qsizetype space = t.indexOf(u' ');
    if (space < 0)
        return parseDate(t);
    const auto d = parseDate(t.left(space));
    const auto tm = parseTime(t.mid(space + 1));
    if (!d || !tm)
        return std::nullopt;
    return *d + *tm;
}

std::optional<double> incMonth(double dt, qint64 months)
{
    const auto p = decodeDateTime(dt);
    if (!p || months < -120000 || months > 120000)
        return std::nullopt;
    const qint64 total = qint64(p->year) * 12 + (p->month - 1) + months;
    const qint64 year = total >= 0 ? total / 12 : (total - 11) / 12;
    const int month = int(total - year * 12) + 1;
    if (year < 1 || year > 9999)
        return std::nullopt;
    const int day = std::min(p->day, QDate(int(year), month, 1).daysInMonth());
    const auto d = encodeDate(year, month, day);
    if (!d)
        return std::nullopt;
    const double days = std::floor(dt);
    return *d + (dt - days);
}

int dayOfWeek(const DateParts &p)
{
    return QDate(p.year, p.month, p.day).dayOfWeek() % 7 + 1;
}

QString formatDateTime(const QString &format, const DateParts &p)
{
    const QString fmt = format.isEmpty() ? QStringLiteral("c") : format;
    QString out;
    const qsizetype n = fmt.size();
    bool lastWasHour = false;
    qsizetype i = 0;
    auto run = [&](QChar c) {
        qsizetype k = i;
        while (k < n && fmt.at(k).toLower() == c)
            ++k;
        return int(k - i);
    };
    while (i < n) {
        const QChar c = fmt.at(i);
        const QChar lc = c.toLower();
        if (c == u'\'' || c == u'"') {
            const qsizetype end = fmt.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? n : end;
            out += fmt.mid(i + 1, stop - i - 1);
            i = end < 0 ? n : end + 1;
            continue;
        }
        const int count = run(lc);
        switch (lc.unicode()) {
        case u'y':
            out += count <= 2 ? pad(p.year % 100, 2) : pad(p.year, 4);
            break;
        case u'm':
            if (lastWasHour && count <= 2) {
                out += count == 1 ? QString::number(p.minute) : pad(p.minute, 2);
            } else if (count == 1) {
                out += QString::number(p.month);
            } else if (count == 2) {
                out += pad(p.month, 2);
            } else if (count == 3) {
                out += QString::fromUtf16(kShortMonths[p.month - 1]);
            } else {
                out += QString::fromUtf16(kLongMonths[p.month - 1]);
            }
            break;
        case u'd':
            if (count == 1)
                out += QString::number(p.day);
            else if (count == 2)
                out += pad(p.day, 2);
            else if (count == 3)
                out += QLatin1String(kShortDays[dayOfWeek(p) - 1]);
            else if (count == 4)
                out += QLatin1String(kLongDays[dayOfWeek(p) - 1]);
            else if (count == 5)
                out += formatDateTime(QStringLiteral("dd.mm.yyyy"), p);
            else
                out += formatDateTime(QStringLiteral("dddd, d. mmmm yyyy"), p);
            break;
        case u'h':
            out += count == 1 ? QString::number(p.hour) : pad(p.hour, 2);
            break;
        case u'n':
            out += count == 1 ? QString::number(p.minute) : pad(p.minute, 2);
            break;
        case u's':
            out += count == 1 ? QString::number(p.second) : pad(p.second, 2);
            break;
        case u'z':
            out += count >= 3 ? pad(p.msec, 3) : QString::number(p.msec);
            break;
        case u't':
            out += formatDateTime(count == 1 ? QStringLiteral("hh:nn") : QStringLiteral("hh:nn:ss"), p);
            break;
        case u'c': {
            out += formatDateTime(QStringLiteral("dd.mm.yyyy"), p);
            if (p.hour || p.minute || p.second || p.msec)
                out += QLatin1Char(' ') + formatDateTime(QStringLiteral("hh:nn:ss"), p);
            break;
        }
        case u'/':
            out += QString(count, u'.');
            break;
        default:
            out += fmt.mid(i, count);
            break;
        }
        if (lc == u'h')
            lastWasHour = true;
        else if (lc.isLetter())
            lastWasHour = false;
        i += count;
    }
    return out;
}

} // namespace zvpascal
