// The widget layer of printing and export on real editors, offscreen:
// styles read out of the editor, the general highlighter for plain text,
// PDF output and its page count, the editor's look after printing.

#include "html_export.h"
#include "rtf_export.h"
#include "styled_range.h"
#include "zp_class.h"
#include "zp_print.h"
#include "zp_syn.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zv;

namespace {

// Counts the page objects in the raw PDF bytes. The [^s] keeps the "/Type /Pages" tree node out of
// the count, and Latin-1 maps each byte to one character, so binary streams can't upset the
// decoding. A file that can't be opened gives -1, which no expected page count equals.
int pdfPageCount(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray pdf = file.readAll();
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
    return int(QString::fromLatin1(pdf).count(page));
}

// Builds numbered lines such as "int value7 = 7; // Zeile". The tests rely on 200 of them needing
// more than one page and on 3 fitting on a single one.
QByteArray lines(int count)
{
    QByteArray text;
    for (int i = 1; i <= count; ++i)
        text += "int value" + QByteArray::number(i) + " = " + QByteArray::number(i) + "; // Zeile\n";
    return text;
}

class PrintWidgets : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The name only selects the highlighter by its extension; no such file is created.
        editor.setHighlighter(module.HighlighterForFile(QStringLiteral("fixture.cpp")));
        ASSERT_NE(editor.Highlighter(), nullptr);
    }

    QString pdf(const char *name) const { return dir.filePath(QLatin1String(name)); }

    QTemporaryDir dir;
    // The module is declared before the editor and so is destroyed after it, which keeps the
    // source of the editor's highlighter alive for the editor's whole life.
    TdmEditModule module;
    TZevrinSynEdit editor;
};

} // namespace

TEST_F(PrintWidgets, StyledRangeCarriesTheHighlightersLooks)
{
    editor.setTextBytes("int x = 1; // größer € 😀\nreturn x;\n");
    const TStyledText styled = StyledRange(editor, 0, editor.byteLength(), module.syGeneral());
    EXPECT_EQ(styled.text, editor.textBytes());
    qsizetype total = 0;
    // The run lengths must add up to the size of the text in bytes, so that no part is left
    // without a look or covered twice. Characters such as ö or the emoji count with all their
    // UTF-8 bytes.
    for (const TStyledRun &run : styled.runs)
        total += run.length;
    EXPECT_EQ(total, styled.text.size());
    EXPECT_GE(styled.looks.size(), 3); // keyword, comment, plain at least

    // The comment's look is the one the editor shows for the comment style.
    const qint64 commentAt = editor.textBytes().indexOf("//");
    // The "//" starts at byte 11, and the style byte there is the index of the look. The uchar
    // cast keeps style numbers above 127 from turning negative.
    const TZevrinSynEdit::StyleLook shown = editor.styleLook(uchar(editor.styleBytes(commentAt, commentAt + 1)[0]));
    const QByteArray html = ExportHtml(styled, false);
    EXPECT_TRUE(html.contains("color: " + shown.fore.name().toLatin1())) << html.constData();
    EXPECT_TRUE(html.contains("\">// größer € 😀")) << html.constData();
    // The keyword is bold on screen (QScintilla passes the weight its own way) and in the markup.
    EXPECT_TRUE(editor.styleLook(uchar(editor.styleBytes(0, 1)[0])).bold);
    EXPECT_TRUE(html.contains("font-weight: bold;")) << html.constData();
    const QByteArray rtf = ExportRtf(styled);
    EXPECT_TRUE(rtf.contains("// gr\\u246?\\u223?er \\u8364? \\u-10179?\\u-8704?")) << rtf.constData();
}

TEST_F(PrintWidgets, SelectionRangeExportsOnlyTheSelectedBytes)
{
    editor.setTextBytes("alpha beta gamma");
    // Positions are byte offsets with an exclusive end: "beta" occupies bytes 6 to 9, so the
    // selection ends at 10.
    editor.setSelectionPositions(6, 10);
    const TStyledText part = StyledRange(editor, editor.selectionStartPosition(), editor.selectionEndPosition(),
                                         module.syGeneral());
    EXPECT_EQ(part.text, "beta");
    const TStyledText whole = StyledRange(editor, 0, editor.byteLength(), module.syGeneral());
    EXPECT_EQ(whole.text, "alpha beta gamma");
}

TEST_F(PrintWidgets, PlainEditorIsStyledByTheGeneralHighlighterInACopy)
{
    TZevrinSynEdit plain;
    plain.setTextBytes("a <b> & c");
    THighlighter *general = module.syGeneral();
    // This is a copy of the attribute, so the new colour takes effect only once setAttribute hands
    // it back to the highlighter.
    SynAttributeStyle identifier = general->attributes()[general->attributeIndex(QStringLiteral("Identifier"))];
    identifier.foreground = 0x0000FF; // red as a colour number (BGR)
    general->setAttribute(general->attributeIndex(QStringLiteral("Identifier")), identifier);

    const TStyledText styled = StyledRange(plain, 0, plain.byteLength(), general);
    EXPECT_EQ(plain.Highlighter(), nullptr); // the editor itself is untouched
    // The colour number 0x0000FF has red in its lowest byte, so the markup must show it as
    // #ff0000. Taking it for RGB would give blue.
    EXPECT_TRUE(ExportHtml(styled, true).contains("color: #ff0000;")) << ExportHtml(styled, true).constData();
    EXPECT_TRUE(ExportHtml(styled, true).contains("a &lt;b&gt; &amp; c"));
}

TEST_F(PrintWidgets, PdfHasThePagesThatWereCountedAndTheLookComesBack)
{
    editor.setTextBytes(lines(200));
    // An unusual tab width makes it visible if printing changes the editor and doesn't restore it;
    // it's checked again after the first run.
    editor.setTabWidth(3);
    TZevrinPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf("all.pdf"));
    const int counted = printer.pageCount(editor);
    EXPECT_GT(counted, 1);
    ASSERT_TRUE(printer.printEditor(editor));
    EXPECT_EQ(pdfPageCount(pdf("all.pdf")), counted);
    EXPECT_EQ(editor.tabWidth(), 3);

    // Pages 2..2 only.
    printer.setOutputFileName(pdf("range.pdf"));
    // The range stays set on the printer, so the next run prints page 2 alone and the file holds
    // one page, although the text needs several.
    printer.setFromTo(2, 2);
    ASSERT_TRUE(printer.printEditor(editor));
    EXPECT_EQ(pdfPageCount(pdf("range.pdf")), 1);
}

TEST_F(PrintWidgets, AnEmptyTextIsOnePageAndPrintsWithoutError)
{
    TZevrinPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf("empty.pdf"));
    // The fixture gives the editor no text. The count must still be 1 and not 0.
    EXPECT_EQ(printer.pageCount(editor), 1);
    EXPECT_TRUE(printer.printEditor(editor));
}

TEST_F(PrintWidgets, SelectionPrintsThroughACopyHoldingOnlyThatText)
{
    editor.setTextBytes(lines(200));
    TZevrinPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf("selection.pdf"));
    // The editor itself holds 200 lines, so a one-page result shows that the passed text was
    // printed and not the editor's content.
    ASSERT_TRUE(printer.printText(editor, lines(3)));
    EXPECT_EQ(pdfPageCount(pdf("selection.pdf")), 1);
}

TEST_F(PrintWidgets, WiderMarginsNeedMorePagesAndHugeMarginsStillLeaveRoom)
{
    editor.setTextBytes(lines(200));
    TZevrinPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    const int normal = printer.pageCount(editor);
    TPrintSettings wide;
    // Raising top and bottom from 25 to 80 mm takes 110 mm of height from each page, so the same
    // 200 lines need more pages.
    wide.marginTop = wide.marginBottom = 80;
    printer.setSettings(wide);
    EXPECT_GT(printer.pageCount(editor), normal);
    TPrintSettings huge;
    // All four margins are at their maximum, and landscape makes the short side the height. The
    // page count must stay positive even when the margins claim that much of the sheet.
    huge.marginTop = huge.marginBottom = huge.marginLeft = huge.marginRight = TPrintSettings::kMaxMarginMm;
    huge.landscape = true;
    printer.setSettings(huge);
    EXPECT_GT(printer.pageCount(editor), 0);
}

TEST_F(PrintWidgets, PrintedPageCarriesNoRightEdgeLine)
{
    editor.setHighlighter(nullptr); // black text: only the edge would be red
    editor.setTextBytes(lines(30));
    editor.setEdgeMode(QsciScintilla::EdgeLine);
    // The generated lines are longer than 12 columns, so an edge line drawn there would run
    // through the text area.
    editor.setEdgeColumn(12);
    editor.setEdgeColor(QColor(255, 0, 0));
    TZevrinPrinter printer;
    printer.setFromTo(1, 1);
    // An A4 page at 100 dpi, painted through the printer's own page path.
    QImage page(827, 1169, QImage::Format_RGB32);
    // 3937 dots per metre are 100 dpi, at which 827 by 1169 pixels make 8.27 by 11.69 inches.
    page.setDotsPerMeterX(3937);
    page.setDotsPerMeterY(3937);
    page.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&page);
        ASSERT_TRUE(printer.printEditor(editor, painter));
    }
    int edge = 0;
    int ink = 0;
    for (int y = 0; y < page.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(page.constScanLine(y));
        for (int x = 0; x < page.width(); ++x) {
            const QRgb c = row[x];
            // Each comparison adds 0 or 1. The thresholds leave room for softened pixels, so a
            // slightly blended red line would still be counted.
            edge += qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80;
            ink += qGray(c) < 128;
        }
    }
    // Without this check a blank page would pass the edge test as well.
    EXPECT_GT(ink, 1000); // the text is on the page
    EXPECT_EQ(edge, 0);
    // The screen keeps its edge.
    EXPECT_EQ(editor.edgeMode(), QsciScintilla::EdgeLine);
    EXPECT_EQ(editor.edgeColumn(), 12);
}
