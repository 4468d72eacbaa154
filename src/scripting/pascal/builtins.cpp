// Built-in routines that are generic over their argument types (Length, Inc,
// High, ...) and the members of TStringList. They check their own arguments.
#include "parser.h"
#include "string_routines.h"

#include <QHash>
#include <cmath>

namespace zvpascal {

namespace {

template<class T>
std::unique_ptr<T> node(const Token &at, const Type *type)
{
    auto n = std::make_unique<T>();
    n->row = at.row;
    n->col = at.col;
    n->type = type;
    return n;
}

std::unique_ptr<BuiltinCall> call(Parser &p, const Token &at, const Type *type, BuiltinCall::Fn fn,
                                  std::vector<ExprPtr> args)
{
    auto c = node<BuiltinCall>(at, type);
    c->fn = fn;
    int h = 0;
    for (const auto &a : args)
        h = std::max(h, a->height);
    c->height = h + 1;
    c->args = std::move(args);
    (void)p;
    return c;
}

bool argCount(Parser &p, const Token &at, const std::vector<ExprPtr> &args, size_t min, size_t max)
{
    if (args.size() < min || args.size() > max) {
        p.error(at, QStringLiteral("Falsche Anzahl von Parametern für '%1'").arg(at.text));
        return false;
    }
    for (const auto &a : args)
        if (a->type->kind == TKind::Error)
            return false;
    return true;
}

void typeError(Parser &p, const Expr &e)
{
    p.error(e, QStringLiteral("Inkompatible Typen: '%1' ist hier nicht erlaubt").arg(p.typeName(e.type)));
}

qint64 wrapAdd(qint64 a, qint64 b) { return qint64(quint64(a) + quint64(b)); }

// ---- Length, SetLength, Low, High ----

ExprPtr parseLength(Parser &p, const Token &at)
{
    auto args = p.parseArguments();
    if (!argCount(p, at, args, 1, 1))
        return p.errorExpr(at);
    const Type *t = args[0]->type;
    if (t->isStringLike())
        return p.fold(call(p, at, p.types().integerType(), [](Runtime &rt, const BuiltinCall &c) {
            return Value::ofInt(c.args[0]->eval(rt).text().size());
        }, std::move(args)));
    if (t->kind == TKind::StaticArray)
        return p.literal(at, Value::ofInt(t->high - t->low + 1), p.types().integerType());
    if (t->kind == TKind::DynArray)
        return call(p, at, p.types().integerType(), [](Runtime &rt, const BuiltinCall &c) {
            const Value v = c.args[0]->eval(rt);
            return Value::ofInt(v.ref ? qint64(static_cast<Aggregate *>(v.ref.get())->items.size()) : 0);
        }, std::move(args));
    typeError(p, *args[0]);
    return p.errorExpr(at);
}

ExprPtr parseSetLength(Parser &p, const Token &at)
{
    auto args = p.parseArguments();
    if (!argCount(p, at, args, 2, 2))
        return p.errorExpr(at);
    p.requireLValue(*args[0]);
    args[1] = p.coerce(std::move(args[1]), p.types().integerType());
    const Type *t = args[0]->type;
    if (t->kind == TKind::String)
        return call(p, at, p.types().voidType(), [](Runtime &rt, const BuiltinCall &c) {
            const qint64 n = c.args[1]->eval(rt).i;
            if (n < 0)
                rt.fail(c, QStringLiteral("Ungültige Länge %1").arg(n));
            rt.checkLength(c, n);
            std::shared_ptr<HeapData> keep;
            Value *s = c.args[0]->address(rt, &keep);
            const qsizetype old = s->s.size();
            s->s.resize(qsizetype(n));
            for (qsizetype i = old; i < n; ++i)
                s->s[i] = QChar(u' ');
            return Value();
        }, std::move(args));
    if (t->kind == TKind::DynArray) {
        auto c = call(p, at, p.types().voidType(), [](Runtime &rt, const BuiltinCall &c) {
            const qint64 n = c.args[1]->eval(rt).i;
            if (n < 0 || n > rt.limits().maxStringLength / 16)
                rt.fail(c, QStringLiteral("Ungültige Länge %1").arg(n));
            std::shared_ptr<HeapData> keep;
            Value *a = c.args[0]->address(rt, &keep);
            // A new storage every time: references into the old one stay valid.
            auto agg = std::make_shared<Aggregate>();
            const auto *old = static_cast<Aggregate *>(a->ref.get());
            agg->items.reserve(size_t(n));
            const Value proto = defaultValue(c.argType->elem);
            for (qint64 i = 0; i < n; ++i)
                agg->items.push_back(old && size_t(i) < old->items.size() ? old->items[size_t(i)] : cloneValue(proto));
            a->kind = VKind::Array;
            a->ref = std::move(agg);
            return Value();
        }, std::move(args));
        c->argType = t;
        return c;
    }
    typeError(p, *args[0]);
    return p.errorExpr(at);
}

ExprPtr parseLowHigh(Parser &p, const Token &at, bool high)
{
    p.expectSymbol("(");
    const Type *t = nullptr;
    ExprPtr arg;
    const Token argTok = p.cur();
    if (argTok.kind == Tok::Identifier && p.peekToken().isSymbol(")") && p.lookupType(argTok.lower)) {
        // Low(TEnum), High(Integer): a type name
        t = p.lookupType(argTok.lower);
        p.next();
        arg = p.literal(argTok, defaultValue(t), t);
    } else {
        arg = p.parseExpression();
        t = arg->type;
    }
    p.expectSymbol(")");
    if (t->kind == TKind::Error)
        return p.errorExpr(at);
    if (t->kind == TKind::StaticArray)
        return p.literal(at, Value::ofInt(high ? t->high : t->low), p.types().integerType());
    if (t->kind == TKind::DynArray || t->kind == TKind::String) {
        if (!high)
            return p.literal(at, Value::ofInt(t->kind == TKind::String ? 1 : 0), p.types().integerType());
        std::vector<ExprPtr> args;
        args.push_back(std::move(arg));
        auto c = call(p, at, p.types().integerType(), [](Runtime &rt, const BuiltinCall &c) {
            const Value v = c.args[0]->eval(rt);
            if (v.kind == VKind::Str)
                return Value::ofInt(v.s.size());
            return Value::ofInt(v.ref ? qint64(static_cast<Aggregate *>(v.ref.get())->items.size()) - 1 : -1);
        }, std::move(args));
        return c;
    }
    if (t->isOrdinal()) {
        Value v = defaultValue(t);
        v.i = high ? t->ordinalHigh() : t->ordinalLow();
        return p.literal(at, v, t);
    }
    typeError(p, *arg);
    return p.errorExpr(at);
}

ExprPtr parseLow(Parser &p, const Token &at) { return parseLowHigh(p, at, false); }
ExprPtr parseHigh(Parser &p, const Token &at) { return parseLowHigh(p, at, true); }

// ---- ordinals ----

ExprPtr parseIncDec(Parser &p, const Token &at, bool inc)
{
    auto args = p.parseArguments();
    if (!argCount(p, at, args, 1, 2))
        return p.errorExpr(at);
    p.requireLValue(*args[0]);
    if (!args[0]->type->isOrdinal()) {
        typeError(p, *args[0]);
        return p.errorExpr(at);
    }
    if (args.size() == 1)
        args.push_back(p.literal(at, Value::ofInt(1), p.types().integerType()));
    else
        args[1] = p.coerce(std::move(args[1]), p.types().integerType());
    auto fn = inc ? BuiltinCall::Fn([](Runtime &rt, const BuiltinCall &c) {
        const qint64 d = c.args[1]->eval(rt).i;
        std::shared_ptr<HeapData> keep;
        Value *v = c.args[0]->address(rt, &keep);
        v->i = v->kind == VKind::Char ? qint64(quint64(v->i + d) & 0xFFFF) : wrapAdd(v->i, d);
        return Value();
    })
                  : BuiltinCall::Fn([](Runtime &rt, const BuiltinCall &c) {
                        const qint64 d = c.args[1]->eval(rt).i;
                        std::shared_ptr<HeapData> keep;
                        Value *v = c.args[0]->address(rt, &keep);
                        v->i = v->kind == VKind::Char ? qint64(quint64(v->i - d) & 0xFFFF) : wrapAdd(v->i, qint64(0 - quint64(d)));
                        return Value();
                    });
    return call(p, at, p.types().voidType(), fn, std::move(args));
}

ExprPtr parseInc(Parser &p, const Token &at) { return parseIncDec(p, at, true); }
ExprPtr parseDec(Parser &p, const Token &at) { return parseIncDec(p, at, false); }

ExprPtr parseOrd(Parser &p, const Token &at)
{
    auto args = p.parseArguments();
    if (!argCount(p, at, args, 1, 1))
        return p.errorExpr(at);
    if (!args[0]->type->isOrdinal()) {
        typeError(p, *args[0]);
        return p.errorExpr(at);
    }
    auto c = node<OrdinalCast>(at, p.types().integerType());
    p.checkHeight(*c, {args[0].get()});
    c->operand = std::move(args[0]);
    return p.fold(std::move(c));
}

ExprPtr parseSuccPred(Parser &p, const Token &at, bool succ)
{
    auto args = p.parseArguments();
    if (!argCount(p, at, args, 1, 1))
        return p.errorExpr(at);
    const Type *t = args[0]->type;
    if (!t->isOrdinal()) {
        typeError(p, *args[0]);
        return p.errorExpr(at);
    }
    auto fn = succ ? BuiltinCall::Fn([](Runtime &rt, const BuiltinCall &c) {
        Value v = c.args[0]->eval(rt);
        v.i = v.kind == VKind::Char ? (v.i + 1) & 0xFFFF : wrapAdd(v.i, 1);
        return v;
    })
                   : BuiltinCall::Fn([](Runtime &rt, const BuiltinCall &c) {
                         Value v = c.args[0]->eval(rt);
                         v.i = v.kind == VKind::Char ? (v.i + 0xFFFF) & 0xFFFF : wrapAdd(v.i, -1);
                         return v;
                     });
    auto c = call(p, at, t, fn, std::move(args));
    c->pure = c->args[0]->isConstant();
    return p.fold(std::move(c));
}

ExprPtr parseSucc(Parser &p, const Token &at) { return parseSuccPred(p, at, true); }
ExprPtr parsePred(Parser &p, const Token &at) { return parseSuccPred(p, at, false); }

// ---- numbers ----

ExprPtr parseAbsSqr(Parser &p, const Token &at, bool sqr)
{
    auto args = p.parseArguments();
    if (!argCount(p, at, args, 1, 1))
        return p.errorExpr(at);
    const Type *t = args[0]->type;
    if (!t->isNumeric()) {
        typeError(p, *args[0]);
        return p.errorExpr(at);
    }
    BuiltinCall::Fn fn;
    if (t->kind == TKind::Integer)
        fn = sqr ? BuiltinCall::Fn([](Runtime &rt, const BuiltinCall &c) {
            const qint64 v = c.args[0]->eval(rt).i;
            return Value::ofInt(qint64(quint64(v) * quint64(v)));
        })
                 : BuiltinCall::Fn([](Runtime &rt, const BuiltinCall &c) {
                       const qint64 v = c.args[0]->eval(rt).i;
                       return Value::ofInt(v < 0 ? qint64(0 - quint64(v)) : v);
                   });
    else
        fn = sqr ? BuiltinCall::Fn([](Runtime &rt, const BuiltinCall &c) {
            const double v = c.args[0]->eval(rt).number();
            return Value::ofFloat(v * v);
        })
                 : BuiltinCall::Fn([](Runtime &rt, const BuiltinCall &c) {
                       return Value::ofFloat(std::fabs(c.args[0]->eval(rt).number()));
                   });
    auto c = call(p, at, t, fn, std::move(args));
    c->pure = c->args[0]->isConstant();
    return p.fold(std::move(c));
}

ExprPtr parseAbs(Parser &p, const Token &at) { return parseAbsSqr(p, at, false); }
ExprPtr parseSqr(Parser &p, const Token &at) { return parseAbsSqr(p, at, true); }

ExprPtr parseMinMax(Parser &p, const Token &at, bool max)
{
    auto args = p.parseArguments();
    if (!argCount(p, at, args, 2, 2))
        return p.errorExpr(at);
    if (!args[0]->type->isNumeric() || !args[1]->type->isNumeric()) {
        typeError(p, args[0]->type->isNumeric() ? *args[1] : *args[0]);
        return p.errorExpr(at);
    }
    const bool ints = args[0]->type->kind == TKind::Integer && args[1]->type->kind == TKind::Integer;
    BuiltinCall::Fn fn;
    if (ints)
        fn = max ? BuiltinCall::Fn([](Runtime &rt, const BuiltinCall &c) {
            return Value::ofInt(std::max(c.args[0]->eval(rt).i, c.args[1]->eval(rt).i));
        })
                 : BuiltinCall::Fn([](Runtime &rt, const BuiltinCall &c) {
                       return Value::ofInt(std::min(c.args[0]->eval(rt).i, c.args[1]->eval(rt).i));
                   });
    else
        fn = max ? BuiltinCall::Fn([](Runtime &rt, const BuiltinCall &c) {
            return Value::ofFloat(std::max(c.args[0]->eval(rt).number(), c.args[1]->eval(rt).number()));
        })
                 : BuiltinCall::Fn([](Runtime &rt, const BuiltinCall &c) {
                       return Value::ofFloat(std::min(c.args[0]->eval(rt).number(), c.args[1]->eval(rt).number()));
                   });
    return call(p, at, ints ? p.types().integerType() : p.types().floatType(), fn, std::move(args));
}

ExprPtr parseMin(Parser &p, const Token &at) { return parseMinMax(p, at, false); }
ExprPtr parseMax(Parser &p, const Token &at) { return parseMinMax(p, at, true); }

// ---- objects and exceptions ----

ExprPtr parseAssigned(Parser &p, const Token &at)
{
    auto args = p.parseArguments();
    if (!argCount(p, at, args, 1, 1))
        return p.errorExpr(at);
    if (args[0]->type->kind != TKind::StringList && args[0]->type->kind != TKind::Nil) {
        typeError(p, *args[0]);
        return p.errorExpr(at);
    }
    return call(p, at, p.types().booleanType(), [](Runtime &rt, const BuiltinCall &c) {
        const Value v = c.args[0]->eval(rt);
        return Value::ofBool(v.ref && !static_cast<StringListData *>(v.ref.get())->freed);
    }, std::move(args));
}

ExprPtr parseRaiseException(Parser &p, const Token &at)
{
    auto args = p.parseArguments();
    if (!argCount(p, at, args, 1, 2))
        return p.errorExpr(at);
    if (args.size() == 2) {
        if (!args[0]->type->isOrdinal()) {
            typeError(p, *args[0]);
            return p.errorExpr(at);
        }
        args.erase(args.begin());
    }
    args[0] = p.coerce(std::move(args[0]), p.types().stringType());
    return call(p, at, p.types().voidType(), [](Runtime &rt, const BuiltinCall &c) -> Value {
        rt.fail(c, c.args[0]->eval(rt).s);
    }, std::move(args));
}

// ---- TStringList ----

StringListData *liveList(Runtime &rt, const Node &at, const Value &obj)
{
    if (!obj.ref)
        rt.fail(at, QStringLiteral("Zugriff auf ein nicht erzeugtes Objekt (nil)"));
    auto *list = static_cast<StringListData *>(obj.ref.get());
    if (list->freed)
        rt.fail(at, QStringLiteral("Zugriff auf ein bereits freigegebenes Objekt"));
    return list;
}

qsizetype checkedIndex(Runtime &rt, const Node &at, const StringListData *list, qint64 i, bool allowEnd = false)
{
    const qint64 n = list->items.size();
    if (i < 0 || i > n || (i == n && !allowEnd))
        rt.fail(at, QStringLiteral("Listenindex %1 außerhalb des gültigen Bereichs (%2 Einträge)").arg(i).arg(n));
    return qsizetype(i);
}

void requireUnsorted(Runtime &rt, const Node &at, const StringListData *list)
{
    if (list->sorted)
        rt.fail(at, QStringLiteral("Operation in einer sortierten Liste nicht erlaubt"));
}

// Binary search of a sorted list; true when an equal entry exists at `pos`.
bool findSorted(const StringListData *list, const QString &s, qsizetype &pos)
{
    qsizetype lo = 0, hi = list->items.size() - 1;
    while (lo <= hi) {
        const qsizetype mid = (lo + hi) / 2;
        const int c = compareText(list->items.at(mid), s);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (c == 0) {
                pos = mid;
                return true;
            }
        }
    }
    pos = lo;
    return false;
}

qint64 addToList(Runtime &rt, const Node &at, StringListData *list, const QString &s)
{
    if (list->items.size() >= rt.limits().maxStringLength / 16)
        rt.fail(at, QStringLiteral("Die Liste ist zu groß"));
    if (!list->sorted) {
        list->items.append(s);
        return list->items.size() - 1;
    }
    qsizetype pos = 0;
    if (findSorted(list, s, pos))
        return pos; // sorted lists ignore duplicates
    list->items.insert(pos, s);
    return pos;
}

void sortList(StringListData *list)
{
    std::stable_sort(list->items.begin(), list->items.end(),
                     [](const QString &a, const QString &b) { return compareText(a, b) < 0; });
}

std::unique_ptr<PropertyRead> property(const Token &at, const Type *type, BuiltinCall::Fn getter,
                                       PropertyRead::Setter setter, ExprPtr object, ExprPtr index)
{
    auto c = node<PropertyRead>(at, type);
    c->fn = getter;
    c->setter = setter;
    c->valueType = type;
    c->height = std::max(object->height, index ? index->height : 0) + 1;
    c->args.push_back(std::move(object));
    if (index)
        c->args.push_back(std::move(index));
    return c;
}

ExprPtr stringsProperty(Parser &p, ExprPtr object, ExprPtr index, const Token &at)
{
    return property(at, p.types().stringType(),
        [](Runtime &rt, const BuiltinCall &c) {
            const qint64 i = c.args[1]->eval(rt).i;
            StringListData *list = liveList(rt, c, c.args[0]->eval(rt));
            return Value::ofStr(list->items.at(checkedIndex(rt, c, list, i)));
        },
        [](Runtime &rt, const Node &at, const Value &obj, const Value *index, const Value &v) {
            StringListData *list = liveList(rt, at, obj);
            const qsizetype i = checkedIndex(rt, at, list, index->i);
            requireUnsorted(rt, at, list);
            list->items[i] = v.s;
        },
        std::move(object), std::move(index));
}

using MemberParser = ExprPtr (*)(Parser &p, ExprPtr object, const Token &name);

std::vector<ExprPtr> withObject(ExprPtr object, std::vector<ExprPtr> args)
{
    args.insert(args.begin(), std::move(object));
    return args;
}

bool memberArgs(Parser &p, const Token &name, std::vector<ExprPtr> &args,
                std::initializer_list<const Type *> types)
{
    if (args.size() != types.size()) {
        p.error(name, QStringLiteral("Falsche Anzahl von Parametern für '%1'").arg(name.text));
        return false;
    }
    size_t i = 0;
    for (const Type *t : types) {
        args[i] = p.coerce(std::move(args[i]), t);
        if (args[i]->type->kind == TKind::Error)
            return false;
        ++i;
    }
    return true;
}

const QHash<QString, MemberParser> &stringListMembers()
{
    static const QHash<QString, MemberParser> members = {
        {QStringLiteral("count"), [](Parser &p, ExprPtr obj, const Token &name) -> ExprPtr {
             return call(p, name, p.types().integerType(), [](Runtime &rt, const BuiltinCall &c) {
                 return Value::ofInt(liveList(rt, c, c.args[0]->eval(rt))->items.size());
             }, withObject(std::move(obj), {}));
         }},
        {QStringLiteral("text"), [](Parser &p, ExprPtr obj, const Token &name) -> ExprPtr {
             return property(name, p.types().stringType(),
                 [](Runtime &rt, const BuiltinCall &c) {
                     const StringListData *list = liveList(rt, c, c.args[0]->eval(rt));
                     rt.checkLength(c, joinedLength(list->items));
                     return Value::ofStr(joinLines(list->items));
                 },
                 [](Runtime &rt, const Node &at, const Value &obj, const Value *, const Value &v) {
                     StringListData *list = liveList(rt, at, obj);
                     list->items = splitLines(v.s);
                     if (list->sorted)
                         sortList(list);
                 },
                 std::move(obj), nullptr);
         }},
        {QStringLiteral("commatext"), [](Parser &p, ExprPtr obj, const Token &name) -> ExprPtr {
             return property(name, p.types().stringType(),
                 [](Runtime &rt, const BuiltinCall &c) {
                     const StringListData *list = liveList(rt, c, c.args[0]->eval(rt));
                     rt.checkLength(c, 3 * joinedLength(list->items)); // quoting at most triples
                     return Value::ofStr(toCommaText(list->items));
                 },
                 [](Runtime &rt, const Node &at, const Value &obj, const Value *, const Value &v) {
                     StringListData *list = liveList(rt, at, obj);
                     const QStringList items = fromCommaText(v.s);
                     list->items.clear();
                     for (const QString &s : items)
                         addToList(rt, at, list, s);
                 },
                 std::move(obj), nullptr);
         }},
        {QStringLiteral("sorted"), [](Parser &p, ExprPtr obj, const Token &name) -> ExprPtr {
             return property(name, p.types().booleanType(),
                 [](Runtime &rt, const BuiltinCall &c) {
                     return Value::ofBool(liveList(rt, c, c.args[0]->eval(rt))->sorted);
                 },
                 [](Runtime &rt, const Node &at, const Value &obj, const Value *, const Value &v) {
                     StringListData *list = liveList(rt, at, obj);
                     if (v.i && !list->sorted)
                         sortList(list);
                     list->sorted = v.i != 0;
                 },
                 std::move(obj), nullptr);
         }},
        {QStringLiteral("strings"), [](Parser &p, ExprPtr obj, const Token &name) -> ExprPtr {
             p.expectSymbol("[");
             ExprPtr index = p.coerce(p.parseExpression(), p.types().integerType());
             p.expectSymbol("]");
             return stringsProperty(p, std::move(obj), std::move(index), name);
         }},
        {QStringLiteral("add"), [](Parser &p, ExprPtr obj, const Token &name) -> ExprPtr {
             auto args = p.parseArguments();
             if (!memberArgs(p, name, args, {p.types().stringType()}))
                 return p.errorExpr(name);
             return call(p, name, p.types().integerType(), [](Runtime &rt, const BuiltinCall &c) {
                 const Value s = c.args[1]->eval(rt);
                 return Value::ofInt(addToList(rt, c, liveList(rt, c, c.args[0]->eval(rt)), s.s));
             }, withObject(std::move(obj), std::move(args)));
         }},
        {QStringLiteral("append"), [](Parser &p, ExprPtr obj, const Token &name) -> ExprPtr {
             auto args = p.parseArguments();
             if (!memberArgs(p, name, args, {p.types().stringType()}))
                 return p.errorExpr(name);
             return call(p, name, p.types().voidType(), [](Runtime &rt, const BuiltinCall &c) {
                 const Value s = c.args[1]->eval(rt);
                 addToList(rt, c, liveList(rt, c, c.args[0]->eval(rt)), s.s);
                 return Value();
             }, withObject(std::move(obj), std::move(args)));
         }},
        {QStringLiteral("insert"), [](Parser &p, ExprPtr obj, const Token &name) -> ExprPtr {
             auto args = p.parseArguments();
             if (!memberArgs(p, name, args, {p.types().integerType(), p.types().stringType()}))
                 return p.errorExpr(name);
             return call(p, name, p.types().voidType(), [](Runtime &rt, const BuiltinCall &c) {
                 const qint64 i = c.args[1]->eval(rt).i;
                 const Value s = c.args[2]->eval(rt);
                 StringListData *list = liveList(rt, c, c.args[0]->eval(rt));
                 requireUnsorted(rt, c, list);
                 const qsizetype at = checkedIndex(rt, c, list, i, true);
                 if (list->items.size() >= rt.limits().maxStringLength / 16)
                     rt.fail(c, QStringLiteral("Die Liste ist zu groß"));
                 list->items.insert(at, s.s);
                 return Value();
             }, withObject(std::move(obj), std::move(args)));
         }},
        {QStringLiteral("delete"), [](Parser &p, ExprPtr obj, const Token &name) -> ExprPtr {
             auto args = p.parseArguments();
             if (!memberArgs(p, name, args, {p.types().integerType()}))
                 return p.errorExpr(name);
             return call(p, name, p.types().voidType(), [](Runtime &rt, const BuiltinCall &c) {
                 const qint64 i = c.args[1]->eval(rt).i;
                 StringListData *list = liveList(rt, c, c.args[0]->eval(rt));
                 list->items.removeAt(checkedIndex(rt, c, list, i));
                 return Value();
             }, withObject(std::move(obj), std::move(args)));
         }},
        {QStringLiteral("exchange"), [](Parser &p, ExprPtr obj, const Token &name) -> ExprPtr {
             auto args = p.parseArguments();
             if (!memberArgs(p, name, args, {p.types().integerType(), p.types().integerType()}))
                 return p.errorExpr(name);
             return call(p, name, p.types().voidType(), [](Runtime &rt, const BuiltinCall &c) {
                 const qint64 i = c.args[1]->eval(rt).i;
                 const qint64 j = c.args[2]->eval(rt).i;
                 StringListData *list = liveList(rt, c, c.args[0]->eval(rt));
                 requireUnsorted(rt, c, list);
                 list->items.swapItemsAt(checkedIndex(rt, c, list, i), checkedIndex(rt, c, list, j));
                 return Value();
             }, withObject(std::move(obj), std::move(args)));
         }},
        {QStringLiteral("indexof"), [](Parser &p, ExprPtr obj, const Token &name) -> ExprPtr {
             auto args = p.parseArguments();
             if (!memberArgs(p, name, args, {p.types().stringType()}))
                 return p.errorExpr(name);
             return call(p, name, p.types().integerType(), [](Runtime &rt, const BuiltinCall &c) {
                 const Value s = c.args[1]->eval(rt);
                 const StringListData *list = liveList(rt, c, c.args[0]->eval(rt));
                 if (list->sorted) {
                     qsizetype pos = 0;
                     return Value::ofInt(findSorted(list, s.s, pos) ? pos : -1);
                 }
                 for (qsizetype i = 0; i < list->items.size(); ++i)
                     if (compareText(list->items.at(i), s.s) == 0)
                         return Value::ofInt(i);
                 return Value::ofInt(-1);
             }, withObject(std::move(obj), std::move(args)));
         }},
        {QStringLiteral("clear"), [](Parser &p, ExprPtr obj, const Token &name) -> ExprPtr {
             auto args = p.parseArguments();
             if (!memberArgs(p, name, args, {}))
                 return p.errorExpr(name);
             return call(p, name, p.types().voidType(), [](Runtime &rt, const BuiltinCall &c) {
                 liveList(rt, c, c.args[0]->eval(rt))->items.clear();
                 return Value();
             }, withObject(std::move(obj), {}));
         }},
        {QStringLiteral("sort"), [](Parser &p, ExprPtr obj, const Token &name) -> ExprPtr {
             auto args = p.parseArguments();
             if (!memberArgs(p, name, args, {}))
                 return p.errorExpr(name);
             return call(p, name, p.types().voidType(), [](Runtime &rt, const BuiltinCall &c) {
                 sortList(liveList(rt, c, c.args[0]->eval(rt)));
                 return Value();
             }, withObject(std::move(obj), {}));
         }},
        {QStringLiteral("free"), [](Parser &p, ExprPtr obj, const Token &name) -> ExprPtr {
             auto args = p.parseArguments();
             if (!memberArgs(p, name, args, {}))
                 return p.errorExpr(name);
             return call(p, name, p.types().voidType(), [](Runtime &rt, const BuiltinCall &c) {
                 const Value obj = c.args[0]->eval(rt);
                 if (!obj.ref)
                     return Value(); // Free on nil does nothing
                 StringListData *list = liveList(rt, c, obj);
                 list->items.clear();
                 list->freed = true;
                 return Value();
             }, withObject(std::move(obj), {}));
         }},
    };
    return members;
}

const QHash<QString, BuiltinParser> &builtins()
{
    static const QHash<QString, BuiltinParser> table = {
        {QStringLiteral("length"), parseLength},   {QStringLiteral("setlength"), parseSetLength},
        {QStringLiteral("low"), parseLow},         {QStringLiteral("high"), parseHigh},
        {QStringLiteral("inc"), parseInc},         {QStringLiteral("dec"), parseDec},
        {QStringLiteral("ord"), parseOrd},         {QStringLiteral("succ"), parseSucc},
        {QStringLiteral("pred"), parsePred},       {QStringLiteral("abs"), parseAbs},
        {QStringLiteral("sqr"), parseSqr},         {QStringLiteral("min"), parseMin},
        {QStringLiteral("max"), parseMax},         {QStringLiteral("assigned"), parseAssigned},
        {QStringLiteral("raiseexception"), parseRaiseException},
    };
    return table;
}

} // namespace

BuiltinParser findBuiltin(const QString &lower)
{
    return builtins().value(lower, nullptr);
}

ExprPtr parseStringListMember(Parser &p, ExprPtr object, const Token &name)
{
    if (MemberParser m = stringListMembers().value(name.lower, nullptr))
        return m(p, std::move(object), name);
    p.error(name, QStringLiteral("Unbekannter Bezeichner '%1'").arg(name.text));
    p.parseArguments();
    return p.errorExpr(name);
}

ExprPtr stringListDefaultIndex(Parser &p, ExprPtr object, ExprPtr index, const Token &at)
{
    return stringsProperty(p, std::move(object), std::move(index), at);
}

ExprPtr stringListCreate(const Token &at, const Type *t)
{
    auto c = node<BuiltinCall>(at, t);
    c->fn = [](Runtime &, const BuiltinCall &) {
        Value v;
        v.kind = VKind::Object;
        v.ref = std::make_shared<StringListData>();
        return v;
    };
    return c;
}

} // namespace zvpascal
