#pragma once
// One search step on the editor's text, as the find and repeat commands use
// it: where the search starts and ends follows the options and the current
// selection; it never wraps around.
//
// Positions are byte offsets into the UTF-8 text.

#include "search_options.h"
#include "search_pattern.h"

#include <QByteArrayView>
#include <QList>
#include <QPair>

#include <optional>

namespace zv {

// [begin, end) byte ranges, ascending and not overlapping.
using ByteRanges = QList<QPair<qint64, qint64>>;

// Caret, block begin and block end of an editor. Empty when begin == end.
struct EditorSelection
{
    qint64 blockBegin = 0;
    qint64 blockEnd = 0;
    qint64 caret = 0;
    // A column block's piece of each row; empty for a stream selection.
    // blockBegin and blockEnd then span the rows.
    ByteRanges columnRows{};

    static EditorSelection caretAt(qint64 pos) { return {pos, pos, pos}; }
    bool isEmpty() const { return blockBegin == blockEnd; }
    friend bool operator==(const EditorSelection &, const EditorSelection &) = default;
};

// The part of the text a search may look at and the place it starts from.
struct SearchScope
{
    qint64 begin = 0;
    qint64 end = 0;
    qint64 from = 0; // forward: matches start at or after it; backward: end at or before it
    bool backwards = false;
    // Searching a column block: a match lies inside one of these pieces,
    // never across the text beside the block. Empty: all of [begin, end).
    ByteRanges rows;
};

// ssoSelectedOnly limits the scope to a non-empty selection (and is ignored
// without one), to the pieces of a column block row by row; ssoEntireScope starts at the scope's start (backwards: its
// end), otherwise the search starts at the caret, kept inside the scope.
SearchScope SearchScopeFor(qint64 textSize, const EditorSelection &selection, TSearchOptions options);

std::optional<SearchMatch> FindInScope(QByteArrayView text, const SearchPattern &pattern, const SearchScope &scope);

// The next match from the current selection, or nothing.
std::optional<SearchMatch> FindNext(QByteArrayView text, const SearchPattern &pattern,
                                    const EditorSelection &selection, TSearchOptions options);

// A found match becomes the selection, the caret at its end (backwards: its start).
EditorSelection SelectionOfMatch(const SearchMatch &match, bool backwards);

} // namespace zv
