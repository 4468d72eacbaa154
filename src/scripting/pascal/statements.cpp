// Execution of statements. Break, Continue and Exit travel as Flow values;
// run-time errors travel as ScriptError exceptions.
#include "ast.h"

#include <functional>

namespace zvpascal {

namespace {

// Stops at the first statement that does not end normally and hands its Flow up, so Break,
// Continue and Exit skip the rest of the list until a loop or an outer caller deals with them.
Flow runList(Runtime &rt, const std::vector<StmtPtr> &list)
{
    for (const auto &s : list) {
        const Flow f = s->exec(rt);
        if (f != Flow::Normal)
            return f;
    }
    return Flow::Normal;
}

} // namespace

Flow Compound::exec(Runtime &rt) const
{
    return runList(rt, body);
}

Flow Assign::exec(Runtime &rt) const
{
    rt.step(*this);
    // The value first: evaluating it may run code that moves the target.
    Value v = value->eval(rt);
    if (clone)
        v = cloneValue(v);
    std::shared_ptr<HeapData> keep;
    *target->address(rt, &keep) = std::move(v);
    return Flow::Normal;
}

Flow AssignStringChar::exec(Runtime &rt) const
{
    // The value is evaluated first, then the index, then the target's address, so the pointer is
    // fetched after script code in the operands has run.
    rt.step(*this);
    const Value c = value->eval(rt);
    const qint64 i = index->eval(rt).i;
    std::shared_ptr<HeapData> keep;
    Value *s = target->address(rt, &keep);
    // Script indexes start at 1: in 'abc' index 3 writes element 2, while 0 and 4 fail. An empty
    // string has no valid index.
    if (i < 1 || i > s->s.size())
        rt.fail(*this, QStringLiteral("Index %1 außerhalb des gültigen Bereichs (1..%2)").arg(i).arg(s->s.size()));
    s->s[qsizetype(i - 1)] = QChar(char16_t(c.i));
    return Flow::Normal;
}

Flow ExprStmt::exec(Runtime &rt) const
{
    rt.step(*this);
    expr->eval(rt);
    return Flow::Normal;
}

Flow IfStmt::exec(Runtime &rt) const
{
    rt.step(*this);
    if (cond->eval(rt).i != 0)
        return thenStmt ? thenStmt->exec(rt) : Flow::Normal;
    return elseStmt ? elseStmt->exec(rt) : Flow::Normal;
}

Flow WhileStmt::exec(Runtime &rt) const
{
    for (;;) {
        // Counted on every pass, so a loop with an empty body still uses up its step budget.
        rt.step(*this);
        if (cond->eval(rt).i == 0)
            return Flow::Normal;
        if (body) {
            const Flow f = body->exec(rt);
            if (f == Flow::Break)
                return Flow::Normal;
            // Continue needs no case of its own: like Normal it falls through to the next test of
            // the condition.
            if (f == Flow::Exit)
                return f;
        }
    }
}

Flow RepeatStmt::exec(Runtime &rt) const
{
    for (;;) {
        rt.step(*this);
        const Flow f = runList(rt, body);
        if (f == Flow::Break)
            return Flow::Normal;
        if (f == Flow::Exit)
            return f;
        // Reached after Continue too, so that skips the rest of the body but not the until
        // condition.
        if (cond->eval(rt).i != 0)
            return Flow::Normal;
    }
}

Flow ForStmt::exec(Runtime &rt) const
{
    rt.step(*this);
    // Both bounds are evaluated once. If the range is empty, the loop variable keeps its old
    // value.
    const qint64 a = from->eval(rt).i;
    const qint64 b = to->eval(rt).i;
    if (down ? a < b : a > b)
        return Flow::Normal;
    // Supplies a value of the variable's own kind; each pass copies it and sets just the ordinal.
    const Value proto = defaultValue(var->type);
    // Counting in steps of one from a to b inclusive, without overflow at the ends.
    for (qint64 i = a;; i = down ? i - 1 : i + 1) {
        rt.step(*this);
        Value v = proto;
        v.i = i;
        *var->address(rt, nullptr) = std::move(v);
        if (body) {
            const Flow f = body->exec(rt);
            if (f == Flow::Break)
                break;
            if (f == Flow::Exit)
                return f;
        }
        // The counter i drives the loop, so assignments to the variable in the body do not change
        // the number of passes. For 3 to 5 it stops at 5 without computing 6.
        if (i == b)
            break;
    }
    return Flow::Normal;
}

Flow CaseStmt::exec(Runtime &rt) const
{
    rt.step(*this);
    const Value sel = selector->eval(rt);
    for (const CaseBranch &b : branches) {
        // Both ends of a range belong to it, and the first match wins: with 1..5 before 3..9, a 4
        // runs the first branch.
        for (const auto &[lo, hi] : b.ranges) {
            const bool match = byString ? (sel.text() >= lo.text() && sel.text() <= hi.text())
                                        : (sel.i >= lo.i && sel.i <= hi.i);
            if (match)
                return b.body ? b.body->exec(rt) : Flow::Normal;
        }
    }
    return elseStmt ? elseStmt->exec(rt) : Flow::Normal;
}

namespace {

// The exception object a handler's variable receives.
Value exceptionObject(const ScriptError &e)
{
    Value v;
    v.kind = VKind::Object;
    // An object raised by the script is passed on as it is, so the handler sees the same instance;
    // other errors get a new object built from class name and text.
    if (e.object) {
        v.ref = e.object;
    } else {
        auto data = std::make_shared<ExceptionData>();
        data->cls = e.className;
        data->message = e.text;
        v.ref = std::move(data);
    }
    return v;
}

// Runs a handler with `e` as the exception being handled (for a bare raise
// and GetExceptionMessage), restoring the outer one afterwards.
Flow runHandler(Runtime &rt, const ScriptError &e, const std::function<Flow()> &handler)
{
    const QString savedMessage = rt.exceptionMessage;
    const ScriptError savedError = rt.currentException;
    rt.exceptionMessage = e.text;
    rt.currentException = e;
    // A destructor does the restoring, so it also happens when the handler itself throws.
    struct Restore {
        Runtime &rt;
        const QString &message;
        const ScriptError &error;
        ~Restore()
        {
            rt.exceptionMessage = message;
            rt.currentException = error;
        }
    } restore{rt, savedMessage, savedError};
    return handler();
}

} // namespace

Flow TryExcept::exec(Runtime &rt) const
{
    rt.step(*this);
    try {
        return runList(rt, body);
    } catch (const ScriptError &e) {
        // Errors marked as not catchable pass through all handlers, so a script cannot hold them
        // back.
        if (!e.catchable)
            throw;
        if (on.empty())
            return runHandler(rt, e, [&] { return runList(rt, handler); });
        // A class name without a registered type counts as the base exception type, so a handler
        // for that base still catches it.
        const Type *cls = rt.types ? rt.types->classType(e.className.toLower()) : nullptr;
        if (!cls && rt.types)
            cls = rt.types->exceptionType();
        // The first fitting handler wins; one for an ancestor class placed earlier hides those for
        // its descendants.
        for (const ExceptHandler &h : on) {
            if (!cls || !h.cls || !cls->inheritsFrom(h.cls))
                continue;
            if (h.slot >= 0)
                rt.display[size_t(h.level)]->vars[size_t(h.slot)] = exceptionObject(e);
            return runHandler(rt, e, [&] { return h.body ? h.body->exec(rt) : Flow::Normal; });
        }
        if (hasElse)
            return runHandler(rt, e, [&] { return runList(rt, handler); });
        throw;
    }
}

Flow TryFinally::exec(Runtime &rt) const
{
    rt.step(*this);
    Flow f = Flow::Normal;
    try {
        f = runList(rt, body);
    } catch (const ScriptError &e) {
        // For an error that is not catchable the finalizer is skipped as well.
        if (!e.catchable)
            throw;
        const Flow g = runList(rt, finalizer);
        if (g != Flow::Normal)
            return g; // Exit or Break inside finally swallows the error, as in Delphi
        throw;
    }
    // Break, Continue and Exit from the body arrive here as return values, so the finalizer runs
    // for them too; its own Flow takes precedence over theirs.
    const Flow g = runList(rt, finalizer);
    return g != Flow::Normal ? g : f;
}

Flow RaiseStmt::exec(Runtime &rt) const
{
    rt.step(*this);
    if (message && message->type->kind == TKind::Exception) {
        const Value v = message->eval(rt);
        if (!v.ref)
            rt.fail(*this, QStringLiteral("Zugriff auf ein nicht erzeugtes Objekt (nil)"), "EAccessViolation");
        const auto *data = static_cast<const ExceptionData *>(v.ref.get());
        // Carries the object along, so exceptionObject() can hand the same one to a handler.
        throw ScriptError{row, col, data->message, true, data->cls, v.ref};
    }
    if (message)
        rt.fail(*this, message->eval(rt).text());
    if (rt.exceptionMessage.isNull())
        rt.fail(*this, QStringLiteral("Ausnahme ausgelöst"));
    // A bare raise repeats the error being handled with its class and object, but reports the
    // position of this statement.
    ScriptError again = rt.currentException;
    again.row = row;
    again.col = col;
    throw again;
}

Flow FlowStmt::exec(Runtime &rt) const
{
    rt.step(*this);
    if (resultValue) {
        // The result is stored before the Flow leaves, because the callers above pass on just the
        // Flow.
        Value v = cloneValue(resultValue->eval(rt));
        *resultTarget->address(rt, nullptr) = std::move(v);
    }
    return flow;
}

} // namespace zvpascal
