/*
 * Turns file bytes into the editor's UTF-8 text and back. Loading goes through decodeText, where
 * TextScanner settles encoding and break format over the whole input before BlockDecoder converts
 * a byte, since one invalid byte at the very end can still change the answer. Saving goes through
 * encodeText, which first brings the line breaks into the document's format while the text is
 * still UTF-8 and only then changes the encoding. The functions keep no state between calls.
 */
#include "text_codec.h"

#include "block_decoder.h"

#include <QStringDecoder>
#include <QStringView>
#include <QtEndian>

#include <cstring>

namespace zv {

namespace {
const QByteArray kUtf8Mark("\xEF\xBB\xBF");
const QByteArray kUtf16LEMark("\xFF\xFE");
const QByteArray kUtf16BEMark("\xFE\xFF");
const QByteArray kLineSeparator("\xE2\x80\xA8"); // U+2028 in UTF-8

// The units are written in the file's byte order whatever the machine's own is: U+2028 becomes 20
// 28 in big-endian and 28 20 in little-endian form. A surrogate pair is two units of the QString
// and keeps its order.
QByteArray stringToUtf16(const QString &text, bool bigEndian)
{
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    auto *dst = reinterpret_cast<uchar *>(bytes.data());
    const char16_t *src = reinterpret_cast<const char16_t *>(text.constData());
    if (bigEndian) {
        for (qsizetype i = 0; i < text.size(); ++i)
            qToBigEndian<quint16>(src[i], dst + 2 * i);
    } else {
        for (qsizetype i = 0; i < text.size(); ++i)
            qToLittleEndian<quint16>(src[i], dst + 2 * i);
    }
    return bytes;
}

qsizetype countByte(const char *data, qsizetype size, char byte)
{
    qsizetype count = 0;
    for (const char *p = data, *end = data + size;
         (p = static_cast<const char *>(std::memchr(p, byte, size_t(end - p)))); ++p)
        ++count;
    return count;
}

// Whether every break of the text is already the format's one. Scans with
// memchr: this runs on every save of files of any size.
bool isAlreadyIn(const QByteArray &utf8, LineBreakFormat format)
{
    const char *data = utf8.constData();
    const qsizetype size = utf8.size();
    const auto has = [&](char byte) { return std::memchr(data, byte, size_t(size)) != nullptr; };
    switch (format) {
    case LineBreakFormat::Unix:
        return !has('\r');
    case LineBreakFormat::Mac:
        return !has('\n');
    case LineBreakFormat::Unicode:
        return !has('\r') && !has('\n');
    // Each LF must follow a CR, and then equal counts prove that no CR stands alone. In "a\r\nb\r"
    // the one LF passes, but two CRs against one LF give false.
    case LineBreakFormat::Dos: {
        qsizetype lineFeeds = 0;
        for (const char *p = data, *end = data + size;
             (p = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)))); ++p) {
            if (p == data || p[-1] != '\r')
                return false;
            ++lineFeeds;
        }
        return countByte(data, size, '\r') == lineFeeds;
    }
    }
    return false;
}

} // namespace

QByteArray byteOrderMark(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
        return kUtf8Mark;
    case TextEncoding::Utf16LE:
        return kUtf16LEMark;
    case TextEncoding::Utf16BE:
        return kUtf16BEMark;
    case TextEncoding::Ansi:
    case TextEncoding::Utf8NoMark:
        break;
    }
    return QByteArray();
}

QByteArray lineBreakBytes(LineBreakFormat format)
{
    switch (format) {
    case LineBreakFormat::Dos:
        return QByteArrayLiteral("\r\n");
    case LineBreakFormat::Unix:
        return QByteArrayLiteral("\n");
    case LineBreakFormat::Mac:
        return QByteArrayLiteral("\r");
    case LineBreakFormat::Unicode:
        return kLineSeparator;
    }
    return QByteArrayLiteral("\r\n");
}

LineBreakFormat detectLineBreaks(QByteArrayView utf8)
{
    const char *data = utf8.data();
    const qsizetype size = utf8.size();
    const bool hasCR = std::memchr(data, '\r', size_t(size)) != nullptr;
    const bool hasLF = std::memchr(data, '\n', size_t(size)) != nullptr;
    if (!hasCR && !hasLF)
        return utf8.contains(QByteArrayView(kLineSeparator)) ? LineBreakFormat::Unicode : LineBreakFormat::Dos;
    if (hasCR && !hasLF)
        return LineBreakFormat::Mac;
    if (hasLF && !hasCR)
        return LineBreakFormat::Unix;
    return LineBreakFormat::Dos;
}

DecodedText decodeText(const QByteArray &fileBytes, const CodePage &table, bool detectUtf8)
{
    const TextScan scan = TextScanner::scan(fileBytes, table, detectUtf8);
    DecodedText result;
    result.encoding = scan.encoding;
    result.lineBreak = scan.lineBreak;
    BlockDecoder decoder(scan, table);
    QByteArrayView text;
    decoder.decode(fileBytes, true, &text);
    // The decoded text is a view. The same start and length as the input mean that nothing was
    // skipped or converted, so the array itself can be handed on; a view that begins behind a mark
    // fails the test and is copied.
    if (text.data() == fileBytes.constData() && text.size() == fileBytes.size())
        result.utf8 = fileBytes; // shared: UTF-8 and ASCII need no copy
    else
        result.utf8 = text.toByteArray();
    return result;
}

// Moves the end back in two steps, first off an incomplete character, then off a CR that the first
// cut may have laid bare. For 0D E2 80 the lead E2 asks for three bytes and only two are there, so
// the end goes to 1, and the CR takes it to 0. The bytes behind the result belong to the next
// block, and 0 can come back for a block that is not empty.
qsizetype textBlockEnd(QByteArrayView utf8)
{
    const char *data = utf8.data();
    qsizetype end = utf8.size();
    // Back over the continuation bytes to the lead of the last sequence.
    qsizetype lead = end;
    while (lead > 0 && end - lead < 3 && (uchar(data[lead - 1]) & 0xC0) == 0x80)
        --lead;
    if (lead > 0 && uchar(data[lead - 1]) >= 0xC0) {
        const uchar b = uchar(data[lead - 1]);
        const qsizetype length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
        if (end - (lead - 1) < length)
            end = lead - 1;
    }
    if (end > 0 && data[end - 1] == '\r')
        --end;
    return end;
}

QByteArray normaliseLineBreaks(const QByteArray &utf8, LineBreakFormat format)
{
    const char *data = utf8.constData();
    const qsizetype size = utf8.size();
    // Editor text of a Unicode document carries LF where the file had U+2028.
    const QByteArray lineBreak = lineBreakBytes(format);

    if (isAlreadyIn(utf8, format))
        return utf8;

    QByteArray out;
    // Room for one added byte in sixteen: 1600 bytes reserve 1716, enough for 100 LFs that grow to
    // CR+LF. Denser breaks only cost a reallocation.
    out.reserve(size + size / 16 + 16);
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char c = data[i];
        if (c != '\r' && c != '\n')
            continue;
        out.append(data + start, i - start);
        out.append(lineBreak);
        // CR+LF is one break, so its LF is skipped; CR CR LF gives two. A CR at the very end
        // counts as a whole break, which is why text handled in blocks must not be cut behind a
        // CR.
        if (c == '\r' && i + 1 < size && data[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    out.append(data + start, size - start);
    return out;
}

EncodedText encodeText(const QByteArray &utf8, TextEncoding encoding, LineBreakFormat format, const CodePage &table)
{
    EncodedText result;
    const QByteArray text = normaliseLineBreaks(utf8, format);
    switch (encoding) {
    case TextEncoding::Ansi:
        // Tested after the breaks are in place: U+2028 as the break is itself non-ASCII and has to
        // go through the table too.
        if (!hasNonAscii(text)) {
            result.bytes = text;
        } else {
            result.bytes = table.encodeUtf8(text, &result.unencodable);
            // Whatever the table delivered is dropped, so a failed encoding leaves no bytes to
            // write.
            if (!result.ok())
                result.bytes.clear();
        }
        break;
    case TextEncoding::Utf8:
        result.bytes = kUtf8Mark + text;
        break;
    case TextEncoding::Utf8NoMark:
        result.bytes = text;
        break;
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE: {
        const bool bigEndian = encoding == TextEncoding::Utf16BE;
        // QString::fromUtf8 drops a U+FEFF at the front, which is text here
        // (the file's own mark goes in apart), also at the front of a block.
        QStringDecoder toUtf16(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        result.bytes = byteOrderMark(encoding) + stringToUtf16(toUtf16(text), bigEndian);
        break;
    }
    }
    return result;
}

// Undoes the decoding with the first table and repeats it with the second. From 1252 to 850, "ä"
// goes back to the byte E4, which then reads as "õ". On failure bytes stays empty.
EncodedText recodeThroughTables(const QByteArray &utf8, const CodePage &from, const CodePage &to)
{
    EncodedText result;
    if (!hasNonAscii(utf8)) {
        result.bytes = utf8;
        return result;
    }
    const QByteArray bytes = from.encodeUtf8(utf8, &result.unencodable);
    if (result.ok())
        result.bytes = to.decodeToUtf8(bytes);
    return result;
}

// The arguments oem and codePage matter only for Ansi, the one encoding that leaves the switch.
QString encodingDisplayName(TextEncoding encoding, bool oem, int codePage)
{
    switch (encoding) {
    case TextEncoding::Utf8: return QStringLiteral("UTF-8 BOM");
    case TextEncoding::Utf8NoMark: return QStringLiteral("UTF-8");
    case TextEncoding::Utf16LE: return QStringLiteral("UTF-16 LE");
    case TextEncoding::Utf16BE: return QStringLiteral("UTF-16 BE");
    case TextEncoding::Ansi: break;
    }
    return (oem ? QStringLiteral("OEM (%1)") : QStringLiteral("ANSI (%1)")).arg(codePage);
}

QString lineBreakDisplayName(LineBreakFormat format)
{
    switch (format) {
    case LineBreakFormat::Unix: return QStringLiteral("LF");
    case LineBreakFormat::Mac: return QStringLiteral("CR");
    case LineBreakFormat::Unicode: return QStringLiteral("U+2028");
    case LineBreakFormat::Dos: break;
    }
    return QStringLiteral("CR+LF");
}

} // namespace zv
