#pragma once
// A language of the data-driven lexer is a table of token rules. The engine
// (custom_lexer_engine.h) compiles each table once into per-byte lookups; the
// tables themselves are plain data in custom_languages.cpp.

#include <string_view>
#include <vector>

namespace zv::customlexer {

// Style numbers are shared by every custom language, so default colours and
// fonts live in one place; a language produces only the styles its attribute
// list names, and each of those styles belongs to exactly one attribute.
enum Style : unsigned char {
    Space = 0,
    Comment,
    Keyword,
    Identifier,
    Symbol,
    String,
    Number,
    Preprocessor,
    Directive,
    Keyword2,
    Keyword3,
    Label,
    Uri,
    VisitedUri,
    StyleCount
};

// Blank-separated words; lower case when the language ignores case.
struct KeywordSet
{
    Style style;
    std::string_view words;
};

// A region from open to close that may span lines (block comments, binary
// data). Regions do not nest.
struct Region
{
    std::string_view open;
    std::string_view close;
    Style style;
};

struct StringRule
{
    char delimiter;
    char escape = 0;               // 0: no escape character
    bool doubledDelimiter = false; // "" inside "..." stands for one quote
    bool multiLine = false;        // otherwise an open string ends at the line end
    Style style = String;
};

// A token that starts with prefix: for numbers the prefix must be followed by
// a letter or digit and the run of letters and digits is taken; for words the
// whole word gets the style.
struct PrefixRule
{
    std::string_view prefix;
    Style style;
};

struct AttributeName
{
    Style style;
    std::string_view storageName;
};

struct LanguageSpec
{
    const char *component = "";
    const char *language = "";
    bool caseSensitive = false;
    std::vector<KeywordSet> keywords{};
    std::vector<std::string_view> lineComments{};
    std::string_view columnZeroComments{}; // characters that comment a line from column 0
    std::vector<Region> regions{};
    std::vector<StringRule> strings{};
    std::vector<PrefixRule> numberPrefixes{};
    std::vector<PrefixRule> wordPrefixes{};
    std::string_view extraIdentifierStart{}; // besides letters, '_' and bytes >= 0x80
    std::string_view extraIdentifierChars{}; // besides those and digits
    char preprocessorChar = 0; // as first non-blank: the line is Preprocessor, '\' continues it
    char directiveChar = 0;    // after a blank, directly before a word: the word is a Directive
    bool labelsInColumnZero = false;
    bool blankSeparatedWords = false; // every run of non-blanks is one token
    bool markAddresses = false;       // plain text with web and mail addresses
    std::vector<AttributeName> attributes{};
};

// The custom languages, in no particular order; component names are unique.
const std::vector<LanguageSpec> &customLanguages();

} // namespace zv::customlexer
