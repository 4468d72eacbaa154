#pragma once
// The Pascal script engine: compiles a script, registers the host routines
// SetBuffer, GetBuffer, NewTab and DeleteHTMLTags, and runs it within a step
// budget, a recursion limit and an abort flag that another thread may set.
#include "runtime.h"
#include "script_host.h"
#include "script_message.h"

#include <QStringList>
#include <atomic>

namespace zvpascal {

struct RunResult {
    enum class Status { Ok, CompileFailed, RuntimeFailed };
    Status status = Status::Ok;
    ScriptMessages messages; // compiler messages (also warnings and hints of a run that succeeded)
    QString runtimeError;    // "(row:col): text" when status is RuntimeFailed

    bool ok() const { return status == Status::Ok; }
    // The lines for the messages list: one per compiler message after a failed
    // compile, or the run-time error after "Fehler bei der Skriptausführung: ".
    QStringList messageLines() const;
};

class ScriptEngine
{
public:
    ScriptEngine() = default;

    void setLimits(const RunLimits &limits) { m_limits = limits; }
    const RunLimits &limits() const { return m_limits; }

    // Compiles only: the messages of a syntax check.
    ScriptMessages check(const QString &source) const;
    // Compiles and runs. Clears the abort flag first.
    RunResult run(const QString &source, ScriptHost &host);

    // Set from any thread (the editor's Esc) to end a running script.
    void requestAbort() { m_abort.store(true); }
    std::atomic<bool> &abortFlag() { return m_abort; }

    // Called on the running thread every 16384 steps while a script runs, so a
    // caller on the GUI thread can process events (and so see Esc).
    void setPollCallback(std::function<void()> poll) { m_poll = std::move(poll); }

private:
    RunLimits m_limits;
    std::function<void()> m_poll;
    std::atomic<bool> m_abort{false};
};

// The script the editor starts with: 24 lines joined with CR LF, no final break.
QString defaultScript();

} // namespace zvpascal
