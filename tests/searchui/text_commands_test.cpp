// The conversions, indent/outdent, GUID insertion and the line sort through
// the window's commands: each is one undo step that restores the exact text,
// and a selection stays around the changed text.

#include "searchui_fixture.h"

#include "html_converter_hook.h"
#include "zp_sort.h"

#include <QFile>

#include <QCheckBox>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>

TEST_F(SearchUi, EachConversionIsOneUndoStepKeepingTheSelection)
{
    const struct
    {
        const char *action;
        const char *selectedText;
        const char *converted;
    } cases[] = {
        {"acFormatUppercase", "grüße, öl", "GRÜßE, ÖL"}, // simple mapping keeps the length
        {"acFormatLowercase", "ÄRGER Über", "ärger über"},
        {"acFormatConvertToHTML", "Grüße €", "Gr&uuml;&szlig;e &euro;"},
        {"acFormatConvertHTMLToAnsi", "Gr&uuml;&szlig;e &euro; a < b & c", "Grüße &euro; a < b & c"},
        {"acFormatConvertToOem", "ä", "„"},   // cp850 0x84 read through cp1252
        {"acFormatConvertToAnsi", "„", "ä"},
    };
    for (const auto &c : cases) {
        const QByteArray before = QByteArray("<<") + c.selectedText + ">>\n";
        setText(before);
        const qint64 length = qstrlen(c.selectedText);
        editor().setSelectionPositions(2 + length, 2); // caret at the start
        trigger(c.action);
        EXPECT_EQ(textNow(), QByteArray("<<") + c.converted + ">>\n") << c.action;
        EXPECT_EQ(selected(), QByteArray(c.converted)) << c.action;
        EXPECT_EQ(editor().caretPosition(), 2) << c.action;
        undo();
        EXPECT_EQ(textNow(), before) << c.action;
    }
}

TEST_F(SearchUi, ConversionWithoutSelectionTakesTheWholeDocumentAsOneUndoStep)
{
    const QByteArray before = "erste Zeile\r\nzweite Zeile\r\n";
    setText(before);
    editor().setCaret(1, 3);
    trigger("acFormatUppercase");
    EXPECT_EQ(textNow(), "ERSTE ZEILE\r\nZWEITE ZEILE\r\n");
    EXPECT_TRUE(editor().isModified());
    EXPECT_EQ(editor().caretLine(), 1);
    EXPECT_EQ(editor().caretColumn(), 3);
    undo();
    EXPECT_EQ(textNow(), before);
    // Nothing to change: no edit at all.
    setText("123");
    trigger("acFormatUppercase");
    EXPECT_FALSE(editor().isUndoAvailable());
}

TEST_F(SearchUi, IndentAndOutdentTheSelectedLines)
{
    const QByteArray before = "a\nb\n\nc\nd";
    setText(before);
    editor().setSelectionPositions(0, 5); // lines 0..3, ends at the start of "c"'s line
    trigger("acFormatIndent");
    EXPECT_EQ(textNow(), "  a\n  b\n\nc\nd"); // the line only touched at column 0 and empty lines stay
    EXPECT_EQ(selected(), "  a\n  b\n\n");
    trigger("acFormatUndent");
    EXPECT_EQ(textNow(), before);
    undo();
    undo();
    EXPECT_EQ(textNow(), before);

    // Without a selection the caret line moves, and the caret with its text.
    editor().setCaret(4, 1);
    trigger("acFormatIndent");
    EXPECT_EQ(textNow(), "a\nb\n\nc\n  d");
    EXPECT_EQ(editor().caretColumn(), 3);
}

TEST_F(SearchUi, GuidIsInsertedInItsRegistryForm)
{
    setText("x = ;");
    editor().setSelectionPositions(4, 4);
    trigger("acEditInsertGUID");
    const QString now = QString::fromUtf8(textNow());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^x = \\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\};$"))
                    .match(now)
                    .hasMatch())
        << now.toStdString();
    undo();
    EXPECT_EQ(textNow(), "x = ;");
}

class LineSort : public SearchUi
{
};

TEST_F(LineSort, SortsTheSelectedLinesAsOneUndoStep)
{
    const QByteArray before = "z\ny\nc\nÄpfel\nb\nq\n";
    trigger("acFormatDos"); // sorted lines take the document's break
    setText(before);
    editor().selectRange(2, 0, 5, 0); // lines 3 to 5; line 6 stays
    dialogs.on<TwLineSort>([](TwLineSort &) { return 1; });
    trigger("acEditSortLines");
    // German collation: Ä sorts with A.
    EXPECT_EQ(textNow(), "z\ny\nÄpfel\r\nb\r\nc\r\nq\n");
    EXPECT_EQ(selected(), "Äpfel\r\nb\r\nc\r\n");
    undo();
    EXPECT_EQ(textNow(), before);
}

TEST_F(LineSort, WholeDocumentByColumnsDescendingAfterTheQuestion)
{
    const QByteArray before = "x 20\ny 10\nz 15";
    trigger("acFormatDos"); // sorted lines take the document's break
    setText(before);
    answers = {mrYes};
    dialogs.on<TwLineSort>([](TwLineSort &dlg) {
        EXPECT_FALSE(dlg.edStartCol->isEnabled());
        dlg.cbColumn->setChecked(true);
        EXPECT_TRUE(dlg.edStartCol->isEnabled());
        dlg.edStartCol->setValue(3);
        dlg.edEndCol->setValue(4);
        dlg.rbDescending->setChecked(true);
        return 1;
    });
    trigger("acEditSortLines");
    EXPECT_EQ(asked, QStringList{"Nichts markiert.|Sie haben keine Zeilen ausgewählt. Wollen Sie wirklich den "
                                 "gesamten Text sortieren?"});
    EXPECT_EQ(textNow(), "x 20\r\nz 15\r\ny 10\r\n");
    undo();
    EXPECT_EQ(textNow(), before);
}

TEST_F(LineSort, DeclinedQuestionOrCancelledDialogChangesNothing)
{
    setText("b\na");
    answers = {mrNo};
    int shown = 0;
    dialogs.on<TwLineSort>([&](TwLineSort &) {
        ++shown;
        return 2;
    });
    trigger("acEditSortLines");
    EXPECT_EQ(shown, 0);
    answers = {mrYes};
    trigger("acEditSortLines");
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(textNow(), "b\na");
    EXPECT_FALSE(editor().isUndoAvailable());
}

TEST_F(SearchUi, PascalSourcesGetTheInterfaceFormOfTheGuid)
{
    const QString path = dir.filePath(QStringLiteral("unit1.pas"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("type\n");
    file.close();
    files->LoadFile(path, false);
    editor().setSelectionPositions(5, 5);
    trigger("acEditInsertGUID");
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^type\n\\['\\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\}'\\]$"))
                    .match(QString::fromUtf8(textNow()))
                    .hasMatch())
        << textNow().toStdString();
}

TEST_F(SearchUi, DocumentsUseTheEntityConversionOnceTheCommandsExist)
{
    const zv::HtmlConverterHook &hook = zv::HtmlConverterHook::installed();
    EXPECT_EQ(hook.toHtml(QStringLiteral("Grüße")), "Gr&uuml;&szlig;e");
    EXPECT_EQ(hook.toText(QStringLiteral("Gr&uuml;&szlig;e")), "Grüße");
}

// A column block is converted and sorted as a block: the text beside it on
// the same lines stays where it is.
TEST_F(LineSort, ColumnBlockIsConvertedAndSortedAsABlock)
{
    const auto selectBlock = [this](qint64 anchor, qint64 caret) {
        editor().SendScintilla(QsciScintillaBase::SCI_SETSELECTIONMODE, QsciScintillaBase::SC_SEL_RECTANGLE);
        editor().SendScintilla(QsciScintillaBase::SCI_SETRECTANGULARSELECTIONANCHOR, (unsigned long)anchor);
        editor().SendScintilla(QsciScintillaBase::SCI_SETRECTANGULARSELECTIONCARET, (unsigned long)caret);
    };
    setText("abcd\nefgh\nijkl\n");
    selectBlock(1, 13); // columns 1..2 of lines 1..3
    trigger("acFormatUppercase");
    EXPECT_EQ(textNow(), "aBCd\neFGh\niJKl\n");
    undo();
    EXPECT_EQ(textNow(), "abcd\nefgh\nijkl\n");

    setText("ab\ncd\n");
    selectBlock(1, 5); // column 1 of both lines
    trigger("acFormatIndent");
    EXPECT_EQ(textNow().left(2), "a ");
    EXPECT_TRUE(textNow().startsWith("a ") && textNow().contains("\nc ")) << textNow().constData();
    undo();
    EXPECT_EQ(textNow(), "ab\ncd\n");

    setText("x3y\nx1y\nx2y\n");
    selectBlock(1, 10);
    dialogs.on<TwLineSort>([](TwLineSort &) { return 1; });
    trigger("acEditSortLines");
    EXPECT_EQ(textNow(), "x1y\nx2y\nx3y\n");
    undo();
    EXPECT_EQ(textNow(), "x3y\nx1y\nx2y\n");
}
