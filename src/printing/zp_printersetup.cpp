/*
 * Lets the user choose printer, paper and orientation and applies them directly to a QPrinter. The
 * constructor fills the lists once, with the PDF entry always last in cbPrinter; Execute relies on
 * that position both to preselect PDF and to recognise it afterwards. The printer is only changed
 * after the dialog was confirmed.
 */
#include "zp_printersetup.h"

#include "dialog_parts.h"
#include "zl_modal.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace zv;

namespace {
// The PDF file stands for "no printer": the print dialog then asks for a file name.
const QString kPdfEntry = QStringLiteral("PDF-Datei");

// The order is that of the combo box; the first paper, A4, is the one selected when the printer's
// paper is not listed.
const QPageSize::PageSizeId kPapers[] = {QPageSize::A4, QPageSize::A3, QPageSize::A5, QPageSize::Letter,
                                         QPageSize::Legal};
} // namespace

TwPrinterSetup::TwPrinterSetup(QWidget *parent)
    : TZevrinDialog(parent)
{
    setObjectName(QStringLiteral("dPrinterSetup"));
    setWindowTitle(QStringLiteral("Drucker einrichten"));
    QVBoxLayout *body = beginPrintDialog(*this, txHeadline,
                                         QStringLiteral("Wählen Sie den Drucker, das Papier und die Ausrichtung:"));
    auto *form = new QFormLayout;
    cbPrinter = new QComboBox(this);
    cbPrinter->setObjectName(QStringLiteral("cbPrinter"));
    // Read once here, so printers installed while the dialog object exists do not appear.
    cbPrinter->addItems(QPrinterInfo::availablePrinterNames());
    cbPrinter->addItem(kPdfEntry);
    form->addRow(QStringLiteral("&Drucker:"), cbPrinter);
    cbPaper = new QComboBox(this);
    cbPaper->setObjectName(QStringLiteral("cbPaper"));
    // The size id travels as item data, so finding and applying a paper does not depend on its
    // displayed name.
    for (QPageSize::PageSizeId id : kPapers)
        cbPaper->addItem(QPageSize::name(id), int(id));
    form->addRow(QStringLiteral("&Papier:"), cbPaper);
    body->addLayout(form);

    auto *orientation = new QGroupBox(QStringLiteral("Ausrichtung"), this);
    auto *row = new QHBoxLayout(orientation);
    rbPortrait = new QRadioButton(QStringLiteral("&Hochformat"), orientation);
    rbPortrait->setObjectName(QStringLiteral("rbPortrait"));
    rbLandscape = new QRadioButton(QStringLiteral("&Querformat"), orientation);
    rbLandscape->setObjectName(QStringLiteral("rbLandscape"));
    row->addWidget(rbPortrait);
    row->addWidget(rbLandscape);
    body->addWidget(orientation);
    addDialogButtons(*this);
}

bool TwPrinterSetup::Execute(QPrinter &printer)
{
    // A printer object without a name has no device to show, so it counts as PDF.
    const bool toPdf = printer.outputFormat() == QPrinter::PdfFormat || printer.printerName().isEmpty();
    // findText gives -1 for a printer that is not in the list, which leads to the PDF entry just
    // as toPdf does. With two printers the list has three entries and PDF is index 2.
    const int printerIndex = toPdf ? -1 : cbPrinter->findText(printer.printerName());
    cbPrinter->setCurrentIndex(printerIndex >= 0 ? printerIndex : cbPrinter->count() - 1);
    // findData gives -1 for a paper that is not offered, and index 0 takes its place.
    const int paperIndex = cbPaper->findData(int(printer.pageLayout().pageSize().id()));
    cbPaper->setCurrentIndex(paperIndex >= 0 ? paperIndex : 0);
    (printer.pageLayout().orientation() == QPageLayout::Landscape ? rbLandscape : rbPortrait)->setChecked(true);
    if (ExecModal(*this) != 1)
        return false;
    // Both text and position are tested: a real printer that bears the same name as the PDF entry
    // stands earlier in the list and is still used as a printer.
    if (cbPrinter->currentText() == kPdfEntry && cbPrinter->currentIndex() == cbPrinter->count() - 1) {
        printer.setOutputFormat(QPrinter::PdfFormat);
    } else {
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(cbPrinter->currentText());
    }
    // Set after the output is chosen, so paper and orientation apply to that output.
    printer.setPageSize(QPageSize(QPageSize::PageSizeId(cbPaper->currentData().toInt())));
    printer.setPageOrientation(rbLandscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
    return true;
}
