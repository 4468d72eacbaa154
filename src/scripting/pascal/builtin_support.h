#pragma once
// Helpers shared by the built-ins that check their own arguments (builtins.cpp,
// the class library in string_list.cpp, streams.cpp and exceptions.cpp).
#include "parser.h"

namespace zvpascal {

template<class T>
std::unique_ptr<T> makeNode(const Token &at, const Type *type)
{
    auto n = std::make_unique<T>();
    n->row = at.row;
    n->col = at.col;
    n->type = type;
    return n;
}

inline std::unique_ptr<BuiltinCall> makeCall(const Token &at, const Type *type, BuiltinCall::Fn fn,
                                             std::vector<ExprPtr> args)
{
    auto c = makeNode<BuiltinCall>(at, type);
    c->fn = fn;
    int h = 0;
    for (const auto &a : args)
        h = std::max(h, a->height);
    c->height = h + 1;
    c->args = std::move(args);
    return c;
}

// A property with a getter and, unless `setter` is null, a setter. args[0] is
// the object, args[1] the index where there is one.
inline std::unique_ptr<PropertyRead> makeProperty(const Token &at, const Type *type, BuiltinCall::Fn getter,
                                                  PropertyRead::Setter setter, ExprPtr object, ExprPtr index)
{
    auto c = makeNode<PropertyRead>(at, type);
    c->fn = getter;
    c->setter = setter;
    c->valueType = type;
    c->height = std::max(object->height, index ? index->height : 0) + 1;
    c->args.push_back(std::move(object));
    if (index)
        c->args.push_back(std::move(index));
    return c;
}

inline std::vector<ExprPtr> withObject(ExprPtr object, std::vector<ExprPtr> args)
{
    args.insert(args.begin(), std::move(object));
    return args;
}

// Checks the count of a member's arguments and converts each to its type;
// trailing arguments may be left out where `defaults` has values for them.
inline bool memberArgs(Parser &p, const Token &name, std::vector<ExprPtr> &args,
                       std::initializer_list<const Type *> types, size_t required = size_t(-1))
{
    if (required == size_t(-1))
        required = types.size();
    if (args.size() < required || args.size() > types.size()) {
        p.error(name, QStringLiteral("Falsche Anzahl von Parametern für '%1'").arg(name.text));
        return false;
    }
    size_t i = 0;
    for (const Type *t : types) {
        if (i >= args.size())
            break;
        args[i] = p.coerce(std::move(args[i]), t);
        if (args[i]->type->kind == TKind::Error)
            return false;
        ++i;
    }
    return true;
}

// The object data of a live instance; fails on nil and on freed objects.
template<class T>
T *liveObject(Runtime &rt, const Node &at, const Value &obj)
{
    if (!obj.ref)
        rt.fail(at,
                isNilObject(obj) ? QStringLiteral("Zugriff auf ein nicht erzeugtes Objekt (nil)")
                                 : QStringLiteral("Zugriff auf die Zahl %1 als Objekt").arg(obj.i),
                "EAccessViolation");
    auto *data = static_cast<T *>(obj.ref.get());
    if (data->freed)
        rt.fail(at, QStringLiteral("Zugriff auf ein bereits freigegebenes Objekt"), "EAccessViolation");
    return data;
}

using MemberParser = ExprPtr (*)(Parser &p, ExprPtr object, const Token &name);

// Members of the classes, by lower-case name; null when the class has none of that name.
MemberParser stringListMember(const QString &lower);
MemberParser streamMember(const QString &lower);
MemberParser exceptionMember(const QString &lower);

// TFileStream.Create(...) and the like; null when the class has no such constructor.
ExprPtr parseStreamCreate(Parser &p, const Type *cls, const Token &at, const Token &member);
ExprPtr parseExceptionCreate(Parser &p, const Type *cls, const Token &at, const Token &member);

} // namespace zvpascal
