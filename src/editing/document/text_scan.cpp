/*
 * Weighs a file's bytes as code-page text, as UTF-8 and, behind a UTF-16 mark, as UTF-16, all in
 * the same pass, so that a reading that fails late needs no second one. The first three bytes are
 * held back until the mark is known; after that each block runs through feedBytes and, if need be,
 * feedUtf16. Characters cut by a block's end are carried over in members, so blocks must come in
 * file order. Only finish, called after the last block, picks the reading that held.
 */
#include "text_scan.h"

#include <cstring>

namespace zv {

namespace {
// The top bit of each of the eight bytes in a word. If none is set, all eight are ASCII, whatever
// the machine's byte order.
constexpr quint64 kHighBits = 0x8080808080808080ULL;

quint64 word(const uchar *p)
{
    quint64 w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

LineBreakFormat formatOf(bool cr, bool lf, qint64 separators)
{
    if (!cr && !lf)
        return separators > 0 ? LineBreakFormat::Unicode : LineBreakFormat::Dos;
    if (cr && !lf)
        return LineBreakFormat::Mac;
    if (lf && !cr)
        return LineBreakFormat::Unix;
    return LineBreakFormat::Dos;
}

// Three bytes cover any single UTF-16 unit from U+0800 up; feedUtf16Unit counts surrogate pairs
// itself, as four.
int utf8Length(char32_t ch)
{
    return ch < 0x80 ? 1 : ch < 0x800 ? 2 : 3;
}
} // namespace

// Works out once what each high byte adds to the decoded size, so the scan needs only a lookup. In
// code page 1252, "ä" takes two UTF-8 bytes and adds 1, "€" takes three and adds 2.
TextScanner::TextScanner(const CodePage &table, bool detectUtf8) : m_detectUtf8(detectUtf8)
{
    for (int b = 0x80; b <= 0xFF; ++b) {
        const char16_t ch = table.toUnicode(uchar(b));
        m_extraBytes[b - 0x80] = uchar(utf8Length(ch) - 1);
        m_tableSeparator[b - 0x80] = ch == 0x2028;
    }
}

TextScan TextScanner::scan(QByteArrayView bytes, const CodePage &table, bool detectUtf8)
{
    TextScanner scanner(table, detectUtf8);
    scanner.feed(bytes);
    return scanner.finish();
}

void TextScanner::feed(QByteArrayView block)
{
    if (m_mark == Mark::Unknown) {
        const qsizetype take = qMin(block.size(), qsizetype(3) - m_head.size());
        m_head.append(block.first(take));
        block = block.sliced(take);
        if (m_head.size() < 3)
            return;
        settleMark();
    }
    if (!block.isEmpty())
        feedBody(reinterpret_cast<const uchar *>(block.data()), block.size());
}

void TextScanner::settleMark()
{
    if (m_head.startsWith("\xEF\xBB\xBF"))
        m_mark = Mark::Utf8;
    else if (m_head.startsWith("\xFF\xFE"))
        m_mark = Mark::Utf16LE;
    else if (m_head.startsWith("\xFE\xFF"))
        m_mark = Mark::Utf16BE;
    else
        m_mark = Mark::None;
    // The held bytes are counted like all others, the mark included: if the file falls back to the
    // code page, the mark's bytes are text.
    const QByteArray head = std::exchange(m_head, QByteArray());
    feedBody(reinterpret_cast<const uchar *>(head.constData()), head.size());
}

void TextScanner::feedBody(const uchar *data, qsizetype size)
{
    const qint64 before = m_bytes;
    feedBytes(data, size);
    if ((m_mark == Mark::Utf16LE || m_mark == Mark::Utf16BE) && m_utf16Valid) {
        // Leaves the two mark bytes out of the UTF-16 body. It needs the count from before
        // feedBytes, which advances m_bytes. A first call with three bytes skips two and passes on
        // one, which waits in m_oddByte for the next block.
        const qsizetype skip = qsizetype(qMax<qint64>(0, 2 - before));
        if (skip < size)
            feedUtf16(data + skip, size - skip);
    }
}

void TextScanner::feedBytes(const uchar *data, qsizetype size)
{
    m_bytes += size;
    if (!m_cr)
        m_cr = std::memchr(data, '\r', size_t(size)) != nullptr;
    if (!m_lf)
        m_lf = std::memchr(data, '\n', size_t(size)) != nullptr;
    const uchar *p = data;
    const uchar *const end = data + size;
    while (p < end) {
        // ASCII may be skipped only between characters. Inside a sequence an ASCII byte must reach
        // feedUtf8Byte, since C3 41 is invalid.
        if (m_sequenceLength == 0) {
            while (end - p >= 32 && !((word(p) | word(p + 8) | word(p + 16) | word(p + 24)) & kHighBits))
                p += 32;
            while (end - p >= 8 && !(word(p) & kHighBits))
                p += 8;
            if (p == end)
                break;
            if (*p < 0x80) {
                ++p;
                continue;
            }
        }
        const uchar b = *p++;
        if (b >= 0x80) {
            m_nonAscii = true;
            m_tableExtra += m_extraBytes[b - 0x80];
            m_tableSeparators += m_tableSeparator[b - 0x80];
        }
        if (m_utf8Valid)
            feedUtf8Byte(b);
    }
}

// The rules of nextUtf8: no overlong forms, no surrogates, nothing above
// U+10FFFF, no sequence cut short.
void TextScanner::feedUtf8Byte(uchar b)
{
    const auto invalid = [this] {
        m_utf8Valid = false;
        m_sequenceLength = 0;
    };
    if (m_sequenceLength == 0) {
        if (b < 0x80)
            return;
        if (b >= 0xC2 && b <= 0xDF)
            m_sequenceLength = 2;
        else if (b >= 0xE0 && b <= 0xEF)
            m_sequenceLength = 3;
        else if (b >= 0xF0 && b <= 0xF4)
            m_sequenceLength = 4;
        else
            return invalid();
        m_sequence[0] = b;
        m_sequenceSeen = 1;
        return;
    }
    if ((b & 0xC0) != 0x80)
        return invalid();
    if (m_sequenceSeen == 1) {
        const uchar lead = m_sequence[0];
        // Only the second byte has limits that depend on the lead: after E0 and F0 low values
        // would be overlong, after ED high ones would be surrogates, and after F4 they would pass
        // U+10FFFF.
        if ((lead == 0xE0 && b < 0xA0) || (lead == 0xED && b > 0x9F) || (lead == 0xF0 && b < 0x90)
            || (lead == 0xF4 && b > 0x8F))
            return invalid();
    }
    m_sequence[m_sequenceSeen++] = b;
    if (m_sequenceSeen < m_sequenceLength)
        return;
    if (m_sequenceLength == 3 && m_sequence[0] == 0xE2 && m_sequence[1] == 0x80 && m_sequence[2] == 0xA8)
        ++m_utf8Separators;
    m_sequenceLength = 0;
}

void TextScanner::feedUtf16(const uchar *data, qsizetype size)
{
    const bool bigEndian = m_mark == Mark::Utf16BE;
    const auto unit = [bigEndian](uchar first, uchar second) {
        return bigEndian ? char16_t(first << 8 | second) : char16_t(second << 8 | first);
    };
    qsizetype i = 0;
    // Completes the unit that the previous block cut in half; the pairs then start at index 1. No
    // waiting byte is -1, because 0 is a valid half.
    if (m_oddByte >= 0 && size > 0) {
        feedUtf16Unit(unit(uchar(m_oddByte), data[0]));
        m_oddByte = -1;
        i = 1;
    }
    for (; i + 1 < size && m_utf16Valid; i += 2)
        feedUtf16Unit(unit(data[i], data[i + 1]));
    if (i < size)
        m_oddByte = data[i];
}

void TextScanner::feedUtf16Unit(char16_t u)
{
    if (m_highSurrogate) {
        m_highSurrogate = 0;
        if (u >= 0xDC00 && u <= 0xDFFF) {
            m_utf16Size += 4;
            return;
        }
        m_utf16Valid = false;
        return;
    }
    if (u >= 0xD800 && u <= 0xDBFF) {
        m_highSurrogate = u;
        return;
    }
    if (u >= 0xDC00 && u <= 0xDFFF) {
        m_utf16Valid = false;
        return;
    }
    m_utf16Size += utf8Length(u);
    // Breaks are looked for in whole units, as the bytes 0D and 0A also occur inside other
    // characters: U+010A contains 0A.
    if (u == '\r')
        m_cr16 = true;
    else if (u == '\n')
        m_lf16 = true;
    else if (u == 0x2028)
        ++m_utf16Separators;
}

TextScan TextScanner::finish()
{
    if (m_mark == Mark::Unknown)
        settleMark();
    // A sequence still open at the end is a character cut short, so the text is not UTF-8.
    const bool utf8 = m_utf8Valid && m_sequenceLength == 0;
    const bool utf16 = (m_mark == Mark::Utf16LE || m_mark == Mark::Utf16BE) && m_utf16Valid && m_oddByte < 0
                       && !m_highSurrogate;
    TextScan result;
    // U+2028 takes three bytes and the LF that replaces it one. Two of them between three letters
    // make 9 bytes, less 2 * 2, so 5.
    qint64 separators = 0;
    if (m_mark == Mark::Utf8 && utf8) {
        result.encoding = TextEncoding::Utf8;
        result.markSize = 3;
        result.decodedSize = m_bytes - 3;
        separators = m_utf8Separators;
    } else if (utf16) {
        result.encoding = m_mark == Mark::Utf16BE ? TextEncoding::Utf16BE : TextEncoding::Utf16LE;
        result.markSize = 2;
        result.decodedSize = m_utf16Size;
        separators = m_utf16Separators;
        result.lineBreak = formatOf(m_cr16, m_lf16, separators);
    } else if (m_mark == Mark::None && m_detectUtf8 && m_nonAscii && utf8) {
        result.encoding = TextEncoding::Utf8NoMark;
        result.decodedSize = m_bytes;
        separators = m_utf8Separators;
    } else {
        // The fallback keeps markSize at 0, so a mark that did not hold is decoded as text. Each
        // byte gives one UTF-8 byte plus its extra ones.
        result.decodedSize = m_bytes + m_tableExtra;
        separators = m_tableSeparators;
    }
    if (!utf16)
        result.lineBreak = formatOf(m_cr, m_lf, separators);
    // Each U+2028 becomes one LF in the editor.
    if (result.lineBreak == LineBreakFormat::Unicode)
        result.decodedSize -= 2 * separators;
    return result;
}

} // namespace zv
