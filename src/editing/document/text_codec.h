#pragma once
// File bytes <-> the editor's UTF-8 text.
//
// Invariants:
// - decodeText never loses a byte: whenever the file cannot be represented
//   exactly in the encoding its mark or its content suggests (invalid UTF-8
//   after a UTF-8 mark, UTF-16 of odd length or with a lone surrogate), it is
//   read through the code-page table instead, which holds every byte.
// - encodeText(decodeText(b)) == b, except that mixed line breaks come back
//   as the one detected format.
// - The editor's text keeps the file's line breaks (CR, LF, CR+LF); a file
//   whose only breaks are U+2028 gets LF in the editor and U+2028 again on
//   writing. encodeText writes every CR, LF and CR+LF as the document's
//   format and nothing else.
// - encodeText never writes '?' in place of a character: it reports every
//   character the encoding cannot hold and writes nothing.

#include "codepage.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace zv {

enum class TextEncoding {
    Ansi,       // the code-page table (ANSI or OEM), no mark
    Utf8,       // with mark EF BB BF
    Utf8NoMark, // valid UTF-8 found without a mark
    Utf16LE,    // mark FF FE
    Utf16BE,    // mark FE FF
};

enum class LineBreakFormat { Dos, Unix, Mac, Unicode };

QByteArray byteOrderMark(TextEncoding encoding);
// Short names for the status bar: "ANSI (1252)", "OEM (850)" with the
// code page the bytes go through, "UTF-8", "UTF-8 BOM", "UTF-16 LE",
// "UTF-16 BE"; "CR+LF", "LF", "CR", "U+2028".
QString encodingDisplayName(TextEncoding encoding, bool oem, int codePage);
QString lineBreakDisplayName(LineBreakFormat format);
QByteArray lineBreakBytes(LineBreakFormat format); // in UTF-8

struct DecodedText
{
    QByteArray utf8;
    TextEncoding encoding = TextEncoding::Ansi;
    LineBreakFormat lineBreak = LineBreakFormat::Dos;
};

// `table` decodes text without a mark (and every fallback); with detectUtf8,
// valid UTF-8 with non-ASCII bytes and no mark is read as UTF-8.
DecodedText decodeText(const QByteArray &fileBytes, const CodePage &table, bool detectUtf8);

// U+2028 as the only kind of break gives Unicode; otherwise CR without LF
// gives Mac, LF without CR Unix, and everything else (CR+LF, a mixture, no
// break at all) DOS. A U+2028 beside other breaks is an ordinary character.
LineBreakFormat detectLineBreaks(QByteArrayView utf8);

// Every CR+LF, lone LF and lone CR becomes the format's break. Text that is
// already in the format comes back shared, without a copy.
QByteArray normaliseLineBreaks(const QByteArray &utf8, LineBreakFormat format);

// The longest front of a block of UTF-8 text that ends neither inside a
// character nor right after a CR (which may be the first half of CR+LF):
// where a text may be cut into blocks that are decoded or encoded alone.
qsizetype textBlockEnd(QByteArrayView utf8);

struct EncodedText
{
    QByteArray bytes;
    QString unencodable; // each character the encoding cannot hold, once
    bool ok() const { return unencodable.isEmpty(); }
};

EncodedText encodeText(const QByteArray &utf8, TextEncoding encoding, LineBreakFormat format, const CodePage &table);

// Re-reads the bytes that a code-page text stands for through another table
// (switching a document between ANSI and OEM display). Fails, reporting the
// characters, when the text holds characters the first table cannot encode.
EncodedText recodeThroughTables(const QByteArray &utf8, const CodePage &from, const CodePage &to);

} // namespace zv
