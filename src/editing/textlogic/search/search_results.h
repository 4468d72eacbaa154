#pragma once
// The matches of an extended search: one entry per match with its line,
// column, selection and the text of its line, compact enough for hundreds of
// thousands of entries (the line texts are pooled, a line with many matches
// is stored once).

#include "search_core.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace zv {

class SearchResultList
{
public:
    struct Entry
    {
        qint64 blockBegin = 0;
        qint64 blockEnd = 0;
        qint64 textOffset = 0; // into the pool
        qint32 textLength = 0;
        qint32 matchInLine = 0; // bytes from the line's start to the match (0 when before it)
        // The caret's line (0-based) and column (1-based, in characters);
        // the line text is that line's.
        qint32 line = 0;
        qint32 column = 0;
        bool caretAtBegin = false;
    };

    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    void clear();

    const Entry &at(qsizetype row) const { return m_entries.at(row); }
    QString lineText(qsizetype row) const;
    // The line's text for a list row: whole when it is short; for a long
    // line (minified sources) a stretch around the match with "…" where it
    // was cut, so that drawing a row never handles megabytes.
    QString shownText(qsizetype row) const;
    EditorSelection selection(qsizetype row) const;
    // The entry's selection with every position kept inside a text of
    // `textSize` bytes, for a document edited since the search.
    EditorSelection clampedSelection(qsizetype row, qint64 textSize) const;

    // `lineStart`/`lineEnd` delimit the caret's line in `text`; entries of
    // one line come one after another, so its text is stored once.
    void append(QByteArrayView text, const SearchMatch &match, bool backwards, qint32 line,
                qint32 column, qint64 lineStart, qint64 lineEnd);

private:
    QList<Entry> m_entries;
    QByteArray m_pool;
    qint64 m_lastLineStart = -1;
};

// Lists the matches the way repeated searches from the first match find
// them: the search runs again from each match's selection with the same
// options until it finds nothing or lands on the selection it started from
// (as with "entire scope" or "selected only", which always start at the same
// place). Returns the first match, which the editor keeps selected.
std::optional<SearchMatch> CollectSearchResults(QByteArrayView text, const SearchPattern &pattern,
                                                const EditorSelection &selection, TSearchOptions options,
                                                SearchResultList &results);

} // namespace zv
