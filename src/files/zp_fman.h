#pragma once
// The file manager frame: a folder tree and a list of the files of the
// chosen folder, limited by a filter box. As the pane of the side panel the
// tree stands above the list; as the frame of a file browser tab it stands
// beside the list, under a path bar and a toolbar of file commands.
//
// Invariants:
// - The list shows files only, never folders; with filter index 0 every file.
// - Path() is the folder selected in the tree, or "" when none is.
// - File commands that touch many files run on a worker; the window keeps
//   answering. Nothing is overwritten without the user knowing: a pasted
//   file whose name exists gets a free name.

#include "zl_forms.h"
#include "zp_fmanfilter.h"

#include <QPersistentModelIndex>
#include <QPointer>
#include <functional>

class QAction;
class QComboBox;
class QFileSystemModel;
class QListView;
class QMenu;
class QSplitter;
class QStackedWidget;
class QToolBar;
class QToolButton;
class QTreeView;
class QAbstractItemView;
class TFileListModel;

enum class TFileManagerMode { Pane, Browser };

class TfrFileManager : public TZevrinFrame
{
    Q_OBJECT
public:
    enum ViewStyle { vsDetails = 0, vsList = 1, vsIcons = 2, vsThumbnails = 3 };

    TfrFileManager(TFileManagerMode mode, const QList<TFileFilterEntry> &filters, QWidget *parent = nullptr);
    ~TfrFileManager() override;

    TFileManagerMode Mode() const { return FMode; }
    // Selects the filter, browses the tree to the folder.
    void Init(const QString &folder, int filterIndex);
    // FileManagerDblClick (0: the program opens files) and FileManagerViewStyle.
    void UpdateSettings(int dblClick, int viewStyle);

    QString Path() const;
    // Browses the tree to the folder; false (tree unchanged) when it is no
    // folder. With scrollToTop the folder's node is scrolled to the top.
    bool BrowseTo(const QString &folder, bool scrollToTop = false);
    int FilterIndex() const;
    void SetFilterIndex(int index);
    void Refresh();
    // The pane's tree height (the divider between tree and list).
    int TreeHeight() const;
    void SetTreeHeight(int height);
    ViewStyle CurrentViewStyle() const { return FViewStyle; }
    void SetViewStyle(ViewStyle style);
    // Shortcuts of the path bar besides "Arbeitsplatz", desktop and documents.
    void SetFavouriteFolders(const QStringList &folders);
    QString StatusText() const { return FStatusText; }
    // Selected files in the order of the selection.
    QStringList SelectedFiles() const;
    void SelectFile(const QString &name);
    // Actions of the pane's toolbar after the filter box (refresh, sync).
    void AddToolbarActions(const QList<QAction *> &actions);

    QComboBox *cbFileManagerFilters = nullptr;
    QTreeView *vetTreeView = nullptr;
    QComboBox *cbPathBar = nullptr; // browser only
    QAbstractItemView *FileList() const;
    TFileListModel *ListModel() const { return FListModel; }
    QAction *FrameAction(const QString &name) const;

    // Asks whether files that cannot go to the trash are deleted for good;
    // tests replace it.
    std::function<bool(const QStringList &paths)> confirmPermanentDelete;
    // Asks for a name (rename, new folder); an empty result cancels.
    std::function<QString(const QString &caption, const QString &label, const QString &value)> askName;
    // Shows a failure of a file command.
    std::function<void(const QString &headline, const QString &text)> showError;

signals:
    void openFileRequested(const QString &path, bool hex);
    void addToPanelRequested(const QStringList &paths);
    void filterChanged(int index);
    void folderChanged(const QString &folder);
    void statusTextChanged(const QString &text);
    // A worker file command finished (tests wait for it).
    void fileCommandFinished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildActions();
    void buildPane();
    void buildBrowser();
    QWidget *buildListStack(QWidget *parent);
    void onTreeCurrentChanged();
    void scrollToTarget();
    void openSelected(bool hex);
    void openFromList(const QModelIndex &index, bool shiftHeld);
    void updateActionStates();
    void updateStatus();
    void copyToClipboard(bool cut);
    void paste();
    void deleteSelected();
    void renameSelected();
    void newFolder();
    void copyNames(bool namesOnly);
    void showListMenu(const QPoint &pos);
    void applyPathBarText();
    void fillPathBar();
    void runWorker(std::function<QStringList()> work, std::function<void(const QStringList &)> done);

    TFileManagerMode FMode;
    QList<TFileFilterEntry> FFilters;
    QFileSystemModel *FTreeModel = nullptr;
    TFileListModel *FListModel = nullptr;
    QSplitter *FSplitter = nullptr;
    QStackedWidget *FListStack = nullptr;
    QTreeView *FDetails = nullptr;
    QListView *FIcons = nullptr;
    QToolBar *FToolbar = nullptr;
    QToolButton *FViewButton = nullptr;
    QMenu *FViewMenu = nullptr;
    QHash<QString, QAction *> FActions;
    QStringList FFavouriteFolders;
    QString FStatusText;
    QString FPendingSelection;
    int FDblClick = 0;
    Qt::KeyboardModifiers FDoubleClickModifiers;
    ViewStyle FViewStyle = vsDetails;
    int FRunningWorkers = 0;
    QPersistentModelIndex FScrollTarget;
    bool FScrollToTop = false;
};
