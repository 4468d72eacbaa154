#pragma once
// A file's raw bytes -> the editor's UTF-8 text, one block at a time, after
// a TextScan has settled the encoding and the line breaks.
//
// Invariants:
// - The blocks' texts joined are exactly what decodeText gives for the
//   whole file, whatever the block sizes.
// - No text ends inside a character or between the CR and LF of a pair: a
//   UTF-8 sequence, a UTF-16 unit or surrogate pair, or a CR cut by the
//   block's end is left unused and must come again at the front of the next
//   block.
// - UTF-8 and ASCII text without U+2028 breaks is handed on without a copy:
//   the text views the raw block itself.

#include "text_scan.h"

#include <QByteArray>
#include <QByteArrayView>

namespace zv {

class BlockDecoder
{
public:
    BlockDecoder(const TextScan &scan, const CodePage &table);

    // Decodes the front of `raw`, the bytes that follow those used so far;
    // returns how many it used (all of them when `last`). *text views raw or
    // the decoder's own buffer and stays valid until the next call.
    qsizetype decode(QByteArrayView raw, bool last, QByteArrayView *text);

private:
    qsizetype usableEnd(QByteArrayView raw, qsizetype start) const;

    TextScan m_scan;
    const CodePage &m_table;
    qint64 m_position = 0;
    QByteArray m_out;
};

} // namespace zv
