// Expressions: precedence, operand checks, conversions and constant folding.
#include "parser.h"

namespace zvpascal {

namespace {
// Limits the depth of the finished tree, which evaluation descends recursively. A chain such as a
// + b + c gets one level deeper with each operator although parseSimpleExpression merely loops, so
// the nesting limit below does not catch it.
constexpr int kMaxExpressionHeight = 400;
// Limits the recursion of the parser itself, through parentheses, brackets, arguments and chained
// prefix operators. parseExpression and the prefix branch of parseFactor count on the same
// m_exprDepth.
constexpr int kMaxExpressionDepth = 150;

template<class T>
std::unique_ptr<T> node(const Token &at, const Type *type)
{
    auto n = std::make_unique<T>();
    n->row = at.row;
    n->col = at.col;
    n->type = type;
    return n;
}

} // namespace

// Call this while the caller still owns the children, before they are moved into the node, since
// it reads them through plain pointers. Null children are skipped. With heights 3 and 5 the node
// gets 6; it is pure when its children are all constants, which is what lets fold evaluate it.
void Parser::checkHeight(Expr &e, std::initializer_list<const Expr *> children)
{
    int h = 0;
    bool allConst = true;
    for (const Expr *c : children) {
        if (!c)
            continue;
        h = std::max(h, c->height);
        allConst = allConst && c->isConstant();
    }
    e.height = h + 1;
    e.pure = allConst && children.size() > 0;
    if (e.height > kMaxExpressionHeight)
        syntaxError(Token{Tok::Symbol, {}, {}, 0, 0, e.row, e.col}, QStringLiteral("Ausdruck ist zu komplex"));
}

// Stands in for an expression that has already been reported. Its Error type makes coerce,
// makeBinary and makeCompare return without another message, so one mistake does not set off a
// chain of them.
ExprPtr Parser::errorExpr(const Token &at)
{
    return literal(at, Value(), types().errorType());
}

ExprPtr Parser::literal(const Token &at, Value v, const Type *t)
{
    auto l = node<Literal>(at, t);
    l->value = std::move(v);
    return l;
}

// Folding works from the bottom up: in 2 + 3 * 4 parseTerm first yields the literal 12, then
// parseSimpleExpression yields 14. The new literal does not inherit the height of the tree it
// replaces, so long constant chains stay flat.
ExprPtr Parser::fold(ExprPtr e)
{
    if (!e->pure || e->isConstant() || e->type->kind == TKind::Error)
        return e;
    Runtime rt(nullptr, nullptr, RunLimits{});
    try {
        auto l = std::make_unique<Literal>();
        l->row = e->row;
        l->col = e->col;
        l->type = e->type;
        l->value = e->eval(rt);
        return l;
    } catch (const ScriptError &err) {
        // A failure during evaluation becomes a script error at the position of the expression,
        // reported while parsing even if that code would never run.
        error(*e, err.text);
        return errorExpr(Token{Tok::Symbol, {}, {}, 0, 0, e->row, e->col});
    }
}

void Parser::requireLValue(const Expr &e)
{
    if (!e.isLValue() && e.type->kind != TKind::Error)
        error(e, QStringLiteral("Variable erwartet"));
}

// Makes an expression fit a wanted type: it returns it as it is, wraps it in a conversion node, or
// rebuilds a bracket list as an array. Order matters: lists come before isAssignable, which sees
// types alone, and the conversions after it may rely on the pair being allowed.
ExprPtr Parser::coerce(ExprPtr e, const Type *to)
{
    const Type *from = e->type;
    if (to->kind == TKind::Error || from->kind == TKind::Error)
        return e;
    if (to->kind == TKind::ArrayOfConst) {
        // A list like [3, 3, 1] was parsed as a set because its items share an ordinal type. Here
        // the items are moved over one by one, so order and duplicates survive: three arguments,
        // not the set of 1 and 3. The nesting does not change, so the height is kept.
        if (auto *set = dynamic_cast<SetLiteral *>(e.get())) {
            auto arr = node<ArrayOfConstLiteral>(Token{Tok::Symbol, {}, {}, 0, 0, e->row, e->col}, to);
            for (auto &[lo, hi] : set->ranges) {
                if (hi)
                    error(*hi, QStringLiteral("Bereiche sind in einer Argumentliste nicht erlaubt"));
                arr->items.push_back(std::move(lo));
            }
            arr->height = e->height;
            return arr;
        }
        if (from->kind == TKind::ArrayOfConst)
            return e;
    }
    const Token here{Tok::Symbol, {}, {}, 0, 0, e->row, e->col};
    if (to->kind == TKind::DynArray) { // an open array argument: [a, b] or a static array
        if (auto *set = dynamic_cast<SetLiteral *>(e.get())) {
            auto arr = node<OpenArrayLiteral>(here, to);
            for (auto &[lo, hi] : set->ranges) {
                if (hi)
                    error(*hi, QStringLiteral("Bereiche sind in einer Argumentliste nicht erlaubt"));
                arr->items.push_back(coerce(std::move(lo), to->elem));
            }
            arr->height = e->height;
            return arr;
        }
        // Lists with mixed item types arrive in this form. For an array of strings, ['a', 'bc'] is
        // a Char and a String; coerce turns the first into a String through CharToString.
        if (auto *list = dynamic_cast<ArrayOfConstLiteral *>(e.get())) {
            auto arr = node<OpenArrayLiteral>(here, to);
            for (auto &item : list->items)
                arr->items.push_back(coerce(std::move(item), to->elem));
            arr->height = e->height;
            return arr;
        }
        // A static array is passed whole, with no node for its items, so its element type must
        // already match: nothing here could convert the elements one by one.
        if (from->kind == TKind::StaticArray && isSameType(to->elem, from->elem)) {
            auto arr = node<OpenArrayLiteral>(here, to);
            checkHeight(*arr, {e.get()});
            arr->array = std::move(e);
            return arr;
        }
    }
    if (!isAssignable(to, from)) {
        error(*e, QStringLiteral("Inkompatible Typen: '%1' erwartet, aber '%2' gefunden").arg(typeName(to), typeName(from)));
        return errorExpr(here);
    }
    if (to->kind == TKind::Variant && from->kind != TKind::Variant) {
        auto c = node<ToVariant>(here, to);
        checkHeight(*c, {e.get()});
        c->operand = std::move(e);
        return fold(std::move(c));
    }
    // What the Variant holds decides the outcome of this conversion, so it is left to run time and
    // not folded.
    if (from->kind == TKind::Variant && to->kind != TKind::Variant) {
        auto c = node<FromVariant>(here, to);
        checkHeight(*c, {e.get()});
        c->operand = std::move(e);
        return c;
    }
    // An integer is wrapped unless its whole range fits the target. From 0..255 to -32768..32767
    // needs no node; the other way round does, as 300 or -1 would not fit. A 64-bit target takes
    // any integer type without a node, and a 64-bit source is always wrapped for a smaller target.
    if (to->kind == TKind::Integer && from->kind == TKind::Integer && to->bits < 64
        && !(from->bits < 64 && from->low >= to->low && from->high <= to->high)) {
        auto c = node<IntWrap>(here, to);
        checkHeight(*c, {e.get()});
        c->operand = std::move(e);
        return fold(std::move(c));
    }
    if (to->kind == TKind::Float && from->kind == TKind::Integer) {
        auto c = node<ToFloat>(Token{Tok::Symbol, {}, {}, 0, 0, e->row, e->col}, to);
        checkHeight(*c, {e.get()});
        c->operand = std::move(e);
        return fold(std::move(c));
    }
    if (to->kind == TKind::String && from->kind == TKind::Char) {
        auto c = node<CharToString>(Token{Tok::Symbol, {}, {}, 0, 0, e->row, e->col}, to);
        checkHeight(*c, {e.get()});
        c->operand = std::move(e);
        return fold(std::move(c));
    }
    if (to->kind == TKind::DynArray && from->kind == TKind::Set) // the empty []
        return literal(Token{Tok::Symbol, {}, {}, 0, 0, e->row, e->col}, defaultValue(to), to);
    if (to->kind == TKind::Set) {
        // The type is changed in place, with no conversion node, and before fold, which copies it
        // to the literal. This lets a literal [] take on the element type of the set it is used
        // for.
        if (from != to)
            e->type = to;
        return fold(std::move(e));
    }
    return e;
}

// Lowest of the precedence levels: it compares two simple expressions, which are made of terms,
// which are made of factors. At most one comparison is taken, so in x > 0 and y > 0 the right side
// becomes 0 and y, and the second > is left to the caller; such a script needs parentheses around
// its comparisons.
ExprPtr Parser::parseExpression()
{
    const NestingGuard guard(*this, m_exprDepth, kMaxExpressionDepth);

    ExprPtr l = parseSimpleExpression();
    static const std::pair<const char *, Op> relops[] = {
        {"=", Op::Eq}, {"<>", Op::Ne}, {"<", Op::Lt}, {">", Op::Gt}, {"<=", Op::Le}, {">=", Op::Ge}};
    for (const auto &[sym, op] : relops) {
        if (cur().isSymbol(sym)) {
            const Token at = cur();
            next();
            return makeCompare(at, op, std::move(l), parseSimpleExpression());
        }
    }
    if (cur().isKeyword("in")) {
        const Token at = cur();
        next();
        return makeCompare(at, Op::In, std::move(l), parseSimpleExpression());
    }
    return l;
}

// Looping instead of recursing makes the operators left-associative: 10 - 3 - 2 becomes (10 - 3) -
// 2 = 5, not 9. The right side is a whole term, so a * or an "and" behind it binds first.
ExprPtr Parser::parseSimpleExpression()
{
    ExprPtr l = parseTerm();
    for (;;) {
        const Token at = cur();
        Op op;
        if (at.isSymbol("+"))
            op = Op::Add;
        else if (at.isSymbol("-"))
            op = Op::Sub;
        else if (at.isKeyword("or"))
            op = Op::Or;
        else if (at.isKeyword("xor"))
            op = Op::Xor;
        else
            return l;
        next();
        l = makeBinary(at, op, std::move(l), parseTerm());
    }
}

// The keyword "and" sits on the level of * and "or" on that of +, so a or b and c means a or (b
// and c). Operators of this level group from the left: 100 div 10 div 5 is 2.
ExprPtr Parser::parseTerm()
{
    ExprPtr l = parseFactor();
    for (;;) {
        const Token at = cur();
        Op op;
        if (at.isSymbol("*"))
            op = Op::Mul;
        else if (at.isSymbol("/"))
            op = Op::Div;
        else if (at.isKeyword("div"))
            op = Op::IntDiv;
        else if (at.isKeyword("mod"))
            op = Op::Mod;
        else if (at.isKeyword("and"))
            op = Op::And;
        else if (at.isKeyword("shl"))
            op = Op::Shl;
        else if (at.isKeyword("shr"))
            op = Op::Shr;
        else
            return l;
        next();
        l = makeBinary(at, op, std::move(l), parseFactor());
    }
}

ExprPtr Parser::parseFactor()
{
    const Token at = cur();
    switch (at.kind) {
    case Tok::Integer:
        next();
        // The type follows from the value: 2147483647 survives the round trip through 32 bits and
        // is an Integer, 2147483648 does not and is an Int64.
        return literal(at, Value::ofInt(at.intValue),
                       at.intValue == qint64(qint32(at.intValue)) ? types().integerType() : types().int64Type());
    case Tok::Float:
        next();
        return literal(at, Value::ofFloat(at.floatValue), types().floatType());
    case Tok::String:
        next();
        // A string of exactly one character is a Char; the empty string and longer ones are
        // Strings. Where a String is wanted, coerce converts the Char.
        if (at.text.size() == 1)
            return literal(at, Value::ofChar(at.text.at(0).unicode()), types().charType());
        return literal(at, Value::ofStr(at.text), types().stringType());
    case Tok::Identifier:
        return parseDesignator();
    default: break;
    }
    if (accept(Tok::Keyword, "nil")) {
        Value v;
        v.kind = VKind::Object;
        return literal(at, v, types().nilType());
    }
    if (accept(Tok::Symbol, "(")) {
        ExprPtr e = parseExpression();
        expectSymbol(")");
        return parseSelectors(std::move(e));
    }
    if (cur().isSymbol("["))
        return parseBracketList();
    if (at.isKeyword("not") || at.isSymbol("-") || at.isSymbol("+")) {
        // Prefix operators recurse into parseFactor without passing parseExpression, so a run such
        // as - - - x needs its own guard. They bind tighter than the binary ones: not a = b means
        // (not a) = b.
        const NestingGuard guard(*this, m_exprDepth, kMaxExpressionDepth);
        next();
        ExprPtr operand = parseFactor();
        const Type *t = operand->type;
        if (t->kind == TKind::Error)
            return operand;
        if (at.isSymbol("+")) {
            if (!t->isNumeric())
                error(at, QStringLiteral("Operator nicht auf den Typ '%1' anwendbar").arg(typeName(t)));
            return operand;
        }
        const bool isNot = at.isKeyword("not");
        const bool ok = t->kind == TKind::Variant
                        || (isNot ? (t->kind == TKind::Boolean || t->kind == TKind::Integer) : t->isNumeric());
        if (!ok) {
            error(at, QStringLiteral("Operator nicht auf den Typ '%1' anwendbar").arg(typeName(t)));
            return errorExpr(at);
        }
        // A narrow operand gets an Integer result: negating 200 from a type with the range 0..255
        // gives -200, which that type could not hold.
        const Type *rt = t->kind == TKind::Integer && t->bits < 32 ? types().integerType() : t;
        // A Variant gets a binary node instead of a Unary one: -v is built as 0 - v, and not v as
        // -1 xor v, which flips the bits of an integer, so 5 gives -6.
        if (t->kind == TKind::Variant) {
            auto zero = literal(at, Value::ofInt(0), types().variantType());
            auto v = node<VariantBinary>(at, t);
            v->op = isNot ? Op::Xor : Op::Sub;
            if (isNot) {
                v->l = literal(at, Value::ofInt(-1), t);
                v->r = std::move(operand);
            } else {
                v->l = std::move(zero);
                v->r = std::move(operand);
            }
            v->height = v->r->height + 1;
            return v;
        }
        auto u = node<Unary>(at, rt);
        u->op = isNot ? Op::Not : Op::Neg;
        checkHeight(*u, {operand.get()});
        u->operand = std::move(operand);
        return fold(std::move(u));
    }
    syntaxError(at, QStringLiteral("Ausdruck erwartet, aber %1 gefunden").arg(describe(at)));
}

// The parser does not know here whether a set or an argument list is wanted, so the items decide:
// ordinals of one type, as in [1, 2], give a SetLiteral, which coerce can still turn into an
// array, while [1, 'abc'] gives an ArrayOfConstLiteral.
ExprPtr Parser::parseBracketList()
{
    const Token at = cur();
    next();
    std::vector<std::pair<ExprPtr, ExprPtr>> items;
    bool allOrdinal = true;
    bool ranges = false;
    const Type *elem = nullptr;
    if (!cur().isSymbol("]")) {
        do {
            ExprPtr lo = parseExpression();
            ExprPtr hi;
            if (accept(Tok::Symbol, "..")) {
                hi = parseExpression();
                ranges = true;
            }
            for (const Expr *e : {lo.get(), hi.get()}) {
                if (!e)
                    continue;
                if (!e->type->isOrdinal() && e->type->kind != TKind::Error)
                    allOrdinal = false;
                else if (elem && e->type->kind != TKind::Error && !isSameType(elem, e->type))
                    allOrdinal = false;
                else if (!elem && e->type->kind != TKind::Error)
                    elem = e->type;
            }
            items.emplace_back(std::move(lo), std::move(hi));
        } while (accept(Tok::Symbol, ","));
    }
    expectSymbol("]");
    int h = 0;
    for (const auto &[lo, hi] : items)
        h = std::max({h, lo->height, hi ? hi->height : 0});
    if (!allOrdinal) {
        if (ranges)
            error(at, QStringLiteral("Mengenelemente müssen denselben ordinalen Typ haben"));
        auto arr = node<ArrayOfConstLiteral>(at, types().arrayOfConstType());
        for (auto &[lo, hi] : items)
            arr->items.push_back(std::move(lo));
        arr->height = h + 1;
        return arr;
    }
    Type *t = types().create(TKind::Set, elem ? QStringLiteral("set of ") + elem->name : QStringLiteral("[]"));
    t->elem = elem;
    auto set = node<SetLiteral>(at, t);
    // Purity is worked out by hand because [] must count as constant, whereas checkHeight denies
    // it to a node without children.
    bool allConst = true;
    for (const auto &[lo, hi] : items)
        allConst = allConst && lo->isConstant() && (!hi || hi->isConstant());
    set->ranges = std::move(items);
    set->height = h + 1;
    if (set->height > kMaxExpressionHeight)
        syntaxError(at, QStringLiteral("Ausdruck ist zu komplex"));
    set->pure = allConst; // folded where it is used as a set; an argument list needs its items
    return set;
}

ExprPtr Parser::toSet(ExprPtr e)
{
    if (e->type->kind != TKind::Set && e->type->kind != TKind::Error) {
        error(*e, QStringLiteral("Menge erwartet, aber '%1' gefunden").arg(typeName(e->type)));
        return errorExpr(Token{Tok::Symbol, {}, {}, 0, 0, e->row, e->col});
    }
    return e;
}

// Checks run from special to general: operands in error, then Variants, then the static types. a
// and b stay usable after l and r are moved, because they point to types and not into the
// operands.
ExprPtr Parser::makeBinary(const Token &at, Op op, ExprPtr l, ExprPtr r)
{
    const Type *a = l->type, *b = r->type;
    if (a->kind == TKind::Error || b->kind == TKind::Error)
        return errorExpr(at);
    if (a->kind == TKind::Variant || b->kind == TKind::Variant) {
        // A typed String joined with a Variant is text, whatever the Variant holds.
        if (op == Op::Add && (a->isStringLike() || b->isStringLike())) {
            l = coerce(std::move(l), types().stringType());
            r = coerce(std::move(r), types().stringType());
            auto n = node<Concat>(at, types().stringType());
            checkHeight(*n, {l.get(), r.get()});
            n->l = std::move(l);
            n->r = std::move(r);
            return n;
        }
        if (op == Op::Shl || op == Op::Shr) {
            error(at, QStringLiteral("Operator nicht auf die Typen '%1' und '%2' anwendbar").arg(typeName(a), typeName(b)));
            return errorExpr(at);
        }
        l = coerce(std::move(l), types().variantType());
        r = coerce(std::move(r), types().variantType());
        auto n = node<VariantBinary>(at, types().variantType());
        n->op = op;
        checkHeight(*n, {l.get(), r.get()});
        n->l = std::move(l);
        n->r = std::move(r);
        return n;
    }
    const bool ints = a->kind == TKind::Integer && b->kind == TKind::Integer;
    const bool nums = a->isNumeric() && b->isNumeric();
    // Int64 when either side is; Cardinal when both are unsigned and one is
    // 32 bits; Int64 when a 32-bit unsigned meets a signed; Integer otherwise.
    const Type *intType = types().integerType();
    if (ints) {
        // A Cardinal with an Integer goes to Int64, since neither 3000000000 nor -1 fits the type
        // of the other. A Cardinal with an unsigned 16-bit type stays Cardinal, and two 16-bit
        // types give Integer.
        const bool wide = a->bits == 64 || b->bits == 64;
        const bool u32 = (a->bits == 32 && a->isUnsigned) || (b->bits == 32 && b->isUnsigned);
        if (wide || (u32 && !(a->isUnsigned && b->isUnsigned)))
            intType = types().int64Type();
        else if (u32)
            intType = types().cardinalType();
    }
    const bool bools = a->kind == TKind::Boolean && b->kind == TKind::Boolean;
    const bool sets = a->kind == TKind::Set && b->kind == TKind::Set;
    // l and r are captured by reference, so a fold in a case below is seen here. The order is
    // fixed: checkHeight needs the operands before the moves, and fold evaluates the node, so op
    // and both operands must be set by then.
    auto finish = [&](auto n) -> ExprPtr {
        checkHeight(*n, {l.get(), r.get()});
        n->l = std::move(l);
        n->r = std::move(r);
        return fold(std::move(n));
    };
    auto withOp = [&](auto n) -> ExprPtr {
        n->op = op;
        return finish(std::move(n));
    };
    switch (op) {
    case Op::Add:
        if (a->isStringLike() && b->isStringLike())
            return finish(node<Concat>(at, types().stringType()));
        [[fallthrough]];
    case Op::Sub:
    case Op::Mul:
        if (ints)
            return withOp(node<IntBinary>(at, intType));
        // A date type outlives this arithmetic: date + 1 and 1 + date are both dates. If both
        // sides are dates, the left type wins, for a difference too.
        if (nums)
            return withOp(node<FloatBinary>(at, a->isDateTime ? a : b->isDateTime ? b : types().floatType()));
        if (sets) {
            // parseBracketList leaves set literals unfolded, so constant ones are evaluated here
            // before checkHeight looks at them. The result takes the operand type that has an
            // element type: [] + [1] is a set like [1].
            l = fold(std::move(l));
            r = fold(std::move(r));
            return withOp(node<SetBinary>(at, a->elem ? a : b));
        }
        break;
    // The slash gives a float even for two integers: 7 / 2 is 3.5, while 7 div 2 stays among the
    // integers and gives 3.
    case Op::Div:
        if (nums)
            return withOp(node<FloatBinary>(at, types().floatType()));
        break;
    case Op::IntDiv: case Op::Mod: case Op::Shl: case Op::Shr:
        if (ints)
            return withOp(node<IntBinary>(at, intType));
        break;
    case Op::And: case Op::Or: case Op::Xor:
        if (bools)
            return withOp(node<BoolBinary>(at, types().booleanType()));
        if (ints)
            return withOp(node<IntBinary>(at, intType));
        break;
    default: break;
    }
    error(at, QStringLiteral("Operator nicht auf die Typen '%1' und '%2' anwendbar").arg(typeName(a), typeName(b)));
    return errorExpr(at);
}

ExprPtr Parser::makeCompare(const Token &at, Op op, ExprPtr l, ExprPtr r)
{
    const Type *a = l->type, *b = r->type;
    if (a->kind == TKind::Error || b->kind == TKind::Error)
        return errorExpr(at);
    const Type *boolean = types().booleanType();
    if (op == Op::In) {
        if (!a->isOrdinal() || b->kind != TKind::Set) {
            error(at, QStringLiteral("Operator 'in' nicht auf die Typen '%1' und '%2' anwendbar").arg(typeName(a), typeName(b)));
            return errorExpr(at);
        }
        // The empty set accepts any ordinal. Otherwise types of the same kind may differ, such as
        // two integer widths, but two different enums may not. After the message the node is still
        // built, so the surrounding condition keeps a Boolean type.
        if (b->elem && !isSameType(a, b->elem) && !(a->kind == b->elem->kind && a->kind != TKind::Enum))
            error(at, QStringLiteral("Inkompatible Typen: '%1' und '%2'").arg(typeName(a), typeName(b)));
        r = fold(std::move(r));
        auto n = node<InSet>(at, boolean);
        checkHeight(*n, {l.get(), r.get()});
        n->element = std::move(l);
        n->set = std::move(r);
        return fold(std::move(n));
    }
    if (a->kind == TKind::Variant || b->kind == TKind::Variant) {
        l = coerce(std::move(l), types().variantType());
        r = coerce(std::move(r), types().variantType());
        auto n = node<VariantBinary>(at, boolean);
        n->op = op;
        checkHeight(*n, {l.get(), r.get()});
        n->l = std::move(l);
        n->r = std::move(r);
        return n;
    }
    // The order decides for types that fit several branches: two integers of the same type are
    // compared as ordinals before the numeric branch could compare them as floats, which cannot
    // tell 9007199254740993 from 9007199254740992. Sets have no < and >, and objects have just =
    // and <>.
    CompareKind kind;
    if (a->isOrdinal() && b->isOrdinal() && isSameType(a, b))
        kind = CompareKind::Ordinal;
    else if (a->isNumeric() && b->isNumeric())
        kind = CompareKind::Float;
    else if (a->isStringLike() && b->isStringLike())
        kind = CompareKind::String;
    else if (a->kind == TKind::Set && b->kind == TKind::Set && op != Op::Lt && op != Op::Gt)
        kind = CompareKind::Set;
    else if ((a->isClass() || a->kind == TKind::Nil) && (b->isClass() || b->kind == TKind::Nil)
             && (op == Op::Eq || op == Op::Ne))
        kind = CompareKind::Reference;
    else {
        error(at, QStringLiteral("Inkompatible Typen: '%1' und '%2'").arg(typeName(a), typeName(b)));
        return errorExpr(at);
    }
    auto n = node<Compare>(at, boolean);
    n->op = op;
    n->kind = kind;
    checkHeight(*n, {l.get(), r.get()});
    n->l = std::move(l);
    n->r = std::move(r);
    return fold(std::move(n));
}

// Foo and Foo() both give an empty list. Error paths call this too, to consume the arguments of a
// name they could not resolve.
std::vector<ExprPtr> Parser::parseArguments()
{
    std::vector<ExprPtr> args;
    if (!accept(Tok::Symbol, "("))
        return args;
    if (accept(Tok::Symbol, ")"))
        return args;
    do {
        args.push_back(parseExpression());
    } while (accept(Tok::Symbol, ","));
    expectSymbol(")");
    return args;
}

// Arguments are parsed before they are counted, so the input stands behind the call even when the
// count is wrong. On success args holds exactly one expression per parameter.
ExprPtr Parser::parseRoutineCall(const Token &at, Routine *r)
{
    std::vector<ExprPtr> args = parseArguments();
    auto call = node<RoutineCall>(at, r->resultType ? r->resultType : types().voidType());
    call->routine = r;
    if (args.size() > r->params.size()) {
        error(at, QStringLiteral("Zu viele Parameter für '%1'").arg(r->name));
        return errorExpr(at);
    }
    int h = 0;
    for (size_t i = 0; i < r->params.size(); ++i) {
        const Param &p = r->params[i];
        if (i >= args.size()) {
            if (!p.defaultValue) {
                error(at, QStringLiteral("Zu wenige Parameter für '%1'").arg(r->name));
                return errorExpr(at);
            }
            // Copies the default, since the parameter keeps its own for the next call. The cast
            // relies on defaults being stored as Literal nodes. With three parameters, the last
            // one defaulted, two arguments leave i = 2 to be filled here.
            auto def = std::make_unique<Literal>(static_cast<const Literal &>(*p.defaultValue));
            args.push_back(std::move(def));
            continue;
        }
        // A var parameter gets the variable itself, so the type must match: a conversion node
        // would hand over a temporary value instead.
        if (p.mode == ParamMode::Var) {
            requireLValue(*args[i]);
            if (!isSameType(p.type, args[i]->type))
                error(*args[i], QStringLiteral("Inkompatible Typen: '%1' erwartet, aber '%2' gefunden")
                                    .arg(typeName(p.type), typeName(args[i]->type)));
        } else {
            args[i] = coerce(std::move(args[i]), p.type);
        }
        h = std::max(h, args[i]->height);
    }
    call->height = h + 1;
    call->args = std::move(args);
    return call;
}

// A name is looked up in the open "with" objects first, then among the script's symbols, then
// among the built-ins, so a script's own declaration hides a built-in of that name.
ExprPtr Parser::parseDesignator()
{
    const Token at = cur();
    if (at.kind != Tok::Identifier)
        syntaxError(at, QStringLiteral("Bezeichner erwartet, aber %1 gefunden").arg(describe(at)));
    next();
    if (!m_with.empty()) {
        if (ExprPtr member = withMember(at))
            return parseSelectors(std::move(member));
    }
    Symbol *s = lookup(at.lower);
    if (!s) {
        if (BuiltinParser bp = findBuiltin(at.lower))
            return parseSelectors(bp(*this, at));
        error(at, QStringLiteral("Unbekannter Bezeichner '%1'").arg(at.text));
        parseArguments();
        return errorExpr(at);
    }
    ExprPtr e;
    switch (s->kind) {
    case SymKind::Var:
        s->used = true;
        if (s->varParam) {
            auto v = node<VarParamRef>(at, s->type);
            v->level = s->level;
            v->index = s->slot;
            e = std::move(v);
        } else {
            auto v = node<VarRef>(at, s->type);
            v->level = s->level;
            v->slot = s->slot;
            e = std::move(v);
        }
        break;
    case SymKind::Const:
        // A constant leaves no reference: its value is copied in as a literal, so expressions that
        // use it can be folded.
        e = literal(at, s->constValue, s->type);
        break;
    case SymKind::Routine:
        e = parseRoutineCall(at, s->routine);
        break;
    case SymKind::Type: {
        const Type *t = s->type;
        if (t->isClass() && t->kind != TKind::Object && accept(Tok::Symbol, ".")) {
            e = parseConstructor(*this, t, at);
            break;
        }
        if (t->isClass() && accept(Tok::Symbol, "(")) { // TStringList(Objects[I]): checked when it runs
            ExprPtr arg = parseExpression();
            expectSymbol(")");
            if (arg->type->isOrdinal()) {
                // TObject(N): a number kept where an object goes (a string
                // list's Objects as counters); Integer(...) gives it back.
                std::vector<ExprPtr> args;
                args.push_back(std::move(arg));
                auto c = node<BuiltinCall>(at, t);
                c->height = args[0]->height + 1;
                c->args = std::move(args);
                c->fn = [](Runtime &rt, const BuiltinCall &c) { return numberAsObject(c.args[0]->eval(rt).i); };
                e = std::move(c);
                break;
            }
            if (!arg->type->isClass() && arg->type->kind != TKind::Nil && arg->type->kind != TKind::Error) {
                error(*arg, QStringLiteral("Ungültige Typumwandlung von '%1' nach '%2'").arg(typeName(arg->type), t->name));
                return errorExpr(at);
            }
            std::vector<ExprPtr> args;
            args.push_back(std::move(arg));
            auto c = node<BuiltinCall>(at, t);
            c->height = args[0]->height + 1;
            c->args = std::move(args);
            c->fn = [](Runtime &rt, const BuiltinCall &c) {
                Value v = c.args[0]->eval(rt);
                if (!v.ref)
                    return v;
                const HeapData *data = v.ref.get();
                bool ok = true;
                switch (c.type->kind) {
                case TKind::StringList: ok = dynamic_cast<const StringListData *>(data) != nullptr; break;
                case TKind::Exception: {
                    const auto *ex = dynamic_cast<const ExceptionData *>(data);
                    // The real class is found by the name stored in the object. An exception whose
                    // class is not registered still passes, whereas a stream needs a known class
                    // that inherits from the target.
                    const Type *cls = ex && rt.types ? rt.types->classType(ex->cls.toLower()) : nullptr;
                    ok = ex && (!cls || cls->inheritsFrom(c.type));
                    break;
                }
                case TKind::Stream: {
                    const auto *obj = dynamic_cast<const ObjectData *>(data);
                    const Type *cls = obj && rt.types ? rt.types->classType(obj->className().toLower()) : nullptr;
                    ok = cls && cls->kind == TKind::Stream && cls->inheritsFrom(c.type);
                    break;
                }
                default: break;
                }
                if (!ok)
                    rt.fail(c, QStringLiteral("Ungültige Typumwandlung von '%1' nach '%2'")
                                   .arg(static_cast<const ObjectData *>(data)->className(), c.type->name),
                            "EInvalidCast");
                return v;
            };
            e = std::move(c);
            break;
        }
        if (accept(Tok::Symbol, "(")) {
            ExprPtr arg = parseExpression();
            expectSymbol(")");
            if (t->kind == TKind::Integer && (arg->type->isClass() || arg->type->kind == TKind::Nil)) {
                // Integer(Objects[I]): the number an object stands for.
                std::vector<ExprPtr> args;
                args.push_back(std::move(arg));
                auto c = node<BuiltinCall>(at, t);
                c->height = args[0]->height + 1;
                c->args = std::move(args);
                c->fn = [](Runtime &rt, const BuiltinCall &c) {
                    return Value::ofInt(c.type->wrap(objectNumber(c.args[0]->eval(rt))));
                };
                e = std::move(c);
                break;
            }
            // Between ordinals a cast does not ask whether the types are assignable. Other pairs
            // go through coerce, so they follow the rules of an assignment and give its error.
            if (t->isOrdinal() && arg->type->isOrdinal()) {
                auto c = node<OrdinalCast>(at, t);
                checkHeight(*c, {arg.get()});
                c->operand = std::move(arg);
                e = fold(std::move(c));
            } else {
                e = coerce(std::move(arg), t);
            }
            break;
        }
        error(at, QStringLiteral("Ausdruck erwartet, aber Typ '%1' gefunden").arg(at.text));
        return errorExpr(at);
    }
    }
    return parseSelectors(std::move(e));
}

// Wraps e in a new node per selector, so a[1].b ends as a field access around an index node. The
// two ways to write several indexes give the same tree: a[i, j] and a[i][j].
ExprPtr Parser::parseSelectors(ExprPtr e)
{
    for (;;) {
        const Token at = cur();
        if (accept(Tok::Symbol, "[")) {
            do {
                const Type *t = e->type;
                ExprPtr index = parseExpression();
                if (t->kind == TKind::Error) {
                    // In a do loop, continue jumps to the test, so the comma behind this index is
                    // still consumed. The index itself is parsed and dropped to keep the input in
                    // step.
                    continue;
                }
                if (t->kind == TKind::StringList) {
                    e = stringListDefaultIndex(*this, std::move(e), coerce(std::move(index), types().integerType()), at);
                    continue;
                }
                if (t->kind == TKind::String) {
                    auto n = node<IndexString>(at, types().charType());
                    n->index = coerce(std::move(index), types().integerType());
                    checkHeight(*n, {e.get(), n->index.get()});
                    n->base = std::move(e);
                    e = std::move(n);
                    continue;
                }
                if (t->kind == TKind::StaticArray || t->kind == TKind::DynArray || t->kind == TKind::ArrayOfConst) {
                    auto n = node<IndexArray>(at, t->kind == TKind::ArrayOfConst ? types().variantType() : t->elem);
                    // Static arrays may be indexed by any ordinal, and low carries the first
                    // index: with bounds 5..9, index 7 means the third element. The other arrays
                    // take an integer.
                    if (t->kind == TKind::StaticArray) {
                        if (!index->type->isOrdinal() && index->type->kind != TKind::Error)
                            error(*index, QStringLiteral("Ordinaler Index erwartet"));
                        n->low = t->low;
                    } else {
                        index = coerce(std::move(index), types().integerType());
                    }
                    n->index = std::move(index);
                    checkHeight(*n, {e.get(), n->index.get()});
                    n->base = std::move(e);
                    e = std::move(n);
                    continue;
                }
                error(at, QStringLiteral("Array-Typ erwartet, aber '%1' gefunden").arg(typeName(t)));
                e = errorExpr(at);
            } while (accept(Tok::Symbol, ","));
            expectSymbol("]");
            continue;
        }
        if (accept(Tok::Symbol, ".")) {
            const Token name = cur();
            if (name.kind != Tok::Identifier)
                syntaxError(name, QStringLiteral("Bezeichner erwartet, aber %1 gefunden").arg(describe(name)));
            next();
            const Type *t = e->type;
            if (t->kind == TKind::Error) {
                parseArguments();
                continue;
            }
            e = parseMember(std::move(e), at, name);
            continue;
        }
        return e;
    }
}

ExprPtr Parser::parseMember(ExprPtr e, const Token &dot, const Token &name)
{
    const Type *t = e->type;
    if (t->kind == TKind::Record) {
        // The field is resolved to its position now, so the node needs no name when the script
        // runs. A missing field gives a negative index.
        const int f = t->fieldIndex(name.lower);
        if (f < 0) {
            error(name, QStringLiteral("Unbekannter Bezeichner '%1'").arg(name.text));
            return errorExpr(name);
        }
        auto n = node<FieldAccess>(name, t->fields[size_t(f)].type);
        n->field = f;
        checkHeight(*n, {e.get()});
        n->base = std::move(e);
        return n;
    }
    if (t->isClass())
        return parseObjectMember(*this, std::move(e), name);
    error(dot, QStringLiteral("Record oder Objekt erwartet, aber '%1' gefunden").arg(typeName(t)));
    return errorExpr(dot);
}

// A name inside "with": a member of the innermost object that has it, or null.
ExprPtr Parser::withMember(const Token &at)
{
    // Runs from the last entry to the first, so an inner "with" hides an outer one. make() is
    // called for the match alone and must yield an expression of its own for each use, since
    // parseMember takes ownership of it.
    for (auto it = m_with.rbegin(); it != m_with.rend(); ++it) {
        const Type *t = it->type;
        const bool found = t->kind == TKind::Record ? t->fieldIndex(at.lower) >= 0 : hasObjectMember(t, at.lower);
        if (found)
            return parseMember(it->make(), at, at);
    }
    return nullptr;
}

} // namespace zvpascal
