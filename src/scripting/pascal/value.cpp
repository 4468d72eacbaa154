/*
 * Copies records and static arrays item by item, recursing through nested ones; any other value,
 * or one without data, comes back as it is, still sharing its reference.
 */
#include "value.h"

namespace zvpascal {

Value cloneValue(const Value &v)
{
    if ((v.kind != VKind::Record && v.kind != VKind::Array) || !v.ref)
        return v;
    const auto *src = static_cast<const Aggregate *>(v.ref.get());
    if (!src->byValue)
        return v;
    auto copy = std::make_shared<Aggregate>();
    copy->byValue = true;
    copy->items.reserve(src->items.size());
    for (const Value &item : src->items)
        copy->items.push_back(cloneValue(item));
    Value r = v;
    r.ref = std::move(copy);
    return r;
}

} // namespace zvpascal
