/*
 * Builds and runs a file browsing frame: a folder tree on a QFileSystemModel, a file list on a
 * TFileListModel that two views share, and actions that work on the selection. The tree's current
 * folder leads: BrowseTo or a click changes it, onTreeCurrentChanged hands it to the list model,
 * and the model's signals then bring back a pending selection and the status text. Pasting and
 * deleting run on the global thread pool and report back through the application object, while
 * renaming and creating a folder run directly. The constructor must create the tree, filter box
 * and actions before either layout, and the views before the view style is set.
 */
#include "zp_fman.h"

#include "native_fileops.h"
#include "native_path.h"
#include "zl_modal.h"
#include "zl_msgbx.h"
#include "zp_fileclip.h"
#include "zp_filelist.h"
#include "zp_filetransfer.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMetaMethod>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QThreadPool>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// Looks the icon up in the desktop theme and falls back to the style's standard pixmap, so an
// action keeps an icon on systems without a matching theme. It needs a running QApplication for
// the style.
QIcon themed(const char *name, QStyle::StandardPixmap fallback)
{
    return QIcon::fromTheme(QLatin1String(name), QApplication::style()->standardIcon(fallback));
}

// Folder paths compare without one trailing separator and without regard to case.
QString comparablePath(QString path)
{
    // The size test keeps the root "/" from becoming an empty string. "/Home/Docs/" turns into
    // "/home/docs", and of two trailing separators just one is removed.
    if (path.size() > 1 && (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'))))
        path.chop(1);
    return path.toLower();
}

// Label of the root entry in the path bar. applyPathBarText recognises the same text when it is
// typed and turns it into "/", so both places must use this constant.
const QString kMyComputer = QStringLiteral("Arbeitsplatz");
} // namespace

// The order of the steps matters. buildActions connects to vetTreeView, the layouts take the tree,
// the filter box and entries of FActions, and SetViewStyle works on the views and their stack, so
// each step relies on what the earlier ones created.
TfrFileManager::TfrFileManager(TFileManagerMode mode, const QList<TFileFilterEntry> &filters, QWidget *parent)
    : TZevrinFrame(parent)
    , FMode(mode)
    , FFilters(filters)
{
    setObjectName(mode == TFileManagerMode::Pane ? QStringLiteral("frFileManagerPane")
                                                 : QStringLiteral("frFileManager"));
    // Contract for deleteSelected: true means the paths may be deleted for good. Any answer other
    // than mrYes counts as a refusal.
    confirmPermanentDelete = [this](const QStringList &paths) {
        // At most ten paths are shown. With 12 paths, mid() returns 10 and an ellipsis line
        // follows; with exactly 10 the sizes are equal and no ellipsis is added.
        QStringList shown = paths.mid(0, 10);
        if (paths.size() > shown.size())
            shown.append(QStringLiteral("…"));
        return MessageDialog(QStringLiteral("Endgültig löschen?"),
                             QStringLiteral("Diese Dateien können nicht in den Papierkorb verschoben werden:\n%1\n\n"
                                            "Sollen sie endgültig gelöscht werden?")
                                 .arg(shown.join(QLatin1Char('\n'))),
                             mtConfirmation, mbYesNo)
               == mrYes;
    };
    // An empty result means cancelled, but a blank or all-space input gives the same result
    // because of trimmed(). Callers therefore treat both as "do nothing".
    askName = [this](const QString &caption, const QString &label, const QString &value) {
        QInputDialog dialog(this);
        dialog.setWindowTitle(caption);
        dialog.setLabelText(label);
        dialog.setTextValue(value);
        dialog.setOkButtonText(QStringLiteral("Ok"));
        dialog.setCancelButtonText(QStringLiteral("Abbrechen"));
        return ExecModal(dialog) == QDialog::Accepted ? dialog.textValue().trimmed() : QString();
    };
    showError = [](const QString &headline, const QString &text) {
        MessageDialog(headline, text, mtError, mbOKOnly);
    };

    FTreeModel = new QFileSystemModel(this);
    // Files are left out of the tree; they appear in the list alone. Hidden folders are included
    // in both modes, unlike in the list, where this depends on the mode.
    FTreeModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::Drives);
    FTreeModel->setOption(QFileSystemModel::DontUseCustomDirectoryIcons);
    // Watching has to stay on because Refresh rereads the list only and relies on the tree to
    // follow changes by itself.
    FTreeModel->setOption(QFileSystemModel::DontWatchForChanges, false);
    FTreeModel->setReadOnly(true);
    FTreeModel->setRootPath(QStringLiteral("/"));

    FListModel = new TFileListModel(this);
    FListModel->setFilters(FFilters);
    // The pane shows hidden files; the browser tab does not.
    FListModel->setShowHidden(mode == TFileManagerMode::Pane);

    vetTreeView = new QTreeView(this);
    vetTreeView->setObjectName(QStringLiteral("vetTreeView"));
    vetTreeView->setModel(FTreeModel);
    // The model also supplies columns such as size and date. Hiding from column 1 leaves just the
    // folder name.
    for (int column = 1; column < FTreeModel->columnCount(); ++column)
        vetTreeView->hideColumn(column);
    vetTreeView->setHeaderHidden(true);
    vetTreeView->setUniformRowHeights(true);
    vetTreeView->setSortingEnabled(true);
    vetTreeView->sortByColumn(0, Qt::AscendingOrder);
    vetTreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The selection model comes into being with setModel, so this connection has to follow it.
    // Setting another model later would replace the selection model and lose the connection.
    connect(vetTreeView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TfrFileManager::onTreeCurrentChanged);
    // The folders above a target fill in on the model's worker; each one
    // that arrives moves the rows, so the target is scrolled to again until
    // the user takes over.
    connect(FTreeModel, &QFileSystemModel::directoryLoaded, this, [this] {
        // The call is queued so that scrolling happens after the current signal has been handled,
        // when the new rows are in place. A target that eventFilter has cleared, or whose folder
        // has left the model, is invalid and is ignored.
        if (FScrollTarget.isValid())
            QMetaObject::invokeMethod(this, &TfrFileManager::scrollToTarget, Qt::QueuedConnection);
    });
    // Mouse and wheel events arrive at the viewport but key events at the view itself, so the
    // filter is installed on both.
    vetTreeView->viewport()->installEventFilter(this);
    vetTreeView->installEventFilter(this);

    cbFileManagerFilters = new QComboBox(this);
    cbFileManagerFilters->setObjectName(QStringLiteral("cbFileManagerFilters"));
    cbFileManagerFilters->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbFileManagerFilters->setMinimumContentsLength(4);
    for (const TFileFilterEntry &entry : FFilters)
        cbFileManagerFilters->addItem(entry.name, entry.highlighter);
    // This runs before the connection below, so building the frame emits no filterChanged. Without
    // filters the index is -1, which FilterIndex then reports.
    cbFileManagerFilters->setCurrentIndex(cbFileManagerFilters->count() > 0 ? 0 : -1);
    // The model gets the new filter before the signal goes out, so a receiver that asks the frame
    // finds it already applied.
    connect(cbFileManagerFilters, &QComboBox::currentIndexChanged, this, [this](int index) {
        FListModel->setFilterIndex(index);
        emit filterChanged(index);
    });

    buildActions();
    if (mode == TFileManagerMode::Pane)
        buildPane();
    else
        buildBrowser();

    connect(FListModel, &TFileListModel::modelReset, this, &TfrFileManager::updateStatus);
    // A new listing of the same folder keeps the file the user was on.
    connect(FListModel, &TFileListModel::modelAboutToBeReset, this, [this] {
        // A name already waiting takes precedence. After renaming a.txt to b.txt the pending name
        // is b.txt, and the reset must not replace it with the old current file.
        if (FPendingSelection.isEmpty() && FileList() && FileList()->currentIndex().isValid())
            FPendingSelection = FListModel->fileName(FileList()->currentIndex().row());
    });
    connect(FListModel, &TFileListModel::listingComplete, this, [this] {
        // The pending name is used once and dropped even if the new listing doesn't contain it;
        // otherwise it would be selected unexpectedly in some later listing.
        if (!FPendingSelection.isEmpty()) {
            SelectFile(FPendingSelection);
            FPendingSelection.clear();
        }
        updateStatus();
    });
    // Paste depends on what the clipboard holds, which other programs can change at any time.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &TfrFileManager::updateActionStates);
    SetViewStyle(vsDetails);
    updateActionStates();
}

TfrFileManager::~TfrFileManager() = default;

// Creates the actions from a table and stores them in FActions under their object names. The rest
// of the class looks them up by these strings and uses the result without a null test, so a
// renamed entry has to be renamed everywhere. Entries with a null slot need an argument or a
// different signal and are connected separately below the loop.
void TfrFileManager::buildActions()
{
    const struct
    {
        const char *name, *caption, *hint, *icon;
        QStyle::StandardPixmap fallback;
        void (TfrFileManager::*slot)();
    } defs[] = {
        {"acFileManagerDisplayTree", "Ordner", "Blendet die Verzeichnisstruktur ein bzw. aus", "view-list-tree",
         QStyle::SP_DirIcon, nullptr},
        {"acFileManagerRefresh", "Aktualisieren", "Aktualisiert die Datei- und Verzeichnisliste", "view-refresh",
         QStyle::SP_BrowserReload, &TfrFileManager::Refresh},
        {"acFileManagerOpenFile", "Öffnen", "Öffnet die markierte Datei im Editor", "document-open",
         QStyle::SP_DialogOpenButton, nullptr},
        {"acFileManagerAddToPanel", "Ablage", "Fügt die markierten Dateien zur Dateiablage hinzu", "list-add",
         QStyle::SP_FileDialogNewFolder, nullptr},
        {"acFileManagerCopy", "Kopieren", "Kopiert die markierten Dateien", "edit-copy", QStyle::SP_FileIcon,
         nullptr},
        {"acFileManagerCopyToClipboard", "Ausgewählte Dateinamen kopieren",
         "Kopiert die markierten Dateinamen in die Zwischenablage", "", QStyle::SP_FileIcon, nullptr},
        {"acFileManagerCopyFilenameToClipboard", "Ausgewählte Dateinamen ohne Pfadangabe kopieren",
         "Kopiert die markierten Dateinamen ohne Pfadangabe in die Zwischenablage", "", QStyle::SP_FileIcon,
         nullptr},
        {"acFileManagerCut", "Ausschneiden", "Schneidet die markierten Dateien in die Zwischenablage aus",
         "edit-cut", QStyle::SP_FileIcon, nullptr},
        {"acFileManagerPaste", "Einfügen",
         "Fügt kopierte und ausgeschnittene Dateien in das aktuelle Verzeichnis ein", "edit-paste",
         QStyle::SP_FileIcon, &TfrFileManager::paste},
        {"acFileManagerDelete", "Löschen", "Verschiebt die markierten Dateien in den Papierkorb", "edit-delete",
         QStyle::SP_TrashIcon, &TfrFileManager::deleteSelected},
        {"acFileManagerRename", "Umbenennen", "Benennt die markierte Datei um", "edit-rename",
         QStyle::SP_FileIcon, &TfrFileManager::renameSelected},
        {"acFileManagerNewFolder", "Neuer Ordner", "Legt im aktuellen Verzeichnis einen neuen Ordner an",
         "folder-new", QStyle::SP_FileDialogNewFolder, &TfrFileManager::newFolder},
        {"acFileManagerViewDetail", "&Details", "", "view-list-details", QStyle::SP_FileDialogDetailedView,
         nullptr},
        {"acFileManagerViewList", "&Liste", "", "view-list-text", QStyle::SP_FileDialogListView, nullptr},
        {"acFileManagerViewIcon", "&Symbole", "", "view-list-icons", QStyle::SP_FileDialogContentsView, nullptr},
        {"acFileManagerViewImage", "&Miniaturansicht", "", "view-preview", QStyle::SP_FileDialogInfoView,
         nullptr},
    };
    for (const auto &def : defs) {
        auto *action = new QAction(themed(def.icon, def.fallback), QString::fromUtf8(def.caption), this);
        action->setObjectName(QLatin1String(def.name));
        // Without a hint the tooltip shows the caption, while the status tip stays empty. This
        // applies to the four view actions.
        action->setToolTip(QString::fromUtf8(*def.hint ? def.hint : def.caption));
        action->setStatusTip(QString::fromUtf8(def.hint));
        // Connecting a null member pointer would fail at run time, hence the test.
        if (def.slot)
            connect(action, &QAction::triggered, this, def.slot);
        FActions.insert(action->objectName(), action);
    }
    QAction *tree = FActions.value(QStringLiteral("acFileManagerDisplayTree"));
    tree->setCheckable(true);
    // The action is checked before it is connected, so this first change doesn't call setVisible
    // on the tree.
    tree->setChecked(true);
    connect(tree, &QAction::toggled, vetTreeView, &QWidget::setVisible);
    connect(FActions.value(QStringLiteral("acFileManagerOpenFile")), &QAction::triggered, this,
            [this] { openSelected(false); });
    connect(FActions.value(QStringLiteral("acFileManagerAddToPanel")), &QAction::triggered, this,
            [this] { emit addToPanelRequested(SelectedFiles()); });
    connect(FActions.value(QStringLiteral("acFileManagerCopy")), &QAction::triggered, this,
            [this] { copyToClipboard(false); });
    connect(FActions.value(QStringLiteral("acFileManagerCut")), &QAction::triggered, this,
            [this] { copyToClipboard(true); });
    connect(FActions.value(QStringLiteral("acFileManagerCopyToClipboard")), &QAction::triggered, this,
            [this] { copyNames(false); });
    connect(FActions.value(QStringLiteral("acFileManagerCopyFilenameToClipboard")), &QAction::triggered, this,
            [this] { copyNames(true); });
    // The group is exclusive by default: checking one view action unchecks the one before it.
    auto *views = new QActionGroup(this);
    // styles and viewNames are parallel arrays, so a new style needs an entry at the same position
    // in both and a larger loop bound.
    const ViewStyle styles[] = {vsDetails, vsList, vsIcons, vsThumbnails};
    const char *viewNames[] = {"acFileManagerViewDetail", "acFileManagerViewList", "acFileManagerViewIcon",
                               "acFileManagerViewImage"};
    for (int i = 0; i < 4; ++i) {
        QAction *action = FActions.value(QLatin1String(viewNames[i]));
        action->setCheckable(true);
        views->addAction(action);
        const ViewStyle style = styles[i];
        // triggered is sent for user input and not for setChecked, so SetViewStyle can check the
        // action itself without being called again.
        connect(action, &QAction::triggered, this, [this, style] { SetViewStyle(style); });
    }
    // Shortcuts work while the list has the focus only.
    const struct
    {
        const char *name;
        QKeySequence key;
    } keys[] = {{"acFileManagerCopy", QKeySequence::Copy},     {"acFileManagerCut", QKeySequence::Cut},
                {"acFileManagerPaste", QKeySequence::Paste},   {"acFileManagerDelete", QKeySequence::Delete},
                {"acFileManagerRename", QKeySequence(Qt::Key_F2)}};
    for (const auto &k : keys) {
        QAction *action = FActions.value(QLatin1String(k.name));
        action->setShortcut(k.key);
        // The context limits a shortcut to widgets that own the action and their children.
        // buildListStack adds these actions to both views; without that step the keys would do
        // nothing in the lists.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
}

// Creates the details view and the icon view over the same model, so listing, filter and order are
// shared. Each view still has its own selection model and current item, which is why other methods
// go through FileList() to reach the active one. FActions must be filled before this runs.
QWidget *TfrFileManager::buildListStack(QWidget *parent)
{
    FListStack = new QStackedWidget(parent);
    FDetails = new QTreeView(FListStack);
    FDetails->setObjectName(QStringLiteral("vetListView"));
    FDetails->setModel(FListModel);
    FDetails->setRootIsDecorated(false);
    FDetails->setUniformRowHeights(true);
    // The list is flat, so neither branch decorations nor expanding by double click are wanted.
    FDetails->setItemsExpandable(false);
    FDetails->setSortingEnabled(true);
    FDetails->sortByColumn(TFileListModel::ColName, Qt::AscendingOrder);
    FDetails->header()->setStretchLastSection(false);
    FDetails->header()->setSectionResizeMode(TFileListModel::ColName, QHeaderView::Interactive);
    FDetails->setColumnWidth(TFileListModel::ColName, 220);
    FIcons = new QListView(FListStack);
    FIcons->setObjectName(QStringLiteral("vetIconView"));
    FIcons->setModel(FListModel);
    // Batched layout places 500 items at a time and returns to the event loop in between. A folder
    // of 2000 files is laid out in 4 steps, and the window keeps reacting meanwhile.
    FIcons->setLayoutMode(QListView::Batched);
    FIcons->setBatchSize(500);
    FIcons->setUniformItemSizes(true);
    FIcons->setResizeMode(QListView::Adjust);
    for (QAbstractItemView *view : std::initializer_list<QAbstractItemView *>{FDetails, FIcons}) {
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setDragEnabled(true);
        // Files can be dragged out of the list, but drops onto it are not accepted.
        view->setDragDropMode(QAbstractItemView::DragOnly);
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        view->installEventFilter(this);
        connect(view, &QWidget::customContextMenuRequested, this, &TfrFileManager::showListMenu);
        // Shift is read off the double click itself: the application's
        // idea of the keyboard lags behind events delivered to the view.
        view->viewport()->installEventFilter(this);
        // FDoubleClickModifiers was stored by eventFilter from the same double click, since the
        // filter sees the event before the view turns it into this signal.
        connect(view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
            openFromList(index, FDoubleClickModifiers.testFlag(Qt::ShiftModifier));
        });
        connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &TfrFileManager::updateActionStates);
        FListStack->addWidget(view);
        for (const QString &name : {QStringLiteral("acFileManagerCopy"), QStringLiteral("acFileManagerCut"),
                                    QStringLiteral("acFileManagerPaste"), QStringLiteral("acFileManagerDelete"),
                                    QStringLiteral("acFileManagerRename")})
            view->addAction(FActions.value(name));
    }
    return FListStack;
}

// Narrow layout with the tree above the list. The toolbar starts with just the filter box; further
// buttons come through AddToolbarActions. No path bar is created, so code shared by both modes has
// to test cbPathBar.
void TfrFileManager::buildPane()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FToolbar = new QToolBar(this);
    FToolbar->setObjectName(QStringLiteral("tbFileManager"));
    FToolbar->setIconSize(QSize(16, 16));
    FToolbar->addWidget(cbFileManagerFilters);
    cbFileManagerFilters->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(FToolbar);
    FSplitter = new QSplitter(Qt::Vertical, this);
    FSplitter->setObjectName(QStringLiteral("spFileManager"));
    FSplitter->setChildrenCollapsible(false);
    // The tree must be the first splitter child: TreeHeight and SetTreeHeight treat the first size
    // as the tree's.
    FSplitter->addWidget(vetTreeView);
    FSplitter->addWidget(buildListStack(FSplitter));
    // Extra space goes to the list at index 1, so the tree keeps its height when the frame grows.
    FSplitter->setStretchFactor(1, 1);
    layout->addWidget(FSplitter, 1);
}

// Wide layout with labelled buttons, a row of path bar and filter box, and the tree to the left of
// the list. cbPathBar, FViewMenu and FViewButton are created here and not in the pane.
void TfrFileManager::buildBrowser()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    FToolbar = new QToolBar(this);
    FToolbar->setObjectName(QStringLiteral("tbFileBrowser"));
    FToolbar->setIconSize(QSize(16, 16));
    FToolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    FToolbar->addAction(FActions.value(QStringLiteral("acFileManagerDisplayTree")));
    FToolbar->addAction(FActions.value(QStringLiteral("acFileManagerRefresh")));
    FViewMenu = new QMenu(QStringLiteral("Ansicht"), this);
    for (const char *name : {"acFileManagerViewDetail", "acFileManagerViewList", "acFileManagerViewIcon",
                             "acFileManagerViewImage"})
        FViewMenu->addAction(FActions.value(QLatin1String(name)));
    FViewButton = new QToolButton(FToolbar);
    FViewButton->setObjectName(QStringLiteral("tbiFileManagerView"));
    FViewButton->setText(QStringLiteral("Ansicht"));
    FViewButton->setToolTip(QStringLiteral("Ansichtstyp des Datei-Browsers auswählen"));
    FViewButton->setMenu(FViewMenu);
    FViewButton->setPopupMode(QToolButton::InstantPopup);
    FViewButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    FToolbar->addWidget(FViewButton);
    FToolbar->addSeparator();
    FToolbar->addAction(FActions.value(QStringLiteral("acFileManagerOpenFile")));
    FToolbar->addAction(FActions.value(QStringLiteral("acFileManagerAddToPanel")));
    FToolbar->addSeparator();
    auto *copyButton = new QToolButton(FToolbar);
    copyButton->setDefaultAction(FActions.value(QStringLiteral("acFileManagerCopy")));
    copyButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto *copyMenu = new QMenu(copyButton);
    copyMenu->addAction(FActions.value(QStringLiteral("acFileManagerCopyToClipboard")));
    copyMenu->addAction(FActions.value(QStringLiteral("acFileManagerCopyFilenameToClipboard")));
    copyButton->setMenu(copyMenu);
    // The button itself copies the files; its arrow opens the menu with the two commands that copy
    // names as text.
    copyButton->setPopupMode(QToolButton::MenuButtonPopup);
    FToolbar->addWidget(copyButton);
    FToolbar->addAction(FActions.value(QStringLiteral("acFileManagerCut")));
    FToolbar->addAction(FActions.value(QStringLiteral("acFileManagerPaste")));
    layout->addWidget(FToolbar);

    cbPathBar = new QComboBox(this);
    cbPathBar->setObjectName(QStringLiteral("cbPathBar"));
    cbPathBar->setEditable(true);
    // With NoInsert a typed path is not added to the drop-down list, which holds just the entries
    // from fillPathBar.
    cbPathBar->setInsertPolicy(QComboBox::NoInsert);
    fillPathBar();
    connect(cbPathBar->lineEdit(), &QLineEdit::returnPressed, this, &TfrFileManager::applyPathBarText);
    connect(cbPathBar, &QComboBox::activated, this, [this](int index) {
        // The path is taken from the item data, because the text of the first entry is a label and
        // not a folder.
        BrowseTo(cbPathBar->itemData(index).toString());
    });
    auto *pathRow = new QHBoxLayout;
    pathRow->setSpacing(4);
    pathRow->addWidget(cbPathBar, 3);
    pathRow->addWidget(cbFileManagerFilters, 1);
    layout->addLayout(pathRow);

    FSplitter = new QSplitter(Qt::Horizontal, this);
    FSplitter->setObjectName(QStringLiteral("spFileBrowser"));
    FSplitter->setChildrenCollapsible(false);
    FSplitter->addWidget(vetTreeView);
    FSplitter->addWidget(buildListStack(FSplitter));
    FSplitter->setStretchFactor(1, 1);
    FSplitter->setSizes({220, 600});
    layout->addWidget(FSplitter, 1);
}

// Rebuilds the drop-down list from the root, desktop, documents and the favourites. It does
// nothing in the pane, so SetFavouriteFolders can be called in either mode.
void TfrFileManager::fillPathBar()
{
    if (!cbPathBar)
        return;
    // Clearing and refilling the box changes its edit text. The text is saved first and put back
    // at the end, so new favourites don't disturb the displayed path or a half-typed one.
    const QString text = cbPathBar->currentText();
    cbPathBar->clear();
    cbPathBar->addItem(themed("computer", QStyle::SP_ComputerIcon), kMyComputer, QStringLiteral("/"));
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    cbPathBar->addItem(themed("user-desktop", QStyle::SP_DesktopIcon), desktop, desktop);
    cbPathBar->addItem(themed("folder-documents", QStyle::SP_DirIcon), documents, documents);
    for (const QString &folder : FFavouriteFolders)
        cbPathBar->addItem(themed("folder-favorites", QStyle::SP_DirIcon), folder, folder);
    cbPathBar->setEditText(text);
}

void TfrFileManager::SetFavouriteFolders(const QStringList &folders)
{
    FFavouriteFolders = folders;
    fillPathBar();
}

// Handles Enter in the path bar. Empty text and the computer label both lead to "/", and a path
// equal to the current one apart from case and one trailing separator causes no navigation.
void TfrFileManager::applyPathBarText()
{
    QString text = cbPathBar->currentText().trimmed();
    if (text.isEmpty() || text == kMyComputer)
        text = QStringLiteral("/");
    if (comparablePath(text) == comparablePath(Path()))
        return;
    // Only existing folders are taken; anything else leaves the tree where it was.
    if (!BrowseTo(text))
        cbPathBar->setEditText(Path());
}

void TfrFileManager::AddToolbarActions(const QList<QAction *> &actions)
{
    for (QAction *action : actions)
        FToolbar->addAction(action);
}

QAction *TfrFileManager::FrameAction(const QString &name) const
{
    return FActions.value(name);
}

// The details style uses the tree view; the list, icon and thumbnail styles share FIcons and
// differ in its settings. The result follows FViewStyle and not the page the stack currently
// shows, so the two can differ while SetViewStyle is at work.
QAbstractItemView *TfrFileManager::FileList() const
{
    return FViewStyle == vsDetails ? static_cast<QAbstractItemView *>(FDetails) : FIcons;
}

// The filter is set first, so the folder is already listed with it. An index out of range or a
// folder that can't be opened leaves the respective state as it was.
void TfrFileManager::Init(const QString &folder, int filterIndex)
{
    SetFilterIndex(filterIndex);
    BrowseTo(folder, true);
}

void TfrFileManager::UpdateSettings(int dblClick, int viewStyle)
{
    FDblClick = dblClick;
    // The range test protects the array lookup in SetViewStyle, where the style is the index. A
    // value outside it keeps the current view, but FDblClick is taken over all the same.
    if (viewStyle >= vsDetails && viewStyle <= vsThumbnails)
        SetViewStyle(ViewStyle(viewStyle));
}

void TfrFileManager::SetViewStyle(ViewStyle style)
{
    FViewStyle = style;
    const char *names[] = {"acFileManagerViewDetail", "acFileManagerViewList", "acFileManagerViewIcon",
                           "acFileManagerViewImage"};
    // The names must stand in the order of the ViewStyle values, as the style indexes the array
    // directly.
    QAction *chosen = FActions.value(QLatin1String(names[style]));
    chosen->setChecked(true);
    if (FViewButton)
        FViewButton->setIcon(chosen->icon());
    // Thumbnails are switched on for their own style alone; the other styles turn them off in the
    // model.
    FListModel->setThumbnails(style == vsThumbnails);
    if (style != vsDetails) {
        const int thumb = TFileListModel::kThumbnailSize;
        FIcons->setViewMode(style == vsList ? QListView::ListMode : QListView::IconMode);
        // The list style fills a column from top to bottom and continues in the next one. The icon
        // styles fill rows from left to right, and wrapping is on for both.
        FIcons->setFlow(style == vsList ? QListView::TopToBottom : QListView::LeftToRight);
        FIcons->setWrapping(true);
        FIcons->setMovement(QListView::Static);
        FIcons->setIconSize(style == vsThumbnails ? QSize(thumb, thumb)
                            : style == vsIcons    ? QSize(32, 32)
                                                  : QSize(16, 16));
        // The cells are larger than the icons to leave room for the name: 96 by 64 for icons of 32
        // by 32. The invalid QSize in the list style switches the grid off, so items take their
        // own size.
        FIcons->setGridSize(style == vsThumbnails ? QSize(thumb + 40, thumb + 36)
                            : style == vsIcons    ? QSize(96, 64)
                                                  : QSize());
        FIcons->setWordWrap(style != vsList);
    }
    QAbstractItemView *old = qobject_cast<QAbstractItemView *>(FListStack->currentWidget());
    const QStringList selected = SelectedFiles();
    FListStack->setCurrentWidget(FileList());
    if (old && old != FileList()) {
        for (const QString &path : selected)
            SelectFile(QFileInfo(path).fileName());
        if (old->hasFocus())
            FileList()->setFocus();
    }
    updateActionStates();
}

// The tree's current item is the one source for the current folder. The result is empty until a
// folder has been chosen.
QString TfrFileManager::Path() const
{
    const QModelIndex current = vetTreeView->currentIndex();
    return current.isValid() ? FTreeModel->filePath(current) : QString();
}

// Makes a folder current in the tree; the list, path bar and folderChanged follow through
// onTreeCurrentChanged. It returns false for an empty, missing or non-folder path and then changes
// nothing.
bool TfrFileManager::BrowseTo(const QString &folder, bool scrollToTop)
{
    if (folder.isEmpty())
        return false;
    // A relative path is resolved against the working directory, and dot segments are removed:
    // "/home/a/../b" becomes "/home/b".
    const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    const QModelIndex index = FTreeModel->index(clean);
    if (!index.isValid() || !FTreeModel->isDir(index))
        return false;
    vetTreeView->setCurrentIndex(index);
    // The persistent index follows its folder while the model inserts and sorts rows. The target
    // is kept after the first scroll because folders loaded later can push it out of view again.
    FScrollTarget = QPersistentModelIndex(index);
    FScrollToTop = scrollToTop;
    scrollToTarget();
    return true;
}

void TfrFileManager::scrollToTarget()
{
    if (FScrollTarget.isValid())
        vetTreeView->scrollTo(FScrollTarget,
                              FScrollToTop ? QAbstractItemView::PositionAtTop : QAbstractItemView::EnsureVisible);
}

void TfrFileManager::onTreeCurrentChanged()
{
    const QString folder = Path();
    // The list model already shows this folder, for example after the current item changed without
    // a change of path. Returning here avoids a second listing and a needless folderChanged.
    if (folder == FListModel->folder())
        return;
    // The folder is set before the pending name is cleared, because a model reset during this call
    // stores the old folder's current file. For the same reason a caller who wants a file selected
    // calls BrowseTo first and SelectFile afterwards.
    FListModel->setFolder(folder);
    // Nothing of the folder left behind is looked for in the new one.
    FPendingSelection.clear();
    if (cbPathBar)
        cbPathBar->setEditText(QDir::toNativeSeparators(folder));
    updateActionStates();
    emit folderChanged(folder);
}

int TfrFileManager::FilterIndex() const
{
    return cbFileManagerFilters->currentIndex();
}

void TfrFileManager::SetFilterIndex(int index)
{
    if (index >= 0 && index < cbFileManagerFilters->count())
        cbFileManagerFilters->setCurrentIndex(index);
}

void TfrFileManager::Refresh()
{
    // The tree model watches the folders it has read and follows them by
    // itself; the list is read again.
    FListModel->refresh();
}

// Reports the tree's height in the pane. The browser splits horizontally, so its first size is a
// width and 0 is returned instead; SetTreeHeight ignores a 0 passed back to it.
int TfrFileManager::TreeHeight() const
{
    const QList<int> sizes = FSplitter->sizes();
    return FMode == TFileManagerMode::Pane && !sizes.isEmpty() ? sizes.first() : 0;
}

void TfrFileManager::SetTreeHeight(int height)
{
    if (FMode != TFileManagerMode::Pane || height <= 0)
        return;
    // At least 100 pixels remain for the list, even before the splitter has its final height. For
    // height 300 and a splitter of 250 the total is 400 and the sizes are 300 and 100.
    const int total = qMax(FSplitter->height(), height + 100);
    FSplitter->setSizes({height, total - height});
}

QStringList TfrFileManager::SelectedFiles() const
{
    QStringList paths;
    QAbstractItemView *view = FileList();
    if (!view->selectionModel())
        return paths;
    // selectedRows yields one index per row. Going through all selected cells would return each
    // file once per column in the details view.
    const QModelIndexList rows = view->selectionModel()->selectedRows(TFileListModel::ColName);
    for (const QModelIndex &index : rows)
        paths.append(FListModel->filePath(index));
    return paths;
}

// Makes the named file the current and sole selected one and scrolls to it. While the listing is
// still running the name is kept for the listingComplete handler; a later call replaces it. Once
// loading is over, an unknown name is ignored.
void TfrFileManager::SelectFile(const QString &name)
{
    const int row = FListModel->rowOf(name);
    if (row < 0) {
        if (FListModel->isLoading())
            FPendingSelection = name;
        return;
    }
    QAbstractItemView *view = FileList();
    const QModelIndex index = FListModel->index(row, 0);
    view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->scrollTo(index);
}

void TfrFileManager::openFromList(const QModelIndex &index, bool shiftHeld)
{
    if (!index.isValid())
        return;
    // A nonzero FDblClick hands the file to the desktop's default program, in browser mode alone.
    // In the pane a double click goes to openFileRequested whatever the setting.
    if (FMode == TFileManagerMode::Browser && FDblClick != 0) {
        QDesktopServices::openUrl(zv::urlOfLocalFile(FListModel->filePath(index)));
        return;
    }
    const QString path = FListModel->filePath(index);
    // Folders, devices and the like are dropped silently. The second signal argument is the same
    // one openSelected fills with its hex flag, so Shift on a double click asks for hex.
    if (zv::isRegularFilePath(path))
        emit openFileRequested(path, shiftHeld);
}

void TfrFileManager::openSelected(bool hex)
{
    for (const QString &path : SelectedFiles())
        if (zv::isRegularFilePath(path))
            emit openFileRequested(path, hex);
}

// Watches the tree and both list views. Mouse presses, the wheel and keys in the tree end the
// automatic scrolling, double clicks in a list leave their modifiers for openFromList, and Enter
// in a list opens the current file. Everything except a handled Enter is passed on.
bool TfrFileManager::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == vetTreeView->viewport()
         && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::Wheel))
        || (watched == vetTreeView && event->type() == QEvent::KeyPress))
        FScrollTarget = QPersistentModelIndex();
    // The filter is installed on the tree before the list views are created, so events can arrive
    // while these pointers are still null.
    if (event->type() == QEvent::MouseButtonDblClick
        && ((FDetails && watched == FDetails->viewport()) || (FIcons && watched == FIcons->viewport())))
        FDoubleClickModifiers = static_cast<QMouseEvent *>(event)->modifiers();
    if (event->type() == QEvent::KeyPress && (watched == FDetails || watched == FIcons)) {
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && (FMode == TFileManagerMode::Pane || FDblClick == 0)) {
            // The key is the program's in every case: the list never runs a file.
            const QString path = FListModel->filePath(FileList()->currentIndex());
            // The current item can be unselected, for instance after Ctrl+click. Enter opens it
            // only when it is selected too, so what opens is what is highlighted.
            if (!path.isEmpty() && FileList()->selectionModel()->isSelected(FileList()->currentIndex())
                && zv::isRegularFilePath(path))
                emit openFileRequested(path, false);
            // The key is consumed even if nothing could be opened, so the view doesn't act on it
            // as well.
            return true;
        }
    }
    return TZevrinFrame::eventFilter(watched, event);
}

// Derives the enabled state of the actions from the selection, the folder and the clipboard. It
// runs on changes of selection, clipboard, folder and view style, and once more before the context
// menu opens.
void TfrFileManager::updateActionStates()
{
    const int selected = FileList() && FileList()->selectionModel()
                             ? int(FileList()->selectionModel()->selectedRows().size())
                             : 0;
    for (const char *name : {"acFileManagerOpenFile", "acFileManagerCopy", "acFileManagerCut",
                             "acFileManagerCopyToClipboard", "acFileManagerCopyFilenameToClipboard",
                             "acFileManagerDelete"})
        FActions.value(QLatin1String(name))->setEnabled(selected > 0);
    // Renaming asks for a single name, so it needs exactly one selected row.
    FActions.value(QStringLiteral("acFileManagerRename"))->setEnabled(selected == 1);
    // "Ablage" needs files and a collection panel that takes them.
    FActions.value(QStringLiteral("acFileManagerAddToPanel"))
        ->setEnabled(selected > 0 && isSignalConnected(QMetaMethod::fromSignal(&TfrFileManager::addToPanelRequested)));
    const bool folder = !FListModel->folder().isEmpty();
    FActions.value(QStringLiteral("acFileManagerNewFolder"))->setEnabled(folder);
    const TFileClipboardContent clip = ReadFileClipboard(QApplication::clipboard()->mimeData());
    // Paste needs both a target folder and at least one file path on the clipboard; plain text
    // doesn't enable it.
    FActions.value(QStringLiteral("acFileManagerPaste"))->setEnabled(folder && !clip.paths.isEmpty());
}

void TfrFileManager::updateStatus()
{
    const int shown = FListModel->rowCount();
    const QString text = FListModel->isLoading()
                             ? QStringLiteral("Verzeichnis wird gelesen …")
                             : (shown == 1 ? QStringLiteral("1 Datei") : QStringLiteral("%1 Dateien").arg(shown));
    // The method is called on resets and on completed listings, so the same text can come up
    // repeatedly. Receivers hear about real changes only.
    if (text == FStatusText)
        return;
    FStatusText = text;
    emit statusTextChanged(text);
}

void TfrFileManager::copyToClipboard(bool cut)
{
    const QStringList paths = SelectedFiles();
    if (paths.isEmpty())
        return;
    // The clipboard takes ownership of the mime data, hence release(). The cut flag travels with
    // the paths; the files themselves stay in place until a paste.
    QApplication::clipboard()->setMimeData(FileClipboardData(paths, cut).release());
}

void TfrFileManager::copyNames(bool namesOnly)
{
    const QStringList paths = SelectedFiles();
    if (!paths.isEmpty())
        QApplication::clipboard()->setText(PathsAsText(paths, namesOnly));
}

// Runs work on a pool thread and then done in the application object's thread. work must not touch
// the frame or its widgets and should capture its input by value; done may use both. After done,
// the list is refreshed and fileCommandFinished is emitted, whether or not there were errors.
void TfrFileManager::runWorker(std::function<QStringList()> work, std::function<void(const QStringList &)> done)
{
    ++FRunningWorkers;
    // The frame can be destroyed while work is running. The guarded pointer is tested where done
    // would run, so the result is then dropped and the file operation still completes.
    QPointer<TfrFileManager> self(this);
    QThreadPool::globalInstance()->start([self, work = std::move(work), done = std::move(done)] {
        const QStringList result = work();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, done, result] {
                if (!self)
                    return;
                // The count goes down before done runs, and done may start another worker.
                // Deleting with a confirmed second step goes 1, 0, 1, 0 and emits
                // fileCommandFinished twice.
                --self->FRunningWorkers;
                done(result);
                self->FListModel->refresh();
                emit self->fileCommandFinished();
            },
            Qt::QueuedConnection);
    });
}

void TfrFileManager::paste()
{
    const TFileClipboardContent clip = ReadFileClipboard(QApplication::clipboard()->mimeData());
    // The target is fixed now. If the user changes folders during the transfer, the files still go
    // to the folder that was shown when paste was called.
    const QString target = FListModel->folder();
    if (clip.paths.isEmpty() || target.isEmpty())
        return;
    const bool cut = clip.cut;
    runWorker(
        [paths = clip.paths, target, cut] { return TransferFiles(paths, target, cut).errors; },
        [this, cut](const QStringList &errors) {
            // Moved files are gone from their folder: a second paste must not find them.
            if (cut && errors.isEmpty())
                QApplication::clipboard()->clear();
            if (!errors.isEmpty())
                showError(cut ? QStringLiteral("Dateien konnten nicht verschoben werden.")
                              : QStringLiteral("Dateien konnten nicht kopiert werden."),
                          errors.join(QLatin1Char('\n')));
        });
}

// Works in two stages: the files go to the trash, and those that could not be moved there are
// offered for permanent deletion. With 5 files of which 2 fail, just these 2 are listed in the
// question and passed to the second worker.
void TfrFileManager::deleteSelected()
{
    const QStringList paths = SelectedFiles();
    if (paths.isEmpty())
        return;
    runWorker([paths] { return MoveFilesToTrash(paths); },
              [this](const QStringList &failed) {
                  if (failed.isEmpty() || !confirmPermanentDelete(failed))
                      return;
                  runWorker([failed] { return DeleteFilesPermanently(failed); },
                            [this](const QStringList &errors) {
                                if (!errors.isEmpty())
                                    showError(QStringLiteral("Dateien konnten nicht gelöscht werden."),
                                              errors.join(QLatin1Char('\n')));
                            });
              });
}

namespace {
// Returns the message for an unusable name or an empty string for a usable one. "." and ".." refer
// to existing folders, and a slash would place the target in another folder than the intended one.
QString nameProblem(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("Der Name ist leer oder ungültig.");
    if (name.contains(QLatin1Char('/')) || name.contains(QChar(0)))
        return QStringLiteral("Der Name darf kein \"/\" enthalten.");
    return QString();
}
} // namespace

void TfrFileManager::renameSelected()
{
    const QStringList paths = SelectedFiles();
    if (paths.size() != 1)
        return;
    const QFileInfo info(paths.first());
    const QString name = askName(QStringLiteral("Umbenennen"), QStringLiteral("Neuer Name:"), info.fileName());
    // Cancelling and confirming the unchanged name both end here without a message.
    if (name.isEmpty() || name == info.fileName())
        return;
    if (const QString problem = nameProblem(name); !problem.isEmpty()) {
        showError(QStringLiteral("Die Datei kann nicht umbenannt werden."), problem);
        return;
    }
    // The target is built from the file's own folder, so the file stays where it is and just its
    // last path part changes.
    const QString target = info.dir().filePath(name);
    // The rename refuses an existing target: nothing is overwritten.
    if (zv::pathEntryExists(target) || !zv::renameNoReplace(info.filePath(), target)) {
        showError(QStringLiteral("Die Datei kann nicht umbenannt werden."),
                  zv::pathEntryExists(target) ? QStringLiteral("\"%1\" existiert bereits.").arg(name)
                                              : QStringLiteral("\"%1\" kann nicht umbenannt werden.")
                                                    .arg(info.filePath()));
        return;
    }
    // This is set before the refresh so that the reset handler keeps it and the renamed file is
    // selected again under its new name.
    FPendingSelection = name;
    FListModel->refresh();
}

void TfrFileManager::newFolder()
{
    const QString parent = Path();
    if (parent.isEmpty())
        return;
    // FreeTargetName works out a suggestion for this parent folder and name; only its last path
    // part is offered for editing.
    const QString suggested = QFileInfo(FreeTargetName(parent, QStringLiteral("Neuer Ordner"))).fileName();
    const QString name = askName(QStringLiteral("Neuer Ordner"), QStringLiteral("Name des neuen Ordners:"), suggested);
    if (name.isEmpty())
        return;
    const QString problem = nameProblem(name);
    const QString target = QDir(parent).filePath(name);
    // The tests run from left to right: an invalid name never reaches the disk, and makeFolder is
    // tried only for a target that doesn't exist yet. The message below follows the same order.
    if (!problem.isEmpty() || zv::pathEntryExists(target) || !zv::makeFolder(target)) {
        showError(QStringLiteral("Der Ordner kann nicht angelegt werden."),
                  !problem.isEmpty()            ? problem
                  : zv::pathEntryExists(target) ? QStringLiteral("\"%1\" existiert bereits.").arg(name)
                                                : QStringLiteral("\"%1\" kann nicht angelegt werden.").arg(target));
        return;
    }
    // The new folder becomes the current one, so the list now shows its contents instead of those
    // of the parent.
    BrowseTo(target);
}

void TfrFileManager::showListMenu(const QPoint &pos)
{
    // The states are refreshed first because the menu shows the frame's shared actions. They
    // belong to the frame and outlive this local menu.
    updateActionStates();
    QMenu menu(this);
    menu.addAction(FActions.value(QStringLiteral("acFileManagerOpenFile")));
    if (FMode == TFileManagerMode::Browser)
        menu.addAction(FActions.value(QStringLiteral("acFileManagerAddToPanel")));
    menu.addSeparator();
    for (const char *name : {"acFileManagerCut", "acFileManagerCopy", "acFileManagerPaste"})
        menu.addAction(FActions.value(QLatin1String(name)));
    menu.addSeparator();
    for (const char *name : {"acFileManagerDelete", "acFileManagerRename", "acFileManagerNewFolder"})
        menu.addAction(FActions.value(QLatin1String(name)));
    menu.addSeparator();
    menu.addAction(FActions.value(QStringLiteral("acFileManagerCopyToClipboard")));
    menu.addAction(FActions.value(QStringLiteral("acFileManagerCopyFilenameToClipboard")));
    // The position of the context menu signal is relative to the viewport of a scrolling view, so
    // it is mapped from there and not from the view with its header.
    menu.exec(FileList()->viewport()->mapToGlobal(pos));
}
