/*
 * Builds the common frame of the print dialogs as a vertical outer layout. beginPrintDialog must
 * run first, because addDialogButtons appends to the layout it installs.
 */
#include "dialog_parts.h"

#include "zl_forms.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv {

QVBoxLayout *beginPrintDialog(QDialog &dialog, QLabel *&headline, const QString &text)
{
    auto *outer = new QVBoxLayout(&dialog);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The dialog takes the size of its contents and the user cannot resize it.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    QFrame *band = createHeadlineBand(&dialog, headline, text);
    headline->setFixedWidth(300);
    outer->addWidget(band);
    outer->addWidget(createSeparatorLine(&dialog));
    auto *body = new QWidget(&dialog);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    outer->addWidget(body);
    return layout;
}

void addDialogButtons(QDialog &dialog)
{
    QPushButton *ok = nullptr;
    QPushButton *cancel = nullptr;
    // The cast relies on the QVBoxLayout from beginPrintDialog; the row lands below the body,
    // outside its margins.
    static_cast<QVBoxLayout *>(dialog.layout())
        ->addWidget(createOkCancelRow(&dialog, ok, cancel, true, QMargins(12, 0, 12, 12)));
}

} // namespace zv
