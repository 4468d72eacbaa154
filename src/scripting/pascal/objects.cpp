// Members common to every object (Free, ClassName), the exception classes,
// and the dispatch of ".Member" and "TClass.Create" to the class library.
#include "builtin_support.h"
#include "string_routines.h"

namespace zvpascal {

const char *streamMemberClass(const QString &lower);

namespace {

// A script object is a Value of kind Object whose ref shares the heap data, so copies of the Value
// refer to one object; the same kind with an empty ref is nil.
Value objectValue(std::shared_ptr<HeapData> data)
{
    Value v;
    v.kind = VKind::Object;
    v.ref = std::move(data);
    return v;
}

// Parsing checks the empty argument list and builds a call node; the lambda runs later. The object
// expression goes in front of the arguments, which is why the lambda finds it in args[0].
ExprPtr parseFree(Parser &p, ExprPtr obj, const Token &name)
{
    auto args = p.parseArguments();
    if (!memberArgs(p, name, args, {}))
        return p.errorExpr(name);
    return makeCall(name, p.types().voidType(), [](Runtime &rt, const BuiltinCall &c) {
        const Value o = c.args[0]->eval(rt);
        if (!o.ref)
            return Value(); // Free on nil does nothing
        auto *data = liveObject<ObjectData>(rt, c, o);
        // The flag sits in the shared data, so other variables that hold the same object see it as
        // freed too. The memory itself stays until the last reference goes.
        data->release();
        data->freed = true;
        return Value();
    }, withObject(std::move(obj), {}));
}

ExprPtr parseClassName(Parser &p, ExprPtr obj, const Token &name)
{
    auto args = p.parseArguments();
    if (!memberArgs(p, name, args, {}))
        return p.errorExpr(name);
    return makeCall(name, p.types().stringType(), [](Runtime &rt, const BuiltinCall &c) {
        return Value::ofStr(liveObject<ObjectData>(rt, c, c.args[0]->eval(rt))->className());
    }, withObject(std::move(obj), {}));
}

ExprPtr parseMessage(Parser &p, ExprPtr obj, const Token &name)
{
    return makeProperty(name, p.types().stringType(),
        [](Runtime &rt, const BuiltinCall &c) {
            return Value::ofStr(liveObject<ExceptionData>(rt, c, c.args[0]->eval(rt))->message);
        },
        [](Runtime &rt, const Node &at, const Value &obj, const Value *, const Value &v) {
            liveObject<ExceptionData>(rt, at, obj)->message = v.s;
        },
        std::move(obj), nullptr);
}

MemberParser commonMember(const QString &lower)
{
    if (lower == QLatin1String("free"))
        return parseFree;
    if (lower == QLatin1String("classname"))
        return parseClassName;
    return nullptr;
}

// The class's own members are looked up first and the common ones last, so a null from the switch
// still leaves Free and ClassName to be found. The result is null when neither knows the name.
MemberParser findMember(const Type *t, const QString &lower)
{
    MemberParser m = nullptr;
    switch (t->kind) {
    case TKind::StringList: m = stringListMember(lower); break;
    case TKind::Stream:
        m = streamMember(lower);
        if (m) {
            // Some stream members belong to one class: the type's name must equal the returned
            // one, and a descendant under another name does not count. A null here means no such
            // limit.
            const char *only = streamMemberClass(lower);
            if (only && t->name.toLower() != QLatin1String(only))
                m = nullptr;
        }
        break;
    case TKind::Exception: m = exceptionMember(lower); break;
    default: break;
    }
    return m ? m : commonMember(lower);
}

} // namespace

MemberParser exceptionMember(const QString &lower)
{
    return lower == QLatin1String("message") ? parseMessage : nullptr;
}

// The class travels as the type of the call node, so one lambda serves all exception classes: it
// copies c.type->name into cls, and the class casts in parseDesignator look that name up again.
ExprPtr parseExceptionCreate(Parser &p, const Type *cls, const Token &at, const Token &member)
{
    auto args = p.parseArguments();
    if (member.lower == QLatin1String("create")) {
        if (!memberArgs(p, member, args, {p.types().stringType()}))
            return p.errorExpr(member);
        return makeCall(at, cls, [](Runtime &rt, const BuiltinCall &c) {
            auto e = std::make_shared<ExceptionData>();
            e->cls = c.type->name;
            e->message = c.args[0]->eval(rt).s;
            return objectValue(std::move(e));
        }, std::move(args));
    }
    if (member.lower == QLatin1String("createfmt")) {
        if (!memberArgs(p, member, args, {p.types().stringType(), p.types().arrayOfConstType()}))
            return p.errorExpr(member);
        return makeCall(at, cls, [](Runtime &rt, const BuiltinCall &c) {
            const QString fmt = c.args[0]->eval(rt).s;
            // list must stay alive while agg is used, since agg points into it. A list without
            // heap data is formatted as one with no items.
            const Value list = c.args[1]->eval(rt);
            static const std::vector<Value> none;
            const auto *agg = static_cast<const Aggregate *>(list.ref.get());
            QString error;
            auto text = formatString(fmt, agg ? agg->items : none, &error, rt.limits().maxStringLength);
            if (!text)
                rt.fail(c, error, "EConvertError");
            auto e = std::make_shared<ExceptionData>();
            e->cls = c.type->name;
            e->message = *text;
            return objectValue(std::move(e));
        }, std::move(args));
    }
    p.error(member, QStringLiteral("Unbekannter Bezeichner '%1'").arg(member.text));
    return p.errorExpr(member);
}

ExprPtr parseObjectMember(Parser &p, ExprPtr object, const Token &name)
{
    if (MemberParser m = findMember(object->type, name.lower))
        return m(p, std::move(object), name);
    p.error(name, QStringLiteral("Unbekannter Bezeichner '%1'").arg(name.text));
    // Takes the argument list of the unknown member off the input, so parsing goes on behind its
    // closing parenthesis.
    p.parseArguments();
    return p.errorExpr(name);
}

// Shares findMember with parseObjectMember, so a name that withMember finds here is also found
// when it is parsed as a member.
bool hasObjectMember(const Type *t, const QString &lower)
{
    return findMember(t, lower) != nullptr;
}

// Entered with the dot already consumed; at is the class name and gives the position of the call.
// A name that StringList does not know leaves the switch and meets the error below it.
ExprPtr parseConstructor(Parser &p, const Type *cls, const Token &at)
{
    const Token member = p.cur();
    if (member.kind != Tok::Identifier)
        p.syntaxError(member, QStringLiteral("Bezeichner erwartet, aber %1 gefunden").arg(Parser::describe(member)));
    p.next();
    switch (cls->kind) {
    case TKind::StringList:
        if (member.lower == QLatin1String("create")) {
            if (p.accept(Tok::Symbol, "("))
                p.expectSymbol(")");
            return makeCall(at, cls, [](Runtime &rt, const BuiltinCall &) {
                auto list = std::make_shared<StringListData>();
                rt.track(list);
                return objectValue(list);
            }, {});
        }
        break;
    case TKind::Stream: return parseStreamCreate(p, cls, at, member);
    case TKind::Exception: return parseExceptionCreate(p, cls, at, member);
    default: break;
    }
    p.error(member, QStringLiteral("Unbekannter Bezeichner '%1'").arg(member.text));
    p.parseArguments();
    return p.errorExpr(member);
}

} // namespace zvpascal
