// The HTML and RTF exporters on plain styled text: markup, escapes,
// characters beyond ASCII and line breaks.

#include "html_export.h"
#include "rtf_export.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

// The colour reappears in the expected output as #000080 in HTML and as \blue128 in RTF.
TExportLook keyword()
{
    TExportLook look;
    look.fore = QColor(0, 0, 128);
    look.bold = true;
    return look;
}

TExportLook comment()
{
    TExportLook look;
    look.fore = QColor(0, 128, 0);
    look.italic = true;
    return look;
}

// "if (a<b && c>\"d\") // größer € 😀" with a keyword, plain text and a comment.
TStyledText fixture()
{
    // The order of the appends fixes the numbers the exporter tests look for: the keyword is look
    // 0 and class s0, plain text look 1, the comment look 2 and class s2. Reordering them breaks
    // those expectations.
    TStyledText text;
    text.append("if", keyword());
    text.append(" (a<b && c>\"d\") ", TExportLook{});
    text.append(QByteArray("// größer € 😀"), comment());
    return text;
}

} // namespace

TEST(StyledText, NeighbouringRunsOfOneLookMerge)
{
    TStyledText text;
    text.append("a", keyword());
    text.append("b", keyword());
    text.append("c", TExportLook{});
    ASSERT_EQ(text.runs.size(), 2);
    EXPECT_EQ(text.runs[0].length, 2);
    EXPECT_EQ(text.looks.size(), 2);

    // The style byte is the index into this list, so styles 1 and 2 both lead to look 1. The bytes
    // 0, 1, 2, 2, 0 thus form runs of length 1, 3 and 1. The explicit size is needed because the
    // data starts with a zero byte.
    const QList<int> lookOfStyle{0, 1, 1};
    const QList<TStyledRun> runs = runsFromStyleBytes(QByteArray("\x00\x01\x02\x02\x00", 5), lookOfStyle);
    ASSERT_EQ(runs.size(), 3); // styles 1 and 2 share a look
    EXPECT_EQ(runs[1].length, 3);
    EXPECT_EQ(runs[2].look, 0);
}

TEST(StyledText, BlankRunsJoinTheRunBeforeUnlessUnderlined)
{
    TExportLook underlined;
    underlined.underline = true;
    TStyledText text;
    text.append("int", keyword());
    text.append(" \t", TExportLook{});
    text.append("x", keyword());
    text.append("\r\n", comment());
    text.append("  ", underlined);
    text.append("y", TExportLook{});
    // Blanks show no colour or weight, so they can take the look of the run before; "x" then has
    // the same look as its neighbour and joins too: 3 + 2 + 1 + 2 = 8 bytes. Underlined blanks are
    // visible and keep their own run.
    mergeBlankRuns(text);
    ASSERT_EQ(text.runs.size(), 3) << "int \tx\r\n | underlined blanks | y";
    EXPECT_EQ(text.runs[0].length, 8);
    EXPECT_EQ(text.looks[text.runs[1].look], underlined);
    EXPECT_EQ(text.runs[2].length, 1);
}

TEST(HtmlExport, FullDocumentIsUtf8WithStyleSheetAndEscapes)
{
    // The second argument chooses between a whole document (false) and a fragment (true).
    const QByteArray html = ExportHtml(fixture(), false);
    EXPECT_TRUE(html.startsWith("<!DOCTYPE html>"));
    EXPECT_TRUE(html.contains("<meta charset=\"utf-8\">"));
    EXPECT_TRUE(html.contains("<title>Untitled</title>"));
    EXPECT_TRUE(html.contains(".s0 { color: #000080; font-weight: bold; }"));
    EXPECT_TRUE(html.contains(".s2 { color: #008000; font-style: italic; }"));
    // Plain text has the base look and gets no span of its own.
    EXPECT_TRUE(html.contains("<span class=\"s0\">if</span> (a&lt;b &amp;&amp; c&gt;&quot;d&quot;) "
                              "<span class=\"s2\">// größer € 😀</span></pre>"));
    EXPECT_TRUE(html.contains("font-family: 'Courier New', monospace; font-size: 10pt"));
    EXPECT_TRUE(html.trimmed().endsWith("</html>"));
}

TEST(HtmlExport, FragmentCarriesInlineStylesOnly)
{
    const QByteArray html = ExportHtml(fixture(), true);
    EXPECT_TRUE(html.startsWith("<pre style="));
    EXPECT_FALSE(html.contains("<html>"));
    EXPECT_FALSE(html.contains("<style>"));
    // A fragment brings no style sheet, so each look has to be written out where it is used.
    EXPECT_TRUE(html.contains("<span style=\"color: #000080; font-weight: bold;\">if</span>"));
    EXPECT_TRUE(html.endsWith("</pre>"));
}

TEST(HtmlExport, LineBreaksOfEveryKindBecomeOneNewlineEvenAcrossRuns)
{
    TStyledText text;
    text.append("a\r\nb\rc\nd\r", TExportLook{});
    text.append("\ne", keyword()); // CR LF split between two runs
    text.append(QByteArray("f\0g", 3), TExportLook{});
    // The CR that ends the first run and the LF that starts the second count as one break. The
    // newline is written before the span opens, and the zero byte between f and g is dropped.
    const QByteArray html = ExportHtml(text, true);
    EXPECT_TRUE(html.contains(">a\nb\nc\nd\n<span style=\"color: #000080; font-weight: bold;\">e</span>fg</pre>"))
        << html.constData();
}

TEST(RtfExport, MarkupEscapesAndUnicode)
{
    const QByteArray rtf = ExportRtf(fixture());
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi"));
    EXPECT_TRUE(rtf.contains("{\\fonttbl{\\f0\\fmodern\\fcharset0 Courier New;}}"));
    // Colour 1 is the base black, then the keyword's and the comment's.
    EXPECT_TRUE(rtf.contains("{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue128;\\red0\\green128\\blue0;}"));
    // RTF counts font sizes in half points, so 20 means 10 pt.
    EXPECT_TRUE(rtf.contains("\\fs20"));
    // Colour 0 is the empty entry at the head of the table and 1 the base black, so the keyword's
    // colour is number 2.
    EXPECT_TRUE(rtf.contains("{\\cf2\\b if}"));
    EXPECT_TRUE(rtf.contains(" (a<b && c>\"d\") "));
    // ö = 246, ß = 223, € = 8364, 😀 = U+1F600 = D83D DE00 (signed: -10179, -8704).
    EXPECT_TRUE(rtf.contains("{\\cf3\\i // gr\\u246?\\u223?er \\u8364? \\u-10179?\\u-8704?}")) << rtf.constData();
    for (const char c : rtf)
        ASSERT_LT(uchar(c), 0x80);
}

TEST(RtfExport, BracesBackslashesTabsAndLineBreaks)
{
    TStyledText text;
    text.append("{a}\\b\tc\r\nd\re\nf", TExportLook{});
    const QByteArray rtf = ExportRtf(text);
    // The space after \tab ends the control word and is no text, and the newline after \par merely
    // breaks the source. CR LF, CR and LF each yield one \par.
    EXPECT_TRUE(rtf.contains("\\{a\\}\\\\b\\tab c\\par\nd\\par\ne\\par\nf}")) << rtf.constData();
}

TEST(RtfExport, MalformedUtf8BecomesReplacementCharacters)
{
    TStyledText text;
    text.append(QByteArray("a\xC3", 2), TExportLook{});
    text.append(QByteArray("\xFF" "b", 2), TExportLook{});
    // The lead byte C3 at the end of the first run finds no continuation and FF is invalid by
    // itself, so each gives one U+FFFD. As a signed 16-bit number that is 65533 - 65536 = -3.
    const QByteArray rtf = ExportRtf(text);
    EXPECT_TRUE(rtf.contains("a\\u-3?\\u-3?b")) << rtf.constData();
}
