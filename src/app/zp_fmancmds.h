#pragma once
// The file manager pane, the file browser tabs and the favourite, file and
// tool pages of the left panel, attached to the main window: their commands,
// the favourites file, and the window-wide settings of the pane.
//
// Invariants:
// - The favourites file is read once at creation and written once at
//   destruction (and once more at creation after a tool import); a file that
//   could not be read is kept aside before it is written over.
// - The favourite and tool commands are available exactly as
//   FavouriteActionStates decides for the active page and its selection.
// - Editor/LastDir, LastFilter and FileManagerDivider are taken from the
//   pane at destruction, before the window writes its settings.

#include "zp_favpages.h"
#include "zp_favfiles.h"
#include "zp_fman.h"

#include <QObject>
#include <QPointer>

class QTabWidget;
class TFeatureTabs;
class TFileCommands;
class TFileManagerTabSheet;
class TwZevrinPadMain;

// The entries of the file manager's filter box from the highlighter registry.
QList<TFileFilterEntry> FileManagerFilters();

class TFileManagerCommands : public QObject
{
    Q_OBJECT
public:
    TFileManagerCommands(TwZevrinPadMain &window, TFileCommands &files, TFeatureTabs &featureTabs);
    ~TFileManagerCommands() override;

    TfrFileManager *Pane() const { return FPane; }
    TFavFiles &Favourites() { return FFavourites; }
    TFavouriteList *FolderList() const { return lbFavFolders; }
    TFavouriteList *FileList() const { return lbFavFiles; }
    TFavouriteList *ToolList() const { return lbTools; }
    QString FavouritesFileName() const;

    TFileManagerTabSheet *OpenFileBrowser(const QString &folder, int filterIndex);
    // Enables the commands of the active side-panel page.
    void UpdateFavouriteActions();

    // The folder dialog of the favourites; tests replace it. Returns false
    // when cancelled.
    std::function<bool(QString &title, QString &folder, int &filter)> editFolderFavourite;
    // The tool dialog; tests replace it.
    std::function<bool(TEditorTool &tool)> editTool;

private:
    void createPane();
    void createFavouritePages();
    void loadFavourites();
    void saveFavourites();
    void connectCommands();
    void connectFolderCommands();
    void connectFileCommands();
    void connectToolCommands();
    void followStartFolder(const QString &folder);
    void syncManager();
    void focusFileManager();
    int activePage() const;
    QStringList favouriteFolders() const;
    QString shortCutOwner(const QKeySequence &key) const;

    TwZevrinPadMain &FWindow;
    TFileCommands &FFiles;
    TFeatureTabs &FFeatureTabs;
    QList<TFileFilterEntry> FFilters;
    TFavFiles FFavourites;
    QPointer<TfrFileManager> FPane;
    QPointer<QTabWidget> pcFileManager;
    QPointer<TFavouriteList> lbFavFolders;
    QPointer<TFavouriteList> lbFavFiles;
    QPointer<TFavouriteList> lbTools;
    bool FKeepTreeAtStartFolder = false;
};
