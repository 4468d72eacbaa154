#pragma once
// The frame shared by the print dialogs: headline band, separator, a body
// with margins, and the Ok/Abbrechen row that ends the dialog with 1 or 2.

#include <QString>

class QDialog;
class QLabel;
class QVBoxLayout;

namespace zv {

// Builds the band and separator into dialog's outer layout and returns the
// body layout to fill; addDialogButtons closes the frame.
QVBoxLayout *beginPrintDialog(QDialog &dialog, QLabel *&headline, const QString &text);
void addDialogButtons(QDialog &dialog);

} // namespace zv
