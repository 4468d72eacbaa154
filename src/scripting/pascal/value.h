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

struct StringListData : HeapData {
    QStringList items;
    bool sorted = false;
    bool freed = false;
};

// A deep copy of records and static arrays (dynamic arrays inside stay shared).
Value cloneValue(const Value &v);

inline std::shared_ptr<HeapData> makeSet(const std::bitset<256> &bits)
{
    auto s = std::make_shared<SetData>();
    s->bits = bits;
    return s;
}

} // namespace zvpascal
