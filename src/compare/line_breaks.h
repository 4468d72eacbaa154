#pragma once
// The one rule for where lines end, for bytes and for UTF-16 text alike:
// CR+LF, LF and CR each end a line; a break at the very end does not start
// another line, and an empty text has no lines.
#include <QtGlobal>

// Calls onLine(start, length) for every line of text[0, size).
template <class Ch, class OnLine> void forEachLine(const Ch *text, qsizetype size, OnLine onLine)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const Ch c = text[i];
        if (c != Ch('\n') && c != Ch('\r'))
            continue;
        onLine(start, i - start);
        if (c == Ch('\r') && i + 1 < size && text[i + 1] == Ch('\n'))
            ++i;
        start = i + 1;
    }
    if (start < size)
        onLine(start, size - start);
}
