/*
 * Answers QScintilla's questions about a language from a ScintillaLexerDef. Style lookups go
 * through attributeOf(), whose attribute name yields the description, colour and font. The
 * definition is held by reference and must live as long as the lexer.
 */
#include "scintilla_lexer.h"

#include "attribute_palette.h"

ScintillaLexer::ScintillaLexer(const ScintillaLexerDef &def, QObject *parent)
    : QsciLexer(parent), m_def(def)
{
}

const char *ScintillaLexer::language() const
{
    return m_def.language;
}

const char *ScintillaLexer::lexer() const
{
    return m_def.lexerName;
}

const char *ScintillaLexer::attributeOf(int style) const
{
    for (const ScintillaStyleDef &s : m_def.styles) {
        if (s.style == style)
            return s.attribute;
    }
    return nullptr;
}

QString ScintillaLexer::description(int style) const
{
    const char *attribute = attributeOf(style);
    return attribute ? QStringLiteral("%1 (%2)").arg(QLatin1String(attribute)).arg(style) : QString();
}

const char *ScintillaLexer::keywords(int set) const
{
    // Sets count from 1, the list from 0: set 1 is keywords[0]. Set 0 and sets past the end give
    // nullptr, meaning no keywords.
    return set >= 1 && set <= m_def.keywords.size() ? m_def.keywords[set - 1] : nullptr;
}

bool ScintillaLexer::caseSensitive() const
{
    return m_def.caseSensitive;
}

QColor ScintillaLexer::defaultColor(int style) const
{
    const char *attribute = attributeOf(style);
    return attribute ? defaultAttributeLook(QLatin1String(attribute)).color : QsciLexer::defaultColor(style);
}

QFont ScintillaLexer::defaultFont(int style) const
{
    // Family and size stay those of the base class; the attribute decides just bold and italic.
    QFont font = QsciLexer::defaultFont(style);
    if (const char *attribute = attributeOf(style)) {
        const AttributeLook look = defaultAttributeLook(QLatin1String(attribute));
        font.setBold(look.bold);
        font.setItalic(look.italic);
    }
    return font;
}

void ScintillaLexer::refreshProperties()
{
    for (const auto &property : m_def.properties)
        emit propertyChanged(property.first, property.second);
}
