#pragma once
// One pass over a file's raw bytes, block by block, that settles everything a
// load must know before the editor gets a byte: the encoding, the line-break
// format and the size of the editor's UTF-8 text.
//
// Invariants:
// - The decision is the one of the whole file, whatever the block sizes: a
//   mark decides (and falls back to the code page when the rest does not
//   fit it); without a mark, valid UTF-8 with non-ASCII bytes is UTF-8 when
//   detection is on; pure ASCII and everything else is code-page text. An
//   invalid byte anywhere, also in the last block, means code-page text.
// - decodedSize is exactly the length of the UTF-8 text the editor will
//   hold (U+2028 counted as the LF it becomes when it is the only break).
// - Pure ASCII runs are skipped a machine word at a time; only non-ASCII
//   bytes are looked at one by one.

#include "text_codec.h"

#include <QByteArray>
#include <QByteArrayView>

#include <array>

namespace zv {

struct TextScan
{
    TextEncoding encoding = TextEncoding::Ansi;
    LineBreakFormat lineBreak = LineBreakFormat::Dos;
    qint64 decodedSize = 0;
    int markSize = 0; // bytes of the byte-order mark at the start, not part of the text
};

class TextScanner
{
public:
    TextScanner(const CodePage &table, bool detectUtf8);

    // The file's bytes in order, in blocks of any size.
    void feed(QByteArrayView block);
    TextScan finish();

    // The whole pass over bytes already in memory.
    static TextScan scan(QByteArrayView bytes, const CodePage &table, bool detectUtf8);

private:
    enum class Mark { Unknown, None, Utf8, Utf16LE, Utf16BE };

    void settleMark();
    void feedBody(const uchar *data, qsizetype size);
    void feedBytes(const uchar *data, qsizetype size);
    void feedUtf8Byte(uchar byte);
    void feedUtf16(const uchar *data, qsizetype size);
    void feedUtf16Unit(char16_t unit);

    std::array<uchar, 128> m_extraBytes{}; // UTF-8 length - 1 of each byte 0x80..0xFF
    std::array<bool, 128> m_tableSeparator{}; // the byte stands for U+2028
    bool m_detectUtf8;
    Mark m_mark = Mark::Unknown;
    QByteArray m_head; // the first bytes, until the mark is known

    // The bytes as code-page text, and as UTF-8.
    qint64 m_bytes = 0;
    qint64 m_tableExtra = 0;
    qint64 m_tableSeparators = 0;
    bool m_cr = false;
    bool m_lf = false;
    bool m_nonAscii = false;
    bool m_utf8Valid = true;
    uchar m_sequence[4] = {};
    int m_sequenceLength = 0; // bytes of the current sequence, 0 between characters
    int m_sequenceSeen = 0;
    qint64 m_utf8Separators = 0;

    // The body as UTF-16 after its mark.
    bool m_utf16Valid = true;
    int m_oddByte = -1;
    char16_t m_highSurrogate = 0;
    qint64 m_utf16Size = 0;
    qint64 m_utf16Separators = 0;
    bool m_cr16 = false;
    bool m_lf16 = false;
};

} // namespace zv
