/*
 * Holds the colours and font styles of one language's attributes and paints them onto lexers. An
 * attribute groups several lexer styles; the attribute list says which, and a parallel list holds
 * the current look. Changes by index, theme or file end in attributesChanged, which restyles the
 * object's own lexer. Lexers made by createLexer() are not tracked, so their owner must call
 * applyTo() again after a change.
 */
#include "highlighter.h"

#include "delphi_color.h"
#include "lexer_catalog.h"

#include <Qsci/qscilexer.h>

namespace {
// Lexer styles: 0..127 except Scintilla's predefined 32..39.
constexpr int kStyleCount = 128;
constexpr int kStyleDefault = 32;
constexpr int kLastPredefinedStyle = 39;

// The look is read from the attribute's first lexer style and stands for all its styles. Without a
// lexer or styles only the name is filled in.
SynAttributeStyle defaultStyleOf(const LexerAttribute &attribute, const QsciLexer *lexer)
{
    SynAttributeStyle style;
    style.storageName = attribute.storageName;
    if (!lexer || attribute.styles.isEmpty())
        return style;
    const int first = attribute.styles.first();
    style.foreground = zv::DelphiColor::fromQColor(lexer->defaultColor(first)).number();
    const QFont font = lexer->defaultFont(first);
    style.style = (font.bold() ? SynAttributeStyle::kBold : 0)
                  | (font.italic() ? SynAttributeStyle::kItalic : 0)
                  | (font.underline() ? SynAttributeStyle::kUnderline : 0);
    return style;
}

// A number that resolves to no valid colour, as clNone does, means the caller's fallback shows
// through.
QColor colorOr(qint32 number, const QColor &fallback)
{
    const QColor color = zv::DelphiColor(number).toQColor();
    return color.isValid() ? color : fallback;
}

QFont styledFont(const QFont &base, int style)
{
    QFont font = base;
    font.setBold(style & SynAttributeStyle::kBold);
    font.setItalic(style & SynAttributeStyle::kItalic);
    font.setUnderline(style & SynAttributeStyle::kUnderline);
    font.setStrikeOut(style & SynAttributeStyle::kStrikeOut);
    return font;
}
} // namespace

// The attribute list is built from m_lexer, so the class must declare m_lexer before
// m_attributeList: members are initialised in declaration order.
THighlighter::THighlighter(const QString &component, const QString &displayName,
                           const QString &filter, int tag, QObject *parent)
    : QObject(parent),
      m_component(component),
      m_displayName(displayName),
      m_filter(filter),
      m_tag(tag),
      m_lexer(createLexerFor(component, this)),
      m_attributeList(attributesFor(component, m_lexer))
{
    // Appending in list order keeps both lists parallel; the other methods use one index for both.
    for (const LexerAttribute &attribute : m_attributeList)
        m_attributes.append(defaultStyleOf(attribute, m_lexer));
    // The TclTk options, path and variable attributes have no colours of
    // their own: they show in the editor's font colour.
    if (component == QLatin1String("syTclTk")) {
        for (SynAttributeStyle &a : m_attributes) {
            if (a.storageName == QLatin1String("Options") || a.storageName == QLatin1String("Path")
                || a.storageName == QLatin1String("Variable"))
                a.foreground = zv::DelphiColor::clNone;
        }
    }
    // The snapshot is taken after the adjustment above, so a reset to the standard theme keeps
    // those attributes without a colour.
    m_standardAttributes = m_attributes;
    connect(this, &THighlighter::attributesChanged, this, &THighlighter::restyleOwnLexer);
    restyleOwnLexer();
}

void THighlighter::restyleOwnLexer()
{
    applyTo(m_lexer, QFont(QStringLiteral("DejaVu Sans Mono"), 10), QColor(Qt::black),
            QColor(Qt::white));
}

// When two attributes claim the same style the first is reported, though applyTo() lets the last
// one paint it.
QString THighlighter::attributeOfStyle(int style) const
{
    for (const LexerAttribute &attribute : m_attributeList) {
        if (attribute.styles.contains(style))
            return attribute.storageName;
    }
    return {};
}

int THighlighter::attributeIndex(const QString &storageName) const
{
    for (int i = 0; i < m_attributes.size(); ++i) {
        if (m_attributes[i].storageName == storageName)
            return i;
    }
    return -1;
}

void THighlighter::setAttribute(int index, const SynAttributeStyle &value)
{
    if (index < 0 || index >= m_attributes.size() || m_attributes[index] == value)
        return;
    m_attributes[index] = value;
    // The name belongs to the slot, not to the value passed in; keeping it lets attributeIndex()
    // still find the attribute.
    m_attributes[index].storageName = m_attributeList[index].storageName;
    emit attributesChanged();
}

void THighlighter::resetToTheme(zv::ColorTheme theme)
{
    // Starting from the standard set, not the current one, keeps repeated switches to dark from
    // converting colours twice. Changes made since construction are discarded.
    QList<SynAttributeStyle> attributes = m_standardAttributes;
    if (theme == zv::ColorTheme::Dark) {
        for (SynAttributeStyle &a : attributes)
            a = zv::darkAttributeStyle(a);
    }
    if (attributes == m_attributes)
        return;
    m_attributes = attributes;
    emit attributesChanged();
}

bool THighlighter::folds() const
{
    return m_lexer && lexerFolds(m_component);
}

QsciLexer *THighlighter::createLexer(QObject *parent) const
{
    return createLexerFor(m_component, parent);
}

void THighlighter::applyTo(QsciLexer *lexer, const QFont &base, const QColor &fore,
                           const QColor &back) const
{
    if (!lexer)
        return;
    // The flags are cleared so that a bold base font does not make every style bold; each
    // attribute adds its own flags later.
    QFont plain = base;
    plain.setBold(false);
    plain.setItalic(false);
    plain.setUnderline(false);
    plain.setStrikeOut(false);
    lexer->setDefaultFont(plain);
    lexer->setDefaultColor(fore);
    lexer->setDefaultPaper(back);
    // Styles outside every attribute still get the font explicitly: some of
    // QScintilla's defaults are serif or proportional.
    for (int style = 0; style < kStyleCount; ++style) {
        // 33..39 are Scintilla's own (line numbers, braces, ...): the editor sets them.
        if (style > kStyleDefault && style <= kLastPredefinedStyle)
            continue;
        // This pass covers style 32 and every style outside the reserved range, wiping what an
        // earlier call left behind.
        lexer->setFont(plain, style);
        lexer->setColor(fore, style);
        lexer->setPaper(back, style);
    }
    // Must follow the flat pass, which would otherwise overwrite the attributes' looks.
    for (int i = 0; i < m_attributeList.size(); ++i) {
        const SynAttributeStyle &a = m_attributes[i];
        const QFont font = styledFont(plain, a.style);
        const QColor color = colorOr(a.foreground, fore);
        const QColor paper = colorOr(a.background, back);
        for (int style : m_attributeList[i].styles) {
            lexer->setFont(font, style);
            lexer->setColor(color, style);
            lexer->setPaper(paper, style);
        }
    }
}

bool THighlighter::loadFromFile(const QString &path)
{
    // Reading into a copy leaves the current attributes untouched when the file cannot be read.
    // Starting from the current values gives the reader the names to work with.
    QList<SynAttributeStyle> loaded = m_attributes;
    if (!readSynFile(path, loaded))
        return false;
    if (loaded != m_attributes) {
        m_attributes = loaded;
        emit attributesChanged();
    }
    // True means the file was read, even when it changed nothing and no signal was sent.
    return true;
}

void THighlighter::saveToFile(const QString &path) const
{
    writeSynFile(path, m_attributes);
}
