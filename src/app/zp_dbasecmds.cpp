/*
 * Opens tables in tabs of their own and ties the shared OEM action to the active one. The
 * constructor hands the file commands a callback for opening. The action's check mark follows the
 * active table tab, whether the action toggles its OEM mode or the sheet's signal reports a
 * change.
 */
#include "zp_dbasecmds.h"

#include "zp_dbase.h"
#include "zp_filecmds.h"
#include "zp_main.h"

#include <QAction>
#include <QFileInfo>

TDBaseCommands::TDBaseCommands(TwZevrinPadMain &window, TFileCommands &files)
    : QObject(&window)
    , FWindow(window)
    , FFiles(files)
{
    FFiles.OpenDBaseTab = [this](const QString &fileName) { OpenDBaseTab(fileName); };
    // The file commands flip the OEM mode of text and compare tabs on the
    // same action; this one acts only when a dBase tab is active.
    if (QAction *oem = window.Action(QStringLiteral("acFormatOem"))) {
        connect(oem, &QAction::triggered, this, [this] {
            if (TdBaseTabSheet *sheet = currentDBaseSheet()) {
                sheet->setOem(!sheet->Oem());
                showOemState(sheet, sheet->Oem());
                FWindow.UpdateItems();
            }
        });
    }
}

TDBaseCommands::~TDBaseCommands()
{
    // The callback captures this object, so it must not outlive it.
    FFiles.OpenDBaseTab = {};
}

TdBaseTabSheet *TDBaseCommands::currentDBaseSheet() const
{
    // Null when the active sheet is of another kind, which callers use as their test.
    return qobject_cast<TdBaseTabSheet *>(FFiles.CurrentSheet());
}

void TDBaseCommands::showOemState(TdBaseTabSheet *sheet, bool oem)
{
    // A sheet in the background must not change the check mark.
    if (sheet != currentDBaseSheet())
        return;
    if (QAction *action = FWindow.Action(QStringLiteral("acFormatOem")))
        action->setChecked(oem);
}

TdBaseTabSheet *TDBaseCommands::OpenDBaseTab(const QString &fileName)
{
    auto *sheet = new TdBaseTabSheet(QFileInfo(fileName).fileName());
    connect(sheet, &TdBaseTabSheet::oemStateChanged, this, [this, sheet](bool oem) { showOemState(sheet, oem); });
    if (!fileName.isEmpty())
        sheet->OpenFile(fileName);
    FFiles.InsertSheet(sheet);
    if (FWindow.isVisible())
        sheet->setFocus();
    return sheet;
}
