#pragma once
// A regular expression compiled once with PCRE2 and its JIT; the one regex
// engine of the program, used by the search dialog, the extended search and
// find in files.
//
// Invariants:
// - Line breaks are CR LF, LF and CR alike: `^` and `$` match at each of
//   them (never between the CR and the LF of a pair), `.` never matches a
//   break character.
// - Utf8 reads UTF-8 text; invalid sequences never match anything but are
//   no error (find in files reads files as they come). Matches start and end
//   on character boundaries. Without match case, characters compare by
//   Unicode case folding, and \w, \b and the POSIX classes know letters of
//   every script.
// - Ansi1252 reads single bytes as Windows-1252 characters: the pattern's
//   characters become their 1252 bytes, and case and letter classes follow
//   that code page, so "ä" finds "Ä". A pattern with a character that code
//   page lacks cannot read such text (isValid() is false, with a message).
// - Whole word wraps the pattern in word boundaries (\b).
// - The compiled code is shared between copies and never changes; each copy
//   has its own scratch space, so one object must not be used by two threads
//   at once, while copies may.

#include "search_match.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace zv {

enum class RegexText { Utf8, Ansi1252 };

struct RegexError
{
    qint64 position = 0; // 1-based character of the pattern where it went wrong
    QString message;     // German, whole sentence with the position
};

class RegexPattern
{
public:
    RegexPattern(const QString &pattern, bool matchCase, bool wholeWord, RegexText text = RegexText::Utf8);
    RegexPattern(const RegexPattern &other);
    RegexPattern &operator=(const RegexPattern &other);
    RegexPattern(RegexPattern &&) noexcept;
    RegexPattern &operator=(RegexPattern &&) noexcept;
    ~RegexPattern();

    bool isValid() const { return !m_error.has_value(); }
    const std::optional<RegexError> &error() const { return m_error; }

    // The first match starting at or after `from`; the text ends at `limit`
    // for the expression ($ and lookahead see no further), while lookbehind
    // sees the text before `from`.
    std::optional<SearchMatch> findForward(QByteArrayView text, qint64 from, qint64 limit) const;
    // The match with the greatest start at or after `lowest` that ends at or
    // before `endLimit`.
    std::optional<SearchMatch> findBackward(QByteArrayView text, qint64 lowest, qint64 endLimit) const;
    // Whether the expression matches anywhere in the bytes.
    bool matchesIn(const char *data, qint64 size) const;

    // Text that arrives in pieces (RegexStream): searches data[0, length)
    // from `from`. With `more`, text may follow, and a match that would need
    // it gives Partial with the place it started in `partialStart`.
    enum class Segment { Match, NoMatch, Partial };
    Segment matchSegment(const char *data, qint64 length, qint64 from, bool more, qint64 &partialStart) const;
    // How many bytes before its start a resumed search must still see
    // (lookbehind, \b, ^).
    qint64 contextBytes() const;
    bool readsUtf8() const { return m_utf8; }

    // Where a search goes on after `match` without finding it again: its end
    // (backwards: its start), one character further when it is empty.
    qint64 resumeAfter(QByteArrayView text, const SearchMatch &match, bool backwards) const;

    // The replacement for a match: "\0"…"\9" and "$0"…"$9" stand for the
    // whole match and its groups, "\\" and "$$" for one "\" or "$"; every
    // other character is itself.
    QByteArray expandReplacement(QByteArrayView text, const SearchMatch &match, QByteArrayView replacement) const;

private:
    struct Compiled;
    struct Scratch;
    Scratch &scratch() const;
    // Runs one match; 1 with the match in the scratch, 0 without, <0 on a limit.
    int run(const char *data, qint64 length, qint64 from, std::uint32_t options = 0) const;
    SearchMatch lastMatch() const;
    qint64 nextCharacter(QByteArrayView text, qint64 pos) const;
    qint64 previousCharacter(QByteArrayView text, qint64 pos) const;

    std::shared_ptr<const Compiled> m_code;
    mutable std::unique_ptr<Scratch> m_scratch;
    std::optional<RegexError> m_error;
    bool m_utf8 = true;
};

} // namespace zv
