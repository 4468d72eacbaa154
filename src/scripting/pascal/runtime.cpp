#include "runtime.h"

#include "ast.h"

#include <cstdint>

namespace zvpascal {

Runtime::Runtime(ScriptHost *h, const std::atomic<bool> *abortFlag, const RunLimits &limits)
    : host(h), m_abort(abortFlag), m_limits(limits)
{
    char marker = 0;
    // Only the address is kept: where the run's stack starts, to measure
    // how deep a script has gone.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif
    m_stackBase = &marker;
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
}

Runtime::~Runtime()
{
    for (const std::weak_ptr<ObjectData> &weak : m_created)
        if (const std::shared_ptr<ObjectData> object = weak.lock())
            object->release();
}

void Runtime::fail(const Node &at, const QString &text, const char *cls) const
{
    throw ScriptError{at.row, at.col, text, true, QLatin1String(cls), nullptr};
}

void Runtime::fatal(const Node &at, const QString &text) const
{
    throw ScriptError{at.row, at.col, text, false, QStringLiteral("EAbort"), nullptr};
}

void Runtime::budgetExceeded(const Node &at) const
{
    fatal(at, QStringLiteral("Das Skript wurde nach %1 Schritten abgebrochen (Endlosschleife?)")
                  .arg(m_limits.maxSteps));
}

void Runtime::checkAbort(const Node &at)
{
    if (poll && (m_steps & 0x3FFF) == 0)
        poll();
    if (m_abort && m_abort->load(std::memory_order_relaxed))
        fatal(at, QStringLiteral("Das Skript wurde abgebrochen"));
}

Runtime::CallGuard::CallGuard(Runtime &rt, const Node &at) : m_rt(rt)
{
    char marker = 0;
    // The stack grows downwards on every platform we build for; the distance
    // to the marker of the run's start is the stack the script has used.
    const auto base = reinterpret_cast<std::uintptr_t>(rt.m_stackBase);
    const auto here = reinterpret_cast<std::uintptr_t>(&marker);
    const std::size_t used = base > here ? base - here : here - base;
    if (rt.m_depth >= rt.m_limits.maxDepth || used > rt.m_limits.maxStackBytes)
        rt.fatal(at, QStringLiteral("Zu tiefe Rekursion (mehr als %1 verschachtelte Aufrufe)")
                         .arg(rt.m_depth));
    ++rt.m_depth;
    rt.step(at);
}

} // namespace zvpascal
