#pragma once
// A search pattern matched against UTF-8 text (the editor's own buffer
// form), positions in bytes: plain text, or with ssoRegex a regular
// expression (RegexPattern, whose rules then apply instead of these).
//
// Invariants:
// - Matches start and end on character boundaries of valid UTF-8.
// - Without match case, characters compare by simple case folding, one code
//   point against one, so "ÜBER" matches "über" and a match may differ in
//   byte length from the pattern.
// - A whole-word match has no word character (letter or digit of any script,
//   umlauts included, or '_') right before or right after it.
// - An empty pattern matches nothing.

#include "regex_pattern.h"
#include "search_match.h"
#include "search_options.h"

#include <QByteArray>
#include <QByteArrayMatcher>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <optional>
#include <string>

namespace zv {

class SearchPattern
{
public:
    // Only ssoMatchCase, ssoWholeWord and ssoRegex of `options` matter here.
    SearchPattern(const QString &findText, TSearchOptions options);

    bool isEmpty() const { return m_utf8.isEmpty(); }
    bool isRegex() const { return m_regex.has_value(); }
    // A regular expression that does not compile finds nothing; error() says why.
    bool isValid() const { return !m_regex || m_regex->isValid(); }
    std::optional<RegexError> error() const { return m_regex ? m_regex->error() : std::nullopt; }

    // The first match that starts at or after `from` and ends at or before
    // `limit`.
    std::optional<SearchMatch> findForward(QByteArrayView text, qint64 from, qint64 limit) const;
    // The match with the greatest start that starts at or after `lowest` and
    // ends at or before `endLimit`.
    std::optional<SearchMatch> findBackward(QByteArrayView text, qint64 lowest, qint64 endLimit) const;

    // Where a search for the following match goes on: the match's end
    // (backwards: its start), one character further for an empty match.
    qint64 resumeAfter(QByteArrayView text, const SearchMatch &match, bool backwards) const;
    // What replaces `match`: the replacement itself, or for a regular
    // expression with its group references filled in.
    QByteArray replacementFor(QByteArrayView text, const SearchMatch &match, const QByteArray &replacement) const;

private:
    // End of a match starting at pos and ending by limit, or -1 (no word rule).
    qint64 matchEndAt(QByteArrayView text, qint64 pos, qint64 limit) const;
    bool isWholeWord(QByteArrayView text, qint64 start, qint64 end) const;

    QByteArray m_utf8;
    QByteArrayMatcher m_matcher;
    bool m_matchCase = false;
    bool m_wholeWord = false;
    std::u32string m_folded;
    std::array<bool, 256> m_firstByte{}; // lead bytes a match may start with
    std::optional<RegexPattern> m_regex;
};

} // namespace zv
