#include "zp_program.h"

#include "zp_unbuilt.h"

TZevrinProgram::TZevrinProgram()
{
    FFeatureTabs.simpleSearch = [this](const QString &findText, zv::TSearchOptions options) {
        FSearch.SimpleSearch(findText, options);
    };
    MarkUnbuiltActions(FWindow);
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
