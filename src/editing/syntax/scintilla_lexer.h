#pragma once
// One QsciLexer for any lexer built into Scintilla that QScintilla has no class
// for: the lexer is named, and the language's keyword lists, style meanings
// and lexer properties come from a ScintillaLexerDef.
//
// Invariant: every style the definition names has a description, so
// QScintilla applies its colour and font; unnamed styles have none.

#include <QList>
#include <QPair>
#include <Qsci/qscilexer.h>

struct ScintillaStyleDef
{
    int style;
    const char *attribute; // storage name of the attribute it belongs to
};

struct ScintillaLexerDef
{
    const char *lexerName;  // Scintilla's name, case-sensitive ("vb", "fcST")
    const char *language;
    bool caseSensitive;
    QList<const char *> keywords; // keyword set 1, 2, ... (lower case when insensitive)
    QList<ScintillaStyleDef> styles;
    QList<QPair<const char *, const char *>> properties;
};

class ScintillaLexer : public QsciLexer
{
    Q_OBJECT
public:
    ScintillaLexer(const ScintillaLexerDef &def, QObject *parent);

    const char *language() const override;
    const char *lexer() const override;
    QString description(int style) const override;
    const char *keywords(int set) const override;
    bool caseSensitive() const override;
    QColor defaultColor(int style) const override;
    QFont defaultFont(int style) const override;
    void refreshProperties() override;

    const ScintillaLexerDef &definition() const { return m_def; }

private:
    const char *attributeOf(int style) const;

    const ScintillaLexerDef &m_def;
};
