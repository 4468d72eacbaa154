// Evaluation of expressions. Integer arithmetic wraps in 64 bits like the
// machine does, without undefined behaviour in C++.
#include "ast.h"

#include <cmath>

namespace zvpascal {

namespace {

qint64 wrapAdd(qint64 a, qint64 b) { return qint64(quint64(a) + quint64(b)); }
qint64 wrapSub(qint64 a, qint64 b) { return qint64(quint64(a) - quint64(b)); }
qint64 wrapMul(qint64 a, qint64 b) { return qint64(quint64(a) * quint64(b)); }

Aggregate *aggregateOf(const Value &v) { return static_cast<Aggregate *>(v.ref.get()); }

[[noreturn]] void indexError(Runtime &rt, const Node &at, qint64 index, qint64 low, qint64 high)
{
    if (high < low)
        rt.fail(at, QStringLiteral("Index %1 außerhalb des gültigen Bereichs (leeres Feld)").arg(index), "ERangeError");
    rt.fail(at, QStringLiteral("Index %1 außerhalb des gültigen Bereichs (%2..%3)").arg(index).arg(low).arg(high),
            "ERangeError");
}

} // namespace

Value *Expr::address(Runtime &rt, std::shared_ptr<HeapData> *) const
{
    rt.fail(*this, QStringLiteral("Ausdruck ist keine Variable"));
}

Value *VarParamRef::address(Runtime &rt, std::shared_ptr<HeapData> *keep) const
{
    const Ref &ref = rt.display[level]->refs[index];
    if (keep && ref.keep)
        *keep = ref.keep;
    return ref.p;
}

Value IndexArray::eval(Runtime &rt) const
{
    const qint64 i = index->eval(rt).i;
    const Value arr = base->eval(rt);
    const Aggregate *agg = aggregateOf(arr);
    const qint64 n = agg ? qint64(agg->items.size()) : 0;
    if (i < low || quint64(i) - quint64(low) >= quint64(n))
        indexError(rt, *this, i, low, low + n - 1);
    return agg->items[size_t(i - low)];
}

Value *IndexArray::address(Runtime &rt, std::shared_ptr<HeapData> *keep) const
{
    // The index first: evaluating it may run code that changes the array.
    const qint64 i = index->eval(rt).i;
    std::shared_ptr<HeapData> holder;
    if (base->isLValue()) {
        Value *arr = base->address(rt, nullptr);
        holder = arr->ref;
    } else {
        holder = base->eval(rt).ref;
    }
    auto *agg = static_cast<Aggregate *>(holder.get());
    const qint64 n = agg ? qint64(agg->items.size()) : 0;
    if (i < low || quint64(i) - quint64(low) >= quint64(n))
        indexError(rt, *this, i, low, low + n - 1);
    if (keep)
        *keep = holder;
    return &agg->items[size_t(i - low)];
}

Value IndexString::eval(Runtime &rt) const
{
    const qint64 i = index->eval(rt).i;
    const Value s = base->eval(rt);
    if (s.s.isEmpty())
        rt.fail(*this, QStringLiteral("Index %1 außerhalb des gültigen Bereichs (leere Zeichenkette)").arg(i),
                "ERangeError");
    if (i < 1 || i > s.s.size())
        indexError(rt, *this, i, 1, s.s.size());
    return Value::ofChar(s.s.at(qsizetype(i - 1)).unicode());
}

Value FieldAccess::eval(Runtime &rt) const
{
    const Value rec = base->eval(rt);
    if (!rec.ref)
        rt.fail(*this, QStringLiteral("Zugriff auf einen leeren Record"));
    return aggregateOf(rec)->items[size_t(field)];
}

Value *FieldAccess::address(Runtime &rt, std::shared_ptr<HeapData> *keep) const
{
    Value *rec = base->address(rt, nullptr);
    if (!rec->ref)
        rt.fail(*this, QStringLiteral("Zugriff auf einen leeren Record"));
    if (keep)
        *keep = rec->ref;
    return &aggregateOf(*rec)->items[size_t(field)];
}

Value IntBinary::eval(Runtime &rt) const
{
    const qint64 a = l->eval(rt).i;
    const qint64 b = r->eval(rt).i;
    qint64 v = 0;
    switch (op) {
    case Op::Add: v = wrapAdd(a, b); break;
    case Op::Sub: v = wrapSub(a, b); break;
    case Op::Mul: v = wrapMul(a, b); break;
    case Op::IntDiv:
    case Op::Mod:
        if (b == 0)
            rt.fail(*this, QStringLiteral("Division durch Null"), "EDivByZero");
        if (b == -1) // INT64_MIN div -1 overflows in C++
            v = op == Op::Mod ? 0 : wrapSub(0, a);
        else
            v = op == Op::Mod ? a % b : a / b;
        break;
    case Op::Shl: v = qint64(quint64(a) << (b & 63)); break;
    case Op::Shr: v = qint64(quint64(type->bits < 64 ? quint64(a) & ((quint64(1) << type->bits) - 1) : quint64(a)) >> (b & 63)); break;
    case Op::And: v = a & b; break;
    case Op::Or: v = a | b; break;
    case Op::Xor: v = a ^ b; break;
    default: rt.fail(*this, QStringLiteral("Ungültige Operation"));
    }
    return Value::ofInt(type->wrap(v));
}

Value FloatBinary::eval(Runtime &rt) const
{
    const double a = l->eval(rt).number();
    const double b = r->eval(rt).number();
    switch (op) {
    case Op::Add: return Value::ofFloat(a + b);
    case Op::Sub: return Value::ofFloat(a - b);
    case Op::Mul: return Value::ofFloat(a * b);
    case Op::Div:
        if (b == 0)
            rt.fail(*this, QStringLiteral("Division durch Null"), "EZeroDivide");
        return Value::ofFloat(a / b);
    default: rt.fail(*this, QStringLiteral("Ungültige Operation"));
    }
}

Value BoolBinary::eval(Runtime &rt) const
{
    const bool a = l->eval(rt).i != 0;
    switch (op) {
    case Op::And: return Value::ofBool(a && r->eval(rt).i != 0);
    case Op::Or: return Value::ofBool(a || r->eval(rt).i != 0);
    default: return Value::ofBool(a != (r->eval(rt).i != 0));
    }
}

Value Concat::eval(Runtime &rt) const
{
    Value a = l->eval(rt);
    const Value b = r->eval(rt);
    QString s = a.kind == VKind::Str ? std::move(a.s) : a.text();
    const qsizetype add = b.kind == VKind::Str ? b.s.size() : 1;
    rt.checkLength(*this, s.size() + add);
    if (b.kind == VKind::Str)
        s += b.s;
    else
        s += QChar(char16_t(b.i));
    return Value::ofStr(std::move(s));
}

Value Compare::eval(Runtime &rt) const
{
    const Value a = l->eval(rt);
    const Value b = r->eval(rt);
    int c = 0;
    switch (kind) {
    case CompareKind::Ordinal: c = a.i < b.i ? -1 : a.i > b.i ? 1 : 0; break;
    case CompareKind::Float: {
        const double x = a.number(), y = b.number();
        if (std::isnan(x) || std::isnan(y))
            return Value::ofBool(op == Op::Ne);
        c = x < y ? -1 : x > y ? 1 : 0;
        break;
    }
    case CompareKind::String: c = QString::compare(a.text(), b.text(), Qt::CaseSensitive); break;
    case CompareKind::Reference: c = sameObject(a, b) ? 0 : 1; break;
    case CompareKind::Set: {
        const auto sa = a.ref ? static_cast<SetData *>(a.ref.get())->bits : std::bitset<256>();
        const auto sb = b.ref ? static_cast<SetData *>(b.ref.get())->bits : std::bitset<256>();
        switch (op) {
        case Op::Eq: return Value::ofBool(sa == sb);
        case Op::Ne: return Value::ofBool(sa != sb);
        case Op::Le: return Value::ofBool((sa & ~sb).none());
        case Op::Ge: return Value::ofBool((sb & ~sa).none());
        default: rt.fail(*this, QStringLiteral("Ungültiger Mengenvergleich"));
        }
    }
    }
    switch (op) {
    case Op::Eq: return Value::ofBool(c == 0);
    case Op::Ne: return Value::ofBool(c != 0);
    case Op::Lt: return Value::ofBool(c < 0);
    case Op::Gt: return Value::ofBool(c > 0);
    case Op::Le: return Value::ofBool(c <= 0);
    default: return Value::ofBool(c >= 0);
    }
}

Value SetBinary::eval(Runtime &rt) const
{
    const Value a = l->eval(rt);
    const Value b = r->eval(rt);
    const auto sa = a.ref ? static_cast<SetData *>(a.ref.get())->bits : std::bitset<256>();
    const auto sb = b.ref ? static_cast<SetData *>(b.ref.get())->bits : std::bitset<256>();
    Value v;
    v.kind = VKind::Set;
    v.ref = makeSet(op == Op::Add ? (sa | sb) : op == Op::Sub ? (sa & ~sb) : (sa & sb));
    return v;
}

Value InSet::eval(Runtime &rt) const
{
    const qint64 e = element->eval(rt).i;
    const Value s = set->eval(rt);
    if (e < 0 || e > 255 || !s.ref)
        return Value::ofBool(false);
    return Value::ofBool(static_cast<SetData *>(s.ref.get())->bits.test(size_t(e)));
}

Value Unary::eval(Runtime &rt) const
{
    Value v = operand->eval(rt);
    if (op == Op::Neg) {
        if (v.kind == VKind::Float)
            v.f = -v.f;
        else
            v.i = type->wrap(wrapSub(0, v.i));
        return v;
    }
    if (v.kind == VKind::Bool)
        return Value::ofBool(v.i == 0);
    return Value::ofInt(type->wrap(~v.i));
}

Value ToFloat::eval(Runtime &rt) const
{
    return Value::ofFloat(operand->eval(rt).number());
}

Value CharToString::eval(Runtime &rt) const
{
    return Value::ofStr(operand->eval(rt).text());
}

Value OrdinalCast::eval(Runtime &rt) const
{
    const qint64 v = operand->eval(rt).i;
    switch (type->kind) {
    case TKind::Boolean: return Value::ofBool(v != 0);
    case TKind::Char: return Value::ofChar(char16_t(quint64(v) & 0xFFFF));
    default: return Value::ofInt(v);
    }
}

Value SetLiteral::eval(Runtime &rt) const
{
    std::bitset<256> bits;
    for (const auto &[lo, hi] : ranges) {
        const qint64 a = lo->eval(rt).i;
        const qint64 b = hi ? hi->eval(rt).i : a;
        for (qint64 x = a; x <= b; ++x) {
            if (x < 0 || x > 255)
                rt.fail(*this, QStringLiteral("Mengenelement %1 liegt außerhalb von 0..255").arg(x));
            bits.set(size_t(x));
        }
    }
    Value v;
    v.kind = VKind::Set;
    v.ref = makeSet(bits);
    return v;
}

Value ArrayOfConstLiteral::eval(Runtime &rt) const
{
    auto agg = std::make_shared<Aggregate>();
    agg->items.reserve(items.size());
    for (const auto &e : items) {
        agg->items.push_back(e->eval(rt));
        if (e->type->kind == TKind::Integer && e->type->bits <= 32)
            agg->items.back().bits = 32;
    }
    Value v;
    v.kind = VKind::Array;
    v.ref = std::move(agg);
    return v;
}

Value RoutineCall::eval(Runtime &rt) const
{
    const Routine &r = *routine;
    if (r.native) {
        CallArgs ca;
        ca.values.resize(args.size());
        ca.refs.assign(args.size(), nullptr);
        std::vector<std::shared_ptr<HeapData>> keep(args.size());
        for (size_t i = 0; i < args.size(); ++i)
            if (r.params[i].mode != ParamMode::Var)
                ca.values[i] = args[i]->eval(rt);
        for (size_t i = 0; i < args.size(); ++i)
            if (r.params[i].mode == ParamMode::Var)
                ca.refs[i] = args[i]->address(rt, &keep[i]);
        rt.step(*this);
        return r.native(rt, *this, ca);
    }
    if (!r.body)
        rt.fail(*this, QStringLiteral("Routine '%1' ist nicht implementiert").arg(r.name));

    Frame frame;
    frame.vars.resize(r.slotTypes.size());
    frame.refs.resize(r.params.size());
    for (size_t i = 0; i < args.size(); ++i) {
        if (r.params[i].mode == ParamMode::Var) {
            Ref &ref = frame.refs[i];
            ref.p = args[i]->address(rt, &ref.keep);
        } else {
            frame.vars[i] = r.params[i].mode == ParamMode::Const ? args[i]->eval(rt) : cloneValue(args[i]->eval(rt));
        }
    }
    for (size_t i = r.params.size(); i < r.slotTypes.size(); ++i)
        frame.vars[i] = defaultValue(r.slotTypes[i]);

    Runtime::CallGuard guard(rt, *this);
    Frame *saved = rt.display[size_t(r.level)];
    rt.display[size_t(r.level)] = &frame;
    struct Restore {
        Runtime &rt;
        size_t level;
        Frame *saved;
        ~Restore() { rt.display[level] = saved; }
    } restore{rt, size_t(r.level), saved};
    r.body->exec(rt);
    return r.resultSlot >= 0 ? std::move(frame.vars[size_t(r.resultSlot)]) : Value();
}

Value defaultValue(const Type *t)
{
    switch (t->kind) {
    case TKind::Integer: case TKind::Enum: return Value::ofInt(0);
    case TKind::Boolean: return Value::ofBool(false);
    case TKind::Char: return Value::ofChar(0);
    case TKind::Float: return Value::ofFloat(0);
    case TKind::String: return Value::ofStr(QString());
    case TKind::Set: {
        Value v;
        v.kind = VKind::Set;
        return v;
    }
    case TKind::DynArray: {
        Value v;
        v.kind = VKind::Array;
        return v;
    }
    case TKind::StaticArray: {
        auto agg = std::make_shared<Aggregate>();
        agg->byValue = true;
        const Value item = defaultValue(t->elem);
        const auto n = size_t(t->high - t->low + 1);
        agg->items.reserve(n);
        for (size_t i = 0; i < n; ++i)
            agg->items.push_back(cloneValue(item));
        Value v;
        v.kind = VKind::Array;
        v.ref = std::move(agg);
        return v;
    }
    case TKind::Record: {
        auto agg = std::make_shared<Aggregate>();
        agg->byValue = true;
        for (const Field &f : t->fields)
            agg->items.push_back(defaultValue(f.type));
        Value v;
        v.kind = VKind::Record;
        v.ref = std::move(agg);
        return v;
    }
    case TKind::Variant: return Value();
    case TKind::ArrayOfConst: {
        Value v;
        v.kind = VKind::Array;
        return v;
    }
    case TKind::StringList: case TKind::Nil: case TKind::Object: case TKind::Stream: case TKind::Exception: {
        Value v;
        v.kind = VKind::Object;
        return v;
    }
    default: return Value();
    }
}

} // namespace zvpascal
