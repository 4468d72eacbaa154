/*
 * Converts a string between code-page readings, letter cases and HTML entities, with ConvertText
 * choosing the route. DocumentTextCharset supplies the pages: its document pointer limits case
 * mapping to characters the document can hold, and null lifts that limit. The code-page and case
 * routes rewrite a copy in place and leave a character alone when it has no counterpart, so the
 * length never changes. The entity routes may change it.
 */
#include "text_convert.h"

#include "codepage.h"

namespace zv {
namespace {

// Moves one character through the bytes of `from` into the character that
// the same byte means in `to`, read back through the document's page.
QString convertCodePages(const QString &text, const CodePage &from, const CodePage &to,
                         const CodePage &document)
{
    QString out = text;
    for (QChar &ch : out) {
        const int byte = document.fromUnicode(ch.unicode());
        if (byte < 0)
            continue;
        const char16_t meant = from.toUnicode(static_cast<unsigned char>(byte));
        const int converted = to.fromUnicode(meant);
        if (converted < 0)
            continue;
        // With an ANSI document in 1252 and 850 as the OEM page, "ä" is byte E4, its OEM byte is
        // 84, and 84 read through 1252 is a low double quotation mark, which is what the user then
        // sees.
        ch = QChar(document.toUnicode(static_cast<unsigned char>(converted)));
    }
    return out;
}

template<typename Map>
QString mapCase(const QString &text, const CodePage *keep, Map map)
{
    QString out = text;
    const qsizetype size = out.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar ch = out.at(i);
        // A surrogate pair is mapped as one code point and replaced only by another pair, which
        // keeps the length. A half without its partner falls through to the single-unit path.
        if (ch.isHighSurrogate() && i + 1 < size && out.at(i + 1).isLowSurrogate()) {
            const char32_t cp = QChar::surrogateToUcs4(ch, out.at(i + 1));
            const char32_t mapped = map(cp);
            if (mapped != cp && QChar::requiresSurrogates(mapped)) {
                out[i] = QChar(QChar::highSurrogate(mapped));
                out[i + 1] = QChar(QChar::lowSurrogate(mapped));
            }
            ++i;
            continue;
        }
        const char32_t mapped = map(char32_t(ch.unicode()));
        if (mapped == ch.unicode() || QChar::requiresSurrogates(mapped))
            continue;
        // The micro sign U+00B5 has the capital U+039C, which 1252 lacks, so it stays as it is in
        // such a document.
        if (keep && !keep->canEncode(mapped))
            continue;
        out[i] = QChar(char16_t(mapped));
    }
    return out;
}

} // namespace

QString SimpleUpperCase(const QString &text, const CodePage *keep)
{
    // QChar maps one code point to one, so "ß" stays instead of becoming "SS".
    return mapCase(text, keep, [](char32_t cp) { return QChar::toUpper(cp); });
}

QString SimpleLowerCase(const QString &text, const CodePage *keep)
{
    return mapCase(text, keep, [](char32_t cp) { return QChar::toLower(cp); });
}

TextCharset DocumentTextCharset(int ansiCodepage, int oemCodepage, bool eightBit, bool oemMode)
{
    const CodePage &ansi = CodePage::byNumberOr(ansiCodepage, CodePage::windows1252());
    const CodePage &oem = CodePage::byNumberOr(oemCodepage, CodePage::cp850());
    // TextCharset holds references and a pointer, not copies, so the pages must outlive it.
    // oemMode counts only together with eightBit.
    return {ansi, oem, eightBit ? (oemMode ? &oem : &ansi) : nullptr};
}

QString ConvertText(TTextConvert kind, const QString &text, const TextCharset &charset)
{
    // Unicode documents have no page of their own, so their characters get their bytes through the
    // ANSI page.
    const CodePage &document = charset.document ? *charset.document : charset.ansi;
    switch (kind) {
    case TTextConvert::tcAnsiToOem:
        return convertCodePages(text, charset.ansi, charset.oem, document);
    case TTextConvert::tcOemToAnsi:
        return convertCodePages(text, charset.oem, charset.ansi, document);
    case TTextConvert::tcUppercase:
        return SimpleUpperCase(text, charset.document);
    case TTextConvert::tcLowercase:
        return SimpleLowerCase(text, charset.document);
    case TTextConvert::tcAnsiToHTML:
        return AnsiToHtml(text);
    case TTextConvert::tcHTMLToAnsi:
        return HtmlToAnsi(text);
    }
    return text;
}

} // namespace zv
