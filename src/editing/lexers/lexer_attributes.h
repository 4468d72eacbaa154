#pragma once
// How a highlighter's Scintilla styles are grouped under the classic attribute
// storage names ("Comment", "Reserved Word", "Identifier", "Symbol", "String",
// "Number", "Space", "Preprocessor", ...) that the ".syn" colour files use.
// Several styles may share one attribute; a style belongs to one attribute.

#include <QList>
#include <QString>

struct LexerAttribute
{
    QString storageName;
    QList<int> styles;
};

using LexerAttributeList = QList<LexerAttribute>;
