#pragma once
// Lexing a sample offscreen and writing its styles as text: the sample with
// "{N}" before every run of style N (N in decimal), line breaks included.

#include <QByteArray>
#include <QList>

class QsciLexer;
class QsciScintilla;

// Styles of every byte of text, lexed whole by lexer.
QList<int> lexWhole(QsciLexer *lexer, const QByteArray &text);
// Styles after building the text line by line, styling after each line, then
// deleting and re-typing one character in every line.
QList<int> lexIncrementally(QsciLexer *lexer, const QByteArray &text);
QByteArray styleDump(const QByteArray &text, const QList<int> &styles);
