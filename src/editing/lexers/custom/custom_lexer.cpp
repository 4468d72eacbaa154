/*
 * Connects the editor with the language engine. For a range that needs styling it goes back to the
 * start of the first line, takes up the state stored for the line before, and lets
 * CompiledLanguage::lexLine fill one style byte per text byte, chunk by chunk, storing each line's
 * end state for later restarts. Names and word characters come from the language object, which is
 * held by reference and so must outlive the lexer; colours and fonts come from a fixed table here.
 */
#include "custom_lexer.h"

#include "custom_lexer_engine.h"

#include <Qsci/qsciscintilla.h>

#include <QColor>
#include <QFont>

#include <algorithm>
#include <vector>

namespace zv::customlexer {

namespace {

// Text is fetched and styled in pieces of about this size, so styling a huge
// range never holds a second copy of the whole document.
constexpr long kChunkBytes = 1 << 20;

struct StyleLook
{
    QRgb colour;
    bool bold;
    bool italic;
};

// The classic look: comments green italic, keywords bold navy, strings blue,
// numbers purple.
StyleLook lookOf(int style)
{
    switch (style) {
    case Comment: return {qRgb(0x00, 0x80, 0x00), false, true};
    case Keyword: return {qRgb(0x00, 0x00, 0x80), true, false};
    case Symbol: return {qRgb(0x80, 0x00, 0x00), false, false};
    case String: return {qRgb(0x00, 0x00, 0xFF), false, false};
    case Number: return {qRgb(0x80, 0x00, 0x80), false, false};
    case Preprocessor: return {qRgb(0x00, 0x80, 0x80), false, false};
    case Directive: return {qRgb(0x80, 0x00, 0x00), true, false};
    case Keyword2: return {qRgb(0x00, 0x00, 0x80), false, false};
    case Keyword3: return {qRgb(0x00, 0x80, 0x80), true, false};
    case Label: return {qRgb(0x80, 0x80, 0x00), true, false};
    case Uri: return {qRgb(0x00, 0x00, 0xFF), false, false};
    case VisitedUri: return {qRgb(0x80, 0x00, 0x80), false, false};
    // Whatever has no case here, Identifier and Space among them, is shown in plain black.
    default: return {qRgb(0x00, 0x00, 0x00), false, false};
    }
}

QFont monospaceFont()
{
    QFont font(QStringLiteral("DejaVu Sans Mono"), 10);
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    return font;
}

} // namespace

CustomLexer::CustomLexer(const CompiledLanguage &language, QObject *parent)
    : QsciLexerCustom(parent)
    , m_language(language)
{
    setDefaultFont(monospaceFont());
}

const char *CustomLexer::language() const
{
    return m_language.spec().language;
}

// Gives an empty string for a style the language does not list, which QScintilla takes as an
// unused style number.
QString CustomLexer::description(int style) const
{
    for (const AttributeName &attribute : m_language.spec().attributes) {
        if (attribute.style == style)
            return QString::fromLatin1(attribute.storageName.data(), qsizetype(attribute.storageName.size()));
    }
    return {};
}

bool CustomLexer::caseSensitive() const
{
    return m_language.spec().caseSensitive;
}

int CustomLexer::braceStyle() const
{
    // Brace matching looks at brackets in this style alone, so one inside a comment or string is
    // passed over.
    return Symbol;
}

void CustomLexer::setEditor(QsciScintilla *sci)
{
    // QScintilla does not pass a lexer's word characters on to Scintilla,
    // whose word selection and word search use them.
    if (QsciScintilla *previous = editor(); previous && previous != sci && wordCharacters())
        previous->SendScintilla(QsciScintillaBase::SCI_SETCHARSDEFAULT);
    // The base call changes what editor() returns, so the old editor has to be reset before it. A
    // null sci only detaches.
    QsciLexerCustom::setEditor(sci);
    if (sci && wordCharacters())
        sci->SendScintilla(QsciScintillaBase::SCI_SETWORDCHARS, wordCharacters());
}

const char *CustomLexer::wordCharacters() const
{
    // Plain text keeps the editor's own notion of a word.
    return m_language.spec().markAddresses ? nullptr : m_language.wordCharacters();
}

QColor CustomLexer::defaultColor(int style) const
{
    return QColor(lookOf(style).colour);
}

QFont CustomLexer::defaultFont(int style) const
{
    QFont font = monospaceFont();
    const StyleLook look = lookOf(style);
    font.setBold(look.bold);
    font.setItalic(look.italic);
    return font;
}

QString CustomLexer::componentName() const
{
    return QString::fromLatin1(m_language.spec().component);
}

LexerAttributeList CustomLexer::attributes() const
{
    LexerAttributeList list;
    for (const AttributeName &attribute : m_language.spec().attributes) {
        list.append({QString::fromLatin1(attribute.storageName.data(), qsizetype(attribute.storageName.size())),
                     {int(attribute.style)}});
    }
    return list;
}

void CustomLexer::styleText(int start, int end)
{
    QsciScintilla *sci = editor();
    if (!sci)
        return;
    const long length = sci->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    end = int(std::min<long>(end, length));
    if (start < 0 || start >= end)
        return;

    // Whole lines only: a line's end state is stored only once it is styled
    // to its end, so a later restart there is exact.
    long line = sci->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, long(start));
    long pos = sci->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    const long lineCount = sci->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT);
    const long lastLine = sci->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, long(end - 1));
    auto lineStart = [&](long l) {
        return l >= lineCount ? length : sci->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, l);
    };
    const long stop = lineStart(lastLine + 1);
    int state = line > 0 ? int(sci->SendScintilla(QsciScintillaBase::SCI_GETLINESTATE, line - 1)) : 0;

    startStyling(int(pos));
    std::vector<char> text;
    std::vector<unsigned char> styles;
    while (pos < stop) {
        // A chunk is stretched to the end of the line it would cut, as lexLine needs whole lines.
        // A single line longer than kChunkBytes thus makes one larger chunk.
        const long chunkLastLine =
            sci->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, std::min(pos + kChunkBytes, stop) - 1);
        const long chunkEnd = std::min(lineStart(chunkLastLine + 1), stop);
        const auto size = std::size_t(chunkEnd - pos);
        // SCI_GETTEXTRANGE writes a terminating zero after the text, hence the extra byte.
        text.resize(size + 1);
        styles.resize(size);
        sci->SendScintilla(QsciScintillaBase::SCI_GETTEXTRANGE, pos, chunkEnd, text.data());
        std::size_t offset = 0;
        while (offset < size) {
            // The line number is only counted up here, so lineLength must split the text just as
            // Scintilla does: at LF, CR and CR LF.
            const std::size_t lineBytes = lineLength(text.data() + offset, size - offset);
            state = m_language.lexLine(text.data() + offset, lineBytes, state, styles.data() + offset);
            // Stored for a state of 0 too, otherwise a line whose comment was removed would keep
            // its old open state.
            sci->SendScintilla(QsciScintillaBase::SCI_SETLINESTATE, static_cast<unsigned long>(line), long(state));
            offset += lineBytes;
            ++line;
        }
        // Styling goes on where the last call stopped, so chunks must be sent in order and without
        // gaps from the startStyling position.
        sci->SendScintilla(QsciScintillaBase::SCI_SETSTYLINGEX, static_cast<uintptr_t>(size),
                           reinterpret_cast<const char *>(styles.data()));
        pos = chunkEnd;
    }
}

} // namespace zv::customlexer
