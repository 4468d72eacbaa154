/*
 * Checks that text survives the way from file bytes to the editor's UTF-8 and back. decodeText
 * picks encoding and line break from the bytes, and encodeText is given exactly those results, so
 * a wrong guess shows up as changed bytes. Further tests cover the OEM table, characters an
 * encoding cannot hold, and converting line breaks.
 */
#include "text_codec.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {
// The size is explicit because the data contains NUL bytes, at which a plain const char *
// conversion would stop.
QByteArray bytes(const char *data, qsizetype size)
{
    return QByteArray(data, size);
}

// Every byte once, with CR directly before LF so that the file has one
// consistent (DOS) line break.
QByteArray everyByteAsDos()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b) {
        // LF is left out at its own place and added right after CR instead, giving 00 to 09, 0B,
        // 0C, 0D, 0A, 0E and so on: still 256 bytes.
        if (b == 0x0A)
            continue;
        all.append(char(b));
        if (b == 0x0D)
            all.append('\n');
    }
    return all;
}

// Here LF (0A) and CR (0D) stand apart with 0B and 0C between them, so the file has two different
// lone breaks.
QByteArray everyByte()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    return all;
}

struct RoundTrip
{
    const char *name;
    QByteArray file;
    TextEncoding encoding;
    LineBreakFormat lineBreak;
    // The check tests for null, not for empty: {} skips the comparison, while "" demands empty
    // text, as in the row for the empty file.
    QByteArray editorText; // empty: not checked
    QByteArray written;    // empty: the file itself
    bool detectUtf8 = true;
};
} // namespace

TEST(TextCodec, FilesComeBackByteForByte)
{
    // Ten bytes: the mark FE FF, then 00C4, 000D, 000A and 20AC, each with the high byte first.
    const QByteArray utf16be = bytes("\xFE\xFF\x00\xC4\x00\r\x00\n\x20\xAC", 10);
    // A malformed UTF file is expected to fall back to ANSI as a whole, mark included: FF FE 61 00
    // 62 has an odd length, so FF becomes the character C3 BF. Files without a break, or with
    // mixed ones, come out as Dos. Literals are split after a hex escape when the next letter is
    // itself a hex digit, since "\xA8b" would read as one escape.
    const RoundTrip cases[] = {
        {"every byte, ANSI", everyByteAsDos(), TextEncoding::Ansi, LineBreakFormat::Dos, {}, {}},
        {"every byte, lone LF and CR become CR+LF", everyByte(), TextEncoding::Ansi, LineBreakFormat::Dos, {},
         everyByte().replace("\n\x0B\x0C\r", "\r\n\x0B\x0C\r\n")},
        {"UTF-8 with mark", "\xEF\xBB\xBF" "Gr\xC3\xBC\xC3\x9F" "e\n", TextEncoding::Utf8, LineBreakFormat::Unix,
         "Gr\xC3\xBC\xC3\x9F" "e\n", {}},
        {"UTF-8 without mark", "Gr\xC3\xBC\xC3\x9F" "e\r\n", TextEncoding::Utf8NoMark, LineBreakFormat::Dos,
         "Gr\xC3\xBC\xC3\x9F" "e\r\n", {}},
        {"UTF-8 without mark, detection off", "Gr\xC3\xBC", TextEncoding::Ansi, LineBreakFormat::Dos,
         "Gr\xC3\x83\xC2\xBC", {}, false},
        {"UTF-16 LE", bytes("\xFF\xFE" "a\0\r\0\n\0\xE4\0", 10), TextEncoding::Utf16LE, LineBreakFormat::Dos,
         "a\r\n\xC3\xA4", {}},
        {"UTF-16 BE", utf16be, TextEncoding::Utf16BE, LineBreakFormat::Dos, "\xC3\x84\r\n\xE2\x82\xAC", {}},
        {"NUL bytes", bytes("a\0b\r\nc\0", 7), TextEncoding::Ansi, LineBreakFormat::Dos, bytes("a\0b\r\nc\0", 7), {}},
        {"final line break", "x\ny\n", TextEncoding::Ansi, LineBreakFormat::Unix, {}, {}},
        {"no final line break", "x\ny", TextEncoding::Ansi, LineBreakFormat::Unix, {}, {}},
        {"odd-length UTF-16", bytes("\xFF\xFE" "a\0b", 5), TextEncoding::Ansi, LineBreakFormat::Dos,
         "\xC3\xBF\xC3\xBE" "a" + bytes("\0", 1) + "b", {}},
        {"UTF-16 with a lone surrogate", bytes("\xFF\xFE\x00\xD8" "a\0", 6), TextEncoding::Ansi,
         LineBreakFormat::Dos, {}, {}},
        {"invalid UTF-8 after a UTF-8 mark", "\xEF\xBB\xBF" "a\xC3", TextEncoding::Ansi, LineBreakFormat::Dos,
         "\xC3\xAF\xC2\xBB\xC2\xBF" "a\xC3\x83", {}},
        {"invalid UTF-8 without mark", "a\xC3(\xE4", TextEncoding::Ansi, LineBreakFormat::Dos, {}, {}},
        {"Mac", "a\rb\r", TextEncoding::Ansi, LineBreakFormat::Mac, {}, {}},
        {"U+2028 only", "\xEF\xBB\xBF" "a\xE2\x80\xA8" "b\xE2\x80\xA8", TextEncoding::Utf8, LineBreakFormat::Unicode,
         "a\nb\n", {}},
        {"U+2028 beside LF stays a character", "a\xE2\x80\xA8" "b\nc", TextEncoding::Utf8NoMark,
         LineBreakFormat::Unix, "a\xE2\x80\xA8" "b\nc", {}},
        {"mixed CR+LF and LF", "a\r\nb\nc", TextEncoding::Ansi, LineBreakFormat::Dos, {}, "a\r\nb\r\nc"},
        {"mixed LF and CR", "a\nb\r", TextEncoding::Ansi, LineBreakFormat::Dos, {}, "a\r\nb\r\n"},
        {"empty file", "", TextEncoding::Ansi, LineBreakFormat::Dos, "", {}},
    };
    const CodePage &ansi = CodePage::windows1252();
    for (const RoundTrip &c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedText decoded = decodeText(c.file, ansi, c.detectUtf8);
        EXPECT_EQ(decoded.encoding, c.encoding);
        EXPECT_EQ(decoded.lineBreak, c.lineBreak);
        if (!c.editorText.isNull()) {
            // Hex makes control characters and invalid sequences readable in a failure message.
            EXPECT_EQ(decoded.utf8.toHex(' '), c.editorText.toHex(' '));
        }
        const EncodedText encoded = encodeText(decoded.utf8, decoded.encoding, decoded.lineBreak, ansi);
        // A failure here ends the whole test, so the remaining rows do not run.
        ASSERT_TRUE(encoded.ok());
        const QByteArray expected = c.written.isNull() ? c.file : c.written;
        EXPECT_EQ(encoded.bytes.toHex(' '), expected.toHex(' '));
    }
}

// U+FEFF right after a UTF-16 file's mark is a character of the text; the
// writer dropped it (and at the front of any block it wrote), losing bytes.
TEST(TextCodec, Utf16TextStartingWithZeroWidthNoBreakSpaceComesBackWhole)
{
    // After the mark come U+FEFF and "A": FF FE 41 00 in little endian, FE FF 00 41 in big endian.
    const QByteArray files[] = {bytes("\xFF\xFE\xFF\xFE" "A\0", 6), bytes("\xFE\xFF\xFE\xFF\0A", 6)};
    for (const QByteArray &file : files) {
        const DecodedText text = decodeText(file, CodePage::windows1252(), true);
        // One EF BB BF remains: the file's mark is consumed, the character after it is kept.
        EXPECT_EQ(text.utf8, QByteArray("\xEF\xBB\xBF" "A"));
        EXPECT_EQ(encodeText(text.utf8, text.encoding, text.lineBreak, CodePage::windows1252()).bytes, file);
    }
}

TEST(TextCodec, OemTableReadsTheSameBytesDifferently)
{
    const QByteArray file("\x84\x94\x81\xE1");
    EXPECT_EQ(decodeText(file, CodePage::cp850(), true).utf8, QByteArray("\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F"));
    // Recoding turns the text back into bytes through the first table and reads those through the
    // second. The Windows-1252 reading of 84 94 81 E1 thus becomes the umlauts and sharp s of code
    // page 850, delivered as UTF-8.
    const EncodedText recoded = recodeThroughTables(decodeText(file, CodePage::windows1252(), true).utf8,
                                                    CodePage::windows1252(), CodePage::cp850());
    ASSERT_TRUE(recoded.ok());
    EXPECT_EQ(recoded.bytes, QByteArray("\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F"));
    // Typing "ä" in OEM mode writes byte 0x84.
    EXPECT_EQ(encodeText("\xC3\xA4", TextEncoding::Ansi, LineBreakFormat::Dos, CodePage::cp850()).bytes, "\x84");
}

TEST(TextCodec, CharactersTheEncodingCannotHoldAreReportedNotReplaced)
{
    // The euro sign fits Windows-1252 (byte 80), the Chinese character does not. It occurs twice
    // but is reported once.
    const EncodedText encoded = encodeText("a\xE2\x82\xAC\xE4\xB8\xAD\xE4\xB8\xAD", TextEncoding::Ansi,
                                           LineBreakFormat::Dos, CodePage::windows1252());
    EXPECT_FALSE(encoded.ok());
    EXPECT_EQ(encoded.unencodable, QString::fromUtf8("中"));
    // A refused text gives no partial output that a caller could write by mistake.
    EXPECT_TRUE(encoded.bytes.isEmpty());
    // Code page 850 has no euro sign, so recoding already fails on the way back to bytes.
    const EncodedText fromOem = recodeThroughTables("\xE2\x82\xAC", CodePage::cp850(), CodePage::windows1252());
    EXPECT_EQ(fromOem.unencodable, QString::fromUtf8("€"));
}

TEST(TextCodec, LineBreakCommandsChangeEveryBreak)
{
    struct Case { LineBreakFormat format; QByteArray expected; };
    const Case cases[] = {
        {LineBreakFormat::Dos, "a\r\nb\r\nc\r\n"},
        {LineBreakFormat::Unix, "a\nb\nc\n"},
        {LineBreakFormat::Mac, "a\rb\rc\r"},
        {LineBreakFormat::Unicode, "a\xE2\x80\xA8" "b\xE2\x80\xA8" "c\xE2\x80\xA8"},
    };
    // The input holds one break of each kind, and CR+LF must count as a single break: three breaks
    // in, three out.
    for (const Case &c : cases)
        EXPECT_EQ(normaliseLineBreaks("a\r\nb\nc\r", c.format), c.expected);
    const QByteArray already("a\r\nb\r\n");
    // Compares the pointers, not the text: bytes that already have the wanted breaks come back
    // sharing the same buffer, without a copy.
    EXPECT_EQ(normaliseLineBreaks(already, LineBreakFormat::Dos).constData(), already.constData());
}
