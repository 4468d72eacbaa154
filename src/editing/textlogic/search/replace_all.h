#pragma once
// Replacing many matches as one edit: the new text of the stretch from the
// first to the last match is built in a single pass, so the editor takes it
// in one replacement (one undo step) however many matches there are.

#include "search_core.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace zv {

// Replace bytes [from, to) of the old text by `text`. count == 0 means
// nothing changes.
struct ReplaceEdit
{
    qint64 from = 0;
    qint64 to = 0;
    QByteArray text;
    qint64 count = 0;

    // Where the caret goes afterwards: behind the last replacement made
    // (backwards: before it), in the new text.
    qint64 caretAfter = 0;
};

// Every match in the scope of the options and the selection, from the place
// the search starts to the scope's end (backwards: its beginning), without
// overlaps, replaced.
ReplaceEdit ReplaceAll(QByteArrayView text, const SearchPattern &pattern, QByteArrayView replacement,
                       const EditorSelection &selection, TSearchOptions options);

// The edit that replaces the given matches, ascending and not overlapping.
// `caretAtFirst` puts the caret before the first replacement instead of
// behind the last.
ReplaceEdit BuildReplaceEdit(QByteArrayView text, const QList<SearchMatch> &matches,
                             QByteArrayView replacement, bool caretAtFirst = false);
// The same with a replacement of its own for each match (a regular
// expression's group references filled in), in the order of the matches.
ReplaceEdit BuildReplaceEdit(QByteArrayView text, const QList<SearchMatch> &matches,
                             const QList<QByteArray> &replacements, bool caretAtFirst = false);

QByteArray ApplyReplaceEdit(QByteArrayView text, const ReplaceEdit &edit);

} // namespace zv
