#include "hex_text_bridge.h"

namespace zv {

EncodedText textToBytes(const QByteArray &utf8, const DocumentFile &document)
{
    return encodeText(utf8, document.encoding(), document.lineBreak(), document.codePage());
}

DecodedText bytesToText(const QByteArray &bytes, const DocumentFile &document)
{
    DecodedText decoded = decodeText(bytes, document.codePage(), document.settings().detectUtf8);
    // ASCII reads as ANSI, but it is just as much UTF-8 without a mark.
    if (decoded.encoding == TextEncoding::Ansi && document.encoding() == TextEncoding::Utf8NoMark
        && !hasNonAscii(bytes))
        decoded.encoding = TextEncoding::Utf8NoMark;
    if (!decoded.utf8.contains('\n') && !decoded.utf8.contains('\r'))
        decoded.lineBreak = document.lineBreak();
    return decoded;
}

} // namespace zv
