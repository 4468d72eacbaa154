#pragma once
// Static types of the script language. Types are owned by a TypeTable and
// referred to by plain pointers that live as long as the compiled program.
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace zvpascal {

enum class TKind {
    Error,   // result of a failed check; compatible with everything so one fault gives one message
    Void,
    Integer,
    Boolean,
    Char,
    String,
    Float,
    Enum,
    Set,
    StaticArray,
    DynArray,
    Record,
    StringList, // the TStringList class
    Nil,
    ArrayOfConst, // the [a, b] argument of Format
    Variant,      // holds an Integer, Double, String or Boolean, converted where used
    Object,       // TObject: any instance
    Stream,       // TStream and its descendants
    Exception,    // Exception and its descendants
};

struct Type;

struct Field {
    QString name; // as declared
    const Type *type = nullptr;
};

struct Type {
    TKind kind = TKind::Error;
    QString name;               // for messages
    bool isDateTime = false;    // TDateTime is a Float with date routines
    const Type *elem = nullptr; // arrays and sets
    qint64 low = 0;             // static array bounds; enum and ordinal ranges
    qint64 high = 0;
    std::vector<Field> fields;  // records
    QStringList enumNames;      // enumerations
    int bits = 64;              // integers: the width they wrap at (8, 16, 32, 64)
    bool isUnsigned = false;    // integers: Byte, Word, Cardinal, LongWord
    const Type *parent = nullptr; // classes: the ancestor

    bool isOrdinal() const
    {
        return kind == TKind::Integer || kind == TKind::Boolean || kind == TKind::Char || kind == TKind::Enum;
    }
    bool isNumeric() const { return kind == TKind::Integer || kind == TKind::Float; }
    bool isClass() const
    {
        return kind == TKind::StringList || kind == TKind::Object || kind == TKind::Stream || kind == TKind::Exception;
    }
    // True for this class and its descendants' ancestor `base`.
    bool inheritsFrom(const Type *base) const;
    // `v` reduced to this integer type's width, as the machine wraps it.
    qint64 wrap(qint64 v) const
    {
        switch (bits) {
        case 8: return isUnsigned ? qint64(quint8(v)) : qint64(qint8(quint8(v)));
        case 16: return isUnsigned ? qint64(quint16(v)) : qint64(qint16(quint16(v)));
        case 32: return isUnsigned ? qint64(quint32(v)) : qint64(qint32(quint32(v)));
        default: return v;
        }
    }
    bool isStringLike() const { return kind == TKind::String || kind == TKind::Char; }
    // Records and static arrays are copied on assignment.
    bool hasValueSemantics() const { return kind == TKind::Record || kind == TKind::StaticArray; }
    int fieldIndex(const QString &lowerName) const;
    qint64 ordinalLow() const;
    qint64 ordinalHigh() const;
};

class TypeTable
{
public:
    TypeTable();

    const Type *errorType() const { return m_error; }
    const Type *voidType() const { return m_void; }
    const Type *integerType() const { return m_integer; }
    const Type *booleanType() const { return m_boolean; }
    const Type *charType() const { return m_char; }
    const Type *stringType() const { return m_string; }
    const Type *floatType() const { return m_float; }
    const Type *dateTimeType() const { return m_dateTime; }
    const Type *stringListType() const { return m_stringList; }
    const Type *nilType() const { return m_nil; }
    const Type *arrayOfConstType() const { return m_arrayOfConst; }
    const Type *replaceFlagsType() const { return m_replaceFlags; }
    const Type *int64Type() const { return m_int64; }
    const Type *cardinalType() const { return m_cardinal; }
    const Type *variantType() const { return m_variant; }
    const Type *objectType() const { return m_object; }
    const Type *streamType() const { return m_stream; }
    const Type *exceptionType() const { return m_exception; }
    const Type *duplicatesType() const { return m_duplicates; }
    const Type *floatFormatType() const { return m_floatFormat; }
    // A built-in class by its lower-case name (streams, exceptions), or null.
    const Type *classType(const QString &lowerName) const;

    Type *create(TKind kind, const QString &name);
    size_t count() const { return m_types.size(); }

    // The predeclared type names (lower case) with their types.
    const std::vector<std::pair<QString, const Type *>> &builtinNames() const { return m_names; }

private:
    std::vector<std::unique_ptr<Type>> m_types;
    std::vector<std::pair<QString, const Type *>> m_names;
    const Type *m_error, *m_void, *m_integer, *m_boolean, *m_char, *m_string, *m_float,
        *m_dateTime, *m_stringList, *m_nil, *m_arrayOfConst, *m_replaceFlags, *m_int64, *m_cardinal,
        *m_variant, *m_object, *m_stream, *m_exception, *m_duplicates, *m_floatFormat;
    std::vector<std::pair<QString, const Type *>> m_classes;
};

// True when a value of type `from` may be stored where `to` is expected.
bool isAssignable(const Type *to, const Type *from);
// True when both types are the same for var parameters and comparisons of structures.
bool isSameType(const Type *a, const Type *b);

} // namespace zvpascal
