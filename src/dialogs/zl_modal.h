#pragma once
// Every modal dialog of the program runs through ExecModal. Tests and
// scripted runs install one answerer that receives each dialog, fully set
// up but not shown, and returns its modal result instead of a modal loop.

#include <QDialog>
#include <functional>

using DialogAnswerer = std::function<int(QDialog &dialog)>;

// An empty answerer shows dialogs normally.
void setDialogAnswerer(DialogAnswerer answerer);
bool hasDialogAnswerer();

// QDialog::exec(), or the answerer's result while one is installed.
int ExecModal(QDialog &dialog);
