// Variants: what a value of type Variant holds decides how it converts and
// how operators act on it. Conversions follow the German number format.
#include "ast.h"
#include "string_routines.h"

#include <cmath>

namespace zvpascal {

namespace {

QString kindName(const Value &v)
{
    switch (v.kind) {
    case VKind::None: return QStringLiteral("Empty");
    case VKind::Int: return QStringLiteral("Integer");
    case VKind::Bool: return QStringLiteral("Boolean");
    case VKind::Float: return QStringLiteral("Double");
    case VKind::Str: case VKind::Char: return QStringLiteral("String");
    default: return QStringLiteral("Object");
    }
}

// The conversions below end in this call without a return of their own, so it must never come
// back.
[[noreturn]] void castError(Runtime &rt, const Node &at, const Value &v, const QString &to)
{
    rt.fail(at, QStringLiteral("Variant des Typs (%1) kann nicht in den Typ (%2) umgewandelt werden").arg(kindName(v), to),
            "EVariantError");
}

// Empty counts as a number, so Empty + "5" takes the arithmetic path and gives 5 rather than a
// joined text.
bool isNumberKind(const Value &v) { return v.kind == VKind::Int || v.kind == VKind::Bool || v.kind == VKind::Float || v.kind == VKind::None; }

double asDouble(Runtime &rt, const Node &at, const Value &v)
{
    switch (v.kind) {
    case VKind::None: return 0;
    case VKind::Int: return double(v.i);
    case VKind::Bool: return v.i ? -1 : 0;
    case VKind::Float: return v.f;
    case VKind::Str: case VKind::Char:
        if (auto d = parseFloat(v.text()))
            return *d;
        break;
    default: break;
    }
    castError(rt, at, v, QStringLiteral("Double"));
}

qint64 asInteger(Runtime &rt, const Node &at, const Value &v)
{
    switch (v.kind) {
    case VKind::None: return 0;
    case VKind::Int: return v.i;
    // True counts as -1 in arithmetic although Value stores 1, so True + 1 gives 0; asDouble does
    // the same.
    case VKind::Bool: return v.i ? -1 : 0;
    case VKind::Float:
        // The bound lies just below 2^63, about 9.22e18, so the cast cannot overflow. In the
        // default rounding mode nearbyint takes halves to the even neighbour: 2.5 gives 2, 3.5
        // gives 4.
        if (std::isfinite(v.f) && std::fabs(v.f) < 9.2e18)
            return qint64(std::nearbyint(v.f));
        break;
    case VKind::Str: case VKind::Char: {
        const QString s = v.text();
        // Whole numbers are tried first because a detour through double would lose digits beyond
        // 2^53; only then is a text such as "2,5" read as a float and rounded to 2.
        if (auto i = parseInteger(s))
            return *i;
        if (auto d = parseFloat(s); d && std::fabs(*d) < 9.2e18)
            return qint64(std::nearbyint(*d));
        break;
    }
    default: break;
    }
    castError(rt, at, v, QStringLiteral("Integer"));
}

bool asBoolean(Runtime &rt, const Node &at, const Value &v)
{
    switch (v.kind) {
    case VKind::None: return false;
    case VKind::Int: case VKind::Bool: return v.i != 0;
    case VKind::Float: return v.f != 0;
    case VKind::Str: case VKind::Char: {
        const QString s = trimBoth(v.text());
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        if (auto d = parseFloat(s))
            return *d != 0;
        break;
    }
    default: break;
    }
    castError(rt, at, v, QStringLiteral("Boolean"));
}

// Ints and Booleans stay integral in arithmetic; anything else goes through Double.
bool integral(const Value &v) { return v.kind == VKind::Int || v.kind == VKind::Bool || v.kind == VKind::None; }

} // namespace

QString variantToString(const Value &v)
{
    switch (v.kind) {
    case VKind::Int: return QString::number(v.i);
    case VKind::Bool: return v.i ? QStringLiteral("True") : QStringLiteral("False");
    case VKind::Float: return floatToStr(v.f);
    case VKind::Str: case VKind::Char: return v.text();
    // Empty gives an empty string, and so do objects, arrays and sets: this conversion never
    // fails, unlike the ones above.
    default: return QString();
    }
}

Value variantTo(Runtime &rt, const Node &at, const Value &v, const Type *to)
{
    switch (to->kind) {
    case TKind::Integer: case TKind::Enum: return Value::ofInt(to->wrap(asInteger(rt, at, v)));
    case TKind::Float: return Value::ofFloat(asDouble(rt, at, v));
    case TKind::Boolean: return Value::ofBool(asBoolean(rt, at, v));
    case TKind::String: return Value::ofStr(variantToString(v));
    case TKind::Char: {
        const QString s = variantToString(v);
        // Exactly one UTF-16 unit is needed: Int 7 becomes the character 7, while 12, True and
        // Empty fail.
        if (s.size() != 1)
            castError(rt, at, v, QStringLiteral("Char"));
        return Value::ofChar(s.at(0).unicode());
    }
    default: return v;
    }
}

Value ToVariant::eval(Runtime &rt) const
{
    Value v = operand->eval(rt);
    if (v.kind == VKind::Char)
        return Value::ofStr(v.text());
    // The width belongs to the static type the value came from; inside a variant an integer counts
    // as 64 bits or unknown.
    v.bits = 0;
    return v;
}

Value FromVariant::eval(Runtime &rt) const
{
    return variantTo(rt, *this, operand->eval(rt), type);
}

Value VariantBinary::eval(Runtime &rt) const
{
    // Both sides are evaluated before the operator is looked at, so "and" and "or" do not
    // short-circuit here.
    const Value a = l->eval(rt);
    const Value b = r->eval(rt);
    // Text rules apply only if neither side is a number: "10" < "9" holds as text, but "10" < 9
    // compares 10 with 9 and does not.
    const bool strings = !isNumberKind(a) && !isNumberKind(b);
    auto result = [&](int c) {
        switch (op) {
        case Op::Eq: return Value::ofBool(c == 0);
        case Op::Ne: return Value::ofBool(c != 0);
        case Op::Lt: return Value::ofBool(c < 0);
        case Op::Gt: return Value::ofBool(c > 0);
        case Op::Le: return Value::ofBool(c <= 0);
        default: return Value::ofBool(c >= 0);
        }
    };
    switch (op) {
    case Op::Eq: case Op::Ne: case Op::Lt: case Op::Gt: case Op::Le: case Op::Ge:
        if (strings) {
            const int c = QString::compare(a.text(), b.text(), Qt::CaseSensitive);
            return result(c < 0 ? -1 : c > 0 ? 1 : 0);
        } else {
            const double x = asDouble(rt, *this, a), y = asDouble(rt, *this, b);
            return result(x < y ? -1 : x > y ? 1 : 0);
        }
    case Op::Add:
        if (strings) {
            rt.checkLength(*this, a.text().size() + b.text().size());
            return Value::ofStr(a.text() + b.text());
        }
        // A number and a text are added as numbers: "3" + 4 gives the Float 7.
        [[fallthrough]];
    case Op::Sub: case Op::Mul:
        if (integral(a) && integral(b)) {
            // Unsigned arithmetic wraps where signed overflow would be undefined: the largest
            // qint64 plus 1 gives the smallest.
            const quint64 x = quint64(asInteger(rt, *this, a)), y = quint64(asInteger(rt, *this, b));
            return Value::ofInt(qint64(op == Op::Add ? x + y : op == Op::Sub ? x - y : x * y));
        } else {
            const double x = asDouble(rt, *this, a), y = asDouble(rt, *this, b);
            return Value::ofFloat(op == Op::Add ? x + y : op == Op::Sub ? x - y : x * y);
        }
    case Op::Div: {
        const double x = asDouble(rt, *this, a), y = asDouble(rt, *this, b);
        if (y == 0)
            rt.fail(*this, QStringLiteral("Division durch Null"), "EZeroDivide");
        return Value::ofFloat(x / y);
    }
    case Op::IntDiv: case Op::Mod: {
        // Both sides are rounded to integers before the division, so 7.5 div 2 becomes 8 div 2 and
        // gives 4; a divisor of 0.4 rounds to 0 and fails.
        const qint64 x = asInteger(rt, *this, a), y = asInteger(rt, *this, b);
        if (y == 0)
            rt.fail(*this, QStringLiteral("Division durch Null"), "EDivByZero");
        // The smallest qint64 divided by -1 does not fit and would be undefined, for % as well;
        // the unsigned negation wraps back to the smallest value.
        if (y == -1)
            return Value::ofInt(op == Op::Mod ? 0 : qint64(0 - quint64(x)));
        return Value::ofInt(op == Op::Mod ? x % y : x / y);
    }
    case Op::And: case Op::Or: case Op::Xor:
        // One Boolean makes the operation logical: True and 2 gives True, while 3 and 2 works on
        // the bits and gives 2.
        if (a.kind == VKind::Bool || b.kind == VKind::Bool) {
            const bool x = asBoolean(rt, *this, a), y = asBoolean(rt, *this, b);
            return Value::ofBool(op == Op::And ? x && y : op == Op::Or ? x || y : x != y);
        } else {
            const qint64 x = asInteger(rt, *this, a), y = asInteger(rt, *this, b);
            return Value::ofInt(op == Op::And ? x & y : op == Op::Or ? x | y : x ^ y);
        }
    default: rt.fail(*this, QStringLiteral("Ungültige Operation"), "EVariantError");
    }
}

Value OpenArrayLiteral::eval(Runtime &rt) const
{
    // byValue stays false, so a later cloneValue shares this array instead of copying it; the
    // items are cloned here, so writes to a record element do not reach the source.
    auto agg = std::make_shared<Aggregate>();
    if (array) {
        const Value src = array->eval(rt);
        // A null reference is an empty array; the result still gets an Aggregate of its own, with
        // no items.
        if (src.ref)
            for (const Value &item : static_cast<const Aggregate *>(src.ref.get())->items)
                agg->items.push_back(cloneValue(item));
    } else {
        agg->items.reserve(items.size());
        for (const auto &e : items)
            agg->items.push_back(cloneValue(e->eval(rt)));
    }
    Value v;
    v.kind = VKind::Array;
    v.ref = std::move(agg);
    return v;
}

} // namespace zvpascal
