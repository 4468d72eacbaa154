// Built-in routines that are generic over their argument types (Length, Inc,
// High, ...) and the members of TStringList. They check their own arguments.
#include "builtin_support.h"
#include "string_routines.h"

#include <QHash>
#include <cmath>
#include <random>

namespace zvpascal {

namespace {

// Turns calls of generic built-in routines into tree nodes. A parser function, found by lower-case
// name, reads the arguments, checks their count and types, converts them where needed and returns
// a literal or a node. A call node holds a plain function pointer, which runs on evaluation and
// takes what it needs from the node passed to it: the arguments, the static type, sometimes
// argType. Mistakes are reported to the parser and answered with an error expression or a call
// node, so parsing goes on. Routines that change a variable evaluate the other argument first and
// take the address last.
template<class T>
std::unique_ptr<T> node(const Token &at, const Type *type)
{
    auto n = std::make_unique<T>();
    n->row = at.row;
    n->col = at.col;
    n->type = type;
    return n;
}

// Builds the call node with `type` as its result type. `pure` stays false and `argType` null; a
// caller that needs them sets them on the returned node.
std::unique_ptr<BuiltinCall> call(Parser &p, const Token &at, const Type *type, BuiltinCall::Fn fn,
                                  std::vector<ExprPtr> args)
{
    auto c = node<BuiltinCall>(at, type);
    c->fn = fn;
    // The height is one more than that of the tallest argument: heights 1 and 3 give 4, no
    // arguments give 1. It has to be worked out before `args` is moved into the node.
    int h = 0;
    for (const auto &a : args)
        h = std::max(h, a->height);
    c->height = h + 1;
    c->args = std::move(args);
    (void)p;
    return c;
}

// Has to succeed before a caller indexes `args`, since it is what guarantees that the elements
// exist. A wrong count is reported here.
bool argCount(Parser &p, const Token &at, const std::vector<ExprPtr> &args, size_t min, size_t max)
{
    if (args.size() < min || args.size() > max) {
        p.error(at, QStringLiteral("Falsche Anzahl von Parametern für '%1'").arg(at.text));
        return false;
    }
    // An argument that is already an error expression stops the caller without a further message,
    // so one mistake does not set off a chain of them.
    for (const auto &a : args)
        if (a->type->kind == TKind::Error)
            return false;
    return true;
}

// Only reports, at the position of the argument; the caller still has to return a node.
void typeError(Parser &p, const Expr &e)
{
    p.error(e, QStringLiteral("Inkompatible Typen: '%1' ist hier nicht erlaubt").arg(p.typeName(e.type)));
}

// Adds in unsigned arithmetic because signed overflow is undefined in C++. The largest qint64 plus
// 1 gives the smallest one. Callers then narrow the sum to the width of the Pascal type.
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
    // The length is part of the type, so the argument is dropped without being evaluated:
    // array[3..7] gives 7 - 3 + 1 = 5.
    if (t->kind == TKind::StaticArray)
        return p.literal(at, Value::ofInt(t->high - t->low + 1), p.types().integerType());
    if (t->kind == TKind::DynArray || t->kind == TKind::ArrayOfConst)
        return call(p, at, p.types().integerType(), [](Runtime &rt, const BuiltinCall &c) {
            const Value v = c.args[0]->eval(rt);
            // A dynamic array without storage counts as empty, so a null `ref` has length 0.
            return Value::ofInt(v.ref ? qint64(static_cast<Aggregate *>(v.ref.get())->items.size()) : 0);
        }, std::move(args));
    typeError(p, *args[0]);
    return p.errorExpr(at);
}

// Resizes a string in place but gives a dynamic array new storage. The call has no result; it
// works through the address of its first argument.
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
            // The length is evaluated before the address is taken, because its expression may call
            // a routine that changes the target and would leave an earlier pointer dangling.
            const qint64 n = c.args[1]->eval(rt).i;
            // Both length checks come before the string is touched, so a refused length leaves the
            // variable as it was.
            if (n < 0)
                rt.fail(c, QStringLiteral("Ungültige Länge %1").arg(n));
            rt.checkLength(c, n);
            std::shared_ptr<HeapData> keep;
            Value *s = c.args[0]->address(rt, &keep);
            // QString::resize leaves added characters uninitialised, so the old size is kept to
            // know where the blanks begin. "abc" set to 5 becomes "abc" and two spaces; set to 2,
            // the loop does not run.
            const qsizetype old = s->s.size();
            s->s.resize(qsizetype(n));
            for (qsizetype i = old; i < n; ++i)
                s->s[i] = QChar(u' ');
            return Value();
        }, std::move(args));
    if (t->kind == TKind::DynArray) {
        auto c = call(p, at, p.types().voidType(), [](Runtime &rt, const BuiltinCall &c) {
            const qint64 n = c.args[1]->eval(rt).i;
            // The element limit is a sixteenth of the string limit: 1600 characters would allow
            // 100 elements.
            if (n < 0 || n > rt.limits().maxStringLength / 16)
                rt.fail(c, QStringLiteral("Ungültige Länge %1").arg(n));
            std::shared_ptr<HeapData> keep;
            Value *a = c.args[0]->address(rt, &keep);
            // A new storage every time: references into the old one stay valid.
            auto agg = std::make_shared<Aggregate>();
            const auto *old = static_cast<Aggregate *>(a->ref.get());
            agg->items.reserve(size_t(n));
            // Each added element gets its own clone of the default. Records and static arrays keep
            // their elements in heap data, so pushing the same value several times would let a
            // write to one element show up in the others.
            const Value proto = defaultValue(c.argType->elem);
            // Elements below both the old and the new length are carried over, the rest are
            // defaults. From 3 to 5 elements, indexes 0 to 2 are kept and 3 and 4 are new. `old`
            // is null for an array that has had no storage yet.
            for (qint64 i = 0; i < n; ++i)
                agg->items.push_back(old && size_t(i) < old->items.size() ? old->items[size_t(i)] : cloneValue(proto));
            a->kind = VKind::Array;
            a->ref = std::move(agg);
            return Value();
        }, std::move(args));
        // The evaluation function reads the element type through `argType`, so without this line
        // it would follow a null pointer.
        c->argType = t;
        return c;
    }
    typeError(p, *args[0]);
    return p.errorExpr(at);
}

// Accepts a type name or an expression, so it reads the brackets itself instead of using
// parseArguments, which yields expressions only.
ExprPtr parseLowHigh(Parser &p, const Token &at, bool high)
{
    p.expectSymbol("(");
    const Type *t = nullptr;
    ExprPtr arg;
    const Token argTok = p.cur();
    // A type name counts only when the closing bracket follows directly. In High(TEnum(1)) the
    // next token is an opening bracket, so the argument is parsed as an expression.
    if (argTok.kind == Tok::Identifier && p.peekToken().isSymbol(")") && p.lookupType(argTok.lower)) {
        // Low(TEnum), High(Integer): a type name
        t = p.lookupType(argTok.lower);
        p.next();
        // A literal of the type's default value stands in for the missing expression, so both
        // forms go through the same code below.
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
    // Low is fixed at 1 for strings and 0 for dynamic arrays. High depends on the current content
    // and needs a call at run time.
    if (t->kind == TKind::DynArray || t->kind == TKind::ArrayOfConst || t->kind == TKind::String) {
        if (!high)
            return p.literal(at, Value::ofInt(t->kind == TKind::String ? 1 : 0), p.types().integerType());
        std::vector<ExprPtr> args;
        args.push_back(std::move(arg));
        auto c = call(p, at, p.types().integerType(), [](Runtime &rt, const BuiltinCall &c) {
            const Value v = c.args[0]->eval(rt);
            if (v.kind == VKind::Str)
                return Value::ofInt(v.s.size());
            // High is the last index, one less than the count: 3 elements give 2, an empty array
            // or one without storage gives -1. A loop from Low to High then makes no pass.
            return Value::ofInt(v.ref ? qint64(static_cast<Aggregate *>(v.ref.get())->items.size()) - 1 : -1);
        }, std::move(args));
        return c;
    }
    if (t->isOrdinal()) {
        // Starting from the default value gives the literal the value kind that belongs to the
        // type; only the ordinal is replaced.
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
    // With one argument the step is a literal 1, so the evaluation functions can rely on two
    // arguments.
    if (args.size() == 1)
        args.push_back(p.literal(at, Value::ofInt(1), p.types().integerType()));
    else
        args[1] = p.coerce(std::move(args[1]), p.types().integerType());
    // `inc` cannot be captured, as a lambda with captures does not convert to a plain function
    // pointer; hence one lambda for each direction. The explicit Fn conversions give both branches
    // of the conditional the same type.
    auto fn = inc ? BuiltinCall::Fn([](Runtime &rt, const BuiltinCall &c) {
        const qint64 d = c.args[1]->eval(rt).i;
        std::shared_ptr<HeapData> keep;
        Value *v = c.args[0]->address(rt, &keep);
        // A Char wraps at 16 bits, so 65535 plus 1 becomes 0. Other ordinals wrap to the width of
        // the variable's declared type.
        v->i = v->kind == VKind::Char ? qint64(quint64(v->i + d) & 0xFFFF) : c.args[0]->type->wrap(wrapAdd(v->i, d));
        return Value();
    })
                  : BuiltinCall::Fn([](Runtime &rt, const BuiltinCall &c) {
                        const qint64 d = c.args[1]->eval(rt).i;
                        std::shared_ptr<HeapData> keep;
                        Value *v = c.args[0]->address(rt, &keep);
                        // The step is negated in unsigned arithmetic, which is defined even for
                        // the smallest qint64. For a Char, 0 minus 1 is masked to 65535.
                        v->i = v->kind == VKind::Char ? qint64(quint64(v->i - d) & 0xFFFF)
                                                      : c.args[0]->type->wrap(wrapAdd(v->i, qint64(0 - quint64(d))));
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
    // checkHeight needs the operand while `args` still owns it; after the move below, args[0] is
    // null.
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
        // The result has the argument's type, so `c.type` supplies the width to wrap to.
        v.i = v.kind == VKind::Char ? (v.i + 1) & 0xFFFF : c.type->wrap(wrapAdd(v.i, 1));
        return v;
    })
                   : BuiltinCall::Fn([](Runtime &rt, const BuiltinCall &c) {
                         Value v = c.args[0]->eval(rt);
                         // Adding 0xFFFF and masking subtracts 1 modulo 65536: 65 gives 65600,
                         // masked to 64, and 0 gives 65535.
                         v.i = v.kind == VKind::Char ? (v.i + 0xFFFF) & 0xFFFF : c.type->wrap(wrapAdd(v.i, -1));
                         return v;
                     });
    auto c = call(p, at, t, fn, std::move(args));
    // Purity is read from the node, since the arguments have been moved into it. It has to be set
    // before fold sees the node.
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
            // Multiplies unsigned, so a product beyond 64 bits wraps instead of being undefined.
            return Value::ofInt(qint64(quint64(v) * quint64(v)));
        })
                 : BuiltinCall::Fn([](Runtime &rt, const BuiltinCall &c) {
                       const qint64 v = c.args[0]->eval(rt).i;
                       // Negating in unsigned arithmetic keeps the smallest qint64 defined; it has
                       // no positive counterpart and comes back unchanged.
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
    // One argument that is not an Integer is enough to compare both as floats: Min(2, 2.5) gives
    // the Float 2.0.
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
    // One 64-bit argument makes the result Int64, so a large value is not given a narrower static
    // type.
    const Type *intType = args[0]->type->bits == 64 || args[1]->type->bits == 64 ? p.types().int64Type() : p.types().integerType();
    return call(p, at, ints ? intType : p.types().floatType(), fn, std::move(args));
}

ExprPtr parseMin(Parser &p, const Token &at) { return parseMinMax(p, at, false); }
ExprPtr parseMax(Parser &p, const Token &at) { return parseMinMax(p, at, true); }

// ---- objects and exceptions ----

ExprPtr parseAssigned(Parser &p, const Token &at)
{
    auto args = p.parseArguments();
    if (!argCount(p, at, args, 1, 1))
        return p.errorExpr(at);
    if (!args[0]->type->isClass() && args[0]->type->kind != TKind::Nil) {
        typeError(p, *args[0]);
        return p.errorExpr(at);
    }
    return call(p, at, p.types().booleanType(), [](Runtime &rt, const BuiltinCall &c) {
        const Value v = c.args[0]->eval(rt);
        if (!v.ref)
            return Value::ofBool(!isNilObject(v)); // TObject(5) is assigned, as in Delphi
        // A freed object's data stays in memory while values still refer to it, so the flag has to
        // be checked as well as the reference.
        return Value::ofBool(!static_cast<ObjectData *>(v.ref.get())->freed);
    }, std::move(args));
}

ExprPtr parseRaiseException(Parser &p, const Token &at)
{
    auto args = p.parseArguments();
    if (!argCount(p, at, args, 1, 2))
        return p.errorExpr(at);
    if (args.size() == 2) {
        // In the two-argument form the first one only has to be ordinal. It is then removed, so it
        // is never evaluated and the message is args[0] in both forms.
        if (!args[0]->type->isOrdinal()) {
            typeError(p, *args[0]);
            return p.errorExpr(at);
        }
        args.erase(args.begin());
    }
    args[0] = p.coerce(std::move(args[0]), p.types().stringType());
    // The return type is spelled out because the body has no return statement; it would be deduced
    // as void and not fit Fn.
    return call(p, at, p.types().voidType(), [](Runtime &rt, const BuiltinCall &c) -> Value {
        rt.fail(c, c.args[0]->eval(rt).s);
    }, std::move(args));
}

// ---- sets ----

ExprPtr parseIncludeExclude(Parser &p, const Token &at, bool include)
{
    auto args = p.parseArguments();
    if (!argCount(p, at, args, 2, 2))
        return p.errorExpr(at);
    p.requireLValue(*args[0]);
    const Type *t = args[0]->type;
    if (t->kind != TKind::Set) {
        typeError(p, *args[0]);
        return p.errorExpr(at);
    }
    // A set type without an element type has nothing to convert to, so there the element only has
    // to be ordinal.
    if (t->elem)
        args[1] = p.coerce(std::move(args[1]), t->elem);
    else if (!args[1]->type->isOrdinal())
        typeError(p, *args[1]);
    auto fn = include ? BuiltinCall::Fn([](Runtime &rt, const BuiltinCall &c) {
        const qint64 e = c.args[1]->eval(rt).i;
        // The bitset has 256 positions, so the range is checked before the element is used as an
        // index.
        if (e < 0 || e > 255)
            rt.fail(c, QStringLiteral("Mengenelement %1 liegt außerhalb von 0..255").arg(e), "ERangeError");
        std::shared_ptr<HeapData> keep;
        Value *set = c.args[0]->address(rt, &keep);
        // Set values are shared between variables: a change makes a new one.
        auto bits = set->ref ? static_cast<SetData *>(set->ref.get())->bits : std::bitset<256>();
        bits.set(size_t(e));
        set->kind = VKind::Set;
        set->ref = makeSet(bits);
        return Value();
    })
                      : BuiltinCall::Fn([](Runtime &rt, const BuiltinCall &c) {
        const qint64 e = c.args[1]->eval(rt).i;
        std::shared_ptr<HeapData> keep;
        Value *set = c.args[0]->address(rt, &keep);
        // An element outside 0..255 cannot be in a set, and a null `ref` is the empty set. Either
        // way there is nothing to remove, so unlike Include this does not fail.
        if (e < 0 || e > 255 || !set->ref)
            return Value();
        // Works on a copy of the bits, as Include does, so other variables holding the same set
        // keep the element.
        auto bits = static_cast<SetData *>(set->ref.get())->bits;
        bits.reset(size_t(e));
        set->ref = makeSet(bits);
        return Value();
    });
    return call(p, at, p.types().voidType(), fn, std::move(args));
}

ExprPtr parseInclude(Parser &p, const Token &at) { return parseIncludeExclude(p, at, true); }
ExprPtr parseExclude(Parser &p, const Token &at) { return parseIncludeExclude(p, at, false); }

// ---- numbers that depend on the argument's type ----

// IntToHex shows an Integer in 32 bits and an Int64 in 64 ("FFFFFFFF" for -1).
ExprPtr parseIntToHex(Parser &p, const Token &at)
{
    auto args = p.parseArguments();
    if (!argCount(p, at, args, 1, 2))
        return p.errorExpr(at);
    // A Variant has no integer width of its own, so it is converted to Int64.
    if (args[0]->type->kind == TKind::Variant)
        args[0] = p.coerce(std::move(args[0]), p.types().int64Type());
    if (args[0]->type->kind != TKind::Integer) {
        typeError(p, *args[0]);
        return p.errorExpr(at);
    }
    if (args.size() == 1)
        args.push_back(p.literal(at, Value::ofInt(0), p.types().integerType()));
    else
        args[1] = p.coerce(std::move(args[1]), p.types().integerType());
    auto c = call(p, at, p.types().stringType(), [](Runtime &rt, const BuiltinCall &c) {
        qint64 v = c.args[0]->eval(rt).i;
        const qint64 digits = c.args[1]->eval(rt).i;
        // Integers are held sign-extended in 64 bits. Going through quint32 clears the upper half:
        // -1 becomes 4294967295, which is eight hex digits instead of sixteen.
        if (c.args[0]->type->bits <= 32)
            v = qint64(quint32(v));
        // Clamping before the cast keeps a huge or negative digit count from being cut to an
        // arbitrary int.
        return Value::ofStr(intToHex(v, int(std::clamp<qint64>(digits, 0, 64))));
    }, std::move(args));
    c->pure = c->args[0]->isConstant() && c->args[1]->isConstant();
    return p.fold(std::move(c));
}

// Random gives a Double in [0, 1); Random(N) an Integer in 0..N-1.
ExprPtr parseRandom(Parser &p, const Token &at)
{
    // Neither form is marked pure, although Random(6) has a constant argument: folding it would
    // fix a single number for every evaluation.
    auto args = p.parseArguments();
    if (!argCount(p, at, args, 0, 1))
        return p.errorExpr(at);
    if (args.empty())
        return call(p, at, p.types().floatType(), [](Runtime &rt, const BuiltinCall &) {
            return Value::ofFloat(std::uniform_real_distribution<double>(0.0, 1.0)(rt.random));
        }, {});
    args[0] = p.coerce(std::move(args[0]), p.types().int64Type());
    return call(p, at, p.types().integerType(), [](Runtime &rt, const BuiltinCall &c) {
        const qint64 range = c.args[0]->eval(rt).i;
        // The distribution needs a lower bound not above its upper one, so 0 and negative ranges
        // are caught here. Random(1) can only be 0 and does not advance the generator.
        if (range <= 1)
            return Value::ofInt(0);
        return Value::ofInt(std::uniform_int_distribution<qint64>(0, range - 1)(rt.random));
    }, std::move(args));
}

} // namespace

// The table is built on the first call and kept. A new built-in needs an entry here, with its key
// in lower case, because the look-up compares exactly.
static const QHash<QString, BuiltinParser> &builtins()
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
        {QStringLiteral("include"), parseInclude},  {QStringLiteral("exclude"), parseExclude},
        {QStringLiteral("inttohex"), parseIntToHex}, {QStringLiteral("random"), parseRandom},
    };
    return table;
}

// Gives null for an unknown name, which the caller has to check before calling the result.
BuiltinParser findBuiltin(const QString &lower)
{
    return builtins().value(lower, nullptr);
}

} // namespace zvpascal
