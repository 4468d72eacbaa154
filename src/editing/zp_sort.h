#pragma once
// The options dialog of the line sort: order, case, and an optional column
// range that the lines are compared by.

#include "zl_forms.h"

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

class TwLineSort : public TZevrinDialog
{
    Q_OBJECT
public:
    explicit TwLineSort(QWidget *parent = nullptr);

    // Fills the controls from the arguments (the columns only when AColumn),
    // shows the form modally and, on "Ok", writes the controls back (the
    // columns only while "by columns" is ticked). False changes nothing.
    bool Execute(bool &ADescending, bool &AMatchCase, bool &AColumn, int &AStartCol, int &AEndCol);

    QLabel *txHeadline = nullptr;
    QRadioButton *rbAscending = nullptr;
    QRadioButton *rbDescending = nullptr;
    QCheckBox *cbMatchCase = nullptr;
    QCheckBox *cbColumn = nullptr;
    QSpinBox *edStartCol = nullptr;
    QSpinBox *edEndCol = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btCancel = nullptr;

private:
    void updateColumnEdits();
};
