#include "zp_program.h"

#include "zp_unbuilt.h"

TZevrinProgram::TZevrinProgram()
{
    MarkUnbuiltActions(FWindow);
}

TZevrinProgram::~TZevrinProgram()
{
    FExitWrite.begin(FWindow.IniFile());
}

bool TZevrinProgram::initFilters()
{
    FEditModule.setIniFile(&FWindow.IniFile());
    FEditModule.InitFilters();
    return true;
}
