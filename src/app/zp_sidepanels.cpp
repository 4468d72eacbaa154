/*
 * Fills four pages of the main window with their frames at construction and wires the frames'
 * signals to the window and the current text editor. Text from the clipboard history, the calendar
 * and the character table ends up in InsertText, single characters in TypeCharacter; both fetch
 * the editor afresh through textEditor(), so no editor pointer is kept between calls. The
 * character table has to be built before followCurrentEditor runs, since that method writes to it
 * without a check. The window holds a callback into this object until the destructor clears it.
 */
#include "zp_sidepanels.h"
#include "zl_modal.h"

#include "zl_datespec.h"
#include "zl_ini.h"
#include "zl_msgbx.h"
#include "zl_yearplan.h"
#include "zp_charmap.h"
#include "zp_class.h"
#include "zp_clipbrd.h"
#include "zp_filecmds.h"
#include "zp_fpanl.h"
#include "zp_main.h"

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QListView>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// buildClipboard makes these available only after their handlers are connected.
const char *const kClipboardCommands[] = {"acClipboardPaste", "acClipboardClear", "acClipboardSave"};

// Adding the frame to the layout makes the page its parent, so the page deletes it; that is why
// the frames are created without a parent and never deleted here. The page must not have a layout
// yet, as Qt would refuse the second one.
void putIntoPage(QWidget *page, QWidget *frame)
{
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
}

// Taken from the editor's own line-end mode, so that pasted history entries get the breaks used
// for newly typed lines. Any mode other than Windows and Mac gives a bare line feed.
QString lineBreakOf(const TZevrinSynEdit &editor)
{
    switch (editor.eolMode()) {
    case QsciScintilla::EolWindows:
        return QStringLiteral("\r\n");
    case QsciScintilla::EolMac:
        return QStringLiteral("\r");
    default:
        return QStringLiteral("\n");
    }
}
} // namespace

TSidePanels::TSidePanels(TwZevrinPadMain &window, TFileCommands &files)
    : QObject(&window)
    , FWindow(window)
    , FFiles(files)
{
    buildFilePanel();
    buildClipboard();
    buildCharMap();
    buildCalendar();
    // Connected after the character table exists, because the slot sets its font. The direct call
    // below serves the editor that is already current, which no later signal would announce.
    connect(&window, &TwZevrinPadMain::itemsUpdated, this, &TSidePanels::followCurrentEditor);
    followCurrentEditor();
}

TSidePanels::~TSidePanels()
{
    // The handler's lambda captures this object, so it has to go before the object does.
    FWindow.AddFilesToListHandler = nullptr;
    // An exception that leaves a destructor ends the program, so a failed write is turned into a
    // warning.
    try {
        FFilePanel->SaveSettings(FWindow.IniFile());
    } catch (const std::exception &error) {
        // The window is going away: the settings file stays as it was.
        qWarning("Einstellungen der Dateiablage nicht gespeichert: %s", error.what());
    }
}

// Null covers both the hex view and the case of no open editor; the callers treat either as
// nothing to do.
TZevrinSynEdit *TSidePanels::textEditor() const
{
    // In the hex view the hidden text editor takes nothing.
    if (FFiles.CurrentEditorInHexMode())
        return nullptr;
    return FFiles.CurrentEditor();
}

// ---- Dateiablage ----

void TSidePanels::buildFilePanel()
{
    FFilePanel = new TfrFilePanel;
    putIntoPage(FWindow.Page(QStringLiteral("tsFilePanel")), FFilePanel);
    // Loaded before the signals below are connected, so nothing the frame emits while loading can
    // open files.
    FFilePanel->LoadSettings(FWindow.IniFile());
    FWindow.AddFilesToListHandler = [this](const QStringList &fileNames) { FFilePanel->AddFiles(fileNames); };
    connect(FFilePanel, &TfrFilePanel::openFiles, this, [this](const QStringList &fileNames) {
        for (const QString &fileName : fileNames)
            FWindow.LoadFile(fileName, false);
    });
    // Dropped files go by way of the window's AddFilesToList, not straight into the frame.
    connect(FFilePanel, &TfrFilePanel::filesDropped, &FWindow, &TwZevrinPadMain::AddFilesToList);
    // Dragging onto the minimized panel opens it, so there is a place to drop; a disabled expand
    // action leaves it minimized.
    connect(FFilePanel, &TfrFilePanel::dragEntered, this, [this] {
        if (FWindow.IsMultipanelMinimized())
            if (QAction *expand = FWindow.Action(QStringLiteral("acViewExpandMultipanel")); expand && expand->isEnabled())
                expand->trigger();
    });
}

// ---- Zwischenablage ----

void TSidePanels::buildClipboard()
{
    QAction *paste = FWindow.Action(QStringLiteral("acClipboardPaste"));
    QAction *clear = FWindow.Action(QStringLiteral("acClipboardClear"));
    QAction *save = FWindow.Action(QStringLiteral("acClipboardSave"));
    FClipboard = new TfrClipboard(paste, clear, save);
    putIntoPage(FWindow.Page(QStringLiteral("tsClipboard")), FClipboard);
    connect(paste, &QAction::triggered, this, [this] { PasteClipboardEntry(FClipboard->SelectedEntry()); });
    connect(clear, &QAction::triggered, this, [this] { FClipboard->History().Clear(); });
    connect(save, &QAction::triggered, this, &TSidePanels::SaveClipboard);
    connect(FClipboard, &TfrClipboard::pasteRequested, this, &TSidePanels::PasteClipboardEntry);
    connect(FClipboard, &TfrClipboard::statusMessage, this,
            [this](const QString &text) { FWindow.statusBar()->showMessage(text, 10000); });
    connect(FClipboard, &TfrClipboard::monitoringChanged, this, &TSidePanels::setMonitoring);
    for (const char *name : kClipboardCommands)
        FWindow.setActionAvailable(QLatin1String(name), true);
    // The starting state is passed on by hand, to the frame and to setMonitoring, which also shows
    // the tab if recording is already on. From then on frame and window inform each other, so at
    // least one of the two setters must stay silent when the value does not change, or the signals
    // would circle.
    FClipboard->SetMonitoring(FWindow.MonitorClipboard());
    setMonitoring(FWindow.MonitorClipboard());
    connect(&FWindow, &TwZevrinPadMain::monitorClipboardChanged, FClipboard, &TfrClipboard::SetMonitoring);
}

void TSidePanels::setMonitoring(bool on)
{
    FWindow.SetMonitorClipboard(on);
    // The page is reachable while something is recorded; switching off
    // keeps it until the window closes, so a recorded history stays in reach.
    auto *tabs = FWindow.findChild<QTabWidget *>(QStringLiteral("pcFileManager"));
    QWidget *page = FWindow.Page(QStringLiteral("tsClipboard"));
    if (tabs && page && on)
        tabs->setTabVisible(tabs->indexOf(page), true);
}

void TSidePanels::PasteClipboardEntry(int entry)
{
    // The editor is needed before the entry is read, because it decides the line break. With three
    // entries recorded, 0 to 2 pass, while -1 and 3 are dropped without a message.
    TZevrinSynEdit *editor = textEditor();
    if (!editor || entry < 0 || entry >= FClipboard->History().Count())
        return;
    InsertText(FClipboard->History().PasteText(entry, lineBreakOf(*editor)));
}

void TSidePanels::SaveClipboard()
{
    if (FClipboard->History().Count() == 0) {
        MessageDialog(QStringLiteral("Speichern nicht möglich"),
                      QStringLiteral("Die Aufzeichnungsliste enthält keine Daten, daher kann auch nichts "
                                     "gespeichert werden."),
                      mtInformation, mbOKOnly);
        return;
    }
    QString fileName;
    // Either way of asking reports a cancelled dialog as an empty name, which ends the method
    // below without a message.
    if (clipboardSaveDialog) {
        fileName = clipboardSaveDialog();
    } else {
        QFileDialog dialog(&FWindow, QStringLiteral("Aufzeichnungsliste der Zwischenablage speichern"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilter(QStringLiteral("Text-Dateien (*.txt)"));
        dialog.setDefaultSuffix(QStringLiteral("txt"));
        if (!FWindow.LastDir().isEmpty())
            dialog.setDirectory(FWindow.LastDir());
        dialog.selectFile(QStringLiteral("Clipboard.txt"));
        if (ExecModal(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            fileName = dialog.selectedFiles().first();
    }
    if (fileName.isEmpty())
        return;
    QString error;
    if (!FClipboard->SaveToFile(fileName, &error))
        MessageDialog(QStringLiteral("Speichern nicht möglich"),
                      QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden:\n%2")
                          .arg(QDir::toNativeSeparators(fileName), error),
                      mtError, mbOKOnly);
}

// ---- Inserting ----

void TSidePanels::InsertText(const QString &text)
{
    TZevrinSynEdit *editor = textEditor();
    if (!editor || editor->isReadOnly())
        return;
    // The bracket joins removing the selection and inserting the text into one undo step.
    editor->beginUndoAction();
    editor->replaceSelectionBytes(text.toUtf8());
    editor->endUndoAction();
    // The click that led here left the focus in a side panel; typing should go on in the text.
    editor->setFocus(Qt::OtherFocusReason);
}

void TSidePanels::TypeCharacter(const QString &character)
{
    TZevrinSynEdit *editor = textEditor();
    if (!editor || editor->isReadOnly() || character.isEmpty())
        return;
    editor->beginUndoAction();
    // In overwrite mode the character after the caret is selected first, so the replacement below
    // swallows it. With "abc" and the caret at column 1, typing x gives "axc"; at column 3 nothing
    // is selected and the result is "abcx". An existing selection is replaced as it is.
    if (editor->overwriteMode() && !editor->hasSelectedText()) {
        const int line = editor->caretLine();
        const int column = editor->caretColumn();
        QString text = QString::fromUtf8(editor->lineBytes(line));
        // A counted line break would make column 3 of "abc" look like a place inside the line, and
        // the break would be overwritten.
        while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
            text.chop(1);
        // At the end of a line the character is added, as a typed key would.
        if (column < text.size())
            editor->selectRange(line, column, line, column + 1);
    }
    editor->replaceSelectionBytes(character.toUtf8());
    editor->endUndoAction();
    editor->setFocus(Qt::OtherFocusReason);
}

// ---- Zeichentabelle ----

void TSidePanels::buildCharMap()
{
    FCharMap = new TfrCharMap;
    putIntoPage(FWindow.Page(QStringLiteral("tsMessagesCharMap")), FCharMap);
    connect(FCharMap, &TfrCharMap::InsertCharacter, this, &TSidePanels::TypeCharacter);
    connect(FCharMap, &TfrCharMap::InsertText, this, &TSidePanels::InsertText);
    QDockWidget *dock = FWindow.MultiPanel();
    // Docking elsewhere and floating are separate signals, and either can change which layout
    // fits.
    connect(dock, &QDockWidget::dockLocationChanged, this, &TSidePanels::followMultipanelDock);
    connect(dock, &QDockWidget::topLevelChanged, this, &TSidePanels::followMultipanelDock);
    followMultipanelDock();
}

void TSidePanels::followMultipanelDock()
{
    QDockWidget *dock = FWindow.MultiPanel();
    const Qt::DockWidgetArea area = FWindow.dockWidgetArea(dock);
    // A floating panel counts as wide, whatever area the window reports for it.
    const bool side = !dock->isFloating() && (area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea);
    FCharMap->SetLayout(side ? TCharmapLayout::Tall : TCharmapLayout::Wide);
}

void TSidePanels::followCurrentEditor()
{
    // Asks for the editor directly, not through textEditor(), so the font follows in the hex view
    // too. Without an editor the table keeps its last font.
    TZevrinSynEdit *editor = FFiles.CurrentEditor();
    if (!editor)
        return;
    FCharMap->SetEditorFont(editor->editorFont(), editor->oemMode());
}

// ---- Kalender ----

void TSidePanels::buildCalendar()
{
    FCalendar = new TYearPlanner;
    putIntoPage(FWindow.Page(QStringLiteral("tsCalendar")), FCalendar);
    connect(FCalendar, &TYearPlanner::YearChanged, this, [this] { MarkCalendarDays(*FCalendar); });
    connect(FCalendar, &TYearPlanner::DblClick, this,
            [this](const QDate &start, const QDate &end) { InsertText(CalendarRangeText(start, end)); });
    // Read once, so that the year shown and the day selected agree even around midnight at the
    // turn of the year.
    const QDate today = QDate::currentDate();
    FCalendar->SetYear(today.year());
    FCalendar->SelectCells(today, today);
    // Marks the first year outright, without relying on SetYear to report a change.
    MarkCalendarDays(*FCalendar);
}
