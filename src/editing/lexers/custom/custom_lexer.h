#pragma once
// The QScintilla face of a custom language. Styling is incremental: Scintilla
// asks for a range starting at a line start, the lexer restarts there with
// the state the previous line ended in (kept as Scintilla's line state) and
// styles whole lines up to the end of the range, never the whole document.

#include "../lexer_attributes.h"

#include <Qsci/qscilexercustom.h>

namespace zv::customlexer {

class CompiledLanguage;

class CustomLexer : public QsciLexerCustom
{
    Q_OBJECT

public:
    CustomLexer(const CompiledLanguage &language, QObject *parent);

    const char *language() const override;
    QString description(int style) const override;
    void styleText(int start, int end) override;
    // Also gives the editor the language's word characters while attached.
    void setEditor(QsciScintilla *editor) override;
    bool caseSensitive() const override;
    int braceStyle() const override;
    const char *wordCharacters() const override;
    QColor defaultColor(int style) const override;
    QFont defaultFont(int style) const override;

    QString componentName() const;
    LexerAttributeList attributes() const;

private:
    const CompiledLanguage &m_language;
};

} // namespace zv::customlexer
