/*
 * Runs a lexer inside a temporary Scintilla editor and returns the style number of each byte,
 * lexed either in one go or piece by piece with edits between. Both ways should end with the same
 * text, so their results can be compared, and styleDump turns such a list into readable text. The
 * lexer stays the caller's and is detached before the editor goes, so it can be used for the next
 * run.
 */
#include "style_dump.h"

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

namespace {
// Styles as painting does: from the start of the line of the first unstyled
// byte up to end.
void styleTo(QsciScintilla &editor, long end)
{
    const long endStyled = editor.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED);
    // The lexer is restarted at a line start, so a line styled halfway is done again in full. An
    // end of -1 means the end of the document.
    const long line = editor.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, (unsigned long)endStyled);
    const long from = editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, (unsigned long)line);
    editor.SendScintilla(QsciScintillaBase::SCI_COLOURISE, (unsigned long)from, end);
}

QList<int> stylesOf(QsciScintilla &editor)
{
    const long length = editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    QList<int> styles;
    styles.reserve(length);
    for (long i = 0; i < length; ++i)
        styles.append(int(editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, (unsigned long)i)));
    return styles;
}

void prepare(QsciScintilla &editor, QsciLexer *lexer)
{
    editor.setUtf8(true);
    editor.setLexer(lexer);
}
} // namespace

QList<int> lexWhole(QsciLexer *lexer, const QByteArray &text)
{
    QsciScintilla editor;
    prepare(editor, lexer);
    // SCI_SETTEXT stops at the first zero byte, whereas the appending below passes a length.
    editor.SendScintilla(QsciScintillaBase::SCI_SETTEXT, text.constData());
    editor.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
    QList<int> styles = stylesOf(editor);
    editor.setLexer(nullptr);
    return styles;
}

QList<int> lexIncrementally(QsciLexer *lexer, const QByteArray &text)
{
    QsciScintilla editor;
    prepare(editor, lexer);
    const QList<QByteArray> lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        // split() drops the line breaks. Each goes back on except after the last piece: "a\nb"
        // arrives as "a\n" and "b".
        const QByteArray piece = i + 1 < lines.size() ? lines[i] + '\n' : lines[i];
        editor.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, (unsigned long)piece.size(),
                             piece.constData());
        styleTo(editor, -1);
    }
    const long lineCount = editor.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT);
    for (long line = 0; line < lineCount; ++line) {
        const long start = editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
        const long end = editor.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, line);
        if (end <= start)
            continue;
        // The middle byte of the line: from 10 to 15 it is 12.
        const long at = start + (end - start) / 2;
        const char ch = char(editor.SendScintilla(QsciScintillaBase::SCI_GETCHARAT, (unsigned long)at));
        if (ch & 0x80)
            continue; // keep multi-byte characters whole
        editor.SendScintilla(QsciScintillaBase::SCI_DELETERANGE, (unsigned long)at, 1L);
        // Styling without the byte makes the lexer see the broken line. Putting the byte back
        // restores the length, so end still holds.
        styleTo(editor, -1);
        const char insert[2] = {ch, 0};
        editor.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, (unsigned long)at, insert);
        // Style only up to the end of the edited line, as painting would.
        styleTo(editor, end);
    }
    // The last edit may have left the lines below it unstyled.
    styleTo(editor, -1);
    QList<int> styles = stylesOf(editor);
    editor.setLexer(nullptr);
    return styles;
}

// A mark is written only where the style changes: "ab1" with styles 5, 5, 4 becomes "{5}ab{4}1".
QByteArray styleDump(const QByteArray &text, const QList<int> &styles)
{
    QByteArray out;
    int previous = -1;
    for (int i = 0; i < text.size(); ++i) {
        const int style = i < styles.size() ? styles[i] : -1;
        if (style != previous) {
            out += '{' + QByteArray::number(style) + '}';
            previous = style;
        }
        out += text[i];
    }
    return out;
}
