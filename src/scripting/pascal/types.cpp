#include "types.h"

#include <limits>

namespace zvpascal {

int Type::fieldIndex(const QString &lowerName) const
{
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name.toLower() == lowerName)
            return int(i);
    return -1;
}

qint64 Type::ordinalLow() const
{
    switch (kind) {
    case TKind::Integer: return high > low ? low : std::numeric_limits<qint64>::min();
    case TKind::Enum: return 0;
    default: return 0;
    }
}

qint64 Type::ordinalHigh() const
{
    switch (kind) {
    case TKind::Integer: return high > low ? high : std::numeric_limits<qint64>::max();
    case TKind::Boolean: return 1;
    case TKind::Char: return 0xFFFF;
    case TKind::Enum: return qint64(enumNames.size()) - 1;
    default: return 0;
    }
}

Type *TypeTable::create(TKind kind, const QString &name)
{
    m_types.push_back(std::make_unique<Type>());
    Type *t = m_types.back().get();
    t->kind = kind;
    t->name = name;
    return t;
}

TypeTable::TypeTable()
{
    m_error = create(TKind::Error, QStringLiteral("?"));
    m_void = create(TKind::Void, QStringLiteral("void"));
    m_integer = create(TKind::Integer, QStringLiteral("Integer"));
    m_boolean = create(TKind::Boolean, QStringLiteral("Boolean"));
    m_char = create(TKind::Char, QStringLiteral("Char"));
    m_string = create(TKind::String, QStringLiteral("String"));
    m_float = create(TKind::Float, QStringLiteral("Double"));
    Type *dt = create(TKind::Float, QStringLiteral("TDateTime"));
    dt->isDateTime = true;
    m_dateTime = dt;
    m_stringList = create(TKind::StringList, QStringLiteral("TStringList"));
    m_nil = create(TKind::Nil, QStringLiteral("nil"));
    m_arrayOfConst = create(TKind::ArrayOfConst, QStringLiteral("array of const"));
    Type *flag = create(TKind::Enum, QStringLiteral("TReplaceFlag"));
    flag->enumNames = {QStringLiteral("rfReplaceAll"), QStringLiteral("rfIgnoreCase")};
    flag->high = 1;
    Type *flags = create(TKind::Set, QStringLiteral("TReplaceFlags"));
    flags->elem = flag;
    m_replaceFlags = flags;

    for (const char *n : {"integer", "int64", "nativeint"})
        m_names.emplace_back(QLatin1String(n), m_integer);
    // Smaller integer types share Integer's 64-bit arithmetic; their range
    // serves Low, High and sets.
    const struct {
        const char *name;
        qint64 low, high;
    } ranges[] = {{"Byte", 0, 255}, {"Word", 0, 65535}, {"ShortInt", -128, 127}, {"SmallInt", -32768, 32767},
                  {"LongInt", -2147483648LL, 2147483647}, {"Cardinal", 0, 4294967295LL}, {"LongWord", 0, 4294967295LL}};
    for (const auto &r : ranges) {
        Type *t = create(TKind::Integer, QLatin1String(r.name));
        t->low = r.low;
        t->high = r.high;
        m_names.emplace_back(QString::fromLatin1(r.name).toLower(), t);
    }
    m_names.emplace_back(QStringLiteral("boolean"), m_boolean);
    for (const char *n : {"char", "widechar", "ansichar"})
        m_names.emplace_back(QLatin1String(n), m_char);
    for (const char *n : {"string", "ansistring", "widestring", "unicodestring"})
        m_names.emplace_back(QLatin1String(n), m_string);
    for (const char *n : {"double", "real", "single", "extended", "currency"})
        m_names.emplace_back(QLatin1String(n), m_float);
    m_names.emplace_back(QStringLiteral("tdatetime"), m_dateTime);
    m_names.emplace_back(QStringLiteral("tdate"), m_dateTime);
    m_names.emplace_back(QStringLiteral("ttime"), m_dateTime);
    m_names.emplace_back(QStringLiteral("tstringlist"), m_stringList);
    m_names.emplace_back(QStringLiteral("tstrings"), m_stringList);
    m_names.emplace_back(QStringLiteral("treplaceflag"), flag);
    m_names.emplace_back(QStringLiteral("treplaceflags"), flags);
}

bool isSameType(const Type *a, const Type *b)
{
    if (a == b || a->kind == TKind::Error || b->kind == TKind::Error)
        return true;
    if (a->kind != b->kind)
        return false;
    switch (a->kind) {
    case TKind::Integer: case TKind::Boolean: case TKind::Char: case TKind::String:
    case TKind::Float: case TKind::StringList:
        return true;
    case TKind::DynArray: case TKind::Set:
        return isSameType(a->elem, b->elem);
    default:
        return false; // enums, records and static arrays are the same only when declared once
    }
}

bool isAssignable(const Type *to, const Type *from)
{
    if (to->kind == TKind::Error || from->kind == TKind::Error)
        return true;
    switch (to->kind) {
    case TKind::Float: return from->kind == TKind::Float || from->kind == TKind::Integer;
    case TKind::String: return from->isStringLike();
    case TKind::StringList: return from->kind == TKind::StringList || from->kind == TKind::Nil;
    case TKind::DynArray:
        return from->kind == TKind::Nil || isSameType(to, from)
               || (from->kind == TKind::Set && from->elem == nullptr); // empty []
    case TKind::Set:
        return from->kind == TKind::Set
               && (from->elem == nullptr || to->elem == nullptr || isSameType(to->elem, from->elem)
                   || (to->elem->kind == from->elem->kind && to->elem->kind != TKind::Enum));
    default: return isSameType(to, from);
    }
}

} // namespace zvpascal
