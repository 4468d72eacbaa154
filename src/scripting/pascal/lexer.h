#pragma once
// Splits script text into tokens. Identifiers and keywords ignore case; a
// string literal arrives with its quotes, doubled quotes and #nn codes resolved.
#include <QString>
#include <vector>

namespace zvpascal {

enum class Tok {
    End,        // end of text
    Invalid,    // lexical error; `text` holds the message
    Identifier, // `lower` holds the lower-case spelling
    Keyword,    // `lower` holds the keyword
    Integer,
    Float,
    String,
    Symbol,     // `lower` holds the symbol: + - * / = <> < > <= >= := : ; , . .. ( ) [ ] ^ @
};

struct Token {
    Tok kind = Tok::End;
    QString text;  // spelling as written (identifiers) or the decoded string value
    QString lower; // lower-case spelling of identifiers, keywords and symbols
    qint64 intValue = 0;
    double floatValue = 0;
    int row = 1;
    int col = 1;

    bool is(Tok k, const char *s) const { return kind == k && lower == QLatin1String(s); }
    bool isKeyword(const char *s) const { return is(Tok::Keyword, s); }
    bool isSymbol(const char *s) const { return is(Tok::Symbol, s); }
};

// The whole token list, always ending with one Tok::End (or stopping at the
// first Tok::Invalid, which is then the last token).
std::vector<Token> tokenize(const QString &source);

} // namespace zvpascal
