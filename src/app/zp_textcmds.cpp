/*
 * Connects the text actions of the window to handlers that rewrite part of the current document.
 * Each handler checks editable(), takes the affected text as UTF-8 bytes, lets a helper compute
 * the new text and writes it back as one undo step, or not at all if nothing changed. Column
 * blocks go through replaceColumnBlock row by row, except that commenting widens them to whole
 * lines; indenting and commenting otherwise use replaceBlockLines. Positions are byte offsets, so
 * text is cut before it is decoded.
 */
#include "zp_textcmds.h"

#include "block_indent.h"
#include "comment_marks.h"
#include "document_settings.h"
#include "highlighter.h"
#include "html_converter_hook.h"
#include "line_comments.h"
#include "text_codec.h"
#include "text_convert.h"
#include "zl_ini.h"
#include "zl_msgbx.h"
#include "zp_editselection.h"
#include "zp_filecmds.h"
#include "zp_main.h"
#include "zp_sort.h"

#include <QAction>

using namespace zv;

namespace {

// The destructor switches these off by name, so the list has to match the handler table in the
// constructor; a name missing here would stay available after the handlers are gone.
const char *const kTextActions[] = {"acFormatConvertToOem", "acFormatConvertToAnsi", "acFormatUppercase",
                                    "acFormatLowercase",    "acFormatConvertToHTML", "acFormatConvertHTMLToAnsi",
                                    "acFormatIndent",       "acFormatUndent",        "acEditInsertGUID",
                                    "acEditSortLines",      "acFormatToggleComment"};

// The selection after its text was replaced by `newLength` bytes: the same
// direction, around the new text.
EditorSelection SelectionAround(const EditorSelection &old, qint64 newLength)
{
    // A selection from 10 to 15 whose text becomes 8 bytes long now runs from 10 to 18. A caret at
    // 10 stays there, any other goes to 18.
    const qint64 end = old.blockBegin + newLength;
    return {old.blockBegin, end, old.caret == old.blockBegin ? old.blockBegin : end};
}

} // namespace

TTextCommands::TTextCommands(TwZevrinPadMain &window, TFileCommands &files)
    : QObject(&window)
    , FWindow(window)
    , FFiles(files)
{
    HtmlConverterHook::install({HtmlToAnsi, AnsiToHtml});
    const std::pair<const char *, std::function<void()>> handlers[] = {
        {"acFormatConvertToOem", [this] { ConvertSelection(TTextConvert::tcAnsiToOem); }},
        {"acFormatConvertToAnsi", [this] { ConvertSelection(TTextConvert::tcOemToAnsi); }},
        {"acFormatUppercase", [this] { ConvertSelection(TTextConvert::tcUppercase); }},
        {"acFormatLowercase", [this] { ConvertSelection(TTextConvert::tcLowercase); }},
        {"acFormatConvertToHTML", [this] { ConvertSelection(TTextConvert::tcAnsiToHTML); }},
        {"acFormatConvertHTMLToAnsi", [this] { ConvertSelection(TTextConvert::tcHTMLToAnsi); }},
        {"acFormatIndent", [this] { Indent(); }},
        {"acFormatUndent", [this] { Outdent(); }},
        {"acEditInsertGUID", [this] { InsertGuid(); }},
        {"acEditSortLines", [this] { SortLines(); }},
        {"acFormatToggleComment", [this] { ToggleComment(); }},
    };
    // connect keeps its own copy of each handler, so the table may end with the constructor. A
    // missing QAction only skips the connection.
    for (const auto &[name, handler] : handlers) {
        if (QAction *action = FWindow.Action(QLatin1String(name)))
            connect(action, &QAction::triggered, this, handler);
        FWindow.setActionAvailable(QLatin1String(name), true);
    }
}

TTextCommands::~TTextCommands()
{
    for (const char *name : kTextActions)
        FWindow.setActionAvailable(QLatin1String(name), false);
}

bool TTextCommands::editable() const
{
    // The hex view shows bytes; its hidden text editor is never changed.
    return FFiles.CurrentEditSheet() && FFiles.CurrentEditor() && !FFiles.CurrentEditorInHexMode();
}

QString TTextCommands::documentLineBreak() const
{
    // Without an edit sheet the answer is the DOS break.
    TEditorTabSheet *sheet = FFiles.CurrentEditSheet();
    return QString::fromUtf8(lineBreakBytes(sheet ? sheet->lineBreak() : LineBreakFormat::Dos));
}

void TTextCommands::ConvertSelection(TTextConvert kind)
{
    if (!editable())
        return;
    TEditorTabSheet *sheet = FFiles.CurrentEditSheet();
    TZevrinSynEdit &editor = *FFiles.CurrentEditor();
    // Read anew for each conversion, so changed code pages apply without a restart. The character
    // set also depends on the document's encoding and its OEM state.
    const DocumentSettings settings = DocumentSettings::read(FWindow.IniFile());
    const TextCharset charset = DocumentTextCharset(settings.ansiCodepage, settings.oemCodepage,
                                                    sheet->document().encoding() == TextEncoding::Ansi,
                                                    sheet->OemEditor());

    // Each row is converted on its own, which keeps the text to the left and right of the block
    // out of it.
    if (const auto rows = editor.columnBlockRanges(); !rows.isEmpty()) {
        replaceColumnBlock(editor, rows, [&](const QList<QByteArray> &pieces) {
            QList<QByteArray> out;
            for (const QByteArray &piece : pieces)
                out << ConvertText(kind, QString::fromUtf8(piece), charset).toUtf8();
            return out;
        });
        return;
    }
    const EditorSelection selection = EditorSelectionOf(editor);
    const QByteArray text = editor.textBytes();
    // Without a selection the range is the whole document. The offsets count bytes, so the slice
    // comes from the UTF-8 bytes; in a QString they would be off after the first umlaut.
    const qint64 from = selection.isEmpty() ? 0 : selection.blockBegin;
    const qint64 to = selection.isEmpty() ? text.size() : selection.blockEnd;
    const QByteArray old = text.mid(from, to - from);
    const QByteArray converted = ConvertText(kind, QString::fromUtf8(old), charset).toUtf8();
    // Leaving here avoids an undo step that changes nothing.
    if (converted == old)
        return;

    // Line and column are noted before the edit, as a byte offset could point elsewhere once the
    // text has changed length.
    const int caretLine = editor.caretLine();
    const int caretColumn = editor.caretColumn();
    ReplaceAsOneEdit(editor, from, to, converted);
    if (selection.isEmpty())
        editor.setCaret(caretLine, caretColumn);
    else
        SetEditorSelection(editor, SelectionAround(selection, converted.size()));
}

void TTextCommands::replaceColumnBlock(TZevrinSynEdit &editor, const QList<QPair<qint64, qint64>> &rows,
                                      const std::function<QList<QByteArray>(const QList<QByteArray> &)> &change)
{
    QList<QByteArray> pieces;
    for (const auto &[from, to] : rows)
        pieces << editor.rangeBytes(from, to);
    // The function must return one piece per row, in the same order, since results are matched to
    // rows by index. A different count leaves the document untouched.
    const QList<QByteArray> changed = change(pieces);
    if (changed == pieces || changed.size() != pieces.size())
        return;
    const int caretLine = editor.caretLine();
    const int caretColumn = editor.caretColumn();
    // Bottom up, so the positions of the rows above stay valid.
    editor.beginUndoAction();
    for (qsizetype i = rows.size() - 1; i >= 0; --i)
        if (changed.at(i) != pieces.at(i))
            editor.replaceRangeBytes(rows.at(i).first, rows.at(i).second, changed.at(i));
    editor.endUndoAction();
    // The block is not selected again; only the caret returns to its line and column.
    editor.setCaret(caretLine, caretColumn);
}

void TTextCommands::Indent()
{
    indentBlock(false);
}

void TTextCommands::Outdent()
{
    indentBlock(true);
}

void TTextCommands::indentBlock(bool outdent)
{
    if (!editable())
        return;
    TZevrinSynEdit &editor = *FFiles.CurrentEditor();
    // A column block moves its rows at its left edge; the text before the
    // block stays where it is.
    if (const auto rows = editor.columnBlockRanges(); !rows.isEmpty()) {
        IndentSettings block;
        // An indentation width of 0 means the tab width applies: 0 with a tab width of 8 indents
        // by 8.
        block.width = editor.indentationWidth() > 0 ? editor.indentationWidth() : editor.tabWidth();
        block.useTabs = editor.indentationsUseTabs();
        replaceColumnBlock(editor, rows, [&](const QList<QByteArray> &pieces) {
            QStringList lines;
            for (const QByteArray &piece : pieces)
                lines << QString::fromUtf8(piece);
            QList<QByteArray> out;
            for (const QString &line : outdent ? OutdentLines(lines, block) : IndentLines(lines, block))
                out << line.toUtf8();
            return out;
        });
        return;
    }
    IndentSettings settings;
    settings.width = editor.indentationWidth() > 0 ? editor.indentationWidth() : editor.tabWidth();
    settings.useTabs = editor.indentationsUseTabs();
    replaceBlockLines(editor, [&](const QStringList &lines) {
        return outdent ? OutdentLines(lines, settings) : IndentLines(lines, settings);
    });
}

void TTextCommands::ToggleComment()
{
    if (!editable())
        return;
    TZevrinSynEdit &editor = *FFiles.CurrentEditor();
    // Without a highlighter the marks stay at their defaults; if no marks are available for the
    // language, the command does nothing.
    const CommentMarks marks =
        editor.Highlighter() ? CommentMarksOf(editor.Highlighter()->componentName()) : CommentMarks();
    if (!marks.available())
        return;
    // A column block comments the whole lines it spans.
    if (const auto rows = editor.columnBlockRanges(); !rows.isEmpty())
        editor.setSelectionPositions(rows.constFirst().first, rows.constLast().second);
    // replaceBlockLines reads the selection itself, which is why a column block was first turned
    // into a plain selection from its first row's start to its last row's end.
    const CommentDelimiters delimiters{marks.line, marks.blockOpen, marks.blockClose};
    replaceBlockLines(editor, [&](const QStringList &lines) { return ToggleLineComments(lines, delimiters); });
}

void TTextCommands::replaceBlockLines(TZevrinSynEdit &editor,
                                      const std::function<QStringList(const QStringList &)> &change)
{
    int beginLine = 0, beginIndex = 0, endLine = 0, endIndex = 0;
    const bool selected = editor.hasSelectedText();
    if (selected) {
        editor.getSelection(&beginLine, &beginIndex, &endLine, &endIndex);
    } else {
        // No selection is treated as an empty one at the caret, so the caret's line is the one
        // changed.
        beginLine = endLine = editor.caretLine();
        beginIndex = endIndex = editor.caretColumn();
    }
    const LineRange range = BlockLineRange(beginLine, beginIndex, endLine, endIndex);

    const qint64 from = editor.positionFromLineIndex(range.first, 0);
    // Moves along as a byte offset, line by line, and ends just behind the last line, which makes
    // from and to the range to replace.
    qint64 to = from;
    QStringList lines;
    QList<QByteArray> breaks;
    const QByteArray text = editor.textBytes();
    for (int line = range.first; line <= range.last; ++line) {
        const QByteArray content = editor.lineBytes(line);
        const qint64 length = editor.lineLength(line);
        lines << QString::fromUtf8(content);
        // Whatever the line's length counts beyond its content is kept as its break: 3 bytes of
        // content in a length of 5 leave a break of 2 bytes, a last line without a break leaves
        // none. Putting each one back keeps mixed line ends as they were.
        breaks << text.mid(to + content.size(), length - content.size());
        to += length;
    }

    const QStringList changed = change(lines);
    // Each changed line is joined to the break with the same index, so the counts must agree.
    if (changed.size() != lines.size())
        return;
    QByteArray replacement;
    for (int i = 0; i < changed.size(); ++i)
        replacement += changed.at(i).toUtf8() + breaks.at(i);
    if (replacement == text.mid(from, to - from))
        return;

    const int caretLine = editor.caretLine();
    const int caretColumn = editor.caretColumn();
    ReplaceAsOneEdit(editor, from, to, replacement);
    if (!selected) {
        // The caret keeps its place in the text: at column 5, four added characters move it to 9.
        // At column 2, removing four would give -2, so it stops at 0.
        const int shift = int(changed.first().size() - lines.first().size());
        editor.setCaret(caretLine, qMax(0, caretColumn + shift));
        return;
    }
    // The changed lines stay selected, up to where the selection ended: the
    // start of the next line, or the end of the last line's text.
    const bool endsAtNextLine = endLine > range.last;
    // With two lines changed to 4 bytes each, break of one byte included, and from at 0, a
    // selection that reached the next line's start ends at 8, one that ended within the second
    // line at 7.
    const qint64 end = from + replacement.size() - (endsAtNextLine ? 0 : breaks.last().size());
    // Keeps the direction of the selection, so extending it with the keyboard goes on from the
    // same side.
    const bool caretAtBegin = caretLine == beginLine && caretColumn == beginIndex;
    SetEditorSelection(editor, {from, end, caretAtBegin ? from : end});
}

void TTextCommands::InsertGuid()
{
    if (!editable())
        return;
    TZevrinSynEdit &editor = *FFiles.CurrentEditor();
    const bool pascal = editor.Highlighter() && editor.Highlighter()->componentName() == QLatin1String("syPascal");
    const QString guid = NewGuidText(pascal);
    // Checked before the edit, so that a failed GUID does not delete the selection.
    if (guid.isEmpty())
        return;
    editor.beginUndoAction();
    editor.replaceSelectionBytes(guid.toUtf8());
    editor.endUndoAction();
}

void TTextCommands::SortLines()
{
    if (!editable())
        return;
    TZevrinSynEdit &editor = *FFiles.CurrentEditor();
    // The question appears only when nothing is selected; any answer but yes ends the command
    // before the options are shown.
    if (!editor.hasSelectedText()
        && MessageDialog(QStringLiteral("Nichts markiert."),
                         QStringLiteral("Sie haben keine Zeilen ausgewählt. Wollen Sie wirklich den gesamten Text "
                                        "sortieren?"),
                         mtConfirmation, mbYesNo)
               != mrYes)
        return;
    SortParameters params;
    TwLineSort dialog(&FWindow);
    if (!dialog.Execute(params.descending, params.matchCase, params.column, params.startCol, params.endCol))
        return;
    SortSelection(editor, params, documentLineBreak());
}

void TTextCommands::SortSelection(TZevrinSynEdit &editor, const SortParameters &params, const QString &lineBreak)
{
    // A column block sorts its own rows; the text beside it stays in place.
    if (const auto rows = editor.columnBlockRanges(); !rows.isEmpty()) {
        replaceColumnBlock(editor, rows, [&](const QList<QByteArray> &pieces) {
            QStringList lines;
            for (const QByteArray &piece : pieces)
                lines << QString::fromUtf8(piece);
            QList<QByteArray> out;
            // The qualifier is needed: a plain SortLines would find the member of this class,
            // which takes no arguments.
            for (const QString &line : zv::SortLines(lines, params))
                out << line.toUtf8();
            return out;
        });
        return;
    }
    const EditorSelection selection = EditorSelectionOf(editor);
    const QByteArray text = editor.textBytes();
    const qint64 from = selection.isEmpty() ? 0 : selection.blockBegin;
    const qint64 to = selection.isEmpty() ? text.size() : selection.blockEnd;
    const QByteArray old = text.mid(from, to - from);
    const QByteArray sorted = SortText(QString::fromUtf8(old), params, lineBreak).toUtf8();
    if (sorted == old)
        return;
    ReplaceAsOneEdit(editor, from, to, sorted);
    // After sorting everything the caret's old line may be anywhere, so the caret goes to the
    // start of the text.
    if (selection.isEmpty())
        editor.setSelectionPositions(0, 0);
    else
        SetEditorSelection(editor, SelectionAround(selection, sorted.size()));
}
