/*
 * Prints, previews, exports and mails the text of an editor in response to the window's actions.
 * Printing and preview share one printer object, so its title, orientation and page range carry
 * over from one command to the next, and whoever sets a page range resets it afterwards. The
 * preview widget does not draw by itself: it asks renderPreview, which prints the editor held in
 * FPreviewEditor, so that editor must be set before the preview is updated. Exports build their
 * markup in memory before a target is chosen, and writeExport serves both exported files and mail
 * attachments made from the current text.
 */
#include "zp_printcmds.h"

#include "html_export.h"
#include "mail_sender.h"
#include "native_path.h"
#include "rtf_export.h"
#include "styled_range.h"
#include "zl_ini.h"
#include "zl_modal.h"
#include "zl_msgbx.h"
#include "zp_class.h"
#include "zp_filecmds.h"
#include "zp_main.h"
#include "zp_pagesetup.h"
#include "zp_printersetup.h"
#include "zp_syn.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QSaveFile>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <optional>

using namespace zv;

namespace {

// The destructor switches these actions off, so the list must name the same actions as the table
// in connectActions. A name left out here would stay available after its handler is gone.
const char *const kPrintActions[] = {
    "acFilePrint",          "acFilePrintPreview",     "acFilePrintSettings",   "acFilePageSetup",
    "acFileExportAsHTML",   "acFileExportAsRTF",      "acFileSendAsText",      "acFileSendAsAttachment",
    "acEditCopyAsHTML",     "acEditCopyAsRTF",        "acEditCopyAsHTMLText",  "acEditCopyAsRTFText",
    "acPreviewZoomActual",  "acPreviewZoomWholePage", "acPreviewZoomPageWidth", "acPreviewFirstPage",
    "acPreviewPrevPage",    "acPreviewNextPage",      "acPreviewLastPage"};

void reportError(const QString &headline, const QString &text)
{
    MessageDialog(headline, text, mtError, mbOKOnly);
}

// Laying out every page or styling a whole big document takes a moment.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // Qt keeps override cursors on a stack, so a copied guard would pop it twice.
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

TPrintCommands::TPrintCommands(TwZevrinPadMain &window, TFileCommands &files)
    : QObject(&window)
    , FWindow(window)
    , FFiles(files)
{
    // The stored settings are in the printer before the preview widget is built on it.
    FPrinter.setSettings(TPrintSettings::Read(window.IniFile()));

    QWidget *page = window.Page(QStringLiteral("tsPreviewPage"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    // The widget only borrows the printer, while the page becomes its parent.
    FPreview = new QPrintPreviewWidget(&FPrinter, page);
    FPreview->setObjectName(QStringLiteral("ppSynEditPreview"));
    FPreview->setZoomMode(QPrintPreviewWidget::CustomZoom);
    FPreview->setZoomFactor(1.0);
    layout->addWidget(FPreview);
    connect(FPreview, &QPrintPreviewWidget::paintRequested, this, &TPrintCommands::renderPreview);
    connect(FPreview, &QPrintPreviewWidget::previewChanged, &window, &TwZevrinPadMain::UpdateItems);
    // The provider captures this, so the destructor has to withdraw it.
    window.setPreviewPageProvider([this] { return std::pair{PreviewPage(), PreviewPageCount()}; });
    // The preview leaves (close command, exit) through the window; its
    // editor is then no longer held.
    connect(window.nbMainWidget(), &QStackedWidget::currentChanged, this, &TPrintCommands::onPreviewShownChanged);

    connectActions();
}

TPrintCommands::~TPrintCommands()
{
    // The provider reads the preview widget, so it goes before the widget is deleted.
    FWindow.setPreviewPageProvider({});
    // The preview widget belongs to the window's page but renders on our
    // printer, which goes away now.
    delete FPreview;
    for (const char *name : kPrintActions)
        FWindow.setActionAvailable(QLatin1String(name), false);
}

void TPrintCommands::connectActions()
{
    // For the export entries the flags are html, toClipboard and asText, in that order; asText
    // matters only together with toClipboard.
    const std::pair<const char *, std::function<void()>> handlers[] = {
        {"acFilePrint", [this] { Print(); }},
        {"acFilePrintPreview", [this] { Preview(); }},
        {"acFilePrintSettings", [this] { PrinterSetup(); }},
        {"acFilePageSetup", [this] { PageSetup(); }},
        {"acFileExportAsHTML", [this] { ExportText(true, false, false); }},
        {"acFileExportAsRTF", [this] { ExportText(false, false, false); }},
        {"acEditCopyAsHTML", [this] { ExportText(true, true, false); }},
        {"acEditCopyAsRTF", [this] { ExportText(false, true, false); }},
        {"acEditCopyAsHTMLText", [this] { ExportText(true, true, true); }},
        {"acEditCopyAsRTFText", [this] { ExportText(false, true, true); }},
        {"acFileSendAsText", [this] { SendByMail(true); }},
        {"acFileSendAsAttachment", [this] { SendByMail(false); }},
        {"acPreviewZoomActual",
         [this] {
             FPreview->setZoomMode(QPrintPreviewWidget::CustomZoom);
             FPreview->setZoomFactor(1.0);
         }},
        {"acPreviewZoomWholePage", [this] { FPreview->setZoomMode(QPrintPreviewWidget::FitInView); }},
        {"acPreviewZoomPageWidth", [this] { FPreview->setZoomMode(QPrintPreviewWidget::FitToWidth); }},
        {"acPreviewFirstPage", [this] { FPreview->setCurrentPage(1); }},
        {"acPreviewPrevPage", [this] { FPreview->setCurrentPage(PreviewPage() - 1); }},
        {"acPreviewNextPage", [this] { FPreview->setCurrentPage(PreviewPage() + 1); }},
        {"acPreviewLastPage", [this] { FPreview->setCurrentPage(PreviewPageCount()); }},
    };
    for (const auto &[name, handler] : handlers) {
        // The lambda holds its own copy of the handler, because the table ends with this function.
        if (QAction *action = FWindow.Action(QLatin1String(name)))
            connect(action, &QAction::triggered, this, [this, handler = handler] {
                handler();
                // A command may have moved the preview to another page or zoom, so the items are
                // refreshed after the handler has run, not before.
                if (FWindow.PreviewShown())
                    FWindow.UpdateItems();
            });
        FWindow.setActionAvailable(QLatin1String(name), true);
    }
}

int TPrintCommands::PreviewPage() const
{
    return FPreview->currentPage();
}

int TPrintCommands::PreviewPageCount() const
{
    return FPreview->pageCount();
}

// The job's name is the file's name without its folder: the print dialog
// derives the name of a PDF file from it, which a full path would garble.
QString TPrintCommands::documentTitle() const
{
    TEditorTabSheet *sheet = FFiles.CurrentEditSheet();
    if (!sheet)
        return {};
    // A text without a file name goes by its tab caption; "/home/me/notes.txt" gives "notes.txt".
    return sheet->Filename().isEmpty() ? sheet->caption() : QFileInfo(sheet->Filename()).fileName();
}

// ---------------------------------------------------------------- printing

bool TPrintCommands::runPrintDialog(int pageCount, bool selection, int &range, int &from, int &to)
{
    // The dialog starts out with the full range, so a document of 12 pages offers 1 to 12.
    FPrinter.setFromTo(1, pageCount);
    QPrintDialog dialog(&FPrinter, &FWindow);
    dialog.setObjectName(QStringLiteral("dPrint"));
    dialog.setMinMax(1, pageCount);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    // Printing a selection is offered only if the caller has one; the preview passes false.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, selection);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    const bool accepted = ExecModal(dialog) == QDialog::Accepted;
    // The outputs are filled even when the dialog was cancelled, so callers must check the result
    // before using them.
    range = dialog.printRange();
    from = dialog.fromPage();
    to = dialog.toPage();
    // A range of 0 to 0 means all pages. It is reset after a cancel too, or the next print or
    // preview would keep the range set for this dialog; callers apply the chosen pages again from
    // the outputs.
    FPrinter.setFromTo(0, 0);
    followPrinterOrientation();
    return accepted;
}

void TPrintCommands::Print()
{
    // While the preview shows, the job is the editor it displays, which need not be looked up as
    // the current one.
    if (FWindow.PreviewShown()) {
        printFromPreview();
        return;
    }
    TZevrinSynEdit *editor = FFiles.CurrentEditor();
    TEditorTabSheet *sheet = FFiles.CurrentEditSheet();
    if (!editor || !sheet || FFiles.CurrentEditorInHexMode())
        return;
    FPrinter.setTitle(documentTitle());
    // Counting the pages lays out the whole text. The lambda limits the wait cursor to that step,
    // so it is gone before the dialog opens.
    const int pages = [&] {
        const WaitCursor wait;
        return FPrinter.pageCount(*editor);
    }();
    int range = QAbstractPrintDialog::AllPages;
    int from = 0;
    int to = 0;
    if (!runPrintDialog(pages, editor->hasSelectedText(), range, from, to))
        return;
    bool printed;
    // Without selected text this falls through to the other branch, where the range is still 0 to
    // 0 and the whole text is printed.
    if (range == QAbstractPrintDialog::Selection && editor->hasSelectedText()) {
        printed = FPrinter.printText(*editor, editor->rangeBytes(editor->selectionStartPosition(),
                                                                 editor->selectionEndPosition()));
    } else {
        // The first page is at least 1 and the last page at least the first: 0 to 0 becomes 1 to
        // 1, and 5 to 3 becomes 5 to 5.
        if (range == QAbstractPrintDialog::PageRange)
            FPrinter.setFromTo(qMax(1, from), qMax(qMax(1, from), to));
        printed = FPrinter.printEditor(*editor);
        // The printer is shared with the preview, which would otherwise show only the pages
        // printed last.
        FPrinter.setFromTo(0, 0);
    }
    if (!printed)
        reportError(QStringLiteral("Der Text kann nicht gedruckt werden."),
                    QStringLiteral("Der Drucker hat den Auftrag nicht angenommen."));
}

void TPrintCommands::printFromPreview()
{
    // The pointer turns null by itself when the editor is destroyed, and then there is nothing to
    // print.
    if (!FPreviewEditor)
        return;
    int range = QAbstractPrintDialog::AllPages;
    int from = 0;
    int to = 0;
    if (!runPrintDialog(PreviewPageCount(), false, range, from, to))
        return;
    // A page range is printed straight from the editor with the range set on the printer. For
    // pages 2 to 4 the printer gets 2 and 4, then 0 and 0 again. A full print goes through the
    // widget, which requests its painting from renderPreview.
    if (range == QAbstractPrintDialog::PageRange) {
        FPrinter.setFromTo(qMax(1, from), qMax(qMax(1, from), to));
        FPrinter.printEditor(*FPreviewEditor);
        FPrinter.setFromTo(0, 0);
    } else {
        FPreview->print();
    }
}

// The argument is unused because the widget was built on FPrinter and paints on that same printer.
// Without a held editor nothing is drawn.
void TPrintCommands::renderPreview(QPrinter *)
{
    if (FPreviewEditor)
        FPrinter.printEditor(*FPreviewEditor);
}

void TPrintCommands::Preview()
{
    TZevrinSynEdit *editor = FFiles.CurrentEditor();
    // A second call while the preview shows changes nothing, so the held editor stays the one it
    // was opened with.
    if (FWindow.PreviewShown() || !editor || FFiles.CurrentEditorInHexMode())
        return;
    // This must come before updatePreview, whose paint request reads it.
    FPreviewEditor = editor;
    FPrinter.setTitle(documentTitle());
    // The preview covers all pages, whatever range the printer had before.
    FPrinter.setFromTo(0, 0);
    FWindow.SetPreviewShown(true);
    const WaitCursor wait;
    FPreview->updatePreview();
    // The widget is reused between previews, so it is sent back to the first page each time.
    FPreview->setCurrentPage(1);
    FWindow.UpdateItems();
}

void TPrintCommands::onPreviewShownChanged()
{
    // This runs on every page change of the main widget, including the one that opens the preview,
    // when the editor must stay held.
    if (!FWindow.PreviewShown())
        FPreviewEditor.clear();
}

void TPrintCommands::PageSetup()
{
    // The dialog edits a copy, so cancelling leaves the printer as it was. The orientation comes
    // from the printer itself, as a print dialog may have changed it.
    TPrintSettings settings = FPrinter.settings();
    settings.landscape = FPrinter.pageLayout().orientation() == QPageLayout::Landscape;
    TwPageSetup dialog(&FWindow);
    if (!dialog.Execute(settings, FPrinter))
        return;
    // The settings reach the printer before they are written, so they hold for this session even
    // if the ini file cannot be saved.
    FPrinter.setSettings(settings);
    try {
        settings.Write(FWindow.IniFile());
    } catch (const EIniFileError &error) {
        reportError(QStringLiteral("Die Einstellungen können nicht gespeichert werden."), error.message());
    }
    // A hidden preview needs no update here, since Preview lays it out anew when it opens.
    if (FWindow.PreviewShown())
        FPreview->updatePreview();
}

// A dialog may have chosen another printer (whose engine brings its own
// page mode) or orientation: the orientation is the printer's until the
// page setup stores it, the page mode stays ours.
void TPrintCommands::followPrinterOrientation()
{
    TPrintSettings settings = FPrinter.settings();
    settings.landscape = FPrinter.pageLayout().orientation() == QPageLayout::Landscape;
    FPrinter.setSettings(settings);
}

void TPrintCommands::PrinterSetup()
{
    TwPrinterSetup dialog(&FWindow);
    if (!dialog.Execute(FPrinter))
        return;
    // The orientation is settled before the preview update below, so the pages are laid out with
    // it.
    followPrinterOrientation();
    if (FWindow.PreviewShown())
        FPreview->updatePreview();
}

// ------------------------------------------------------------------ export

void TPrintCommands::ExportText(bool html, bool toClipboard, bool asText)
{
    TZevrinSynEdit *editor = FFiles.CurrentEditor();
    TEditorTabSheet *sheet = FFiles.CurrentEditSheet();
    if (!editor || !sheet || FFiles.CurrentEditorInHexMode())
        return;
    // Only the clipboard commands honour a selection; an exported file holds the whole text.
    // Without a selection, a text of 500 bytes is styled from 0 to 500.
    const bool selection = toClipboard && editor->hasSelectedText();
    const qint64 from = selection ? editor->selectionStartPosition() : 0;
    const qint64 to = selection ? editor->selectionEndPosition() : editor->byteLength();
    // Without the edit module the range is styled with a null general highlighter.
    THighlighter *general = dmEditModule ? dmEditModule->syGeneral() : nullptr;

    // The optional lets the wait cursor end before the function does. It is built in place because
    // the guard cannot be copied.
    std::optional<WaitCursor> wait(std::in_place);
    TStyledText styled = StyledRange(*editor, from, to, general);
    styled.title = documentTitle();
    const QByteArray markup = html ? ExportHtml(styled, selection) : ExportRtf(styled);
    // From here on a dialog may open, which should not appear under a wait cursor.
    wait.reset();

    if (toClipboard) {
        // The clipboard takes ownership of the data object, so it is not deleted here.
        auto *data = new QMimeData;
        // This is tested first: the markup itself becomes the plain text, and html has only
        // decided which markup that is.
        if (asText) {
            data->setText(QString::fromUtf8(markup));
        } else if (html) {
            data->setHtml(QString::fromUtf8(markup));
            // The unformatted text goes along for programs that cannot paste HTML.
            data->setText(QString::fromUtf8(styled.text));
        } else {
            // The same bytes are offered under both MIME names, since a pasting program may look
            // for just one of them.
            data->setData(QStringLiteral("text/rtf"), markup);
            data->setData(QStringLiteral("application/rtf"), markup);
            data->setText(QString::fromUtf8(styled.text));
        }
        QApplication::clipboard()->setMimeData(data);
        return;
    }
    const QString proposed = proposedExportName(sheet->Filename(), html ? QStringLiteral("htm") : QStringLiteral("rtf"));
    const QString fileName = runExportDialog(html, proposed);
    // An empty name means the dialog was cancelled.
    if (!fileName.isEmpty())
        writeExport(fileName, markup);
}

QString TPrintCommands::runExportDialog(bool html, const QString &proposed)
{
    QFileDialog dialog(&FWindow);
    dialog.setObjectName(QStringLiteral("dExportFile"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setWindowTitle(html ? QStringLiteral("Im HTML-Format exportieren")
                               : QStringLiteral("Im Rich Text Format exportieren"));
    // A name typed without an extension gets this one, so "report" becomes "report.htm" for HTML.
    dialog.setDefaultSuffix(html ? QStringLiteral("htm") : QStringLiteral("rtf"));
    dialog.setNameFilters(qtFileDialogFilters(html ? QStringLiteral("HTML-Dateien (*.htm;*.html;*.xhtml)|*.htm;*.html;*.xhtml")
                                                   : QStringLiteral("RTF-Dateien (*.rtf)|*.rtf")));
    // The last export name steps in only when no name could be proposed from the document.
    const QString name = proposed.isEmpty() ? FLastExportName : proposed;
    if (!name.isEmpty()) {
        const QFileInfo info(name);
        // If the folder no longer exists, the dialog keeps its own folder but still offers the
        // file name.
        if (info.dir().exists())
            dialog.setDirectory(info.absolutePath());
        dialog.selectFile(info.fileName());
    } else if (!FWindow.LastDir().isEmpty()) {
        dialog.setDirectory(FWindow.LastDir());
    }
    if (ExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // The name is remembered on acceptance, before anything is written, so it is offered again
    // even if the write fails.
    FLastExportName = dialog.selectedFiles().first();
    return FLastExportName;
}

bool TPrintCommands::writeExport(const QString &fileName, const QByteArray &data)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // export leaves an existing file intact.
    QSaveFile file(fileName);
    // A short write counts as a failure, as does a failed commit.
    if (file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit())
        return true;
    reportError(QStringLiteral("Die Datei kann nicht gespeichert werden."),
                QStringLiteral("%1\n\n%2").arg(QDir::toNativeSeparators(fileName), file.errorString()));
    return false;
}

// -------------------------------------------------------------------- mail

void TPrintCommands::SendByMail(bool asBody)
{
    TZevrinSynEdit *editor = FFiles.CurrentEditor();
    TEditorTabSheet *sheet = FFiles.CurrentEditSheet();
    if (!editor || !sheet || FFiles.CurrentEditorInHexMode())
        return;
    QStringList arguments;
    if (asBody) {
        const QByteArray text = editor->textBytes();
        // The limit counts UTF-8 bytes, not characters, so an umlaut takes two. A text of exactly
        // the limit still goes into the body.
        if (text.size() <= kMaxMailBodyBytes) {
            arguments = mailBodyArguments(QString::fromUtf8(text));
        } else {
            const int answer = MessageDialog(
                QStringLiteral("Der Text ist für den Nachrichtentext zu lang."),
                QStringLiteral("Ein Nachrichtentext kann höchstens 32 KB übergeben. Soll der Text stattdessen "
                               "als Anhang versendet werden?"),
                mtConfirmation, mbYesNo);
            if (answer != mrYes)
                return;
            // The current text, as the user sees it, goes into a file of
            // the document's name that lives until the program ends.
            if (!FMailFolder)
                FMailFolder = std::make_unique<QTemporaryDir>();
            // A caption "Draft" gives "Draft.txt", while a file "/home/me/a.c" gives "a.c".
            const QString name = sheet->Filename().isEmpty() ? sheet->caption() + QStringLiteral(".txt")
                                                             : QFileInfo(sheet->Filename()).fileName();
            // The folder is kept for later mails, so sending a document of the same name again
            // replaces the earlier attachment.
            const QString attachment = FMailFolder->filePath(name);
            if (!FMailFolder->isValid() || !writeExport(attachment, text))
                return;
            arguments = mailAttachmentArguments(attachment);
        }
    } else {
        // The file goes as it is on disk; unsaved edits stay in the editor.
        const QString fileName = sheet->Filename();
        if (fileName.isEmpty())
            return;
        // The path is checked before the mail program starts, so a deleted file gets its own
        // message.
        if (!zv::isRegularFilePath(fileName)) {
            reportError(QStringLiteral("Die Datei existiert nicht."),
                        QStringLiteral("Die Datei \"%1\" kann nicht angehängt werden, sie wurde noch nicht "
                                       "gespeichert oder inzwischen gelöscht.")
                            .arg(QDir::toNativeSeparators(fileName)));
            return;
        }
        arguments = mailAttachmentArguments(fileName);
    }
    // Each path that reaches this point has filled the arguments; the others have returned.
    if (!startMailClient(arguments))
        reportError(QStringLiteral("Das E-Mail-Programm kann nicht gestartet werden."),
                    QStringLiteral("Zum Versenden wird \"xdg-email\" (Paket xdg-utils) mit einem eingerichteten "
                                   "E-Mail-Programm benötigt."));
}
