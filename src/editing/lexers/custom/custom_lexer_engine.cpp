/*
 * Compiles a language description into lookup tables and uses them to give each byte of a line a
 * style. The constructor builds a flag table indexed by byte value, the word characters and a
 * keyword hash table; after that, the integer state passed into and out of lexLine is all that
 * links one line to the next. lexLine first finishes what an earlier line left open, then chooses
 * by the flags of the current byte, while languages that mark addresses go to lexAddresses
 * instead. lexText runs this over a whole buffer, and compiledLanguage hands out the shared
 * instances.
 */
#include "custom_lexer_engine.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

namespace zv::customlexer {

namespace {

// Line states: 0 nothing open, then one range per kind of open construct.
constexpr int kRegionState = 1;        // + region index
constexpr int kStringState = 17;       // + string rule index
constexpr int kPreprocessorState = 33; // a preprocessor line continued by '\'
// Limits the region and string rules lexLine tries, so region states stay within 1 to 16 and
// string states within 17 to 32, just below kPreprocessorState. Raising it means moving the bases
// above as well.
constexpr std::size_t kMaxRules = 16;

// Folds ASCII only and ignores the locale, so the bytes of multi-byte characters pass unchanged.
unsigned char lower(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c | 0x20) : c;
}

bool isAsciiAlnum(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

bool isHexDigit(unsigned char c)
{
    return isDigit(c) || (lower(c) >= 'a' && lower(c) <= 'f');
}

// pos must not exceed body, or the unsigned subtraction wraps. An empty text never matches, so an
// empty rule has no effect.
bool matchesAt(const char *s, std::size_t body, std::size_t pos, std::string_view what,
               bool caseSensitive)
{
    if (what.empty() || body - pos < what.size())
        return false;
    if (caseSensitive)
        return std::memcmp(s + pos, what.data(), what.size()) == 0;
    for (std::size_t k = 0; k < what.size(); ++k) {
        if (lower(static_cast<unsigned char>(s[pos + k])) != lower(static_cast<unsigned char>(what[k])))
            return false;
    }
    return true;
}

// Bytes are compared exactly, so the closing text of a region must be given in the case it has in
// files.
std::size_t find(const char *s, std::size_t body, std::size_t from, std::string_view what)
{
    if (from > body)
        return std::string_view::npos;
    return std::string_view(s, body).find(what, from);
}

// Styles the half-open range from..to. An empty range is allowed, as for the line break of a last
// line that has none.
void fill(unsigned char *styles, std::size_t from, std::size_t to, Style style)
{
    if (to <= from)
        return;
    // Most tokens are short; a call to memset costs more than the loop.
    if (to - from <= 16) {
        for (std::size_t k = from; k < to; ++k)
            styles[k] = style;
    } else {
        std::memset(styles + from, style, to - from);
    }
}

// The constructor and keywordStyle both hash through here. Case has to be folded beforehand, or a
// stored word and its lookup would land in different slots.
std::size_t hashWord(std::string_view word)
{
    std::uint32_t hash = 2166136261u; // FNV-1a
    for (char c : word)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}

// Blanks after the backslash are ignored, so a preprocessor line ending in a backslash and two
// spaces still continues. body must already exclude the line break.
bool endsWithBackslash(const char *s, std::size_t body)
{
    std::size_t end = body;
    while (end > 0 && (s[end - 1] == ' ' || s[end - 1] == '\t'))
        --end;
    return end > 0 && s[end - 1] == '\\';
}

} // namespace

CompiledLanguage::CompiledLanguage(const LanguageSpec &spec)
    : m_spec(spec)
{
    for (int c = 0; c < 256; ++c) {
        const auto u = static_cast<unsigned char>(c);
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v' || c == 0)
            m_flags[u] |= Blank;
        // Bytes from 0x80 up count as letters, which keeps multi-byte characters inside one word.
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80)
            m_flags[u] |= IdentStart | IdentChar;
        if (isDigit(u))
            m_flags[u] |= Digit | IdentChar;
        // strchr also finds the terminating zero of its list, so without the test for 0 the zero
        // byte would get the flag.
        if (c != 0 && (isAsciiAlnum(u) || c >= 0x80 || std::strchr("._%+-@", c) != nullptr))
            m_flags[u] |= WordChar;
        // First letters of the prefixes in webAddressLength, in both cases. A prefix added there
        // is tried only if its first letter is listed here.
        if (c != 0 && std::strchr("hHfFwWmM", c) != nullptr)
            m_flags[u] |= AddressStart;
        if (c != 0 && (isAsciiAlnum(u) || std::strchr("._%+-", c) != nullptr))
            m_flags[u] |= MailLocal;
        // Quotes and angle brackets usually enclose an address.
        if (c > ' ' && c != 0x7f && std::strchr("<>\"'`{}|\\^", c) == nullptr)
            m_flags[u] |= AddressChar;
        if (isAsciiAlnum(u) || c == '-' || c == '.')
            m_flags[u] |= DomainChar;
    }
    for (char c : spec.extraIdentifierStart)
        m_flags[static_cast<unsigned char>(c)] |= IdentStart | IdentChar;
    for (char c : spec.extraIdentifierChars)
        m_flags[static_cast<unsigned char>(c)] |= IdentChar;

    // Starts at 1 because the result is handed on as a C string, which a zero byte would end.
    for (int c = 1; c < 256; ++c) {
        const auto u = static_cast<unsigned char>(c);
        if (spec.blankSeparatedWords ? !has(u, Blank) : has(u, IdentChar))
            m_wordCharacters += static_cast<char>(c);
    }

    // Flags the first byte of an opener in both cases, even if the language is case sensitive. The
    // flag is just a quick filter in lexLine; the full comparison there decides, so a flag too
    // many costs time but changes no result.
    auto markOpener = [this](std::string_view text) {
        if (text.empty())
            return;
        const auto c = static_cast<unsigned char>(text.front());
        m_flags[c] |= Opener;
        m_flags[lower(c)] |= Opener;
        if (c >= 'a' && c <= 'z')
            m_flags[static_cast<unsigned char>(c - 32)] |= Opener;
    };
    for (std::string_view comment : spec.lineComments)
        markOpener(comment);
    for (char c : spec.columnZeroComments)
        markOpener(std::string_view(&c, 1));
    for (const Region &region : spec.regions)
        markOpener(region.open);
    for (const StringRule &rule : spec.strings)
        markOpener(std::string_view(&rule.delimiter, 1));
    if (spec.preprocessorChar != 0)
        markOpener(std::string_view(&spec.preprocessorChar, 1));
    for (const PrefixRule &rule : spec.numberPrefixes) {
        if (rule.prefix.empty())
            continue;
        const auto c = static_cast<unsigned char>(rule.prefix.front());
        m_flags[c] |= NumberPrefix;
        m_flags[lower(c)] |= NumberPrefix;
        if (c >= 'a' && c <= 'z')
            m_flags[static_cast<unsigned char>(c - 32)] |= NumberPrefix;
    }

    for (const PrefixRule &rule : spec.wordPrefixes) {
        if (rule.prefix.empty())
            continue;
        const auto c = static_cast<unsigned char>(rule.prefix.front());
        m_flags[c] |= WordPrefixStart;
        m_flags[lower(c)] |= WordPrefixStart;
        if (c >= 'a' && c <= 'z')
            m_flags[static_cast<unsigned char>(c - 32)] |= WordPrefixStart;
    }

    // Words are stored once (lower case where case does not count) and looked
    // up as views, so a lookup never allocates.
    std::vector<std::pair<std::string, Style>> words;
    // Only spaces and newlines separate the words of a list; a tab would become part of a word.
    for (const KeywordSet &set : spec.keywords) {
        std::size_t pos = 0;
        const std::string_view list = set.words;
        while (pos < list.size()) {
            while (pos < list.size() && (list[pos] == ' ' || list[pos] == '\n'))
                ++pos;
            std::size_t end = pos;
            while (end < list.size() && list[end] != ' ' && list[end] != '\n')
                ++end;
            // Separators at the end of the list leave end equal to pos. Skipping that case keeps
            // empty words out, which matters below, where word.front() is read and an empty word
            // marks a free slot.
            if (end > pos) {
                std::string word(list.substr(pos, end - pos));
                if (!spec.caseSensitive) {
                    for (char &c : word)
                        c = static_cast<char>(lower(static_cast<unsigned char>(c)));
                }
                words.emplace_back(std::move(word), set.style);
            }
            pos = end;
        }
    }
    // The slots hold views into these strings. If the store had to grow, short strings would move
    // with it and the views would dangle, so the full size is reserved first.
    m_keywordStore.reserve(words.size());
    std::size_t capacity = 16;
    // A power of two lets the mask replace a division, and at least four slots per word keep the
    // table no more than a quarter full. Ten words need 40 slots, so capacity becomes 64 and the
    // mask 63.
    while (capacity < words.size() * 4)
        capacity *= 2;
    m_keywordSlots.assign(capacity, KeywordSlot{});
    m_keywordMask = capacity - 1;
    for (auto &[word, style] : words) {
        m_longestKeyword = std::max(m_longestKeyword, word.size());
        const auto first = static_cast<unsigned char>(word.front());
        m_flags[first] |= KeywordStart;
        // Words are stored in lower case here, but keywordStyle tests the first byte as it stands
        // in the text, so the capital needs the flag too.
        if (!spec.caseSensitive && first >= 'a' && first <= 'z')
            m_flags[static_cast<unsigned char>(first - 32)] |= KeywordStart;
        m_keywordStore.push_back(std::move(word));
        const std::string_view stored = m_keywordStore.back();
        std::size_t slot = hashWord(stored) & m_keywordMask;
        // Linear probing: on a collision, step to the next slot, wrapping at the end, until a free
        // one or the same word turns up.
        while (!m_keywordSlots[slot].word.empty() && m_keywordSlots[slot].word != stored)
            slot = (slot + 1) & m_keywordMask;
        // The first set naming a word wins.
        if (m_keywordSlots[slot].word.empty())
            m_keywordSlots[slot] = {stored, style};
    }
}

// Returns Identifier when the word is no keyword. The length and first-byte tests turn most other
// words away before anything is hashed.
Style CompiledLanguage::keywordStyle(const char *word, std::size_t length) const
{
    if (length == 0 || length > m_longestKeyword || !has(static_cast<unsigned char>(word[0]), KeywordStart))
        return Identifier;
    std::string_view key(word, length);
    char folded[128];
    if (!m_spec.caseSensitive) {
        // The folded copy lives on the stack, so where case does not count, a word above 128 bytes
        // is never a keyword.
        if (length > sizeof folded)
            return Identifier;
        for (std::size_t k = 0; k < length; ++k)
            folded[k] = static_cast<char>(lower(static_cast<unsigned char>(word[k])));
        key = std::string_view(folded, length);
    }
    // Must probe in the same order as the constructor. The loop ends because the table always has
    // free slots.
    for (std::size_t slot = hashWord(key) & m_keywordMask;; slot = (slot + 1) & m_keywordMask) {
        const KeywordSlot &entry = m_keywordSlots[slot];
        if (entry.word.empty())
            return Identifier;
        if (entry.word == key)
            return entry.style;
    }
}

// The order of tests sets the priority: label, word prefix, keyword, then number. The word must
// not be empty, since its first byte is read without a check.
Style CompiledLanguage::classifyWord(const char *word, std::size_t length, bool inColumnZero) const
{
    if (inColumnZero && m_spec.labelsInColumnZero)
        return Label;
    for (const PrefixRule &rule : m_spec.wordPrefixes) {
        if (!has(static_cast<unsigned char>(word[0]), WordPrefixStart))
            break;
        // The word must be longer than the prefix: a prefix of two bytes needs a word of at least
        // three.
        if (length > rule.prefix.size() && matchesAt(word, length, 0, rule.prefix, m_spec.caseSensitive))
            return rule.style;
    }
    const Style style = keywordStyle(word, length);
    if (style == Identifier && m_spec.blankSeparatedWords && looksNumeric(word, length))
        return Number;
    return style;
}

// Numbers of languages whose tokens are separated by blanks: 12, -1.5E3,
// %12 (a real), #FFh and #101b (binary integers).
bool CompiledLanguage::looksNumeric(const char *word, std::size_t length) const
{
    std::size_t k = 0;
    if (word[0] == '#') {
        if (length < 2)
            return false;
        // For #FFh the loop stops at the h with k = 3, and the h passes as the one suffix letter
        // allowed. In #101b the b is itself a hex digit, so the loop runs to the end and the word
        // is accepted there. #h fails because k is still 1.
        for (k = 1; k < length; ++k) {
            if (!isHexDigit(static_cast<unsigned char>(word[k])))
                break;
        }
        if (k == length)
            return true;
        return k + 1 == length && k > 1 && std::strchr("hdobHDOB", word[k]) != nullptr;
    }
    if (word[k] == '%')
        ++k;
    if (k < length && (word[k] == '-' || word[k] == '+'))
        ++k;
    bool digits = false;
    while (k < length && isDigit(static_cast<unsigned char>(word[k]))) {
        ++k;
        digits = true;
    }
    // Digits may stand on either side of the point, so 5. and .5 both pass, but a lone point or
    // sign has no digits and fails below.
    if (k < length && word[k] == '.') {
        ++k;
        while (k < length && isDigit(static_cast<unsigned char>(word[k]))) {
            ++k;
            digits = true;
        }
    }
    if (!digits)
        return false;
    if (k < length && (word[k] == 'E' || word[k] == 'e')) {
        ++k;
        if (k < length && (word[k] == '-' || word[k] == '+'))
            ++k;
        // An exponent without digits, as in 1.5E or 1.5E-, spoils the whole word.
        if (k == length || !isDigit(static_cast<unsigned char>(word[k])))
            return false;
        while (k < length && isDigit(static_cast<unsigned char>(word[k])))
            ++k;
    }
    // The word counts only if all of it was used. For -1.5E3, k goes to 1 after the sign, 2 after
    // the 1, 4 after .5, 5 after the E and 6 at the end, which is the length; 12abc stops at 2.
    return k == length;
}

// pos is the first byte after the opening delimiter, or 0 when the string comes from the line
// before. Returns the position after the closing delimiter, or body with closed false if there is
// none.
std::size_t CompiledLanguage::scanString(const StringRule &rule, const char *s, std::size_t body,
                                         std::size_t pos, bool &closed) const
{
    closed = false;
    while (pos < body) {
        const char c = s[pos];
        // An escape equal to the delimiter is left to the doubling test below; otherwise the
        // closing delimiter would be skipped as an escape.
        if (rule.escape != 0 && c == rule.escape && c != rule.delimiter) {
            pos += 2;
            continue;
        }
        if (c == rule.delimiter) {
            // In 'it''s', scanned from 1, the quotes at 3 and 4 are skipped as a pair and the one
            // at 6 closes the string, giving 7.
            if (rule.doubledDelimiter && pos + 1 < body && s[pos + 1] == rule.delimiter) {
                pos += 2;
                continue;
            }
            closed = true;
            return pos + 1;
        }
        ++pos;
    }
    // An escape as the last byte moves pos to body + 1, so body is returned rather than pos.
    return body;
}

// Decimal, float with exponent and 0x numbers; a run of letters after digits
// (suffixes like 0FFh, 10L) belongs to the number.
std::size_t CompiledLanguage::scanNumber(const char *s, std::size_t body, std::size_t pos) const
{
    const bool hex = s[pos] == '0' && pos + 1 < body && lower(static_cast<unsigned char>(s[pos + 1])) == 'x';
    std::size_t end = pos + 1;
    // A point or an exponent sign is taken only with a digit behind it: 1..5 ends after the 1,
    // while 1E+2 is one number. In hex, E is a plain digit, so 0x1E+2 ends before the plus.
    while (end < body) {
        const auto c = static_cast<unsigned char>(s[end]);
        if (isAsciiAlnum(c) || c == '_') {
            ++end;
        } else if (!hex && c == '.' && end + 1 < body && isDigit(static_cast<unsigned char>(s[end + 1]))) {
            ++end;
        } else if (!hex && (c == '+' || c == '-') && lower(static_cast<unsigned char>(s[end - 1])) == 'e'
                   && end + 1 < body && isDigit(static_cast<unsigned char>(s[end + 1]))) {
            ++end;
        } else {
            break;
        }
    }
    return end;
}

// A result other than 0 means the whole line is styled and the construct is still open. With 0,
// lexLine goes on at pos. A state that fits no rule of this language counts as nothing open, with
// pos left at 0.
int CompiledLanguage::continueState(const char *s, std::size_t body, std::size_t length, int state,
                                    unsigned char *styles, std::size_t &pos) const
{
    pos = 0;
    if (state >= kRegionState && state < kRegionState + static_cast<int>(m_spec.regions.size())) {
        const Region &region = m_spec.regions[static_cast<std::size_t>(state - kRegionState)];
        const std::size_t close = find(s, body, 0, region.close);
        if (close == std::string_view::npos) {
            fill(styles, 0, length, region.style);
            return state;
        }
        pos = close + region.close.size();
        fill(styles, 0, pos, region.style);
        return 0;
    }
    if (state >= kStringState && state < kStringState + static_cast<int>(m_spec.strings.size())) {
        const StringRule &rule = m_spec.strings[static_cast<std::size_t>(state - kStringState)];
        bool closed = false;
        pos = scanString(rule, s, body, 0, closed);
        if (!closed) {
            fill(styles, 0, length, rule.style);
            pos = length;
            return state;
        }
        fill(styles, 0, pos, rule.style);
        return 0;
    }
    if (state == kPreprocessorState && m_spec.preprocessorChar != 0) {
        fill(styles, 0, length, Preprocessor);
        // Puts pos past the body, so when 0 is returned lexLine finds nothing more to lex on this
        // line.
        pos = length;
        return endsWithBackslash(s, body) ? kPreprocessorState : 0;
    }
    return 0;
}

// Takes one whole line, its break included in length, and writes length style bytes. Returns the
// state for the next line, 0 if nothing stays open.
int CompiledLanguage::lexLine(const char *s, std::size_t length, int state, unsigned char *styles) const
{
    std::size_t body = length;
    while (body > 0 && (s[body - 1] == '\n' || s[body - 1] == '\r'))
        --body;
    // Addresses never span lines, so the incoming state is ignored here.
    if (m_spec.markAddresses)
        return lexAddresses(s, body, length, styles);

    std::size_t i = 0;
    if (state != 0) {
        state = continueState(s, body, length, state, styles, i);
        if (state != 0)
            return state;
    }

    bool atLineStart = true; // only blanks so far
    while (i < body) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (has(c, Blank)) {
            std::size_t end = i + 1;
            while (end < body && has(static_cast<unsigned char>(s[end]), Blank))
                ++end;
            fill(styles, i, end, Space);
            i = end;
            continue;
        }
        const std::size_t start = i;
        if (has(c, Opener)) {
            if (start == 0 && m_spec.columnZeroComments.find(static_cast<char>(c)) != std::string_view::npos) {
                fill(styles, start, length, Comment);
                return 0;
            }
            for (std::string_view comment : m_spec.lineComments) {
                if (matchesAt(s, body, start, comment, m_spec.caseSensitive)) {
                    fill(styles, start, length, Comment);
                    return 0;
                }
            }
            // A language without a preprocessor character has 0 here, which cannot match because a
            // zero byte is Blank and was skipped above.
            if (atLineStart && c == static_cast<unsigned char>(m_spec.preprocessorChar)) {
                fill(styles, start, length, Preprocessor);
                return endsWithBackslash(s, body) ? kPreprocessorState : 0;
            }
            bool consumed = false;
            // The first matching rule wins, so of two openers that begin alike the longer must
            // come first in the list.
            for (std::size_t r = 0; r < m_spec.regions.size() && r < kMaxRules && !consumed; ++r) {
                const Region &region = m_spec.regions[r];
                if (!matchesAt(s, body, start, region.open, m_spec.caseSensitive))
                    continue;
                const std::size_t close = find(s, body, start + region.open.size(), region.close);
                if (close == std::string_view::npos) {
                    fill(styles, start, length, region.style);
                    return kRegionState + static_cast<int>(r);
                }
                i = close + region.close.size();
                fill(styles, start, i, region.style);
                consumed = true;
            }
            for (std::size_t r = 0; r < m_spec.strings.size() && r < kMaxRules && !consumed; ++r) {
                const StringRule &rule = m_spec.strings[r];
                if (static_cast<char>(c) != rule.delimiter)
                    continue;
                bool closed = false;
                i = scanString(rule, s, body, start + 1, closed);
                // An unclosed string of a rule that is not multi-line ends with the line: it is
                // styled up to body and the next line starts afresh.
                if (!closed && rule.multiLine) {
                    fill(styles, start, length, rule.style);
                    return kStringState + static_cast<int>(r);
                }
                fill(styles, start, i, rule.style);
                consumed = true;
            }
            // If no rule matched, the byte only looked like an opener, as a single slash used for
            // division does, and it is lexed below like any other.
            if (consumed) {
                atLineStart = false;
                continue;
            }
        }
        atLineStart = false;

        if (has(c, NumberPrefix)) {
            bool consumed = false;
            for (const PrefixRule &rule : m_spec.numberPrefixes) {
                const std::size_t digits = start + rule.prefix.size();
                // Something alphanumeric must follow the prefix, whose case never counts. With a
                // prefix &H, the text &HFF has digits at start + 2 and all four bytes get the
                // style; a bare &H is left to the tests below.
                if (digits < body && isAsciiAlnum(static_cast<unsigned char>(s[digits]))
                    && matchesAt(s, body, start, rule.prefix, false)) {
                    i = digits;
                    while (i < body && isAsciiAlnum(static_cast<unsigned char>(s[i])))
                        ++i;
                    fill(styles, start, i, rule.style);
                    consumed = true;
                    break;
                }
            }
            if (consumed)
                continue;
        }

        // Here a token runs to the next blank, punctuation included, so brackets inside it do not
        // become Symbol.
        if (m_spec.blankSeparatedWords) {
            i = start + 1;
            while (i < body && !has(static_cast<unsigned char>(s[i]), Blank))
                ++i;
            fill(styles, start, i, classifyWord(s + start, i - start, start == 0));
        } else if (has(c, Digit)) {
            i = scanNumber(s, body, start);
            fill(styles, start, i, Number);
        } else if (has(c, IdentStart)) {
            i = start + 1;
            while (i < body && has(static_cast<unsigned char>(s[i]), IdentChar))
                ++i;
            fill(styles, start, i, classifyWord(s + start, i - start, start == 0));
        } else if (m_spec.directiveChar != 0 && c == static_cast<unsigned char>(m_spec.directiveChar)
                   && (start == 0 || has(static_cast<unsigned char>(s[start - 1]), Blank))
                   && start + 1 < body && has(static_cast<unsigned char>(s[start + 1]), IdentStart)) {
            // Only a word of its own: "file.dat" holds no directive.
            i = start + 1;
            while (i < body && has(static_cast<unsigned char>(s[i]), IdentChar))
                ++i;
            fill(styles, start, i, Directive);
        } else {
            i = start + 1;
            // Symbols are styled one byte at a time. Brackets end up here, which is what
            // CustomLexer::braceStyle relies on.
            fill(styles, start, i, Symbol);
        }
    }
    // The line break needs a style too; the returns above cover it themselves by filling up to
    // length.
    fill(styles, body, length, Space);
    return 0;
}

std::size_t CompiledLanguage::trimAddressEnd(const char *s, std::size_t end) const
{
    // A closing bracket is kept if the address has an opening one anywhere: a_(b). loses only the
    // full stop, while the bracket in a) is dropped as part of the sentence around it.
    const bool open = std::memchr(s, '(', end) != nullptr;
    while (end > 0) {
        const char c = s[end - 1];
        if (c == '.' || c == ',' || c == ';' || c == ':' || c == '!' || c == '?' || c == ']'
            || (c == ')' && !open))
            --end;
        else
            break;
    }
    return end;
}

// Length of a web address starting at s, 0 if none starts there.
std::size_t CompiledLanguage::webAddressLength(const char *s, std::size_t available) const
{
    static constexpr std::string_view kPrefixes[] = {"http://", "https://", "ftp://", "www.", "mailto:"};
    for (std::string_view prefix : kPrefixes) {
        if (lower(static_cast<unsigned char>(s[0])) != prefix[0] || !matchesAt(s, available, 0, prefix, false))
            continue;
        std::size_t end = prefix.size();
        while (end < available && has(static_cast<unsigned char>(s[end]), AddressChar))
            ++end;
        end = trimAddressEnd(s, end);
        return end > prefix.size() ? end : 0;
    }
    return 0;
}

// Length of a mail address (name@host.tld) starting at s, 0 if none; scanned
// tells how far the name part reached, so the caller never rescans it.
std::size_t CompiledLanguage::mailAddressLength(const char *s, std::size_t available,
                                                std::size_t &scanned) const
{
    std::size_t at = 0;
    while (at < available && has(static_cast<unsigned char>(s[at]), MailLocal))
        ++at;
    // Set before the checks, so the caller learns the length of the name part even when no address
    // is found.
    scanned = at;
    if (at == 0 || at >= available || s[at] != '@' || s[0] == '.')
        return 0;
    std::size_t end = at + 1;
    while (end < available && has(static_cast<unsigned char>(s[end]), DomainChar))
        ++end;
    // A point or hyphen at the end belongs to the sentence, not to the host.
    while (end > at + 1 && (s[end - 1] == '.' || s[end - 1] == '-'))
        --end;
    // The host needs a dot and a top-level name of two letters at least.
    std::size_t lastDot = end;
    while (lastDot > at + 1 && s[lastDot - 1] != '.')
        --lastDot;
    if (lastDot <= at + 2 || end - lastDot < 2)
        return 0;
    for (std::size_t k = lastDot; k < end; ++k) {
        const auto c = static_cast<unsigned char>(s[k]);
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return 0;
    }
    return end;
}

int CompiledLanguage::lexAddresses(const char *s, std::size_t body, std::size_t length,
                                   unsigned char *styles) const
{
    std::size_t i = 0;
    while (i < body) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (has(c, Blank)) {
            std::size_t end = i + 1;
            while (end < body && has(static_cast<unsigned char>(s[end]), Blank))
                ++end;
            fill(styles, i, end, Space);
            i = end;
            continue;
        }
        // An address starts at a word boundary only: "xhttp://" is no address.
        if (i == 0 || !has(static_cast<unsigned char>(s[i - 1]), WordChar)) {
            std::size_t address = 0;
            std::size_t scanned = 0;
            if (has(c, AddressStart))
                address = webAddressLength(s + i, body - i);
            if (address == 0 && has(c, MailLocal))
                address = mailAddressLength(s + i, body - i, scanned);
            if (address != 0) {
                fill(styles, i, i + address, Uri);
                i += address;
                continue;
            }
            // The name part was read and is no address. Styling it in one go keeps a long run from
            // being scanned again from each later position.
            if (scanned > 0) {
                fill(styles, i, i + scanned, Identifier);
                i += scanned;
                continue;
            }
        }
        std::size_t end = i + 1;
        // Takes the rest of a word at once, or a single byte of punctuation. An @ left over from a
        // failed mail name also lands here, since the byte before it is a word character.
        if (has(c, WordChar)) {
            while (end < body && has(static_cast<unsigned char>(s[end]), WordChar))
                ++end;
        }
        fill(styles, i, end, Identifier);
        i = end;
    }
    fill(styles, body, length, Space);
    return 0;
}

// Length of the first line with its break, or the full length if there is no break. Never 0 for
// non-empty text, so the loops of the callers always advance.
std::size_t lineLength(const char *text, std::size_t length)
{
    // Both break characters are searched in bounded windows: searching the
    // whole rest for LF would turn a file with CR line ends quadratic.
    constexpr std::size_t kWindow = 4096;
    std::size_t from = 0;
    while (from < length) {
        const std::size_t window = std::min(length - from, kWindow);
        const void *lf = std::memchr(text + from, '\n', window);
        const std::size_t upTo = lf ? std::size_t(static_cast<const char *>(lf) - text) : from + window;
        // CR is searched only up to the LF found. In ab CR LF cd the LF is at 3 and the CR at 2,
        // so the pair is taken together and the result is 4.
        if (const void *cr = std::memchr(text + from, '\r', upTo - from)) {
            const auto k = std::size_t(static_cast<const char *>(cr) - text);
            // Looks at the whole text rather than the window, so a CR LF pair split by a window
            // edge still counts as one break.
            return (k + 1 < length && text[k + 1] == '\n') ? k + 2 : k + 1;
        }
        if (lf)
            return upTo + 1;
        from = upTo;
    }
    return length;
}

// Lexes a complete text from state 0, so text must be the start of a document. styles needs room
// for length bytes; the result is the state after the last line.
int lexText(const CompiledLanguage &language, const char *text, std::size_t length,
            unsigned char *styles)
{
    int state = 0;
    std::size_t pos = 0;
    while (pos < length) {
        const std::size_t line = lineLength(text + pos, length - pos);
        state = language.lexLine(text + pos, line, state, styles + pos);
        pos += line;
    }
    return state;
}

// Returns null for an unknown component. The pointer stays owned by the table here and must not be
// deleted.
const CompiledLanguage *compiledLanguage(std::string_view component)
{
    // Built on the first call and kept until the program ends, so a lexer can hold a reference to
    // an entry. Each language has its own allocation, so its address does not change as the vector
    // grows.
    static const std::vector<std::unique_ptr<CompiledLanguage>> compiled = [] {
        std::vector<std::unique_ptr<CompiledLanguage>> all;
        for (const LanguageSpec &spec : customLanguages())
            all.push_back(std::make_unique<CompiledLanguage>(spec));
        return all;
    }();
    for (const auto &language : compiled) {
        if (component == language->spec().component)
            return language.get();
    }
    return nullptr;
}

} // namespace zv::customlexer
