/*
 * Builds the dialog for a project's settings and moves values between its fields and a private
 * copy of the project. Both entry points run execute, which copies the project into FWorking,
 * fills the fields, shows the dialog and, on Ok, lets store compare each field with the copy
 * before the copy replaces the caller's project. The tool button edits the tool inside FWorking
 * directly, so its changes reach the caller only through that same Ok. Paths are shown with native
 * separators and converted back to forward slashes before they are compared or stored.
 */
#include "zp_proj.h"

#include "zl_filedialog.h"
#include "zl_modal.h"
#include "zp_tool.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The fields are created empty here; execute fills them for each run. The order of filterNames
// matters, because a project stores its filter as a position in this list.
TwProjectProperties::TwProjectProperties(const QStringList &filterNames, const QStringList &openFilters,
                                         const QKeySequence &compileShortCut, QWidget *parent)
    : TZevrinDialog(parent), FOpenFilters(openFilters), FCompileShortCut(compileShortCut)
{
    setObjectName(QStringLiteral("wProjectProperties"));
    setWindowTitle(QStringLiteral("Eigenschaften des Projektes"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // Ties the window to the layout's size hint, so the user cannot resize it.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    QLabel *headline = nullptr;
    outer->addWidget(zv::createHeadlineBand(this, headline, QStringLiteral("Bearbeiten Sie die Eigenschaften des Projektes:")));
    outer->addWidget(zv::createSeparatorLine(this));

    auto *body = new QWidget(this);
    auto *grid = new QGridLayout(body);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setHorizontalSpacing(10);
    int row = 0;
    // Adds one grid row and advances row, which is captured by reference. Without a button the
    // field spans columns 1 and 2, so its right edge lines up with the rows that have one.
    auto labelled = [&](const QString &caption, QWidget *field, QWidget *button) {
        auto *label = new QLabel(caption, body);
        // The buddy makes the caption's & letter move the focus to the field.
        label->setBuddy(field);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1, 1, button ? 1 : 2);
        if (button)
            grid->addWidget(button, row, 2);
        ++row;
    };
    edTitle = new QLineEdit(body);
    edTitle->setObjectName(QStringLiteral("edTitle"));
    labelled(QStringLiteral("&Bezeichnung:"), edTitle, nullptr);
    edMainFile = new QLineEdit(body);
    edMainFile->setObjectName(QStringLiteral("edMainFile"));
    edMainFile->setMinimumWidth(fontMetrics().averageCharWidth() * 50);
    btMainFile = new QPushButton(QStringLiteral("Auswählen..."), body);
    btMainFile->setObjectName(QStringLiteral("btMainFile"));
    labelled(QStringLiteral("&Projektdatei:"), edMainFile, btMainFile);
    edFolder = new QLineEdit(body);
    edFolder->setObjectName(QStringLiteral("edFolder"));
    btBrowse = new QPushButton(QStringLiteral("Auswählen..."), body);
    btBrowse->setObjectName(QStringLiteral("btBrowse"));
    labelled(QStringLiteral("&Verzeichnis:"), edFolder, btBrowse);
    cbFilter = new QComboBox(body);
    cbFilter->setObjectName(QStringLiteral("cbFilter"));
    cbFilter->addItems(filterNames);
    labelled(QStringLiteral("Datei&filter:"), cbFilter, nullptr);
    cbSpecialTool = new QCheckBox(QStringLiteral("Speziellen &Compiler/Werkzeug verwenden:"), body);
    cbSpecialTool->setObjectName(QStringLiteral("cbSpecialTool"));
    btCompiler = new QPushButton(QStringLiteral("Bearbeiten..."), body);
    btCompiler->setObjectName(QStringLiteral("btCompiler"));
    grid->addWidget(cbSpecialTool, row, 0, 1, 2);
    grid->addWidget(btCompiler, row++, 2);
    grid->addWidget(new QLabel(QStringLiteral("Optionen:"), body), row, 0);
    cbSaveDesktop = new QCheckBox(QStringLiteral("Desktop speichern"), body);
    cbSaveDesktop->setObjectName(QStringLiteral("cbSaveDesktop"));
    grid->addWidget(cbSaveDesktop, row++, 1, 1, 2);
    // Push buttons in a QDialog are auto-default, so without this Enter in a text field could
    // press one of these instead of Ok.
    for (QPushButton *b : {btMainFile, btBrowse, btCompiler})
        b->setAutoDefault(false);
    outer->addWidget(body);

    outer->addWidget(zv::createSeparatorLine(this));
    outer->addWidget(zv::createOkCancelRow(this, btOk, btCancel));
    connect(cbSpecialTool, &QCheckBox::toggled, btCompiler, &QPushButton::setEnabled);
    connect(btMainFile, &QPushButton::clicked, this, &TwProjectProperties::chooseMainFile);
    connect(btBrowse, &QPushButton::clicked, this, &TwProjectProperties::chooseFolder);
    connect(btCompiler, &QPushButton::clicked, this, &TwProjectProperties::editTool);
}

bool TwProjectProperties::ExecuteNew(TProject &project)
{
    return execute(project, true);
}

bool TwProjectProperties::ExecuteEdit(TProject &project)
{
    return execute(project, false);
}

// For a new project the title and main file shown come from a default TProject, while folder,
// filter and the two flags still come from the project passed in.
bool TwProjectProperties::execute(TProject &project, bool newProject)
{
    FWorking = project;
    const TProject fresh;
    edTitle->setText(newProject ? fresh.Title() : project.Title());
    edMainFile->setText(QDir::toNativeSeparators(newProject ? fresh.MainFile() : project.MainFile()));
    edFolder->setText(QDir::toNativeSeparators(project.Folder()));
    // A stored index outside the list shows the first entry. With 3 entries and a stored 7 the box
    // shows 0, and Ok then stores 0 and marks the project modified.
    cbFilter->setCurrentIndex(project.FilterIndex >= 0 && project.FilterIndex < cbFilter->count() ? project.FilterIndex
                                                                                                    : 0);
    cbSpecialTool->setChecked(project.SpecialTool);
    // toggled fires only when the state changes. An unchecked box that is set to false again sends
    // nothing, so the button has to be set here as well.
    btCompiler->setEnabled(project.SpecialTool);
    cbSaveDesktop->setChecked(project.SaveDesktop);
    // Start folder for chooseMainFile when its field is empty: the folder of the project file, or
    // none for a new project.
    FMainFileFolder = newProject ? QString() : FolderOf(project.Filename);
    if (ExecModal(*this) != 1)
        return false;
    store(FWorking);
    // Leaves FWorking moved from, which is fine because the next execute assigns it again first.
    project = std::move(FWorking);
    return true;
}

// SetTitle marks the project modified itself; SetMainFile, SetFolder and the plain fields do not,
// so each of those branches sets the flag.
void TwProjectProperties::store(TProject &project) const
{
    if (edTitle->text() != project.Title())
        project.SetTitle(edTitle->text());
    const QString mainFile = QDir::fromNativeSeparators(edMainFile->text());
    if (mainFile != project.MainFile()) {
        // Must come before the folder. With an empty folder and the new main file "/src/a.pas"
        // this sets the folder to "/src"; the empty folder field then differs, and SetFolder
        // derives "/src" once more.
        project.SetMainFile(mainFile);
        project.Modified = true;
    }
    const QString folder = QDir::fromNativeSeparators(edFolder->text());
    if (folder != project.Folder()) {
        project.SetFolder(folder);
        project.Modified = true;
    }
    // The index is -1 when the box has no entries; the stored index is then kept.
    if (cbFilter->currentIndex() >= 0 && cbFilter->currentIndex() != project.FilterIndex) {
        project.FilterIndex = cbFilter->currentIndex();
        project.Modified = true;
    }
    if (cbSpecialTool->isChecked() != project.SpecialTool) {
        project.SpecialTool = cbSpecialTool->isChecked();
        project.Modified = true;
    }
    if (cbSaveDesktop->isChecked() != project.SaveDesktop) {
        project.SaveDesktop = cbSaveDesktop->isChecked();
        project.Modified = true;
    }
}

void TwProjectProperties::chooseMainFile()
{
    TZvFileDialog dialog(this, QString());
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(FOpenFilters);
    const QString typed = QDir::fromNativeSeparators(edMainFile->text());
    // A typed name takes precedence over the project file's folder as the starting point.
    if (!typed.isEmpty())
        dialog.selectFile(typed);
    else if (!FMainFileFolder.isEmpty())
        dialog.setDirectory(FMainFileFolder);
    if (ExecModal(dialog) != QDialog::Accepted || dialog.chosenFiles().isEmpty())
        return;
    edMainFile->setText(QDir::toNativeSeparators(dialog.chosenFiles().constFirst()));
}

void TwProjectProperties::chooseFolder()
{
    const QString chosen = TZvFileDialog::chooseFolder(this, QString(), QDir::fromNativeSeparators(edFolder->text()));
    // An empty result leaves the field as it was.
    if (!chosen.isEmpty())
        edFolder->setText(QDir::toNativeSeparators(chosen));
}

void TwProjectProperties::editTool()
{
    // Tool() adds a tool to the copy if it has none. Ok in the tool dialog returns true whether or
    // not a value changed, so it marks the copy modified either way.
    if (EditProjectTool(this, FWorking.Tool(), FCompileShortCut))
        FWorking.Modified = true;
}
