#pragma once
// The recursive-descent parser with its scopes and type checks. Internal to
// the engine; builtins.cpp extends it with routines that need their own checks.
#include "compiler.h"
#include "lexer.h"

#include <QHash>

namespace zvpascal {

enum class SymKind { Var, Const, Type, Routine };

struct Symbol {
    SymKind kind = SymKind::Var;
    QString name;
    int row = 0, col = 0;
    const Type *type = nullptr;
    int level = 0;
    int slot = 0;
    bool varParam = false;   // storage is a reference (frame.refs[slot])
    bool readOnly = false;   // const parameters and for-loop bounds
    bool isResult = false;   // Result of the routine being compiled
    bool isParam = false;
    bool used = false;
    Value constValue;
    Routine *routine = nullptr;
};

struct Scope {
    QHash<QString, Symbol *> names;
    int level = 0;
    Routine *routine = nullptr; // null for the system and the main scope
};

// Thrown after a syntax error has been recorded: parsing stops there.
struct SyntaxAbort {};

// Counts the nesting of recursive parse steps; too deep a nesting is a syntax
// error, so no input can exhaust the parser's stack.
class NestingGuard
{
public:
    NestingGuard(class Parser &p, int &depth, int limit);
    ~NestingGuard() { --m_depth; }
    NestingGuard(const NestingGuard &) = delete;
    NestingGuard &operator=(const NestingGuard &) = delete;

private:
    int &m_depth;
};

class Parser
{
public:
    Parser(const QString &source, const std::vector<NativeRoutine> &natives);
    CompileResult run();

    // ---- services for the built-in routines ----
    const Token &cur() const { return m_tokens[m_pos]; }
    const Token &peekToken(int ahead = 1) const;
    void next();
    bool accept(Tok kind, const char *text);
    void expectSymbol(const char *s);
    TypeTable &types() { return *m_program->types; }

    void error(const Token &at, const QString &text);
    void error(const Node &at, const QString &text);
    [[noreturn]] void syntaxError(const Token &at, const QString &text);
    void warning(int row, int col, const QString &text);

    ExprPtr parseExpression();
    // The argument list "(a, b)" or nothing; stops at ")".
    std::vector<ExprPtr> parseArguments();
    // Checks that `e` fits `to` and adds the conversions it needs.
    ExprPtr coerce(ExprPtr e, const Type *to);
    ExprPtr errorExpr(const Token &at);
    ExprPtr literal(const Token &at, Value v, const Type *t);
    // Evaluates a constant subtree at compile time; reports faults as errors.
    ExprPtr fold(ExprPtr e);
    void requireLValue(const Expr &e);
    void checkHeight(Expr &e, std::initializer_list<const Expr *> children);
    QString typeName(const Type *t) const;
    // The type a name stands for, or null when it names no type.
    const Type *lookupType(const QString &lower) const;
    // A token as messages quote it.
    static QString describe(const Token &t);

private:
    friend class NestingGuard;
    std::vector<Token> m_tokens;
    size_t m_pos = 0;
    std::unique_ptr<Program> m_program;
    ScriptMessages m_messages;
    std::vector<std::unique_ptr<Symbol>> m_symbols;
    std::vector<Scope> m_scopes;
    int m_loopDepth = 0;
    int m_stmtDepth = 0;
    int m_exprDepth = 0;
    int m_typeDepth = 0;
    int m_routineDepth = 0;
    const Token *m_lastErrorToken = nullptr;
    // The objects of the enclosing "with" statements, innermost last: each
    // makes a fresh expression that reads the object.
    struct WithScope {
        const Type *type;
        std::function<ExprPtr()> make;
    };
    std::vector<WithScope> m_with;

    // declarations
    void parseProgram();
    void parseDeclarations();
    void parseConstSection();
    void parseTypeSection();
    void parseVarSection();
    void parseRoutine();
    void parseRoutineHeader(Routine &r, bool &isFunction);
    std::vector<Param> parseParams();
    const Type *parseType();
    const Type *parseTypeName();
    Value constantValue(ExprPtr &e, const Token &at);
    qint64 constantOrdinal(const Token &at, const Type **type = nullptr);
    void declareNative(const NativeRoutine &n);

    Symbol *declare(const Token &at, SymKind kind, const QString &name);
    Symbol *declareVar(const Token &at, const QString &name, const Type *t);
    Symbol *lookup(const QString &lower) const;
    void pushScope(Routine *routine, int level);
    void popScope();
    Scope &scope() { return m_scopes.back(); }
    Routine *currentRoutine() const;
    int addSlot(const Type *t);

    // statements
    std::vector<StmtPtr> parseStatementList(const char *end1, const char *end2 = nullptr);
    StmtPtr parseStatement();
    StmtPtr parseCompound();
    StmtPtr parseSimpleStatement();
    StmtPtr parseIf();
    StmtPtr parseWhile();
    StmtPtr parseRepeat();
    StmtPtr parseFor();
    StmtPtr parseCase();
    StmtPtr parseTry();
    StmtPtr parseRaise();
    StmtPtr parseWith();
    void parseExceptHandlers(TryExcept &s);
    Value parseTypedConstant(const Type *t);
    StmtPtr parseFlow(const Token &at, Flow flow);

    // expressions
    ExprPtr parseSimpleExpression();
    ExprPtr parseTerm();
    ExprPtr parseFactor();
    ExprPtr parseBracketList();
    ExprPtr parseDesignator();
    ExprPtr parseSelectors(ExprPtr e);
    ExprPtr parseMember(ExprPtr e, const Token &dot, const Token &name);
    ExprPtr withMember(const Token &at);
    ExprPtr parseRoutineCall(const Token &at, Routine *r);
    ExprPtr makeBinary(const Token &at, Op op, ExprPtr l, ExprPtr r);
    ExprPtr makeCompare(const Token &at, Op op, ExprPtr l, ExprPtr r);
    ExprPtr toSet(ExprPtr e);
    ExprPtr condition();

};

// Built-in routines that are generic over their argument types; they parse
// their own arguments after the name. Null when `lower` is not one of them.
using BuiltinParser = ExprPtr (*)(Parser &p, const Token &name);
BuiltinParser findBuiltin(const QString &lower);

// Members of an object: parses ".Name..." after `object` (string lists,
// streams, exceptions; Free and ClassName of every class).
ExprPtr parseObjectMember(Parser &p, ExprPtr object, const Token &name);
bool hasObjectMember(const Type *t, const QString &lower);
// obj[i] for a TStringList.
ExprPtr stringListDefaultIndex(Parser &p, ExprPtr object, ExprPtr index, const Token &at);
// "TClass.Create(...)": parses what follows the dot after the class name.
ExprPtr parseConstructor(Parser &p, const Type *cls, const Token &at);

// A property read that can also be written: "Lines[i] := ...".
struct PropertyRead : BuiltinCall {
    using Setter = void (*)(Runtime &rt, const Node &at, const Value &object, const Value *index, const Value &value);
    Setter setter = nullptr;
    const Type *valueType = nullptr;
};

struct PropertyAssign : Stmt {
    ExprPtr object;
    ExprPtr index; // may be null
    ExprPtr value;
    PropertyRead::Setter setter = nullptr;
    Flow exec(Runtime &rt) const override;
};

} // namespace zvpascal
