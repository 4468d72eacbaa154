/*
 * Asks for the options of a line sort in a modal dialog. The constructor builds the controls once;
 * Execute copies the caller's values in, runs the form and copies the choices out, so the same
 * form can be shown repeatedly. The column fields follow the column box through updateColumnEdits,
 * which is connected to the box and also called directly where no signal can be relied on.
 */
#include "zp_sort.h"

#include "zl_modal.h"
#include "zp_sort_core.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QSpinBox *columnEdit(QWidget *parent, const char *name)
{
    auto *edit = new QSpinBox(parent);
    edit->setObjectName(QLatin1String(name));
    // The spin box clamps to this range, so the columns read from it lie between 1 and 1024.
    edit->setRange(zv::kSortColumnMin, zv::kSortColumnMax);
    edit->setValue(1);
    edit->setMinimumWidth(57);
    return edit;
}

} // namespace

TwLineSort::TwLineSort(QWidget *parent)
    : TZevrinDialog(parent)
{
    setObjectName(QStringLiteral("wLineSort"));
    setWindowTitle(QStringLiteral("Zeilenweise sortieren"));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->setSizeConstraint(QLayout::SetFixedSize);

    QFrame *band = zv::createHeadlineBand(
        this, txHeadline,
        QStringLiteral("Legen Sie die gewünschten Optionen fest um den Text zeilenweise zu sortieren:"));
    // Wrapping labels need a width to wrap at; the dialog's original width.
    txHeadline->setFixedWidth(278);
    outer->addWidget(band);
    outer->addWidget(zv::createSeparatorLine(this));

    auto *body = new QWidget(this);
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(12, 12, 12, 12);
    bodyLayout->setSpacing(10);

    auto *method = new QGroupBox(QStringLiteral("Methode"), body);
    auto *methodLayout = new QVBoxLayout(method);
    // Both radio buttons have the group box as parent, which makes them exclude each other without
    // a button group.
    rbAscending = new QRadioButton(QStringLiteral("Aufsteigend"), method);
    rbAscending->setObjectName(QStringLiteral("rbAscending"));
    rbAscending->setChecked(true);
    rbDescending = new QRadioButton(QStringLiteral("Absteigend"), method);
    rbDescending->setObjectName(QStringLiteral("rbDescending"));
    cbMatchCase = new QCheckBox(QStringLiteral("Groß-/Kleinschreibung beachten"), method);
    cbMatchCase->setObjectName(QStringLiteral("cbMatchCase"));
    methodLayout->addWidget(rbAscending);
    methodLayout->addWidget(rbDescending);
    methodLayout->addWidget(cbMatchCase);
    bodyLayout->addWidget(method);

    auto *columns = new QGroupBox(QStringLiteral("Spaltensortierung"), body);
    auto *columnsLayout = new QGridLayout(columns);
    cbColumn = new QCheckBox(QStringLiteral("Sortierung nach dem Inhalt bestimmter Spalten"), columns);
    cbColumn->setObjectName(QStringLiteral("cbColumn"));
    columnsLayout->addWidget(cbColumn, 0, 0, 1, 3);
    edStartCol = columnEdit(columns, "edStartCol");
    edEndCol = columnEdit(columns, "edEndCol");
    auto *fromLabel = new QLabel(QStringLiteral("von Spalte:"), columns);
    fromLabel->setBuddy(edStartCol);
    auto *toLabel = new QLabel(QStringLiteral("bis Spalte:"), columns);
    toLabel->setBuddy(edEndCol);
    columnsLayout->addWidget(fromLabel, 1, 0);
    columnsLayout->addWidget(edStartCol, 1, 1);
    columnsLayout->addWidget(toLabel, 2, 0);
    columnsLayout->addWidget(edEndCol, 2, 1);
    columnsLayout->setColumnStretch(2, 1);
    bodyLayout->addWidget(columns);
    outer->addWidget(body);

    auto *line2 = new QFrame(this);
    line2->setFrameShape(QFrame::HLine);
    line2->setFrameShadow(QFrame::Sunken);
    outer->addWidget(line2);
    outer->addWidget(zv::createOkCancelRow(this, btOk, btCancel));
    connect(cbColumn, &QCheckBox::toggled, this, &TwLineSort::updateColumnEdits);
    // The box starts unticked and has sent no signal yet, so the fields are disabled here.
    updateColumnEdits();
}

void TwLineSort::updateColumnEdits()
{
    edStartCol->setEnabled(cbColumn->isChecked());
    edEndCol->setEnabled(cbColumn->isChecked());
}

// The order of the two columns is not checked: 5 to 2 is returned as entered. SortKey then gives
// each line an empty key, and the stable sort leaves the lines as they were.
bool TwLineSort::Execute(bool &ADescending, bool &AMatchCase, bool &AColumn, int &AStartCol, int &AEndCol)
{
    (ADescending ? rbDescending : rbAscending)->setChecked(true);
    cbMatchCase->setChecked(AMatchCase);
    cbColumn->setChecked(AColumn);
    // Without column sorting the fields keep what they held, 1 and 1 on a new form. A value out of
    // range is clamped, so a start column of 0 shows as 1.
    if (AColumn) {
        edStartCol->setValue(AStartCol);
        edEndCol->setValue(AEndCol);
    }
    // setChecked signals just a change of state; this call sets the fields in either case.
    updateColumnEdits();
    const int result = ExecModal(*this);
    if (result != 1)
        return false;
    ADescending = rbDescending->isChecked();
    AMatchCase = cbMatchCase->isChecked();
    AColumn = cbColumn->isChecked();
    // With the box unticked the caller keeps its former columns, even if the fields were edited
    // before the tick was removed.
    if (AColumn) {
        AStartCol = edStartCol->value();
        AEndCol = edEndCol->value();
    }
    return true;
}
