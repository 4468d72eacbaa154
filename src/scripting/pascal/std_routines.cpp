/*
 * Supplies the built-in routines of the script language as one table, built on first use, that
 * pairs a Pascal heading with the lambda that carries it out. Arguments arrive in the order of the
 * heading: values by position, and var parameters as pointers in refs under that same position.
 * Functions return their result as a Value, procedures an empty one. Input that cannot be handled
 * goes to rt.fail with the calling node, which ends the lambda by throwing a ScriptError; the code
 * after such a call relies on that. Helpers at the top hold the rules that several entries share,
 * such as how a path is split and how a double becomes an integer.
 */
#include "std_routines.h"

#include "ast.h"

#include "date_routines.h"
#include "string_routines.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <limits>
#include <random>

namespace zvpascal {

namespace {

Value str(QString s) { return Value::ofStr(std::move(s)); }

// Turns the silent special results of floating-point functions into script errors. Exp(1000) is
// infinite and raises EOverflow; Power(-8, 0.5) is NaN and raises EInvalidOp.
Value checkedFloat(Runtime &rt, const Node &at, double v)
{
    if (std::isnan(v))
        rt.fail(at, QStringLiteral("Ungültige Gleitkommaoperation"), "EInvalidOp");
    if (std::isinf(v))
        rt.fail(at, QStringLiteral("Gleitkommaüberlauf"), "EOverflow");
    return Value::ofFloat(v);
}

// File names: both '/' and '\\' separate folders, and ':' ends a drive, so
// scripts written for either system take names apart alike.
bool isPathDelimiter(QChar c)
{
    return c == u'/' || c == u'\\';
}

// Searches backwards for the last separator and returns the index after it. For 'C:\a\b.txt' that
// is 5, for 'C:b.txt' 2, and without a separator 0. If the path ends in a separator the result is
// the length, so the name part is empty.
qsizetype nameStart(const QString &s)
{
    for (qsizetype i = s.size() - 1; i >= 0; --i)
        if (isPathDelimiter(s.at(i)) || s.at(i) == u':')
            return i + 1;
    return 0;
}

// The index of the extension's dot in the name part, or -1.
qsizetype extensionStart(const QString &s)
{
    // A dot inside a folder name must not count: in 'a.b\c' the last dot is at 1 but the name
    // starts at 4, so the result is -1. In 'a.tar.gz' the result is 5, the last dot. A name such
    // as '.cfg' is all extension.
    const qsizetype dot = s.lastIndexOf(u'.');
    return dot >= nameStart(s) ? dot : -1;
}

qint64 toInteger(Runtime &rt, const Node &at, double v, bool round)
{
    // In the default rounding mode, nearbyint takes halves to the even neighbour: 2.5 gives 2 and
    // 3.5 gives 4. Truncation goes towards zero, so -2.7 gives -2.
    const double r = round ? std::nearbyint(v) : std::trunc(v);
    // Doubles at or beyond 2^63 do not fit; the comparison is exact.
    if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0))
        rt.fail(at, QStringLiteral("Ungültige Gleitkommaoperation"), "EInvalidOp");
    // Casting a NaN or an out-of-range double is undefined in C++, so the test has to come first.
    // It is written as a negated range because comparisons with NaN are false, which sends NaN to
    // the error as well.
    return qint64(r);
}

// Gives the routines that decode, format or name the weekday of a date one common error for a
// value that cannot be split into parts.
DateParts datePartsOf(Runtime &rt, const Node &at, double dt)
{
    const auto p = decodeDateTime(dt);
    if (!p)
        rt.fail(at, QStringLiteral("Ungültiges Datum"), "EConvertError");
    return *p;
}

QString copyOf(const QString &s, qint64 index, qint64 count)
{
    // A start before the string moves to 1 without shortening the count: copying 3 characters from
    // index -2 of 'abcdef' gives 'abc'.
    if (index < 1)
        index = 1;
    if (index > s.size() || count <= 0)
        return QString();
    // The count is cut to the string's length while still 64 bits wide, so the default MaxInt is
    // harmless to the conversion. mid() then stops at the end: index 5 and count 10 in 'abcdef'
    // give 'ef'.
    return s.mid(qsizetype(index - 1), qsizetype(std::min<qint64>(count, s.size())));
}

} // namespace

const std::vector<NativeRoutine> &standardRoutines()
{
    // The entries stay at the same address for the life of the process, so the returned reference
    // remains valid. The engine copies this table before it adds its own routines.
    static const std::vector<NativeRoutine> routines = {
        // ---- conversions ----
        {"function IntToStr(Value: Int64): String;",
         [](Runtime &, const Node &, CallArgs &a) { return str(QString::number(a.values[0].i)); }},
        {"function StrToInt(const S: String): Integer;",
         [](Runtime &rt, const Node &at, CallArgs &a) {
             const auto v = parseInteger(a.values[0].s);
             // The parser delivers 64 bits, but Integer has 32. Casting there and back changes a
             // value that does not fit: 2147483648 becomes -2147483648, differs from the original
             // and is refused.
             if (!v || *v != qint64(qint32(*v)))
                 rt.fail(at, QStringLiteral("'%1' ist kein gültiger Integerwert").arg(a.values[0].s.left(100)), "EConvertError");
             return Value::ofInt(*v);
         }},
        {"function StrToInt64(const S: String): Int64;",
         [](Runtime &rt, const Node &at, CallArgs &a) {
             const auto v = parseInteger(a.values[0].s);
             // Int64 takes the parser's full range, so the 32-bit test of StrToInt is absent here.
             // The message quotes at most 100 characters of the input.
             if (!v)
                 rt.fail(at, QStringLiteral("'%1' ist kein gültiger Integerwert").arg(a.values[0].s.left(100)), "EConvertError");
             return Value::ofInt(*v);
         }},
        {"function StrToIntDef(const S: String; Default: Integer): Integer;",
         [](Runtime &, const Node &, CallArgs &a) {
             const auto v = parseInteger(a.values[0].s);
             // Text that is not a number and a number beyond 32 bits both lead to the default:
             // '3000000000' returns Default, not a wrapped value.
             return Value::ofInt(v && *v == qint64(qint32(*v)) ? *v : a.values[1].i);
         }},
        {"function StrToInt64Def(const S: String; Default: Int64): Int64;",
         [](Runtime &, const Node &, CallArgs &a) {
             return Value::ofInt(parseInteger(a.values[0].s).value_or(a.values[1].i));
         }},
        {"function FloatToStr(Value: Double): String;",
         [](Runtime &, const Node &, CallArgs &a) { return str(floatToStr(a.values[0].number())); }},
        {"function StrToFloat(const S: String): Double;",
         [](Runtime &rt, const Node &at, CallArgs &a) {
             const auto v = parseFloat(a.values[0].s);
             if (!v)
                 rt.fail(at, QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(a.values[0].s.left(100)),
                         "EConvertError");
             return Value::ofFloat(*v);
         }},
        {"function StrToFloatDef(const S: String; Default: Double): Double;",
         [](Runtime &, const Node &, CallArgs &a) {
             return Value::ofFloat(parseFloat(a.values[0].s).value_or(a.values[1].number()));
         }},
        {"function BoolToStr(B: Boolean; UseBoolStrs: Boolean = False): String;",
         [](Runtime &, const Node &, CallArgs &a) {
             // UseBoolStrs defaults to False, so a plain BoolToStr(True) gives '-1' and not
             // 'True'.
             if (a.values[1].i)
                 return str(a.values[0].i ? QStringLiteral("True") : QStringLiteral("False"));
             return str(a.values[0].i ? QStringLiteral("-1") : QStringLiteral("0"));
         }},
        {"function Chr(X: Integer): Char;",
         [](Runtime &rt, const Node &at, CallArgs &a) {
             // Tested before the cast to 16 bits, which would wrap: 65601 would otherwise come out
             // as 65, the letter 'A'.
             if (a.values[0].i < 0 || a.values[0].i > 0xFFFF)
                 rt.fail(at, QStringLiteral("Zeichencode %1 außerhalb von 0..65535").arg(a.values[0].i));
             return Value::ofChar(char16_t(a.values[0].i));
         }},
        {"function Round(X: Double): Int64;",
         [](Runtime &rt, const Node &at, CallArgs &a) { return Value::ofInt(toInteger(rt, at, a.values[0].number(), true)); }},
        {"function Trunc(X: Double): Int64;",
         [](Runtime &rt, const Node &at, CallArgs &a) { return Value::ofInt(toInteger(rt, at, a.values[0].number(), false)); }},
        {"function Int(X: Double): Double;",
         [](Runtime &, const Node &, CallArgs &a) { return Value::ofFloat(std::trunc(a.values[0].number())); }},
        {"function Frac(X: Double): Double;",
         [](Runtime &, const Node &, CallArgs &a) {
             const double v = a.values[0].number();
             // The fraction keeps the sign of the argument: -2.75 gives -0.75.
             return Value::ofFloat(v - std::trunc(v));
         }},
        {"function Sqrt(X: Double): Double;",
         [](Runtime &rt, const Node &at, CallArgs &a) {
             // Tested beforehand because std::sqrt would return NaN for a negative number without
             // raising anything.
             if (a.values[0].number() < 0)
                 rt.fail(at, QStringLiteral("Ungültige Gleitkommaoperation"), "EInvalidOp");
             return Value::ofFloat(std::sqrt(a.values[0].number()));
         }},
        {"function Odd(X: Integer): Boolean;",
         [](Runtime &, const Node &, CallArgs &a) { return Value::ofBool((a.values[0].i & 1) != 0); }},
        {"function Pi: Double;", [](Runtime &, const Node &, CallArgs &) { return Value::ofFloat(3.14159265358979323846); }},
        {"procedure Randomize;",
         [](Runtime &rt, const Node &, CallArgs &) {
             // Reseeds the generator of this Runtime. The engine creates a new Runtime for each
             // run, so the seed does not carry over to the next one.
             rt.random.seed(std::random_device{}());
             return Value();
         }},
        {"function Power(Base, Exponent: Double): Double;",
         [](Runtime &rt, const Node &at, CallArgs &a) { return checkedFloat(rt, at, std::pow(a.values[0].number(), a.values[1].number())); }},
        {"function Exp(X: Double): Double;",
         [](Runtime &rt, const Node &at, CallArgs &a) { return checkedFloat(rt, at, std::exp(a.values[0].number())); }},
        {"function Ln(X: Double): Double;",
         [](Runtime &rt, const Node &at, CallArgs &a) {
             // Zero is refused together with the negatives, since its logarithm would be minus
             // infinity.
             if (a.values[0].number() <= 0)
                 rt.fail(at, QStringLiteral("Ungültige Gleitkommaoperation"), "EInvalidOp");
             return Value::ofFloat(std::log(a.values[0].number()));
         }},
        {"function Sin(X: Double): Double;", [](Runtime &, const Node &, CallArgs &a) { return Value::ofFloat(std::sin(a.values[0].number())); }},
        {"function Cos(X: Double): Double;", [](Runtime &, const Node &, CallArgs &a) { return Value::ofFloat(std::cos(a.values[0].number())); }},
        {"function ArcTan(X: Double): Double;", [](Runtime &, const Node &, CallArgs &a) { return Value::ofFloat(std::atan(a.values[0].number())); }},
        {"function FormatFloat(const Format: String; Value: Double): String;",
         [](Runtime &rt, const Node &at, CallArgs &a) {
             // Bounds the work a script can cause with one pattern; exactly 4096 characters are
             // still accepted.
             if (a.values[0].s.size() > 4096)
                 rt.fail(at, QStringLiteral("Format ist zu lang"), "EConvertError");
             return str(formatFloat(a.values[0].s, a.values[1].number()));
         }},
        {"function FloatToStrF(Value: Double; Format: TFloatFormat; Precision, Digits: Integer): String;",
         [](Runtime &, const Node &, CallArgs &a) {
             // Precision and Digits are limited to 0..18 while still 64 bits wide, then narrowed
             // to int. A Precision of 50 acts as 18 and -1 as 0, without an error.
             return str(floatToStrF(a.values[0].number(), int(a.values[1].i), int(std::clamp<qint64>(a.values[2].i, 0, 18)),
                                    int(std::clamp<qint64>(a.values[3].i, 0, 18))));
         }},

        // ---- strings ----
        {"function Copy(const S: String; Index: Integer; Count: Integer = MaxInt): String;",
         [](Runtime &, const Node &, CallArgs &a) { return str(copyOf(a.values[0].s, a.values[1].i, a.values[2].i)); }},
        {"function Pos(const SubStr: String; const S: String; Offset: Integer = 1): Integer;",
         [](Runtime &, const Node &, CallArgs &a) {
             const QString &sub = a.values[0].s;
             const QString &s = a.values[1].s;
             const qint64 from = a.values[2].i;
             // An empty pattern and an offset outside S count as not found. This also covers an
             // empty S, where even the default offset 1 is past the end.
             if (sub.isEmpty() || from < 1 || from > s.size())
                 return Value::ofInt(0);
             // Converts between the 1-based script index and Qt's 0-based one. Pos('b', 'abcb', 3)
             // searches from 2, finds 3 and returns 4; a miss is -1 and so becomes 0.
             return Value::ofInt(s.indexOf(sub, qsizetype(from - 1)) + 1);
         }},
        {"procedure Delete(var S: String; Index: Integer; Count: Integer);",
         [](Runtime &, const Node &, CallArgs &a) {
             // Works directly on the caller's variable through refs; the plain parameters are read
             // from values.
             QString &s = a.refs[0]->s;
             const qint64 index = a.values[1].i, count = a.values[2].i;
             // An index outside the string or a count below 1 leaves S as it is. Too large a count
             // removes the rest: Delete(S, 3, 100) turns 'abcdef' into 'ab'.
             if (index >= 1 && index <= s.size() && count > 0)
                 s.remove(qsizetype(index - 1), qsizetype(std::min<qint64>(count, s.size())));
             return Value();
         }},
        {"procedure Insert(const Source: String; var S: String; Index: Integer);",
         [](Runtime &rt, const Node &at, CallArgs &a) {
             QString &s = a.refs[1]->s;
             // The combined length is checked before anything changes, so S is still intact if the
             // check fails.
             rt.checkLength(at, s.size() + a.values[0].s.size());
             // An index outside the string is moved to the nearest end. With S = 'abc', 0 inserts
             // in front and 99 becomes 4, which appends.
             const qint64 index = std::clamp<qint64>(a.values[2].i, 1, s.size() + 1);
             s.insert(qsizetype(index - 1), a.values[0].s);
             return Value();
         }},
        {"function Trim(const S: String): String;", [](Runtime &, const Node &, CallArgs &a) { return str(trimBoth(a.values[0].s)); }},
        {"function TrimLeft(const S: String): String;", [](Runtime &, const Node &, CallArgs &a) { return str(trimLeft(a.values[0].s)); }},
        {"function TrimRight(const S: String): String;", [](Runtime &, const Node &, CallArgs &a) { return str(trimRight(a.values[0].s)); }},
        {"function UpperCase(const S: String): String;", [](Runtime &, const Node &, CallArgs &a) { return str(asciiUpper(a.values[0].s)); }},
        {"function LowerCase(const S: String): String;", [](Runtime &, const Node &, CallArgs &a) { return str(asciiLower(a.values[0].s)); }},
        {"function AnsiUpperCase(const S: String): String;", [](Runtime &, const Node &, CallArgs &a) { return str(ansiUpper(a.values[0].s)); }},
        {"function AnsiLowerCase(const S: String): String;", [](Runtime &, const Node &, CallArgs &a) { return str(ansiLower(a.values[0].s)); }},
        {"function AnsiPos(const SubStr, S: String): Integer;",
         [](Runtime &, const Node &, CallArgs &a) {
             // Qt finds an empty pattern at index 0, which would be reported as 1; the test makes
             // it 0, the same answer Pos gives.
             return Value::ofInt(a.values[0].s.isEmpty() ? 0 : a.values[1].s.indexOf(a.values[0].s) + 1);
         }},
        {"function AnsiCompareText(const S1, S2: String): Integer;",
         [](Runtime &, const Node &, CallArgs &a) { return Value::ofInt(collateText(a.values[0].s, a.values[1].s, false)); }},
        {"function AnsiCompareStr(const S1, S2: String): Integer;",
         [](Runtime &, const Node &, CallArgs &a) { return Value::ofInt(collateText(a.values[0].s, a.values[1].s, true)); }},
        {"function AnsiSameText(const S1, S2: String): Boolean;",
         [](Runtime &, const Node &, CallArgs &a) { return Value::ofBool(collateText(a.values[0].s, a.values[1].s, false) == 0); }},
        {"function LastDelimiter(const Delimiters, S: String): Integer;",
         [](Runtime &, const Node &, CallArgs &a) {
             const QString &d = a.values[0].s, &s = a.values[1].s;
             // Walks back from the end and returns the 1-based place of the first character that
             // is in the delimiter set: '.:' in 'a.b:c' gives 4. With no hit the result is 0.
             for (qsizetype i = s.size() - 1; i >= 0; --i)
                 if (d.contains(s.at(i)))
                     return Value::ofInt(i + 1);
             return Value::ofInt(0);
         }},
        {"function AnsiQuotedStr(const S: String; Quote: Char): String;",
         [](Runtime &, const Node &, CallArgs &a) { return str(quotedString(a.values[0].s, QChar(char16_t(a.values[1].i)))); }},
        {"function ExtractFileName(const FileName: String): String;",
         [](Runtime &, const Node &, CallArgs &a) { return str(a.values[0].s.mid(nameStart(a.values[0].s))); }},
        {"function ExtractFilePath(const FileName: String): String;",
         [](Runtime &, const Node &, CallArgs &a) { return str(a.values[0].s.left(nameStart(a.values[0].s))); }},
        {"function ExtractFileDir(const FileName: String): String;",
         [](Runtime &, const Node &, CallArgs &a) {
             const QString &s = a.values[0].s;
             qsizetype n = nameStart(s);
             // 'C:\a\b' gives 'C:\a', but 'C:\b' keeps 'C:\', because n is 3 with a colon at index
             // 1. '/b' keeps '/', as n is 1. In 'C:b' the character before the name is a colon,
             // not a folder delimiter, so 'C:' stays.
             if (n > 1 && isPathDelimiter(s.at(n - 1)) && !(n == 3 && s.at(1) == u':'))
                 --n; // the folder without its final delimiter, except for a root
             return str(s.left(n));
         }},
        {"function ExtractFileExt(const FileName: String): String;",
         [](Runtime &, const Node &, CallArgs &a) {
             const QString &s = a.values[0].s;
             const qsizetype dot = extensionStart(s);
             // The dot is part of the result: 'a.txt' gives '.txt'. Without an extension the
             // result is empty.
             return str(dot < 0 ? QString() : s.mid(dot));
         }},
        {"function ChangeFileExt(const FileName, Extension: String): String;",
         [](Runtime &, const Node &, CallArgs &a) {
             const QString &s = a.values[0].s;
             const qsizetype dot = extensionStart(s);
             // The new extension is appended exactly as given, so the caller supplies the dot:
             // '.bak' turns 'a.txt' into 'a.bak', while 'bak' makes it 'abak'. An empty one
             // removes the old extension.
             return str((dot < 0 ? s : s.left(dot)) + a.values[1].s);
         }},
        {"function IncludeTrailingPathDelimiter(const S: String): String;",
         [](Runtime &, const Node &, CallArgs &a) {
             const QString &s = a.values[0].s;
             // Either kind of delimiter at the end is accepted as present; a missing one is added
             // in the form of the running system. The empty test must come first, because back()
             // needs a character. An empty S yields the delimiter alone.
             return str(!s.isEmpty() && isPathDelimiter(s.back()) ? s : s + QDir::separator());
         }},
        {"function ExcludeTrailingPathDelimiter(const S: String): String;",
         [](Runtime &, const Node &, CallArgs &a) {
             QString s = a.values[0].s;
             // A path that consists of a single delimiter is kept, so '/' does not become empty.
             // One delimiter is removed per call: 'a//' gives 'a/'.
             if (s.size() > 1 && isPathDelimiter(s.back()))
                 s.chop(1);
             return str(s);
         }},
        {"function FileExists(const FileName: String): Boolean;",
         [](Runtime &, const Node &, CallArgs &a) {
             const QFileInfo info(a.values[0].s);
             // A folder also exists for QFileInfo, so it is excluded here; DirectoryExists answers
             // for those.
             return Value::ofBool(!a.values[0].s.isEmpty() && info.exists() && !info.isDir());
         }},
        {"function DirectoryExists(const Directory: String): Boolean;",
         [](Runtime &, const Node &, CallArgs &a) {
             // isDir() is false for a path that does not exist, so no separate test for existence
             // is needed.
             return Value::ofBool(!a.values[0].s.isEmpty() && QFileInfo(a.values[0].s).isDir());
         }},
        {"function UpCase(C: Char): Char;",
         [](Runtime &, const Node &, CallArgs &a) {
             const qint64 c = a.values[0].i;
             // A Char argument arrives as its code in i. The letters a to z move down by 32, from
             // 97 to 65 for 'a'; other characters, umlauts included, come back unchanged.
             return Value::ofChar(char16_t(c >= 'a' && c <= 'z' ? c - 32 : c));
         }},
        {"function StringOfChar(C: Char; Count: Integer): String;",
         [](Runtime &rt, const Node &at, CallArgs &a) {
             const qint64 n = a.values[1].i;
             // Checked before the string is built, so an excessive count fails without allocating
             // the memory. A count of zero or less gives an empty string.
             rt.checkLength(at, n);
             return str(n <= 0 ? QString() : QString(qsizetype(n), QChar(char16_t(a.values[0].i))));
         }},
        {"function StringReplace(const S, OldPattern, NewPattern: String; Flags: TReplaceFlags): String;",
         [](Runtime &rt, const Node &at, CallArgs &a) {
             // The flags come as a set on the heap, and a null ref counts as the empty set. Bit 0
             // replaces all occurrences instead of the first, bit 1 ignores case.
             const auto *set = static_cast<const SetData *>(a.values[3].ref.get());
             const bool all = set && set->bits.test(0);
             const bool ignoreCase = set && set->bits.test(1);
             // The length limit is handed in, because a short pattern with a long replacement can
             // multiply the size of the text; no result means the limit was exceeded.
             auto r = stringReplace(a.values[0].s, a.values[1].s, a.values[2].s, all, ignoreCase,
                                    rt.limits().maxStringLength);
             if (!r)
                 rt.fail(at, QStringLiteral("Zeichenkette ist zu lang"));
             return str(std::move(*r));
         }},
        {"function SameText(const S1, S2: String): Boolean;",
         [](Runtime &, const Node &, CallArgs &a) { return Value::ofBool(compareText(a.values[0].s, a.values[1].s) == 0); }},
        {"function CompareText(const S1, S2: String): Integer;",
         [](Runtime &, const Node &, CallArgs &a) { return Value::ofInt(compareText(a.values[0].s, a.values[1].s)); }},
        {"function CompareStr(const S1, S2: String): Integer;",
         [](Runtime &, const Node &, CallArgs &a) {
             const int c = QString::compare(a.values[0].s, a.values[1].s, Qt::CaseSensitive);
             // QString::compare promises just the sign of its result, so it is reduced to -1, 0 or
             // 1 for scripts that compare with these numbers.
             return Value::ofInt(c < 0 ? -1 : c > 0 ? 1 : 0);
         }},
        {"function QuotedStr(const S: String): String;",
         [](Runtime &, const Node &, CallArgs &a) { return str(quotedString(a.values[0].s, u'\'')); }},
        {"function Format(const Fmt: String; const Args: array of const): String;",
         [](Runtime &rt, const Node &at, CallArgs &a) {
             const auto *agg = static_cast<const Aggregate *>(a.values[1].ref.get());
             // Stands in when the argument array has no heap data, so that case takes the same
             // path as an empty array.
             static const std::vector<Value> none;
             QString error;
             auto r = formatString(a.values[0].s, agg ? agg->items : none, &error, rt.limits().maxStringLength);
             if (!r)
                 rt.fail(at, error);
             rt.checkLength(at, r->size());
             return str(std::move(*r));
         }},

        // ---- dates ----
        {"function Now: TDateTime;", [](Runtime &, const Node &, CallArgs &) { return Value::ofFloat(nowDateTime()); }},
        {"function Date: TDateTime;", [](Runtime &, const Node &, CallArgs &) { return Value::ofFloat(std::floor(nowDateTime())); }},
        {"function Time: TDateTime;",
         [](Runtime &, const Node &, CallArgs &) {
             // The clock is read once and both terms use that reading; two readings around
             // midnight could belong to different days. The whole part counts days and the
             // fraction is the time, so 45000.75 gives 0.75, which is 18:00.
             const double n = nowDateTime();
             return Value::ofFloat(n - std::floor(n));
         }},
        {"function EncodeDate(Year, Month, Day: Integer): TDateTime;",
         [](Runtime &rt, const Node &at, CallArgs &a) {
             const auto d = encodeDate(a.values[0].i, a.values[1].i, a.values[2].i);
             // The error repeats the three numbers as passed, in the form year-month-day, so the
             // script's author can see which one is wrong.
             if (!d)
                 rt.fail(at, QStringLiteral("Ungültiges Datum %1-%2-%3").arg(a.values[0].i).arg(a.values[1].i).arg(a.values[2].i),
                         "EConvertError");
             return Value::ofFloat(*d);
         }},
        {"procedure DecodeDate(const DateTime: TDateTime; var Year, Month, Day: Integer);",
         [](Runtime &rt, const Node &at, CallArgs &a) {
             // All parts are decoded before the first var parameter is written, so a failure
             // leaves the caller's variables unchanged.
             const DateParts p = datePartsOf(rt, at, a.values[0].number());
             *a.refs[1] = Value::ofInt(p.year);
             *a.refs[2] = Value::ofInt(p.month);
             *a.refs[3] = Value::ofInt(p.day);
             return Value();
         }},
        {"function EncodeTime(Hour, Min, Sec, MSec: Integer): TDateTime;",
         [](Runtime &rt, const Node &at, CallArgs &a) {
             const auto t = encodeTime(a.values[0].i, a.values[1].i, a.values[2].i, a.values[3].i);
             if (!t)
                 rt.fail(at, QStringLiteral("Ungültige Uhrzeit %1:%2:%3.%4").arg(a.values[0].i).arg(a.values[1].i)
                                 .arg(a.values[2].i).arg(a.values[3].i), "EConvertError");
             return Value::ofFloat(*t);
         }},
        {"procedure DecodeTime(const DateTime: TDateTime; var Hour, Min, Sec, MSec: Integer);",
         [](Runtime &rt, const Node &at, CallArgs &a) {
             // Uses the same decoding as DecodeDate, so a value whose date part is invalid fails
             // here too, although just the time is wanted.
             const DateParts p = datePartsOf(rt, at, a.values[0].number());
             *a.refs[1] = Value::ofInt(p.hour);
             *a.refs[2] = Value::ofInt(p.minute);
             *a.refs[3] = Value::ofInt(p.second);
             *a.refs[4] = Value::ofInt(p.msec);
             return Value();
         }},
        {"function StrToDate(const S: String): TDateTime;",
         [](Runtime &rt, const Node &at, CallArgs &a) {
             const auto d = parseDate(a.values[0].s);
             if (!d)
                 rt.fail(at, QStringLiteral("'%1' ist kein gültiges Datum").arg(a.values[0].s.left(100)), "EConvertError");
             return Value::ofFloat(*d);
         }},
        {"function StrToTime(const S: String): TDateTime;",
         [](Runtime &rt, const Node &at, CallArgs &a) {
             const auto d = parseTime(a.values[0].s);
             if (!d)
                 rt.fail(at, QStringLiteral("'%1' ist keine gültige Uhrzeit").arg(a.values[0].s.left(100)), "EConvertError");
             return Value::ofFloat(*d);
         }},
        {"function StrToDateTime(const S: String): TDateTime;",
         [](Runtime &rt, const Node &at, CallArgs &a) {
             const auto d = parseDateTimeText(a.values[0].s);
             if (!d)
                 rt.fail(at, QStringLiteral("'%1' ist kein gültiges Datum und Uhrzeit").arg(a.values[0].s.left(100)),
                         "EConvertError");
             return Value::ofFloat(*d);
         }},
        {"function IsLeapYear(Year: Integer): Boolean;",
         [](Runtime &, const Node &, CallArgs &a) {
             const qint64 y = a.values[0].i;
             // Divisible by 4 but not by 100, or divisible by 400: 2024 and 2000 are leap years,
             // 1900 is not.
             return Value::ofBool((y % 4 == 0 && y % 100 != 0) || y % 400 == 0);
         }},
        {"function IncMonth(const DateTime: TDateTime; NumberOfMonths: Integer = 1): TDateTime;",
         [](Runtime &rt, const Node &at, CallArgs &a) {
             const auto d = incMonth(a.values[0].number(), a.values[1].i);
             if (!d)
                 rt.fail(at, QStringLiteral("Ungültiges Datum"), "EConvertError");
             return Value::ofFloat(*d);
         }},
        {"function IncDay(const DateTime: TDateTime; NumberOfDays: Integer = 1): TDateTime;",
         [](Runtime &, const Node &, CallArgs &a) { return Value::ofFloat(a.values[0].number() + double(a.values[1].i)); }},
        {"function DaysBetween(const ANow, AThen: TDateTime): Integer;",
         [](Runtime &rt, const Node &at, CallArgs &a) {
             // Whole days; half a millisecond absorbs the rounding of times.
             const double d = std::fabs(a.values[0].number() - a.values[1].number()) + 0.5 / 86400000.0;
             // The order of the two dates does not matter, and the sum is truncated: 1.5 days
             // count as 1. A difference stored as 1.9999999999 gains about 0.0000000058, passes 2
             // and counts as 2.
             return Value::ofInt(toInteger(rt, at, d, false));
         }},
        {"function DayOfWeek(const DateTime: TDateTime): Integer;",
         [](Runtime &rt, const Node &at, CallArgs &a) { return Value::ofInt(dayOfWeek(datePartsOf(rt, at, a.values[0].number()))); }},
        {"function DateToStr(const DateTime: TDateTime): String;",
         [](Runtime &rt, const Node &at, CallArgs &a) {
             return str(formatDateTime(QStringLiteral("dd.mm.yyyy"), datePartsOf(rt, at, a.values[0].number())));
         }},
        {"function TimeToStr(const DateTime: TDateTime): String;",
         [](Runtime &rt, const Node &at, CallArgs &a) {
             // Minutes are written nn, since mm stands for the month in Delphi patterns, as in
             // DateToStr above.
             return str(formatDateTime(QStringLiteral("hh:nn:ss"), datePartsOf(rt, at, a.values[0].number())));
         }},
        {"function DateTimeToStr(const DateTime: TDateTime): String;",
         [](Runtime &rt, const Node &at, CallArgs &a) {
             return str(formatDateTime(QStringLiteral("c"), datePartsOf(rt, at, a.values[0].number())));
         }},
        {"function FormatDateTime(const Format: String; DateTime: TDateTime): String;",
         [](Runtime &rt, const Node &at, CallArgs &a) {
             // The pattern's length is tested before the date, so a call with both wrong reports
             // the pattern.
             if (a.values[0].s.size() > 4096)
                 rt.fail(at, QStringLiteral("Format ist zu lang"));
             return str(formatDateTime(a.values[0].s, datePartsOf(rt, at, a.values[1].number())));
         }},

        // ---- variants ----
        {"function VarToStr(const V: Variant): String;",
         [](Runtime &, const Node &, CallArgs &a) { return str(variantToString(a.values[0])); }},

        // ---- exceptions ----
        {"function GetExceptionMessage: String;",
         [](Runtime &rt, const Node &, CallArgs &) { return str(rt.exceptionMessage); }},
    };
    return routines;
}

} // namespace zvpascal
