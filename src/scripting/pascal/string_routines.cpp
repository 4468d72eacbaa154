/*
 * Converts, compares, formats and splits text for Pascal scripts, with numbers written using a
 * decimal comma and points between thousands. The functions are free-standing and keep nothing
 * between calls except the per-thread collators in collateText. Operations that can reject their
 * input or exceed a length limit return an empty optional. formatString and floatToStrF build
 * their output from the same helpers, fixed, scientific and floatToStr, so a change to one shows
 * in both. formatFloat takes a separate path: patternSections splits the pattern, parsePattern
 * reads a section, and applyPattern renders the magnitude.
 */
#include "string_routines.h"

#include "value.h"
#include "text_convert.h"
#include "zp_sort_core.h"

#include <QHash>
#include <cmath>
#include <limits>

namespace zvpascal {

// Maps just a to z, so letters such as ä stay as they are and the length never changes.
// compareText builds on this.
QString asciiUpper(const QString &s)
{
    QString r = s;
    for (QChar &c : r)
        if (c >= u'a' && c <= u'z')
            c = QChar(char16_t(c.unicode() - 32));
    return r;
}

QString asciiLower(const QString &s)
{
    QString r = s;
    for (QChar &c : r)
        if (c >= u'A' && c <= u'Z')
            c = QChar(char16_t(c.unicode() + 32));
    return r;
}

QString trimLeft(const QString &s)
{
    qsizetype i = 0;
    // Everything up to and including the space counts as blank, so tabs, line breaks and other
    // control characters go too.
    while (i < s.size() && s.at(i).unicode() <= u' ')
        ++i;
    return s.mid(i);
}

QString trimRight(const QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).unicode() <= u' ')
        --n;
    return s.left(n);
}

QString trimBoth(const QString &s)
{
    return trimLeft(trimRight(s));
}

// Orders by code unit after ASCII upper-casing, independent of locale: "abc" equals "ABC", but "ä"
// and "Ä" differ. Folding to upper case also puts '_' after the letters. The result is exactly -1,
// 0 or 1.
int compareText(const QString &a, const QString &b)
{
    const int c = QString::compare(asciiUpper(a), asciiUpper(b), Qt::CaseSensitive);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// Unlike compareText, this takes its order from a QCollator. The result is likewise reduced to -1,
// 0 or 1, so callers may test for those exact values.
int collateText(const QString &a, const QString &b, bool caseSensitive)
{
    // One collator per thread and case mode: building one costs far more than a comparison.
    static thread_local const QCollator insensitive = zv::SortCollator(false);
    static thread_local const QCollator sensitive = zv::SortCollator(true);
    const int c = (caseSensitive ? sensitive : insensitive).compare(a, b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

QString ansiUpper(const QString &s)
{
    return zv::SimpleUpperCase(s);
}

QString ansiLower(const QString &s)
{
    return zv::SimpleLowerCase(s);
}

// Doubles each quote character inside the text so that a reader can tell it from the closing one:
// a"b becomes "a""b". fromDelimitedText undoes this.
QString quotedString(const QString &s, QChar quote)
{
    QString r;
    r.reserve(s.size() + 2);
    r += quote;
    for (const QChar c : s) {
        r += c;
        if (c == quote)
            r += c;
    }
    r += quote;
    return r;
}

// Returns nullopt once the result is longer than maxLength. With all set to false, just the first
// match is replaced.
std::optional<QString> stringReplace(const QString &s, const QString &from, const QString &to, bool all,
                                     bool ignoreCase, qint64 maxLength)
{
    // An empty search string would match at pos without moving it, so the loop below would make no
    // progress.
    if (from.isEmpty())
        return s;
    const Qt::CaseSensitivity cs = ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    QString out;
    qsizetype pos = 0;
    for (;;) {
        const qsizetype hit = s.indexOf(from, pos, cs);
        if (hit < 0)
            break;
        out += QStringView(s).mid(pos, hit - pos);
        out += to;
        // Checked after each replacement, so a short search string with a long replacement stops
        // early instead of first building the whole result.
        if (out.size() > maxLength)
            return std::nullopt;
        // The search goes on behind the match in the source, so inserted text is never searched
        // again. Replacing "a" with "aa" therefore ends.
        pos = hit + from.size();
        if (!all)
            break;
    }
    out += QStringView(s).mid(pos);
    if (out.size() > maxLength)
        return std::nullopt;
    return out;
}

// Accepts an optional sign, then decimal digits or hex digits after '$' or "0x". Blanks around the
// text are ignored; an empty text, a lone sign or a bare prefix gives nullopt.
std::optional<qint64> parseInteger(const QString &text)
{
    const QString s = trimBoth(text);
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s.at(i) == u'-' || s.at(i) == u'+'))
        negative = s.at(i++) == u'-';
    int base = 10;
    if (i < s.size() && s.at(i) == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < s.size() && s.at(i) == u'0' && (s.at(i + 1) == u'x' || s.at(i + 1) == u'X')) {
        base = 16;
        i += 2;
    }
    if (i >= s.size())
        return std::nullopt;
    quint64 v = 0;
    // Decimal input may reach 2^63 here, because -9223372036854775808 is valid; the positive case
    // is cut back after the loop. Hex may fill all 64 bits, so $FFFFFFFFFFFFFFFF yields -1.
    const quint64 limit = base == 16 ? std::numeric_limits<quint64>::max() : quint64(std::numeric_limits<qint64>::max()) + 1;
    for (; i < s.size(); ++i) {
        // The position in the string is the digit's value. The check against base then turns away
        // a to f in decimal numbers.
        const int d = QStringLiteral("0123456789abcdef").indexOf(s.at(i).toLower());
        if (d < 0 || d >= base)
            return std::nullopt;
        // Tests for overflow before multiplying. For decimals, with v at 922337203685477580, a
        // next digit 8 passes because (limit - 8) / 10 equals v, while 9 gives a quotient one
        // smaller and is refused.
        if (v > (limit - quint64(d)) / quint64(base))
            return std::nullopt;
        v = v * quint64(base) + quint64(d);
    }
    if (base == 10 && !negative && v > quint64(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    const qint64 r = qint64(v);
    // The negation is done unsigned, because 2^63 has no positive qint64 counterpart to negate.
    return negative ? qint64(0 - v) : r;
}

std::optional<double> parseFloat(const QString &text)
{
    QString s = trimBoth(text);
    // Both comma and point serve as the decimal mark, and there is no grouping: "1,5" and "1.5"
    // give 1.5, while "1.234,5" becomes "1.234.5" and fails.
    s.replace(u',', u'.');
    bool ok = false;
    const double v = s.toDouble(&ok);
    if (!ok || s.isEmpty())
        return std::nullopt;
    return v;
}

// Uses up to 15 significant digits, which hides binary rounding noise: 0.1 + 0.2 prints as 0,3.
// Large and small values get a compact exponent, so 1e20 becomes 1E20 and 0.00001 becomes 1E-5.
QString floatToStr(double v)
{
    if (std::isnan(v))
        return QStringLiteral("NAN");
    if (std::isinf(v))
        return v > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    QString s = QString::number(v, 'g', 15);
    const qsizetype e = s.indexOf(u'e');
    if (e >= 0) {
        QString mantissa = s.left(e);
        QString exponent = s.mid(e + 1);
        const bool neg = exponent.startsWith(u'-');
        // Qt writes a sign in front of the exponent in both directions, so the first character can
        // be dropped once neg has recorded it.
        exponent.remove(0, 1);
        while (exponent.size() > 1 && exponent.startsWith(u'0'))
            exponent.remove(0, 1);
        s = mantissa + QStringLiteral("E") + (neg ? QStringLiteral("-") : QString()) + exponent;
    }
    s.replace(u'.', u',');
    return s;
}

// Negative values appear in 64-bit two's complement, so -1 gives sixteen F. digits is a minimum
// width and never shortens: 255 with 4 gives 00FF.
QString intToHex(qint64 v, int digits)
{
    QString s = QString::number(quint64(v), 16).toUpper();
    digits = std::clamp(digits, 0, 64);
    if (s.size() < digits)
        s = QString(digits - s.size(), u'0') + s;
    return s;
}

namespace {

QString groupThousands(const QString &digits)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // Sets a point wherever the number of digits still to come is a multiple of three: 1234567
        // gets one before the 2 and one before the 5. The input must be bare digits, since a sign
        // would be counted as one.
        if (i > 0 && (n - i) % 3 == 0)
            out += u'.';
        out += digits.at(i);
    }
    return out;
}

// Formats the magnitude and adds the sign last, so that grouping sees digits alone: -1234.5 with
// two decimals and grouping becomes -1.234,50.
QString fixed(double v, int prec, bool thousands)
{
    QString s = QString::number(std::fabs(v), 'f', prec);
    QString intPart = s, frac;
    if (const qsizetype dot = s.indexOf(u'.'); dot >= 0) {
        intPart = s.left(dot);
        frac = s.mid(dot + 1);
    }
    if (thousands)
        intPart = groupThousands(intPart);
    QString r = intPart + (frac.isEmpty() ? QString() : QStringLiteral(",") + frac);
    // The sign depends on the rounded text, not on v: -0.001 with two decimals shows 0,00 and not
    // -0,00.
    const bool zero = QString(r).remove(u'0').remove(u',').remove(u'.').isEmpty();
    return (std::signbit(v) && !zero ? QStringLiteral("-") : QString()) + r;
}

// prec counts significant digits, hence prec - 1 decimals. expDigits is a minimum, so longer
// exponents stay whole: 1234.5 with prec 3 and the default gives 1,23E+003.
QString scientific(double v, int prec, int expDigits = 3)
{
    prec = std::clamp(prec, 1, 18);
    QString s = QString::number(v, 'e', prec - 1);
    const qsizetype e = s.indexOf(u'e');
    QString mantissa = s.left(e);
    QString exponent = s.mid(e + 1);
    const QChar sign = exponent.at(0);
    exponent.remove(0, 1);
    while (exponent.size() > 1 && exponent.startsWith(u'0') && exponent.size() > expDigits)
        exponent.remove(0, 1);
    while (exponent.size() < expDigits)
        exponent.prepend(u'0');
    mantissa.replace(u'.', u',');
    return mantissa + QStringLiteral("E") + sign + exponent;
}

} // namespace

// Reads specifiers of the form %[index:][-][width][.precision]type, where "%%" yields a percent
// sign. On failure the result is nullopt and error, if given, receives a message. Arguments left
// over are ignored.
std::optional<QString> formatString(const QString &fmt, const std::vector<Value> &args, QString *error,
                                    qint64 maxLength)
{
    QString out;
    size_t nextArg = 0;
    qsizetype i = 0;
    const qsizetype n = fmt.size();
    auto fail = [&](qsizetype at) -> std::optional<QString> {
        // Quotes up to twelve characters from the '%' of the failing specifier, so the user can
        // find it.
        if (error)
            *error = QStringLiteral("Format '%1' ungültig oder nicht mit dem Argument vereinbar").arg(fmt.mid(at, 12));
        return std::nullopt;
    };
    while (i < n) {
        const QChar c = fmt.at(i);
        if (c != u'%') {
            out += c;
            ++i;
            continue;
        }
        const qsizetype start = i++;
        if (i < n && fmt.at(i) == u'%') {
            out += u'%';
            ++i;
            continue;
        }
        // Reads digits, or for '*' takes the value from the next argument, which must be an Int
        // and is then used up. Both ways are capped at 100000, which also keeps value * 10 from
        // overflowing.
        auto readNumber = [&](int &value) -> bool {
            if (i < n && fmt.at(i) == u'*') {
                ++i;
                if (nextArg >= args.size() || args[nextArg].kind != VKind::Int)
                    return false;
                value = int(std::clamp<qint64>(args[nextArg++].i, -100000, 100000));
                return true;
            }
            bool any = false;
            value = 0;
            while (i < n && fmt.at(i).isDigit()) {
                value = std::min(value * 10 + fmt.at(i).digitValue(), 100000);
                ++i;
                any = true;
            }
            return any;
        };
        // Leading digits can be an index or a width, and just the ':' behind them tells which. In
        // "%1:-8d", 1 is the index and 8 the width; in "%8d", 8 is the width.
        int number = -1;
        bool left = false;
        if (i < n && fmt.at(i).isDigit()) {
            readNumber(number);
            if (i < n && fmt.at(i) == u':') {
                // The index counts from zero and moves the running position, so in "%1:s %s" the
                // second specifier takes argument 2.
                nextArg = size_t(number);
                ++i;
                number = -1;
            }
        } else if (i < n && fmt.at(i) == u'*') {
            if (!readNumber(number))
                return fail(start);
        }
        if (number < 0) {
            if (i < n && fmt.at(i) == u'-') {
                left = true;
                ++i;
            }
            int w = -1;
            if (readNumber(w))
                number = w;
        }
        // number is still negative when no width was written or when a '*' argument was negative;
        // both mean no padding.
        int width = std::max(number, 0);
        if (width < 0)
            width = 0;
        int prec = -1;
        if (i < n && fmt.at(i) == u'.') {
            ++i;
            // A point with no number means precision 0, so "%.s" gives an empty text. A negative
            // precision from '*' acts as if none had been given.
            if (!readNumber(prec))
                prec = 0;
        }
        // Must precede the two reads below. It catches a format that ends inside a specifier as
        // well as an index beyond the argument list.
        if (i >= n || nextArg >= args.size())
            return fail(start);
        const QChar type = fmt.at(i++).toLower();
        const Value &a = args[nextArg++];
        QString piece;
        switch (type.unicode()) {
        case u'd':
        case u'u': {
            if (a.kind != VKind::Int)
                return fail(start);
            qint64 v = a.i;
            // A negative 32-bit value is read as its unsigned counterpart, so -1 shows as
            // 4294967295.
            if (type == u'u' && v < 0 && a.bits == 32)
                v &= 0xFFFFFFFF;
            // Forming the magnitude in unsigned arithmetic also works for the smallest qint64,
            // which cannot be negated.
            QString digits = QString::number(v < 0 ? quint64(0) - quint64(v) : quint64(v));
            // Precision is a minimum digit count here, and the sign comes in front of the zeros:
            // -42 with "%.5d" gives -00042.
            if (prec > 0 && digits.size() < prec)
                digits = QString(prec - digits.size(), u'0') + digits;
            piece = (v < 0 ? QStringLiteral("-") : QString()) + digits;
            break;
        }
        case u'x': case u'p': {
            if (a.kind != VKind::Int)
                return fail(start);
            // Drops the sign extension of 32-bit values, so -1 gives eight F rather than sixteen.
            // Type p always shows the low 32 bits.
            const qint64 v = a.bits == 32 || type == u'p' ? qint64(quint32(a.i)) : a.i;
            piece = intToHex(v, type == u'p' ? 8 : std::max(prec, 0));
            break;
        }
        case u's': {
            if (a.kind != VKind::Str && a.kind != VKind::Char)
                return fail(start);
            piece = a.text();
            if (prec >= 0)
                piece = piece.left(prec);
            break;
        }
        case u'f':
        case u'n':
        case u'e':
        case u'g':
        case u'm': {
            if (a.kind != VKind::Float && a.kind != VKind::Int)
                return fail(start);
            const double v = a.number();
            if (std::isnan(v) || std::isinf(v))
                piece = floatToStr(v);
            else if (type == u'f')
                piece = fixed(v, prec < 0 ? 2 : std::min(prec, 18), false);
            else if (type == u'n')
                piece = fixed(v, prec < 0 ? 2 : std::min(prec, 18), true);
            else if (type == u'm')
                piece = fixed(v, prec < 0 ? 2 : std::min(prec, 18), true) + QStringLiteral(" €");
            else if (type == u'e')
                piece = scientific(v, prec < 0 ? 15 : prec);
            else {
                // Rounds to the wanted digits, then goes back through a double so that floatToStr
                // decides on the notation: 1234.5 with precision 3 becomes 1.23e+03, then 1230,
                // and is shown as 1230.
                QString g = QString::number(v, 'g', prec <= 0 ? 15 : std::min(prec, 18));
                piece = floatToStr(g.toDouble());
            }
            break;
        }
        default: return fail(start);
        }
        // The width pads but never cuts off a longer piece.
        if (piece.size() < width)
            piece = left ? piece + QString(width - piece.size(), u' ') : QString(width - piece.size(), u' ') + piece;
        out += piece;
        // One specifier can add up to 100000 characters of padding, so the limit is tested after
        // every piece and not just at the end.
        if (out.size() > maxLength) {
            if (error)
                *error = QStringLiteral("Zeichenkette ist zu lang");
            return std::nullopt;
        }
    }
    return out;
}

// precision is the number of significant digits for exponent and general format. digits is the
// number of decimals for the other three, and the minimum exponent length for exponent format:
// 1234.5 with format 1, precision 3 and digits 2 gives 1,23E+03.
QString floatToStrF(double v, int format, int precision, int digits)
{
    if (std::isnan(v) || std::isinf(v))
        return floatToStr(v);
    precision = std::clamp(precision, 1, 18);
    digits = std::clamp(digits, 0, 18);
    switch (format) {
    case 1: return scientific(v, precision, std::clamp(digits, 0, 4)); // ffExponent
    case 2: return fixed(v, digits, false);                             // ffFixed
    case 3: return fixed(v, digits, true);                              // ffNumber
    case 4: return fixed(v, digits, true) + QStringLiteral(" €");       // ffCurrency
    default: return floatToStr(QString::number(v, 'g', precision).toDouble()); // ffGeneral
    }
}

namespace {

// One section of a FormatFloat pattern: the placeholders and the text around them.
struct FloatPattern {
    QString prefix, suffix;
    int minInt = 0;      // '0' before the decimal point
    int minFrac = 0;     // '0' after it
    int maxFrac = 0;     // '0' and '#' after it
    bool thousands = false;
    bool exponent = false;
    bool expSign = false; // "E+": the sign always shown
    int expDigits = 0;
    bool any = false;     // the section has placeholders at all
};

// Walks the section through up to three stages: text before the number, the placeholders, and text
// behind them. inNumber marks the start of the second stage and done its end.
FloatPattern parsePattern(const QString &section)
{
    FloatPattern p;
    bool inNumber = false, afterPoint = false, done = false;
    QString *text = &p.prefix;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (c == u'\'' || c == u'"') {
            const qsizetype end = section.indexOf(c, i + 1);
            *text += section.mid(i + 1, (end < 0 ? section.size() : end) - i - 1);
            // A quote that is never closed takes the rest of the section as text.
            i = end < 0 ? section.size() : end;
            continue;
        }
        const bool placeholder = c == u'0' || c == u'#' || c == u'.' || c == u',';
        if (placeholder && !done) {
            inNumber = p.any = true;
            if (c == u'.')
                afterPoint = true;
            else if (c == u',')
                p.thousands = true;
            else if (afterPoint) {
                ++p.maxFrac;
                // The last '0' sets the minimum, so any '#' before it becomes mandatory as well:
                // "0.#0" needs two decimals.
                if (c == u'0')
                    p.minFrac = p.maxFrac;
            } else if (c == u'0') {
                ++p.minInt;
            }
            continue;
        }
        // An E counts as an exponent only with a sign behind it; otherwise it is ordinary text
        // that ends the number.
        if (inNumber && !done && (c == u'E' || c == u'e') && i + 1 < section.size()
            && (section.at(i + 1) == u'+' || section.at(i + 1) == u'-')) {
            p.exponent = true;
            p.expSign = section.at(i + 1) == u'+';
            i += 2;
            while (i < section.size() && section.at(i) == u'0') {
                ++p.expDigits;
                ++i;
            }
            // i already stands on the first character after the zeros, so this step back makes up
            // for the loop's own increment.
            --i;
            continue;
        }
        // The first other unquoted character closes the number. Later '0' or '#' are then plain
        // text: "0 m0" has the suffix " m0".
        if (inNumber && !done) {
            done = true;
            text = &p.suffix;
        }
        *text += c;
    }
    return p;
}

// Renders the magnitude only; a minus sign is the business of formatFloat or of the section's own
// text.
QString applyPattern(const FloatPattern &p, double v)
{
    const double a = std::fabs(v);
    QString number;
    if (p.exponent) {
        const int digits = std::max(1, p.minInt) + p.maxFrac;
        QString s = QString::number(a, 'e', std::clamp(digits - 1, 0, 17));
        const qsizetype e = s.indexOf(u'e');
        QString mantissa = s.left(e);
        int exp = s.mid(e + 1).toInt();
        if (p.minInt > 1) { // more integer digits move the point
            // Rescales so that minInt digits stand before the point. For "00.0E+0" and 12345, exp
            // is 4, m is 12345 / 10^3 = 12.345, and the result is 12,3E+3.
            const double m = a / std::pow(10.0, exp - (p.minInt - 1));
            mantissa = QString::number(m, 'f', p.maxFrac);
            exp -= p.minInt - 1;
        }
        mantissa = fixed(mantissa.toDouble(), p.maxFrac, false);
        // Removes optional zeros from the end down to minFrac decimals; a comma left without
        // digits goes next.
        while (p.maxFrac > p.minFrac && mantissa.contains(u',') && mantissa.endsWith(u'0')
               && mantissa.size() - mantissa.indexOf(u',') - 1 > p.minFrac)
            mantissa.chop(1);
        if (mantissa.endsWith(u','))
            mantissa.chop(1);
        QString expText = QString::number(std::abs(exp)).rightJustified(std::max(p.expDigits, 1), u'0');
        number = mantissa + QStringLiteral("E") + (exp < 0 ? QStringLiteral("-") : p.expSign ? QStringLiteral("+") : QString()) + expText;
    } else {
        QString s = QString::number(a, 'f', p.maxFrac);
        QString intPart = s, frac;
        if (const qsizetype dot = s.indexOf(u'.'); dot >= 0) {
            intPart = s.left(dot);
            frac = s.mid(dot + 1);
        }
        // With "0.0##", 1.5 is first written as 1.500 and then cut back to 1,5.
        while (frac.size() > p.minFrac && frac.endsWith(u'0'))
            frac.chop(1);
        // Without a '0' before the point, a lone zero is left out: "#.##" shows 0.5 as ,5.
        if (intPart == QLatin1String("0") && p.minInt == 0)
            intPart.clear();
        // Padding has to come before grouping, so that the added zeros are grouped too: "0,000"
        // turns 12 into 0012 and then 0.012.
        if (intPart.size() < p.minInt)
            intPart = QString(p.minInt - intPart.size(), u'0') + intPart;
        if (p.thousands)
            intPart = groupThousands(intPart);
        number = intPart + (frac.isEmpty() ? QString() : QStringLiteral(",") + frac);
    }
    return p.prefix + number + p.suffix;
}

// Splits at ';' outside quotes.
QStringList patternSections(const QString &fmt)
{
    QStringList sections;
    QString cur;
    // Null outside quotes, otherwise the mark that must close the quoted part. The marks are
    // copied along because parsePattern needs them to recognise literal text.
    QChar quote;
    for (const QChar c : fmt) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            sections << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    // Added even when empty, so the list has at least one entry and formatFloat can read the first
    // without a check.
    sections << cur;
    return sections;
}

} // namespace

QString formatFloat(const QString &fmt, double v)
{
    if (std::isnan(v) || std::isinf(v))
        return floatToStr(v);
    const QStringList sections = patternSections(fmt);
    if (fmt.isEmpty())
        return floatToStr(v);
    // positive; negative; zero - a missing or empty section falls back to the first.
    const FloatPattern first = parsePattern(sections.at(0));
    const FloatPattern rounded = first;
    // Values that round to nothing count as zero: with "0.00" the bound is 0.005, so -0.004 uses
    // the zero section or shows 0,00 without a minus. Exponent patterns are exempt, since they can
    // show small values.
    const double shown = std::fabs(v) < 0.5 * std::pow(10.0, -rounded.maxFrac) && !first.exponent ? 0.0 : v;
    if (shown == 0 && sections.size() >= 3 && !sections.at(2).isEmpty())
        return applyPattern(parsePattern(sections.at(2)), 0);
    if (v < 0 && shown != 0) {
        // A negative section gets no automatic minus and must show the sign itself: "0.00;(0.00)"
        // turns -1.5 into (1,50).
        if (sections.size() >= 2 && !sections.at(1).isEmpty())
            return applyPattern(parsePattern(sections.at(1)), v);
        return QStringLiteral("-") + applyPattern(first, v);
    }
    if (!first.any)
        return first.prefix + first.suffix;
    return applyPattern(first, shown);
}

// CR, LF and the pair CR LF each end one line. A line end at the very end adds no empty line, so
// "a\r\n" gives one item, while "a\n\nb" gives three. Empty text gives an empty list.
QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            lines << text.mid(start, i - start);
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines << text.mid(start);
    return lines;
}

// Computes the length of joinLines' result without building it. The 2 stands for the CR LF after
// each line, the last one included, so both functions must change together.
qint64 joinedLength(const QStringList &lines)
{
    qint64 total = 0;
    for (const QString &l : lines)
        total += l.size() + 2;
    return total;
}

QString joinLines(const QStringList &lines)
{
    QString out;
    out.reserve(qsizetype(joinedLength(lines)));
    for (const QString &l : lines) {
        out += l;
        out += QLatin1String("\r\n");
    }
    return out;
}

QString toCommaText(const QStringList &items)
{
    return toDelimitedText(items, u',', u'"', false);
}

QStringList fromCommaText(const QString &text)
{
    return fromDelimitedText(text, u',', u'"', false);
}

QString toDelimitedText(const QStringList &items, QChar delimiter, QChar quote, bool strict)
{
    // A single empty item would otherwise produce an empty text, which reads back as no items at
    // all.
    if (items.size() == 1 && items.first().isEmpty())
        return QString(2, quote);
    QString out;
    for (qsizetype k = 0; k < items.size(); ++k) {
        const QString &item = items.at(k);
        bool needsQuotes = false;
        // Blanks force quotes only outside strict mode, because there fromDelimitedText treats
        // them as separators.
        for (const QChar c : item)
            if (c == quote || c == delimiter || (!strict && c.unicode() <= u' '))
                needsQuotes = true;
        if (k > 0)
            out += delimiter;
        out += needsQuotes ? quotedString(item, quote) : item;
    }
    return out;
}

// Outside strict mode blanks separate items just as the delimiter does: a b,"c d" gives a, b and
// "c d" as three items. In strict mode blanks belong to the item.
QStringList fromDelimitedText(const QString &text, QChar delimiter, QChar quote, bool strict)
{
    QStringList items;
    const qsizetype n = text.size();
    qsizetype i = 0;
    auto skipBlanks = [&] {
        while (!strict && i < n && text.at(i).unicode() >= 1 && text.at(i).unicode() <= u' ')
            ++i;
    };
    skipBlanks();
    while (i < n) {
        QString item;
        if (text.at(i) == quote) {
            ++i;
            while (i < n) {
                if (text.at(i) == quote) {
                    // A doubled quote stands for one quote character and the item goes on; a
                    // single one ends it. Without a closing quote the item runs to the end of the
                    // text.
                    if (i + 1 < n && text.at(i + 1) == quote) {
                        item += quote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text.at(i++);
            }
        } else {
            const qsizetype start = i;
            while (i < n && (strict || text.at(i).unicode() > u' ') && text.at(i) != delimiter)
                ++i;
            item = text.mid(start, i - start);
        }
        items << item;
        skipBlanks();
        if (i < n && text.at(i) == delimiter) {
            // A delimiter at the very end announces one more, empty item, which the loop would
            // never reach: "a," gives two items.
            if (i + 1 == n)
                items << QString();
            ++i;
            skipBlanks();
        }
    }
    return items;
}

namespace {

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// The lower-case name of the tag that starts at text[i] == '<'.
QString tagName(const QString &text, qsizetype i)
{
    // For a closing tag the scan stops at the '/', so the name is empty and "</script>" never
    // starts a skip in deleteHtmlTags.
    qsizetype j = i + 1;
    while (j < text.size() && (isAsciiLetter(text.at(j)) || text.at(j).isDigit()))
        ++j;
    return text.mid(i + 1, j - i - 1).toLower();
}

} // namespace

// One pass over the text; every search that fails is not repeated, so the
// work stays linear on any input.
QString deleteHtmlTags(const QString &text)
{
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    // Once a search for the end mark has failed, any later one starts further right and must fail
    // too. closingTagExists records the same for each tag name.
    bool commentEndExists = true;
    QHash<QString, bool> closingTagExists;
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (c != u'<' || i + 1 >= n) {
            out += c;
            ++i;
            continue;
        }
        // Has to come before the tag test, which would end a comment at the first '>' inside it.
        if (commentEndExists && QStringView(text).mid(i, 4) == QLatin1String("<!--")) {
            const qsizetype end = text.indexOf(QLatin1String("-->"), i + 4);
            if (end >= 0) {
                i = end + 3;
                continue;
            }
            commentEndExists = false; // an open comment stays as text
        }
        const QChar next = text.at(i + 1);
        // A '<' followed by anything else is kept as text, as in "a < b" or "<3".
        const bool looksLikeTag = isAsciiLetter(next) || next == u'!' || next == u'?'
                                  || (next == u'/' && i + 2 < n && isAsciiLetter(text.at(i + 2)));
        qsizetype close = i + 1;
        // Stopping at the next '<' keeps an unfinished tag as text and lets the following one be
        // recognised: "<b <i>x" becomes "<b x". It also keeps two scans from covering the same
        // stretch.
        while (looksLikeTag && close < n && text.at(close) != u'>' && text.at(close) != u'<')
            ++close;
        if (!looksLikeTag || close >= n || text.at(close) != u'>') {
            out += c;
            ++i;
            continue;
        }
        const QString name = tagName(text, i);
        i = close + 1;
        if (name == QLatin1String("script") || name == QLatin1String("style")) {
            // Their content is code, not text: skip to the closing tag when there is one.
            if (!closingTagExists.value(name, true))
                continue;
            const qsizetype end = text.indexOf(QLatin1String("</") + name, i, Qt::CaseInsensitive);
            const qsizetype endClose = end < 0 ? -1 : text.indexOf(u'>', end);
            if (endClose < 0) {
                closingTagExists.insert(name, false);
                continue;
            }
            i = endClose + 1;
        }
    }
    return out;
}

} // namespace zvpascal
