/*
 * Ties the file manager pane, the three favourites pages and the file manager tabs to the actions
 * of the main window. Construction builds the pane and the pages first, then fills the lists from
 * the favourites file, connects the commands and sets their enabled states. Folder and file
 * favourites live in their list widgets while the program runs and are copied back for saving,
 * whereas tools live in FFavourites.Tools and their widget shows only titles. Callbacks placed in
 * the window, the file commands and the feature tabs lead back into this object. The filter
 * numbers passed around here are positions in the one filter list, FFilters.
 */
#include "zp_fmancmds.h"

#include "highlighter.h"
#include "settings_bounds.h"
#include "zl_ini.h"
#include "zl_modal.h"
#include "zl_msgbx.h"
#include "zp_favpages.h"
#include "zp_featuretabs.h"
#include "zp_filecmds.h"
#include "zp_fman.h"
#include "zp_foldr.h"
#include "zp_main.h"
#include "zp_syn.h"
#include "zp_tool.h"

#include <QAbstractItemView>
#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
const QString kOptions = QStringLiteral("Options");

// The last folder name of a path, used as a suggested title. cleanPath drops a trailing slash
// first, as fileName() would otherwise be empty: "/data/src/" gives "src". A root such as "/" has
// no last name and comes back unchanged.
QString lastPathElement(const QString &folder)
{
    const QString name = QFileInfo(QDir::cleanPath(folder)).fileName();
    return name.isEmpty() ? folder : name;
}
} // namespace

// Builds the filter list shared by the pane, the browser tabs and the favourites dialog.
// Favourites store a position in this list, so its order matters to saved entries.
QList<TFileFilterEntry> FileManagerFilters()
{
    QList<TFileFilterEntry> filters;
    if (dmEditModule) {
        for (const auto &[name, index] : dmEditModule->AssignFileFilters()) {
            TFileFilterEntry entry{name, index, QString()};
            // A filter without a highlighter stays in the list with empty masks, so the positions
            // of the later ones do not shift.
            if (const THighlighter *h = dmEditModule->GetHighlighter(index)) {
                const QString filter = h->filter();
                const qsizetype bar = filter.indexOf(QLatin1Char('|'));
                // Only the part after the first bar is kept: "C++ (*.cpp,*.h)|*.cpp;*.h" gives
                // "*.cpp;*.h". Without a bar the masks stay empty.
                entry.masks = bar >= 0 ? filter.mid(bar + 1) : QString();
            }
            filters.append(entry);
        }
    }
    // The list is never returned empty: without the edit module, or when it delivers nothing, one
    // entry for all files takes its place at position 0.
    if (filters.isEmpty())
        filters.append({QStringLiteral("Alle Dateien (*.*)"), 0, QStringLiteral("*.*")});
    return filters;
}

// The window is the QObject parent and so owns this object. FFilters is filled before the body
// runs because createPane() already hands it to the pane. The order of the calls matters:
// loadFavourites() writes into the lists made by createFavouritePages(), and the first
// UpdateFavouriteActions() comes after everything is connected.
TFileManagerCommands::TFileManagerCommands(TwZevrinPadMain &window, TFileCommands &files, TFeatureTabs &featureTabs)
    : QObject(&window)
    , FWindow(window)
    , FFiles(files)
    , FFeatureTabs(featureTabs)
    , FFilters(FileManagerFilters())
{
    // May be null; activePage() then reports page 0, which counts as having no selected favourite.
    pcFileManager = window.findChild<QTabWidget *>(QStringLiteral("pcFileManager"));
    // The three references carry the suggested values in and the edited ones out. The callers
    // store them only after a true result, so a cancelled dialog changes nothing. The names are
    // listed in the order of FFilters, which makes the filter number a position in that list.
    editFolderFavourite = [this](QString &title, QString &folder, int &filter) {
        QStringList names;
        for (const TFileFilterEntry &entry : FFilters)
            names.append(entry.name);
        TwFavFolderEdit dialog(names, &FWindow);
        return dialog.Execute(title, folder, filter);
    };
    // The dialog gets shortCutOwner() as a callback, so it can ask which action already uses a
    // key.
    editTool = [this](TEditorTool &tool) {
        return EditGlobalTool(&FWindow, tool, [this](const QKeySequence &key) { return shortCutOwner(key); });
    };
    createPane();
    createFavouritePages();
    loadFavourites();
    connectCommands();
    UpdateFavouriteActions();
}

// Saves the favourites and the state of the pane, and takes back callbacks that capture this
// object and would otherwise point to a destroyed one.
TFileManagerCommands::~TFileManagerCommands()
{
    FFiles.ShowInFileManager = {};
    saveFavourites();
    if (FPane) {
        // Each setting is written only if the pane has a usable value. An empty path, a filter
        // index of -1 or a tree height of 0 leaves the earlier setting in place.
        if (const QString folder = FPane->Path(); !folder.isEmpty())
            FWindow.SetLastDir(folder);
        if (FPane->FilterIndex() >= 0)
            FWindow.SetLastFilter(FPane->FilterIndex());
        if (FPane->TreeHeight() > 0)
            FWindow.SetFileManagerDivider(FPane->TreeHeight());
    }
    FFeatureTabs.fileManagerFolder = nullptr;
    FFeatureTabs.favouriteFolders = nullptr;
    FWindow.StartFolderHandler = nullptr;
}

QString TFileManagerCommands::FavouritesFileName() const
{
    return FWindow.IniFile().FavouritesFileName();
}

// Builds the docked pane, restores its divider, filter and folder from the window's settings, and
// then connects it with the file commands and the feature tabs.
void TFileManagerCommands::createPane()
{
    QWidget *page = FWindow.Page(QStringLiteral("tsFileManager"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    FPane = new TfrFileManager(TFileManagerMode::Pane, FFilters, page);
    layout->addWidget(FPane);
    FPane->AddToolbarActions({FWindow.Action(QStringLiteral("acViewRefresh")),
                              FWindow.Action(QStringLiteral("acViewSyncManager"))});
    FPane->SetTreeHeight(FWindow.FileManagerDivider());
    // The filter box starts at the open dialog's filter, the tree at its folder.
    FPane->SetFilterIndex(FWindow.LastFilter());
    // When the last folder cannot be shown, for example because it was deleted, the pane starts in
    // the home folder.
    if (!FPane->BrowseTo(FWindow.LastDir(), true))
        FPane->BrowseTo(QDir::homePath(), true);

    connect(FPane, &TfrFileManager::openFileRequested, this,
            [this](const QString &path, bool hex) { FFiles.LoadFile(path, hex); });
    // The text tab's focus proxy is its visible editor: the text or the hex view.
    connect(FPane, &TfrFileManager::filterChanged, this, [this] {
        // Only a text tab takes the focus back after a filter change; with any other kind of tab,
        // or none, the focus stays where it is.
        if (TzvTabSheet *sheet = FFiles.CurrentSheet(); sheet && sheet->SheetType() == tstEdit)
            sheet->setFocus();
    });
    // The pane follows every file opened through LoadFile, including those opened from the pane
    // itself.
    connect(&FFiles, &TFileCommands::fileLoaded, this, [this](const QString &fileName) {
        if (FPane)
            FPane->BrowseTo(QFileInfo(fileName).absolutePath());
    });
    FWindow.StartFolderHandler = [this](const QString &folder) { followStartFolder(folder); };
    // These callbacks read the pane at the time of the call, so they give its current folder and
    // filter, or an empty path and 0 when there is no pane.
    FFeatureTabs.fileManagerFolder = [this] { return FPane ? FPane->Path() : QString(); };
    FFeatureTabs.fileManagerFilter = [this] { return FPane ? FPane->FilterIndex() : 0; };
    FFeatureTabs.favouriteFolders = [this] { return favouriteFolders(); };
}

// Moves the tree to a new start folder. An empty folder is ignored, and so is any change while
// FKeepTreeAtStartFolder is set, which acFavFoldersOpen does for its temporary switch.
void TFileManagerCommands::followStartFolder(const QString &folder)
{
    if (FPane && !FKeepTreeAtStartFolder && !folder.isEmpty())
        FPane->BrowseTo(folder, true);
}

// Creates the three lists and places each on its page with its actions. The commands themselves
// are connected later, in connectCommands().
void TFileManagerCommands::createFavouritePages()
{
    auto a = [this](const char *name) { return FWindow.Action(QLatin1String(name)); };
    lbFavFolders = new TFavouriteList(TFavouriteList::Folders);
    BuildFavouritePage(FWindow.Page(QStringLiteral("tsFavFolders")), lbFavFolders,
                       {a("acFavFoldersAdd"), a("acFavFoldersEdit"), a("acFavFoldersDelete"), nullptr,
                        a("acFavFoldersOpen"), a("acFavFoldersGoto"), a("acFavFoldersBrowse"), a("acFavFoldersSearch"),
                        nullptr, a("acFavFoldersMoveUp"), a("acFavFoldersMoveDown")},
                       {a("acFavFoldersAdd"), a("acFavFoldersEdit"), a("acFavFoldersDelete"), nullptr,
                        a("acFavFoldersOpen"), a("acFavFoldersGoto"), a("acFavFoldersBrowse"),
                        a("acFavFoldersSearch")});
    lbFavFiles = new TFavouriteList(TFavouriteList::Files);
    BuildFavouritePage(FWindow.Page(QStringLiteral("tsFavFiles")), lbFavFiles,
                       {a("acFavFilesAdd"), a("acFavFilesDelete"), nullptr, a("acFavFilesOpen"), nullptr,
                        a("acFavFilesMoveUp"), a("acFavFilesMoveDown")},
                       {a("acFavFilesAdd"), a("acFavFilesDelete"), a("acFavFilesOpen")});
    lbTools = new TFavouriteList(TFavouriteList::Tools);
    BuildFavouritePage(FWindow.Page(QStringLiteral("tsFavTools")), lbTools,
                       {a("acToolsAdd"), a("acToolsEdit"), a("acToolsDelete"), nullptr, a("acToolsRun"),
                        a("acToolsCompile"), nullptr, a("acToolsUp"), a("acToolsDown")},
                       {a("acToolsAdd"), a("acToolsEdit"), a("acToolsDelete"), nullptr, a("acToolsRun"),
                        a("acToolsCompile")});
    // A changed selection in any list, like a change of page below, recalculates the enabled
    // states.
    for (TFavouriteList *list : {lbFavFolders.data(), lbFavFiles.data(), lbTools.data()})
        connect(list, &TFavouriteList::selectionTouched, this, &TFileManagerCommands::UpdateFavouriteActions);
    // Activating an entry triggers the action instead of calling the command directly, so nothing
    // happens while the action is disabled.
    connect(lbFavFolders, &TFavouriteList::entryActivated, this,
            [this] { FWindow.Action(QStringLiteral("acFavFoldersGoto"))->trigger(); });
    connect(lbFavFiles, &TFavouriteList::entryActivated, this,
            [this] { FWindow.Action(QStringLiteral("acFavFilesOpen"))->trigger(); });
    if (pcFileManager)
        connect(pcFileManager, &QTabWidget::currentChanged, this, &TFileManagerCommands::UpdateFavouriteActions);
}

// Reads the favourites file, takes over tools from the settings file if there are any to import,
// and fills the lists. A read error is reported, and the lists are then filled with whatever
// FFavourites holds.
void TFileManagerCommands::loadFavourites()
{
    const QString file = FavouritesFileName();
    if (const QString error = FFavourites.LoadFromFile(file); !error.isEmpty())
        MessageDialog(QStringLiteral("Die Favoriten können nicht gelesen werden."), error, mtWarning, mbOKOnly);
    // A true result means that tools were imported. They are written to the favourites file at
    // once, because the old section may be erased only after that succeeded; if saving fails, the
    // section stays and the user is told.
    if (FFavourites.Tools.ImportFromIni(FWindow.IniFile())) {
        // The section goes only once the tools are safely in the favourites file.
        const QString error = FFavourites.SaveToFile(file);
        if (error.isEmpty()) {
            try {
                FWindow.IniFile().EraseSection(QStringLiteral("Tools"));
            } catch (const EIniFileError &) {
                // The section stays; the import runs again only into an empty tool list.
            }
        } else {
            MessageDialog(QStringLiteral("Die Favoriten können nicht gespeichert werden."), error, mtError,
                          mbOKOnly);
        }
    }
    lbFavFolders->SetEntries(FFavourites.Folders);
    lbFavFiles->SetEntries(FFavourites.Files);
    // Tools are shown by title only. The row in the list equals the index in FFavourites.Tools,
    // and the tool commands rely on this.
    QStringList titles;
    for (int i = 0; i < FFavourites.Tools.Count(); ++i)
        titles.append(FFavourites.Tools.Items(i)->Title);
    lbTools->SetEntries(titles);
}

// Copies the folder and file entries from the widgets into FFavourites and writes the file. The
// add, delete and move commands do not write it themselves, so their changes reach the disk here.
// Tools need no copying, as their commands change FFavourites.Tools directly. Without the lists
// there is nothing to copy, and the file is left alone.
void TFileManagerCommands::saveFavourites()
{
    if (!lbFavFolders || !lbFavFiles)
        return;
    FFavourites.Folders = lbFavFolders->Entries();
    FFavourites.Files = lbFavFiles->Entries();
    if (const QString error = FFavourites.SaveToFile(FavouritesFileName()); !error.isEmpty())
        MessageDialog(QStringLiteral("Die Favoriten können nicht gespeichert werden."), error, mtError, mbOKOnly);
}

// Taken from the live list, so folders added in this session are included before they are saved.
QStringList TFileManagerCommands::favouriteFolders() const
{
    return lbFavFolders ? ExtractFavouriteFolders(lbFavFolders->Entries()) : QStringList();
}

int TFileManagerCommands::activePage() const
{
    return pcFileManager ? pcFileManager->currentIndex() : 0;
}

// Sets the enabled state of the favourites actions from the visible page, its selected row and its
// number of entries. Pages 1, 2 and 3 are folders, files and tools. With the second of four files
// selected, the states are computed from page 2, selection 1 and count 4.
void TFileManagerCommands::UpdateFavouriteActions()
{
    const int page = activePage();
    const TFavouriteList *list = page == 1 ? lbFavFolders.data() : page == 2 ? lbFavFiles.data() : lbTools.data();
    // Any other page counts as having no selection, even though the tools list was picked above as
    // the fallback.
    const int selected = list && page >= 1 && page <= 3 ? list->SelectedIndex() : -1;
    const int count = list ? list->count() : 0;
    // The commands are always connected; their enabled state follows the
    // page and its selection, not the active tab.
    for (const auto &[name, enabled] : FavouriteActionStates(page, selected, count)) {
        if (!FWindow.isActionAvailable(name))
            FWindow.setActionAvailable(name, true);
        if (QAction *action = FWindow.Action(name))
            action->setEnabled(enabled);
    }
}

// Names the action that already uses a key, without the mnemonic mark: "&Suchen" gives "Suchen".
// The first match wins, and an empty result means that no action has the key. The text is a copy,
// so the action keeps its mark.
QString TFileManagerCommands::shortCutOwner(const QKeySequence &key) const
{
    for (QAction *action : FWindow.Actions())
        if (action->shortcuts().contains(key))
            return action->text().remove(QLatin1Char('&'));
    return QString();
}

// Shows a folder in a file manager tab and returns that tab. Both a new and a reused tab end up
// active and receive the folder, the filter, the favourite folders and the double-click and view
// settings.
TFileManagerTabSheet *TFileManagerCommands::OpenFileBrowser(const QString &folder, int filterIndex)
{
    const TzvIniFile &ini = FWindow.IniFile();
    TFileManagerTabSheet *sheet = nullptr;
    // Unless the setting allows several file manager tabs, the first one found is reused and moved
    // to the new folder. By default there is therefore one such tab.
    if (!ini.ReadBool(kOptions, QStringLiteral("MultipleFileManagerTabs"), false))
        for (TzvTabSheet *existing : FFiles.Sheets())
            if (existing->SheetType() == tstFileManager) {
                sheet = static_cast<TFileManagerTabSheet *>(existing);
                break;
            }
    TfrFileManager *frame = nullptr;
    if (sheet) {
        frame = qobject_cast<TfrFileManager *>(sheet->Frame());
        FWindow.pcEditorWidget()->setCurrentWidget(sheet);
    } else {
        // The frame and the status text provider are set before InsertSheet(), because that call
        // activates the tab.
        sheet = new TFileManagerTabSheet;
        frame = new TfrFileManager(TFileManagerMode::Browser, FFilters);
        sheet->setFrame(frame);
        sheet->setStatusTextProvider([frame] { return frame->StatusText(); });
        // The sheet is the context object, so this connection ends together with the sheet.
        connect(frame, &TfrFileManager::statusTextChanged, sheet, [sheet] { sheet->UpdateStatus(usFileName); });
        connect(frame, &TfrFileManager::openFileRequested, this,
                [this](const QString &path, bool hex) { FFiles.LoadFile(path, hex); });
        connect(frame, &TfrFileManager::addToPanelRequested, &FWindow, &TwZevrinPadMain::AddFilesToList);
        FFiles.InsertSheet(sheet);
    }
    // A reused tab whose frame is not a TfrFileManager is activated but otherwise left as it is.
    if (!frame)
        return sheet;
    frame->SetFavouriteFolders(favouriteFolders());
    frame->Init(folder, filterIndex);
    frame->UpdateSettings(zv::boundChoice(ini.ReadInteger(kOptions, QStringLiteral("FileManagerDblClick"), 0),
                                            zv::kDoubleClickActions),
                          ini.ReadInteger(kOptions, QStringLiteral("FileManagerViewStyle"), 0));
    sheet->UpdateStatus(usAll);
    FWindow.UpdateItems();
    return sheet;
}

// Moves the pane to the folder of the active tab: that of the file in a text tab, or the one shown
// in a file manager tab. A text tab without a file name, and any other kind of tab, leaves the
// pane unchanged.
void TFileManagerCommands::syncManager()
{
    QString folder;
    if (TEditorTabSheet *text = FFiles.CurrentEditSheet(); text && !text->Filename().isEmpty())
        folder = QFileInfo(text->Filename()).absolutePath();
    else if (TzvTabSheet *sheet = FFiles.CurrentSheet(); sheet && sheet->SheetType() == tstFileManager)
        if (auto *frame = qobject_cast<TfrFileManager *>(static_cast<TFileManagerTabSheet *>(sheet)->Frame()))
            folder = frame->Path();
    if (folder.isEmpty() || !FPane)
        return;
    FPane->BrowseTo(folder);
    // SelectFile() gets only the bare name, so the pane must already be in the file's folder.
    if (TEditorTabSheet *text = FFiles.CurrentEditSheet(); text && !text->Filename().isEmpty())
        FPane->SelectFile(QFileInfo(text->Filename()).fileName());
}

void TFileManagerCommands::focusFileManager()
{
    // The panel is shown first, since the list takes the focus only if it is visible within the
    // window.
    FWindow.ShowFileManagerPanel(FWindow.Page(QStringLiteral("tsFileManager")));
    if (FPane && FPane->FileList()->isVisibleTo(&FWindow))
        FPane->FileList()->setFocus();
}

// Connects the general file manager commands here and leaves those of the three favourites pages
// to the methods called at the end.
void TFileManagerCommands::connectCommands()
{
    // Same order as in syncManager(): show the panel, go to the folder, then select the file by
    // its name.
    FFiles.ShowInFileManager = [this](const QString &fileName) {
        if (!FPane)
            return;
        const QFileInfo file(fileName);
        FWindow.ShowFileManagerPanel(FWindow.Page(QStringLiteral("tsFileManager")));
        FPane->BrowseTo(file.absolutePath());
        FPane->SelectFile(file.fileName());
    };
    // Skips an action that does not exist and makes a connected one available at once. The helpers
    // of the same name in the next three methods only connect; the availability of most of their
    // actions comes from UpdateFavouriteActions().
    auto on = [this](const char *name, auto slot) {
        QAction *action = FWindow.Action(QLatin1String(name));
        if (!action)
            return;
        connect(action, &QAction::triggered, this, slot);
        FWindow.setActionAvailable(QLatin1String(name), true);
    };
    on("acViewRefresh", [this] {
        if (FPane)
            FPane->Refresh();
    });
    on("acViewSyncManager", [this] { syncManager(); });
    on("acViewFocusFilemanager", [this] { focusFileManager(); });
    // The new view starts with the folder and filter that the pane shows now.
    on("acFileNewFileManager", [this] {
        if (FPane)
            OpenFileBrowser(FPane->Path(), FPane->FilterIndex());
    });
    connectFolderCommands();
    connectFileCommands();
    connectToolCommands();
}

// Connects the commands of the folder favourites. Deleting and moving work on a copy of the
// entries: the helper changes the copy and returns the row to select, SetEntries() puts the copy
// back, and the selection is set last because the rows have just been replaced.
void TFileManagerCommands::connectFolderCommands()
{
    auto on = [this](const char *name, auto slot) {
        connect(FWindow.Action(QLatin1String(name)), &QAction::triggered, this, slot);
    };
    auto selected = [this] { return lbFavFolders->SelectedIndex(); };
    on("acFavFoldersAdd", [this] {
        // The dialog starts with the pane's folder and filter, and with the folder's last name as
        // title: "/data/src" suggests "src".
        QString folder = FPane ? FPane->Path() : QString();
        QString title = lastPathElement(folder);
        int filter = FPane ? FPane->FilterIndex() : 0;
        if (!editFolderFavourite(title, folder, filter))
            return;
        lbFavFolders->AppendEntry(FavouriteFolderEntry(folder, title, filter));
        lbFavFolders->SelectIndex(lbFavFolders->count() - 1);
    });
    on("acFavFoldersEdit", [this, selected] {
        const int index = selected();
        if (index < 0)
            return;
        TFavouriteFolder f = ParseFavouriteFolder(lbFavFolders->Entry(index));
        // A title that merely repeats the whole path is offered in its short form, as for a new
        // entry.
        if (f.Title == f.Folder)
            f.Title = lastPathElement(f.Folder);
        if (!editFolderFavourite(f.Title, f.Folder, f.Filter))
            return;
        lbFavFolders->SetEntry(index, FavouriteFolderEntry(f.Folder, f.Title, f.Filter));
        lbFavFolders->SelectIndex(index);
    });
    on("acFavFoldersDelete", [this, selected] {
        QStringList entries = lbFavFolders->Entries();
        const int next = DeleteListEntry(entries, selected());
        lbFavFolders->SetEntries(entries);
        lbFavFolders->SelectIndex(next);
    });
    // Runs the ordinary open dialog in the favourite's folder with its filter. Both are lent to
    // the window for this one call and put back afterwards, so the user's own start folder and
    // filter survive.
    on("acFavFoldersOpen", [this, selected] {
        const int index = selected();
        if (index < 0)
            return;
        const TFavouriteFolder f = ParseFavouriteFolder(lbFavFolders->Entry(index));
        const QString previousFolder = FWindow.startFolder();
        const int previousFilter = FWindow.LastFilter();
        // Set before the first SetStartFolder() and cleared after the second, so that
        // followStartFolder() ignores both the switch and the return and the tree stays where it
        // is.
        FKeepTreeAtStartFolder = true;
        FWindow.SetStartFolder(f.Folder);
        FWindow.SetLastFilter(f.Filter);
        FFiles.OpenFile(false);
        FWindow.SetStartFolder(previousFolder);
        FWindow.SetLastFilter(previousFilter);
        FKeepTreeAtStartFolder = false;
    });
    on("acFavFoldersGoto", [this, selected] {
        const int index = selected();
        if (index < 0 || !FPane)
            return;
        const TFavouriteFolder f = ParseFavouriteFolder(lbFavFolders->Entry(index));
        // A favourite whose folder no longer exists is passed over without a message, before the
        // filter or the panel is touched.
        if (!QFileInfo(f.Folder).isDir())
            return;
        // The stored position may not fit the present filter list. With five filters, 0 to 4 are
        // accepted; any other value keeps the pane's current filter.
        if (f.Filter >= 0 && f.Filter < FFilters.size())
            FPane->SetFilterIndex(f.Filter);
        FWindow.ShowFileManagerPanel(FWindow.Page(QStringLiteral("tsFileManager")));
        FPane->BrowseTo(f.Folder, true);
    });
    on("acFavFoldersBrowse", [this, selected] {
        const int index = selected();
        if (index < 0)
            return;
        const TFavouriteFolder f = ParseFavouriteFolder(lbFavFolders->Entry(index));
        if (QFileInfo(f.Folder).isDir())
            OpenFileBrowser(f.Folder, f.Filter);
    });
    on("acFavFoldersSearch", [this, selected] {
        const int index = selected();
        if (index < 0)
            return;
        const TFavouriteFolder f = ParseFavouriteFolder(lbFavFolders->Entry(index));
        FFeatureTabs.NewFindFileTab(f.Folder, f.Filter);
    });
    // One handler serves both directions: -1 moves the entry up, 1 moves it down. The init capture
    // copies delta because a structured binding cannot be captured by name before C++20.
    for (const auto &[name, delta] : {std::pair{"acFavFoldersMoveUp", -1}, std::pair{"acFavFoldersMoveDown", 1}})
        on(name, [this, selected, delta = delta] {
            QStringList entries = lbFavFolders->Entries();
            const int next = MoveListEntry(entries, selected(), delta);
            lbFavFolders->SetEntries(entries);
            lbFavFolders->SelectIndex(next);
        });
    // Adding needs no selected entry, so the command is made available without waiting for one.
    FWindow.setActionAvailable(QStringLiteral("acFavFoldersAdd"), true);
}

// Connects the commands of the file favourites, with the same copy, change, put back and select
// steps as for the folders.
void TFileManagerCommands::connectFileCommands()
{
    auto on = [this](const char *name, auto slot) {
        connect(FWindow.Action(QLatin1String(name)), &QAction::triggered, this, slot);
    };
    auto selected = [this] { return lbFavFiles->SelectedIndex(); };
    on("acFavFilesAdd", [this] {
        TEditorTabSheet *text = FFiles.CurrentEditSheet();
        const QString current = text ? text->Filename() : QString();
        // The dialog opens at the active text tab's file, which is also preselected, so adding the
        // current file takes one confirmation. Without a named file it opens in the last used
        // folder.
        QFileDialog dialog(&FWindow, QStringLiteral("Öffnen"),
                           current.isEmpty() ? FWindow.LastDir() : QFileInfo(current).absolutePath());
        dialog.setFileMode(QFileDialog::ExistingFile);
        if (!current.isEmpty())
            dialog.selectFile(current);
        if (ExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return;
        lbFavFiles->AppendEntry(dialog.selectedFiles().first());
        lbFavFiles->SelectIndex(lbFavFiles->count() - 1);
    });
    on("acFavFilesDelete", [this, selected] {
        QStringList entries = lbFavFiles->Entries();
        const int next = DeleteListEntry(entries, selected());
        lbFavFiles->SetEntries(entries);
        lbFavFiles->SelectIndex(next);
    });
    on("acFavFilesOpen", [this, selected] {
        const int index = selected();
        if (index < 0)
            return;
        const QString file = lbFavFiles->Entry(index);
        // Project files are opened as the project, the rest as text. The suffix is compared in
        // lower case, so "Demo.ZPJ" counts as a project too.
        if (QFileInfo(file).suffix().toLower() == QLatin1String("zpj"))
            FWindow.OpenProjectFile(file);
        else
            FFiles.LoadFile(file, false);
    });
    for (const auto &[name, delta] : {std::pair{"acFavFilesMoveUp", -1}, std::pair{"acFavFilesMoveDown", 1}})
        on(name, [this, selected, delta = delta] {
            QStringList entries = lbFavFiles->Entries();
            const int next = MoveListEntry(entries, selected(), delta);
            lbFavFiles->SetEntries(entries);
            lbFavFiles->SelectIndex(next);
        });
    FWindow.setActionAvailable(QStringLiteral("acFavFilesAdd"), true);
}

// Connects the tool commands. They change FFavourites.Tools first and then rebuild the visible
// titles from it, so row and tool index keep matching.
void TFileManagerCommands::connectToolCommands()
{
    auto on = [this](const char *name, auto slot) {
        connect(FWindow.Action(QLatin1String(name)), &QAction::triggered, this, slot);
    };
    // Must follow every change to the tools, including a mere edit, because the title may have
    // changed. Takes the row to select afterwards.
    auto refill = [this](int select) {
        QStringList titles;
        for (int i = 0; i < FFavourites.Tools.Count(); ++i)
            titles.append(FFavourites.Tools.Items(i)->Title);
        lbTools->SetEntries(titles);
        lbTools->SelectIndex(select);
    };
    on("acToolsAdd", [this, refill] {
        // The dialog edits the new tool in place, so it has to be in the list beforehand. If the
        // user cancels, this last entry is deleted again and the visible list needs no refill.
        TEditorTool *tool = FFavourites.Tools.Add();
        if (!editTool(*tool)) {
            FFavourites.Tools.Delete(FFavourites.Tools.Count() - 1);
            return;
        }
        refill(FFavourites.Tools.Count() - 1);
    });
    on("acToolsEdit", [this, refill] {
        const int index = lbTools->SelectedIndex();
        // Without a tool at that index the dialog is not opened. A cancelled edit skips the
        // refill.
        if (TEditorTool *tool = FFavourites.Tools.Items(index); tool && editTool(*tool))
            refill(index);
    });
    on("acToolsDelete", [this, refill] {
        const int index = lbTools->SelectedIndex();
        if (index < 0 || index >= FFavourites.Tools.Count())
            return;
        FFavourites.Tools.Delete(index);
        // The selection stays on the same row, or moves to the new last one. Deleting row 2 of
        // three tools selects row 1; deleting the only tool gives -1, no selection.
        refill(std::min(index, FFavourites.Tools.Count() - 1));
    });
    for (const auto &[name, delta] : {std::pair{"acToolsUp", -1}, std::pair{"acToolsDown", 1}})
        on(name, [this, refill, delta = delta] {
            const int index = lbTools->SelectedIndex();
            const int target = index + delta;
            // Moves beyond either end are ignored: row 0 moved up would give target -1. This check
            // must come before Exchange(), which gets both indexes.
            if (index < 0 || target < 0 || target >= FFavourites.Tools.Count())
                return;
            FFavourites.Tools.Exchange(index, target);
            refill(target);
        });
    on("acToolsSelect", [this] {
        // The page is brought to the front before its list is given the focus.
        FWindow.ShowFileManagerPanel(FWindow.Page(QStringLiteral("tsFavTools")));
        lbTools->setFocus();
    });
    FWindow.setActionAvailable(QStringLiteral("acToolsAdd"), true);
    FWindow.setActionAvailable(QStringLiteral("acToolsSelect"), true);
}
