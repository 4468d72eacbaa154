#pragma once
// The one main window: owns the settings file, the commands, the toolbars,
// the two dock panels, the status bar and the document area; opens what a
// command line names and takes the command lines that later starts hand over.
//
// Invariants:
// - Every command of the program is a QAction child of the window, created
//   at construction from the command table, objectName = component name.
// - An action is enabled only while it is available (its subsystem has
//   connected itself) and UpdateItems, where it decides, allows it.
// - Window-wide settings are read once at construction and written once,
//   in one atomic batch, at destruction, always with the editor page shown.

#include "zl_cmdline.h"
#include "zl_forms.h"
#include "zp_doctabs.h"
#include "zp_edittarget.h"
#include "zp_updateitems.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <utility>

class QAction;
class QComboBox;
class QDockWidget;
class QKeySequence;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QStackedWidget;
class QTabWidget;
class QToolBar;
class TzvIniFile;

class TwZevrinPadMain : public TZevrinForm, public zv::IFileListTarget
{
    Q_OBJECT
public:
    explicit TwZevrinPadMain(QWidget *parent = nullptr);
    ~TwZevrinPadMain() override;

    TzvIniFile &IniFile() const { return *FIniFile; }

    // Opens the files, projects and start folder of the process command line,
    // then the automatic desktop.
    void ProcessParameters(const QStringList &arguments);
    // False from the start of ProcessParameters until the automatic desktop
    // has been read completely: until then the desktop stored is not the one
    // shown and must not be written over.
    bool StoredStateRead() const { return FStoredStateRead; }
    // A termination request: from now on nothing more is opened, and the
    // program body leaves instead of entering (or going on with) its start.
    void BeginLeaving() { FLeaving = true; }
    bool Leaving() const { return FLeaving; }

    void LoadFile(const QString &fileName, bool hex = false) override;
    // Set by the document tabs; LoadFile hands every file to it.
    std::function<void(const QString &fileName, bool hex)> LoadFileHandler;
    std::function<void(const QString &fileName, bool closeOpenTabs)> LoadDesktopHandler;
    void OpenProjectFile(const QString &fileName) override;
    void AddMessage(const QString &text) override;
    // The file collection panel serves these once it is attached; the page
    // "Dateiablage" then comes to the front. A batch is added in one pass.
    std::function<void(const QStringList &fileNames)> AddFilesToListHandler;
    void AddFileToList(const QString &fileName);
    void AddFilesToList(const QStringList &fileNames);
    void SetStartFolder(const QString &folder) override;
    // Told every start folder (command line, hand-over): the file manager follows it.
    std::function<void(const QString &folder)> StartFolderHandler;
    void LoadDesktop(const QString &fileName = QString(), bool closeOpenTabs = false);

    QString startFolder() const { return FStartFolder; }
    QStringList messages() const;

    // Commands.
    QAction *Action(const QString &componentName) const;
    QList<QAction *> Actions() const;
    // A subsystem switches its own commands on when it connects to them.
    void setActionAvailable(const QString &componentName, bool available);
    bool isActionAvailable(const QString &componentName) const;

    // The tab code tells the window what the active tab is and which editor
    // the edit commands act on. Without a provider: no tab, no editor.
    void setActiveTabStateProvider(std::function<TActiveTabState()> provider);
    void setEditCommandTargetProvider(std::function<IEditCommandTarget *()> provider);
    // Called with every key pressed while a text tab is active, before the
    // focused control sees it; returning true consumes the key.
    void setToolShortcutHandler(std::function<bool(const QKeySequence &)> handler);
    // The keyboard macro recorder's state for UpdateItems; without it: stopped.
    std::function<TMacroState()> MacroStateProvider;

    // Layout.
    TzvDocumentTabs *pcEditorWidget() const { return pcEditor; }
    QStackedWidget *nbMainWidget() const { return nbMain; }
    QLabel *StatusPanel(int i) const;
    // A page or frame of the window by objectName (dock pages, the preview page).
    QWidget *Page(const QString &objectName) const;
    QToolBar *Toolbar(const QString &objectName) const;
    QComboBox *HighlighterSelector() const { return cbHighlighters; }
    // Fills the selector with the registry's active highlighters (each with
    // its registry index as data) and selects entry 0.
    void FillHighlighterSelector();
    QLineEdit *GotoEdit() const { return eiEditGoto; }
    QDockWidget *FileManagerPanel() const { return dpFileManager; }
    QDockWidget *MultiPanel() const { return dpMessages; }
    QMenu *Menu(const QString &objectName) const;

    // Dock panels.
    bool ShowFileManager() const;
    void SetShowFileManager(bool show);
    void ShowFileManagerPanel(QWidget *page);
    void ShowMultipanel(QWidget *page);
    bool IsMultipanelMinimized() const;

    // The print preview page: entering hides menu, toolbars and panels and
    // shows the preview bar; leaving restores exactly what was shown.
    bool PreviewShown() const { return FPreviewShown; }
    void SetPreviewShown(bool shown);
    // The preview's shown page (from 1) and page count, asked by UpdateItems.
    void setPreviewPageProvider(std::function<std::pair<int, int>()> provider);

    // Window-wide settings kept by the window between creation and exit.
    QString LastDir() const { return FLastDir; }
    void SetLastDir(const QString &folder) { FLastDir = folder; }
    int LastFilter() const { return FLastFilter; }
    void SetLastFilter(int index) { FLastFilter = index; }
    bool ExtendedSearch() const { return FExtendedSearch; }
    // Shows the multipanel page "Suche" exactly while on; switching off while
    // it is in front brings the first page forward.
    void SetExtendedSearch(bool on);
    bool MonitorClipboard() const { return FMonitorClipboard; }
    void SetMonitorClipboard(bool on)
    {
        if (on == FMonitorClipboard)
            return;
        FMonitorClipboard = on;
        emit monitorClipboardChanged(on);
    }
    QString Theme() const { return FTheme; }
    int FileManagerDivider() const { return FFileManagerDivider; }
    void SetFileManagerDivider(int height) { FFileManagerDivider = height; }
    int FileManagerMinWidth = 190;
    int FileManagerMaxWidth = 444;
    int MultiPanelMinHeight = 100;
    int MultiPanelMaxHeight = 250;

    // Visibility of dpFileManager, tbFileToolbar, tbHighlighterToolbar,
    // tbFindToolbar, dpMessages, tbMacroToolbar, tbProjectToolbar, kept
    // while the print preview hides them.
    std::array<bool, 7> Toolbars{};

signals:
    // UpdateItems has run: pages that follow the current editor refresh.
    void itemsUpdated();
    // Clipboard monitoring was switched (by the page's check box or the options).
    void monitorClipboardChanged(bool on);

public slots:
    // A command line handed over by a later start. It is opened at once, or
    // as soon as no modal dialog is open any more.
    void OpenForwardedLine(const QString &line);
    // Recomputes every command's enabled state and check mark.
    void UpdateItems();

protected:
    QMenu *createPopupMenu() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void processQueuedLines();

    // Building (zp_mainlayout.cpp).
    void createActions();
    void createMenus();
    void createToolbars();
    void createDocumentArea();
    void createDockPanels();
    void createStatusBar();
    QWidget *addDockPage(QTabWidget *tabs, const QString &objectName, const QString &caption);
    QList<QWidget *> layoutBars() const;
    QList<QWidget *> toolbarsEntries() const;

    // Commands served by the window itself (zp_editcommands.cpp).
    void connectOwnCommands();
    void connectEditCommands();
    IEditCommandTarget *editTarget() const;

    // Settings at creation and destruction (zp_main.cpp).
    void readSettings();
    void readWindowPosition();
    void readPanelSettings();
    void readFileDialogSettings();
    void writeSettings();
    void writeWindowPosition();
    void writeDesktopOrErase();
    void writePanelSettings();
    void writeFileDialogSettings();
    void rememberToolbarVisibility();
    void applyEnabled(const QString &name);

    std::unique_ptr<TzvIniFile> FIniFile;
    QHash<QString, QAction *> FActions;
    QHash<QString, QMenu *> FMenus;
    QSet<QString> FAvailable;
    QHash<QString, bool> FDecidedEnabled; // last UpdateItems value per command
    std::function<TActiveTabState()> FTabStateProvider;
    std::function<IEditCommandTarget *()> FEditTargetProvider;
    std::function<bool(const QKeySequence &)> FToolShortcutHandler;
    std::function<std::pair<int, int>()> FPreviewPageProvider;
    bool FMacroRecorded = false;
    bool FPreviewShown = false;
    bool FSettingsWritten = false;
    bool FStoredStateRead = true;
    bool FLeaving = false;
    bool FDefaultDockSizes = true; // no stored layout: size the panels when first shown

    QStackedWidget *nbMain = nullptr;
    TzvDocumentTabs *pcEditor = nullptr;
    QDockWidget *dpFileManager = nullptr;
    QTabWidget *pcFileManager = nullptr;
    QDockWidget *dpMessages = nullptr;
    QTabWidget *pcMessages = nullptr;
    QListWidget *lbMessages = nullptr;
    QComboBox *cbHighlighters = nullptr;
    QLineEdit *eiEditGoto = nullptr;
    std::array<QLabel *, 4> FStatusPanels{};

    QString FStartFolder;
    QStringList FQueuedLines;
    QString FLastDir;
    int FLastFilter = 0;
    bool FExtendedSearch = false;
    bool FMonitorClipboard = false;
    QString FTheme;
    int FFileManagerDivider = 44;
};

extern TwZevrinPadMain *wZevrinPadMain;
