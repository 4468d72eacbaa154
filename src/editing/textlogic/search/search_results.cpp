/*
 * Collects all matches of a search with the line, column and line text of each.
 * CollectSearchResults feeds the selection of one match into FindNext to get the next, LineLocator
 * turns the caret position into a location, and append() stores the entry. Line texts are copied
 * as UTF-8 into one pool that entries point into by offset and length, so reading a row later does
 * not need the searched text. LineLocator and append() both build on the previous match, which
 * makes matches in running order cheap.
 */
#include "search_results.h"

#include <limits>

namespace zv {
namespace {

constexpr qint32 kShortLineBytes = 2048;
// Bytes kept on each side of the match's start, so a cut line shows about 1024 bytes however long
// it is.
constexpr qint32 kShownContextBytes = 512;

// The defaults describe position 0 of a text, except for lineEnd, which LineLocator has to look
// up. Both line borders are byte offsets, and lineEnd lies before the line break.
struct Location
{
    qint32 line = 0;   // 0-based
    qint32 column = 1; // 1-based, in characters
    qint64 lineStart = 0;
    qint64 lineEnd = 0;
};

// Locations of positions met in order, forward or backward. Only the stretch
// between two neighbouring positions is read, so a long line holding many
// matches costs its length once, not once per match. A line ends with LF,
// CR LF or a lone CR; a position between CR and LF belongs to the CR's line.
class LineLocator
{
public:
    explicit LineLocator(QByteArrayView text)
        : m_text(text)
    {
        m_loc.lineEnd = lineEndFrom(0);
    }

    Location locate(qint64 pos)
    {
        const qint64 lo = qMin(pos, m_pos);
        const qint64 hi = qMax(pos, m_pos);
        const qint32 breaks = breaksIn(lo, hi);
        if (breaks == 0) {
            const qint32 chars = charactersIn(lo, hi);
            m_loc.column += pos >= m_pos ? chars : -chars;
        } else {
            m_loc.line += pos >= m_pos ? breaks : -breaks;
            m_loc.lineStart = lineStartBefore(pos);
            m_loc.lineEnd = lineEndFrom(pos);
            m_loc.column = 1 + charactersIn(m_loc.lineStart, pos);
        }
        m_pos = pos;
        return m_loc;
    }

private:
    // Counts CR LF once, at its LF: in "a\r\nb" index 1 is no break and index 2 is one. Counting
    // both would advance the line number twice.
    bool isBreakAt(qint64 i) const
    {
        const char c = m_text[i];
        return c == '\n' || (c == '\r' && !(i + 1 < m_text.size() && m_text[i + 1] == '\n'));
    }

    qint32 breaksIn(qint64 from, qint64 to) const
    {
        qint32 count = 0;
        for (qint64 i = from; i < to; ++i)
            count += isBreakAt(i) ? 1 : 0;
        return count;
    }

    qint32 charactersIn(qint64 from, qint64 to) const
    {
        qint32 count = 0;
        // Each character has exactly one byte that is not a continuation byte, so counting those
        // counts characters without decoding.
        for (qint64 i = from; i < to; ++i)
            count += (static_cast<unsigned char>(m_text[i]) & 0xC0) != 0x80 ? 1 : 0;
        return count;
    }

    qint64 lineStartBefore(qint64 pos) const
    {
        for (qint64 i = pos; i > 0; --i) {
            if (isBreakAt(i - 1))
                return i;
        }
        return 0;
    }

    qint64 lineEndFrom(qint64 pos) const
    {
        for (qint64 i = pos; i < m_text.size(); ++i) {
            // Stops at any CR, also one before LF, which isBreakAt would pass over; otherwise the
            // CR would end up in the line's text.
            if (m_text[i] == '\n' || m_text[i] == '\r')
                return i;
        }
        return m_text.size();
    }

    QByteArrayView m_text;
    qint64 m_pos = 0;
    Location m_loc;
};

} // namespace

void SearchResultList::clear()
{
    m_entries.clear();
    m_pool.clear();
    m_lastLineStart = -1;
}

QString SearchResultList::lineText(qsizetype row) const
{
    const Entry &e = m_entries.at(row);
    return QString::fromUtf8(m_pool.constData() + e.textOffset, e.textLength);
}

QString SearchResultList::shownText(qsizetype row) const
{
    const Entry &e = m_entries.at(row);
    if (e.textLength <= kShortLineBytes)
        return lineText(row);
    const char *line = m_pool.constData() + e.textOffset;
    const auto isContinuation = [line](qint32 i) { return (static_cast<unsigned char>(line[i]) & 0xC0) == 0x80; };
    // A match at byte 3000 of a 5000-byte line shows bytes 2488 to 3512; one at byte 100 shows 0
    // to 612, with no mark in front.
    qint32 from = qMax(0, e.matchInLine - kShownContextBytes);
    qint32 to = qMin(e.textLength, e.matchInLine + kShownContextBytes);
    // Both cuts move outward to a character border, as half a character would decode to
    // replacement characters.
    while (from > 0 && isContinuation(from))
        --from;
    while (to < e.textLength && isContinuation(to))
        ++to;
    QString out;
    if (from > 0)
        out += QChar(0x2026);
    out += QString::fromUtf8(line + from, to - from);
    if (to < e.textLength)
        out += QChar(0x2026);
    return out;
}

EditorSelection SearchResultList::selection(qsizetype row) const
{
    const Entry &e = m_entries.at(row);
    return {e.blockBegin, e.blockEnd, e.caretAtBegin ? e.blockBegin : e.blockEnd};
}

EditorSelection SearchResultList::clampedSelection(qsizetype row, qint64 textSize) const
{
    const EditorSelection s = selection(row);
    // The inner qMax keeps the upper bound from falling below 0, as qBound needs an ordered range.
    // A selection 90 to 100 in a text of 95 bytes becomes 90 to 95.
    const auto clamp = [textSize](qint64 pos) { return qBound<qint64>(0, pos, qMax<qint64>(0, textSize)); };
    return {clamp(s.blockBegin), clamp(s.blockEnd), clamp(s.caret)};
}

void SearchResultList::append(QByteArrayView text, const SearchMatch &match, bool backwards, qint32 line,
                              qint32 column, qint64 lineStart, qint64 lineEnd)
{
    Entry e;
    e.blockBegin = match.start;
    e.blockEnd = match.end;
    e.caretAtBegin = backwards;
    e.line = line;
    e.column = column;
    // Going forward, a match across a line break can start before its caret's line: start 37 with
    // lineStart 40 gives -3, stored as 0.
    e.matchInLine = qint32(qBound(qint64(0), match.start - lineStart, qint64(std::numeric_limits<qint32>::max())));
    // Compares with the last entry's line only, by its start offset. That is valid only while all
    // entries come from the same text, so clear() has to run before another text is collected.
    if (lineStart == m_lastLineStart && !m_entries.isEmpty()) {
        e.textOffset = m_entries.constLast().textOffset;
        e.textLength = m_entries.constLast().textLength;
    } else {
        const qint64 length = qMin<qint64>(lineEnd - lineStart, std::numeric_limits<qint32>::max());
        e.textOffset = m_pool.size();
        e.textLength = qint32(length);
        m_pool.append(text.data() + lineStart, length);
        m_lastLineStart = lineStart;
    }
    m_entries.append(e);
}

std::optional<SearchMatch> CollectSearchResults(QByteArrayView text, const SearchPattern &pattern,
                                                const EditorSelection &selection, TSearchOptions options,
                                                SearchResultList &results)
{
    // Emptied before the first search, so that a search without a match leaves no old entries
    // behind.
    results.clear();
    const bool backwards = options.testFlag(ssoBackwards);
    const std::optional<SearchMatch> first = FindNext(text, pattern, selection, options);
    if (!first)
        return std::nullopt;

    LineLocator lines(text);
    // An entry belongs to the line its caret stands on (the match's end, or
    // its start backwards), which differs from the start's line only for a
    // match that spans a line break.
    const auto add = [&](const SearchMatch &m) {
        const Location loc = lines.locate(backwards ? m.start : m.end);
        results.append(text, m, backwards, loc.line, loc.column, loc.lineStart, loc.lineEnd);
    };
    add(*first);
    EditorSelection last = SelectionOfMatch(*first, backwards);
    for (;;) {
        const std::optional<SearchMatch> next = FindNext(text, pattern, last, options);
        if (!next)
            break;
        const EditorSelection current = SelectionOfMatch(*next, backwards);
        // The same selection again means that the search no longer moves; without this test the
        // loop would add that match forever.
        if (current == last)
            break;
        add(*next);
        last = current;
    }
    return first;
}

} // namespace zv
