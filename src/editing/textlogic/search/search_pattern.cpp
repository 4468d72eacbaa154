/*
 * Searches a UTF-8 buffer by one of three routes: a regular expression, an exact byte comparison
 * or a case-folded one. The constructor picks the route and fills only the state which that route
 * reads, so the searches return early on an empty pattern, then ask m_regex, then m_matchCase. On
 * the folded route a scan over single bytes proposes starts through m_firstByte, and matchEndAt
 * confirms or rejects them. The whole-word rule is applied last on both plain routes, and a
 * candidate it rejects only moves the scan on.
 */
#include "search_pattern.h"

#include "codepage.h"

#include <QChar>

namespace zv {
namespace {

// No character above plane 1 has a case, so none of them folds to another.
constexpr char32_t kLastCasedCodePoint = 0x1FFFF;

bool isContinuationByte(unsigned char byte)
{
    // The top two bits of a continuation byte are 10: in U+00FC, stored as C3 BC, the byte BC
    // passes and the lead byte C3 does not.
    return (byte & 0xC0) == 0x80;
}

bool isWordChar(char32_t cp)
{
    return cp == U'_' || QChar::isLetterOrNumber(cp);
}

char32_t foldCase(char32_t cp)
{
    return cp < 0x80 ? (cp >= U'A' && cp <= U'Z' ? cp + 32 : cp) : QChar::toCaseFolded(cp);
}

// Needs pos > 0. Steps back over at most three continuation bytes to a lead byte and decodes from
// there. If the decoded character does not end exactly at pos, the bytes were no whole character
// and U+FFFD comes back, which is not a word character.
char32_t codePointBefore(QByteArrayView text, qint64 pos)
{
    qint64 start = pos - 1;
    while (start > 0 && pos - start < 4 && isContinuationByte(static_cast<unsigned char>(text[start])))
        --start;
    qsizetype i = start;
    const char32_t cp = nextUtf8(text.data(), text.size(), i);
    return i == pos ? cp : char32_t(0xFFFD);
}

char32_t codePointAt(QByteArrayView text, qint64 pos)
{
    qsizetype i = pos;
    return nextUtf8(text.data(), text.size(), i);
}

unsigned char leadByte(char32_t cp)
{
    QByteArray bytes;
    appendUtf8(bytes, cp);
    return static_cast<unsigned char>(bytes.at(0));
}

} // namespace

SearchPattern::SearchPattern(const QString &findText, TSearchOptions options)
    : m_utf8(findText.toUtf8())
    , m_matchCase(options.testFlag(ssoMatchCase))
    , m_wholeWord(options.testFlag(ssoWholeWord))
{
    // With no pattern m_folded stays empty, and matchEndAt would then accept every position; the
    // isEmpty() tests in both searches prevent that.
    if (m_utf8.isEmpty())
        return;
    if (options.testFlag(ssoRegex)) {
        m_regex.emplace(findText, m_matchCase, m_wholeWord);
        return;
    }
    if (m_matchCase) {
        m_matcher.setPattern(m_utf8);
        return;
    }
    qsizetype i = 0;
    while (i < m_utf8.size())
        m_folded.push_back(foldCase(nextUtf8(m_utf8.constData(), m_utf8.size(), i)));
    // Every character that folds to the pattern's first one may start a match;
    // marking their lead bytes lets the scan skip all other bytes cheaply.
    const char32_t first = m_folded.front();
    if (first > kLastCasedCodePoint) {
        m_firstByte[leadByte(first)] = true;
        return;
    }
    // Tries each code point because several can fold to one: for a pattern starting with "k", the
    // letters "K" and "k" and the Kelvin sign U+212A mark the bytes 4B, 6B and E2.
    for (char32_t cp = 0; cp <= kLastCasedCodePoint; ++cp) {
        // Surrogates are no characters of their own and have no valid UTF-8 form, so there is no
        // lead byte to mark.
        if (cp >= 0xD800 && cp <= 0xDFFF)
            continue;
        if (foldCase(cp) == first)
            m_firstByte[leadByte(cp)] = true;
    }
}

qint64 SearchPattern::matchEndAt(QByteArrayView text, qint64 pos, qint64 limit) const
{
    if (m_matchCase) {
        const qint64 end = pos + m_utf8.size();
        if (end <= limit && QByteArrayView(text.data() + pos, m_utf8.size()) == m_utf8)
            return end;
        return -1;
    }
    const auto *bytes = reinterpret_cast<const unsigned char *>(text.data());
    qsizetype i = pos;
    // Compares character by character, since the byte lengths may differ: the pattern "k" also
    // matches the three bytes of U+212A. The end is therefore wherever decoding stops, not pos
    // plus the pattern's size.
    for (const char32_t wanted : m_folded) {
        if (i >= limit)
            return -1;
        char32_t cp = bytes[i];
        if (cp < 0x80)
            ++i; // the common case, without a call
        else
            cp = nextUtf8(text.data(), limit, i);
        if (foldCase(cp) != wanted)
            return -1;
    }
    return i;
}

// Looks at the whole text, not at the range searched, so a match that ends right at the limit is
// still refused when a letter follows there. The start and end of the text count as word borders.
bool SearchPattern::isWholeWord(QByteArrayView text, qint64 start, qint64 end) const
{
    if (start > 0 && isWordChar(codePointBefore(text, start)))
        return false;
    if (end < text.size() && isWordChar(codePointAt(text, end)))
        return false;
    return true;
}

std::optional<SearchMatch> SearchPattern::findForward(QByteArrayView text, qint64 from, qint64 limit) const
{
    if (isEmpty())
        return std::nullopt;
    if (m_regex)
        return m_regex->findForward(text, from, limit);
    limit = qBound<qint64>(0, limit, text.size());
    from = qMax<qint64>(0, from);
    if (m_matchCase) {
        // Cutting the text at limit keeps the matcher from returning a match that ends beyond it.
        const QByteArrayView scope = text.first(limit);
        // Goes on one byte after a rejected start, not at its end, as the next candidate may
        // overlap it. Whole word "a a" in "ba a a" fails at 1 because of the "b", but succeeds at
        // 3, inside the rejected stretch.
        for (qint64 pos = m_matcher.indexIn(scope, from); pos >= 0; pos = m_matcher.indexIn(scope, pos + 1)) {
            const qint64 end = pos + m_utf8.size();
            if (!m_wholeWord || isWholeWord(text, pos, end))
                return SearchMatch{pos, end};
        }
        return std::nullopt;
    }
    const auto *bytes = reinterpret_cast<const unsigned char *>(text.data());
    for (qint64 pos = from; pos < limit; ++pos) {
        // Only lead bytes are ever marked, so a candidate never starts in the middle of a
        // character.
        if (!m_firstByte[bytes[pos]])
            continue;
        const qint64 end = matchEndAt(text, pos, limit);
        if (end >= 0 && (!m_wholeWord || isWholeWord(text, pos, end)))
            return SearchMatch{pos, end};
    }
    return std::nullopt;
}

std::optional<SearchMatch> SearchPattern::findBackward(QByteArrayView text, qint64 lowest, qint64 endLimit) const
{
    if (isEmpty())
        return std::nullopt;
    if (m_regex)
        return m_regex->findBackward(text, lowest, endLimit);
    endLimit = qBound<qint64>(0, endLimit, text.size());
    lowest = qMax<qint64>(0, lowest);
    if (m_matchCase) {
        // lastIndexOf reads a negative start as counted from the end: never pass one.
        const QByteArrayView scope = text.first(endLimit);
        const QByteArrayView needle(m_utf8);
        // The last start that still fits: with endLimit 10 and a needle of 3 bytes the search
        // begins at 7. A result of -1 ends the loop below, because lowest is at least 0 by now.
        qint64 pos = endLimit >= needle.size() ? scope.lastIndexOf(needle, endLimit - needle.size()) : -1;
        for (; pos >= lowest; pos = pos > 0 ? scope.lastIndexOf(needle, pos - 1) : -1) {
            const qint64 end = pos + m_utf8.size();
            if (!m_wholeWord || isWholeWord(text, pos, end))
                return SearchMatch{pos, end};
        }
        return std::nullopt;
    }
    const auto *bytes = reinterpret_cast<const unsigned char *>(text.data());
    // Starts at the last byte instead of a pattern's length before the limit, since a folded match
    // can be shorter than the pattern. matchEndAt rejects starts whose match would pass endLimit.
    for (qint64 pos = endLimit - 1; pos >= lowest; --pos) {
        if (!m_firstByte[bytes[pos]])
            continue;
        const qint64 end = matchEndAt(text, pos, endLimit);
        if (end >= 0 && (!m_wholeWord || isWholeWord(text, pos, end)))
            return SearchMatch{pos, end};
    }
    return std::nullopt;
}

qint64 SearchPattern::resumeAfter(QByteArrayView text, const SearchMatch &match, bool backwards) const
{
    if (m_regex)
        return m_regex->resumeAfter(text, match, backwards);
    // A plain match is never empty, so going on from its edge always makes progress, and matches
    // do not overlap: "aa" in "aaaa" is found at 0 and 2.
    return backwards ? match.start : match.end;
}

QByteArray SearchPattern::replacementFor(QByteArrayView text, const SearchMatch &match,
                                         const QByteArray &replacement) const
{
    return m_regex ? m_regex->expandReplacement(text, match, replacement) : replacement;
}

} // namespace zv
