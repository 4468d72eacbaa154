#include "zp_program.h"

#include "zp_unbuilt.h"

#include <QApplication>

void TZevrinProgram::SetUpApplication()
{
    QApplication::setApplicationName(QStringLiteral("zevrinPad3"));
    QApplication::setOrganizationName(QStringLiteral("zevrin"));
    // No display name: Qt would append it to every window's title, and
    // every window has the title it is given.
}

TZevrinProgram::TZevrinProgram()
{
    FFeatureTabs.simpleSearch = [this](const QString &findText, zv::TSearchOptions options) {
        FSearch.SimpleSearch(findText, options);
    };
    MarkUnbuiltActions(FWindow);
    QObject::connect(&FDialogs, &TDialogCommands::optionsApplied, &FProjects,
                     [this] { FProjects.UpdateMessagesFont(); });
}

TZevrinProgram::~TZevrinProgram()
{
    FFeatureTabs.simpleSearch = nullptr; // the search commands go first
    FExitWrite.begin(FWindow.IniFile());
}

bool TZevrinProgram::initFilters()
{
    FEditModule.setIniFile(&FWindow.IniFile());
    FEditModule.InitFilters();
    return true;
}
