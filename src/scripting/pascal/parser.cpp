// Declarations and statements. Names are resolved while parsing, as Pascal
// requires every name to be declared before its use.
#include "parser.h"

#include <QDir>

namespace zvpascal {

// Counts one level of nesting for as long as the guard lives and refuses the level above the
// limit. With limit 16 and a depth of 16, the count becomes 17 and the parse is aborted. A
// constructor that throws gets no destructor call, so the increment has to be taken back here
// before syntaxError() throws.
NestingGuard::NestingGuard(Parser &p, int &depth, int limit) : m_depth(depth)
{
    if (++m_depth > limit) {
        --m_depth;
        p.syntaxError(p.cur(), QStringLiteral("Zu tief verschachtelt"));
    }
}

namespace {
// Shared by parseType() and parseTypedConstant(), which count in the same m_typeDepth.
constexpr int kMaxTypeDepth = 32;
constexpr int kMaxRoutineDepth = 16;
// Each nested statement costs several C++ stack frames, so the limit bounds the recursion that a
// script can cause.
constexpr int kMaxStatementDepth = 200;
// Applied twice in parseType(): to each dimension alone and to the product of the dimensions
// written in one array type.
constexpr qint64 kMaxStaticArrayElements = 10'000'000;
constexpr size_t kMaxMessages = 100;
} // namespace

// Sets up everything a script may use before its own text is read. Order matters: the types come
// first because constants and native headers refer to them, and the script's tokens are loaded
// last because declareNative() uses the same token stream for its headers.
Parser::Parser(const QString &source, const std::vector<NativeRoutine> &natives)
    : m_program(std::make_unique<Program>())
{
    m_program->types = std::make_unique<TypeTable>();
    // Level -1 keeps the predeclared names below the program scope at level 0. As declare() looks
    // for duplicates in the innermost scope only, a script may reuse a predeclared name such as
    // maxint and hide it.
    pushScope(nullptr, -1); // the system scope: predeclared types, constants, natives
    for (const auto &[name, type] : types().builtinNames()) {
        Symbol *s = declare(Token(), SymKind::Type, name);
        s->type = type;
    }
    auto constant = [&](const char *name, Value v, const Type *t) {
        Symbol *s = declare(Token(), SymKind::Const, QLatin1String(name));
        s->constValue = std::move(v);
        s->type = t;
    };
    constant("true", Value::ofBool(true), types().booleanType());
    constant("false", Value::ofBool(false), types().booleanType());
    constant("maxint", Value::ofInt(2147483647), types().integerType());
    constant("erCustomError", Value::ofInt(0), types().integerType());
    // The two flags are constants of the set's element type, not of the set type itself, so that a
    // script can write them inside a set.
    const Type *flag = types().replaceFlagsType()->elem;
    constant("rfReplaceAll", Value::ofInt(0), flag);
    constant("rfIgnoreCase", Value::ofInt(1), flag);
    // The position in the list is the ordinal, so dupError gets 2. Reordering the names changes
    // their values.
    const char *const duplicates[] = {"dupIgnore", "dupAccept", "dupError"};
    for (int i = 0; i < 3; ++i)
        constant(duplicates[i], Value::ofInt(i), types().duplicatesType());
    // As above, the position is the ordinal: ffGeneral is 0 and ffCurrency is 4.
    const char *const floatFormats[] = {"ffGeneral", "ffExponent", "ffFixed", "ffNumber", "ffCurrency"};
    for (int i = 0; i < 5; ++i)
        constant(floatFormats[i], Value::ofInt(i), types().floatFormatType());
    // File modes of TFileStream; the share modes are accepted and have no effect.
    const std::pair<const char *, qint64> fileModes[] = {
        {"fmCreate", 0xFF00}, {"fmOpenRead", 0}, {"fmOpenWrite", 1}, {"fmOpenReadWrite", 2},
        {"fmShareCompat", 0}, {"fmShareExclusive", 0x10}, {"fmShareDenyWrite", 0x20},
        {"fmShareDenyRead", 0x30}, {"fmShareDenyNone", 0x40},
        {"soFromBeginning", 0}, {"soFromCurrent", 1}, {"soFromEnd", 2},
        {"soBeginning", 0}, {"soCurrent", 1}, {"soEnd", 2}};
    for (const auto &[name, value] : fileModes)
        constant(name, Value::ofInt(value), types().integerType());
    constant("sLineBreak", Value::ofStr(QStringLiteral("\r\n")), types().stringType());
    constant("PathDelim", Value::ofChar(QDir::separator().unicode()), types().charType());
    for (const NativeRoutine &n : natives)
        declareNative(n);
    // Replaces the token list that declareNative() put back after the last native. m_pos is still
    // where it stood before the natives were read.
    m_tokens = tokenize(source);
}

// Parses the script and hands over the messages and, if hasErrors() finds none, the program. Both
// are moved out of the parser, so an instance is good for one run. A SyntaxAbort needs no handling
// beyond stopping, as syntaxError() adds its message before it throws.
CompileResult Parser::run()
{
    CompileResult result;
    try {
        parseProgram();
    } catch (const SyntaxAbort &) {
    }
    // Messages are not added in source order: the hint for an unused variable comes when its scope
    // closes, long after the declaration. The stable sort keeps the reported order of messages
    // that share a position.
    std::stable_sort(m_messages.begin(), m_messages.end(), [](const ScriptMessage &a, const ScriptMessage &b) {
        return a.row != b.row ? a.row < b.row : a.col < b.col;
    });
    result.messages = std::move(m_messages);
    // Without this test a caller could get a half-built tree, for example one whose main block was
    // not reached before the abort.
    if (!hasErrors(result.messages))
        result.program = std::move(m_program);
    return result;
}

// ---- tokens and messages ---------------------------------------------------------

const Token &Parser::peekToken(int ahead) const
{
    // Looking past the end yields the last token instead of reading out of bounds. The list must
    // hold at least one token, because size() - 1 would wrap around for an empty one.
    const size_t p = std::min(m_pos + size_t(ahead), m_tokens.size() - 1);
    return m_tokens[p];
}

void Parser::next()
{
    // An Invalid token carries its error message in text. The test before the step catches one at
    // the very start of the source, which no earlier step could have met; the test after it
    // catches the token just reached, before a parse method looks at it.
    if (cur().kind == Tok::Invalid)
        syntaxError(cur(), cur().text);
    // The last token is not passed, so repeated calls at the end of the source stay on it.
    if (m_pos + 1 < m_tokens.size())
        ++m_pos;
    if (cur().kind == Tok::Invalid)
        syntaxError(cur(), cur().text);
}

bool Parser::accept(Tok kind, const char *text)
{
    // A token that does not match is left in place, which lets callers try one alternative after
    // another.
    if (!cur().is(kind, text))
        return false;
    next();
    return true;
}

QString Parser::describe(const Token &t)
{
    switch (t.kind) {
    case Tok::End: return QStringLiteral("Ende des Skripts");
    case Tok::String: return QLatin1Char('\'') + t.text + QLatin1Char('\'');
    case Tok::Integer: return QString::number(t.intValue);
    case Tok::Float: return QString::number(t.floatValue);
    case Tok::Identifier: return QLatin1Char('\'') + t.text + QLatin1Char('\'');
    // Keywords and symbols are shown in their lower-case form; text serves for a token that has
    // none.
    default: return QLatin1Char('\'') + (t.lower.isEmpty() ? t.text : t.lower) + QLatin1Char('\'');
    }
}

void Parser::expectSymbol(const char *s)
{
    // A mismatch throws, so the code after a call may rely on the symbol having been consumed.
    if (!accept(Tok::Symbol, s))
        syntaxError(cur(), QStringLiteral("'%1' erwartet, aber %2 gefunden").arg(QLatin1String(s), describe(cur())));
}

static void expectKeyword(Parser &p, const char *k)
{
    if (!p.accept(Tok::Keyword, k))
        p.syntaxError(p.cur(), QStringLiteral("'%1' erwartet, aber %2 gefunden").arg(QLatin1String(k), Parser::describe(p.cur())));
}

// Reports an error from which parsing can go on; callers then continue with a substitute such as
// errorType(). When 100 messages are held already, the parse is given up instead.
void Parser::error(const Token &at, const QString &text)
{
    if (m_messages.size() >= kMaxMessages)
        throw SyntaxAbort{};
    m_messages.push_back({Severity::Error, at.row, at.col, text});
}

void Parser::error(const Node &at, const QString &text)
{
    if (m_messages.size() >= kMaxMessages)
        throw SyntaxAbort{};
    m_messages.push_back({Severity::Error, at.row, at.col, text});
}

// For errors after which the position in the token stream no longer makes sense. It does not
// return: SyntaxAbort unwinds to run(), or to declareNative() while a native header is being read.
void Parser::syntaxError(const Token &at, const QString &text)
{
    if (m_messages.size() < kMaxMessages)
        m_messages.push_back({Severity::Error, at.row, at.col, text});
    throw SyntaxAbort{};
}

void Parser::warning(int row, int col, const QString &text)
{
    // Added without a look at kMaxMessages and without throwing, though the entry counts towards
    // the limit that error() tests.
    m_messages.push_back({Severity::Warning, row, col, text});
}

QString Parser::typeName(const Type *t) const
{
    return t ? t->name : QStringLiteral("?");
}

// ---- scopes ------------------------------------------------------------------------

void Parser::pushScope(Routine *routine, int level)
{
    // Opens a scope for names. The level numbers the nesting of routines: 0 for the program, 1 for
    // a routine declared in it, 2 for a routine inside that one. maxLevel keeps the highest level
    // seen.
    Scope s;
    s.routine = routine;
    s.level = level;
    m_scopes.push_back(std::move(s));
    if (level > m_program->maxLevel)
        m_program->maxLevel = level;
}

void Parser::popScope()
{
    // Gives a hint for each variable of the closing scope that was not used. Parameters and Result
    // are exempt, and so are symbols with row 0, which have no place in the script to point to.
    for (Symbol *s : std::as_const(m_scopes.back().names)) {
        if (s->kind == SymKind::Var && !s->used && !s->isParam && !s->isResult && s->row > 0)
            m_messages.push_back({Severity::Hint, s->row, s->col,
                                  QStringLiteral("Variable '%1' wird nie verwendet").arg(s->name)});
    }
    // Only the name table goes away. The symbols themselves are owned by m_symbols, so pointers to
    // them stay valid.
    m_scopes.pop_back();
}

Symbol *Parser::declare(const Token &at, SymKind kind, const QString &name)
{
    // Pascal names ignore case, so the table is keyed by the lower-case form while the symbol
    // keeps the spelling of its declaration for messages.
    const QString lower = name.toLower();
    bool duplicate = false;
    if (Symbol *old = scope().names.value(lower)) {
        // A routine declared over one still marked forward is not a duplicate; the new symbol then
        // replaces the old one in the table.
        if (!(old->kind == SymKind::Routine && old->routine && old->routine->forward && kind == SymKind::Routine)) {
            error(at, QStringLiteral("Bezeichner '%1' ist bereits deklariert").arg(name));
            duplicate = true; // the first declaration stays visible
        }
    }
    // A symbol is created even for a duplicate, so callers can fill in the returned pointer
    // without a null check. Such a symbol is not entered in the table and no lookup finds it.
    m_symbols.push_back(std::make_unique<Symbol>());
    Symbol *s = m_symbols.back().get();
    s->kind = kind;
    s->name = name;
    // Row 0 marks a symbol without a usable source position, which popScope() leaves out of its
    // hints.
    s->row = at.row > 0 && at.kind != Tok::End ? at.row : 0;
    s->col = at.col;
    s->level = scope().level;
    if (!duplicate)
        scope().names.insert(lower, s);
    else
        s->used = true;
    return s;
}

Symbol *Parser::lookup(const QString &lower) const
{
    // Searches from the innermost scope outwards, so a local name hides the same name further out.
    // The argument must already be lower-case, as the tables are keyed that way.
    for (auto it = m_scopes.rbegin(); it != m_scopes.rend(); ++it)
        if (Symbol *s = it->names.value(lower))
            return s;
    return nullptr;
}

const Type *Parser::lookupType(const QString &lower) const
{
    const Symbol *s = lookup(lower);
    // A name that an inner scope uses for something other than a type gives null, even if an outer
    // scope has a type of that name.
    return s && s->kind == SymKind::Type ? s->type : nullptr;
}

Routine *Parser::currentRoutine() const
{
    // The program and system scopes have no routine, so null means that the main block or a global
    // declaration is being parsed.
    for (auto it = m_scopes.rbegin(); it != m_scopes.rend(); ++it)
        if (it->routine)
            return it->routine;
    return nullptr;
}

// Reserves storage for one variable and returns its index, in the routine that owns the innermost
// scope or else among the globals. In a function with two parameters these take slots 0 and 1,
// Result takes 2 and the first local variable 3.
int Parser::addSlot(const Type *t)
{
    if (Routine *r = scope().routine) {
        r->slotTypes.push_back(t);
        return int(r->slotTypes.size()) - 1;
    }
    m_program->globalTypes.push_back(t);
    return int(m_program->globalTypes.size()) - 1;
}

Symbol *Parser::declareVar(const Token &at, const QString &name, const Type *t)
{
    Symbol *s = declare(at, SymKind::Var, name);
    s->type = t;
    // A slot is reserved even when declare() reported a duplicate, so the symbol is complete
    // either way.
    s->slot = addSlot(t);
    return s;
}

// ---- declarations ---------------------------------------------------------------------

void Parser::parseProgram()
{
    // The script's globals get a scope of their own above the system scope.
    pushScope(nullptr, 0);
    if (accept(Tok::Keyword, "program")) {
        if (cur().kind != Tok::Identifier)
            syntaxError(cur(), QStringLiteral("Bezeichner erwartet, aber %1 gefunden").arg(describe(cur())));
        next();
        expectSymbol(";");
    }
    if (accept(Tok::Keyword, "uses")) { // units are built in; the clause is accepted and ignored
        do {
            if (cur().kind != Tok::Identifier)
                syntaxError(cur(), QStringLiteral("Bezeichner erwartet, aber %1 gefunden").arg(describe(cur())));
            next();
        } while (accept(Tok::Symbol, ","));
        expectSymbol(";");
    }
    parseDeclarations();
    const Token begin = cur();
    expectKeyword(*this, "begin");
    auto main = std::make_unique<Compound>();
    main->row = begin.row;
    main->col = begin.col;
    main->body = parseStatementList("end");
    expectKeyword(*this, "end");
    expectSymbol(".");
    m_program->main = std::move(main);
    // parseRoutine() clears the forward flag when the body arrives, so a flag still set here means
    // a declaration without a body. The list holds routines of all nesting levels, so nested ones
    // are checked too.
    for (const auto &r : m_program->routines)
        if (r->forward && !r->native)
            error(Token{Tok::Identifier, {}, {}, 0, 0, r->row, r->col},
                  QStringLiteral("Ungenügende Forward-Deklaration '%1'").arg(r->name));
    // Reports the unused globals, which can be judged only now that the main block has been
    // parsed.
    popScope();
}

void Parser::parseDeclarations()
{
    // Sections may come in any order and as often as the script likes. The first token that opens
    // none of them ends the loop and is left for the caller, which expects "begin".
    for (;;) {
        if (accept(Tok::Keyword, "const"))
            parseConstSection();
        else if (accept(Tok::Keyword, "type"))
            parseTypeSection();
        else if (accept(Tok::Keyword, "var"))
            parseVarSection();
        else if (cur().isKeyword("procedure") || cur().isKeyword("function"))
            parseRoutine();
        else
            return;
    }
}

Value Parser::constantValue(ExprPtr &e, const Token &at)
{
    // The caller's expression is replaced by its folded form, so that 2 * 3 can be tested as the
    // single literal 6. An expression that stays non-constant is reported and yields a default
    // Value.
    e = fold(std::move(e));
    if (!e->isConstant()) {
        error(at, QStringLiteral("Konstanter Ausdruck erwartet"));
        return Value();
    }
    return static_cast<Literal &>(*e).value;
}

qint64 Parser::constantOrdinal(const Token &at, const Type **type)
{
    ExprPtr e = parseSimpleExpression();
    // Handed out before the checks, so the caller gets the type even when the expression is then
    // rejected. An expression of the error type passes the ordinal test without a second message.
    if (type)
        *type = e->type;
    if (!e->type->isOrdinal() && e->type->kind != TKind::Error) {
        error(at, QStringLiteral("Ordinaler Typ erwartet"));
        return 0;
    }
    return constantValue(e, at).i;
}

// Each name is declared after its value has been parsed. In "const N = N + 1" the N on the right
// is therefore an N from an outer scope, or an unknown name if there is none.
void Parser::parseConstSection()
{
    while (cur().kind == Tok::Identifier) {
        const Token name = cur();
        next();
        const Type *declared = nullptr;
        if (accept(Tok::Symbol, ":"))
            declared = parseType();
        expectSymbol("=");
        // Static arrays and records have no expression form and are read as a bracketed list.
        // Other declared types go through the ordinary expression path below.
        if (declared && (declared->kind == TKind::StaticArray || declared->kind == TKind::Record)) {
            const Value v = parseTypedConstant(declared);
            expectSymbol(";");
            Symbol *s = declare(name, SymKind::Const, name.text);
            s->type = declared;
            s->constValue = v;
            continue;
        }
        const Token at = cur();
        ExprPtr e = parseExpression();
        // The conversion is added before folding, so the stored value is already in the declared
        // type.
        if (declared)
            e = coerce(std::move(e), declared);
        // Taken now because constantValue() replaces the expression that e holds.
        const Type *t = e->type;
        const Value v = constantValue(e, at);
        expectSymbol(";");
        Symbol *s = declare(name, SymKind::Const, name.text);
        s->type = t;
        s->constValue = v;
    }
}

// "(a, b, c)" for a static array, "(X: 1; Y: 2)" for a record, nested as
// the type is; a constant expression for everything else.
Value Parser::parseTypedConstant(const Type *t)
{
    // Nested lists recurse through this method, so it counts its depth as parseType() does.
    const NestingGuard guard(*this, m_typeDepth, kMaxTypeDepth);
    if (t->kind == TKind::StaticArray) {
        auto agg = std::make_shared<Aggregate>();
        agg->byValue = true;
        expectSymbol("(");
        // Exactly one item is read per index. For array[5..7] the loop runs three times and
        // expects two commas, and the value for index 5 becomes items[0]. A list that is too short
        // fails at a comma, one that is too long at the closing bracket.
        for (qint64 i = t->low; i <= t->high; ++i) {
            agg->items.push_back(parseTypedConstant(t->elem));
            if (i < t->high)
                expectSymbol(",");
        }
        expectSymbol(")");
        Value v;
        v.kind = VKind::Array;
        v.ref = std::move(agg);
        return v;
    }
    if (t->kind == TKind::Record) {
        // Starting from the default value means that fields left out keep their defaults and that
        // the order in the list is free. "()" leaves the whole record at its defaults.
        Value v = defaultValue(t);
        auto *agg = static_cast<Aggregate *>(v.ref.get());
        expectSymbol("(");
        while (cur().kind == Tok::Identifier) {
            const Token field = cur();
            next();
            expectSymbol(":");
            const int f = t->fieldIndex(field.lower);
            if (f < 0) {
                error(field, QStringLiteral("Unbekannter Bezeichner '%1'").arg(field.text));
                // The value of an unknown field is still read, without conversion, and then
                // dropped, so that parsing continues behind it with the next field.
                parseTypedConstant(types().errorType());
            } else {
                agg->items[size_t(f)] = parseTypedConstant(t->fields[size_t(f)].type);
            }
            // As the loop tests for an identifier again, a semicolon after the last field is
            // accepted as well.
            if (!accept(Tok::Symbol, ";"))
                break;
        }
        expectSymbol(")");
        return v;
    }
    const Token at = cur();
    ExprPtr e = parseExpression();
    if (t->kind != TKind::Error)
        e = coerce(std::move(e), t);
    return constantValue(e, at);
}

// The name is declared after the type has been parsed, so a type does not find itself by name
// inside its own definition.
void Parser::parseTypeSection()
{
    while (cur().kind == Tok::Identifier) {
        const Token name = cur();
        next();
        expectSymbol("=");
        // Tells a new type from an alias. "TList = array of Integer" adds a type, which then takes
        // the name TList; "TNumber = Integer" adds none, and renaming its result would rename
        // Integer for the whole script.
        const size_t before = types().count();
        const Type *t = parseType();
        expectSymbol(";");
        if (types().count() > before && t->kind != TKind::Error) // a new type gets the declared name
            const_cast<Type *>(t)->name = name.text;
        Symbol *s = declare(name, SymKind::Type, name.text);
        s->type = t;
    }
}

void Parser::parseVarSection()
{
    while (cur().kind == Tok::Identifier) {
        // The names have to be collected first, as their common type follows them. They then
        // receive slots in the order in which they are written.
        std::vector<Token> names{cur()};
        next();
        while (accept(Tok::Symbol, ",")) {
            if (cur().kind != Tok::Identifier)
                syntaxError(cur(), QStringLiteral("Bezeichner erwartet, aber %1 gefunden").arg(describe(cur())));
            names.push_back(cur());
            next();
        }
        expectSymbol(":");
        const Type *t = parseType();
        expectSymbol(";");
        for (const Token &n : names)
            declareVar(n, n.text, t);
    }
}

// An unknown name or one that is not a type is reported once and answered with errorType(). Later
// checks let that type pass, which avoids a chain of follow-up messages for one mistake.
const Type *Parser::parseTypeName()
{
    const Token at = cur();
    if (at.kind != Tok::Identifier)
        syntaxError(at, QStringLiteral("Typ erwartet, aber %1 gefunden").arg(describe(at)));
    next();
    Symbol *s = lookup(at.lower);
    if (!s) {
        error(at, QStringLiteral("Unbekannter Bezeichner '%1'").arg(at.text));
        return types().errorType();
    }
    if (s->kind != SymKind::Type) {
        error(at, QStringLiteral("'%1' ist kein Typ").arg(at.text));
        return types().errorType();
    }
    return s->type;
}

const Type *Parser::parseType()
{
    // Element and field types recurse into this method, so a deeply nested type is stopped here
    // before it can exhaust the stack.
    const NestingGuard guard(*this, m_typeDepth, kMaxTypeDepth);
    const Token at = cur();
    if (accept(Tok::Keyword, "array")) {
        if (accept(Tok::Keyword, "of")) {
            if (accept(Tok::Keyword, "const"))
                return types().arrayOfConstType();
            const Type *elem = parseType();
            Type *t = types().create(TKind::DynArray, QString());
            t->elem = elem;
            t->name = QStringLiteral("array of ") + elem->name;
            return t;
        }
        expectSymbol("[");
        std::vector<std::pair<qint64, qint64>> dims;
        do {
            const Token lowTok = cur();
            const Type *lowType = nullptr;
            qint64 lo = 0, hi = 0;
            // An identifier can be an ordinal type that stands for its whole range, as in
            // array[Boolean], or a constant that begins a range, as in array[First..Last]. The
            // symbol found decides which form is read.
            Symbol *named = cur().kind == Tok::Identifier ? lookup(cur().lower) : nullptr;
            if (named && named->kind == SymKind::Type) { // array[TEnum] or array[Boolean]
                next();
                if (!named->type->isOrdinal() || named->type->kind == TKind::Integer)
                    error(lowTok, QStringLiteral("Ordinaler Typ mit kleinem Bereich erwartet"));
                lo = named->type->ordinalLow();
                hi = named->type->kind == TKind::Integer ? 0 : named->type->ordinalHigh();
            } else {
                lo = constantOrdinal(lowTok, &lowType);
                expectSymbol("..");
                hi = constantOrdinal(cur());
            }
            // hi - lo is one less than the number of elements, hence ">=": 1..10000000 has the
            // difference 9999999 and passes, 0..10000000 fails. The subtraction is unsigned
            // because extreme bounds could overflow a signed one; hi < lo is tested first, so the
            // difference is a true distance.
            if (hi < lo || quint64(hi) - quint64(lo) >= quint64(kMaxStaticArrayElements)) {
                error(lowTok, QStringLiteral("Ungültiger Array-Bereich %1..%2").arg(lo).arg(hi));
                // One element is left so that parsing can go on with a valid range.
                hi = lo;
            }
            dims.emplace_back(lo, hi);
        } while (accept(Tok::Symbol, ","));
        expectSymbol("]");
        expectKeyword(*this, "of");
        const Type *elem = parseType();
        // Capping the product at each step keeps it from overflowing, however many dimensions
        // there are: it is at most 10000001 before it is multiplied by at most 10000000. [0..9999,
        // 0..999] gives exactly 10000000 and is accepted.
        qint64 total = 1;
        for (const auto &[lo, hi] : dims)
            total = std::min<qint64>(total * (hi - lo + 1), kMaxStaticArrayElements + 1);
        if (total > kMaxStaticArrayElements) {
            error(at, QStringLiteral("Array ist zu groß"));
            return types().errorType();
        }
        // Several dimensions become nested arrays, built from the innermost outwards. array[0..1,
        // 0..2] of Char first makes array[0..2] of Char and then array[0..1] of that. The
        // outermost type is returned, and it is the one parseTypeSection() names.
        for (auto it = dims.rbegin(); it != dims.rend(); ++it) {
            Type *t = types().create(TKind::StaticArray, QString());
            t->elem = elem;
            t->low = it->first;
            t->high = it->second;
            t->name = QStringLiteral("array[%1..%2] of %3").arg(t->low).arg(t->high).arg(elem->name);
            elem = t;
        }
        return elem;
    }
    if (accept(Tok::Keyword, "record")) {
        Type *t = types().create(TKind::Record, QString());
        t->name = QStringLiteral("record");
        while (cur().kind == Tok::Identifier) {
            std::vector<Token> names{cur()};
            next();
            while (accept(Tok::Symbol, ",")) {
                names.push_back(cur());
                if (cur().kind != Tok::Identifier)
                    syntaxError(cur(), QStringLiteral("Bezeichner erwartet, aber %1 gefunden").arg(describe(cur())));
                next();
            }
            expectSymbol(":");
            const Type *ft = parseType();
            for (const Token &n : names) {
                // The lookup uses the lower-case name, so "X" and "x" clash in one record. Earlier
                // names from the same list are already in fields and are found too.
                if (t->fieldIndex(n.lower) >= 0)
                    error(n, QStringLiteral("Bezeichner '%1' ist bereits deklariert").arg(n.text));
                t->fields.push_back({n.text, ft});
            }
            // The semicolon before "end" is optional.
            if (!accept(Tok::Symbol, ";"))
                break;
        }
        expectKeyword(*this, "end");
        return t;
    }
    if (accept(Tok::Keyword, "set")) {
        expectKeyword(*this, "of");
        const Token et = cur();
        const Type *elem = parseType();
        // An enumeration may have at most 256 names, with ordinals 0 to 255. An element type that
        // already failed is let through without another message.
        if (elem->kind != TKind::Error
            && (!elem->isOrdinal() || (elem->kind == TKind::Enum && elem->ordinalHigh() > 255)))
            error(et, QStringLiteral("Mengen sind nur über Aufzählungen, Char, Byte und Boolean möglich"));
        Type *t = types().create(TKind::Set, QStringLiteral("set of ") + elem->name);
        t->elem = elem;
        return t;
    }
    // A bracket at the start of a type is read as an enumeration, so the low bound of a subrange
    // cannot begin with one.
    if (accept(Tok::Symbol, "(")) {
        Type *t = types().create(TKind::Enum, QString());
        qint64 ordinal = 0;
        do {
            if (cur().kind != Tok::Identifier)
                syntaxError(cur(), QStringLiteral("Bezeichner erwartet, aber %1 gefunden").arg(describe(cur())));
            const Token n = cur();
            next();
            t->enumNames << n.text;
            // The names become constants of the scope in which the type is written, not of the
            // type. In (Red, Green, Blue) they get the values 0, 1 and 2, and high becomes 2.
            Symbol *s = declare(n, SymKind::Const, n.text);
            s->type = t;
            s->constValue = Value::ofInt(ordinal++);
        } while (accept(Tok::Symbol, ","));
        expectSymbol(")");
        t->high = ordinal - 1;
        t->name = QStringLiteral("(") + t->enumNames.join(QStringLiteral(", ")) + QStringLiteral(")");
        return t;
    }
    // An identifier followed by ".." starts a subrange. Otherwise a type name is taken as such,
    // and an unknown name goes the same way so that parseTypeName() reports it. A known constant
    // falls through, as in N - 1..N.
    if (cur().kind == Tok::Identifier && !peekToken().isSymbol("..")) {
        Symbol *s = lookup(cur().lower);
        if (!s || s->kind == SymKind::Type)
            return parseTypeName();
    }
    // A subrange such as 1..10 or 'a'..'z' stands for its base type.
    const Type *base = nullptr;
    // Both bounds must be constant and ordinal, but their values are dropped. The base type is
    // taken from the low bound alone.
    constantOrdinal(at, &base);
    expectSymbol("..");
    constantOrdinal(cur());
    return base ? base : types().errorType();
}

std::vector<Param> Parser::parseParams()
{
    std::vector<Param> params;
    // No brackets and empty brackets both mean no parameters.
    if (!accept(Tok::Symbol, "("))
        return params;
    if (accept(Tok::Symbol, ")"))
        return params;
    do {
        ParamMode mode = ParamMode::Value;
        // "out" is treated exactly like "var".
        if (accept(Tok::Keyword, "var") || accept(Tok::Keyword, "out"))
            mode = ParamMode::Var;
        else if (accept(Tok::Keyword, "const"))
            mode = ParamMode::Const;
        std::vector<Token> names;
        do {
            if (cur().kind != Tok::Identifier)
                syntaxError(cur(), QStringLiteral("Bezeichner erwartet, aber %1 gefunden").arg(describe(cur())));
            names.push_back(cur());
            next();
        } while (accept(Tok::Symbol, ","));
        expectSymbol(":");
        const Type *t = parseType();
        ExprPtr def;
        if (accept(Tok::Symbol, "=")) {
            const Token at = cur();
            def = coerce(parseExpression(), t);
            def = fold(std::move(def));
            if (!def->isConstant())
                error(at, QStringLiteral("Konstanter Ausdruck erwartet"));
        }
        // Mode, type and default apply to every name of the group: "const A, B: Integer = 5" gives
        // two parameters with the default 5.
        for (const Token &n : names) {
            Param p;
            p.name = n.text;
            p.type = t;
            p.mode = mode;
            if (def) {
                // A node has a single owner, so each parameter needs its own copy of the default
                // literal. After a default that is not constant, the copy carries type and
                // position but no value; the error has been reported by then.
                auto copy = std::make_unique<Literal>();
                copy->type = def->type;
                copy->row = def->row;
                copy->col = def->col;
                if (def->isConstant())
                    copy->value = static_cast<Literal &>(*def).value;
                p.defaultValue = std::move(copy);
            }
            params.push_back(std::move(p));
        }
    } while (accept(Tok::Symbol, ";"));
    expectSymbol(")");
    return params;
}

// Reads a header up to and including its semicolon. The current token must be "procedure" or
// "function", as it is skipped without a further check. A result type has to be a plain type name,
// and a function cannot leave it out.
void Parser::parseRoutineHeader(Routine &r, bool &isFunction)
{
    isFunction = cur().isKeyword("function");
    next();
    if (cur().kind != Tok::Identifier)
        syntaxError(cur(), QStringLiteral("Bezeichner erwartet, aber %1 gefunden").arg(describe(cur())));
    r.name = cur().text;
    r.row = cur().row;
    r.col = cur().col;
    next();
    r.params = parseParams();
    if (isFunction) {
        expectSymbol(":");
        r.resultType = parseTypeName();
    }
    expectSymbol(";");
}

// Declares a host routine from its Pascal header by putting the header's tokens in place of the
// current ones for a while. This lets natives share parseRoutineHeader() with script routines.
void Parser::declareNative(const NativeRoutine &n)
{
    auto savedTokens = std::move(m_tokens);
    const size_t savedPos = m_pos;
    m_tokens = tokenize(n.declaration);
    m_pos = 0;
    auto r = std::make_unique<Routine>();
    bool isFunction = false;
    try {
        parseRoutineHeader(*r, isFunction);
        r->native = n.fn;
        Symbol *s = declare(Token(), SymKind::Routine, r->name);
        // The raw pointer is taken before ownership moves into the program. It stays valid, as the
        // move transfers the object without relocating it.
        s->routine = r.get();
        s->type = r->resultType;
        m_program->routines.push_back(std::move(r));
    } catch (const SyntaxAbort &) {
        qWarning("zvpascal: invalid native declaration %s", qPrintable(n.declaration));
    }
    // Reached after success and after a caught abort alike, so one unreadable header does not
    // disturb the token stream for the next native.
    m_tokens = std::move(savedTokens);
    m_pos = savedPos;
}

void Parser::parseRoutine()
{
    const NestingGuard guard(*this, m_routineDepth, kMaxRoutineDepth);
    auto owned = std::make_unique<Routine>();
    Routine *r = owned.get();
    bool isFunction = false;
    // The current token is still the keyword. The name is copied now because the header parser
    // consumes it.
    const Token nameTok = peekToken();
    parseRoutineHeader(*r, isFunction);

    // The body of a routine declared forward earlier takes over that declaration.
    Symbol *existing = scope().names.value(nameTok.lower);
    // Only the innermost scope is searched, so a nested routine that shares its name with an outer
    // forward declaration is a new routine.
    if (existing && existing->kind == SymKind::Routine && existing->routine && existing->routine->forward
        && !existing->routine->native) {
        Routine *fwd = existing->routine;
        // The body may repeat just the name, as in "procedure Foo;", and then uses the parameters
        // of the forward declaration. A header that does list parameters must agree with it in
        // their number, modes and types.
        if (!r->params.empty() || r->resultType) {
            bool same = r->params.size() == fwd->params.size()
                        && (r->resultType == nullptr) == (fwd->resultType == nullptr);
            for (size_t i = 0; same && i < r->params.size(); ++i)
                same = r->params[i].mode == fwd->params[i].mode && isSameType(r->params[i].type, fwd->params[i].type);
            if (!same)
                error(nameTok, QStringLiteral("Deklaration von '%1' unterscheidet sich von der Forward-Deklaration").arg(r->name));
        }
        // Work continues on the object of the forward declaration, because its symbol already
        // points to it. Its parameter names and defaults are the ones in force, and the newly read
        // header is discarded.
        r = fwd;
        owned.reset();
        r->forward = false;
    } else {
        // Declared before the body is parsed, so the routine can call itself.
        Symbol *s = declare(nameTok, SymKind::Routine, r->name);
        s->routine = r;
        s->type = r->resultType;
        r->level = scope().level + 1;
        m_program->routines.push_back(std::move(owned));
        // A forward declaration ends here and has no body yet. parseProgram() complains if none
        // follows.
        if (accept(Tok::Keyword, "forward")) {
            r->forward = true;
            expectSymbol(";");
            return;
        }
    }

    pushScope(r, r->level);
    // Slots are numbered from 0 again: parameters first, then Result, then the local variables
    // that addSlot() appends.
    r->slotTypes.clear();
    for (size_t i = 0; i < r->params.size(); ++i) {
        const Param &p = r->params[i];
        Token at = nameTok;
        Symbol *s = declare(at, SymKind::Var, p.name);
        s->type = p.type;
        s->isParam = true;
        // The slot of a parameter equals its position in params. This holds because slotTypes was
        // emptied and gets one entry per pass of this loop.
        s->slot = int(i);
        s->varParam = p.mode == ParamMode::Var;
        s->readOnly = p.mode == ParamMode::Const;
        r->slotTypes.push_back(p.type);
    }
    if (r->resultType) {
        // Result is a variable of the routine's own scope. An assignment to it, an assignment to
        // the function name and Exit(value) end up in this same slot.
        Symbol *s = declare(nameTok, SymKind::Var, QStringLiteral("Result"));
        s->type = r->resultType;
        s->isResult = true;
        s->slot = addSlot(r->resultType);
        r->resultSlot = s->slot;
    }
    const int savedLoop = m_loopDepth;
    // A routine body starts outside any loop, so break and continue are refused until it opens one
    // itself.
    m_loopDepth = 0;
    parseDeclarations();
    const Token begin = cur();
    expectKeyword(*this, "begin");
    auto body = std::make_unique<Compound>();
    body->row = begin.row;
    body->col = begin.col;
    body->body = parseStatementList("end");
    expectKeyword(*this, "end");
    expectSymbol(";");
    r->body = std::move(body);
    m_loopDepth = savedLoop;
    // The flag is set while assignments are parsed, so one that might not be executed still
    // prevents the warning.
    if (r->resultType && !r->resultAssigned)
        warning(nameTok.row, nameTok.col, QStringLiteral("Rückgabewert der Funktion '%1' wird nie gesetzt").arg(r->name));
    popScope();
}

// ---- statements ---------------------------------------------------------------------

std::vector<StmtPtr> Parser::parseStatementList(const char *end1, const char *end2)
{
    // Reads statements separated by semicolons up to one of the closing keywords, which stays
    // unread so that the caller can see which one it was. The test before a statement covers an
    // empty list and a semicolon before the closing keyword; the test after it allows the last
    // statement to go without one.
    std::vector<StmtPtr> list;
    for (;;) {
        if (cur().isKeyword(end1) || (end2 && cur().isKeyword(end2)))
            return list;
        // An empty statement comes back as null and is not stored.
        if (StmtPtr s = parseStatement())
            list.push_back(std::move(s));
        if (cur().isKeyword(end1) || (end2 && cur().isKeyword(end2)))
            return list;
        if (!accept(Tok::Symbol, ";"))
            syntaxError(cur(), QStringLiteral("';' erwartet, aber %1 gefunden").arg(describe(cur())));
    }
}

StmtPtr Parser::parseStatement()
{
    const NestingGuard guard(*this, m_stmtDepth, kMaxStatementDepth);

    const Token &t = cur();
    if (t.kind == Tok::Keyword) {
        if (t.lower == QLatin1String("begin"))
            return parseCompound();
        if (t.lower == QLatin1String("if"))
            return parseIf();
        if (t.lower == QLatin1String("while"))
            return parseWhile();
        if (t.lower == QLatin1String("repeat"))
            return parseRepeat();
        if (t.lower == QLatin1String("for"))
            return parseFor();
        if (t.lower == QLatin1String("case"))
            return parseCase();
        if (t.lower == QLatin1String("try"))
            return parseTry();
        if (t.lower == QLatin1String("raise"))
            return parseRaise();
        if (t.lower == QLatin1String("with"))
            return parseWith();
        // These keywords belong to an enclosing statement and are left for it. "if A then else B"
        // therefore has a null thenStmt.
        if (t.lower == QLatin1String("end") || t.lower == QLatin1String("else") || t.lower == QLatin1String("until")
            || t.lower == QLatin1String("except") || t.lower == QLatin1String("finally"))
            return nullptr; // empty statement
        syntaxError(t, QStringLiteral("Anweisung erwartet, aber %1 gefunden").arg(describe(t)));
    }
    if (t.isSymbol(";"))
        return nullptr;
    // break, continue and exit are ordinary identifiers, not keywords. They have their special
    // meaning only if no declaration is found, so a script's own routine named Exit takes
    // precedence.
    if (t.kind == Tok::Identifier && !lookup(t.lower)) {
        if (t.lower == QLatin1String("break") || t.lower == QLatin1String("continue")) {
            const Token at = t;
            if (m_loopDepth == 0)
                error(at, QStringLiteral("%1 außerhalb einer Schleife").arg(at.text));
            next();
            return parseFlow(at, at.lower == QLatin1String("break") ? Flow::Break : Flow::Continue);
        }
        if (t.lower == QLatin1String("exit")) {
            const Token at = t;
            next();
            return parseFlow(at, Flow::Exit);
        }
    }
    return parseSimpleStatement();
}

StmtPtr Parser::parseFlow(const Token &at, Flow flow)
{
    auto s = std::make_unique<FlowStmt>();
    s->row = at.row;
    s->col = at.col;
    s->flow = flow;
    // Exit(value) is stored as an exit with an assignment to the function's result slot.
    if (flow == Flow::Exit && accept(Tok::Symbol, "(")) {
        Routine *r = currentRoutine();
        // The value is parsed before the routine is checked, so that the tokens are consumed even
        // when the form is not allowed here.
        ExprPtr v = parseExpression();
        expectSymbol(")");
        if (!r || !r->resultType) {
            error(at, QStringLiteral("Exit mit Wert ist nur in Funktionen erlaubt"));
            return s;
        }
        r->resultAssigned = true;
        auto target = std::make_unique<VarRef>();
        target->level = r->level;
        target->slot = r->resultSlot;
        target->type = r->resultType;
        s->resultValue = coerce(std::move(v), r->resultType);
        s->resultTarget = std::move(target);
    } else if (accept(Tok::Symbol, "(")) { // Break() and Exit() as well
        expectSymbol(")");
    }
    return s;
}

StmtPtr Parser::parseCompound()
{
    auto s = std::make_unique<Compound>();
    s->row = cur().row;
    s->col = cur().col;
    next();
    s->body = parseStatementList("end");
    expectKeyword(*this, "end");
    return s;
}

ExprPtr Parser::condition()
{
    const Token at = cur();
    ExprPtr c = parseExpression();
    // An expression of the error type has already been reported and is let through.
    if (c->type->kind != TKind::Boolean && c->type->kind != TKind::Error)
        error(at, QStringLiteral("Boolescher Ausdruck erwartet, aber '%1' gefunden").arg(typeName(c->type)));
    return c;
}

StmtPtr Parser::parseIf()
{
    auto s = std::make_unique<IfStmt>();
    s->row = cur().row;
    s->col = cur().col;
    next();
    s->cond = condition();
    expectKeyword(*this, "then");
    s->thenStmt = parseStatement();
    // The innermost "if" is the first to see an "else". In "if A then if B then X else Y" the else
    // part belongs to B.
    if (accept(Tok::Keyword, "else"))
        s->elseStmt = parseStatement();
    return s;
}

StmtPtr Parser::parseWhile()
{
    auto s = std::make_unique<WhileStmt>();
    s->row = cur().row;
    s->col = cur().col;
    next();
    s->cond = condition();
    expectKeyword(*this, "do");
    // The depth is raised for the body alone, which is what allows break and continue in it.
    ++m_loopDepth;
    s->body = parseStatement();
    --m_loopDepth;
    return s;
}

StmtPtr Parser::parseRepeat()
{
    auto s = std::make_unique<RepeatStmt>();
    s->row = cur().row;
    s->col = cur().col;
    next();
    ++m_loopDepth;
    // "until" closes the list, so several statements need no begin and end. The condition is read
    // after the loop depth has been lowered again.
    s->body = parseStatementList("until");
    --m_loopDepth;
    expectKeyword(*this, "until");
    s->cond = condition();
    return s;
}

StmtPtr Parser::parseFor()
{
    auto s = std::make_unique<ForStmt>();
    s->row = cur().row;
    s->col = cur().col;
    next();
    const Token varTok = cur();
    s->var = parseDesignator();
    // A plain variable or a var parameter will do; a field, an array element or a property will
    // not. The type is checked only if this test passes, to avoid two messages for one mistake.
    const bool simple = dynamic_cast<VarRef *>(s->var.get()) || dynamic_cast<VarParamRef *>(s->var.get());
    if (!simple)
        error(varTok, QStringLiteral("Zählvariable muss eine einfache Variable sein"));
    else if (!s->var->type->isOrdinal() && s->var->type->kind != TKind::Error)
        error(varTok, QStringLiteral("Zählvariable muss einen ordinalen Typ haben"));
    Symbol *sym = varTok.kind == Tok::Identifier ? lookup(varTok.lower) : nullptr;
    // Covers const parameters, which are variables to the lookup but must not be changed.
    if (sym && sym->readOnly)
        error(varTok, QStringLiteral("Einer Konstanten kann nichts zugewiesen werden"));
    expectSymbol(":=");
    // Both limits are converted to the type of the loop variable.
    s->from = coerce(parseExpression(), s->var->type);
    if (accept(Tok::Keyword, "downto"))
        s->down = true;
    else
        expectKeyword(*this, "to");
    s->to = coerce(parseExpression(), s->var->type);
    expectKeyword(*this, "do");
    ++m_loopDepth;
    s->body = parseStatement();
    --m_loopDepth;
    return s;
}

StmtPtr Parser::parseCase()
{
    auto s = std::make_unique<CaseStmt>();
    s->row = cur().row;
    s->col = cur().col;
    next();
    const Token selTok = cur();
    s->selector = parseExpression();
    // Kept because the labels need the original type after the selector has been wrapped in a
    // conversion.
    const Type *st = s->selector->type;
    s->byString = st->kind == TKind::String;
    if (!st->isOrdinal() && !s->byString && st->kind != TKind::Error)
        error(selTok, QStringLiteral("Ordinaler Ausdruck oder String erwartet"));
    if (s->byString)
        s->selector = coerce(std::move(s->selector), types().stringType());
    expectKeyword(*this, "of");
    // The semicolon after the last branch is optional, so the loop ends at "else", at "end" or
    // where a semicolon is lacking.
    while (!cur().isKeyword("else") && !cur().isKeyword("end")) {
        CaseBranch b;
        do {
            const Token at = cur();
            auto label = [&]() {
                ExprPtr e = coerce(parseSimpleExpression(), st);
                Value v = constantValue(e, at);
                // A string selector needs string values on both sides, so the label is stored as
                // text whatever kind of constant it was written as.
                if (s->byString)
                    v = Value::ofStr(v.text());
                return v;
            };
            Value lo = label();
            // A single label becomes a range with equal ends: "5" is stored as 5 to 5, "1..3" as 1
            // to 3. One kind of entry then covers both forms.
            Value hi = lo;
            if (accept(Tok::Symbol, ".."))
                hi = label();
            b.ranges.emplace_back(std::move(lo), std::move(hi));
        } while (accept(Tok::Symbol, ","));
        expectSymbol(":");
        b.body = parseStatement();
        s->branches.push_back(std::move(b));
        if (!accept(Tok::Symbol, ";"))
            break;
    }
    if (accept(Tok::Keyword, "else")) {
        // The else part runs to the "end" of the case and may hold several statements, so it is
        // wrapped in a block.
        auto c = std::make_unique<Compound>();
        c->row = cur().row;
        c->col = cur().col;
        c->body = parseStatementList("end");
        s->elseStmt = std::move(c);
    }
    expectKeyword(*this, "end");
    return s;
}

StmtPtr Parser::parseTry()
{
    const Token at = cur();
    next();
    // Which node is needed becomes known only after the body, from the keyword that closes it.
    std::vector<StmtPtr> body = parseStatementList("except", "finally");
    if (accept(Tok::Keyword, "finally")) {
        auto s = std::make_unique<TryFinally>();
        s->row = at.row;
        s->col = at.col;
        s->body = std::move(body);
        s->finalizer = parseStatementList("end");
        expectKeyword(*this, "end");
        return s;
    }
    expectKeyword(*this, "except");
    auto s = std::make_unique<TryExcept>();
    s->row = at.row;
    s->col = at.col;
    s->body = std::move(body);
    // "on" is not a keyword. It opens a handler list unless the script has declared that name, in
    // which case it starts an ordinary statement.
    if (cur().kind == Tok::Identifier && cur().lower == QLatin1String("on") && !lookup(cur().lower))
        parseExceptHandlers(*s);
    else
        s->handler = parseStatementList("end");
    expectKeyword(*this, "end");
    return s;
}

void Parser::parseExceptHandlers(TryExcept &s)
{
    while (cur().kind == Tok::Identifier && cur().lower == QLatin1String("on")) {
        next();
        ExceptHandler h;
        Token var;
        // The colon separates "on E: Exception do" from "on Exception do"; both begin with an
        // identifier.
        const bool hasVar = cur().kind == Tok::Identifier && peekToken().isSymbol(":");
        if (hasVar) {
            var = cur();
            next();
            next();
        }
        const Token clsTok = cur();
        h.cls = parseTypeName();
        if (h.cls->kind != TKind::Exception && h.cls->kind != TKind::Error) {
            error(clsTok, QStringLiteral("Exception-Klasse erwartet, aber '%1' gefunden").arg(typeName(h.cls)));
            h.cls = types().errorType();
        }
        expectKeyword(*this, "do");
        if (hasVar) {
            // The variable is visible in its handler only.
            h.level = scope().level;
            // The exception variable occupies a slot of the surrounding routine or of the globals,
            // and each handler with a variable has its own.
            h.slot = addSlot(h.cls);
            // Built by hand, because declare() would report a duplicate when a variable of the
            // same name exists in this scope.
            m_symbols.push_back(std::make_unique<Symbol>());
            Symbol *sym = m_symbols.back().get();
            sym->kind = SymKind::Var;
            sym->name = var.text;
            sym->row = var.row;
            sym->col = var.col;
            sym->type = h.cls;
            sym->level = h.level;
            sym->slot = h.slot;
            sym->used = true;
            // The entry of this scope is set aside and put back after the handler's body. If there
            // was none, the name is removed, which makes a variable from an outer scope visible
            // again and lets the next handler use the same name.
            Symbol *shadowed = scope().names.value(var.lower);
            scope().names.insert(var.lower, sym);
            h.body = parseStatement();
            if (shadowed)
                scope().names.insert(var.lower, shadowed);
            else
                scope().names.remove(var.lower);
        } else {
            h.body = parseStatement();
        }
        s.on.push_back(std::move(h));
        if (!accept(Tok::Symbol, ";"))
            break;
    }
    if (accept(Tok::Keyword, "else")) {
        // The else part uses the same member as a plain except block, so hasElse is what marks
        // this case.
        s.hasElse = true;
        s.handler = parseStatementList("end");
    }
}

StmtPtr Parser::parseRaise()
{
    auto s = std::make_unique<RaiseStmt>();
    s->row = cur().row;
    s->col = cur().col;
    next();
    // A "raise" without an expression leaves message null. The node has one field for both other
    // forms: an exception value is stored as it is, and anything else is converted to a string.
    if (!cur().isSymbol(";") && !cur().isKeyword("end") && !cur().isKeyword("else")) {
        // raise Exception.Create('text'), raise E, or raise 'text'
        ExprPtr e = parseExpression();
        if (e->type->kind == TKind::Exception)
            s->message = std::move(e);
        else
            s->message = coerce(std::move(e), types().stringType());
    }
    return s;
}

StmtPtr Parser::parseWith()
{
    const Token at = cur();
    next();
    auto block = std::make_unique<Compound>();
    block->row = at.row;
    block->col = at.col;
    // Objects that fail the checks add no entry to m_with, so the number of real entries is
    // counted for the cleanup at the end.
    size_t pushed = 0;
    // Each entry is added before the next object is parsed, so in "with A, B do" the expression
    // for B is read with A already in effect.
    do {
        const Token objTok = cur();
        ExprPtr obj = parseExpression();
        const Type *t = obj->type;
        if (t->isClass()) {
            // The object is read once into a hidden variable, as the statement names it once.
            const int level = scope().level;
            // The slot gets no symbol. The script cannot name it, and it causes no hint about an
            // unused variable.
            const int slot = addSlot(t);
            auto target = std::make_unique<VarRef>();
            target->row = objTok.row;
            target->col = objTok.col;
            target->type = t;
            target->level = level;
            target->slot = slot;
            auto assign = std::make_unique<Assign>();
            assign->row = objTok.row;
            assign->col = objTok.col;
            assign->target = std::move(target);
            assign->value = std::move(obj);
            // The hidden assignments come ahead of the body in the block, so the slot is filled
            // before the body reads it.
            block->body.push_back(std::move(assign));
            // Each node of the tree has one owner, so every use of the object needs a fresh
            // reference. The entry therefore holds a function that makes one. It captures by
            // value, as it is called after the locals of this pass are gone.
            m_with.push_back({t, [t, level, slot, objTok]() -> ExprPtr {
                                  auto v = std::make_unique<VarRef>();
                                  v->row = objTok.row;
                                  v->col = objTok.col;
                                  v->type = t;
                                  v->level = level;
                                  v->slot = slot;
                                  return v;
                              }});
            ++pushed;
        } else if (t->kind == TKind::Record && (dynamic_cast<VarRef *>(obj.get()) || dynamic_cast<VarParamRef *>(obj.get()))) {
            // A record is changed in place: every use names the variable again.
            const auto *var = dynamic_cast<VarRef *>(obj.get());
            const auto *param = dynamic_cast<VarParamRef *>(obj.get());
            // Copied out of the node, which is destroyed at the end of this pass. A var parameter
            // keeps its position in index where an ordinary variable uses slot.
            const int level = var ? var->level : param->level;
            const int slot = var ? var->slot : param->index;
            const bool byRef = param != nullptr;
            m_with.push_back({t, [t, level, slot, byRef, objTok]() -> ExprPtr {
                                  if (byRef) {
                                      auto v = std::make_unique<VarParamRef>();
                                      v->row = objTok.row;
                                      v->col = objTok.col;
                                      v->type = t;
                                      v->level = level;
                                      v->index = slot;
                                      return v;
                                  }
                                  auto v = std::make_unique<VarRef>();
                                  v->row = objTok.row;
                                  v->col = objTok.col;
                                  v->type = t;
                                  v->level = level;
                                  v->slot = slot;
                                  return v;
                              }});
            ++pushed;
        } else if (t->kind != TKind::Error) {
            // A record must be a plain variable or a var parameter, as the factories above rebuild
            // it from level and slot. A record returned by a call is rejected.
            error(objTok, QStringLiteral("'with' erwartet ein Objekt oder eine Record-Variable, aber '%1' gefunden")
                              .arg(typeName(t)));
        }
    } while (accept(Tok::Symbol, ","));
    expectKeyword(*this, "do");
    StmtPtr body = parseStatement();
    // The entries count for this body only. The newest ones are at the end, so shrinking the list
    // restores the state of an enclosing "with".
    m_with.resize(m_with.size() - pushed);
    if (body)
        block->body.push_back(std::move(body));
    return block;
}

StmtPtr Parser::parseSimpleStatement()
{
    const Token at = cur();
    // Assigning to the name of the function being compiled sets its result.
    if (at.kind == Tok::Identifier && peekToken().isSymbol(":=")) {
        Symbol *s = lookup(at.lower);
        Routine *r = currentRoutine();
        // The name must lead to the very routine being compiled. If a local declaration hides it,
        // the assignment takes the general path below.
        if (s && s->kind == SymKind::Routine && r && s->routine == r && r->resultType) {
            next();
            next();
            auto a = std::make_unique<Assign>();
            a->row = at.row;
            a->col = at.col;
            auto target = std::make_unique<VarRef>();
            target->level = r->level;
            target->slot = r->resultSlot;
            target->type = r->resultType;
            a->value = coerce(parseExpression(), r->resultType);
            // Types with value semantics are copied on assignment, so that a later change to one
            // variable does not show in the other.
            a->clone = r->resultType->hasValueSemantics();
            a->target = std::move(target);
            r->resultAssigned = true;
            return a;
        }
    }
    ExprPtr target = parseDesignator();
    if (accept(Tok::Symbol, ":=")) {
        // The designator was parsed as a read. If the property has a setter, the parts of that
        // read are reused: args[0] is the object and args[1], if present, the index.
        if (auto *prop = dynamic_cast<PropertyRead *>(target.get()); prop && prop->setter) {
            auto a = std::make_unique<PropertyAssign>();
            a->row = at.row;
            a->col = at.col;
            a->setter = prop->setter;
            a->object = std::move(prop->args[0]);
            if (prop->args.size() > 1)
                a->index = std::move(prop->args[1]);
            a->value = coerce(parseExpression(), prop->valueType);
            return a;
        }
        // The first identifier decides, so a write to a field or an element of a const parameter
        // is refused as well.
        if (at.kind == Tok::Identifier) {
            Symbol *s = lookup(at.lower);
            if (s && s->readOnly)
                error(at, QStringLiteral("Einer Konstanten kann nichts zugewiesen werden"));
        }
        // A character is written through the string that holds it, so it is the string that must
        // be assignable. That is checked before the base is moved into the new node.
        if (auto *ch = dynamic_cast<IndexString *>(target.get())) {
            requireLValue(*ch->base);
            auto a = std::make_unique<AssignStringChar>();
            a->row = at.row;
            a->col = at.col;
            a->target = std::move(ch->base);
            a->index = std::move(ch->index);
            a->value = coerce(parseExpression(), types().charType());
            return a;
        }
        requireLValue(*target);
        if (at.kind == Tok::Identifier) {
            Symbol *s = lookup(at.lower);
            // Result.X := 1 begins with the same identifier as Result := R, so setting a part
            // counts as setting the result.
            if (s && s->isResult)
                currentRoutine()->resultAssigned = true;
        }
        auto a = std::make_unique<Assign>();
        a->row = at.row;
        a->col = at.col;
        // The type is read from target here and in the next line, so target may be moved into the
        // node only afterwards.
        a->value = coerce(parseExpression(), target->type);
        a->clone = target->type->hasValueSemantics();
        a->target = std::move(target);
        return a;
    }
    // Of all expressions only a call can stand alone as a statement; "A;" for a variable A is an
    // error. A designator of the error type has been reported before.
    if (!dynamic_cast<RoutineCall *>(target.get()) && !dynamic_cast<BuiltinCall *>(target.get())
        && target->type->kind != TKind::Error) {
        error(at, QStringLiteral("Anweisung erwartet"));
    }
    auto s = std::make_unique<ExprStmt>();
    s->row = at.row;
    s->col = at.col;
    s->expr = std::move(target);
    return s;
}

// Runs an assignment to a property by calling its setter. The new value is evaluated first, then
// the object, then the index, which matters to a script when these expressions have side effects.
// A property without an index passes a null pointer in its place.
Flow PropertyAssign::exec(Runtime &rt) const
{
    rt.step(*this);
    const Value v = value->eval(rt);
    const Value obj = object->eval(rt);
    if (index) {
        const Value i = index->eval(rt);
        setter(rt, *this, obj, &i, v);
    } else {
        setter(rt, *this, obj, nullptr, v);
    }
    return Flow::Normal;
}

CompileResult compileScript(const QString &source, const std::vector<NativeRoutine> &natives)
{
    // run() empties the parser, so each script gets a new one.
    Parser p(source, natives);
    return p.run();
}

} // namespace zvpascal
