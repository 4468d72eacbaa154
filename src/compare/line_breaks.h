#pragma once
// The one rule for where lines end, for bytes and for UTF-16 text alike:
// CR+LF, LF and CR each end a line; a break at the very end does not start
// another line, and an empty text has no lines.
#include <QtGlobal>

#include <cstring>

// Calls onLine(start, length) for every line of text[0, size).
template <class Ch, class OnLine> void forEachLine(const Ch *text, qsizetype size, OnLine onLine)
{
    if constexpr (sizeof(Ch) == 1) {
        // Without any CR, memchr finds the breaks far faster than a loop.
        if (!std::memchr(text, '\r', size_t(size))) {
            qsizetype start = 0;
            while (start < size) {
                const void *lf = std::memchr(text + start, '\n', size_t(size - start));
                const qsizetype end = lf ? qsizetype(static_cast<const Ch *>(lf) - text) : size;
                onLine(start, end - start);
                start = end + 1;
            }
            return;
        }
    }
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
