#pragma once
// The page-setup dialog: the four margins in millimetres (to hundredths,
// as the user may type 12.7; they are kept as whole millimetres) and the
// orientation. The smallest margins are the printer's own.

#include "print_settings.h"
#include "zl_forms.h"

class QDoubleSpinBox;
class QLabel;
class QPrinter;
class QRadioButton;

class TwPageSetup : public TZevrinDialog
{
    Q_OBJECT
public:
    explicit TwPageSetup(QWidget *parent = nullptr);

    // Shows the settings and, when confirmed, puts the dialog's values into
    // them (margins truncated and bounded). True on OK.
    bool Execute(zv::TPrintSettings &settings, const QPrinter &printer);

    QDoubleSpinBox *edMarginTop = nullptr;
    QDoubleSpinBox *edMarginLeft = nullptr;
    QDoubleSpinBox *edMarginBottom = nullptr;
    QDoubleSpinBox *edMarginRight = nullptr;
    QRadioButton *rbPortrait = nullptr;
    QRadioButton *rbLandscape = nullptr;

private:
    QLabel *txHeadline = nullptr;
};
