/*
 * Builds the main window and holds the state its features share: the settings file, the actions,
 * the panels and the switch between editor and preview. Creation makes the widgets first and then
 * applies the settings to them; destruction writes the settings back once. Features outside the
 * class plug in through provider and handler functions. UpdateItems collects the state they
 * report, has the command states decided from it and applies the result, so code that changes such
 * state calls it afterwards. Files from the command line and from forwarded lines both go through
 * zv::OpenFileList.
 */
#include "zp_main.h"

#include "zl_msgbx.h"

#include "zl_ini.h"
#include "zl_winpos.h"
#include "zp_actions.h"
#include "zp_syn.h"
#include "zp_toolbars.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <Qsci/qsciscintilla.h>
#include <tuple>

// Set at the end of construction and cleared by the destructor, so it is null while the window is
// still being built.
TwZevrinPadMain *wZevrinPadMain = nullptr;

namespace {
const QString kOptions = QStringLiteral("Options");
const QString kEditor = QStringLiteral("Editor");

constexpr int kDefaultFileManagerMin = 190;
constexpr int kDefaultFileManagerMax = 444;
constexpr int kDefaultMultiPanelMin = 100;
constexpr int kDefaultMultiPanelMax = 250;

QString programFolder()
{
    return QFileInfo(TzvIniFile::programFilePath()).absolutePath();
}

// Limits read from the file keep the invariant minimum <= maximum.
void readLimits(const TzvIniFile &ini, const QString &minKey, int minDefault, const QString &maxKey, int maxDefault,
                int &minimum, int &maximum)
{
    // Example: a stored minimum of 500 without a stored maximum meets the default 444 and is
    // swapped to 444 and 500.
    minimum = ini.ReadInteger(kEditor, minKey, minDefault);
    maximum = ini.ReadInteger(kEditor, maxKey, maxDefault);
    if (minimum > maximum)
        std::swap(minimum, maximum);
}
} // namespace

TwZevrinPadMain::TwZevrinPadMain(QWidget *parent)
    : TZevrinForm(parent)
{
    setObjectName(QStringLiteral("wZevrinPadMain"));
    setWindowTitle(QStringLiteral("zevrinPad3"));
    setWindowIcon(QIcon::fromTheme(QStringLiteral("zevrinpad3"),
                                   QIcon::fromTheme(QStringLiteral("accessories-text-editor"))));
    FIniFile = TzvIniFile::TakeOverOldSettingsFiles();

    createActions();
    createMenus();
    createToolbars();
    createDocumentArea();
    createDockPanels();
    createStatusBar();
    resize(768, 694);
    connectOwnCommands();

    // Must follow the create calls, because it works directly on the tool bars, tab widgets and
    // panels they make.
    readSettings();
    wZevrinPadMain = this;
    UpdateItems();
}

TwZevrinPadMain::~TwZevrinPadMain()
{
    // Runs while the child widgets still exist, since position and layout are taken from them.
    writeSettings();
    // The panels are hidden with the window's children after this body;
    // their toggles must not reach a half-destroyed window.
    dpFileManager->toggleViewAction()->disconnect(this);
    dpMessages->toggleViewAction()->disconnect(this);
    if (wZevrinPadMain == this)
        wZevrinPadMain = nullptr;
}

// ---- Settings at creation ----

void TwZevrinPadMain::readSettings()
{
    const TzvIniFile &ini = *FIniFile;
    readWindowPosition();
    FTheme = ini.ReadString(kOptions, QStringLiteral("Theme"), QStringLiteral("Default"));
    // Without a stored layout the flag makes the first showEvent give the panels their default
    // sizes.
    FDefaultDockSizes = !zv::LoadToolbarLayout(ini, *this, layoutBars());
    // Comes after the layout is loaded, so that the window starts with the editor page's bars
    // whatever the layout held.
    Toolbar(QStringLiteral("tbPreviewBar"))->hide();
    menuBar()->show();
    FFileManagerDivider = ini.ReadInteger(kEditor, QStringLiteral("FileManagerDivider"), 44);
    FExtendedSearch = ini.ReadBool(kOptions, QStringLiteral("ExtendedSearch"), false);
    pcMessages->setTabVisible(1, FExtendedSearch);
    // Takes its snapshot after the layout is applied, so Toolbars matches what the user will see.
    rememberToolbarVisibility();
    readPanelSettings();
    readFileDialogSettings();
    nbMain->setCurrentIndex(0);
    // The module may be absent; then the highlighter selector is not filled here.
    if (dmEditModule) {
        dmEditModule->setIniFile(FIniFile.get());
        FillHighlighterSelector();
    }
    pcFileManager->setCurrentIndex(0);
    FMonitorClipboard = ini.ReadBool(kOptions, QStringLiteral("MonitorClipboard"), false);
}

void TwZevrinPadMain::readWindowPosition()
{
    if (FIniFile->ReadBool(kOptions, QStringLiteral("SaveWindowPos"), true))
        LoadWindowPosition(*FIniFile, this, kEditor);
}

void TwZevrinPadMain::readPanelSettings()
{
    readLimits(*FIniFile, QStringLiteral("FileManagerMin"), kDefaultFileManagerMin, QStringLiteral("FileManagerMax"),
               kDefaultFileManagerMax, FileManagerMinWidth, FileManagerMaxWidth);
    readLimits(*FIniFile, QStringLiteral("MultiPanelMin"), kDefaultMultiPanelMin, QStringLiteral("MultiPanelMax"),
               kDefaultMultiPanelMax, MultiPanelMinHeight, MultiPanelMaxHeight);
}

void TwZevrinPadMain::readFileDialogSettings()
{
    const QString dir = FIniFile->ReadString(kEditor, QStringLiteral("LastDir"), programFolder());
    // A stored folder that no longer exists is replaced by the program's folder.
    FLastDir = QFileInfo(dir).isDir() ? dir : programFolder();
    FLastFilter = FIniFile->ReadInteger(kEditor, QStringLiteral("LastFilter"), 0);
}

void TwZevrinPadMain::rememberToolbarVisibility()
{
    const QList<QWidget *> entries = toolbarsEntries();
    // isHidden reports an explicit hide even while the window itself is not yet shown. isVisible
    // would be false for every entry during construction.
    for (int i = 0; i < entries.size(); ++i)
        Toolbars[size_t(i)] = !entries[i]->isHidden();
}

// ---- Settings at destruction ----

void TwZevrinPadMain::writeSettings()
{
    if (FSettingsWritten)
        return;
    // Set before the work starts, so a failed write is not tried again by a later call.
    FSettingsWritten = true;
    // The layout written is always the editor page's.
    SetPreviewShown(false);
    // The destructor calls this method, and an exception leaving a destructor would end the
    // program, so settings errors are handled here.
    try {
        TzvIniFile::Batch batch(*FIniFile);
        writeWindowPosition();
        writeDesktopOrErase();
        writePanelSettings();
        zv::SaveToolbarLayout(*FIniFile, *this, layoutBars());
        writeFileDialogSettings();
        FIniFile->WriteBool(kOptions, QStringLiteral("ExtendedSearch"), FExtendedSearch);
        FIniFile->WriteBool(kOptions, QStringLiteral("MonitorClipboard"), FMonitorClipboard);
    } catch (const EIniFileError &error) {
        // The old file stays as it was; the user learns why the next start
        // will not know this session's layout. A file already reported as
        // unreadable at start is not reported again.
        if (FIniFile->LoadError().isEmpty())
            MessageDialog(QStringLiteral("Die Einstellungen wurden nicht gespeichert."),
                          error.message() + QStringLiteral("."), mtError, mbOKOnly);
    }
}

void TwZevrinPadMain::writeWindowPosition()
{
    // With the option off, the stored position is neither read at start nor changed here.
    if (FIniFile->ReadBool(kOptions, QStringLiteral("SaveWindowPos"), true))
        SaveWindowPosition(*FIniFile, this, kEditor);
}

void TwZevrinPadMain::writeDesktopOrErase()
{
    // With the option off, tabs stored by an earlier session are removed instead of being left in
    // the file.
    if (!FIniFile->ReadBool(kOptions, QStringLiteral("SaveDesktop"), true))
        FIniFile->EraseSection(QStringLiteral("Tabs"));
}

void TwZevrinPadMain::writePanelSettings()
{
    FIniFile->WriteInteger(kEditor, QStringLiteral("FileManagerMin"), FileManagerMinWidth);
    FIniFile->WriteInteger(kEditor, QStringLiteral("FileManagerMax"), FileManagerMaxWidth);
    FIniFile->WriteInteger(kEditor, QStringLiteral("MultiPanelMin"), MultiPanelMinHeight);
    FIniFile->WriteInteger(kEditor, QStringLiteral("MultiPanelMax"), MultiPanelMaxHeight);
    FIniFile->WriteInteger(kEditor, QStringLiteral("FileManagerDivider"), FFileManagerDivider);
}

void TwZevrinPadMain::writeFileDialogSettings()
{
    FIniFile->WriteString(kEditor, QStringLiteral("LastDir"), FLastDir);
    FIniFile->WriteInteger(kEditor, QStringLiteral("LastFilter"), FLastFilter);
}

// ---- Commands ----

QAction *TwZevrinPadMain::Action(const QString &componentName) const
{
    return FActions.value(componentName);
}

QList<QAction *> TwZevrinPadMain::Actions() const
{
    QList<QAction *> result;
    // The list follows the order of ActionTable, not that of the container holding the actions.
    for (const TActionDef &def : ActionTable())
        result.append(FActions.value(QLatin1String(def.name)));
    return result;
}

void TwZevrinPadMain::setActionAvailable(const QString &componentName, bool available)
{
    // Unknown names are turned away, so FAvailable gains no entry without an action.
    if (!FActions.contains(componentName))
        return;
    if (available)
        FAvailable.insert(componentName);
    else
        FAvailable.remove(componentName);
    applyEnabled(componentName);
}

bool TwZevrinPadMain::isActionAvailable(const QString &componentName) const
{
    return FAvailable.contains(componentName);
}

void TwZevrinPadMain::applyEnabled(const QString &name)
{
    QAction *action = FActions.value(name);
    if (!action)
        return;
    // An action needs both availability and permission. Available without a decision yet means
    // enabled; available but decided false, or decided true but not available, means disabled.
    const auto decided = FDecidedEnabled.constFind(name);
    const bool allowed = decided == FDecidedEnabled.cend() || *decided;
    action->setEnabled(FAvailable.contains(name) && allowed);
}

void TwZevrinPadMain::setActiveTabStateProvider(std::function<TActiveTabState()> provider)
{
    FTabStateProvider = std::move(provider);
    UpdateItems();
}

void TwZevrinPadMain::setEditCommandTargetProvider(std::function<IEditCommandTarget *()> provider)
{
    FEditTargetProvider = std::move(provider);
}

void TwZevrinPadMain::setPreviewPageProvider(std::function<std::pair<int, int>()> provider)
{
    FPreviewPageProvider = std::move(provider);
}

void TwZevrinPadMain::setToolShortcutHandler(std::function<bool(const QKeySequence &)> handler)
{
    FToolShortcutHandler = std::move(handler);
    // The filter watches the whole application, so it is installed only while a handler exists.
    // Passing an empty function takes it off again.
    qApp->removeEventFilter(this);
    if (FToolShortcutHandler)
        qApp->installEventFilter(this);
}

void TwZevrinPadMain::UpdateItems()
{
    // Without a provider the default state is used, which is the case when the constructor calls
    // this. The window's own values below overwrite what the provider reported.
    TActiveTabState state = FTabStateProvider ? FTabStateProvider() : TActiveTabState{};
    state.previewShown = FPreviewShown;
    if (FPreviewShown && FPreviewPageProvider)
        std::tie(state.previewPage, state.previewPageCount) = FPreviewPageProvider();
    state.fileManagerVisible = !dpFileManager->isHidden();
    state.multiPanelVisible = !dpMessages->isHidden();
    if (MacroStateProvider)
        state.macroState = MacroStateProvider();
    // A recorded macro is remembered across calls even if the provider no longer reports it. Only
    // the decision's result can clear the flag.
    state.macroRecorded = state.macroRecorded || FMacroRecorded;
    const TUpdateItemsResult result = ::UpdateItems(state);
    FMacroRecorded = result.macroRecorded;
    // An unset enabled or checked value means no decision, and the present state is kept.
    for (auto it = result.commands.cbegin(); it != result.commands.cend(); ++it) {
        const TCommandState &command = it.value();
        if (QAction *action = FActions.value(it.key())) {
            if (command.enabled) {
                // The decision is stored rather than applied directly, so that setActionAvailable
                // can combine it with availability later without a new update.
                FDecidedEnabled.insert(it.key(), *command.enabled);
                applyEnabled(it.key());
            }
            // setChecked emits toggled but not triggered, so handlers connected to triggered do
            // not run from here.
            if (command.checked)
                action->setChecked(*command.checked);
        } else if (QWidget *widget = findChild<QWidget *>(it.key()); widget && command.enabled) {
            // A name that is no action is looked up as a widget's object name; availability plays
            // no part for it.
            widget->setEnabled(*command.enabled);
        }
    }
    emit itemsUpdated();
}

// ---- Layout ----

QLabel *TwZevrinPadMain::StatusPanel(int i) const
{
    return i >= 0 && i < int(FStatusPanels.size()) ? FStatusPanels[size_t(i)] : nullptr;
}

QWidget *TwZevrinPadMain::Page(const QString &objectName) const
{
    return findChild<QWidget *>(objectName);
}

QToolBar *TwZevrinPadMain::Toolbar(const QString &objectName) const
{
    // Only direct children are searched, so a tool bar nested inside a page is not found by this
    // name.
    return findChild<QToolBar *>(objectName, Qt::FindDirectChildrenOnly);
}

QMenu *TwZevrinPadMain::Menu(const QString &objectName) const
{
    return FMenus.value(objectName);
}

QMenu *TwZevrinPadMain::createPopupMenu()
{
    // The toolbars' context menu is the "&Symbolleisten" menu.
    auto *menu = new QMenu(this);
    menu->addActions(Menu(QStringLiteral("miToolbars"))->actions());
    // The new menu shares the actions of miToolbars. Passing the signal on lets whatever is
    // connected to that menu's aboutToShow run for this one too.
    connect(menu, &QMenu::aboutToShow, Menu(QStringLiteral("miToolbars")), &QMenu::aboutToShow);
    return menu;
}

bool TwZevrinPadMain::ShowFileManager() const
{
    return !dpFileManager->isHidden();
}

void TwZevrinPadMain::SetShowFileManager(bool show)
{
    // Entry 0 belongs to the file manager panel. Updating it keeps the choice when the preview
    // closes and the panels are restored from Toolbars.
    Toolbars[0] = show;
    dpFileManager->setVisible(show);
    UpdateItems();
}

void TwZevrinPadMain::ShowFileManagerPanel(QWidget *page)
{
    if (!ShowFileManager())
        SetShowFileManager(true);
    // A page that is not in the tab widget leaves the current tab as it is, but the panel has been
    // shown all the same.
    if (const int index = pcFileManager->indexOf(page); index >= 0)
        pcFileManager->setCurrentIndex(index);
}

void TwZevrinPadMain::SetExtendedSearch(bool on)
{
    FExtendedSearch = on;
    const int index = pcMessages->indexOf(Page(QStringLiteral("tsMessagesSearch")));
    if (index < 0)
        return;
    // The first tab is selected before the current one is hidden, so the choice of the next tab is
    // not left to Qt.
    if (!on && pcMessages->currentIndex() == index)
        pcMessages->setCurrentIndex(0);
    pcMessages->setTabVisible(index, on);
}

void TwZevrinPadMain::ShowMultipanel(QWidget *page)
{
    if (dpMessages->isHidden()) {
        dpMessages->show();
        UpdateItems();
    }
    const int index = pcMessages->indexOf(page);
    if (index < 0)
        return;
    // Also reveals the search page while the extended search is off; FExtendedSearch itself does
    // not change.
    pcMessages->setTabVisible(index, true);
    if (pcMessages->currentIndex() != index)
        pcMessages->setCurrentIndex(index);
}

bool TwZevrinPadMain::IsMultipanelMinimized() const
{
    // The measure is the height alone: with the default maximum of 250, a height of 249 counts as
    // minimized and 250 does not.
    return dpMessages->height() < MultiPanelMaxHeight;
}

void TwZevrinPadMain::SetPreviewShown(bool shown)
{
    // A repeated call must stop here. A second call with true would remember the entries as
    // hidden, and closing the preview would not bring them back.
    if (shown == FPreviewShown)
        return;
    const QList<QWidget *> entries = toolbarsEntries();
    QToolBar *previewBar = Toolbar(QStringLiteral("tbPreviewBar"));
    if (shown) {
        rememberToolbarVisibility();
        // The flag is raised before the entries are hidden and lowered only after they are
        // restored, so code reached through their visibility changes sees the preview as shown
        // throughout.
        FPreviewShown = true;
        previewBar->show();
        menuBar()->hide();
        for (QWidget *entry : entries)
            entry->hide();
        nbMain->setCurrentIndex(1);
    } else {
        nbMain->setCurrentIndex(0);
        previewBar->hide();
        menuBar()->show();
        // Relies on toolbarsEntries returning the same order as when the states were remembered.
        for (int i = 0; i < entries.size(); ++i)
            entries[i]->setVisible(Toolbars[size_t(i)]);
        FPreviewShown = false;
    }
    UpdateItems();
}

// ---- Events ----

void TwZevrinPadMain::showEvent(QShowEvent *event)
{
    TZevrinForm::showEvent(event);
    // The exchange clears the flag, so later shows keep the sizes the user has chosen.
    if (std::exchange(FDefaultDockSizes, false)) {
        resizeDocks({dpFileManager}, {189}, Qt::Horizontal);
        resizeDocks({dpMessages}, {127}, Qt::Vertical);
    }
    if (!FTabStateProvider)
        return;
    const TTabKind kind = FTabStateProvider().kind;
    if (kind == TTabKind::Text || kind == TTabKind::Hex)
        if (IEditCommandTarget *target = editTarget())
            target->FocusEditor();
}

bool TwZevrinPadMain::eventFilter(QObject *watched, QEvent *event)
{
    // Key preview: a tool's shortcut is seen before the focused control and
    // before the window's own shortcuts, and only while a text tab is active.
    if (event->type() != QEvent::ShortcutOverride || !FToolShortcutHandler || !FTabStateProvider)
        return TZevrinForm::eventFilter(watched, event);
    auto *widget = qobject_cast<QWidget *>(watched);
    // The application-wide filter also sees events of dialogs and other windows; these pass
    // through untouched.
    if (!widget || widget->window() != this)
        return false;
    const TTabKind kind = FTabStateProvider().kind;
    if (kind != TTabKind::Text && kind != TTabKind::Hex)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // A modifier pressed on its own, or a key Qt cannot name, is never offered to the handler.
    if (key->key() == 0 || key->key() == Qt::Key_unknown || key->key() == Qt::Key_Shift
        || key->key() == Qt::Key_Control || key->key() == Qt::Key_Alt || key->key() == Qt::Key_Meta)
        return false;
    if (FToolShortcutHandler(QKeySequence(key->keyCombination()))) {
        // Accepting the override keeps Qt from firing another shortcut for the same key, and
        // returning true keeps the event from the control.
        event->accept();
        return true;
    }
    return false;
}

// ---- Opening files and hand-over ----

void TwZevrinPadMain::ProcessParameters(const QStringList &arguments)
{
    FStoredStateRead = false;
    QStringList files;
    for (const QString &arg : arguments)
        files << zv::stripEnclosingQuotes(arg);
    zv::OpenFileList(files, true, *this, QDir::currentPath());
    // Runs after the named files are opened and passes false, so the desktop does not ask for
    // their tabs to be closed. FLeaving is tested here because opening files may have taken long
    // enough for a termination to begin.
    if (!FLeaving && FIniFile->ReadBool(QStringLiteral("Options"), QStringLiteral("SaveDesktop"), true))
        LoadDesktop(QString(), false);
    // A desktop whose reading a termination cut short stays as it is stored.
    FStoredStateRead = !FLeaving;
}

void TwZevrinPadMain::LoadFile(const QString &fileName, bool hex)
{
    // The document tabs serve this once they are attached.
    if (LoadFileHandler && !FLeaving)
        LoadFileHandler(fileName, hex);
}

void TwZevrinPadMain::OpenProjectFile(const QString &fileName)
{
    LoadFile(fileName, false);
}

void TwZevrinPadMain::AddMessage(const QString &text)
{
    lbMessages->addItem(text);
    // The newest message becomes the current row, which also scrolls it into view.
    lbMessages->setCurrentRow(lbMessages->count() - 1);
    ShowMultipanel(Page(QStringLiteral("tsMessagesOutput")));
}

void TwZevrinPadMain::AddFileToList(const QString &fileName)
{
    AddFilesToList({fileName});
}

void TwZevrinPadMain::AddFilesToList(const QStringList &fileNames)
{
    // Without a handler the panel is not brought up either, as there would be nothing new to show
    // in it.
    if (!AddFilesToListHandler)
        return;
    AddFilesToListHandler(fileNames);
    ShowMultipanel(Page(QStringLiteral("tsFilePanel")));
}

QStringList TwZevrinPadMain::messages() const
{
    QStringList result;
    for (int i = 0; i < lbMessages->count(); ++i)
        result << lbMessages->item(i)->text();
    return result;
}

void TwZevrinPadMain::SetStartFolder(const QString &folder)
{
    // Stored before the handler runs, so a handler that asks for the start folder gets the new
    // one.
    FStartFolder = folder;
    if (StartFolderHandler)
        StartFolderHandler(folder);
}

void TwZevrinPadMain::LoadDesktop(const QString &fileName, bool closeOpenTabs)
{
    if (LoadDesktopHandler)
        LoadDesktopHandler(fileName, closeOpenTabs);
}

void TwZevrinPadMain::OpenForwardedLine(const QString &line)
{
    FQueuedLines << line;
    processQueuedLines();
}

void TwZevrinPadMain::processQueuedLines()
{
    if (QApplication::activeModalWidget()) {
        // Opening waits while a dialog is modal. Each line arriving meanwhile starts its own
        // timer; the first to run after the dialog takes the whole queue, and the others find it
        // empty.
        QTimer::singleShot(250, this, &TwZevrinPadMain::processQueuedLines);
        return;
    }
    // The queue is emptied before any file is opened. A line that arrives during loading goes into
    // the new queue and neither disturbs this loop nor is opened twice.
    const QStringList lines = std::exchange(FQueuedLines, {});
    for (const QString &line : lines) {
        if (isMinimized())
            showNormal();
        raise();
        activateWindow();
        const QStringList args = zv::parseForwardedLine(line);
        // A forwarded folder never falls back to this process's own folder.
        zv::OpenFileList(args, false, *this, QDir::currentPath());
    }
}
