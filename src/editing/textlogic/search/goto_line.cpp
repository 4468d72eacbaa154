/*
 * Turns typed text into a 1-based line number, either refusing bad input or replacing it by 1.
 */
#include "goto_line.h"

namespace zv {

std::optional<int> GotoLineFromEdit(const QString &text, int lineCount)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok || value < 1)
        return std::nullopt;
    // Parsing in 64 bits lets 5000000000 become the line count instead of failing as an int.
    return int(qMin<qlonglong>(value, qlonglong(qMax(1, lineCount))));
}

int GotoLineFromButton(const QString &text, int lineCount)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    return int(qBound<qlonglong>(1, ok ? value : 1, qlonglong(qMax(1, lineCount))));
}

} // namespace zv
