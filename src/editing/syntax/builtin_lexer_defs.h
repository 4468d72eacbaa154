#pragma once
// Definitions of the highlighters served by one of Scintilla's built-in
// lexers through ScintillaLexer, by component name.

#include "scintilla_lexer.h"

#include <QString>

// nullptr when the component is not served this way.
const ScintillaLexerDef *builtinLexerDef(const QString &component);
