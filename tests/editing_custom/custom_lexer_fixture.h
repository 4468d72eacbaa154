#pragma once
// An offscreen editor with one custom lexer, and access to its style bytes.

#include <QByteArray>
#include <QString>

#include <Qsci/qsciscintilla.h>

#include <memory>
#include <ostream>

class QsciLexer;

// Readable names in test output for QString parameters.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << text.toStdString();
}

namespace zvtest {

class LexedEditor
{
public:
    explicit LexedEditor(const QString &component, const QByteArray &text = {});
    ~LexedEditor();

    QsciScintilla &editor() { return *m_editor; }
    QsciLexer *lexer() const { return m_lexer; }

    void setText(const QByteArray &text);
    QByteArray text() const;
    long length() const;
    long lineCount() const;
    long lineStart(long line) const;
    long endStyled() const;

    // Asks for styling up to end the way a repaint does: from the first
    // unstyled line on.
    void styleTo(long end);
    void styleAll();
    // Styles one line per request up to the end of the document.
    void styleLineByLine();

    void insert(long pos, const QByteArray &bytes);
    void remove(long pos, long count);

    QByteArray styles() const;
    // The attribute storage name of the style at pos ("" when none).
    QString attributeAt(long pos) const;

private:
    std::unique_ptr<QsciScintilla> m_editor;
    QsciLexer *m_lexer = nullptr;
};

QByteArray sampleText(const QString &component);
QString sampleFileName(const QString &component);

} // namespace zvtest
