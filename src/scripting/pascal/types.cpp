/*
 * Creates the built-in types of the script language and decides when two types count as the same
 * or may be stored in one another. The TypeTable constructor builds the types, fills in their
 * ranges and parents, and registers lower-case names for lookup; several names may lead to one
 * Type object. The compatibility checks then work on pointers to these objects: isAssignable picks
 * a rule by the target's kind and falls back on isSameType, or on inheritsFrom for streams and
 * exceptions. Structures that must stay distinct are told apart by address, so each declaration
 * needs its own create call.
 */
#include "types.h"

#include <limits>

namespace zvpascal {

// Lowers just the declared name, so the caller must pass lower case: "Count" as argument finds
// nothing, "count" does. With duplicate names the first field wins; -1 means no match.
int Type::fieldIndex(const QString &lowerName) const
{
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name.toLower() == lowerName)
            return int(i);
    return -1;
}

// The walk starts at this type itself, so a class inherits from itself, and a null `base` gives
// false.
bool Type::inheritsFrom(const Type *base) const
{
    for (const Type *t = this; t; t = t->parent)
        if (t == base)
            return true;
    return false;
}

qint64 Type::ordinalLow() const
{
    switch (kind) {
    // An integer type without a range of its own, such as Int64 with low and high both 0, fails
    // high > low and gets the full 64-bit limits.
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
    // Counts the names and ignores the type's `high` field: three names give 2, and an enumeration
    // without names gives -1, an empty range.
    case TKind::Enum: return qint64(enumNames.size()) - 1;
    default: return 0;
    }
}

// The table owns the type through a unique_ptr, so the returned pointer stays valid when the
// vector grows. The caller completes the type through it. The name is not registered here; a type
// meant to be found by name also needs an entry in m_names.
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
    Type *integer = create(TKind::Integer, QStringLiteral("Integer"));
    integer->low = -2147483648LL;
    integer->high = 2147483647;
    integer->bits = 32;
    m_integer = integer;
    // Keeps the default 64 bits, so wrap returns values unchanged.
    m_int64 = create(TKind::Integer, QStringLiteral("Int64"));
    m_boolean = create(TKind::Boolean, QStringLiteral("Boolean"));
    m_char = create(TKind::Char, QStringLiteral("Char"));
    m_string = create(TKind::String, QStringLiteral("String"));
    m_float = create(TKind::Float, QStringLiteral("Double"));
    // Has the same kind as Double, so isSameType treats both as equal; isDateTime is what tells
    // them apart.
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

    // Aliases share one Type object, so they are identical by address as well.
    for (const char *n : {"integer", "longint", "nativeint"})
        m_names.emplace_back(QLatin1String(n), m_integer);
    m_names.emplace_back(QStringLiteral("int64"), m_int64);
    // Values are kept in 64 bits; each integer type wraps results stored in
    // it to its own width.
    const struct {
        const char *name;
        qint64 low, high;
        int bits;
        bool isUnsigned;
    } ranges[] = {{"Byte", 0, 255, 8, true}, {"Word", 0, 65535, 16, true}, {"ShortInt", -128, 127, 8, false},
                  {"SmallInt", -32768, 32767, 16, false}, {"Cardinal", 0, 4294967295LL, 32, true},
                  {"LongWord", 0, 4294967295LL, 32, true}};
    m_cardinal = nullptr;
    // For example, wrap turns 300 into 44 for Byte (300 - 256) and 200 into -56 for ShortInt.
    for (const auto &r : ranges) {
        Type *t = create(TKind::Integer, QLatin1String(r.name));
        t->low = r.low;
        t->high = r.high;
        t->bits = r.bits;
        t->isUnsigned = r.isUnsigned;
        // The first unsigned 32-bit entry becomes m_cardinal, which is Cardinal as long as it
        // stands before LongWord. The null assignment above is needed because the member has no
        // initial value.
        if (r.bits == 32 && r.isUnsigned && !m_cardinal)
            m_cardinal = t;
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

    Type *dup = create(TKind::Enum, QStringLiteral("TDuplicates"));
    dup->enumNames = {QStringLiteral("dupIgnore"), QStringLiteral("dupAccept"), QStringLiteral("dupError")};
    dup->high = 2;
    m_duplicates = dup;
    m_names.emplace_back(QStringLiteral("tduplicates"), dup);
    Type *ff = create(TKind::Enum, QStringLiteral("TFloatFormat"));
    ff->enumNames = {QStringLiteral("ffGeneral"), QStringLiteral("ffExponent"), QStringLiteral("ffFixed"),
                     QStringLiteral("ffNumber"), QStringLiteral("ffCurrency")};
    ff->high = 4;
    m_floatFormat = ff;
    m_names.emplace_back(QStringLiteral("tfloatformat"), ff);

    m_variant = create(TKind::Variant, QStringLiteral("Variant"));
    m_names.emplace_back(QStringLiteral("variant"), m_variant);
    m_names.emplace_back(QStringLiteral("olevariant"), m_variant);
    m_object = create(TKind::Object, QStringLiteral("TObject"));
    m_names.emplace_back(QStringLiteral("tobject"), m_object);

    // Registers a class twice: in m_names as a type name and in m_classes for classType.
    // TStringList and TObject are not added this way, so classType returns null for them.
    auto addClass = [&](TKind kind, const char *name, const Type *parent) {
        Type *t = create(kind, QLatin1String(name));
        t->parent = parent;
        const QString lower = QString::fromLatin1(name).toLower();
        m_names.emplace_back(lower, t);
        m_classes.emplace_back(lower, t);
        return t;
    };
    m_stream = addClass(TKind::Stream, "TStream", nullptr);
    for (const char *n : {"TFileStream", "TMemoryStream", "TStringStream"})
        addClass(TKind::Stream, n, m_stream);

    // The exception classes scripts can name in "on E: EClass do"; run-time
    // errors raise the one that fits.
    m_exception = addClass(TKind::Exception, "Exception", nullptr);
    // A parent must stand before its descendants, because the loop looks it up among the classes
    // already added. Otherwise the parent would be null and the class no longer assignable to
    // Exception. EFOpenError, for instance, leads through EFileStreamError and EStreamError to
    // Exception.
    const std::pair<const char *, const char *> exceptions[] = {
        {"EAbort", "Exception"}, {"EConvertError", "Exception"}, {"EVariantError", "Exception"},
        {"EAccessViolation", "Exception"}, {"EListError", "Exception"}, {"EStringListError", "Exception"},
        {"EStreamError", "Exception"}, {"EFileStreamError", "EStreamError"}, {"EFOpenError", "EFileStreamError"},
        {"EFCreateError", "EFileStreamError"}, {"EReadError", "EStreamError"}, {"EWriteError", "EStreamError"},
        {"EInOutError", "Exception"}, {"EMathError", "Exception"}, {"EInvalidOp", "EMathError"},
        {"EZeroDivide", "EMathError"}, {"EOverflow", "EMathError"}, {"EInvalidArgument", "EMathError"},
        {"EIntError", "Exception"}, {"EDivByZero", "EIntError"}, {"ERangeError", "EIntError"},
        {"EIntOverflow", "EIntError"}, {"EInvalidCast", "Exception"}};
    for (const auto &[name, parent] : exceptions)
        addClass(TKind::Exception, name, classType(QString::fromLatin1(parent).toLower()));
}

const Type *TypeTable::classType(const QString &lowerName) const
{
    for (const auto &[name, t] : m_classes)
        if (name == lowerName)
            return t;
    return nullptr;
}

// Neither pointer may be null unless both are, since the kinds are read right after the address
// comparison.
bool isSameType(const Type *a, const Type *b)
{
    if (a == b || a->kind == TKind::Error || b->kind == TKind::Error)
        return true;
    if (a->kind != b->kind)
        return false;
    switch (a->kind) {
    // Width and range play no part here: Byte and Int64 are the same.
    case TKind::Integer: case TKind::Boolean: case TKind::Char: case TKind::String:
    case TKind::Float: case TKind::StringList: case TKind::Variant: case TKind::Object:
        return true;
    // Compares element types recursively, so nested dynamic arrays match when their innermost
    // elements do.
    case TKind::DynArray: case TKind::Set:
        return isSameType(a->elem, b->elem);
    default:
        return false; // enums, records and static arrays are the same only when declared once
    }
}

// The direction matters: a Float takes an Integer, but an Integer does not take a Float.
bool isAssignable(const Type *to, const Type *from)
{
    if (to->kind == TKind::Error || from->kind == TKind::Error)
        return true;
    switch (to->kind) {
    case TKind::Float: return from->kind == TKind::Float || from->kind == TKind::Integer || from->kind == TKind::Variant;
    // A Char fits into a String; the reverse ends in the default branch and is refused because the
    // kinds differ.
    case TKind::String: return from->isStringLike() || from->kind == TKind::Variant;
    case TKind::Integer: case TKind::Boolean: return isSameType(to, from) || from->kind == TKind::Variant;
    case TKind::Variant:
        // Ordinals include Char and enumerations; arrays, sets, records and class instances are
        // refused.
        return from->isOrdinal() || from->kind == TKind::Float || from->kind == TKind::String
               || from->kind == TKind::Variant;
    case TKind::Object: return from->isClass() || from->kind == TKind::Nil;
    case TKind::Stream: case TKind::Exception:
        // Accepts the class itself or a descendant: a TFileStream fits a TStream variable, but not
        // the reverse, nor a TMemoryStream variable.
        return from->kind == TKind::Nil || (from->kind == to->kind && from->inheritsFrom(to));
    case TKind::StringList: return from->kind == TKind::StringList || from->kind == TKind::Nil;
    case TKind::DynArray:
        return from->kind == TKind::Nil || isSameType(to, from)
               || (from->kind == TKind::Set && from->elem == nullptr); // empty []
    case TKind::Set:
        // A set without an element type fits any set, and these null tests must come before the
        // element kinds are read. Sets of two different enumerations are refused, as enumerations
        // match by declaration and the last condition excludes them.
        return from->kind == TKind::Set
               && (from->elem == nullptr || to->elem == nullptr || isSameType(to->elem, from->elem)
                   || (to->elem->kind == from->elem->kind && to->elem->kind != TKind::Enum));
    default: return isSameType(to, from);
    }
}

} // namespace zvpascal
