#include "lexer.h"

#include <QSet>

namespace zvpascal {
namespace {

const QSet<QString> &keywords()
{
    static const QSet<QString> set = {
        "and", "array", "begin", "case", "const", "div", "do", "downto", "else", "end",
        "except", "finally", "for", "forward", "function", "goto", "if", "in", "label", "mod",
        "nil", "not", "of", "or", "out", "procedure", "program", "raise", "record", "repeat",
        "set", "shl", "shr", "then", "to", "try", "type", "until", "uses", "var", "while",
        "with", "xor"};
    return set;
}

bool isIdentStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isIdentPart(QChar c) { return c.isLetterOrNumber() || c == u'_'; }
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
int hexValue(QChar c)
{
    if (isDigit(c))
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

class Lexer
{
public:
    explicit Lexer(const QString &src) : m_src(src) {}

    std::vector<Token> run()
    {
        std::vector<Token> out;
        for (;;) {
            Token t = next();
            const bool stop = t.kind == Tok::End || t.kind == Tok::Invalid;
            out.push_back(std::move(t));
            if (stop)
                return out;
        }
    }

private:
    const QString &m_src;
    qsizetype m_pos = 0;
    int m_row = 1;
    int m_col = 1;

    QChar peek(qsizetype ahead = 0) const
    {
        const qsizetype p = m_pos + ahead;
        return p < m_src.size() ? m_src.at(p) : QChar();
    }
    bool atEnd() const { return m_pos >= m_src.size(); }

    void advance()
    {
        if (atEnd())
            return;
        const QChar c = m_src.at(m_pos++);
        if (c == u'\n' || (c == u'\r' && peek() != u'\n')) {
            ++m_row;
            m_col = 1;
        } else if (c != u'\r') {
            ++m_col;
        }
    }

    Token make(Tok kind, int row, int col) const
    {
        Token t;
        t.kind = kind;
        t.row = row;
        t.col = col;
        return t;
    }

    Token invalid(int row, int col, const QString &msg) const
    {
        Token t = make(Tok::Invalid, row, col);
        t.text = msg;
        return t;
    }

    // Skips blanks and comments; returns an Invalid token for an unclosed comment.
    bool skipTrivia(Token &error)
    {
        for (;;) {
            const QChar c = peek();
            if (c.isSpace()) {
                advance();
            } else if (c == u'/' && peek(1) == u'/') {
                while (!atEnd() && peek() != u'\n' && peek() != u'\r')
                    advance();
            } else if (c == u'{' || (c == u'(' && peek(1) == u'*')) {
                const int row = m_row, col = m_col;
                const bool brace = c == u'{';
                advance();
                if (!brace)
                    advance();
                for (;;) {
                    if (atEnd()) {
                        error = invalid(row, col, QStringLiteral("Kommentar wird nicht geschlossen"));
                        return false;
                    }
                    if (brace && peek() == u'}') {
                        advance();
                        break;
                    }
                    if (!brace && peek() == u'*' && peek(1) == u')') {
                        advance();
                        advance();
                        break;
                    }
                    advance();
                }
            } else {
                return true;
            }
        }
    }

    Token next()
    {
        Token err;
        if (!skipTrivia(err))
            return err;
        const int row = m_row, col = m_col;
        if (atEnd())
            return make(Tok::End, row, col);
        const QChar c = peek();
        if (isIdentStart(c))
            return identifier(row, col);
        if (isDigit(c) || (c == u'$' && hexValue(peek(1)) >= 0))
            return number(row, col);
        if (c == u'\'' || c == u'#')
            return stringLiteral(row, col);
        return symbol(row, col);
    }

    Token identifier(int row, int col)
    {
        const qsizetype start = m_pos;
        while (isIdentPart(peek()))
            advance();
        Token t = make(Tok::Identifier, row, col);
        t.text = m_src.mid(start, m_pos - start);
        t.lower = t.text.toLower();
        if (keywords().contains(t.lower))
            t.kind = Tok::Keyword;
        return t;
    }

    Token number(int row, int col)
    {
        Token t = make(Tok::Integer, row, col);
        quint64 value = 0;
        bool overflow = false;
        if (peek() == u'$') {
            advance();
            int digits = 0;
            while (hexValue(peek()) >= 0) {
                if (++digits > 16)
                    overflow = true;
                value = value * 16 + quint64(hexValue(peek()));
                advance();
            }
        } else {
            const qsizetype start = m_pos;
            while (isDigit(peek())) {
                const quint64 d = quint64(peek().unicode() - u'0');
                if (value > (quint64(INT64_MAX) - d) / 10)
                    overflow = true;
                value = value * 10 + d;
                advance();
            }
            const bool fraction = peek() == u'.' && isDigit(peek(1));
            const bool exponent = (peek() == u'e' || peek() == u'E')
                                  && (isDigit(peek(1)) || ((peek(1) == u'+' || peek(1) == u'-') && isDigit(peek(2))));
            if (fraction || exponent) {
                if (fraction) {
                    advance();
                    while (isDigit(peek()))
                        advance();
                }
                if (peek() == u'e' || peek() == u'E') {
                    if (isDigit(peek(1)) || ((peek(1) == u'+' || peek(1) == u'-') && isDigit(peek(2)))) {
                        advance();
                        if (peek() == u'+' || peek() == u'-')
                            advance();
                        while (isDigit(peek()))
                            advance();
                    }
                }
                t.kind = Tok::Float;
                t.floatValue = m_src.mid(start, m_pos - start).toDouble();
                return t;
            }
        }
        if (overflow)
            return invalid(row, col, QStringLiteral("Zahl ist zu groß"));
        t.intValue = qint64(value); // hex literals may fill all 64 bits
        return t;
    }

    Token stringLiteral(int row, int col)
    {
        Token t = make(Tok::String, row, col);
        QString value;
        for (;;) {
            if (peek() == u'\'') {
                advance();
                for (;;) {
                    if (atEnd() || peek() == u'\n' || peek() == u'\r')
                        return invalid(row, col, QStringLiteral("String wird nicht abgeschlossen"));
                    if (peek() == u'\'') {
                        if (peek(1) == u'\'') {
                            value += u'\'';
                            advance();
                            advance();
                            continue;
                        }
                        advance();
                        break;
                    }
                    value += peek();
                    advance();
                }
            } else if (peek() == u'#') {
                const int crow = m_row, ccol = m_col;
                advance();
                quint64 code = 0;
                int digits = 0;
                if (peek() == u'$') {
                    advance();
                    while (hexValue(peek()) >= 0 && digits < 8) {
                        code = code * 16 + quint64(hexValue(peek()));
                        ++digits;
                        advance();
                    }
                } else {
                    while (isDigit(peek()) && digits < 8) {
                        code = code * 10 + quint64(peek().unicode() - u'0');
                        ++digits;
                        advance();
                    }
                }
                if (digits == 0 || code > 0xFFFF || isDigit(peek()))
                    return invalid(crow, ccol, QStringLiteral("Ungültiges Zeichen-Literal"));
                value += QChar(char16_t(code));
            } else {
                break;
            }
        }
        t.text = value;
        return t;
    }

    Token symbol(int row, int col)
    {
        static const char *const two[] = {"<>", "<=", ">=", ":=", ".."};
        Token t = make(Tok::Symbol, row, col);
        for (const char *s : two) {
            if (peek() == QLatin1Char(s[0]) && peek(1) == QLatin1Char(s[1])) {
                advance();
                advance();
                t.lower = QLatin1String(s);
                return t;
            }
        }
        const QChar c = peek();
        if (QStringLiteral("+-*/=<>:;,.()[]^@").contains(c)) {
            advance();
            t.lower = QString(c);
            return t;
        }
        return invalid(row, col, QStringLiteral("Unzulässiges Zeichen '%1'").arg(c));
    }
};

} // namespace

std::vector<Token> tokenize(const QString &source)
{
    return Lexer(source).run();
}

} // namespace zvpascal
