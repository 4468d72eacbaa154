/*
 * Compiles a search pattern once with PCRE2 and runs it over byte texts that are either UTF-8 or
 * Windows-1252. The constructor leaves behind either compiled code or an error text; without code,
 * searches find nothing. They go through run(), which leaves its positions in scratch memory owned
 * by the object, so lastMatch() has to be read before the next run. Positions are byte offsets
 * into the text handed in, and expandReplacement() needs that same text again. Copies share the
 * compiled code but not the scratch memory.
 */
#include "regex_pattern.h"

#include "codepage.h"

#include <QChar>

#include <array>
#include <cstdint>
#include <utility>

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace zv {
namespace {

// The layout of PCRE2's character tables, as pcre2_maketables() writes them
// and pcre2_dftables saves them: lower-case map, flip-case map, ten class
// bitmaps, one type byte per character.
constexpr int kLowerCaseOffset = 0;
constexpr int kFlipCaseOffset = 256;
constexpr int kClassBitsOffset = 512;
constexpr int kCharTypesOffset = kClassBitsOffset + 320;
constexpr int kTablesLength = kCharTypesOffset + 256;
// Byte offsets within the class bitmaps: each class takes 32 bytes, one bit for each of the 256
// byte values.
enum ClassBits : int {
    cbitSpace = 0,
    cbitXdigit = 32,
    cbitDigit = 64,
    cbitUpper = 96,
    cbitLower = 128,
    cbitWord = 160,
    cbitGraph = 192,
    cbitPrint = 224,
    cbitPunct = 256,
    cbitCntrl = 288,
};
enum CharTypes : std::uint8_t {
    ctypeSpace = 0x01,
    ctypeLetter = 0x02,
    ctypeLowerLetter = 0x04,
    ctypeDigit = 0x08,
    ctypeWord = 0x10,
};

// Fills the tables by asking, for each byte value, what its Windows-1252 character is. Letters and
// spaces below 0x80 follow fixed ASCII rules, those above it Qt's Unicode properties.
std::array<std::uint8_t, kTablesLength> buildAnsiTables()
{
    const CodePage &page = CodePage::windows1252();
    std::array<std::uint8_t, kTablesLength> t{};
    // A case mapping can leave the code page: the capital of µ (0xB5) does not exist in it, so
    // that byte maps to itself.
    const auto byteOf = [&page](char32_t ch, int fallback) {
        const int b = page.fromUnicode(ch);
        return std::uint8_t(b >= 0 ? b : fallback);
    };
    for (int b = 0; b < 256; ++b) {
        const QChar ch(page.toUnicode(std::uint8_t(b)));
        const bool ascii = b < 0x80;
        const bool space = ascii ? (b == ' ' || (b >= '\t' && b <= '\r')) : ch.isSpace();
        const bool digit = b >= '0' && b <= '9';
        const bool letter = ascii ? ((b | 0x20) >= 'a' && (b | 0x20) <= 'z') : ch.isLetter();
        const bool upper = letter && ch.isUpper();
        const bool lower = letter && ch.isLower();
        const bool word = letter || digit || b == '_';
        const bool cntrl = b < 0x20 || b == 0x7F || ch.category() == QChar::Other_Control;
        const bool print = !cntrl;
        const bool graph = print && !space;
        const bool punct = graph && !letter && !digit;
        const bool xdigit = digit || ((b | 0x20) >= 'a' && (b | 0x20) <= 'f');

        const std::uint8_t lowerByte = upper ? byteOf(ch.toLower().unicode(), b) : std::uint8_t(b);
        t[kLowerCaseOffset + b] = lowerByte;
        t[kFlipCaseOffset + b] = upper ? lowerByte : lower ? byteOf(ch.toUpper().unicode(), b) : std::uint8_t(b);

        const auto setBit = [&t, b](int cbit, bool on) {
            // For 'A' (65) this sets bit 1 of byte 8 in the bitmap of the class.
            if (on)
                t[kClassBitsOffset + cbit + b / 8] |= std::uint8_t(1u << (b & 7));
        };
        setBit(cbitSpace, space);
        setBit(cbitXdigit, xdigit);
        setBit(cbitDigit, digit);
        setBit(cbitUpper, upper);
        setBit(cbitLower, lower);
        setBit(cbitWord, word);
        setBit(cbitGraph, graph);
        setBit(cbitPrint, print);
        setBit(cbitPunct, punct);
        setBit(cbitCntrl, cntrl);

        std::uint8_t type = 0;
        if (space)
            type |= ctypeSpace;
        if (letter)
            type |= ctypeLetter;
        if (lower)
            type |= ctypeLowerLetter;
        if (digit)
            type |= ctypeDigit;
        if (word)
            type |= ctypeWord;
        t[kCharTypesOffset + b] = type;
    }
    return t;
}

// Compiled patterns keep a pointer to these tables, not a copy, so the tables have to outlive
// every pattern; hence the static array, built on first use.
const std::uint8_t *ansiTables()
{
    static const std::array<std::uint8_t, kTablesLength> tables = buildAnsiTables();
    return tables.data();
}

// German wording for the mistakes people make most; PCRE2's own text for
// the rare rest.
QString describeError(int code)
{
    // These texts carry no full stop, because makeError() puts them inside a sentence and adds it.
    switch (code) {
    case PCRE2_ERROR_END_BACKSLASH: return QStringLiteral("\\ am Ende des Musters");
    case PCRE2_ERROR_QUANTIFIER_OUT_OF_ORDER:
        return QStringLiteral("die Zahlen in {} stehen in falscher Reihenfolge");
    case PCRE2_ERROR_MISSING_SQUARE_BRACKET: return QStringLiteral("die schließende eckige Klammer ] fehlt");
    case PCRE2_ERROR_CLASS_RANGE_ORDER:
        return QStringLiteral("ein Bereich in der Zeichenklasse steht in falscher Reihenfolge");
    case PCRE2_ERROR_QUANTIFIER_INVALID:
        return QStringLiteral("eine Wiederholung folgt auf nichts, das wiederholt werden kann");
    case PCRE2_ERROR_MISSING_CLOSING_PARENTHESIS: return QStringLiteral("die schließende Klammer ) fehlt");
    case PCRE2_ERROR_BAD_SUBPATTERN_REFERENCE: return QStringLiteral("Verweis auf eine Gruppe, die es nicht gibt");
    case PCRE2_ERROR_UNMATCHED_CLOSING_PARENTHESIS:
        return QStringLiteral("eine schließende Klammer ) ohne öffnende");
    default: break;
    }
    std::array<PCRE2_UCHAR, 256> buffer{};
    const int length = pcre2_get_error_message(code, buffer.data(), buffer.size());
    return length > 0 ? QString::fromLatin1(reinterpret_cast<const char *>(buffer.data()), length)
                      : QStringLiteral("Fehler %1").arg(code);
}

RegexError makeError(qint64 position, const QString &what)
{
    return {position, QStringLiteral("Fehler im regulären Ausdruck an Position %1: %2.").arg(position).arg(what)};
}

bool isContinuationByte(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

} // namespace

// Held by a shared pointer and not changed once the constructor has stored it, so copies of a
// pattern can use the same code; the last owner frees it.
struct RegexPattern::Compiled
{
    pcre2_code *code = nullptr;
    int groupCount = 0; // at most 9: the replacement reaches no further
    qint64 contextBytes = 0;
    ~Compiled() { pcre2_code_free(code); }
};

// Memory that pcre2_match() writes to, kept apart from Compiled because each RegexPattern needs
// its own.
struct RegexPattern::Scratch
{
    pcre2_match_data *data = nullptr;
    pcre2_match_context *context = nullptr;
    pcre2_jit_stack *stack = nullptr;
    ~Scratch()
    {
        pcre2_match_data_free(data);
        pcre2_match_context_free(context);
        pcre2_jit_stack_free(stack);
    }
};

RegexPattern::RegexPattern(const QString &pattern, bool matchCase, bool wholeWord, RegexText text)
    : m_utf8(text == RegexText::Utf8)
{
    QByteArray bytes;
    if (m_utf8) {
        bytes = pattern.toUtf8();
    } else {
        const CodePage &page = CodePage::windows1252();
        bytes.reserve(pattern.size());
        for (qsizetype i = 0; i < pattern.size(); ++i) {
            const int b = page.fromUnicode(pattern.at(i).unicode());
            if (b < 0) {
                m_error = makeError(i + 1, QStringLiteral("das Zeichen „%1“ gibt es in ANSI nicht").arg(pattern.at(i)));
                return;
            }
            bytes.append(char(b));
        }
    }

    // With this option ^ and $ also match at line breaks, and ANYCRLF below accepts CR, LF and
    // CRLF as such.
    std::uint32_t options = PCRE2_MULTILINE;
    if (!matchCase)
        options |= PCRE2_CASELESS;
    // UCP makes \w, \d and \b go by Unicode properties, and MATCH_INVALID_UTF lets a text with
    // broken UTF-8 be searched instead of failing the match.
    if (m_utf8)
        options |= PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF;
    pcre2_compile_context *context = pcre2_compile_context_create(nullptr);
    pcre2_set_newline(context, PCRE2_NEWLINE_ANYCRLF);
    if (wholeWord)
        pcre2_set_compile_extra_options(context, PCRE2_EXTRA_MATCH_WORD);
    if (!m_utf8)
        pcre2_set_character_tables(context, ansiTables());
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    pcre2_code *code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(bytes.constData()), PCRE2_SIZE(bytes.size()),
                                     options, &errorCode, &errorOffset, context);
    pcre2_compile_context_free(context);
    if (!code) {
        // PCRE2 counts bytes, but the message counts characters: for "ä(" the offset is 3 bytes,
        // which decode to 2 characters, so the position shown is 3.
        const qint64 offset = qMin<qint64>(qint64(errorOffset), bytes.size());
        const qint64 characters = m_utf8 ? QString::fromUtf8(bytes.constData(), offset).size() : offset;
        m_error = makeError(characters + 1, describeError(errorCode));
        return;
    }
    // Without the JIT (a system that forbids executable memory) the
    // interpreter gives the same results, only slower.
    pcre2_jit_compile(code, PCRE2_JIT_COMPLETE | PCRE2_JIT_PARTIAL_HARD);
    auto compiled = std::make_shared<Compiled>();
    compiled->code = code;
    std::uint32_t captures = 0;
    pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &captures);
    compiled->groupCount = int(qMin<std::uint32_t>(captures, 9));
    // Lookbehind is counted in characters, and a UTF-8 character takes up to 4 bytes: a lookbehind
    // of 3 gives (3 + 1) * 4 = 16 bytes, or 4 bytes in ANSI.
    std::uint32_t lookbehind = 0;
    pcre2_pattern_info(code, PCRE2_INFO_MAXLOOKBEHIND, &lookbehind);
    // One character more than the lookbehind: ^, $ and \b look at the one before.
    compiled->contextBytes = (qint64(lookbehind) + 1) * (m_utf8 ? 4 : 1);
    m_code = std::move(compiled);
}

RegexPattern::RegexPattern(const RegexPattern &other)
    : m_code(other.m_code)
    , m_error(other.m_error)
    , m_utf8(other.m_utf8)
{
}

RegexPattern &RegexPattern::operator=(const RegexPattern &other)
{
    if (this != &other) {
        m_code = other.m_code;
        // The old match data was sized for the groups of the previous pattern, so it is dropped
        // and scratch() builds a new one when needed.
        m_scratch.reset();
        m_error = other.m_error;
        m_utf8 = other.m_utf8;
    }
    return *this;
}

RegexPattern::RegexPattern(RegexPattern &&) noexcept = default;
RegexPattern &RegexPattern::operator=(RegexPattern &&) noexcept = default;
RegexPattern::~RegexPattern() = default;

// Created on the first run, so a pattern that is merely stored or copied costs no match memory.
// Needs m_code to be set. As const searches write to it, one object must not search in two threads
// at once; each thread needs its own copy.
RegexPattern::Scratch &RegexPattern::scratch() const
{
    if (!m_scratch) {
        auto s = std::make_unique<Scratch>();
        s->data = pcre2_match_data_create_from_pattern(m_code->code, nullptr);
        s->context = pcre2_match_context_create(nullptr);
        // Nested groups on long lines need more than the default 32 KB.
        s->stack = pcre2_jit_stack_create(32 * 1024, 4 * 1024 * 1024, nullptr);
        pcre2_jit_stack_assign(s->context, nullptr, s->stack);
        m_scratch = std::move(s);
    }
    return *m_scratch;
}

// Returns 1 for a match, 2 for a partial match, 0 for none and -1 for a PCRE2 error. The text ends
// at length, so $ can match there, while bytes before from stay visible to lookbehind, ^ and \b.
int RegexPattern::run(const char *data, qint64 length, qint64 from, std::uint32_t options) const
{
    // An empty view may have a null pointer, so a real address is passed in its place.
    static const char empty = 0;
    Scratch &s = scratch();
    const int rc = pcre2_match(m_code->code, reinterpret_cast<PCRE2_SPTR>(data ? data : &empty), PCRE2_SIZE(length),
                               PCRE2_SIZE(from), options, s.data, s.context);
    if (rc >= 0)
        return 1;
    if (rc == PCRE2_ERROR_PARTIAL)
        return 2;
    return rc == PCRE2_ERROR_NOMATCH ? 0 : -1;
}

// Valid only after a run() that returned 1 and before the next one. Group g is read from ov[2g]
// and stored at groups[2(g - 1)], so group 2 goes from ov[4] and ov[5] to groups[2] and groups[3].
SearchMatch RegexPattern::lastMatch() const
{
    const PCRE2_SIZE *ov = pcre2_get_ovector_pointer(m_scratch->data);
    const std::uint32_t pairs = pcre2_get_ovector_count(m_scratch->data);
    SearchMatch m;
    m.start = qint64(ov[0]);
    // \K may put the start behind the end; a match never runs backwards.
    m.end = qMax(m.start, qint64(ov[1]));
    const int groups = m_code->groupCount;
    // Groups that took no part in the match keep -1, which expandReplacement() turns into nothing.
    m.groups.resize(2 * groups, -1);
    for (int g = 1; g <= groups && std::uint32_t(g) < pairs; ++g) {
        if (ov[2 * g] == PCRE2_UNSET)
            continue;
        m.groups[2 * (g - 1)] = qint64(ov[2 * g]);
        m.groups[2 * (g - 1) + 1] = qint64(ov[2 * g + 1]);
    }
    return m;
}

std::optional<SearchMatch> RegexPattern::findForward(QByteArrayView text, qint64 from, qint64 limit) const
{
    if (!m_code)
        return std::nullopt;
    limit = qBound<qint64>(0, limit, text.size());
    if (from > limit)
        return std::nullopt;
    if (run(text.data(), limit, qMax<qint64>(0, from)) <= 0)
        return std::nullopt;
    return lastMatch();
}

std::optional<SearchMatch> RegexPattern::findBackward(QByteArrayView text, qint64 lowest, qint64 endLimit) const
{
    if (!m_code)
        return std::nullopt;
    lowest = qMax<qint64>(0, lowest);
    if (endLimit < lowest)
        return std::nullopt;
    endLimit = qMin<qint64>(endLimit, text.size());
    // Windows growing backwards from the end keep a search near the caret
    // short in a big text; inside a window the matches are walked forward,
    // one start position after the other, and the last one wins.
    qint64 window = 64 * 1024;
    // In an ANSI text of 200000 bytes, searched from its end with lowest 0, the windows begin at
    // 134464, 3391 and 0, as the size doubles each time.
    qint64 highestStart = endLimit;
    while (highestStart >= lowest) {
        qint64 low = qMax(lowest, highestStart - window);
        // A window that would begin inside a UTF-8 character moves back to its first byte, but not
        // below lowest.
        while (m_utf8 && low > lowest && low < text.size() && isContinuationByte(text[low]))
            --low;
        std::optional<SearchMatch> best;
        for (qint64 pos = low; pos <= endLimit;) {
            if (run(text.data(), endLimit, pos) <= 0)
                break;
            SearchMatch m = lastMatch();
            // Starts above highestStart belong to the window searched before, which held no match.
            if (m.start > highestStart)
                break;
            // Stepping on from the start of the match, not its end, also finds matches that
            // overlap it.
            pos = nextCharacter(text, m.start);
            best = std::move(m);
        }
        if (best)
            return best;
        if (low == lowest)
            break;
        highestStart = low - 1;
        window *= 2;
    }
    return std::nullopt;
}

bool RegexPattern::matchesIn(const char *data, qint64 size) const
{
    return m_code && run(data, size, 0) > 0;
}

// Searches one piece of a longer text. With more set, an attempt that needs to look past the end
// of the piece counts as partial, since further bytes could change the result; partialStart then
// receives the place where that attempt began and is left alone otherwise. A PCRE2 error comes
// back as NoMatch.
RegexPattern::Segment RegexPattern::matchSegment(const char *data, qint64 length, qint64 from, bool more,
                                                qint64 &partialStart) const
{
    if (!m_code)
        return Segment::NoMatch;
    const int rc = run(data, length, from, more ? PCRE2_PARTIAL_HARD : 0);
    if (rc == 1)
        return Segment::Match;
    if (rc == 2) {
        partialStart = qint64(pcre2_get_ovector_pointer(m_scratch->data)[0]);
        return Segment::Partial;
    }
    return Segment::NoMatch;
}

qint64 RegexPattern::contextBytes() const
{
    return m_code ? m_code->contextBytes : 0;
}

qint64 RegexPattern::nextCharacter(QByteArrayView text, qint64 pos) const
{
    ++pos;
    while (m_utf8 && pos < text.size() && isContinuationByte(text[pos]))
        ++pos;
    return pos;
}

qint64 RegexPattern::previousCharacter(QByteArrayView text, qint64 pos) const
{
    --pos;
    while (m_utf8 && pos > 0 && pos < text.size() && isContinuationByte(text[pos]))
        --pos;
    return pos;
}

// An empty match has to move on by one character, or the next search would find it again. At the
// ends of the text this gives text.size() + 1 or -1, for which findForward() and findBackward()
// find nothing.
qint64 RegexPattern::resumeAfter(QByteArrayView text, const SearchMatch &match, bool backwards) const
{
    if (match.start != match.end)
        return backwards ? match.start : match.end;
    return backwards ? previousCharacter(text, match.start) : nextCharacter(text, match.end);
}

QByteArray RegexPattern::expandReplacement(QByteArrayView text, const SearchMatch &match,
                                           QByteArrayView replacement) const
{
    QByteArray out;
    out.reserve(replacement.size());
    const auto appendGroup = [&](int g) {
        qint64 begin = match.start;
        qint64 end = match.end;
        if (g > 0) {
            if (2 * g > match.groups.size())
                return;
            begin = match.groups.at(2 * (g - 1));
            end = match.groups.at(2 * (g - 1) + 1);
        }
        if (begin >= 0 && end >= begin && end <= text.size())
            out.append(text.data() + begin, end - begin);
    };
    for (qsizetype i = 0; i < replacement.size(); ++i) {
        const char c = replacement[i];
        const char next = i + 1 < replacement.size() ? replacement[i + 1] : '\0';
        // A single digit is read, so "$12" means group 1 followed by a 2.
        if ((c == '\\' || c == '$') && next >= '0' && next <= '9') {
            appendGroup(next - '0');
            ++i;
        } else if ((c == '\\' || c == '$') && next == c) {
            out.append(c);
            ++i;
        } else {
            out.append(c);
        }
    }
    return out;
}

} // namespace zv
