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

    bool isOrdinal() const
    {
        return kind == TKind::Integer || kind == TKind::Boolean || kind == TKind::Char || kind == TKind::Enum;
    }
    bool isNumeric() const { return kind == TKind::Integer || kind == TKind::Float; }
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

    Type *create(TKind kind, const QString &name);
    size_t count() const { return m_types.size(); }

    // The predeclared type names (lower case) with their types.
    const std::vector<std::pair<QString, const Type *>> &builtinNames() const { return m_names; }

private:
    std::vector<std::unique_ptr<Type>> m_types;
    std::vector<std::pair<QString, const Type *>> m_names;
    const Type *m_error, *m_void, *m_integer, *m_boolean, *m_char, *m_string, *m_float,
        *m_dateTime, *m_stringList, *m_nil, *m_arrayOfConst, *m_replaceFlags;
};

// True when a value of type `from` may be stored where `to` is expected.
bool isAssignable(const Type *to, const Type *from);
// True when both types are the same for var parameters and comparisons of structures.
bool isSameType(const Type *a, const Type *b);

} // namespace zvpascal
