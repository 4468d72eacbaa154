#pragma once
// The dialog that edits a folder favourite: title, folder and file filter.
//
// Invariant: "Ok" closes only with a title and folder the favourites file
// can hold (no "|", no line break); otherwise the dialog names the problem
// and stays open.

#include "zl_forms.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TwFavFolderEdit : public TZevrinDialog
{
    Q_OBJECT
public:
    TwFavFolderEdit(const QStringList &filterNames, QWidget *parent = nullptr);

    void LoadValues(const QString &title, const QString &folder, int filter);
    // Empty when the values can be stored; else the German reason.
    QString Problem() const;
    // Takes "Ok" as pressed: false (and the reason shown) when refused.
    bool Confirm();
    bool Execute(QString &title, QString &folder, int &filter);

    QLineEdit *edTitle = nullptr;
    QLineEdit *edFolder = nullptr;
    QComboBox *cbFilter = nullptr;
    QPushButton *btSelect = nullptr;
    QLabel *txProblem = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btCancel = nullptr;

    // The folder picker; tests replace it. Gets the start folder.
    std::function<QString(const QString &start)> pickFolder;
};
