#include "search_core.h"

namespace zv {

SearchScope SearchScopeFor(qint64 textSize, const EditorSelection &selection, TSearchOptions options)
{
    SearchScope scope;
    scope.backwards = options.testFlag(ssoBackwards);
    scope.begin = 0;
    scope.end = textSize;
    if (options.testFlag(ssoSelectedOnly) && !selection.isEmpty()) {
        scope.begin = qBound<qint64>(0, qMin(selection.blockBegin, selection.blockEnd), textSize);
        scope.end = qBound<qint64>(0, qMax(selection.blockBegin, selection.blockEnd), textSize);
    }
    if (options.testFlag(ssoEntireScope))
        scope.from = scope.backwards ? scope.end : scope.begin;
    else
        scope.from = qBound(scope.begin, selection.caret, scope.end);
    return scope;
}

std::optional<SearchMatch> FindInScope(QByteArrayView text, const SearchPattern &pattern, const SearchScope &scope)
{
    if (scope.backwards)
        return pattern.findBackward(text, scope.begin, scope.from);
    return pattern.findForward(text, scope.from, scope.end);
}

std::optional<SearchMatch> FindNext(QByteArrayView text, const SearchPattern &pattern,
                                    const EditorSelection &selection, TSearchOptions options)
{
    return FindInScope(text, pattern, SearchScopeFor(text.size(), selection, options));
}

EditorSelection SelectionOfMatch(const SearchMatch &match, bool backwards)
{
    return {match.start, match.end, backwards ? match.start : match.end};
}

} // namespace zv
