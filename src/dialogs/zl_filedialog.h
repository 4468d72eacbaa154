#pragma once
// The program's file dialog for choosing existing files. Qt's own dialog
// decodes a file name that is not valid UTF-8 lossily (U+FFFD) and then
// finds no such file; this one matches such a choice back to the name on
// disk and accepts it.

#include <QFileDialog>

class TZvFileDialog : public QFileDialog
{
    Q_OBJECT
public:
    using QFileDialog::QFileDialog;

    // The chosen files under their names on disk (selectedFiles() holds
    // the lossy form of a name that is not UTF-8); a name chosen to save
    // under is given as it is.
    QStringList chosenFiles() const;

public slots:
    void accept() override;
};
