#pragma once
// The program's file dialog for choosing existing files and folders. Qt's
// own dialog decodes a name that is not valid UTF-8 lossily (U+FFFD) and
// then finds no such file; this one matches such a choice back to the name
// on disk and accepts it.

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

    // A folder picker of the same kind, run through ExecModal: it starts at
    // `start` when that is a folder; the chosen folder under its name on
    // disk, or "" when the user cancelled.
    static QString chooseFolder(QWidget *parent, const QString &caption, const QString &start);

public slots:
    void accept() override;
};
