#pragma once
// Styling without an editor: the same tokeniser the custom lexers run inside
// QScintilla, over a whole UTF-8 text. For benchmarks and for tools that need
// the style bytes of a text; an editor styles through its lexer instead.

#include <QByteArray>
#include <QString>

namespace zv {
// One style byte per byte of text; empty when componentName is not one of
// customLexerComponents().
QByteArray customLexerStyleBytes(const QString &componentName, const QByteArray &text);
} // namespace zv
