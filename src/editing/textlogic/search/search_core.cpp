/*
 * SearchScopeFor() turns options and selection into bounds and a starting place, FindInScope()
 * runs the pattern within them, and FindNext() joins the two for a single step. SelectionOfMatch()
 * closes the circle: its caret is where the next step starts, so a repeated search goes on from
 * the last match.
 */
#include "search_core.h"

namespace zv {

SearchScope SearchScopeFor(qint64 textSize, const EditorSelection &selection, TSearchOptions options)
{
    SearchScope scope;
    scope.backwards = options.testFlag(ssoBackwards);
    scope.begin = 0;
    scope.end = textSize;
    if (options.testFlag(ssoSelectedOnly) && !selection.isEmpty()) {
        // The block's ends may come in either order, and offsets beyond the text are pulled back
        // to it.
        scope.begin = qBound<qint64>(0, qMin(selection.blockBegin, selection.blockEnd), textSize);
        scope.end = qBound<qint64>(0, qMax(selection.blockBegin, selection.blockEnd), textSize);
        for (const auto &[rowBegin, rowEnd] : selection.columnRows) {
            const qint64 begin = qBound<qint64>(0, rowBegin, textSize);
            // Bounded below by begin, so a row whose end precedes its beginning becomes empty and
            // is dropped.
            const qint64 end = qBound<qint64>(begin, rowEnd, textSize);
            if (begin < end)
                scope.rows.append({begin, end});
        }
        if (!scope.rows.isEmpty()) {
            // The bounds shrink to the rows kept, so the starting place below cannot fall outside
            // them.
            scope.begin = scope.rows.constFirst().first;
            scope.end = scope.rows.constLast().second;
        } else if (!selection.columnRows.isEmpty()) {
            scope.end = scope.begin; // a block of width zero holds nothing to find
        }
    }
    if (options.testFlag(ssoEntireScope))
        scope.from = scope.backwards ? scope.end : scope.begin;
    else
        scope.from = qBound(scope.begin, selection.caret, scope.end);
    return scope;
}

std::optional<SearchMatch> FindInScope(QByteArrayView text, const SearchPattern &pattern, const SearchScope &scope)
{
    if (scope.rows.isEmpty()) {
        if (scope.backwards)
            return pattern.findBackward(text, scope.begin, scope.from);
        // scope.from replaces one bound according to direction: the lowest start forwards, the
        // highest end backwards.
        return pattern.findForward(text, scope.from, scope.end);
    }
    // Each row is searched on its own, so no match crosses from one to the next. With rows [10,
    // 14) and [30, 34) and from at 32, backwards tries [30, 32), then [10, 14); forwards tries
    // only [32, 34).
    if (scope.backwards) {
        for (auto row = scope.rows.crbegin(); row != scope.rows.crend(); ++row) {
            if (row->first >= scope.from)
                continue;
            if (auto match = pattern.findBackward(text, row->first, qMin(row->second, scope.from)))
                return match;
        }
        return std::nullopt;
    }
    for (const auto &[rowBegin, rowEnd] : scope.rows) {
        if (rowEnd <= scope.from)
            continue;
        if (auto match = pattern.findForward(text, qMax(rowBegin, scope.from), rowEnd))
            return match;
    }
    return std::nullopt;
}

std::optional<SearchMatch> FindNext(QByteArrayView text, const SearchPattern &pattern,
                                    const EditorSelection &selection, TSearchOptions options)
{
    SearchScope scope = SearchScopeFor(text.size(), selection, options);
    std::optional<SearchMatch> match = FindInScope(text, pattern, scope);
    // An empty match at the caret is the one found last (a regular
    // expression such as "^"): repeating the search must get past it.
    if (match && match->start == match->end && selection.isEmpty() && match->start == scope.from) {
        // Searching "^" with the caret at 0 gives the empty match at 0 again; going on one
        // character further reaches the next line's start. With a non-empty selection the first
        // result stands.
        scope.from = pattern.resumeAfter(text, *match, scope.backwards);
        match = FindInScope(text, pattern, scope);
    }
    return match;
}

EditorSelection SelectionOfMatch(const SearchMatch &match, bool backwards)
{
    return {match.start, match.end, backwards ? match.start : match.end};
}

} // namespace zv
