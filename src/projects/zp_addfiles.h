#pragma once
// TwAddProjectFiles: the open dialog of "Dateien hinzufügen". Qt's dialog
// refuses a name holding "*" or "?", so a pattern has a way in of its own:
// the field "Muster:" with the button "Nach Muster hinzufügen…" beneath the
// file list. Names and patterns typed there follow a tool command line's
// word rules (blanks separate, quotes group); a relative one lies in the
// folder the dialog shows.

#include "zl_filedialog.h"

class QLineEdit;
class QPushButton;

class TwAddProjectFiles : public TZvFileDialog
{
    Q_OBJECT
public:
    TwAddProjectFiles(QWidget *parent, const QString &folder);

    // The chosen files, or the typed patterns and names as full paths when
    // the dialog was closed through "Nach Muster hinzufügen…".
    QStringList namesToAdd() const;
    bool addedByPattern() const { return FByPattern; }

    QLineEdit *edPattern = nullptr;
    QPushButton *btAddPattern = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addByPattern();

    bool FByPattern = false;
};
