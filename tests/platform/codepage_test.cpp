/*
 * Converts single bytes to Unicode and back through the 1252 and 850 code pages, directly, by way
 * of UTF-8 and from one page to the other, and checks UTF-8 for validity. The two pages are shared
 * objects handed out by accessors, so a lookup by number can be compared by address. An array of
 * all 256 byte values drives the round-trip and page-to-page tests, while the others use small
 * tables of known pairs.
 */
#include "codepage.h"

#include <gtest/gtest.h>

using zv::CodePage;

namespace {
QByteArray allBytes()
{
    QByteArray bytes;
    // The counter is an int because a byte-wide one would wrap from 255 to 0 and the loop would
    // not end.
    for (int b = 0; b < 256; ++b)
        bytes.append(char(b));
    return bytes;
}
} // namespace

TEST(CodePage, EveryByteRoundTripsThroughBothTables)
{
    for (const CodePage *page : {&CodePage::windows1252(), &CodePage::cp850()}) {
        const QByteArray bytes = allBytes();
        const QString text = page->decode(bytes);
        // One UTF-16 unit per byte, undefined positions included; the comparisons below make no
        // sense otherwise, hence ASSERT.
        ASSERT_EQ(text.size(), 256);
        QString unencodable;
        EXPECT_EQ(page->encode(text, &unencodable), bytes) << page->number();
        EXPECT_TRUE(unencodable.isEmpty());
        const QByteArray utf8 = page->decodeToUtf8(bytes);
        // The direct UTF-8 route must agree with the one over QString, so the two decoders cannot
        // drift apart.
        EXPECT_EQ(utf8, text.toUtf8());
        EXPECT_EQ(page->encodeUtf8(utf8), bytes) << page->number();
    }
}

TEST(CodePage, KnownCharacters)
{
    struct Case { const CodePage &page; unsigned char byte; char16_t ch; };
    const Case cases[] = {
        {CodePage::windows1252(), 0x80, 0x20AC}, // euro
        {CodePage::windows1252(), 0xE4, 0x00E4}, // ä
        {CodePage::windows1252(), 0x81, 0x0081}, // undefined: C1 control
        {CodePage::windows1252(), 0x8D, 0x008D},
        {CodePage::windows1252(), 0x8F, 0x008F},
        {CodePage::windows1252(), 0x90, 0x0090},
        {CodePage::windows1252(), 0x9D, 0x009D},
        {CodePage::cp850(), 0x84, 0x00E4},       // ä
        {CodePage::cp850(), 0xE1, 0x00DF},       // ß
        {CodePage::cp850(), 0xC4, 0x2500},       // box drawing
        {CodePage::cp850(), 0xD5, 0x0131},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.page.toUnicode(c.byte), c.ch) << int(c.byte);
        // The way back has to land on the same byte: U+00E4 is 0xE4 on page 1252 but 0x84 on page
        // 850.
        EXPECT_EQ(c.page.fromUnicode(c.ch), int(c.byte)) << int(c.byte);
    }
}

TEST(CodePage, UnencodableCharactersAreReportedOnceAndWrittenAsQuestionMark)
{
    QString unencodable;
    // U+4E2D occurs twice but is listed once. The emoji is two UTF-16 units yet one character, so
    // it costs a single question mark: a, ?, b, ?, ? make five bytes.
    const QByteArray bytes = CodePage::windows1252().encode(u"a\u4E2Db\u4E2D\U0001F600", &unencodable);
    EXPECT_EQ(bytes, QByteArray("a?b??"));
    EXPECT_EQ(unencodable, QString::fromUtf8("\u4E2D\U0001F600"));

    QString fromUtf8;
    // The euro sign exists on page 1252 but not on 850; its three UTF-8 bytes shrink to one
    // question mark.
    EXPECT_EQ(CodePage::cp850().encodeUtf8(QByteArray("\xE2\x82\xAC"), &fromUtf8), QByteArray("?"));
    EXPECT_EQ(fromUtf8, QString::fromUtf8("\xE2\x82\xAC"));
}

TEST(CodePage, AnsiOemConversion)
{
    const CodePage &ansi = CodePage::windows1252();
    const CodePage &oem = CodePage::cp850();
    EXPECT_EQ(zv::convertCodePage("\xE4\xF6\xFC\xDF", ansi, oem), QByteArray("\x84\x94\x81\xE1"));
    EXPECT_EQ(zv::convertCodePage("\x84\x94\x81\xE1", oem, ansi), QByteArray("\xE4\xF6\xFC\xDF"));
    // Every character both pages share converts there and back unchanged.
    const QByteArray all = allBytes();
    const QByteArray there = zv::convertCodePage(all, ansi, oem);
    const QByteArray back = zv::convertCodePage(there, oem, ansi);
    for (int b = 0; b < 256; ++b) {
        // A character missing on page 850, such as the euro at 0x80, is already lost on the way
        // there, so the outbound result is checked instead of the returned one.
        if (oem.canEncode(ansi.toUnicode(uchar(b))))
            EXPECT_EQ(uchar(back[b]), b);
        else
            EXPECT_EQ(there[b], '?');
    }
    EXPECT_EQ(ansi.decodeToUtf8("a\xE4"), QByteArray("a\xC3\xA4"));
}

TEST(CodePage, AsciiDecodeSharesTheInput)
{
    const QByteArray ascii(1000, 'x');
    const QByteArray utf8 = CodePage::windows1252().decodeToUtf8(ascii);
    // Equal addresses prove that pure ASCII came back as the implicitly shared buffer, without a
    // copy of the 1000 bytes.
    EXPECT_EQ(utf8.constData(), ascii.constData());
}

TEST(CodePage, Utf8Validation)
{
    // Bit patterns behind some invalid rows: C0 AF would spell the slash 0x2F in two bytes, ED A0
    // 80 gives D800 and F4 90 80 80 gives 0x110000.
    struct Case { QByteArray bytes; bool valid; };
    const Case cases[] = {
        {"plain ascii", true},
        {"\xC3\xA4", true},
        {"\xEF\xBF\xBD", true},           // U+FFFD written out
        {"\xF0\x9F\x98\x80", true},
        {"\xC3", false},                  // truncated
        {"\xC0\xAF", false},              // overlong
        {"\xED\xA0\x80", false},          // surrogate
        {"\xF4\x90\x80\x80", false},      // above U+10FFFF
        {"abcdefgh\xE4", false},          // lone 1252 byte after a full word
        {"\x80", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(zv::isValidUtf8(c.bytes), c.valid) << c.bytes.toHex().constData();
}

TEST(CodePage, LookupByNumber)
{
    EXPECT_EQ(CodePage::byNumber(1252), &CodePage::windows1252());
    EXPECT_EQ(CodePage::byNumber(850), &CodePage::cp850());
    EXPECT_EQ(CodePage::byNumber(437), nullptr);
    // The result is a reference and cannot be null, so an unknown number yields the fallback
    // passed in.
    EXPECT_EQ(&CodePage::byNumberOr(437, CodePage::cp850()), &CodePage::cp850());
}
