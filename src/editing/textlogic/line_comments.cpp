/*
 * Toggles comment marks on a block of lines in two passes. The first skips blank lines, finds the
 * smallest indentation and checks whether the remaining lines are all commented; the second
 * applies that one decision to each of them. The helpers measure the blanks at both ends of a
 * line, so that block marks enclose the text and leave trailing blanks outside.
 */
#include "line_comments.h"

#include <algorithm>
#include <limits>

namespace zv {

namespace {

qsizetype indentOf(const QString &line)
{
    qsizetype i = 0;
    while (i < line.size() && (line.at(i) == QLatin1Char(' ') || line.at(i) == QLatin1Char('\t')))
        ++i;
    return i;
}

bool isBlank(const QString &line)
{
    return indentOf(line) == line.size();
}

// Where the text of the line ends, before trailing blanks.
qsizetype contentEnd(const QString &line)
{
    qsizetype end = line.size();
    while (end > 0 && (line.at(end - 1) == QLatin1Char(' ') || line.at(end - 1) == QLatin1Char('\t')))
        --end;
    return end;
}

bool isCommented(const QString &line, const CommentDelimiters &marks)
{
    const qsizetype start = indentOf(line);
    if (!marks.line.isEmpty())
        return QStringView(line).mid(start).startsWith(marks.line);
    const QStringView text = QStringView(line).mid(start, contentEnd(line) - start);
    return text.size() >= marks.blockOpen.size() + marks.blockClose.size() && text.startsWith(marks.blockOpen)
           && text.endsWith(marks.blockClose);
}

QString commented(const QString &line, qsizetype column, const CommentDelimiters &marks)
{
    QString out = line;
    if (marks.line.isEmpty()) {
        const qsizetype end = contentEnd(out);
        out.insert(end, QLatin1Char(' ') + marks.blockClose);
        out.insert(column, marks.blockOpen + QLatin1Char(' '));
    } else {
        out.insert(column, marks.line + QLatin1Char(' '));
    }
    return out;
}

QString uncommented(const QString &line, const CommentDelimiters &marks)
{
    const qsizetype start = indentOf(line);
    const bool block = marks.line.isEmpty();
    const qsizetype end = block ? contentEnd(line) : line.size();
    qsizetype innerStart = start + (block ? marks.blockOpen.size() : marks.line.size());
    qsizetype innerEnd = end - (block ? marks.blockClose.size() : 0);
    if (innerStart < innerEnd && line.at(innerStart) == QLatin1Char(' '))
        ++innerStart;
    if (block && innerStart < innerEnd && line.at(innerEnd - 1) == QLatin1Char(' '))
        --innerEnd;
    return line.left(start) + line.mid(innerStart, innerEnd - innerStart) + line.mid(end);
}

} // namespace

QStringList ToggleLineComments(const QStringList &lines, const CommentDelimiters &marks)
{
    if (!marks.available())
        return lines;
    bool allCommented = true;
    bool anyText = false;
    qsizetype column = std::numeric_limits<qsizetype>::max();
    for (const QString &line : lines) {
        if (isBlank(line))
            continue;
        anyText = true;
        // One uncommented line is enough to add marks to the whole block; a line already commented
        // then gets a second mark, and the next toggle takes off just that one.
        allCommented = allCommented && isCommented(line, marks);
        column = std::min(column, indentOf(line));
    }
    if (!anyText)
        return lines;
    QStringList out;
    out.reserve(lines.size());
    for (const QString &line : lines) {
        if (isBlank(line))
            out << line;
        else
            out << (allCommented ? uncommented(line, marks) : commented(line, column, marks));
    }
    return out;
}

} // namespace zv
