/*
 * A session holds at most one pending match, and answer() drives it: accept() records a
 * replacement, advance() looks for the next match or ends the session. Matches stay in offsets of
 * the original text throughout, while m_delta translates them into the text as replaced so far.
 * edit() finally turns the accepted matches into one edit.
 */
#include "replace_prompt.h"

#include <algorithm>

namespace zv {

QPoint ReplacePromptPosition(const QPoint &matchOnScreen)
{
    const int y = matchOnScreen.y() >= 250 ? matchOnScreen.y() - 270 : matchOnScreen.y() + 20;
    return {matchOnScreen.x(), y};
}

ReplaceSession::ReplaceSession(QByteArrayView text, const QString &findText, const QString &replaceText,
                               const EditorSelection &selection, TSearchOptions options)
    : m_text(text)
    , m_pattern(findText, options)
    , m_replacement(replaceText.toUtf8())
    , m_scope(SearchScopeFor(text.size(), selection, options))
    , m_replaceAll(options.testFlag(ssoReplaceAll))
{
    m_pending = FindInScope(m_text, m_pattern, m_scope);
    m_foundAny = m_pending.has_value();
    // Without a prompt the session answers itself and is already finished when the constructor
    // returns.
    if (m_pending && !options.testFlag(ssoPrompt))
        answer(m_replaceAll ? ReplaceYesToAll : ReplaceYes);
}

std::optional<SearchMatch> ReplaceSession::pendingMatchInResult() const
{
    if (!m_pending)
        return std::nullopt;
    // Backwards, the accepted replacements all lie behind the pending match.
    if (m_scope.backwards)
        return m_pending;
    // Forwards, every accepted replacement lies before the pending match and shifts it. After 3
    // bytes became 5, m_delta is 2 and a match at 20 stands at 22.
    return SearchMatch{m_pending->start + m_delta, m_pending->end + m_delta};
}

void ReplaceSession::answer(int modalResult)
{
    if (!m_pending)
        return;
    const SearchMatch current = *m_pending;
    switch (modalResult) {
    case ReplaceYes:
        accept(current);
        advance(current);
        break;
    case ReplaceNo:
        m_caretAfter = m_scope.backwards ? current.start : current.end + m_delta;
        advance(current);
        break;
    case ReplaceYesToAll:
        accept(current);
        // Must be set before advance(), which otherwise ends the session after this match.
        m_replaceAll = true;
        advance(current);
        acceptRemaining();
        break;
    default:
        // The caret stays where the last handled match put it, and replacements accepted so far
        // remain in edit().
        m_pending.reset();
        break;
    }
}

void ReplaceSession::accept(const SearchMatch &match)
{
    qint64 replacementSize = m_replacement.size();
    if (m_pattern.isRegex()) {
        m_acceptedTexts.append(m_pattern.replacementFor(m_text, match, m_replacement));
        replacementSize = m_acceptedTexts.constLast().size();
    }
    m_accepted.append(match);
    // Uses m_delta before this match is added to it, because only earlier replacements shift its
    // start. A match at 10 replaced by 5 bytes puts the caret at 15 when m_delta is 0.
    m_caretAfter = m_scope.backwards ? match.start : match.start + m_delta + replacementSize;
    m_delta += replacementSize - (match.end - match.start);
}

void ReplaceSession::advance(const SearchMatch &handled)
{
    if (!m_replaceAll) {
        m_pending.reset();
        return;
    }
    // Only the starting place changes; the scope's bounds still refer to the unchanged text.
    SearchScope next = m_scope;
    next.from = m_pattern.resumeAfter(m_text, handled, m_scope.backwards);
    m_pending = FindInScope(m_text, m_pattern, next);
}

void ReplaceSession::acceptRemaining()
{
    while (m_pending) {
        const SearchMatch current = *m_pending;
        accept(current);
        advance(current);
    }
}

ReplaceEdit ReplaceSession::edit() const
{
    // A backwards session gathers matches in descending order, but the edit is built from
    // ascending ones. The texts are reversed along with them so that each stays paired with its
    // match; for a plain search that list is empty.
    QList<SearchMatch> ordered = m_accepted;
    QList<QByteArray> texts = m_acceptedTexts;
    if (m_scope.backwards) {
        std::reverse(ordered.begin(), ordered.end());
        std::reverse(texts.begin(), texts.end());
    }
    if (m_pattern.isRegex())
        return BuildReplaceEdit(m_text, ordered, texts, m_scope.backwards);
    return BuildReplaceEdit(m_text, ordered, m_replacement, m_scope.backwards);
}

EditorSelection ReplaceSession::selectionAfter(const EditorSelection &initial) const
{
    return m_caretAfter ? EditorSelection::caretAt(*m_caretAfter) : initial;
}

} // namespace zv
