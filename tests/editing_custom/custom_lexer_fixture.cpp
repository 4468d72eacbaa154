/*
 * Wraps an offscreen QsciScintilla with one custom lexer, so that tests can set a text, style it
 * whole or in steps, edit it and read back the styles. Positions are byte offsets into the UTF-8
 * text. Styling goes on from where Scintilla says it last ended, and reading styles does not
 * trigger it, so a test must style before it reads. The sample helpers at the end load the text
 * for a component.
 */
#include "custom_lexer_fixture.h"

#include "custom_lexer_factory.h"
#include "test_util.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace zvtest {

LexedEditor::LexedEditor(const QString &component, const QByteArray &text)
    : m_editor(std::make_unique<QsciScintilla>())
{
    m_editor->setUtf8(true);
    // The editor is the lexer's parent and deletes it. An unknown component gives null, and the
    // editor then simply has no custom lexer.
    m_lexer = zv::createCustomLexer(component, m_editor.get());
    if (m_lexer)
        m_editor->setLexer(m_lexer);
    setText(text);
}

LexedEditor::~LexedEditor() = default;

void LexedEditor::setText(const QByteArray &text)
{
    m_editor->SendScintilla(QsciScintillaBase::SCI_CLEARALL);
    // The length is passed along, so NUL bytes in the text are kept.
    m_editor->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<uintptr_t>(text.size()), text.constData());
}

QByteArray LexedEditor::text() const
{
    // Scintilla writes a closing NUL after the range, which needs one byte more than the text and
    // is cut off again.
    QByteArray bytes(length() + 1, '\0');
    m_editor->SendScintilla(QsciScintillaBase::SCI_GETTEXTRANGE, 0L, length(), bytes.data());
    bytes.chop(1);
    return bytes;
}

long LexedEditor::length() const
{
    return m_editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
}

long LexedEditor::lineCount() const
{
    return m_editor->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT);
}

long LexedEditor::lineStart(long line) const
{
    // A line past the last one gives the end of the text, so styleLineByLine can ask for the line
    // after the last.
    return line >= lineCount() ? length() : m_editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
}

long LexedEditor::endStyled() const
{
    return m_editor->SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED);
}

void LexedEditor::styleTo(long end)
{
    // An end of -1 means the end of the document to Scintilla.
    m_editor->SendScintilla(QsciScintillaBase::SCI_COLOURISE, static_cast<unsigned long>(endStyled()), end);
}

void LexedEditor::styleAll()
{
    styleTo(-1);
}

// Makes a separate styling call for each line, so a lexer must carry its state over line ends. For
// "int x;\nint y;" the calls end at 7 and 13. It starts at the line where styling last ended and
// needs a lexer that styles up to the requested end, since the loop stops only when the whole text
// is styled.
void LexedEditor::styleLineByLine()
{
    long line = m_editor->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, endStyled());
    while (endStyled() < length()) {
        styleTo(lineStart(line + 1));
        ++line;
    }
}

void LexedEditor::insert(long pos, const QByteArray &bytes)
{
    // This message takes a NUL-terminated string, so bytes must not contain a NUL. An edit moves
    // the end of styling back to pos if it was further on, and the next styling call resumes
    // there.
    m_editor->SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, static_cast<uintptr_t>(pos), bytes.constData());
}

void LexedEditor::remove(long pos, long count)
{
    m_editor->SendScintilla(QsciScintillaBase::SCI_DELETERANGE, static_cast<unsigned long>(pos), count);
}

QByteArray LexedEditor::styles() const
{
    QByteArray bytes(length(), '\0');
    for (long pos = 0; pos < length(); ++pos)
        bytes[qsizetype(pos)] = char(m_editor->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(pos)));
    return bytes;
}

// One attribute can cover several style numbers; the first attribute listing the style wins. The
// name is empty if none does.
QString LexedEditor::attributeAt(long pos) const
{
    const int style = int(m_editor->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(pos)));
    for (const LexerAttribute &attribute : zv::customLexerAttributes(m_lexer)) {
        if (attribute.styles.contains(style))
            return attribute.storageName;
    }
    return {};
}

QString sampleFileName(const QString &component)
{
    // The samples are shared with the golden style dumps of all highlighters.
    return QStringLiteral(ZV_TEST_DATA_DIR "/../editing/lexers/") + component + QStringLiteral(".sample");
}

QByteArray sampleText(const QString &component)
{
    const QString path = sampleFileName(component);
    // A missing sample is recorded as a failure, but the function still returns, with empty text,
    // so the caller goes on.
    EXPECT_TRUE(QFileInfo::exists(path)) << "no sample " << path.toStdString();
    return QFileInfo::exists(path) ? readBytes(path) : QByteArray();
}

} // namespace zvtest
