#pragma once
// "Tastenkürzel" in the Help menu: gathers every command of the window with
// the keys bound to it right now (menus in menu order, then the toolbars'
// and panels' own commands, the tools' user-chosen keys, the keys the
// document views handle themselves and the editor component's key map) and
// shows them in TwShortcutList.

#include "zp_shortcuts.h"

#include <QObject>

class TFileManagerCommands;
class TwZevrinPadMain;

// The window's commands: every action of the window once, under the menu
// path that shows it, else the toolbar, else its category.
QList<TShortcutEntry> WindowShortcuts(const TwZevrinPadMain &window);
// The keys the document views and the editor component handle themselves.
QList<TShortcutEntry> DocumentShortcuts();

class TShortcutListCommand : public QObject
{
    Q_OBJECT
public:
    TShortcutListCommand(TwZevrinPadMain &window, TFileManagerCommands &fileManager);
    ~TShortcutListCommand() override;

    // Everything the list shows, in its order.
    QList<TShortcutEntry> Entries() const;
    void ShowShortcutList();

private:
    TwZevrinPadMain &FWindow;
    TFileManagerCommands &FFileManager;
};
