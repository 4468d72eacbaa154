#pragma once
// String routines of the script language as plain functions, so they are
// tested without a script. Numbers use the German separators ("3,5", "1.234,50").
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace zvpascal {

struct Value;

QString asciiUpper(const QString &s);
QString asciiLower(const QString &s);
QString trimLeft(const QString &s);  // removes characters <= ' '
QString trimRight(const QString &s);
QString trimBoth(const QString &s);

// Case-insensitive comparison of CompareText and SameText (ASCII letters only).
int compareText(const QString &a, const QString &b);
// The comparison of sorted text everywhere in the program (the line sort's
// collation, German): AnsiCompareText, and TStringList's Sort, Find and
// IndexOf. -1, 0 or 1.
int collateText(const QString &a, const QString &b, bool caseSensitive);
// AnsiUpperCase and AnsiLowerCase: the program's case conversion, which
// keeps the length ("ß" stays).
QString ansiUpper(const QString &s);
QString ansiLower(const QString &s);

// Replaces the first (or every) occurrence of `from`; an empty `from` changes nothing.
// Empty when the result would grow beyond `maxLength`.
std::optional<QString> stringReplace(const QString &s, const QString &from, const QString &to, bool all,
                                     bool ignoreCase, qint64 maxLength = qint64(1) << 28);

// Decimal with optional sign and surrounding blanks, or "$hex" / "0x" hex.
std::optional<qint64> parseInteger(const QString &s);
std::optional<double> parseFloat(const QString &s);
QString floatToStr(double v);
QString intToHex(qint64 v, int digits);

// Format with %d %u %x %s %f %e %g %n and %%; flags "-", width, ".precision",
// "*" and "index:". Empty optional and `error` set when an argument does not fit.
// The result is limited to `maxLength` characters.
std::optional<QString> formatString(const QString &fmt, const std::vector<Value> &args, QString *error,
                                    qint64 maxLength = qint64(1) << 28);

// FloatToStrF with TFloatFormat's ordinal (ffGeneral .. ffCurrency) and
// FormatFloat's patterns ("#,##0.00", "0.0E+00", sections for positive;
// negative; zero), with the German separators in the result.
QString floatToStrF(double v, int format, int precision, int digits);
QString formatFloat(const QString &fmt, double v);

// Lines of TStringList.Text: CR LF, LF and CR end a line; a final break adds no line.
QStringList splitLines(const QString &text);
// Every line followed by CR LF.
QString joinLines(const QStringList &lines);
// The length of joinLines(lines), computed without building it.
qint64 joinedLength(const QStringList &lines);
QString toCommaText(const QStringList &items);
QStringList fromCommaText(const QString &text);
// DelimitedText of a string list. Without `strict`, blanks separate items as
// well and items with blanks are quoted; `strict` splits at the delimiter only.
QString toDelimitedText(const QStringList &items, QChar delimiter, QChar quote, bool strict);
QStringList fromDelimitedText(const QString &text, QChar delimiter, QChar quote, bool strict);
// S between quotes, inner quotes doubled (QuotedStr, AnsiQuotedStr).
QString quotedString(const QString &s, QChar quote);

// The text with every HTML tag <...> removed; comments and the contents of
// script and style elements go as well. Text that only looks like a tag
// ("a < b") stays.
QString deleteHtmlTags(const QString &text);

} // namespace zvpascal
