/*
 * Connects the project, tool and message actions of the main window to their handlers and keeps
 * one loaded project, FProject, with the flag FActiveProject telling whether it counts as open.
 * Opening goes through SaveProjectQuery, the load and ActivateProject, which fills the file list
 * and restores the project's desktop. Tool runs and compiling meet in RunTool, which blocks the
 * window's input and waits in a nested event loop until the tool ends, with FRunning keeping a
 * second run out. Callbacks are left in the file commands and the window, so both must outlive
 * this object.
 */
#include "zp_projectcmds.h"

#include "codepage.h"
#include "editor_settings.h"
#include "paths.h"
#include "win_shortcut.h"
#include "zp_addfiles.h"
#include "zl_modal.h"
#include "zl_msgbx.h"
#include "zp_class.h"
#include "zp_filecmds.h"
#include "zp_fmancmds.h"
#include "zp_main.h"
#include "zp_proj.h"
#include "zp_syn.h"
#include "zp_toolrun.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QSaveFile>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// updateProjectActions enables these exactly while FActiveProject is set. An action that also
// needs a selected file does not belong here, because it is switched separately.
const char *const kActiveOnly[] = {"acProjectSave",          "acProjectSaveAs",          "acProjectClose",
                                   "acProjectProperties",    "acProjectSyncFilemanager", "acProjectSyncFileBrowser",
                                   "acProjectAddFiles"};
// The reverse of kActiveOnly: these are enabled while no project is active, and are touched just
// when they are already available.
const char *const kSessionCommands[] = {"acViewSaveSession", "acViewLoadSession"};
constexpr int kMessageCap = 100000;

// While a tool runs: the window takes no input, Esc ends the run, and the
// window cannot be closed.
class TRunInputBlocker : public QObject
{
public:
    // The filter sits on the application, not on the window, because events go straight to the
    // child widgets and a filter on the window alone would miss them. Cursor and filter last as
    // long as the object, so its scope is the span of the blocking.
    TRunInputBlocker(QWidget &window, std::function<void()> cancel) : FWindow(window), FCancel(std::move(cancel))
    {
        qApp->installEventFilter(this);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~TRunInputBlocker() override
    {
        // Override cursors form a stack in Qt, so this call must match the one in the constructor
        // exactly once, or the wait cursor would stay.
        QApplication::restoreOverrideCursor();
        qApp->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Objects that are not widgets, and widgets in other top-level windows such as a message
        // box, pass through untouched. Blocking them too would leave a dialog shown during the run
        // without any input.
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || widget->window() != &FWindow)
            return false;
        // Input events are swallowed while paint, timer and layout events fall to the default
        // branch, so the window goes on drawing and showing new messages.
        switch (event->type()) {
        case QEvent::KeyPress:
            // Esc is swallowed like every other key after it has asked for the cancel. The run
            // itself ends later, when its finished signal arrives in RunTool.
            if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && FCancel)
                FCancel();
            return true;
        case QEvent::KeyRelease:
        // Shortcut events are held back as well as key presses, since Qt delivers an action's
        // shortcut as an event of its own and a command could otherwise start in the middle of a
        // run.
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::Drop:
            return true;
        case QEvent::Close:
            // Returning true alone keeps the window's own close handling from running, but the
            // event would still count as accepted and the window would go. Ignoring it is what
            // refuses the close.
            event->ignore();
            return true;
        default:
            return false;
        }
    }

private:
    QWidget &FWindow;
    std::function<void()> FCancel;
};

QString projectFilter()
{
    return QStringLiteral("Projekte (*.zpj)");
}
} // namespace

// The window is the QObject parent, yet TZevrinProgram holds this object as a member declared
// after the window. It is therefore destroyed first and leaves the parent's child list before the
// window deletes its children. Inside the body the page and the connections come before the
// closing CloseProject call, which clears the list and sets the state of the project actions.
TProjectCommands::TProjectCommands(TwZevrinPadMain &window, TFileCommands &files, TFileManagerCommands &fileManager)
    : QObject(&window), FWindow(window), FFiles(files), FFileManager(fileManager)
{
    lbMessages = FWindow.findChild<QListWidget *>(QStringLiteral("lbMessages"));
    // With equal row heights the view need not measure each row, which matters for tool outputs of
    // many thousand lines.
    if (lbMessages)
        lbMessages->setUniformItemSizes(true);
    UpdateMessagesFont();
    // The three choosers are callable members, so the commands depend on just their results. An
    // empty string or list means that the user cancelled, and the callers then stop without
    // changing anything further.
    chooseProjectFile = [this](bool save, const QString &folder, const QString &proposed) {
        QFileDialog dialog(&FWindow, save ? QStringLiteral("Projekt speichern") : QStringLiteral("Projekt öffnen"),
                           folder);
        dialog.setNameFilter(projectFilter());
        // A name typed without an extension gets this one: "Demo" is returned as "Demo.zpj".
        dialog.setDefaultSuffix(QStringLiteral("zpj"));
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        if (!proposed.isEmpty())
            dialog.selectFile(proposed);
        if (ExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().constFirst();
    };
    chooseFilesToAdd = [this](const QString &folder, int filterIndex) {
        const QStringList filters =
            qtFileDialogFilters(dmEditModule ? dmEditModule->ActiveFilters() : QStringLiteral("Alle Dateien (*.*)|*"));
        TwAddProjectFiles dialog(&FWindow, folder);
        dialog.setNameFilters(filters);
        // The index comes from the project and the filter list from the current settings, so it
        // may lie outside the list. In that case the dialog keeps its own first choice.
        if (filterIndex >= 0 && filterIndex < filters.size())
            dialog.selectNameFilter(filters.at(filterIndex));
        if (ExecModal(dialog) != QDialog::Accepted)
            return QStringList();
        return dialog.namesToAdd();
    };
    chooseMessagesFile = [this] {
        QFileDialog dialog(&FWindow, QStringLiteral("Mitteilungen speichern"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("txt"));
        dialog.setNameFilters({QStringLiteral("Textdateien (*.txt)"), QStringLiteral("Protokolldateien (*.log)"),
                               QStringLiteral("Alle Dateien (*)")});
        if (ExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().constFirst();
    };

    buildProjectPage();
    connectProjectCommands();
    connectToolCommands();
    connectMessageCommands();

    // The file commands reach the project through these two hooks, for instance when closing tabs
    // must first settle the project's unsaved changes.
    FFiles.saveProjectQuery = [this] { return SaveProjectQuery(); };
    FFiles.OpenProjectFile = [this](const QString &fileName) { OpenProjectFile(fileName); };
    // The program starts without a project.
    CloseProject();
}

// The file commands and the window live longer than this object. Their hooks capture this, so they
// are emptied here; otherwise a later call would run on a destroyed object.
TProjectCommands::~TProjectCommands()
{
    FFiles.saveProjectQuery = nullptr;
    FFiles.OpenProjectFile = nullptr;
    FWindow.setToolShortcutHandler(nullptr);
}

// ------------------------------------------------------------------ building

void TProjectCommands::buildProjectPage()
{
    // Without the page no file list is created, which is why the methods using lbProjectFiles test
    // it first.
    QWidget *page = FWindow.Page(QStringLiteral("tsProject"));
    if (!page)
        return;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new QToolBar(page);
    bar->setObjectName(QStringLiteral("tbProjectPage"));
    bar->setIconSize(QSize(16, 16));
    auto a = [this](const char *name) { return FWindow.Action(QLatin1String(name)); };
    for (const char *name : {"acProjectAddFiles", "acProjectRemoveFiles", "acProjectOpenFile", "", "acProjectSyncFilemanager",
                             "acProjectSyncFileBrowser", "", "acToolsCompile", "acProjectProperties"}) {
        if (!*name)
            bar->addSeparator();
        else if (QAction *action = a(name))
            bar->addAction(action);
    }
    // The button keeps its action on a plain click, and the arrow beside it opens the project
    // menu.
    if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(a("acProjectProperties")))) {
        button->setMenu(FWindow.Menu(QStringLiteral("miProject")));
        button->setPopupMode(QToolButton::MenuButtonPopup);
    }
    layout->addWidget(bar);
    lbProjectFiles = new QListWidget(page);
    lbProjectFiles->setObjectName(QStringLiteral("lbProjectFiles"));
    lbProjectFiles->setTextElideMode(Qt::ElideMiddle);
    lbProjectFiles->setUniformItemSizes(true);
    // The context menu is made from the actions added to the list itself. They are the same action
    // objects as on the toolbar, so their enabled state needs no second upkeep.
    lbProjectFiles->setContextMenuPolicy(Qt::ActionsContextMenu);
    for (const char *name : {"acProjectAddFiles", "acProjectRemoveFiles", "acProjectOpenFile"})
        lbProjectFiles->addAction(a(name));
    layout->addWidget(lbProjectFiles);
    // Removing and opening need a selected row, so each change of the current row sets their state
    // again.
    connect(lbProjectFiles, &QListWidget::currentRowChanged, this, &TProjectCommands::updateProjectActions);
    connect(lbProjectFiles, &QListWidget::itemActivated, this, &TProjectCommands::openSelectedFile);

    // The open button carries the project history as its drop-down.
    FHistoryMenu = FWindow.Menu(QStringLiteral("miProjectHistory"));
    // The menu is rebuilt each time it opens, so it also shows history changes made elsewhere
    // since the last fill.
    if (FHistoryMenu)
        connect(FHistoryMenu, &QMenu::aboutToShow, this, &TProjectCommands::fillHistoryMenu);
    if (QToolBar *toolbar = FWindow.Toolbar(QStringLiteral("tbProjectToolbar"))) {
        if (auto *button = qobject_cast<QToolButton *>(toolbar->widgetForAction(a("acProjectOpen")))) {
            button->setMenu(FHistoryMenu);
            button->setPopupMode(QToolButton::MenuButtonPopup);
        }
    }
    // Filled once at the start as well, because fillHistoryMenu also decides whether the menu is
    // enabled.
    fillHistoryMenu();
}

void TProjectCommands::connectProjectCommands()
{
    const std::pair<const char *, std::function<void()>> handlers[] = {
        {"acProjectNew", [this] { newProject(); }},
        {"acProjectOpen", [this] { openProject(); }},
        {"acProjectSave", [this] { saveProject(); }},
        {"acProjectSaveAs", [this] { saveProjectAs(); }},
        {"acProjectClose", [this] { CloseProject(); }},
        {"acProjectProperties", [this] { editProperties(); }},
        {"acProjectSyncFilemanager",
         [this] {
             // The filter is set before browsing, so the folder is listed with the project's
             // filter from the start.
             if (TfrFileManager *pane = FFileManager.Pane()) {
                 pane->SetFilterIndex(FProject.FilterIndex);
                 pane->BrowseTo(FProject.Folder(), true);
             }
             FWindow.ShowFileManagerPanel(FWindow.Page(QStringLiteral("tsFileManager")));
         }},
        {"acProjectSyncFileBrowser", [this] { FFileManager.OpenFileBrowser(FProject.Folder(), FProject.FilterIndex); }},
        {"acProjectAddFiles", [this] { addFiles(); }},
        {"acProjectRemoveFiles", [this] { removeFile(); }},
        {"acProjectOpenFile", [this] { openSelectedFile(); }},
    };
    for (const auto &[name, handler] : handlers)
        if (QAction *action = FWindow.Action(QLatin1String(name)))
            connect(action, &QAction::triggered, this, handler);
    // These two need no open project. The other project actions become available through
    // setEnabled when updateProjectActions first runs.
    FWindow.setActionAvailable(QStringLiteral("acProjectNew"), true);
    FWindow.setActionAvailable(QStringLiteral("acProjectOpen"), true);
}

void TProjectCommands::connectToolCommands()
{
    if (QAction *run = FWindow.Action(QStringLiteral("acToolsRun")))
        connect(run, &QAction::triggered, this, &TProjectCommands::RunSelectedTool);
    if (QAction *compile = FWindow.Action(QStringLiteral("acToolsCompile")))
        connect(compile, &QAction::triggered, this, &TProjectCommands::Compile);
    // The run action depends on the selected entry, so a new current row, a reset of the list and
    // removed rows each lead to a fresh check.
    if (TFavouriteList *list = FFileManager.ToolList()) {
        connect(list, &TFavouriteList::entryActivated, this, &TProjectCommands::RunSelectedTool);
        connect(list, &QListWidget::currentRowChanged, this, &TProjectCommands::updateToolActions);
        connect(list->model(), &QAbstractItemModel::modelReset, this, &TProjectCommands::updateToolActions);
        connect(list->model(), &QAbstractItemModel::rowsRemoved, this, &TProjectCommands::updateToolActions);
    }
    updateToolActions();
    // Always available, because Compile finds out only when triggered which file and which tool
    // apply, and reports a missing compiler itself.
    FWindow.setActionAvailable(QStringLiteral("acToolsCompile"), true);
    // The result tells the window whether the key was taken. False, during a run, for a key
    // without a tool or without an edit tab, leaves the key to its normal handling.
    FWindow.setToolShortcutHandler([this](const QKeySequence &key) {
        if (FRunning)
            return false;
        const int shortCut = zv::keySequenceToShortCut(key);
        if (shortCut == 0 || !FFileManager.Favourites().Tools.ShortCutTool(shortCut) || !FFiles.CurrentEditSheet())
            return false;
        // The run starts after the key's own handling has ended; the key is
        // consumed so no window command sees it as well.
        QTimer::singleShot(0, this, [this, shortCut] { runShortCutTool(shortCut); });
        return true;
    });
}

void TProjectCommands::connectMessageCommands()
{
    const std::pair<const char *, std::function<void()>> handlers[] = {
        {"acMessagesClear",
         [this] {
             if (lbMessages)
                 lbMessages->clear();
         }},
        {"acMessagesSaveToFile", [this] { saveMessages(); }},
        {"acMessagesCopyInNewTab", [this] { copyMessagesToNewTab(); }},
    };
    for (const auto &[name, handler] : handlers)
        if (QAction *action = FWindow.Action(QLatin1String(name)))
            connect(action, &QAction::triggered, this, handler);
    updateMessageActions();
    if (!lbMessages)
        return;
    // The two row signals share one signature and fit into one array. modelReset has another and
    // is connected on its own below; it is needed because clearing a list widget resets the model
    // instead of removing rows.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(lbMessages->model(), signal, this, &TProjectCommands::updateMessageActions);
    connect(lbMessages->model(), &QAbstractItemModel::modelReset, this, &TProjectCommands::updateMessageActions);
    lbMessages->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lbMessages, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        QMenu menu;
        for (const char *name : {"acMessagesClear", "acMessagesSaveToFile", "acMessagesCopyInNewTab"}) {
            QAction *action = FWindow.Action(QLatin1String(name));
            if (!action)
                continue;
            // The entries are forwarders: each triggers the real action, so the handlers connected
            // above stay the single place where the work is done.
            QAction *item = menu.addAction(action->icon(), action->text());
            item->setEnabled(lbMessages->count() > 0);
            connect(item, &QAction::triggered, action, &QAction::trigger);
        }
        menu.exec(lbMessages->viewport()->mapToGlobal(pos));
    });
    connect(lbMessages, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { JumpToMessage(item->text()); });
}

// ------------------------------------------------------------------ project

bool TProjectCommands::SaveProjectQuery()
{
    // ActivateProject sets this flag while it loads a desktop. Closing the old tabs then comes
    // back here through the file commands' hook and must be let through without a question.
    if (FActivating)
        return true;
    // The decision itself is made by the free function of the same name; this method supplies the
    // message box, the saving of the project and the saving of its desktop as callbacks.
    TProjectQuery query;
    query.ask = [](const QString &title) {
        const int answer = MessageDialog(
            QStringLiteral("Projekt wurde verändert."),
            title + QStringLiteral(" wurde verändert. Wollen Sie die Änderungen speichern?\n\n")
                + QStringLiteral("Wählen Sie \"Ja\" um die Datei zu speichern \"Nein\" um die Änderungen zu verwerfen "
                                 "oder brechen Sie die Aktion ab."),
            mtConfirmation, mbYesNoCancel);
        // Whatever is neither Yes nor No, including a dismissed box, counts as Cancel, so nothing
        // is discarded without a clear answer.
        return answer == mrYes ? TProjectAnswer::Yes : answer == mrNo ? TProjectAnswer::No : TProjectAnswer::Cancel;
    };
    query.save = [this] { saveProject(); };
    query.saveDesktop = [this] {
        // The desktop's file name belongs to the project's file, so a project that was never saved
        // has none to write.
        if (!FProject.Filename.isEmpty())
            FFiles.SaveDesktop(FProject.DesktopFileName());
    };
    // The leading :: is needed: without it the name would find this member function and not the
    // free one.
    return ::SaveProjectQuery(FActiveProject, FProject, query);
}

// Returns false when the query was not passed; title, list and project then stay as they are and
// the caller must give up its own step. The query has to come first because it still reads
// FProject, which is cleared further down.
bool TProjectCommands::CloseProject()
{
    if (!SaveProjectQuery())
        return false;
    FActiveProject = false;
    FWindow.setWindowTitle(QStringLiteral("zevrinPad3"));
    if (lbProjectFiles)
        lbProjectFiles->clear();
    FProject.Clear();
    updateProjectActions();
    return true;
}

// Expects FProject to be filled already, by a load or by the properties dialog. A missing project
// folder is merely reported in the messages, and activation goes on.
void TProjectCommands::ActivateProject()
{
    FWindow.setWindowTitle(QStringLiteral("zevrinPad3 - ") + FProject.Title());
    fillFileList();
    if (!FProject.Folder().isEmpty() && !QFileInfo(FProject.Folder()).isDir())
        FWindow.AddMessage(QStringLiteral("Das Projektverzeichnis \"%1\" existiert nicht.")
                               .arg(QDir::toNativeSeparators(FProject.Folder())));
    const QString desktop = FProject.DesktopFileName();
    if (!desktop.isEmpty() && QFileInfo(desktop).isFile()) {
        // Closing the tabs for the desktop must not ask about this project.
        FActivating = true;
        FFiles.LoadDesktop(desktop, true);
        FActivating = false;
    }
    // Raised after the desktop is loaded and before the actions are updated, since
    // updateProjectActions takes their state from this flag.
    FActiveProject = true;
    updateProjectActions();
}

// A file that cannot be read ends the opening before title, file list and history are touched. A
// file that does not exist is no error: the user is told, and the empty project is activated under
// that name.
void TProjectCommands::OpenProjectFile(const QString &fileName, bool addToHistory)
{
    // The running flag is tested first, so that no question appears while a tool is at work.
    if (FRunning || !SaveProjectQuery())
        return;
    // The full path is used from here on, so the history entry stays valid when the current
    // directory changes.
    const QString full = QFileInfo(fileName).absoluteFilePath();
    const TProject::TLoadResult result = FProject.LoadFromFile(full);
    if (result.status == TProject::TLoad::Failed) {
        MessageDialog(QStringLiteral("Das Projekt kann nicht geöffnet werden."),
                      QStringLiteral("Die Datei \"%1\" ist kein lesbares Projekt und bleibt unverändert.\n\n%2")
                          .arg(QDir::toNativeSeparators(full), result.error),
                      mtError, mbOKOnly);
        return;
    }
    if (result.status == TProject::TLoad::Missing)
        MessageDialog(QStringLiteral("Projektdatei nicht gefunden."),
                      QStringLiteral("Die Projektdatei \"%1\" existiert nicht. Es wird ein leeres Projekt unter diesem "
                                     "Namen begonnen; beim Speichern wird die Datei angelegt.")
                          .arg(QDir::toNativeSeparators(full)),
                      mtInformation, mbOKOnly);
    if (addToHistory) {
        FFiles.AddToProjectHistory(full);
        fillHistoryMenu();
    }
    ActivateProject();
    FWindow.ShowFileManagerPanel(FWindow.Page(QStringLiteral("tsProject")));
}

std::unique_ptr<TwProjectProperties> TProjectCommands::createPropertiesDialog()
{
    QStringList names;
    for (const TFileFilterEntry &entry : FileManagerFilters())
        names << entry.name;
    const QStringList openFilters =
        qtFileDialogFilters(dmEditModule ? dmEditModule->ActiveFilters() : QStringLiteral("Alle Dateien (*.*)|*"));
    QAction *compile = FWindow.Action(QStringLiteral("acToolsCompile"));
    return std::make_unique<TwProjectProperties>(names, openFilters, compile ? compile->shortcut() : QKeySequence(),
                                                 &FWindow);
}

// An open project is closed before the dialog appears. Cancelling the dialog therefore leaves the
// program without a project, not with the previous one.
void TProjectCommands::newProject()
{
    if (FActiveProject && !CloseProject())
        return;
    const std::unique_ptr<TwProjectProperties> dialog = createPropertiesDialog();
    if (!dialog->ExecuteNew(FProject))
        return;
    // The new project exists in no file yet, so it counts as changed from the beginning.
    FProject.Modified = true;
    ActivateProject();
}

void TProjectCommands::openProject()
{
    // Asked before the file dialog, so a cancel here spares the user the choice of a file.
    if (!SaveProjectQuery())
        return;
    const QString name = chooseProjectFile(false, fileManagerFolder(), QString());
    if (name.isEmpty())
        return;
    // Asked above already.
    FActivating = true;
    // With the flag lowered, the query inside OpenProjectFile sees no active project.
    // ActivateProject raises the flag again on success; if it is still down afterwards, the
    // opening was given up and the earlier value is put back.
    const bool wasActive = FActiveProject;
    FActiveProject = false;
    FActivating = false;
    OpenProjectFile(name);
    if (!FActiveProject)
        FActiveProject = wasActive;
    updateProjectActions();
}

// Does not go through ActivateProject, because that would load the project's desktop and replace
// the open tabs.
void TProjectCommands::editProperties()
{
    const std::unique_ptr<TwProjectProperties> dialog = createPropertiesDialog();
    if (!dialog->ExecuteEdit(FProject))
        return;
    // Caption and list follow; the open tabs stay as they are.
    FWindow.setWindowTitle(QStringLiteral("zevrinPad3 - ") + FProject.Title());
    fillFileList();
    updateProjectActions();
}

// Returns true only when the file was written; a cancelled choice of name and a failed write both
// give false.
bool TProjectCommands::saveProject()
{
    if (FProject.Filename.isEmpty()) {
        const QString name = chooseProjectFile(true, fileManagerFolder(), QStringLiteral("Projekt1.zpj"));
        if (name.isEmpty())
            return false;
        FProject.Filename = name;
        FFiles.AddToProjectHistory(name);
        fillHistoryMenu();
    }
    // SaveToFile returns the error as text, and an empty text means success.
    if (const QString error = FProject.SaveToFile(); !error.isEmpty()) {
        MessageDialog(QStringLiteral("Das Projekt kann nicht gespeichert werden."), error, mtError, mbOKOnly);
        return false;
    }
    return true;
}

void TProjectCommands::saveProjectAs()
{
    const QString name = chooseProjectFile(true, FolderOf(FProject.Filename), FProject.Filename);
    if (name.isEmpty())
        return;
    FProject.Modified = true; // written under the new name even when unchanged
    if (const QString error = FProject.SaveToFile(name); !error.isEmpty())
        MessageDialog(QStringLiteral("Das Projekt kann nicht gespeichert werden."), error, mtError, mbOKOnly);
}

void TProjectCommands::addFiles()
{
    const QStringList chosen = chooseFilesToAdd(FProject.Folder(), FProject.FilterIndex);
    if (chosen.isEmpty())
        return;
    FProject.SetFiles(AddProjectFiles(FProject.Files(), chosen, FProject.Folder()));
    fillFileList();
    updateProjectActions();
}

void TProjectCommands::removeFile()
{
    if (!lbProjectFiles)
        return;
    // The row serves directly as index into the project's files, which holds because fillFileList
    // adds one row per file in the same order.
    const int row = lbProjectFiles->currentRow();
    QStringList files = FProject.Files();
    if (row < 0 || row >= files.size())
        return;
    files.removeAt(row);
    FProject.SetFiles(files);
    fillFileList();
    // Selection stays at the same place or moves to the new last file. With three files, removing
    // row 2 leaves two, and min(2, 1) selects row 1; removing the only file gives min(0, -1) = -1,
    // which selects nothing.
    lbProjectFiles->setCurrentRow(std::min(row, int(files.size()) - 1));
    updateProjectActions();
}

void TProjectCommands::openSelectedFile()
{
    if (!lbProjectFiles)
        return;
    const int row = lbProjectFiles->currentRow();
    const QStringList files = FProject.Files();
    if (row >= 0 && row < files.size())
        FFiles.LoadFile(files.at(row), false);
}

// Rows and FProject.Files() must keep the same order and number, since removing and opening use
// the row as index. For that reason a file missing on disk is marked and not left out, and any
// change of the files has to be followed by a call of this method.
void TProjectCommands::fillFileList()
{
    if (!lbProjectFiles)
        return;
    lbProjectFiles->clear();
    for (const QString &file : FProject.Files()) {
        // A file inside the project folder is shown by its bare name, another one with its path;
        // the tooltip carries the full path in both cases. Giving the list as parent appends the
        // item to it.
        auto *item = new QListWidgetItem(
            QDir::toNativeSeparators(FProject.InFolder(file) ? QFileInfo(file).fileName() : file), lbProjectFiles);
        item->setToolTip(QDir::toNativeSeparators(file));
        if (!QFileInfo(file).isFile()) {
            QFont font = item->font();
            font.setItalic(true);
            font.setStrikeOut(true);
            item->setFont(font);
            item->setForeground(QColor(0xB0, 0x00, 0x00));
            item->setToolTip(QStringLiteral("Datei nicht gefunden: ") + QDir::toNativeSeparators(file));
        }
    }
}

// Two states are involved: available means that a handler is connected, enabled means that the
// command can be used now.
void TProjectCommands::setEnabled(const char *name, bool enabled)
{
    // Connected for good; the state follows the project, not the active tab.
    const QString component = QLatin1String(name);
    if (!FWindow.isActionAvailable(component))
        FWindow.setActionAvailable(component, true);
    // Set after the availability, so that the value asked for by the caller is the final one.
    if (QAction *action = FWindow.Action(component))
        action->setEnabled(enabled);
}

void TProjectCommands::updateProjectActions()
{
    for (const char *name : kActiveOnly)
        setEnabled(name, FActiveProject);
    // Both bounds are checked, as the current row is -1 when nothing is selected.
    const bool selected = FActiveProject && lbProjectFiles && lbProjectFiles->currentRow() >= 0
                          && lbProjectFiles->currentRow() < lbProjectFiles->count();
    setEnabled("acProjectRemoveFiles", selected);
    setEnabled("acProjectOpenFile", selected);
    for (const char *name : kSessionCommands)
        if (FWindow.isActionAvailable(QLatin1String(name)))
            setEnabled(name, !FActiveProject);
}

void TProjectCommands::updateToolActions()
{
    TFavouriteList *list = FFileManager.ToolList();
    // Without a tool list the index is -1 and the run action is switched off. The upper bound
    // guards against a row that no longer has a tool behind it.
    const int selected = list ? list->SelectedIndex() : -1;
    setEnabled("acToolsRun", selected >= 0 && selected < FFileManager.Favourites().Tools.Count());
}

void TProjectCommands::updateMessageActions()
{
    const bool any = lbMessages && lbMessages->count() > 0;
    for (const char *name : {"acMessagesClear", "acMessagesSaveToFile", "acMessagesCopyInNewTab"})
        setEnabled(name, any);
}

void TProjectCommands::fillHistoryMenu()
{
    if (!FHistoryMenu)
        return;
    FHistoryMenu->clear();
    const QStringList items = FFiles.ProjectHistory().Items();
    for (int i = 0; i < items.size(); ++i) {
        const QString file = items.at(i);
        QString caption = QDir::toNativeSeparators(file);
        // A single ampersand in a menu text marks the access key and is not shown, so "R&D.zpj"
        // has to be passed as "R&&D.zpj".
        caption.replace(QLatin1Char('&'), QLatin1String("&&"));
        // The first nine entries get the access keys 1 to 9, the tenth gets (9 + 1) % 10 = 0, and
        // the eleventh starts again at 1. The caption is inserted last, so a percent sign in a
        // path is not taken for a placeholder.
        QAction *action = FHistoryMenu->addAction(QStringLiteral("&%1 %2").arg((i + 1) % 10).arg(caption));
        // The history keeps its order when an entry is opened from it.
        connect(action, &QAction::triggered, this, [this, file] { OpenProjectFile(file, false); });
    }
    FHistoryMenu->setEnabled(!items.isEmpty());
}

// The file manager's folder is the starting point for the project dialogs; the last used directory
// steps in when there is no pane or its path is empty.
QString TProjectCommands::fileManagerFolder() const
{
    if (TfrFileManager *pane = FFileManager.Pane(); pane && !pane->Path().isEmpty())
        return pane->Path();
    return FWindow.LastDir();
}

// -------------------------------------------------------------------- tools

bool TProjectCommands::saveForTool(bool ask)
{
    // True means that the tool may start. A tab without changes that already has a file name needs
    // no saving.
    TEditorTabSheet *sheet = FFiles.CurrentEditSheet();
    if (!sheet)
        return false;
    if (!sheet->ContentChanged() && !sheet->Filename().isEmpty())
        return true;
    if (ask) {
        const int answer = MessageDialog(QStringLiteral("Datei nicht gespeichert."),
                                         QStringLiteral("Die Datei wurde noch nicht gespeichert. Wollen Sie die "
                                                        "Änderungen vor dem Aufruf des Werkzeuges speichern?"),
                                         mtConfirmation, mbYesNo);
        // No refuses the saving, not the run: the result is still true and the tool starts without
        // the changes being written.
        if (answer != mrYes)
            return true;
    }
    // A failed or cancelled saving stops the run.
    return FFiles.SaveActive();
}

void TProjectCommands::RunSelectedTool()
{
    TFavouriteList *list = FFileManager.ToolList();
    const TEditorTool *tool = list ? FFileManager.Favourites().Tools.Items(list->SelectedIndex()) : nullptr;
    if (!tool || FRunning || !FFiles.CurrentEditSheet())
        return;
    if (!saveForTool(true))
        return;
    const TEditorTool copy = *tool;
    // The file name is read after the saving, because that may have given the tab its name.
    RunTool(copy, FFiles.CurrentEditSheet()->Filename());
}

void TProjectCommands::runShortCutTool(int shortCut)
{
    // Looked up again, since this runs from a timer and the tools, the tab or a running tool may
    // have changed after the key was pressed. The shortcut saves changes without asking, unlike
    // the run from the list.
    const TEditorTool *tool = FFileManager.Favourites().Tools.ShortCutTool(shortCut);
    if (!tool || FRunning || !FFiles.CurrentEditSheet() || !saveForTool(false))
        return;
    const TEditorTool copy = *tool;
    RunTool(copy, FFiles.CurrentEditSheet()->Filename());
}

void TProjectCommands::Compile()
{
    if (FRunning)
        return;
    auto chooser = [](const QStringList &titles) {
        int chosen = 0;
        if (!InputSelectionDialog(QStringLiteral("Compiler auswählen"),
                                  QStringLiteral("Mit welchem Compiler wollen Sie die Datei compilieren?"),
                                  QStringLiteral("Compiler"), titles, chosen))
            return -1;
        // The index of the chosen title, or -1 above when the user cancelled the selection.
        return chosen;
    };
    const TEditorTool *tool = nullptr;
    QString fileName;
    // An active project compiles its main file, whichever tab is in front, with its own tool if it
    // has one and otherwise with a compiler found for that file. Without a project the current tab
    // is compiled, after being saved without a question.
    if (FActiveProject) {
        fileName = FProject.MainFile();
        tool = FProject.SpecialTool ? &FProject.Tool()
                                    : FFileManager.Favourites().Tools.CompilerTool(fileName, chooser);
    } else {
        if (!FFiles.CurrentEditSheet() || !saveForTool(false))
            return;
        fileName = FFiles.CurrentEditSheet()->Filename();
        tool = FFileManager.Favourites().Tools.CompilerTool(fileName, chooser);
    }
    if (!tool) {
        MessageDialog(QStringLiteral("Kein Compiler definiert"),
                      QStringLiteral("Für diese Dateierweiterung ist kein Compiler definiert."), mtError, mbOKOnly);
        return;
    }
    // The tool points into the favourites or the project. RunTool processes events while it waits,
    // so it gets a copy that does not depend on those lists.
    const TEditorTool copy = *tool;
    RunTool(copy, fileName);
}

// Returns to its caller only after the tool has ended, although events are processed meanwhile.
// FRunning covers the whole time and turns away further runs, tool keys and the opening of
// projects.
void TProjectCommands::RunTool(const TEditorTool &tool, const QString &fileName)
{
    if (FRunning)
        return;
    FRunning = true;
    if (lbMessages)
        lbMessages->clear();
    // Declared before the run that uses it, so it is destroyed after it.
    TProcessLauncher launcher;
    TToolRun run(launcher);
    connect(&run, &TToolRun::message, this, [this](const QString &line) {
        if (!lbMessages)
            return;
        lbMessages->addItem(line);
        lbMessages->scrollToBottom();
    });
    QEventLoop loop;
    // Connected before the start, so that the end of even a very short run is not missed.
    connect(&run, &TToolRun::finished, &loop, &QEventLoop::quit);
    {
        // The block ends after the output has been placed, because placeOutput runs an event loop
        // of its own and input during it would be just as unwelcome.
        TRunInputBlocker blocker(FWindow, [&run] { run.Cancel(); });
        FWindow.ShowMultipanel(FWindow.Page(QStringLiteral("tsMessagesOutput")));
        run.Start(tool, fileName);
        // A tool that failed to start or has finished already will send no further signal, and
        // quitting a loop that is not yet running has no effect. Entering it then would wait
        // forever.
        if (run.Running())
            loop.exec();
        // Skipped for just one combination, a console tool without captured output. The message
        // lines collected during the run then stay in the list.
        if (tool.CaptureOutput || !tool.Console)
            placeOutput(tool, run.Output());
    }
    if (lbMessages && lbMessages->count() > 0) {
        lbMessages->setCurrentRow(lbMessages->count() - 1);
        lbMessages->scrollToBottom();
    }
    FWindow.ShowMultipanel(FWindow.Page(QStringLiteral("tsMessagesOutput")));
    FRunning = false;
}

void TProjectCommands::placeOutput(const TEditorTool &tool, const TToolOutput &output)
{
    if (tool.OutputInNewTab) {
        FFiles.NewFile();
        if (TEditorTabSheet *sheet = FFiles.CurrentEditSheet()) {
            sheet->Editor()->setTextBytes(output.ToText().toUtf8());
            // The text stands in no file yet, so the tab counts as changed.
            sheet->setContentChanged(true);
        }
        return;
    }
    if (!lbMessages)
        return;
    // The output replaces the lines that were shown while the tool was running.
    lbMessages->clear();
    // Large outputs are taken a batch at a time so the window keeps painting.
    TMessageFeeder feeder(output, kMessageCap);
    QEventLoop loop;
    QTimer pump;
    // An interval of zero fires whenever the event loop has no other events waiting, so painting
    // gets its turn between two batches.
    pump.setInterval(0);
    size_t added = 0;
    bool fed = false;
    connect(&pump, &QTimer::timeout, &loop, [&] {
        // First phase: each tick gives the feeder one portion of the output until Step reports the
        // end. No line is added to the list before that.
        if (!fed) {
            fed = feeder.Step(256 * 1024);
            return;
        }
        const std::deque<QString> &lines = feeder.Lines();
        QStringList batch;
        // Second phase: at most 2000 lines per tick. For 4500 lines the ticks add 2000, 2000 and
        // 500, and the third one quits the loop. With no lines at all the first tick of this phase
        // quits at once.
        const size_t end = std::min(lines.size(), added + 2000);
        for (; added < end; ++added)
            batch << lines[added];
        lbMessages->addItems(batch);
        if (added >= lines.size())
            loop.quit();
    });
    pump.start();
    loop.exec();
}

// Reads the editor settings anew on each call, so the list takes over a changed editor font when
// this is called again.
void TProjectCommands::UpdateMessagesFont()
{
    if (lbMessages)
        lbMessages->setFont(EditorFont(readEditorSettings(&FWindow.IniFile())));
}

void TProjectCommands::JumpToMessage(const QString &message)
{
    const int line = MessageLineNumber(message);
    // In hex mode there are no text lines to jump to, so it is treated like a missing editor.
    TZevrinSynEdit *editor = FFiles.CurrentEditorInHexMode() ? nullptr : FFiles.CurrentEditor();
    if (line <= 0 || !editor)
        return;
    editor->setCaret(line - 1, 0);
    editor->centreCaretLineWhenHidden();
    if (editor->isVisible())
        editor->setFocus();
}

// ----------------------------------------------------------------- messages

QStringList TProjectCommands::messageLines() const
{
    QStringList lines;
    if (lbMessages)
        for (int i = 0; i < lbMessages->count(); ++i)
            lines << lbMessages->item(i)->text();
    return lines;
}

void TProjectCommands::saveMessages()
{
    const QString name = chooseMessagesFile();
    if (name.isEmpty())
        return;
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed write
    // leaves an existing file as it was.
    QSaveFile file(name);
    QByteArray bytes;
    for (const QString &line : messageLines())
        bytes += line.toUtf8() + "\r\n";
    // The steps are tried in order and the first failure ends the chain. A short write therefore
    // never reaches the commit.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        MessageDialog(QStringLiteral("Die Mitteilungen können nicht gespeichert werden."),
                      QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2")
                          .arg(QDir::toNativeSeparators(name), file.errorString()),
                      mtError, mbOKOnly);
}

void TProjectCommands::copyMessagesToNewTab()
{
    const QStringList lines = messageLines();
    FFiles.NewFile();
    // The line breaks stand between the lines only, while saveMessages ends each line with one:
    // for the lines A and B the tab has no break after B, the saved file does.
    if (TEditorTabSheet *sheet = FFiles.CurrentEditSheet())
        sheet->Editor()->setTextBytes(lines.join(QStringLiteral("\r\n")).toUtf8());
}
