#pragma once
// Run-time values. Scalars live inline; strings are QStrings; arrays, records,
// sets and objects are shared heap data. Records and static arrays are cloned
// on assignment, so a Value* into them stays the only path to change them.
#include <QString>
#include <QStringList>
#include <bitset>
#include <memory>
#include <vector>

namespace zvpascal {

enum class VKind : unsigned char { None, Int, Bool, Char, Float, Str, Set, Array, Record, Object };

struct HeapData {
    virtual ~HeapData() = default;
};

struct Value {
    VKind kind = VKind::None;
    // Width in bits of an Int's static type where Format needs it (%x, %u
    // show a 32-bit -1 as FFFFFFFF); 0 for 64 bits or unknown.
    unsigned char bits = 0;
    qint64 i = 0;  // Int, Bool (0/1), Char (code), enumerations
    double f = 0;  // Float
    QString s;     // Str
    std::shared_ptr<HeapData> ref; // Set, Array, Record, Object (null: empty array or nil)

    static Value ofInt(qint64 v) { Value r; r.kind = VKind::Int; r.i = v; return r; }
    static Value ofBool(bool v) { Value r; r.kind = VKind::Bool; r.i = v ? 1 : 0; return r; }
    static Value ofChar(char16_t v) { Value r; r.kind = VKind::Char; r.i = v; return r; }
    static Value ofFloat(double v) { Value r; r.kind = VKind::Float; r.f = v; return r; }
    static Value ofStr(QString v) { Value r; r.kind = VKind::Str; r.s = std::move(v); return r; }

    // The text of a Str or Char value.
    QString text() const { return kind == VKind::Char ? QString(QChar(char16_t(i))) : s; }
    // The number of a Float or Int value.
    double number() const { return kind == VKind::Float ? f : double(i); }
};

// Elements of an array or the fields of a record, in declaration order.
struct Aggregate : HeapData {
    std::vector<Value> items;
    bool byValue = false; // records and static arrays; dynamic arrays are shared
};

// Sets hold ordinals 0..255.
struct SetData : HeapData {
    std::bitset<256> bits;
};

// Instances of the built-in classes. Free marks an object freed; any later
// use of it is a run-time error, not undefined behaviour.
struct ObjectData : HeapData {
    bool freed = false;
    virtual QString className() const = 0;
    // Gives up what the object holds (memory, an open file) when it is freed.
    virtual void release() {}
};

struct StringListData : ObjectData {
    QStringList items;
    std::vector<Value> objects; // empty, or one per item
    bool sorted = false;
    bool caseSensitive = false;
    int duplicates = 0; // dupIgnore, dupAccept, dupError
    bool strictDelimiter = false;
    QChar delimiter = u',';
    QChar quoteChar = u'"';
    QChar nameValueSeparator = u'=';
    int updateCount = 0;
    QString className() const override { return QStringLiteral("TStringList"); }
    void release() override
    {
        items.clear();
        objects.clear();
    }
};

// A raised exception as a script sees it through "on E: Exception do".
struct ExceptionData : ObjectData {
    QString cls;
    QString message;
    QString className() const override { return cls; }
};

// An object reference is heap data, nil, or a number cast to an object
// (TObject(N)): no data and the number in `i`. nil is the one without data
// whose number is 0. Any use of a number as an object is a run-time error.
inline Value numberAsObject(qint64 n)
{
    Value v;
    v.kind = VKind::Object;
    v.i = n;
    return v;
}
inline bool isNilObject(const Value &v) { return !v.ref && v.i == 0; }
inline bool sameObject(const Value &a, const Value &b) { return a.ref == b.ref && (a.ref || a.i == b.i); }
// Integer(Obj): a number cast to an object gives it back; a real object
// gives the address of its data, as casting a pointer does.
inline qint64 objectNumber(const Value &v)
{
    return v.ref ? qint64(reinterpret_cast<quintptr>(v.ref.get())) : v.i;
}

// A deep copy of records and static arrays (dynamic arrays inside stay shared).
Value cloneValue(const Value &v);

inline std::shared_ptr<HeapData> makeSet(const std::bitset<256> &bits)
{
    auto s = std::make_shared<SetData>();
    s->bits = bits;
    return s;
}

} // namespace zvpascal
