#pragma once
// The whole program in one object: the highlighter registry, the main window
// and every command group attached to it. The program body and the tests
// build the same thing, so a command that works in a test works for the user.
//
// Invariants:
// - Members are built top to bottom and destroyed in reverse: the window
//   outlives every command group, the registry outlives the window.
// - After construction every action of the command table is either
//   available (a group connected it) or on the list of unbuilt actions.

#include "zp_dbasecmds.h"
#include "zp_dialogcmds.h"
#include "zp_exitsettings.h"
#include "zp_featuretabs.h"
#include "zp_filecmds.h"
#include "zp_hexcmds.h"
#include "zp_fmancmds.h"
#include "zp_main.h"
#include "zp_panelcmds.h"
#include "zp_printcmds.h"
#include "zp_projectcmds.h"
#include "zp_recovery.h"
#include "zp_scriptcmds.h"
#include "zp_searchcmds.h"
#include "zp_shortcutlist.h"
#include "zp_sidepanels.h"
#include "zp_syn.h"
#include "zp_textcmds.h"
#include "zp_viewcmds.h"

class TZevrinProgram
{
public:
    TZevrinProgram();
    ~TZevrinProgram();
    TZevrinProgram(const TZevrinProgram &) = delete;
    // The application's name and organisation, before the program is built.
    static void SetUpApplication();
    TZevrinProgram &operator=(const TZevrinProgram &) = delete;

    TwZevrinPadMain &Window() { return FWindow; }
    TFileCommands &Files() { return FFiles; }
    TFeatureTabs &FeatureTabs() { return FFeatureTabs; }
    TFileManagerCommands &FileManager() { return FFileManager; }
    TSearchCommands &Search() { return FSearch; }
    TTextCommands &Text() { return FText; }
    TDialogCommands &Dialogs() { return FDialogs; }
    TDBaseCommands &DBase() { return FDBase; }
    THexCommands &Hex() { return FHex; }
    TSidePanels &SidePanels() { return FSidePanels; }
    TPrintCommands &Print() { return FPrint; }
    TScriptCommands &Scripts() { return FScripts; }
    TProjectCommands &Projects() { return FProjects; }
    TRecoveryCommands &Recovery() { return FRecovery; }
    TViewCommands &View() { return FView; }
    TShortcutListCommand &ShortcutList() { return FShortcutList; }

private:
    bool initFilters();

    TdmEditModule FEditModule;
    TwZevrinPadMain FWindow;
    // Opened as the program goes; written once every command group is gone.
    TExitSettingsWrite FExitWrite;
    // The filters need the window's settings file and must exist before the
    // command groups fill their dialogs and selectors from them.
    bool FFiltersReady = initFilters();
    TFileCommands FFiles{FWindow};
    TFeatureTabs FFeatureTabs{FWindow, FFiles};
    TFileManagerCommands FFileManager{FWindow, FFiles, FFeatureTabs};
    TProjectCommands FProjects{FWindow, FFiles, FFileManager};
    TPanelCommands FPanels{FWindow};
    TSearchCommands FSearch{FWindow, FFiles};
    TTextCommands FText{FWindow, FFiles};
    TDialogCommands FDialogs{FWindow, FFiles, FEditModule};
    THexCommands FHex{FWindow, FFiles};
    TSidePanels FSidePanels{FWindow, FFiles};
    TDBaseCommands FDBase{FWindow, FFiles};
    TPrintCommands FPrint{FWindow, FFiles};
    TScriptCommands FScripts{FWindow, FFiles, FEditModule};
    TRecoveryCommands FRecovery{FWindow, FFiles};
    TViewCommands FView{FWindow, FFiles};
    TShortcutListCommand FShortcutList{FWindow, FFileManager};
};
