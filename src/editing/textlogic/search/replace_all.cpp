#include "replace_all.h"

#include <algorithm>

namespace zv {

ReplaceEdit ReplaceAll(QByteArrayView text, const SearchPattern &pattern, QByteArrayView replacement,
                       const EditorSelection &selection, TSearchOptions options)
{
    const SearchScope scope = SearchScopeFor(text.size(), selection, options);
    if (scope.backwards) {
        // Matching from the end picks other matches than from the start when
        // the pattern overlaps itself; collect them, then build once.
        QList<SearchMatch> matches;
        qint64 endLimit = scope.from;
        while (const auto m = pattern.findBackward(text, scope.begin, endLimit)) {
            matches.append(*m);
            endLimit = m->start;
        }
        std::reverse(matches.begin(), matches.end());
        return BuildReplaceEdit(text, matches, replacement, true);
    }

    ReplaceEdit edit;
    qint64 copied = -1; // end of the old text already taken over
    for (qint64 from = scope.from; const auto m = pattern.findForward(text, from, scope.end);) {
        if (copied < 0) {
            edit.from = m->start;
            edit.text.reserve(qMin<qint64>(text.size() - m->start + replacement.size(), text.size() * 2));
        } else {
            edit.text.append(text.data() + copied, m->start - copied);
        }
        edit.text.append(replacement);
        copied = m->end;
        ++edit.count;
        // An empty match cannot happen (empty patterns match nothing), so
        // the scan always moves on.
        from = m->end;
    }
    if (edit.count > 0) {
        edit.to = copied;
        edit.caretAfter = edit.from + edit.text.size();
    }
    return edit;
}

ReplaceEdit BuildReplaceEdit(QByteArrayView text, const QList<SearchMatch> &matches,
                             QByteArrayView replacement, bool caretAtFirst)
{
    ReplaceEdit edit;
    if (matches.isEmpty())
        return edit;
    edit.from = matches.constFirst().start;
    edit.to = matches.constLast().end;
    edit.count = matches.size();
    qint64 copied = edit.from;
    for (const SearchMatch &m : matches) {
        edit.text.append(text.data() + copied, m.start - copied);
        edit.text.append(replacement);
        copied = m.end;
    }
    edit.caretAfter = caretAtFirst ? edit.from : edit.from + edit.text.size();
    return edit;
}

QByteArray ApplyReplaceEdit(QByteArrayView text, const ReplaceEdit &edit)
{
    if (edit.count == 0)
        return text.toByteArray();
    QByteArray out;
    out.reserve(text.size() - (edit.to - edit.from) + edit.text.size());
    out.append(text.first(edit.from));
    out.append(edit.text);
    out.append(text.sliced(edit.to));
    return out;
}

} // namespace zv
