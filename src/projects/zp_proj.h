#pragma once
// The dialog that creates and edits a project. It works on a copy of the
// project: "Abbrechen" (and the tool dialog inside it) leave the project as
// it was; "Ok" stores each changed value through the project's setters.

#include "zl_forms.h"
#include "zp_project.h"

#include <QKeySequence>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class TwProjectProperties : public TZevrinDialog
{
    Q_OBJECT
public:
    // filterNames: the file manager's filter box entries; openFilters: the
    // name filters of the main file's open dialog.
    TwProjectProperties(const QStringList &filterNames, const QStringList &openFilters,
                        const QKeySequence &compileShortCut, QWidget *parent = nullptr);

    bool ExecuteNew(TProject &project);
    bool ExecuteEdit(TProject &project);

    QLineEdit *edTitle = nullptr;
    QLineEdit *edMainFile = nullptr;
    QPushButton *btMainFile = nullptr;
    QLineEdit *edFolder = nullptr;
    QPushButton *btBrowse = nullptr;
    QComboBox *cbFilter = nullptr;
    QCheckBox *cbSpecialTool = nullptr;
    QPushButton *btCompiler = nullptr;
    QCheckBox *cbSaveDesktop = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btCancel = nullptr;

    // The project being edited (the copy), for tests.
    TProject &Working() { return FWorking; }

private:
    bool execute(TProject &project, bool newProject);
    void store(TProject &project) const;
    void chooseMainFile();
    void chooseFolder();
    void editTool();

    QStringList FOpenFilters;
    QKeySequence FCompileShortCut;
    TProject FWorking;
    QString FMainFileFolder;
};
