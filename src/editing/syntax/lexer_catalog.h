#pragma once
// Which lexer serves which highlighter component, and how its styles group
// into the attributes of the ".syn" files.

#include "lexers/lexer_attributes.h"

#include <QString>

class QObject;
class QsciLexer;

// A new lexer for the component, owned by parent; nullptr for an unknown name.
QsciLexer *createLexerFor(const QString &component, QObject *parent);
// The attribute grouping of a lexer made by createLexerFor for that component.
LexerAttributeList attributesFor(const QString &component, const QsciLexer *lexer);
// Whether that lexer gives fold levels, so a fold margin has something to show.
bool lexerFolds(const QString &component);
