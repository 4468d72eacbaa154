/*
 * Renders compiler messages as text lines, one at a time or as a list, and tells whether a list
 * holds an error.
 */
#include "script_message.h"

namespace zvpascal {

QString ScriptMessage::toString() const
{
    const char *kind = severity == Severity::Error     ? "Error"
                       : severity == Severity::Warning ? "Warning"
                                                       : "Hint";
    // The text goes in last, so that a "%1" inside it is not taken for a placeholder by a later
    // arg.
    return QStringLiteral("[%1] (%2:%3): %4").arg(QLatin1String(kind)).arg(row).arg(col).arg(text);
}

bool hasErrors(const ScriptMessages &messages)
{
    for (const auto &m : messages)
        if (m.severity == Severity::Error)
            return true;
    return false;
}

QStringList toStringList(const ScriptMessages &messages)
{
    QStringList out;
    for (const auto &m : messages)
        out << m.toString();
    return out;
}

} // namespace zvpascal
