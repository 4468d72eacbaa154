// Stands in for the custom lexer library while it is not part of the build:
// its components get no lexer and no attributes.
#include "lexers/custom_lexer_factory.h"

namespace zv {
QStringList customLexerComponents()
{
    return {};
}

QsciLexer *createCustomLexer(const QString &, QObject *)
{
    return nullptr;
}

LexerAttributeList customLexerAttributes(const QsciLexer *)
{
    return {};
}
} // namespace zv
