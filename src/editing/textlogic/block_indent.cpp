/*
 * Computes which lines a block command acts on and moves their indentation by one step, leaving
 * the caller to fetch and replace the text.
 */
#include "block_indent.h"

namespace zv {

LineRange BlockLineRange(int beginLine, int beginIndex, int endLine, int endIndex)
{
    // A selection made backwards is put in order first, so the test below sees the true last line.
    if (endLine < beginLine || (endLine == beginLine && endIndex < beginIndex)) {
        std::swap(beginLine, endLine);
        std::swap(beginIndex, endIndex);
    }
    int last = endLine;
    if (endLine > beginLine && endIndex == 0)
        --last;
    return {beginLine, last};
}

QStringList IndentLines(const QStringList &lines, const IndentSettings &settings)
{
    const QString step = settings.useTabs ? QStringLiteral("\t")
                                          : QString(qMax(1, settings.width), QLatin1Char(' '));
    QStringList out;
    out.reserve(lines.size());
    for (const QString &line : lines)
        out.append(line.isEmpty() ? line : step + line);
    return out;
}

QStringList OutdentLines(const QStringList &lines, const IndentSettings &settings)
{
    const int width = qMax(1, settings.width);
    QStringList out;
    out.reserve(lines.size());
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1Char('\t'))) {
            out.append(line.mid(1));
            continue;
        }
        int spaces = 0;
        // With width 4, two leading spaces lose both and six keep two.
        while (spaces < width && spaces < line.size() && line.at(spaces) == QLatin1Char(' '))
            ++spaces;
        out.append(line.mid(spaces));
    }
    return out;
}

} // namespace zv
