#pragma once
// The print, preview, page-setup, export and mail commands of the main
// window. The preview lives on the window's preview page (nbMain page 1)
// and renders the editor that was current when it opened; printing while
// it shows goes through it.
//
// Invariants:
// - While the preview shows, its editor is alive (a closed tab ends it).
// - The "Print" settings are written only after the page setup was confirmed.
// - Exports style their range first, so a big document exports with the
//   same colours everywhere.

#include "print_settings.h"
#include "zp_print.h"

#include <QObject>
#include <QPointer>
#include <QTemporaryDir>
#include <memory>

class QPrintPreviewWidget;
class TFileCommands;
class TwZevrinPadMain;
class TZevrinSynEdit;

class TPrintCommands : public QObject
{
    Q_OBJECT
public:
    TPrintCommands(TwZevrinPadMain &window, TFileCommands &files);
    ~TPrintCommands() override;

    void Print();
    void Preview();
    void PageSetup();
    void PrinterSetup();
    // HTML or RTF, to the clipboard (natively or as markup text) or to a file.
    void ExportText(bool html, bool toClipboard, bool asText);
    // The whole text as the message body, or the file as attachment.
    void SendByMail(bool asBody);

    zv::TZevrinPrinter &Printer() { return FPrinter; }
    QPrintPreviewWidget *PreviewWidget() const { return FPreview; }
    // The page the preview shows (from 1) and its page count.
    int PreviewPage() const;
    int PreviewPageCount() const;

private:
    void connectActions();
    void onPreviewShownChanged();
    void renderPreview(QPrinter *printer);
    void printFromPreview();
    void followPrinterOrientation();
    bool runPrintDialog(int pageCount, bool selection, int &range, int &from, int &to);
    QString runExportDialog(bool html, const QString &proposed);
    bool writeExport(const QString &fileName, const QByteArray &data);
    QString documentTitle() const;

    TwZevrinPadMain &FWindow;
    TFileCommands &FFiles;
    zv::TZevrinPrinter FPrinter;
    QPrintPreviewWidget *FPreview = nullptr;
    QPointer<TZevrinSynEdit> FPreviewEditor;
    QString FLastExportName;
    std::unique_ptr<QTemporaryDir> FMailFolder;
};
