#pragma once
// The checked syntax tree. The parser resolves every name to a frame level and
// slot and gives every expression its static type, so evaluation needs no
// look-up by name. Nodes evaluate themselves (evaluator.cpp, statements.cpp).
#include "runtime.h"
#include "types.h"
#include "value.h"

#include <functional>
#include <memory>
#include <vector>

namespace zvpascal {

struct Node {
    int row = 0;
    int col = 0;
    virtual ~Node() = default;
};

struct Expr : Node {
    const Type *type = nullptr;
    int height = 1;    // depth of the subtree; the parser bounds it
    bool pure = false; // an operation on constants: the parser folds it into a Literal

    virtual Value eval(Runtime &rt) const = 0;
    // Variables, var parameters, array elements and record fields can be assigned.
    virtual bool isLValue() const { return false; }
    // The storage of an lvalue; `keep` receives the container that holds it.
    virtual Value *address(Runtime &rt, std::shared_ptr<HeapData> *keep) const;
    virtual bool isConstant() const { return false; }
};
using ExprPtr = std::unique_ptr<Expr>;

enum class Flow { Normal, Break, Continue, Exit };

struct Stmt : Node {
    virtual Flow exec(Runtime &rt) const = 0;
};
using StmtPtr = std::unique_ptr<Stmt>;

// ---- routines ------------------------------------------------------------

enum class ParamMode { Value, Const, Var };

struct Param {
    QString name;
    const Type *type = nullptr;
    ParamMode mode = ParamMode::Value;
    ExprPtr defaultValue; // constant, or null
};

// Arguments of a routine written in C++: values by position; var parameters
// have their storage in `refs` (null for the others).
struct CallArgs {
    std::vector<Value> values;
    std::vector<Value *> refs;
};
using NativeFn = std::function<Value(Runtime &rt, const Node &at, CallArgs &args)>;

struct Routine {
    QString name;
    int row = 0, col = 0;
    std::vector<Param> params;
    const Type *resultType = nullptr; // null for procedures
    int level = 1;                    // frame level of its parameters and locals
    int resultSlot = -1;
    std::vector<const Type *> slotTypes; // params, result, locals
    StmtPtr body;                         // null until defined (forward) or native
    NativeFn native;
    bool forward = false;
    bool resultAssigned = false;
};

// ---- expressions -----------------------------------------------------------

struct Literal : Expr {
    Value value;
    Value eval(Runtime &) const override { return value; }
    bool isConstant() const override { return true; }
};

struct VarRef : Expr {
    int level = 0;
    int slot = 0;
    Value eval(Runtime &rt) const override { return rt.display[level]->vars[slot]; }
    bool isLValue() const override { return true; }
    Value *address(Runtime &rt, std::shared_ptr<HeapData> *) const override { return &rt.display[level]->vars[slot]; }
};

struct VarParamRef : Expr {
    int level = 0;
    int index = 0;
    Value eval(Runtime &rt) const override { return *rt.display[level]->refs[index].p; }
    bool isLValue() const override { return true; }
    Value *address(Runtime &rt, std::shared_ptr<HeapData> *keep) const override;
};

struct IndexArray : Expr {
    ExprPtr base;
    ExprPtr index;
    qint64 low = 0;
    Value eval(Runtime &rt) const override;
    bool isLValue() const override { return base->isLValue() || base->type->kind == TKind::DynArray; }
    Value *address(Runtime &rt, std::shared_ptr<HeapData> *keep) const override;
};

struct IndexString : Expr {
    ExprPtr base;
    ExprPtr index;
    Value eval(Runtime &rt) const override;
};

struct FieldAccess : Expr {
    ExprPtr base;
    int field = 0;
    Value eval(Runtime &rt) const override;
    bool isLValue() const override { return base->isLValue(); }
    Value *address(Runtime &rt, std::shared_ptr<HeapData> *keep) const override;
};

enum class Op {
    Add, Sub, Mul, Div, IntDiv, Mod, Shl, Shr, And, Or, Xor,
    Eq, Ne, Lt, Gt, Le, Ge, In, Neg, Not,
};

struct IntBinary : Expr {
    Op op;
    ExprPtr l, r;
    Value eval(Runtime &rt) const override;
};

struct FloatBinary : Expr {
    Op op;
    ExprPtr l, r;
    Value eval(Runtime &rt) const override;
};

struct BoolBinary : Expr { // and/or short-circuit, xor
    Op op;
    ExprPtr l, r;
    Value eval(Runtime &rt) const override;
};

struct Concat : Expr {
    ExprPtr l, r;
    Value eval(Runtime &rt) const override;
};

enum class CompareKind { Ordinal, Float, String, Set, Reference };

struct Compare : Expr {
    Op op;
    CompareKind kind;
    ExprPtr l, r;
    Value eval(Runtime &rt) const override;
};

struct SetBinary : Expr { // + - *
    Op op;
    ExprPtr l, r;
    Value eval(Runtime &rt) const override;
};

struct InSet : Expr {
    ExprPtr element, set;
    Value eval(Runtime &rt) const override;
};

struct Unary : Expr { // Neg on Integer or Float, Not on Boolean or Integer
    Op op;
    ExprPtr operand;
    Value eval(Runtime &rt) const override;
};

// An integer stored in a narrower integer type: the machine's wrap-around.
struct IntWrap : Expr {
    ExprPtr operand;
    Value eval(Runtime &rt) const override { return Value::ofInt(type->wrap(operand->eval(rt).i)); }
};

// A Variant from a typed value (a Char becomes a one-character String).
struct ToVariant : Expr {
    ExprPtr operand;
    Value eval(Runtime &rt) const override;
};

// A typed value from a Variant; fails with EVariantError when it does not convert.
struct FromVariant : Expr {
    ExprPtr operand;
    Value eval(Runtime &rt) const override;
};

// Arithmetic, concatenation and comparison of Variants, decided by what they hold.
struct VariantBinary : Expr {
    Op op;
    ExprPtr l, r;
    Value eval(Runtime &rt) const override;
};

// The conversions of a Variant to a typed value (failing with EVariantError)
// and to text.
Value variantTo(Runtime &rt, const Node &at, const Value &v, const Type *to);
QString variantToString(const Value &v);

// [a, b] or a static array as the value of an open array ("array of T") parameter.
struct OpenArrayLiteral : Expr {
    std::vector<ExprPtr> items; // empty with `array` set: a static array copied
    ExprPtr array;
    Value eval(Runtime &rt) const override;
};

struct ToFloat : Expr {
    ExprPtr operand;
    Value eval(Runtime &rt) const override;
};

struct CharToString : Expr {
    ExprPtr operand;
    Value eval(Runtime &rt) const override;
};

// Integer(x), Char(x), Boolean(x), TEnum(x): the ordinal reinterpreted.
struct OrdinalCast : Expr {
    ExprPtr operand;
    Value eval(Runtime &rt) const override;
};

struct SetLiteral : Expr {
    std::vector<std::pair<ExprPtr, ExprPtr>> ranges; // second null for single elements
    Value eval(Runtime &rt) const override;
};

struct ArrayOfConstLiteral : Expr {
    std::vector<ExprPtr> items;
    Value eval(Runtime &rt) const override;
};

struct RoutineCall : Expr {
    const Routine *routine = nullptr;
    std::vector<ExprPtr> args;
    Value eval(Runtime &rt) const override;
};

// A built-in routine with its own evaluation of the arguments.
struct BuiltinCall : Expr {
    using Fn = Value (*)(Runtime &rt, const BuiltinCall &call);
    Fn fn = nullptr;
    std::vector<ExprPtr> args;
    const Type *argType = nullptr; // the type a generic built-in was checked against
    Value eval(Runtime &rt) const override { return fn(rt, *this); }
};

// Default value of a variable of type t (zero, empty, nil; records and static
// arrays with their elements).
Value defaultValue(const Type *t);

// ---- statements ------------------------------------------------------------

struct Compound : Stmt {
    std::vector<StmtPtr> body;
    Flow exec(Runtime &rt) const override;
};

struct Assign : Stmt {
    ExprPtr target;
    ExprPtr value;
    bool clone = false;
    Flow exec(Runtime &rt) const override;
};

struct AssignStringChar : Stmt {
    ExprPtr target; // lvalue of type String
    ExprPtr index;
    ExprPtr value;  // Char
    Flow exec(Runtime &rt) const override;
};

struct ExprStmt : Stmt {
    ExprPtr expr;
    Flow exec(Runtime &rt) const override;
};

struct IfStmt : Stmt {
    ExprPtr cond;
    StmtPtr thenStmt, elseStmt;
    Flow exec(Runtime &rt) const override;
};

struct WhileStmt : Stmt {
    ExprPtr cond;
    StmtPtr body;
    Flow exec(Runtime &rt) const override;
};

struct RepeatStmt : Stmt {
    std::vector<StmtPtr> body;
    ExprPtr cond;
    Flow exec(Runtime &rt) const override;
};

struct ForStmt : Stmt {
    ExprPtr var; // lvalue of an ordinal type
    ExprPtr from, to;
    bool down = false;
    StmtPtr body;
    Flow exec(Runtime &rt) const override;
};

struct CaseBranch {
    std::vector<std::pair<Value, Value>> ranges; // inclusive; equal for single labels
    StmtPtr body;
};

struct CaseStmt : Stmt {
    ExprPtr selector;
    bool byString = false;
    std::vector<CaseBranch> branches;
    StmtPtr elseStmt;
    Flow exec(Runtime &rt) const override;
};

// "on E: EClass do statement": `slot` < 0 without a variable.
struct ExceptHandler {
    const Type *cls = nullptr;
    int level = 0;
    int slot = -1;
    StmtPtr body;
};

struct TryExcept : Stmt {
    std::vector<StmtPtr> body, handler; // `handler`: the plain handler, or the else part after "on" handlers
    std::vector<ExceptHandler> on;
    bool hasElse = false; // "else" after the "on" handlers
    Flow exec(Runtime &rt) const override;
};

struct TryFinally : Stmt {
    std::vector<StmtPtr> body, finalizer;
    Flow exec(Runtime &rt) const override;
};

struct RaiseStmt : Stmt {
    ExprPtr message; // String or an exception object; null: re-raise the exception being handled
    Flow exec(Runtime &rt) const override;
};

struct FlowStmt : Stmt { // Break, Continue, Exit
    Flow flow = Flow::Normal;
    ExprPtr resultTarget, resultValue; // Exit(value)
    Flow exec(Runtime &rt) const override;
};

// ---- program -----------------------------------------------------------------

struct Program {
    std::unique_ptr<TypeTable> types;
    std::vector<std::unique_ptr<Routine>> routines;
    std::vector<const Type *> globalTypes; // slot types of level 0
    StmtPtr main;
    int maxLevel = 0;
};

} // namespace zvpascal
