#pragma once
// State of one script run: the display of active frames, the step budget, the
// abort flag, the recursion and stack limits and the current exception text.
#include "value.h"

#include <QString>
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace zvpascal {

class ScriptHost;
class TypeTable;
struct Node;

// Where a var parameter points; `keep` holds the container of the element alive.
struct Ref {
    Value *p = nullptr;
    std::shared_ptr<HeapData> keep;
};

struct Frame {
    std::vector<Value> vars;
    std::vector<Ref> refs; // var parameters, by parameter index
};

// A run-time error. Catchable ones can be handled by try..except; budget,
// abort and recursion faults always end the script.
struct ScriptError {
    int row = 0;
    int col = 0;
    QString text;
    bool catchable = true;
    QString className = QStringLiteral("Exception"); // the exception class a handler sees
    std::shared_ptr<HeapData> object;                  // the raised ExceptionData, when a script raised one
};

struct RunLimits {
    qint64 maxSteps = 1'000'000'000;
    int maxDepth = 1000;
    std::size_t maxStackBytes = 4u << 20;
    qint64 maxStringLength = qint64(1) << 28; // characters; also bounds array lengths
};

class Runtime
{
public:
    Runtime(ScriptHost *host, const std::atomic<bool> *abortFlag, const RunLimits &limits);
    // Releases every object the run created, so lists holding each other
    // in their Objects (a cycle of shared pointers) are freed too.
    ~Runtime();

    // Objects that can hold other objects are tracked for the release above.
    void track(const std::shared_ptr<ObjectData> &object) { m_created.push_back(object); }

    // Called every few thousand steps, for example to let a window handle Esc.
    std::function<void()> poll;

    std::vector<Frame *> display;
    ScriptHost *host;
    const TypeTable *types = nullptr; // of the program running, for exception handlers
    QString exceptionMessage;         // text of the exception being handled (null outside handlers)
    ScriptError currentException;     // the exception being handled, for a bare "raise"
    std::mt19937 random{0};           // Random's generator: the same sequence on every run until Randomize

    // A catchable error; `cls` is the exception class a handler sees.
    [[noreturn]] void fail(const Node &at, const QString &text, const char *cls = "Exception") const;
    [[noreturn]] void fatal(const Node &at, const QString &text) const;

    // Counts one step; ends the script when the budget is used or abort is set.
    void step(const Node &at)
    {
        if (++m_steps > m_limits.maxSteps)
            budgetExceeded(at);
        if ((m_steps & 255) == 0)
            checkAbort(at);
    }

    // RAII guard for one routine call; throws when the depth or the stack limit is reached.
    class CallGuard
    {
    public:
        CallGuard(Runtime &rt, const Node &at);
        ~CallGuard() { --m_rt.m_depth; }
        CallGuard(const CallGuard &) = delete;
        CallGuard &operator=(const CallGuard &) = delete;

    private:
        Runtime &m_rt;
    };

    qint64 steps() const { return m_steps; }
    const RunLimits &limits() const { return m_limits; }
    // Fails unless a string of `length` characters is within the limit.
    void checkLength(const Node &at, qint64 length) const
    {
        if (length > m_limits.maxStringLength)
            fail(at, QStringLiteral("Zeichenkette ist zu lang"));
    }

private:
    std::vector<std::weak_ptr<ObjectData>> m_created;
    [[noreturn]] void budgetExceeded(const Node &at) const;
    void checkAbort(const Node &at);

    const std::atomic<bool> *m_abort;
    RunLimits m_limits;
    qint64 m_steps = 0;
    int m_depth = 0;
    const char *m_stackBase;
};

} // namespace zvpascal
