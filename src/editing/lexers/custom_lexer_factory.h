#pragma once
// The languages Scintilla has no lexer for are styled by one data-driven lexer.
// The registry asks here first; a component name that is not one of them
// yields nullptr.

#include "lexer_attributes.h"

#include <QString>
#include <QStringList>

class QObject;
class QsciLexer;

namespace zv {
// Component names ("syURI", "syCache", ...) served by the custom lexer.
QStringList customLexerComponents();
// A new lexer owned by parent, or nullptr.
QsciLexer *createCustomLexer(const QString &componentName, QObject *parent);
// The attribute grouping of a lexer made by createCustomLexer.
LexerAttributeList customLexerAttributes(const QsciLexer *lexer);
} // namespace zv
