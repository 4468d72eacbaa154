#pragma once
// The context menu of the tab strip `pcEditor`: close, close the others,
// close all, save, copy the path, show the folder in the file manager pane,
// each acting on the tab that was clicked, which need not be the active one.

#include <QObject>
#include <QPointer>

class QAction;
class QMenu;
class QPoint;
class TzvDocumentTabs;
class TFileCommands;
class TzvTabSheet;

class TTabMenu : public QObject
{
    Q_OBJECT
public:
    TTabMenu(TFileCommands &files, TzvDocumentTabs &tabs);

    // The menu set up for the tab at that index (its entries enabled as they
    // apply to it); none for an index that is no tab.
    QMenu *MenuFor(int index);

private:
    void popup(const QPoint &pos);
    // Makes the clicked tab the active one, for the commands that act on
    // the active tab and ask about it; false when it is gone.
    bool activateClicked();
    QString clickedFileName() const;

    TFileCommands &FFiles;
    TzvDocumentTabs &FTabs;
    QMenu *FMenu = nullptr;
    QPointer<TzvTabSheet> FClicked;
    QAction *FClose = nullptr;
    QAction *FCloseOthers = nullptr;
    QAction *FCloseAll = nullptr;
    QAction *FSave = nullptr;
    QAction *FCopyPath = nullptr;
    QAction *FShowFolder = nullptr;
};
