// Building the main window: commands from the command table, menus,
// toolbars, the document area, the two dock panels and the status bar.

#include "zp_actions.h"
#include "zp_doctabs.h"
#include "zp_main.h"
#include "zp_syn.h"
#include "zp_toolbars.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QIcon>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <limits>

namespace {
// Fallbacks from the style where the icon theme lacks a picture.
QStyle::StandardPixmap fallbackPixmap(const QByteArray &icon)
{
    // Maps the icon names used by commands to the nearest standard picture of the style. Several
    // names may share a picture, as the four save and close variants do.
    static const QHash<QByteArray, QStyle::StandardPixmap> map = {
        {"document-new", QStyle::SP_FileIcon},
        {"document-open", QStyle::SP_DialogOpenButton},
        {"document-save", QStyle::SP_DialogSaveButton},
        {"document-save-as", QStyle::SP_DialogSaveButton},
        {"document-save-all", QStyle::SP_DialogSaveButton},
        {"document-close", QStyle::SP_DialogCloseButton},
        {"document-revert", QStyle::SP_BrowserReload},
        {"view-refresh", QStyle::SP_BrowserReload},
        {"application-exit", QStyle::SP_DialogCloseButton},
        {"edit-undo", QStyle::SP_ArrowBack},
        {"edit-redo", QStyle::SP_ArrowForward},
        {"go-first", QStyle::SP_MediaSkipBackward},
        {"go-previous", QStyle::SP_MediaSeekBackward},
        {"go-next", QStyle::SP_MediaSeekForward},
        {"go-last", QStyle::SP_MediaSkipForward},
        {"go-up", QStyle::SP_ArrowUp},
        {"go-down", QStyle::SP_ArrowDown},
        {"media-playback-start", QStyle::SP_MediaPlay},
        {"media-playback-stop", QStyle::SP_MediaStop},
        {"folder-open", QStyle::SP_DirOpenIcon},
        {"help-about", QStyle::SP_MessageBoxInformation},
        {"system-search", QStyle::SP_FileDialogContentsView},
        {"edit-clear-list", QStyle::SP_DialogResetButton},
        {"list-remove", QStyle::SP_TrashIcon},
        {"arrow-right-double", QStyle::SP_ToolBarHorizontalExtensionButton},
        {"arrow-up-double", QStyle::SP_ToolBarVerticalExtensionButton},
    };
    // SP_CustomBase marks "no fallback": it is no standard picture itself, so commandIcon can test
    // for it and return an empty icon instead of asking the style for one.
    return map.value(icon, QStyle::SP_CustomBase);
}

// Looks for a picture in a fixed order: the icon theme first, then the style's fallback, then
// none. With no theme icon for "edit-undo", for example, the style's SP_ArrowBack is used. The
// name must not be null; an empty one gives an empty icon.
QIcon commandIcon(const char *name)
{
    if (!*name)
        return {};
    const QIcon themed = QIcon::fromTheme(QLatin1String(name));
    if (!themed.isNull())
        return themed;
    const QStyle::StandardPixmap fallback = fallbackPixmap(QByteArray(name));
    return fallback == QStyle::SP_CustomBase ? QIcon() : QApplication::style()->standardIcon(fallback);
}

// Without a desktop session Qt may know no icon theme; the setup installs
// one, so the window never shows bare text buttons.
void ensureIconTheme()
{
    // "document-new" serves as the probe: a theme that can deliver it counts as usable, and then
    // the current theme name is left untouched.
    if (!QIcon::fromTheme(QStringLiteral("document-new")).isNull())
        return;
    // The candidates are tried in order and the first that delivers the probe stays set. If
    // neither does, the last name remains set and commandIcon falls back on the style's pictures.
    for (const char *theme : {"breeze", "Adwaita"}) {
        QIcon::setThemeName(QLatin1String(theme));
        if (!QIcon::fromTheme(QStringLiteral("document-new")).isNull())
            return;
    }
}

// Turns a menu caption into plain text for a tooltip by removing the mnemonic marks.
QString plainCaption(const char *caption)
{
    QString text = QString::fromUtf8(caption);
    // An ampersand is removed unless another one follows it, so "S&uche" becomes "Suche", while "A
    // && B" keeps the first of the pair and reads "A & B".
    return text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
}
} // namespace

// Creates the actions that the menus, toolbars and panel buttons later look up by name, so it has
// to run before createMenus, createToolbars and createDockPanels.
void TwZevrinPadMain::createActions()
{
    // Must come before the loop, because commandIcon asks the current icon theme while each action
    // is being created.
    ensureIconTheme();
    for (const TActionDef &def : ActionTable()) {
        auto *action = new QAction(commandIcon(def.icon), QString::fromUtf8(def.caption), this);
        action->setObjectName(QLatin1String(def.name));
        // The table writes its keys in Qt's portable notation, so they are parsed the same way
        // whatever the language of the user interface. An empty string gives an action without a
        // key.
        action->setShortcut(QKeySequence(QString::fromLatin1(def.shortcut), QKeySequence::PortableText));
        action->setShortcutContext(Qt::WindowShortcut);
        action->setStatusTip(QString::fromUtf8(def.hint));
        // The hint is the preferred tooltip. An empty hint falls back on the caption, freed of its
        // mnemonic mark, which would otherwise show up as a stray ampersand.
        action->setToolTip(*def.hint ? QString::fromUtf8(def.hint) : plainCaption(def.caption));
        action->setProperty("category", QString::fromUtf8(def.category));
        action->setCheckable(def.checkable);
        // Every command starts disabled; it is switched on only after its subsystem has connected
        // itself and made it available.
        action->setEnabled(false);
        // Commands that stand in no menu must still fire their keys.
        addAction(action);
        // The object name is the key for all later lookups, so names in the table must be unique:
        // a second action of the same name would replace the first one here.
        FActions.insert(action->objectName(), action);
    }
    // The digit is stored as the action's data, so a handler can read the bookmark number from it
    // instead of parsing the name. The table must contain all twenty commands, acGotoBookmark0 to
    // 9 and acSetBookmark0 to 9, since the looked-up pointers are used without a test.
    for (int b = 0; b <= 9; ++b) {
        FActions.value(QStringLiteral("acGotoBookmark%1").arg(b))->setData(b);
        FActions.value(QStringLiteral("acSetBookmark%1").arg(b))->setData(b);
    }
    // An action group is exclusive by default: checking one zoom command unchecks the other two,
    // so at most one mode is marked.
    auto *zoom = new QActionGroup(this);
    for (const char *name : {"acPreviewZoomActual", "acPreviewZoomWholePage", "acPreviewZoomPageWidth"})
        zoom->addAction(FActions.value(QLatin1String(name)));
    FActions.value(QStringLiteral("acPreviewZoomActual"))->setChecked(true);
}

// Builds the menus in two passes over the same table: first all empty menus, then their contents.
// A menu can therefore name a submenu that stands further down in the table. The actions must
// exist already.
void TwZevrinPadMain::createMenus()
{
    auto *bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("tbMenuBar"));
    setMenuBar(bar);
    const std::vector<TMenuDef> &menus = MenuTable();
    for (const TMenuDef &def : menus) {
        auto *menu = new QMenu(QString::fromUtf8(def.caption), this);
        menu->setObjectName(QLatin1String(def.name));
        FMenus.insert(menu->objectName(), menu);
    }
    for (const TMenuDef &def : menus) {
        QMenu *menu = FMenus.value(QLatin1String(def.name));
        // An item is coded by its first character: a lone "-" is a separator, "*" followed by a
        // menu name inserts that menu as a submenu, and anything else is the name of a command.
        for (const char *item : def.items) {
            if (item[0] == '-' && item[1] == 0)
                menu->addSeparator();
            else if (item[0] == '*')
                menu->addMenu(FMenus.value(QLatin1String(item + 1)));
            else
                menu->addAction(FActions.value(QLatin1String(item)));
        }
    }
    // Only the first TopLevelMenuCount() entries go into the menu bar, so the table must list the
    // top-level menus first and in the order of the bar. The others are reached as submenus or
    // through Menu().
    for (int i = 0; i < TopLevelMenuCount(); ++i)
        bar->addMenu(FMenus.value(QLatin1String(menus[i].name)));
    // The theme list has no entries on this platform.
    FMenus.value(QStringLiteral("miTheme"))->menuAction()->setVisible(false);
    // Both history menus start disabled, as nothing has been put into them at this point.
    FMenus.value(QStringLiteral("miFileHistory"))->setEnabled(false);
    FMenus.value(QStringLiteral("miProjectHistory"))->setEnabled(false);
}

// Creates the three controls that are no plain commands, then the toolbars from their table, and
// finally the menu that switches the bars. It needs the actions and the menu miToolbars, so it
// runs after createActions and createMenus.
void TwZevrinPadMain::createToolbars()
{
    cbHighlighters = new QComboBox(this);
    cbHighlighters->setObjectName(QStringLiteral("cbHighlighters"));
    cbHighlighters->setMinimumContentsLength(16);
    // The width follows the 16 characters set above and not the longest entry, so refilling the
    // selector with other highlighters does not shift the rest of the toolbar.
    cbHighlighters->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbHighlighters->setToolTip(QStringLiteral("Syntaxhighlighter"));
    cbHighlighters->setEnabled(false);

    eiEditGoto = new QLineEdit(this);
    eiEditGoto->setObjectName(QStringLiteral("eiEditGoto"));
    // Line numbers count from 1. An empty field or a 0 can be typed but is not acceptable to the
    // validator, so the Enter key does not emit returnPressed for it. The validator belongs to the
    // field and is deleted with it.
    eiEditGoto->setValidator(new QIntValidator(1, std::numeric_limits<int>::max(), eiEditGoto));
    // The limit is nine digit widths including the frame; longer numbers are still accepted and
    // scroll inside the field.
    eiEditGoto->setMaximumWidth(eiEditGoto->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 9);
    eiEditGoto->setToolTip(QStringLiteral("Zeilennummer"));
    eiEditGoto->setEnabled(false);

    auto *gotoButton = new QToolButton(this);
    gotoButton->setObjectName(QStringLiteral("tbEditGoto"));
    gotoButton->setIcon(commandIcon("go-jump"));
    gotoButton->setToolTip(QStringLiteral("Gehe zu Zeile"));
    gotoButton->setEnabled(false);
    // Links the names used in the toolbar table to the controls made above. Each control can stand
    // in one toolbar only, because addWidget hands it over to that bar.
    const QHash<QString, QWidget *> widgets = {{QStringLiteral("cbHighlighters"), cbHighlighters},
                                               {QStringLiteral("eiEditGoto"), eiEditGoto},
                                               {QStringLiteral("tbEditGoto"), gotoButton}};

    for (const TToolbarDef &def : ToolbarTable()) {
        auto *bar = new QToolBar(QString::fromUtf8(def.caption), this);
        bar->setObjectName(QLatin1String(def.name));
        bar->setIconSize(QSize(16, 16));
        // The coding resembles that of the menus: a lone "-" is a separator, "#" followed by a
        // name inserts one of the controls from the map, and anything else is a command.
        // "#eiEditGoto", for example, places the line number field.
        for (const char *item : def.items) {
            if (item[0] == '-' && item[1] == 0)
                bar->addSeparator();
            else if (item[0] == '#')
                bar->addWidget(widgets.value(QLatin1String(item + 1)));
            else
                bar->addAction(FActions.value(QLatin1String(item)));
        }
        // Bars are appended to the top area one after the other, so the order of the table is the
        // initial order on screen.
        addToolBar(Qt::TopToolBarArea, bar);
    }
    QToolBar *preview = Toolbar(QStringLiteral("tbPreviewBar"));
    preview->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    preview->setFloatable(false);
    preview->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Only this button is changed to text; the action itself keeps its icon for the other places
    // that show it. The cast also covers the case that the bar has no tool button for the command.
    if (auto *close = qobject_cast<QToolButton *>(preview->widgetForAction(Action(QStringLiteral("acFileClose")))))
        close->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Hidden explicitly, so it does not appear together with the window when that is first shown.
    preview->hide();
    // The menu bar above, then two rows: file and search commands, then
    // highlighter, macro and project bars.
    insertToolBarBreak(Toolbar(QStringLiteral("tbHighlighterToolbar")));

    // Comes last because the entries refer to finished toolbars. The captions carry their own
    // mnemonics, independent of the titles in the toolbar table.
    QMenu *toolbarMenu = Menu(QStringLiteral("miToolbars"));
    zv::FillToolbarMenu(*toolbarMenu, {{QStringLiteral("&Standard"), Toolbar(QStringLiteral("tbFileToolbar"))},
                                       {QStringLiteral("S&uche"), Toolbar(QStringLiteral("tbFindToolbar"))},
                                       {QStringLiteral("Syntax&highlighting"),
                                        Toolbar(QStringLiteral("tbHighlighterToolbar"))},
                                       {QStringLiteral("&Makrorecorder"), Toolbar(QStringLiteral("tbMacroToolbar"))},
                                       {QStringLiteral("&Projekt"), Toolbar(QStringLiteral("tbProjectToolbar"))}});
}

// Rebuilds the list from scratch, so it can be called again whenever the set of active
// highlighters changes.
void TwZevrinPadMain::FillHighlighterSelector()
{
    // Silences the selector until the function returns: clearing and refilling would otherwise
    // report index changes as if the user had picked a highlighter. Callers get no signal for the
    // new selection either.
    const QSignalBlocker quiet(cbHighlighters);
    cbHighlighters->clear();
    // Without the module the selector stays empty rather than keeping outdated entries.
    if (!dmEditModule)
        return;
    // The position in the list and the registry index may differ, since only active highlighters
    // are listed. If the registry entries 0 and 2 are active, list entry 1 carries the data 2, so
    // readers must use the data and not the position.
    for (const auto &[name, index] : dmEditModule->ActiveHighlighters())
        cbHighlighters->addItem(name, index);
    cbHighlighters->setCurrentIndex(cbHighlighters->count() > 0 ? 0 : -1);
}

// Builds the central stack with the editor at index 0 and the print preview at index 1. The
// preview page is left empty here and can be found by its object name.
void TwZevrinPadMain::createDocumentArea()
{
    nbMain = new QStackedWidget(this);
    nbMain->setObjectName(QStringLiteral("nbMain"));

    auto *editorPage = new QWidget(nbMain);
    editorPage->setObjectName(QStringLiteral("tsEditorPage"));
    editorPage->setAccessibleName(QStringLiteral("Editor"));
    auto *layout = new QVBoxLayout(editorPage);
    layout->setContentsMargins(0, 0, 0, 0);
    pcEditor = new TzvDocumentTabs(editorPage);
    pcEditor->setObjectName(QStringLiteral("pcEditor"));
    layout->addWidget(pcEditor);
    nbMain->addWidget(editorPage);

    auto *previewPage = new QWidget(nbMain);
    previewPage->setObjectName(QStringLiteral("tsPreviewPage"));
    previewPage->setAccessibleName(QStringLiteral("Vorschau"));
    nbMain->addWidget(previewPage);

    nbMain->setCurrentIndex(0);
    setCentralWidget(nbMain);
}

// Appends an empty page that its subsystem fills later. The caption is also kept as the page's
// window title, so it survives where the tab text is cleared, as in the file manager. The new page
// is the last one, which createDockPanels relies on to find its index.
QWidget *TwZevrinPadMain::addDockPage(QTabWidget *tabs, const QString &objectName, const QString &caption)
{
    auto *page = new QWidget(tabs);
    page->setObjectName(objectName);
    page->setWindowTitle(caption);
    tabs->addTab(page, caption);
    return page;
}

// Builds both panels with their pages and size buttons, then connects what keeps titles, buttons
// and stored visibilities in step. The size buttons take their commands from the action table, so
// createActions must have run.
void TwZevrinPadMain::createDockPanels()
{
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);
    // Gives the lower left corner to the left area: a file manager docked there reaches down to
    // the status bar, and the multipanel at the bottom starts to the right of it.
    setCorner(Qt::BottomLeftCorner, Qt::LeftDockWidgetArea);

    dpFileManager = new QDockWidget(QStringLiteral("Datei-Manager"), this);
    dpFileManager->setObjectName(QStringLiteral("dpFileManager"));
    pcFileManager = new QTabWidget(dpFileManager);
    pcFileManager->setObjectName(QStringLiteral("pcFileManager"));
    pcFileManager->setDocumentMode(true);
    // The narrow panel shows its pages as pictures; the panel's caption
    // names the active page.
    const struct
    {
        const char *name, *caption, *icon;
    } fileManagerPages[] = {{"tsFileManager", "Dateimanager", "folder"},
                            {"tsFavFolders", "Verzeichnisfavoriten", "folder-favorites"},
                            {"tsFavFiles", "Dateifavoriten", "favorites"},
                            {"tsFavTools", "Tools", "tools"},
                            {"tsProject", "Projekt", "project-open"},
                            {"tsClipboard", "Zwischenablage", "edit-paste"}};
    for (const auto &def : fileManagerPages) {
        addDockPage(pcFileManager, QLatin1String(def.name), QString::fromUtf8(def.caption));
        // addDockPage has just appended the page, so the last index is its own. The text is
        // replaced by an icon and a tooltip.
        const int index = pcFileManager->count() - 1;
        pcFileManager->setTabText(index, QString());
        pcFileManager->setTabIcon(index, commandIcon(def.icon));
        pcFileManager->setTabToolTip(index, QString::fromUtf8(def.caption));
    }
    // Index 5 is tsClipboard, the last entry of the list above. The page exists, but its tab
    // starts hidden; inserting a page before it would require changing this number.
    pcFileManager->setTabVisible(5, false);
    // Five picture tabs and the expand button fit the panel's designed width.
    pcFileManager->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { width: 22px; padding: 3px 2px; }"));
    auto *expandFileManager = new QToolButton(pcFileManager);
    expandFileManager->setObjectName(QStringLiteral("btExpandFileManager"));
    expandFileManager->setDefaultAction(Action(QStringLiteral("acViewExpandFilemanager")));
    // A click on the button runs the default command, while the small arrow beside it opens the
    // menu with the sizes.
    expandFileManager->setPopupMode(QToolButton::MenuButtonPopup);
    expandFileManager->setAutoRaise(true);
    expandFileManager->setToolButtonStyle(Qt::ToolButtonIconOnly);
    auto *fileManagerSizes = new QMenu(expandFileManager);
    for (const char *name : {"acViewExpandFilemanager", "acViewSetFilemanagerMinWidth",
                             "acViewSetFilemanagerMaxWidth", "acViewRestoreFilemanagerWidths"})
        fileManagerSizes->addAction(Action(QLatin1String(name)));
    expandFileManager->setMenu(fileManagerSizes);
    pcFileManager->setCornerWidget(expandFileManager, Qt::TopRightCorner);
    dpFileManager->setWidget(pcFileManager);
    addDockWidget(Qt::LeftDockWidgetArea, dpFileManager);
    // Connected only after the pages were added, so building them does not alter the title: the
    // panel is called "Datei-Manager" until the page first changes.
    connect(pcFileManager, &QTabWidget::currentChanged, this, [this](int index) {
        // Must have the same order as fileManagerPages, because the tab index selects the name.
        // The test below also covers index -1, which Qt reports when no page is current.
        static const char *const names[] = {"Dateimanager", "Verzeichnisfavoriten", "Dateifavoriten",
                                            "Tools",        "Projekt",              "Zwischenablage"};
        if (index >= 0 && index < 6)
            dpFileManager->setWindowTitle(QString::fromUtf8(names[index]));
    });
    // Changing the width makes sense only at the left or right edge, so the button is hidden at
    // the top, at the bottom and while floating. With the button as context object the connection
    // ends when it is destroyed, and the captured pointer is not used afterwards.
    connect(dpFileManager, &QDockWidget::dockLocationChanged, expandFileManager, [this, expandFileManager] {
        const Qt::DockWidgetArea area = dockWidgetArea(dpFileManager);
        expandFileManager->setVisible(!dpFileManager->isFloating()
                                      && (area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea));
    });
    connect(dpFileManager, &QDockWidget::topLevelChanged, expandFileManager,
            [expandFileManager](bool floating) { expandFileManager->setVisible(!floating); });

    dpMessages = new QDockWidget(QStringLiteral("Multipanel"), this);
    dpMessages->setObjectName(QStringLiteral("dpMessages"));
    pcMessages = new QTabWidget(dpMessages);
    pcMessages->setObjectName(QStringLiteral("pcMessages"));
    pcMessages->setDocumentMode(true);
    pcMessages->setTabPosition(QTabWidget::South);
    // The pages' own minimum heights must not hold the panel above its
    // smallest sizes (100 after reducing, 127 at the first start).
    pcMessages->setMinimumHeight(1);
    // The message list gets the first page, index 0; the pages added after it start empty and are
    // filled through their object names.
    QWidget *output = addDockPage(pcMessages, QStringLiteral("tsMessagesOutput"), QStringLiteral("Mitteilungen"));
    auto *outputLayout = new QVBoxLayout(output);
    outputLayout->setContentsMargins(0, 0, 0, 0);
    lbMessages = new QListWidget(output);
    lbMessages->setObjectName(QStringLiteral("lbMessages"));
    lbMessages->setFrameShape(QFrame::NoFrame);
    outputLayout->addWidget(lbMessages);
    addDockPage(pcMessages, QStringLiteral("tsMessagesSearch"), QStringLiteral("Suche"));
    addDockPage(pcMessages, QStringLiteral("tsFilePanel"), QStringLiteral("Dateiablage"));
    addDockPage(pcMessages, QStringLiteral("tsMessagesCharMap"), QStringLiteral("Zeichentabelle"));
    addDockPage(pcMessages, QStringLiteral("tsCalendar"), QStringLiteral("Kalender"));
    addDockPage(pcMessages, QStringLiteral("tsScriptEditor"), QStringLiteral("Skript-Editor"));
    auto *expandMultipanel = new QToolButton(pcMessages);
    expandMultipanel->setObjectName(QStringLiteral("btExpandMultipanel"));
    expandMultipanel->setDefaultAction(Action(QStringLiteral("acViewExpandMultipanel")));
    expandMultipanel->setPopupMode(QToolButton::MenuButtonPopup);
    expandMultipanel->setAutoRaise(true);
    expandMultipanel->setToolButtonStyle(Qt::ToolButtonIconOnly);
    auto *multipanelSizes = new QMenu(expandMultipanel);
    for (const char *name : {"acViewExpandMultipanel", "acViewSetMultipanelMinHeight",
                             "acViewSetMultipanelMaxHeight", "acViewRestoreMultipanelHeights"})
        multipanelSizes->addAction(Action(QLatin1String(name)));
    expandMultipanel->setMenu(multipanelSizes);
    pcMessages->setCornerWidget(expandMultipanel, Qt::BottomRightCorner);
    dpMessages->setWidget(pcMessages);
    addDockWidget(Qt::BottomDockWidgetArea, dpMessages);
    // The counterpart of the file manager's rule: this panel changes its height, so its button is
    // shown only at the top or bottom edge.
    connect(dpMessages, &QDockWidget::dockLocationChanged, expandMultipanel, [this, expandMultipanel] {
        const Qt::DockWidgetArea area = dockWidgetArea(dpMessages);
        expandMultipanel->setVisible(!dpMessages->isFloating()
                                     && (area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea));
    });
    connect(dpMessages, &QDockWidget::topLevelChanged, expandMultipanel,
            [expandMultipanel](bool floating) { expandMultipanel->setVisible(!floating); });

    // Starting sizes in pixels, a width of 189 and a height of 127. Both panels must already have
    // been added to the window, and Qt keeps the result within their minimum and maximum sizes.
    resizeDocks({dpFileManager}, {189}, Qt::Horizontal);
    resizeDocks({dpMessages}, {127}, Qt::Vertical);

    // The user hides or shows a panel (command, close button): the kept
    // visibilities and the menu states follow. The print preview's own
    // hiding leaves the kept values alone.
    // A panel hidden only because the window closes stays "shown".
    connect(dpFileManager->toggleViewAction(), &QAction::toggled, this, [this](bool shown) {
        // isHidden tells an explicit hiding from one that merely follows the window. If the user
        // closes the panel, shown is false and isHidden true, so the change is kept. If the window
        // closes, both are false and the handler returns. On showing, shown is true and isHidden
        // false, which is kept too.
        if (FPreviewShown || shown == dpFileManager->isHidden())
            return;
        // Index 0 is the file manager's place in Toolbars and must match toolbarsEntries.
        Toolbars[0] = shown;
        UpdateItems();
    });
    connect(dpMessages->toggleViewAction(), &QAction::toggled, this, [this](bool shown) {
        if (FPreviewShown || shown == dpMessages->isHidden())
            return;
        // Index 4 is the multipanel's place in the same order.
        Toolbars[4] = shown;
        UpdateItems();
    });
}

// Creates four labels, which StatusPanel reaches by index. They are normal status bar widgets, so
// a temporary message, such as the status tip of a command, covers them while it is shown.
void TwZevrinPadMain::createStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("sbStatus"));
    const int digit = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    // Minimum widths are measured in digits of the window's font and so grow with it: at 8 pixels
    // a digit the first three panels get at least 128, 80 and 96 pixels.
    const int widths[] = {digit * 16, digit * 10, digit * 12, 0};
    for (int i = 0; i < 4; ++i) {
        auto *panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("sbStatusPanel%1").arg(i));
        panel->setMinimumWidth(widths[i]);
        panel->setContentsMargins(4, 0, 4, 0);
        if (i < 3) {
            panel->setAlignment(Qt::AlignCenter);
            bar->addWidget(panel);
        } else {
            // The last panel has no minimum width but the only stretch factor, so it takes
            // whatever room the other three leave.
            bar->addWidget(panel, 1);
        }
        FStatusPanels[size_t(i)] = panel;
    }
}

// Collects the menu bar, every toolbar of the table, including the preview bar, and both panels.
// Its order follows the table and does not match the indexes of Toolbars; toolbarsEntries is the
// list for those.
QList<QWidget *> TwZevrinPadMain::layoutBars() const
{
    QList<QWidget *> bars{menuBar()};
    for (const TToolbarDef &def : ToolbarTable())
        bars.append(Toolbar(QLatin1String(def.name)));
    bars << dpFileManager << dpMessages;
    return bars;
}

// The seven panels and toolbars whose visibility the preview keeps, in the
// order of Toolbars.
QList<QWidget *> TwZevrinPadMain::toolbarsEntries() const
{
    // The position in this list is the index into Toolbars, and the two panel handlers write to
    // indexes 0 and 4 directly. Reordering or adding an entry means changing those handlers and
    // the array's size of seven as well.
    return {dpFileManager,
            Toolbar(QStringLiteral("tbFileToolbar")),
            Toolbar(QStringLiteral("tbHighlighterToolbar")),
            Toolbar(QStringLiteral("tbFindToolbar")),
            dpMessages,
            Toolbar(QStringLiteral("tbMacroToolbar")),
            Toolbar(QStringLiteral("tbProjectToolbar"))};
}
