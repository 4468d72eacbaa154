#pragma once
// The tokeniser behind every custom lexer. It works on raw UTF-8 bytes one
// line at a time: the only thing carried from one line to the next is an int
// state (0 = nothing open), so styling can restart at any line start given
// the state at the end of the line before.

#include "custom_language.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zv::customlexer {

class CompiledLanguage
{
public:
    explicit CompiledLanguage(const LanguageSpec &spec);

    const LanguageSpec &spec() const { return m_spec; }
    // The bytes that make up identifiers, for word selection and word search.
    const char *wordCharacters() const { return m_wordCharacters.c_str(); }

    // Writes one style byte per byte of line (its line-end bytes included)
    // and returns the state at its end. An unknown stateIn counts as 0.
    int lexLine(const char *line, std::size_t length, int stateIn, unsigned char *styles) const;

private:
    enum CharFlag : unsigned short {
        Blank = 1,
        IdentStart = 2,
        IdentChar = 4,
        Digit = 8,
        Opener = 16,       // may start a comment, region, string or preprocessor line
        NumberPrefix = 32, // first byte of a number prefix
        WordChar = 64,     // part of a word or address in plain text
        AddressStart = 128, // may start a web address (http, ftp, www, mailto)
        MailLocal = 256,    // may stand in the name part of a mail address
        KeywordStart = 512, // some keyword starts with it
        WordPrefixStart = 1024, // some word prefix starts with it
        AddressChar = 2048,     // may stand inside a web address
        DomainChar = 4096       // may stand in the host name of a mail address
    };
    struct KeywordSlot
    {
        std::string_view word; // empty: free slot
        Style style = Identifier;
    };

    bool has(unsigned char c, CharFlag flag) const { return (m_flags[c] & flag) != 0; }
    int continueState(const char *s, std::size_t body, std::size_t length, int state,
                      unsigned char *styles, std::size_t &pos) const;
    std::size_t scanString(const StringRule &rule, const char *s, std::size_t body,
                           std::size_t pos, bool &closed) const;
    std::size_t scanNumber(const char *s, std::size_t body, std::size_t pos) const;
    Style classifyWord(const char *word, std::size_t length, bool inColumnZero) const;
    bool looksNumeric(const char *word, std::size_t length) const;
    Style keywordStyle(const char *word, std::size_t length) const;
    std::size_t webAddressLength(const char *s, std::size_t available) const;
    std::size_t mailAddressLength(const char *s, std::size_t available, std::size_t &scanned) const;
    std::size_t trimAddressEnd(const char *s, std::size_t end) const;
    int lexAddresses(const char *s, std::size_t body, std::size_t length, unsigned char *styles) const;

    const LanguageSpec &m_spec;
    std::array<unsigned short, 256> m_flags{};
    std::string m_wordCharacters;
    std::vector<std::string> m_keywordStore;
    // Open addressing over a power-of-two table, at most a quarter full.
    std::vector<KeywordSlot> m_keywordSlots;
    std::size_t m_keywordMask = 0;
    std::size_t m_longestKeyword = 0;
};

// The compiled language for a component name, nullptr for any other name.
const CompiledLanguage *compiledLanguage(std::string_view component);

// Length of the line starting at text, its line end (LF, CR+LF or a lone CR)
// included; the rest of the text when no line end follows.
std::size_t lineLength(const char *text, std::size_t length);

// Styles a whole text from the first line on; returns the state at its end.
int lexText(const CompiledLanguage &language, const char *text, std::size_t length,
            unsigned char *styles);

} // namespace zv::customlexer
