/*
 * Checks text conversion between the ANSI and OEM code pages, case mapping and HTML entities, each
 * for documents of different charsets. Three helpers build those charsets from the same two pages
 * and differ only in the page the document itself uses. The expected results depend on that page,
 * because it decides which byte a character stands for and which characters the document can hold.
 */
#include "codepage.h"
#include "text_convert.h"

#include <gtest/gtest.h>

namespace {

using zv::CodePage;
using zv::ConvertText;
using zv::TextCharset;

QString u(const char16_t *s)
{
    return QString::fromUtf16(s);
}

TextCharset ansiDocument()
{
    return {CodePage::windows1252(), CodePage::cp850(), &CodePage::windows1252()};
}

TextCharset oemDocument()
{
    return {CodePage::windows1252(), CodePage::cp850(), &CodePage::cp850()};
}

// A null document page means the text is not bound to a code page; the ANSI and OEM pages are
// still needed for converting between the two.
TextCharset unicodeDocument()
{
    return {CodePage::windows1252(), CodePage::cp850(), nullptr};
}

TEST(ConvertText, AnsiToOemMovesTheBytesThroughBothPages)
{
    // "ä" is 0xE4 in 1252 and 0x84 in 850; 0x84 read as 1252 is U+201E.
    EXPECT_EQ(ConvertText(TTextConvert::tcAnsiToOem, u(u"Bär"), ansiDocument()), u(u"B\u201Er"));
    EXPECT_EQ(ConvertText(TTextConvert::tcOemToAnsi, u(u"B\u201Er"), ansiDocument()), u(u"Bär"));
    // The check mark is in neither page and passes through unchanged, while the ä beside it is
    // converted as in an ANSI document.
    EXPECT_EQ(ConvertText(TTextConvert::tcAnsiToOem, u(u"Bär ✓"), unicodeDocument()), u(u"B\u201Er ✓"));

    // In an OEM document the text already shows the OEM bytes: byte 0x84
    // ("ä") read as ANSI is U+201E, which 850 lacks, so it stays.
    EXPECT_EQ(ConvertText(TTextConvert::tcAnsiToOem, u(u"ä"), oemDocument()), u(u"ä"));
    // In this document ä is byte 0x84. Read as OEM and written as ANSI it becomes 0xE4, which the
    // document then shows through page 850, so the expected character is looked up there.
    const QString expected(QChar(CodePage::cp850().toUnicode(0xE4)));
    EXPECT_EQ(ConvertText(TTextConvert::tcOemToAnsi, u(u"ä"), oemDocument()), expected);
}

TEST(ConvertText, CharacterTheTargetPageLacksIsKept)
{
    // The next check means something only if 850 really lacks the euro sign, so the test stops
    // here otherwise.
    ASSERT_FALSE(CodePage::cp850().canEncode(U'€'));
    EXPECT_EQ(ConvertText(TTextConvert::tcAnsiToOem, u(u"5 € ✓"), ansiDocument()), u(u"5 € ✓"));
}

TEST(ConvertText, AnsiOemRoundTripKeepsEveryByteOfTheAnsiPage)
{
    const CodePage &ansi = CodePage::windows1252();
    const CodePage &oem = CodePage::cp850();
    QString all;
    // One QChar per byte keeps index b equal to the byte value, which the comparison by position
    // below relies on.
    for (int b = 0; b < 256; ++b)
        all += QChar(ansi.toUnicode(static_cast<unsigned char>(b)));
    const QString there = ConvertText(TTextConvert::tcAnsiToOem, all, ansiDocument());
    const QString back = ConvertText(TTextConvert::tcOemToAnsi, there, ansiDocument());
    for (int b = 0; b < 256; ++b) {
        // Characters of the ANSI page that also exist in the OEM page come
        // back exactly; the others were never touched.
        if (oem.canEncode(all.at(b).unicode())) {
            EXPECT_EQ(back.at(b), all.at(b)) << "byte " << b;
        }
    }
    EXPECT_EQ(there.size(), all.size());
}

TEST(ConvertText, CaseMappingKeepsLengthAndWhatTheDocumentCanHold)
{
    struct Case
    {
        TTextConvert kind;
        const char16_t *input;
        TextCharset charset;
        const char16_t *expected;
    };
    // ß stays because its full upper case, SS, would lengthen the text. A character whose mapped
    // form the document's page lacks also stays, while its neighbours are still mapped: µm becomes
    // µM.
    const Case cases[] = {
        {TTextConvert::tcUppercase, u"straße", unicodeDocument(), u"STRAßE"},
        {TTextConvert::tcUppercase, u"äöü", ansiDocument(), u"ÄÖÜ"},
        {TTextConvert::tcLowercase, u"ÄÖÜ ABC", oemDocument(), u"äöü abc"},
        // U+039C (capital mu) exists neither in 1252 nor in 850.
        {TTextConvert::tcUppercase, u"µm", ansiDocument(), u"µM"},
        {TTextConvert::tcUppercase, u"µm", unicodeDocument(), u"\u039CM"},
        // U+0178 is in 1252 but not in 850.
        {TTextConvert::tcUppercase, u"ÿ", ansiDocument(), u"\u0178"},
        {TTextConvert::tcUppercase, u"ÿ", oemDocument(), u"ÿ"},
        {TTextConvert::tcLowercase, u"\U00010400x", unicodeDocument(), u"\U00010428x"},
    };
    for (const Case &c : cases) {
        const QString out = ConvertText(c.kind, u(c.input), c.charset);
        EXPECT_EQ(out, u(c.expected)) << u(c.input).toStdString();
        // Sizes count UTF-16 units: the last case has a surrogate pair plus x, three units before
        // and after.
        EXPECT_EQ(out.size(), u(c.input).size());
    }
}

TEST(ConvertText, DocumentCharsetFromSettings)
{
    const TextCharset oem = zv::DocumentTextCharset(1252, 850, true, true);
    EXPECT_EQ(oem.document, &CodePage::cp850());
    // Unknown page numbers fall back to 1252 and 850. The addresses are compared because the
    // charset must refer to the shared page objects, not to copies.
    const TextCharset unknown = zv::DocumentTextCharset(4711, 4712, true, false);
    EXPECT_EQ(&unknown.ansi, &CodePage::windows1252());
    EXPECT_EQ(&unknown.oem, &CodePage::cp850());
    EXPECT_EQ(unknown.document, &CodePage::windows1252());
    // The third argument false means no document page, even though the fourth would select OEM.
    EXPECT_EQ(zv::DocumentTextCharset(1252, 850, false, true).document, nullptr);
}

TEST(ConvertText, EntityKindsIgnoreTheCodePage)
{
    EXPECT_EQ(ConvertText(TTextConvert::tcAnsiToHTML, u(u"Grüße"), oemDocument()), u(u"Gr&uuml;&szlig;e"));
    EXPECT_EQ(ConvertText(TTextConvert::tcHTMLToAnsi, u(u"Gr&uuml;&szlig;e"), oemDocument()), u(u"Grüße"));
}

} // namespace
