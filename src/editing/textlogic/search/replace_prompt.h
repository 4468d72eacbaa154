#pragma once
// Replacing with or without asking, one match at a time, as logic: the
// session offers each match, takes the answer of the prompt and gathers the
// accepted replacements into one edit for the editor.
//
// Answers are the message dialog's results: 6 yes (replace), 7 no (skip),
// 2 cancel (stop), 14 yes to all (replace this and every further match
// without asking). Any other result stops like cancel, so a prompt closed in
// an unforeseen way never replaces anything more.
//
// Without ssoReplaceAll only the first match is handled (unless the answer
// is "yes to all"); without ssoPrompt no question is asked.
// Matches are found in the text as it was when the session began;
// replacements never create new matches. The session only looks at that
// text, which must stay unchanged while it runs: an editor shows each
// pending match in its unchanged text and applies edit() at the end as one
// step (or works on a copy when it replaces one by one).

#include "replace_all.h"

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QString>

#include <optional>

namespace zv {

enum ReplacePromptAnswer : int {
    ReplaceYes = 6,
    ReplaceNo = 7,
    ReplaceCancel = 2,
    ReplaceYesToAll = 14,
};

// Where the prompt stands for a match at `matchOnScreen` (the caret's screen
// position): 20 pixels below it, or 270 above it when the match is 250 or
// more pixels down the screen.
QPoint ReplacePromptPosition(const QPoint &matchOnScreen);

class ReplaceSession
{
public:
    ReplaceSession(QByteArrayView text, const QString &findText, const QString &replaceText,
                   const EditorSelection &selection, TSearchOptions options);

    // The match waiting for an answer, in the text as it was; nothing once
    // the session is finished.
    std::optional<SearchMatch> pendingMatch() const { return m_pending; }
    // The same match in the text with the replacements accepted so far, for
    // an editor that applies them one by one.
    std::optional<SearchMatch> pendingMatchInResult() const;

    void answer(int modalResult);

    bool isFinished() const { return !m_pending.has_value(); }
    qint64 replacedCount() const { return m_accepted.size(); }
    // True when at least one match was found (whether replaced or not).
    bool foundAny() const { return m_foundAny; }

    // The one edit that makes every accepted replacement.
    ReplaceEdit edit() const;
    // Where the caret goes in the new text: behind the last match handled,
    // replaced or skipped (backwards: before it), so that a repeated search
    // goes on from there; `initial` when no match was handled.
    EditorSelection selectionAfter(const EditorSelection &initial) const;

private:
    void accept(const SearchMatch &match);
    void advance(const SearchMatch &handled);
    void acceptRemaining();

    QByteArrayView m_text;
    SearchPattern m_pattern;
    QByteArray m_replacement;
    SearchScope m_scope;
    bool m_replaceAll = false;
    bool m_foundAny = false;
    std::optional<SearchMatch> m_pending;
    QList<SearchMatch> m_accepted; // in the order handled
    QList<QByteArray> m_acceptedTexts; // a regular expression's replacement of each, in the same order
    qint64 m_delta = 0;            // growth of the text by the accepted replacements
    std::optional<qint64> m_caretAfter;
};

} // namespace zv
