#pragma once
// The printer-setup dialog: which printer, which paper, which orientation.
// Nothing is stored; the page setup writes the orientation later.

#include "zl_forms.h"

class QComboBox;
class QLabel;
class QPrinter;
class QRadioButton;

class TwPrinterSetup : public TZevrinDialog
{
    Q_OBJECT
public:
    explicit TwPrinterSetup(QWidget *parent = nullptr);

    // Shows the printer's current choice; on OK applies the dialog's.
    bool Execute(QPrinter &printer);

    QComboBox *cbPrinter = nullptr;
    QComboBox *cbPaper = nullptr;
    QRadioButton *rbPortrait = nullptr;
    QRadioButton *rbLandscape = nullptr;

private:
    QLabel *txHeadline = nullptr;
};
