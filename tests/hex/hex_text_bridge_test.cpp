/*
 * Checks the conversion between the editor's UTF-8 text and the bytes of the hex view, in both
 * directions. A DocumentFile supplies the encoding, line break format and OEM setting to
 * textToBytes, and the same document goes to bytesToText, where its settings apply if the bytes
 * themselves do not decide. The remaining tests cover text that cannot be encoded and bytes whose
 * content overrides the document's settings.
 */
#include "hex_text_bridge.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {
struct RoundTrip
{
    const char *name;
    TextEncoding encoding;
    LineBreakFormat lineBreak;
    bool oem;
    QByteArray utf8;      // the editor's text
    QByteArray expected;  // the bytes the hex view shows
};

DocumentFile documentWith(TextEncoding encoding, LineBreakFormat lineBreak, bool oem)
{
    DocumentFile document;
    // The OEM switch comes first, so the encoding and line break set below are the ones that
    // stand.
    if (oem)
        document.setOemEditor(true, QByteArray());
    document.setEncoding(encoding);
    document.setLineBreak(lineBreak);
    return document;
}
} // namespace

// Text -> bytes -> text for every encoding: the bytes are what a save would
// write, and the way back gives the same text, encoding and format.
TEST(HexTextBridge, ToggleRoundTripsEveryEncoding)
{
    // The editor's text is UTF-8 in every row, whatever the document's encoding: the euro sign
    // goes in as E2 82 AC and comes out as 80 in the ANSI row. With Unicode breaks, a line feed
    // becomes E2 80 A8. Literals are split where a following letter such as "e" or "b" would be
    // read as part of the hex escape.
    const RoundTrip cases[] = {
        {"ansi", TextEncoding::Ansi, LineBreakFormat::Dos, false, "Gr\xC3\xBC\xC3\x9F" "e\r\n\xE2\x82\xAC",
         QByteArray("Gr\xFC\xDF" "e\r\n\x80", 8)},
        {"oem", TextEncoding::Ansi, LineBreakFormat::Unix, true, "\xC3\xA4\xC3\xB6\n", QByteArray("\x84\x94\n", 3)},
        {"utf8 mark", TextEncoding::Utf8, LineBreakFormat::Unix, false, "\xE2\x82\xAC\n",
         "\xEF\xBB\xBF\xE2\x82\xAC\n"},
        {"utf8 no mark", TextEncoding::Utf8NoMark, LineBreakFormat::Dos, false, "\xC3\xA4\r\nb", "\xC3\xA4\r\nb"},
        {"utf8 no mark ascii", TextEncoding::Utf8NoMark, LineBreakFormat::Mac, false, "abc", "abc"},
        {"utf16 le", TextEncoding::Utf16LE, LineBreakFormat::Dos, false, "a\r\n\xC3\xA4",
         QByteArray("\xFF\xFE" "a\0\r\0\n\0\xE4\0", 10)},
        {"utf16 be", TextEncoding::Utf16BE, LineBreakFormat::Unix, false, "a\n", QByteArray("\xFE\xFF\0a\0\n", 6)},
        {"unicode breaks", TextEncoding::Utf8, LineBreakFormat::Unicode, false, "a\nb",
         "\xEF\xBB\xBF" "a\xE2\x80\xA8" "b"},
        {"no break keeps format", TextEncoding::Ansi, LineBreakFormat::Unix, false, "eins", "eins"},
        {"nul bytes", TextEncoding::Ansi, LineBreakFormat::Dos, false, QByteArray("a\0b", 3), QByteArray("a\0b", 3)},
    };
    for (const RoundTrip &c : cases) {
        SCOPED_TRACE(c.name);
        const DocumentFile document = documentWith(c.encoding, c.lineBreak, c.oem);
        const EncodedText bytes = textToBytes(c.utf8, document);
        ASSERT_TRUE(bytes.ok());
        EXPECT_EQ(bytes.bytes.toHex(' '), c.expected.toHex(' '));
        // Some rows rely on the document passed here: "eins" contains no line break, so Unix can
        // only come back from its settings.
        const DecodedText back = bytesToText(bytes.bytes, document);
        EXPECT_EQ(back.utf8, c.utf8);
        EXPECT_EQ(back.encoding, c.encoding);
        EXPECT_EQ(back.lineBreak, c.lineBreak);
    }
}

TEST(HexTextBridge, CharactersTheEncodingLacksAreReportedNotDropped)
{
    const DocumentFile ansi = documentWith(TextEncoding::Ansi, LineBreakFormat::Dos, false);
    const EncodedText bytes = textToBytes("a\xCE\xA9" "b", ansi); // Greek Omega
    // One character without a code fails the whole conversion: the result names it and holds no
    // bytes, not even those for "a" and "b".
    EXPECT_FALSE(bytes.ok());
    EXPECT_EQ(bytes.unencodable, QStringLiteral("\u03A9"));
    EXPECT_TRUE(bytes.bytes.isEmpty());
}

TEST(HexTextBridge, EditedBytesAreReadAsALoadWould)
{
    const DocumentFile ansi = documentWith(TextEncoding::Ansi, LineBreakFormat::Dos, false);
    // Bytes that gained a UTF-8 mark in the hex view make a UTF-8 text.
    const DecodedText marked = bytesToText("\xEF\xBB\xBFx\ny\n", ansi);
    // The document says ANSI and Dos, but the mark and the bare line feeds in the bytes win. The
    // mark itself is not part of the text, so seven bytes give four.
    EXPECT_EQ(marked.encoding, TextEncoding::Utf8);
    EXPECT_EQ(marked.lineBreak, LineBreakFormat::Unix);
    EXPECT_EQ(marked.utf8, "x\ny\n");
}
