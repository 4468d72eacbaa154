/*
 * Converts raw file bytes to UTF-8 in blocks fed in order. decode() skips the byte-order mark,
 * lets usableEnd() find a clean cut, converts up to there and returns the bytes used; the caller
 * brings the rest again. m_position runs on between calls, so a decoder serves a single pass over
 * one file.
 */
#include "block_decoder.h"

#include <QString>

namespace zv {

namespace {
bool isUtf16(TextEncoding encoding)
{
    return encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE;
}

char16_t unitAt(const char *p, bool bigEndian)
{
    const auto *u = reinterpret_cast<const uchar *>(p);
    return bigEndian ? char16_t(u[0] << 8 | u[1]) : char16_t(u[1] << 8 | u[0]);
}
} // namespace

BlockDecoder::BlockDecoder(const TextScan &scan, const CodePage &table) : m_scan(scan), m_table(table) {}

qsizetype BlockDecoder::usableEnd(QByteArrayView raw, qsizetype start) const
{
    const char *data = raw.data();
    qsizetype end = raw.size();
    if (isUtf16(m_scan.encoding)) {
        // Rounds down to whole units counted from start: with start 2 and 9 bytes, 7 becomes 6 and
        // end is 8.
        end = start + ((end - start) & ~qsizetype(1));
        if (end - start >= 2) {
            const char16_t last = unitAt(data + end - 2, m_scan.encoding == TextEncoding::Utf16BE);
            if (last == '\r' || (last >= 0xD800 && last <= 0xDBFF))
                end -= 2;
        }
        return end;
    }
    if (m_scan.encoding != TextEncoding::Ansi)
        return start + textBlockEnd(raw.sliced(start));
    if (end > start && data[end - 1] == '\r')
        --end;
    return end;
}

qsizetype BlockDecoder::decode(QByteArrayView raw, bool last, QByteArrayView *text)
{
    // The mark may be split over blocks: with a 3-byte mark and a first block of 2 bytes, start is
    // 2, then 1 in the next. Later the difference is negative and is bounded to 0.
    const qsizetype start = qsizetype(qBound<qint64>(0, m_scan.markSize - m_position, raw.size()));
    // Nothing follows the last block, so even a final CR is used instead of held back.
    const qsizetype end = last ? raw.size() : qMax(start, usableEnd(raw, start));
    m_position += end;
    const QByteArrayView body = raw.sliced(start, end - start);
    const bool separators = m_scan.lineBreak == LineBreakFormat::Unicode;

    switch (m_scan.encoding) {
    case TextEncoding::Utf8:
    case TextEncoding::Utf8NoMark:
        if (!separators) {
            *text = body;
            return end;
        }
        m_out = body.toByteArray();
        break;
    case TextEncoding::Ansi:
        m_out = m_table.decodeToUtf8(QByteArray::fromRawData(body.data(), body.size()));
        if (!separators) {
            *text = m_out;
            return end;
        }
        m_out.detach();
        break;
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE: {
        const bool bigEndian = m_scan.encoding == TextEncoding::Utf16BE;
        // An odd byte at the very end of the file is dropped by the division.
        QString units(body.size() / 2, Qt::Uninitialized);
        char16_t *dst = reinterpret_cast<char16_t *>(units.data());
        for (qsizetype i = 0; i < units.size(); ++i)
            dst[i] = unitAt(body.data() + 2 * i, bigEndian);
        m_out = units.toUtf8();
        break;
    }
    }
    // Works on the UTF-8 form of U+2028, so one replacement serves all the encodings.
    if (separators)
        m_out.replace("\xE2\x80\xA8", "\n");
    *text = m_out;
    return end;
}

} // namespace zv
