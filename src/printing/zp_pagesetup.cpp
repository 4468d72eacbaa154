/*
 * Lets the user edit margins and orientation of a TPrintSettings. The constructor builds the
 * fields without ranges or values, because these depend on the printer; Execute fills them in for
 * each call, runs the dialog and writes back only after confirmation. The widgets belong to their
 * Qt parents, and the member pointers merely refer to them.
 */
#include "zp_pagesetup.h"

#include "dialog_parts.h"
#include "zl_modal.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinter>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace zv;

TwPageSetup::TwPageSetup(QWidget *parent)
    : TZevrinDialog(parent)
{
    setObjectName(QStringLiteral("dPageSetup"));
    setWindowTitle(QStringLiteral("Seite einrichten"));
    QVBoxLayout *body = beginPrintDialog(*this, txHeadline,
                                         QStringLiteral("Legen Sie die Seitenränder und die Ausrichtung für den Druck fest:"));

    auto *margins = new QGroupBox(QStringLiteral("Ränder (Millimeter)"), this);
    auto *grid = new QGridLayout(margins);
    // box is a reference to the member pointer, so the new spin box is stored in the dialog. Each
    // margin takes two grid columns, label then field, which is why the callers pass 0 and 2. The
    // buddy lets the label's & shortcut focus the field.
    auto addMargin = [&](QDoubleSpinBox *&box, const char *name, const QString &caption, int row, int column) {
        box = new QDoubleSpinBox(margins);
        box->setObjectName(QLatin1String(name));
        box->setDecimals(2);
        box->setSingleStep(1.0);
        auto *label = new QLabel(caption, margins);
        label->setBuddy(box);
        grid->addWidget(label, row, column);
        grid->addWidget(box, row, column + 1);
    };
    addMargin(edMarginLeft, "edMarginLeft", QStringLiteral("&Links:"), 0, 0);
    addMargin(edMarginRight, "edMarginRight", QStringLiteral("&Rechts:"), 0, 2);
    addMargin(edMarginTop, "edMarginTop", QStringLiteral("&Oben:"), 1, 0);
    addMargin(edMarginBottom, "edMarginBottom", QStringLiteral("&Unten:"), 1, 2);
    body->addWidget(margins);

    auto *orientation = new QGroupBox(QStringLiteral("Ausrichtung"), this);
    auto *row = new QHBoxLayout(orientation);
    // Radio buttons with the same parent exclude each other, so reading one of them later is
    // enough.
    rbPortrait = new QRadioButton(QStringLiteral("&Hochformat"), orientation);
    rbPortrait->setObjectName(QStringLiteral("rbPortrait"));
    rbLandscape = new QRadioButton(QStringLiteral("&Querformat"), orientation);
    rbLandscape->setObjectName(QStringLiteral("rbLandscape"));
    row->addWidget(rbPortrait);
    row->addWidget(rbLandscape);
    body->addWidget(orientation);
    addDialogButtons(*this);
}

bool TwPageSetup::Execute(TPrintSettings &settings, const QPrinter &printer)
{
    const QMarginsF minimum = printer.pageLayout().minimumMargins();
    // A point is 25.4 / 72 mm, so a minimum of 18 points becomes 6.35 mm.
    const double toMm = printer.pageLayout().units() == QPageLayout::Millimeter ? 1.0 : 25.4 / 72.0;
    auto prepare = [&](QDoubleSpinBox *box, double least, int value) {
        // The range must come before the value, since the spin box clamps to the range in force: a
        // stored 5 with a minimum of 6.35 shows as 6.35.
        box->setRange(least * toMm, TPrintSettings::kMaxMarginMm);
        box->setValue(value);
    };
    prepare(edMarginLeft, minimum.left(), settings.marginLeft);
    prepare(edMarginRight, minimum.right(), settings.marginRight);
    prepare(edMarginTop, minimum.top(), settings.marginTop);
    prepare(edMarginBottom, minimum.bottom(), settings.marginBottom);
    (settings.landscape ? rbLandscape : rbPortrait)->setChecked(true);
    // Leaving here keeps the caller's settings untouched.
    if (ExecModal(*this) != 1)
        return false;
    // The settings hold whole millimetres, so a typed 12.7 is stored as 12.
    settings.marginLeft = boundedMarginMm(edMarginLeft->value());
    settings.marginRight = boundedMarginMm(edMarginRight->value());
    settings.marginTop = boundedMarginMm(edMarginTop->value());
    settings.marginBottom = boundedMarginMm(edMarginBottom->value());
    settings.landscape = rbLandscape->isChecked();
    return true;
}
