/*
 * Runs the document tabs of the main window: it opens, saves, reloads and closes files and stores
 * and restores sessions. Menu actions, dropped files and the window's own handlers lead into
 * LoadFile or OpenDocument, which pick a project, table or editor tab; OpenEditorTab fills it and
 * InsertSheet puts it on show. A restored session arrives as unread placeholder tabs, which
 * loadDesktopTab swaps for real editors when they are shown or needed. Nearly every command starts
 * from the active tab, so a tab must be made current before a command can act on it. Where several
 * tabs change at once the tab widget's signals are blocked, and onCurrentTabChanged is then called
 * by hand or left to the caller.
 */
#include "zp_filecmds.h"
#include "comment_marks.h"
#include "highlighter.h"

#include "zl_filedialog.h"
#include "zl_modal.h"

#include "desktop/desktop_file.h"
#include "hex_editor.h"
#include "native_path.h"
#include "paths.h"
#include "zl_ini.h"
#include "zl_msgbx.h"
#include "zp_class.h"
#include "zp_closequery.h"
#include "zp_exit.h"
#include "zp_main.h"
#include "zp_syn.h"
#include "zp_doctabs.h"
#include "zp_tabmenu.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QMimeData>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QSet>
#include <QUrl>

namespace {
// The trailing space separates the word from the counter, so the third new document is captioned
// "Unbenannt 3".
const QString kUntitled = QStringLiteral("Unbenannt ");

// Shared ending of the questions about unsaved text, used both for closing a single tab and for
// closing several. It names the three buttons, so it belongs only with a Yes, No and Cancel
// dialog.
QString changedQuestionTail()
{
    return QStringLiteral("Wählen Sie \"Ja\" um die Datei zu speichern \"Nein\" um die Änderungen zu "
                          "verwerfen oder brechen Sie die Aktion ab.");
}

bool isHexTab(const TzvTabSheet *sheet)
{
    // A tab that has not been read yet has no editor to ask, so its stored session entry tells
    // which view it will open in.
    if (const auto *pending = qobject_cast<const TDesktopTabSheet *>(sheet))
        return pending->Entry().hex;
    const auto *edit = qobject_cast<const TEditorTabSheet *>(sheet);
    return edit && edit->HexEdit();
}

// Paths as keys of a set, by the platform's rule for letter case.
QString pathKey(const QString &path)
{
    // Folding is applied only where the platform ignores case: there "A.TXT" and "a.txt" give one
    // key, elsewhere they stay two files. Keys are for comparing only; the path that gets opened
    // is the unfolded one.
    return zv::pathCaseSensitivity() == Qt::CaseInsensitive ? path.toCaseFolded() : path;
}

// Each icon is asked for by its theme name first, and the style's standard icon steps in where the
// theme has none. Kinds without a case get an empty icon.
QIcon makeSheetIcon(const TzvTabSheet *sheet, const QStyle *style)
{
    switch (sheet->SheetType()) {
    case tstEdit:
        if (isHexTab(sheet))
            return QIcon::fromTheme(QStringLiteral("text-x-hex"),
                                    style->standardIcon(QStyle::SP_DriveHDIcon));
        return QIcon::fromTheme(QStringLiteral("text-x-generic"), style->standardIcon(QStyle::SP_FileIcon));
    case tstFilefind:
        return QIcon::fromTheme(QStringLiteral("edit-find"), style->standardIcon(QStyle::SP_FileDialogContentsView));
    case tstDBase:
        return QIcon::fromTheme(QStringLiteral("x-office-spreadsheet"), style->standardIcon(QStyle::SP_FileDialogDetailedView));
    case tstTextDiff:
        return QIcon::fromTheme(QStringLiteral("document-compare"), style->standardIcon(QStyle::SP_FileDialogListView));
    case tstFileManager:
        return QIcon::fromTheme(QStringLiteral("folder"), style->standardIcon(QStyle::SP_DirIcon));
    default:
        return {};
    }
}
} // namespace

// The edit, bookmark and focus commands act on the active text tab through this.
class TFileCommands::EditTarget : public IEditCommandTarget
{
public:
    // Holds only a reference to the commands object and looks up the active tab on each call, so
    // one instance serves every tab. In each method a null editor() and a null hex() mean there is
    // nothing to act on, and the call does nothing.
    explicit EditTarget(TFileCommands &files) : m_files(files) {}

    // In the hex view the text editor is hidden and never written: undo,
    // redo and select all act on the bytes; there is no clipboard there.
    TZevrinSynEdit *editor() const { return m_files.CurrentEditorInHexMode() ? nullptr : m_files.CurrentEditor(); }
    THexEditor *hex() const { return m_files.CurrentEditorInHexMode() ? m_files.CurrentHexEditor() : nullptr; }
    bool IsHexView() const override { return m_files.CurrentEditorInHexMode(); }
    // False in the hex view as well, because editor() is null there. A false result therefore does
    // not promise that there is a text to change, and the text commands test editor() too.
    bool IsReadOnly() const override { return editor() && editor()->isReadOnly(); }
    void Undo() override
    {
        if (hex())
            hex()->undo();
        else if (editor() && !IsReadOnly())
            editor()->undo();
    }
    void Redo() override
    {
        if (hex())
            hex()->redo();
        else if (editor() && !IsReadOnly())
            editor()->redo();
    }
    void CutToClipboard() override { if (editor() && !IsReadOnly()) editor()->cut(); }
    void CopyToClipboard() override { if (editor()) editor()->copy(); }
    void PasteFromClipboard() override { if (editor() && !IsReadOnly()) editor()->paste(); }
    void SelectAll() override
    {
        if (hex())
            hex()->selectAll();
        else if (editor())
            editor()->selectAll(true);
    }
    // Without a visible text editor the result is a default position, which cannot be told apart
    // from a real one by its type.
    TCaretPos CaretPos() const override
    {
        return editor() ? TCaretPos{editor()->caretLine(), editor()->caretColumn()} : TCaretPos{};
    }
    // The line and column come back through the pointers and count only when GetBookMark returns
    // true; otherwise the empty optional says that this number is not set.
    std::optional<TCaretPos> Bookmark(int number) const override
    {
        int line = 0;
        int column = 0;
        if (editor() && editor()->GetBookMark(number, &line, &column))
            return TCaretPos{line, column};
        return std::nullopt;
    }
    void SetBookmark(int number, TCaretPos pos) override
    {
        if (editor())
            editor()->SetBookMark(number, pos.line, pos.column);
    }
    void ClearBookmark(int number) override { if (editor()) editor()->ClearBookMark(number); }
    void GotoBookmark(int number) override { if (editor()) editor()->GotoBookMark(number); }
    void FocusEditor() override
    {
        if (hex())
            hex()->setFocus();
        else if (editor())
            editor()->setFocus();
    }

private:
    TFileCommands &m_files;
};

// The order matters. The format panels exist before itemsUpdated is connected to showFormatPanels,
// which writes to them; the histories are loaded before connectActions fills the menu from them;
// and NewFile comes last, because opening a tab already uses the signal connections and the state
// provider.
TFileCommands::TFileCommands(TwZevrinPadMain &window)
    : QObject(&window)
    , FWindow(window)
    , pcEditor(window.pcEditorWidget())
    , FEditTarget(std::make_unique<EditTarget>(*this))
{
    createFormatPanels();
    // "Einfügen" follows the clipboard, also while the window is inactive.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, &window, &TwZevrinPadMain::UpdateItems);
    connect(&window, &TwZevrinPadMain::itemsUpdated, this, &TFileCommands::showFormatPanels);
    pcEditor->setAcceptDrops(true);
    pcEditor->installEventFilter(this);
    pcEditor->tabBar()->setAcceptDrops(true);
    pcEditor->tabBar()->installEventFilter(this);
    // Only the window itself: an application-wide filter would see the
    // window's close event a second time and ask every question twice.
    window.installEventFilter(this);
    // The check waits until the activation event has been dealt with, since it may open a modal
    // question. Window activation in eventFilter leads to the same check, so one switch of
    // programs can ask for it twice; CheckFileChanged itself keeps that from asking twice.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            QTimer::singleShot(0, this, &TFileCommands::CheckFileChanged);
    });

    connect(pcEditor, &TzvDocumentTabs::tabCloseRequested, this, [this](int index) {
        // The click makes the tab the active one; closing it follows once the
        // click has been handled.
        pcEditor->setCurrentIndex(index);
        QTimer::singleShot(0, this, &TFileCommands::CloseActiveTab);
    });
    // Stays silent while a QSignalBlocker is on the tab widget. Code that changes tabs under a
    // blocker has to see to the reading of placeholders, the status bar and the action states
    // itself.
    connect(pcEditor, &TzvDocumentTabs::currentChanged, this, &TFileCommands::onCurrentTabChanged);
    FTabMenu = new TTabMenu(*this, *pcEditor);
    if (QLabel *caretPanel = window.StatusPanel(0))
        caretPanel->installEventFilter(this);

    // The activated signal comes only from a choice by the user, so setting the selector from code
    // does not change the highlighter of the open text.
    if (QComboBox *selector = window.HighlighterSelector())
        connect(selector, QOverload<int>::of(&QComboBox::activated), this, &TFileCommands::onHighlighterChosen);

    FHistory.Load(window.IniFile());
    FProjectHistory.Load(window.IniFile());

    // The window calls this to learn what the active tab allows. The kind is set for every tab,
    // but the remaining fields only for editor tabs; a compare, search or table tab leaves them at
    // their defaults.
    window.setActiveTabStateProvider([this] {
        TActiveTabState state;
        TzvTabSheet *sheet = CurrentSheet();
        if (!sheet) {
            state.kind = TTabKind::None;
        } else {
            switch (sheet->SheetType()) {
            case tstEdit: state.kind = CurrentEditorInHexMode() ? TTabKind::Hex : TTabKind::Text; break;
            case tstFilefind: state.kind = TTabKind::Find; break;
            case tstDBase: state.kind = TTabKind::DBase; break;
            case tstTextDiff: state.kind = TTabKind::Compare; break;
            case tstFileManager: state.kind = TTabKind::Browser; break;
            default: state.kind = TTabKind::None; break;
            }
        }
        // In the hex view the undo, redo and selection states come from the byte editor. The text
        // editor still exists behind it, and its states would describe something the user cannot
        // see.
        if (TEditorTabSheet *edit = CurrentEditSheet(); edit && edit->HexEdit()) {
            state.canUndo = edit->HexEditor()->canUndo();
            state.canRedo = edit->HexEditor()->canRedo();
            state.hasSelection = edit->HexEditor()->hasSelection();
        } else if (edit) {
            TZevrinSynEdit *editor = edit->Editor();
            state.loading = edit->Loading();
            state.canUndo = editor->isUndoAvailable();
            state.canRedo = editor->isRedoAvailable();
            state.canPaste = !editor->isReadOnly() && !QApplication::clipboard()->text().isEmpty();
            state.hasSelection = editor->hasSelectedText();
            state.wordWrap = editor->wrapMode() != QsciScintilla::WrapNone;
            state.columnSelection = editor->columnSelection();
            state.untitled = edit->Filename().isEmpty();
            state.showWhitespace = editor->whitespaceVisibility() != QsciScintilla::WsInvisible;
            state.showLineEnds = editor->eolVisibility();
            state.folding = editor->foldingShown();
            state.zoomed = editor->zoom() != 0;
            state.canComment = editor->Highlighter()
                               && CommentMarksOf(editor->Highlighter()->componentName()).available();
        }
        return state;
    });
    // CurrentEditor also answers for a tab in hex view, so the target is handed out there too and
    // decides by itself which of the two editors a command reaches. Tabs without an editor give
    // null.
    window.setEditCommandTargetProvider([this]() -> IEditCommandTarget * {
        return CurrentEditor() ? FEditTarget.get() : nullptr;
    });
    window.LoadFileHandler = [this](const QString &fileName, bool hex) { LoadFile(fileName, hex); };
    window.LoadDesktopHandler = [this](const QString &fileName, bool close) { LoadDesktop(fileName, close); };

    connectActions();
    FNewFileCounter = 0;
    NewFile();
}

// The providers and handlers capture this object, so they are emptied before anything else is
// taken down; a later call from the window would otherwise reach a destroyed object. The window
// and its settings must still be whole here, because the session and both histories are written
// through them.
TFileCommands::~TFileCommands()
{
    qApp->removeEventFilter(this);
    FWindow.setActiveTabStateProvider({});
    FWindow.setEditCommandTargetProvider({});
    FWindow.LoadFileHandler = {};
    FWindow.LoadDesktopHandler = {};
    try {
        TzvIniFile &ini = FWindow.IniFile();
        // A desktop not read completely is not what the tabs show: it stays.
        if (FWindow.StoredStateRead()) {
            // A missing option counts as true. With the option off, the stored section is erased,
            // so that a session saved by an earlier run does not come back at the next start.
            if (ini.ReadBool(QStringLiteral("Options"), QStringLiteral("SaveDesktop"), true))
                zv::WriteDesktop(ini, currentDesktop());
            else
                ini.EraseSection(zv::kDesktopSection);
        }
        FHistory.Save(FWindow.IniFile());
        FProjectHistory.Save(FWindow.IniFile());
    } catch (const std::exception &) {
        // The window reports a settings file it cannot write at its own exit.
    }
}

// ----------------------------------------------------------------- properties

TzvTabSheet *TFileCommands::CurrentSheet() const
{
    // Null when there are no tabs or when the active page is not one of the tab classes, since
    // qobject_cast passes null through.
    return qobject_cast<TzvTabSheet *>(pcEditor->currentWidget());
}

TEditorTabSheet *TFileCommands::CurrentEditSheet() const
{
    return qobject_cast<TEditorTabSheet *>(pcEditor->currentWidget());
}

TzvEditorSheet *TFileCommands::CurrentBasicEditSheet() const
{
    return qobject_cast<TzvEditorSheet *>(pcEditor->currentWidget());
}

// For a compare tab this is the editor the tab itself names as current. For an editor tab in hex
// view it is still the hidden text editor, so callers that change text or its display must ask
// CurrentEditorInHexMode first.
TZevrinSynEdit *TFileCommands::CurrentEditor() const
{
    if (TEditorTabSheet *sheet = CurrentEditSheet())
        return sheet->Editor();
    if (auto *diff = qobject_cast<TTextDiffTabSheet *>(pcEditor->currentWidget()))
        return diff->CurrentEditor();
    return nullptr;
}

THexEditor *TFileCommands::CurrentHexEditor() const
{
    TEditorTabSheet *sheet = CurrentEditSheet();
    return sheet ? sheet->HexEditor() : nullptr;
}

bool TFileCommands::CurrentEditorInHexMode() const
{
    TEditorTabSheet *sheet = CurrentEditSheet();
    return sheet && sheet->HexEdit();
}

QList<TzvTabSheet *> TFileCommands::Sheets() const
{
    // The result is a snapshot in tab order. Callers remove or replace tabs while walking through
    // it, which would skip entries if they counted through the tab widget directly.
    QList<TzvTabSheet *> result;
    for (int i = 0; i < pcEditor->count(); ++i)
        if (auto *sheet = qobject_cast<TzvTabSheet *>(pcEditor->widget(i)))
            result << sheet;
    return result;
}

// ------------------------------------------------------------- creating tabs

TEditorSheetHost TFileCommands::sheetHost()
{
    // Gives a sheet its way back to the commands as plain callbacks. They capture this object, so
    // a sheet must not call them after it is gone.
    TEditorSheetHost host;
    host.saveAsName = [this](const QString &suggested) { return runSaveDialog(suggested); };
    host.openFile = [this](const QString &fileName) { LoadFile(fileName, false); };
    host.showOpenDialog = [this] { OpenFile(false); };
    host.switchTab = [this](bool forward) {
        const int count = pcEditor->count();
        // Adding count - 1 is one step back without a negative operand for the remainder. With
        // three tabs and the first active, back gives (0 + 2) % 3 = 2, the last tab, and forward
        // from the last gives (2 + 1) % 3 = 0.
        if (count > 1)
            pcEditor->setCurrentIndex((pcEditor->currentIndex() + (forward ? 1 : count - 1)) % count);
    };
    return host;
}

TEditorTabSheet *TFileCommands::createEditorSheet(const QString &caption)
{
    auto *sheet = new TEditorTabSheet(&FWindow.IniFile(), sheetHost());
    sheet->setCaption(caption);
    sheet->setHighlighterList(FWindow.HighlighterSelector());
    // The window's own commands with their states, not the control's default menu.
    if (TZevrinSynEdit *editor = sheet->Editor()) {
        // Files dropped onto the text go where files dropped onto the tabs go.
        editor->viewport()->installEventFilter(this);
        editor->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(editor, &QWidget::customContextMenuRequested, this, [this, editor](const QPoint &pos) {
            if (QMenu *menu = FWindow.Menu(QStringLiteral("pmEditor"))) {
                FWindow.UpdateItems();
                menu->popup(editor->mapToGlobal(pos));
            }
        });
    }
    // The menu mark shows the state of the active tab only, so a change in a tab in the background
    // must not touch it.
    connect(sheet, &TzvEditorSheet::oemStateChanged, this, [this, sheet](bool oem) {
        if (sheet == CurrentBasicEditSheet())
            if (QAction *a = FWindow.Action(QStringLiteral("acFormatOem")))
                a->setChecked(oem);
    });
    return sheet;
}

// The key is twice the sheet type, plus one for the hex view, so the text and hex views of one
// type have neighbouring keys and never share an icon.
QIcon TFileCommands::sheetIcon(const TzvTabSheet *sheet)
{
    // Made once per kind: a desktop brings thousands of tabs, and the
    // style's fallback icons are read from files each time they are asked for.
    const int kind = int(sheet->SheetType()) * 2 + (isHexTab(sheet) ? 1 : 0);
    auto it = FSheetIcons.constFind(kind);
    if (it == FSheetIcons.cend())
        it = FSheetIcons.insert(kind, makeSheetIcon(sheet, pcEditor->style()));
    return *it;
}

// Does all that a sheet needs before it can live in the tab widget, whichever way it was made:
// status panels, signals, icon and text. It does not activate the sheet; InsertSheet or the caller
// does that.
void TFileCommands::attachSheet(TzvTabSheet *sheet, int index)
{
    TStatusPanels panels;
    for (int i = 0; i < 4; ++i)
        panels[i] = FWindow.StatusPanel(i);
    sheet->setStatusBar(panels);
    connect(sheet, &TzvTabSheet::captionChanged, this, &TFileCommands::refreshTabText);
    connect(sheet, &TzvTabSheet::updateItemsRequested, this, [this, sheet] {
        if (sheet == CurrentSheet())
            FWindow.UpdateItems();
    });
    // Commenting and folding depend on the highlighter, "Originalgröße" on the zoom.
    if (auto *edit = qobject_cast<TEditorTabSheet *>(sheet)) {
        const auto update = [this, sheet] {
            if (sheet == CurrentSheet())
                FWindow.UpdateItems();
        };
        connect(edit->Editor(), &TZevrinSynEdit::OnChangeHighlighter, this, update);
        connect(edit->Editor(), &QsciScintillaBase::SCN_ZOOM, this, update);
    }
    // The tab is inserted without a text because showTabText builds it, with the change mark and
    // the doubled ampersands. insertTab returns the position actually used, which may differ from
    // the one asked for when that is out of range.
    showTabText(sheet, pcEditor->insertTab(index, sheet, sheetIcon(sheet), QString()));
}

// A sheet can report a new caption while it is not in the tab widget, for example after it was
// removed and waits to be freed; indexOf is then -1 and there is nothing to update.
void TFileCommands::refreshTabText(TzvTabSheet *sheet)
{
    if (const int index = pcEditor->indexOf(sheet); index >= 0)
        showTabText(sheet, index);
}

// A changed file "R&D.txt" gets the tab text "R&&D.txt*", which is drawn with a single ampersand.
// The tooltip shows the full path, or the plain caption for a tab without a file.
void TFileCommands::showTabText(TzvTabSheet *sheet, int index)
{
    QString text = sheet->caption();
    auto *edit = qobject_cast<TEditorTabSheet *>(sheet);
    if (edit) // the image follows the text or hex view
        pcEditor->setTabIcon(index, sheetIcon(sheet));
    if (edit && edit->ContentChanged())
        text += QLatin1Char('*');
    // A "&" in a file name is a character, not an accelerator.
    text.replace(QLatin1Char('&'), QLatin1String("&&"));
    pcEditor->setTabText(index, text);
    const QString fileName = TabFileName(sheet);
    pcEditor->setTabToolTip(index, fileName.isEmpty() ? sheet->caption() : QDir::toNativeSeparators(fileName));
}

// Puts the sheet directly to the right of the active tab and activates it. The sheet should be
// loaded by now, because activating it runs onCurrentTabChanged, which reads its state.
void TFileCommands::InsertSheet(TzvTabSheet *sheet)
{
    const int index = pcEditor->count() == 0 ? 0 : pcEditor->currentIndex() + 1;
    attachSheet(sheet, index);
    sheet->UpdateStatus(usAll);
    pcEditor->setCurrentWidget(sheet);
    FWindow.UpdateItems();
}

void TFileCommands::NewFile()
{
    OpenDocument(QString(), false);
}

// Returns the tab that holds the file, or null when loading failed. It does not look for a tab
// that already shows the file, so opening a file twice gives two tabs.
TEditorTabSheet *TFileCommands::OpenEditorTab(const QString &fileName, bool hex)
{
    TEditorTabSheet *active = CurrentEditSheet();
    // An empty active tab takes the file, but only when nothing unsaved would be lost.
    if (!fileName.isEmpty() && active && active->isEmpty() && !active->ContentChanged()) {
        // The view is chosen first: the hex view takes the bytes unchanged.
        active->setHexEdit(hex);
        if (!active->LoadFile(fileName))
            return nullptr;
        active->setCaption(QFileInfo(fileName).fileName());
        active->setContentChanged(false);
        active->UpdateStatus(usAll);
        if (FWindow.isVisible())
            active->setFocus();
        return active;
    }

    TEditorTabSheet *sheet = nullptr;
    if (fileName.isEmpty()) {
        sheet = createEditorSheet(kUntitled + QString::number(++FNewFileCounter));
    } else {
        sheet = createEditorSheet(QFileInfo(fileName).fileName());
        sheet->setHexEdit(hex);
        // The sheet is loaded before it becomes a tab. Nothing else refers to it yet, so on
        // failure it can be deleted at once and the user sees no tab come and go.
        if (!sheet->LoadFile(fileName)) {
            delete sheet;
            return nullptr;
        }
    }
    InsertSheet(sheet);
    if (fileName.isEmpty()) {
        // A document without its own highlighter takes the selector's.
        if (QComboBox *selector = FWindow.HighlighterSelector(); selector && dmEditModule) {
            // Both tests are needed. With nothing selected currentData is an invalid value whose
            // toInt gives 0, which would pass as the first highlighter; a negative number stored
            // with an entry means that the entry names no highlighter.
            const int index = selector->currentData().toInt();
            if (selector->currentIndex() >= 0 && index >= 0)
                sheet->Editor()->setHighlighter(dmEditModule->GetHighlighter(index));
        }
    }
    if (FWindow.isVisible())
        sheet->setFocus();
    return sheet;
}

// An empty name means a new document and skips all checks. For the others the order counts: a
// project goes to its handler before the test for existence, so a missing project file is left to
// that handler, while any other missing file or a folder is reported here. The file history is not
// touched; LoadFile does that.
void TFileCommands::OpenDocument(const QString &fileName, bool hex)
{
    if (!fileName.isEmpty()) {
        const QFileInfo info(fileName);
        const zv::PathType type = zv::pathType(fileName);
        if (OpenProjectFile && info.suffix().compare(QLatin1String("zpj"), Qt::CaseInsensitive) == 0
            && type != zv::PathType::Folder) {
            OpenProjectFile(info.absoluteFilePath());
            return;
        }
        if (type == zv::PathType::Missing || type == zv::PathType::Folder) {
            MessageDialog(QStringLiteral("Die Datei wurde nicht gefunden."),
                          QStringLiteral("Datei \"%1\" existiert nicht.").arg(QDir::toNativeSeparators(fileName)),
                          mtError, mbOKOnly);
            return;
        }
        // Tables open in their own tab, also when the hex view was asked for.
        if (OpenDBaseTab && info.suffix().toUpper() == QLatin1String("DBF")) {
            OpenDBaseTab(fileName);
            FWindow.UpdateItems();
            return;
        }
    }
    OpenEditorTab(fileName, hex);
    FWindow.UpdateItems();
}

// OpenDocument reports no result, so success is read from what changed: either the number of tabs
// grew, or the active editor tab now has another file name.
void TFileCommands::LoadFile(const QString &fileName, bool hex)
{
    const QString full = fileName.isEmpty() ? fileName : QFileInfo(fileName).absoluteFilePath();
    const int before = pcEditor->count();
    TEditorTabSheet *activeBefore = CurrentEditSheet();
    const QString nameBefore = activeBefore ? activeBefore->Filename() : QString();
    OpenDocument(full, hex);
    if (TEditorTabSheet *loading = CurrentEditSheet(); loading && loading->Loading()) {
        // A big file comes in on a worker: it enters the history once it is
        // in; a failed or cancelled load leaves no tab of its own behind.
        const bool created = pcEditor->count() != before;
        // The connection fires once, so a later reload of the same tab does not enter the history
        // again. The tab is held by a QPointer because it may be gone when the load ends.
        // CloseActiveTab works on the active tab, hence the switch before it; a tab that was
        // already there and only took the file stays open after a failed load.
        connect(
            loading, &TEditorTabSheet::loadEnded, this,
            [this, sheet = QPointer<TEditorTabSheet>(loading), created, full](bool loaded) {
                if (loaded) {
                    AddToFileHistory(full);
                    emit fileLoaded(full);
                } else if (created && sheet) {
                    pcEditor->setCurrentWidget(sheet);
                    CloseActiveTab();
                }
                FWindow.UpdateItems();
            },
            Qt::SingleShotConnection);
        return;
    }
    // When the file went into the empty active tab the count is unchanged, but its name went from
    // empty to the path. Without the second half of the test such a load would count as failed.
    const bool opened = pcEditor->count() != before
                        || (CurrentEditSheet() && CurrentEditSheet()->Filename() != nameBefore);
    if (!opened)
        return;
    // On this path a file opened in the hex view stays out of the history, whose entries reopen in
    // the text view. The fileLoaded signal is sent for both.
    if (!hex)
        AddToFileHistory(full);
    emit fileLoaded(full);
}

void TFileCommands::OpenFile(bool hex)
{
    // A cancelled dialog gives an empty list, so nothing is opened.
    const QStringList files = runOpenDialog();
    for (const QString &file : files)
        LoadFile(file, hex);
}

void TFileCommands::AddToFileHistory(const QString &fileName)
{
    // The menu is rebuilt at once, because whether it is enabled depends on the list being
    // non-empty. The project history has no menu here to refresh.
    FHistory.Add(fileName);
    fillHistoryMenu();
}

void TFileCommands::AddToProjectHistory(const QString &fileName)
{
    FProjectHistory.Add(fileName);
}

// -------------------------------------------------------------------- saving

bool TFileCommands::SaveActive()
{
    TEditorTabSheet *sheet = CurrentEditSheet();
    return sheet && sheet->SaveFile();
}

bool TFileCommands::SaveActiveAs()
{
    TEditorTabSheet *sheet = CurrentEditSheet();
    return sheet && sheet->SaveFileAs();
}

void TFileCommands::SaveAll()
{
    // TextSheets reads the placeholders of a restored session first, so saving everything also
    // opens every file that was still waiting. A tab that is not saved does not stop the others.
    for (TEditorTabSheet *edit : TextSheets())
        edit->SaveFile();
}

// ------------------------------------------------------------------- closing

void TFileCommands::removeSheet(TzvTabSheet *sheet)
{
    // The owner's signal goes out while the tab is still complete, so receivers can let go of what
    // belongs to it. removeTab only takes the page out of the tab widget without deleting it,
    // which is why the sheet is hidden until it is freed.
    if (auto *edit = qobject_cast<TEditorTabSheet *>(sheet))
        emit searchResultsOwnerClosed(edit);
    sheet->aboutToClose();
    pcEditor->removeTab(pcEditor->indexOf(sheet));
    sheet->hide();
    // A frame may be inside its own event loop (a search on the calling
    // thread) when its tab is closed: it is freed once that loop is left.
    sheet->deleteLater();
}

// Closes what is in front, in steps that can each end the call: a shown preview goes first, a
// running load is only asked to stop, and unsaved text is asked about. A sole editor tab is
// emptied instead of removed, so the window is not left without a tab.
void TFileCommands::CloseActiveTab()
{
    if (FWindow.PreviewShown()) {
        FWindow.SetPreviewShown(false);
        return;
    }
    TzvTabSheet *sheet = CurrentSheet();
    if (!sheet)
        return;
    auto *edit = qobject_cast<TEditorTabSheet *>(sheet);
    if (edit && edit->Loading()) {
        // "Ja" ends the load; its end drops the tab.
        edit->askCancelLoad();
        return;
    }
    if (edit) {
        // The only tab, unnamed and empty, is already what closing it would produce; going on
        // would merely raise its number.
        if (pcEditor->count() == 1 && edit->Filename().isEmpty() && edit->isEmpty())
            return;
        if (edit->ContentChanged()) {
            const int answer = MessageDialog(
                QStringLiteral("Der zu schließende Text wurde verändert."),
                QStringLiteral("Die Datei wurde verändert. Wollen Sie die Änderungen speichern?\n\n")
                    + changedQuestionTail(),
                mtConfirmation, mbYesNoCancel);
            // A save that fails or is cancelled keeps the tab, since the text exists nowhere else.
            // Any answer but Yes and No, such as closing the dialog, counts as cancel.
            if (answer == mrYes) {
                if (!edit->SaveFile())
                    return;
            } else if (answer != mrNo) {
                return;
            }
        }
    }
    if (pcEditor->count() == 1 && edit) {
        emit searchResultsOwnerClosed(edit);
        edit->Reset(kUntitled + QString::number(++FNewFileCounter));
        FWindow.UpdateItems();
        return;
    }
    const int index = pcEditor->currentIndex();
    // Reached with a single tab only when that tab is not an editor. The new document goes in
    // behind it first, so the widget does not run empty; the closing tab keeps index 0 and is no
    // longer the last.
    if (pcEditor->count() == 1)
        NewFile();
    // With tabs A, B and C, closing B (index 1) leaves C at index 1, and C becomes active. Closing
    // C (index 2), the last one, activates index 1, which is B. The test must come before the
    // removal, while the count still includes the closing tab.
    const bool wasLast = index == pcEditor->count() - 1;
    {
        // Activating a neighbour while removing must not ask about changed files.
        const QSignalBlocker block(pcEditor);
        removeSheet(sheet);
        pcEditor->setCurrentIndex(wasLast ? index - 1 : index);
    }
    // The blocked signal is made up for here: a placeholder that has moved to the front is read
    // now, and the status and action states are refreshed.
    onCurrentTabChanged();
    focusCurrentSheet();
}

void TFileCommands::CloseAll()
{
    if (!QueryCloseDocuments(QStringLiteral("Alle schließen")))
        return;
    // The list is taken before the fresh tab is made, so the loop cannot remove that one. The
    // fresh tab is attached first, which keeps the widget from running empty in between.
    const QList<TzvTabSheet *> old = Sheets();
    {
        const QSignalBlocker block(pcEditor);
        TEditorTabSheet *fresh = createEditorSheet(kUntitled + QString::number(++FNewFileCounter));
        attachSheet(fresh, pcEditor->count());
        for (TzvTabSheet *sheet : old)
            removeSheet(sheet);
        pcEditor->setCurrentWidget(fresh);
    }
    onCurrentTabChanged();
    focusCurrentSheet();
}

void TFileCommands::CloseOthers(TzvTabSheet *keep)
{
    // The question comes last in the condition, so the user is asked nothing when there is no tab
    // to keep. The kept tab is passed on, since its unsaved text is not at stake.
    if (!keep || pcEditor->indexOf(keep) < 0 || !QueryCloseDocuments(QStringLiteral("Andere schließen"), keep))
        return;
    {
        const QSignalBlocker block(pcEditor);
        for (TzvTabSheet *sheet : Sheets())
            if (sheet != keep)
                removeSheet(sheet);
        pcEditor->setCurrentWidget(keep);
    }
    onCurrentTabChanged();
    focusCurrentSheet();
}

void TFileCommands::focusCurrentSheet()
{
    // Left alone, Qt hands the focus of a closed tab to the next widget in
    // the tab order (the go-to-line box), which swallows the next keys.
    if (TzvTabSheet *sheet = CurrentSheet(); sheet && FWindow.isVisible())
        sheet->setFocus();
}

// Returns true when closing may go on. It closes nothing itself; callers remove the tabs
// afterwards. With a tab to keep, the project is not asked about and that tab is left out.
bool TFileCommands::QueryCloseDocuments(const QString &caption, const TzvTabSheet *keep)
{
    // The project goes only when every tab does.
    if (!keep && saveProjectQuery && !saveProjectQuery())
        return false;
    // Both lists are filled together, so an index into the names shown to the user is also the
    // index of the tab to save. Placeholder tabs fail the cast below and need no question, as they
    // hold no text that could have changed.
    QList<TEditorTabSheet *> changed;
    QStringList names;
    for (TzvTabSheet *sheet : Sheets()) {
        if (sheet == keep)
            continue;
        auto *edit = qobject_cast<TEditorTabSheet *>(sheet);
        if (edit && edit->ContentChanged()) {
            changed << edit;
            names << (edit->Filename().isEmpty() ? edit->caption() : QDir::toNativeSeparators(edit->Filename()));
        }
    }
    zv::CloseQuery query;
    query.askOne = [](const QString &name) {
        return MessageDialog(QStringLiteral("Datei wurde verändert."),
                             name + QStringLiteral(" wurde verändert. Wollen Sie die Änderungen speichern?\n\n")
                                 + changedQuestionTail(),
                             mtConfirmation, mbYesNoCancel);
    };
    // The ticked entries are copied out while the dialog still exists. An answer other than the
    // three save choices, for instance closing the dialog, falls to the default and cancels the
    // whole closing.
    query.askSeveral = [&caption](const QStringList &list, QList<int> &ticked) {
        TwSaveOpenBuffers dialog(caption, list);
        ExecModal(dialog);
        ticked = dialog.tickedIndexes();
        switch (dialog.answer()) {
        case TwSaveOpenBuffers::SaveTicked: return zv::SeveralAnswer::SaveTicked;
        case TwSaveOpenBuffers::SaveAll: return zv::SeveralAnswer::SaveAll;
        case TwSaveOpenBuffers::SaveNone: return zv::SeveralAnswer::SaveNone;
        default: return zv::SeveralAnswer::Cancel;
        }
    };
    // The callbacks refer to local variables, which is fine only because the query is used up
    // before this method returns; it must not be kept.
    query.save = [&changed](int index) { return changed.at(index)->SaveFile(); };
    return zv::QueryCloseDocuments(names, query);
}

// ------------------------------------------------------------------ desktops

zv::DesktopLayout TFileCommands::currentDesktop() const
{
    zv::DesktopLayout layout;
    for (TzvTabSheet *sheet : Sheets()) {
        if (auto *pending = qobject_cast<TDesktopTabSheet *>(sheet)) {
            // The size before appending is the index the entry is about to get. With an untitled
            // tab, a.txt and the active b.txt, the untitled one is left out, a.txt becomes entry 0
            // and the active index is 1.
            if (sheet == CurrentSheet())
                layout.active = layout.entries.size();
            // A tab that was never shown hands its entry on as it was read, so its caret, zoom and
            // bookmarks survive any number of sessions without the file being opened.
            layout.entries.append(pending->Entry());
            continue;
        }
        auto *edit = qobject_cast<TEditorTabSheet *>(sheet);
        if (!edit || edit->Filename().isEmpty())
            continue;
        if (edit == CurrentEditSheet())
            layout.active = layout.entries.size();
        zv::DesktopEntry entry;
        entry.fileName = edit->Filename();
        entry.hex = edit->HexEdit();
        entry.zoom = edit->Editor()->zoom();
        // Caret and bookmarks belong to the text view, so a hex entry keeps the defaults for them.
        // The editor counts from 0 and the session from 1, hence the additions.
        if (!entry.hex) {
            TZevrinSynEdit *editor = edit->Editor();
            entry.line = editor->caretLine() + 1;
            entry.column = editor->caretColumn() + 1;
            for (int b = 0; b < zv::kDesktopBookmarkCount; ++b) {
                int line = 0;
                int column = 0;
                if (editor->GetBookMark(b, &line, &column))
                    entry.bookmarks.append({b, line + 1, column + 1});
            }
        }
        layout.entries.append(entry);
    }
    return layout;
}

void TFileCommands::SaveDesktop(const QString &fileName)
{
    // An empty name stands for the window's own settings file, any other for a separate session
    // file. A write error ends in a message, and the open tabs are not affected.
    try {
        if (fileName.isEmpty()) {
            zv::WriteDesktop(FWindow.IniFile(), currentDesktop());
        } else {
            TzvIniFile file(fileName, {});
            zv::WriteDesktop(file, currentDesktop());
        }
    } catch (const EIniFileError &error) {
        MessageDialog(QStringLiteral("Die Sitzung kann nicht gespeichert werden."), error.message(),
                      mtError, mbOKOnly);
    }
}

// The layout is read before anything is closed, and the tabs are closed only when it has entries,
// so an empty session does not cost the user the open tabs.
void TFileCommands::LoadDesktop(const QString &fileName, bool closeOpenTabs)
{
    zv::DesktopLayout layout;
    if (fileName.isEmpty()) {
        layout = zv::ReadDesktop(FWindow.IniFile());
    } else {
        const TzvIniFile file(fileName, {});
        layout = zv::ReadDesktop(file);
    }
    if (closeOpenTabs && !layout.entries.isEmpty())
        CloseAll(); // a cancelled question keeps the tabs; the desktop is added to them

    // Holds the files already open, placeholders included, and grows with each entry added below.
    // A file that is open, or listed twice in the session, therefore gets no second tab.
    QSet<QString> open;
    for (TzvTabSheet *sheet : Sheets())
        if (const QString name = TabFileName(sheet); !name.isEmpty())
            open.insert(pathKey(name));
    // An empty active text tab gives its place to the desktop's tabs.
    QPointer<TEditorTabSheet> empty = CurrentEditSheet();
    if (empty && (!empty->isEmpty() || empty->ContentChanged()))
        empty = nullptr;

    // The tabs come in unread: a desktop of thousands of files is there at
    // once, and a file is read when its tab is first shown.
    int at = pcEditor->count() == 0 ? 0 : pcEditor->currentIndex() + 1;
    QList<int> loaded;
    QHash<int, TzvTabSheet *> sheetOf;
    for (const zv::DesktopEntry &entry : std::as_const(layout.entries)) {
        if (FWindow.Leaving())
            break;
        const QString key = pathKey(entry.fileName);
        if (open.contains(key))
            continue;
        open.insert(key);
        auto *pending = new TDesktopTabSheet(entry);
        attachSheet(pending, at++);
        loaded << entry.number;
        sheetOf.insert(entry.number, pending);
    }
    const int active = zv::ChooseActiveEntry(loaded, layout.active);
    if (TzvTabSheet *sheet = sheetOf.value(active)) {
        // Unless that tab is current already, activating it runs onCurrentTabChanged, which reads
        // this one file; the rest stay unread. If no entry was added, the lookup gives null and
        // the active tab stays.
        pcEditor->setCurrentWidget(sheet);
        // The empty tab is tested again because activating a tab can load a file and ask
        // questions, and by then it may have been closed, filled or become the active one.
        if (empty && pcEditor->indexOf(empty) >= 0 && empty.data() != CurrentSheet() && empty->isEmpty()
            && !empty->ContentChanged()) {
            const QSignalBlocker block(pcEditor);
            removeSheet(empty);
        }
    }
    FWindow.UpdateItems();
}

// The path behind a tab, whether the file has been read or not. An untitled document and every
// other kind of tab give an empty string.
QString TFileCommands::TabFileName(const TzvTabSheet *sheet)
{
    if (const auto *pending = qobject_cast<const TDesktopTabSheet *>(sheet))
        return pending->Filename();
    const auto *edit = qobject_cast<const TEditorTabSheet *>(sheet);
    return edit ? edit->Filename() : QString();
}

// Replaces a placeholder by an editor tab at the same position and returns it, or removes the
// placeholder and returns null when the file cannot be loaded. Either way the pointer passed in
// must not be used afterwards. No signal announces the change; the caller has to refresh what
// depends on the active tab.
TEditorTabSheet *TFileCommands::loadDesktopTab(TDesktopTabSheet *pending)
{
    const zv::DesktopEntry entry = pending->Entry();
    TEditorTabSheet *sheet = createEditorSheet(pending->caption());
    sheet->setHexEdit(entry.hex);
    // A file gone since, or one the user does not want in the hex view, is
    // left out as a missing desktop entry is.
    const bool read = sheet->LoadFile(entry.fileName);
    // The position is looked up only after loading, which may have asked the user something; by
    // then tabs may have moved, or the placeholder may be gone, which gives -1.
    const int index = pcEditor->indexOf(pending);
    if (!read || index < 0) {
        delete sheet;
        if (index >= 0) {
            const QSignalBlocker block(pcEditor);
            removeSheet(pending);
        }
        return nullptr;
    }
    {
        const QSignalBlocker block(pcEditor);
        // Has to be noted before the removal, since the tab widget then makes a neighbour current.
        // Only a tab that was in front is put in front again; one loaded in the background stays
        // there.
        const bool current = pcEditor->currentIndex() == index;
        removeSheet(pending);
        attachSheet(sheet, index);
        if (current)
            pcEditor->setCurrentIndex(index);
    }
    sheet->Editor()->setZoom(entry.zoom);
    if (!entry.hex) {
        TZevrinSynEdit *editor = sheet->Editor();
        for (const zv::DesktopBookmark &mark : entry.bookmarks)
            editor->SetBookMark(mark.number, mark.line - 1, mark.column - 1);
        editor->setCaret(entry.line - 1, entry.column - 1);
        editor->ensureCursorVisible();
    }
    return sheet;
}

// A file that cannot be loaded loses its tab, and the neighbour that moves up may be a placeholder
// too, so the loop goes on until one is read or another kind of tab is in front. Each failed round
// removes one tab, so it comes to an end.
void TFileCommands::loadCurrentDesktopTab()
{
    while (auto *pending = qobject_cast<TDesktopTabSheet *>(pcEditor->currentWidget())) {
        if (FWindow.Leaving() || loadDesktopTab(pending))
            break;
    }
    // All files of a session may have failed, which leaves no tab. The blocker keeps the new tab's
    // activation from calling back into onCurrentTabChanged, which is what usually calls this.
    if (pcEditor->count() == 0) {
        const QSignalBlocker block(pcEditor);
        NewFile();
    }
}

// Gives every editor tab and reads all placeholders on the way, which can take long for a big
// session. Files that cannot be loaded drop out: loadDesktopTab returns null for them and the cast
// lets that through as null.
QList<TEditorTabSheet *> TFileCommands::TextSheets()
{
    QList<TEditorTabSheet *> result;
    for (TzvTabSheet *sheet : Sheets()) {
        if (auto *pending = qobject_cast<TDesktopTabSheet *>(sheet))
            sheet = loadDesktopTab(pending);
        if (auto *edit = qobject_cast<TEditorTabSheet *>(sheet))
            result << edit;
    }
    return result;
}

// A placeholder for the file is read and returned, or null comes back if that fails. An editor tab
// with unsaved changes is passed over and the search goes on, because another tab may show the
// same file unchanged.
TEditorTabSheet *TFileCommands::UnchangedTextTab(const QString &fileName)
{
    for (TzvTabSheet *sheet : Sheets()) {
        if (!zv::samePath(TabFileName(sheet), fileName))
            continue;
        if (auto *pending = qobject_cast<TDesktopTabSheet *>(sheet))
            return loadDesktopTab(pending);
        if (auto *edit = qobject_cast<TEditorTabSheet *>(sheet); edit && !edit->ContentChanged())
            return edit;
    }
    return nullptr;
}

// Returns the chosen session file, or an empty string when the dialog was cancelled, which both
// callers take as nothing to do. A name typed without an ending gets "zpd".
QString TFileCommands::runSessionDialog(bool save)
{
    const QString title = save ? QStringLiteral("Sitzung speichern") : QStringLiteral("Sitzung wiederherstellen");
    TZvFileDialog dialog(&FWindow, title, defaultOpenDialogFolder());
    dialog.setNameFilter(QStringLiteral("Sitzungsdateien (*.zpd)"));
    dialog.setDefaultSuffix(QStringLiteral("zpd"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (ExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.chosenFiles().first();
}

// ------------------------------------------------------- reloading, watching

void TFileCommands::ReloadFile()
{
    TEditorTabSheet *sheet = CurrentEditSheet();
    if (!sheet || sheet->Filename().isEmpty())
        return;
    if (sheet->ContentChanged()) {
        const int answer = MessageDialog(
            QStringLiteral("Der zu aktualisierende Text wurde verändert."),
            QStringLiteral("Die Datei wurde verändert. Wenn Sie sie jetzt aktualisieren dann gehen "
                           "alle Änderungen verloren.\n\nWollen Sie die Datei jetzt aktualisieren?"),
            mtConfirmation, mbYesNo);
        if (answer != mrYes)
            return;
    }
    // Both carets are noted before loading, which replaces the contents; afterwards only the one
    // of the visible view is put back.
    const int line = sheet->Editor()->caretLine();
    const int column = sheet->Editor()->caretColumn();
    const qint64 hexCaret = sheet->HexEditor()->caretPosition();
    // The changed mark goes only once the new text is really in.
    if (!sheet->LoadFile(sheet->Filename())) {
        // A file that cannot be read was reported by the tab; a deleted one is told here.
        if (!zv::pathExists(sheet->Filename()))
            MessageDialog(QStringLiteral("Die Datei wurde nicht gefunden."),
                          QStringLiteral("Datei \"%1\" existiert nicht mehr. Der Text im Editor bleibt erhalten.")
                              .arg(QDir::toNativeSeparators(sheet->Filename())),
                          mtError, mbOKOnly);
        return;
    }
    sheet->setContentChanged(false);
    if (sheet->HexEdit())
        sheet->HexEditor()->setCaretPosition(hexCaret);
    else
        sheet->Editor()->setCaret(line, column);
}

// Asks at most one question at a time. The flag stops a second check while the question is open,
// as the dialog runs its own event loop, and the deadline swallows the activation that follows its
// closing: one arriving 50 ms later still finds about 350 ms left.
void TFileCommands::CheckFileChanged()
{
    if (FInFileChangedQuestion || !FQuietUntil.hasExpired())
        return;
    TEditorTabSheet *sheet = CurrentEditSheet();
    if (!sheet || !sheet->FileChanged())
        return;
    FInFileChangedQuestion = true;
    const int answer = MessageDialog(QStringLiteral("Der Text wurde verändert."),
                                     QStringLiteral("Die Datei wurde verändert. Wollen Sie die Datei aktualisieren?"),
                                     mtConfirmation, mbYesNo);
    if (answer == mrYes)
        ReloadFile();
    FInFileChangedQuestion = false;
    // The window becomes active again as the question closes; that is not a
    // new activation by the user.
    FQuietUntil.setRemainingTime(400);
}

// The placeholder is dealt with first because it may be swapped for another sheet; the active
// sheet is looked up only after that. Also called directly after tabs were changed with signals
// blocked.
void TFileCommands::onCurrentTabChanged()
{
    loadCurrentDesktopTab();
    if (TzvTabSheet *sheet = CurrentSheet()) {
        CheckFileChanged();
        sheet->UpdateStatus(usAll);
    }
    FWindow.UpdateItems();
}

// -------------------------------------------------------------------- wiring

void TFileCommands::createFormatPanels()
{
    QStatusBar *bar = FWindow.statusBar();
    // Runs over the addresses of the two members, so each new label is stored in its member while
    // it is set up the same way as the other.
    for (QLabel **panel : {&FEncodingPanel, &FLineBreakPanel}) {
        *panel = new QLabel(bar);
        (*panel)->setContentsMargins(6, 0, 6, 0);
        (*panel)->setAlignment(Qt::AlignCenter);
        bar->addPermanentWidget(*panel);
    }
    FEncodingPanel->setObjectName(QStringLiteral("sbEncoding"));
    FEncodingPanel->setToolTip(QStringLiteral("Kodierung"));
    FLineBreakPanel->setObjectName(QStringLiteral("sbLineBreak"));
    FLineBreakPanel->setToolTip(QStringLiteral("Zeilenumbruch-Format"));
}

// Runs each time the window updates its items. Both panels go empty on a tab that is not an
// editor, and the line break panel also in the hex view, where the bytes are shown as they are.
void TFileCommands::showFormatPanels()
{
    TEditorTabSheet *sheet = CurrentEditSheet();
    FEncodingPanel->setText(
        sheet ? zv::encodingDisplayName(sheet->document().encoding(), sheet->OemEditor(),
                                        sheet->document().codePage().number())
              : QString());
    FLineBreakPanel->setText(sheet && !sheet->HexEdit() ? zv::lineBreakDisplayName(sheet->lineBreak()) : QString());
}

void TFileCommands::setSelectionMode(bool column)
{
    // The view is tested because CurrentEditor would still return the hidden text editor of a hex
    // tab, whose mode would then change unseen.
    if (TZevrinSynEdit *editor = CurrentEditorInHexMode() ? nullptr : CurrentEditor()) {
        editor->setColumnSelection(column);
        FWindow.UpdateItems();
    }
}

// Ties the window's actions to the commands through a table of names. An action the window does
// not have is passed over, and only those found are marked as available.
void TFileCommands::connectActions()
{
    const struct
    {
        const char *name;
        std::function<void()> run;
    } commands[] = {
        {"acFileNew", [this] { NewFile(); }},
        {"acFileOpen", [this] { OpenFile(false); }},
        {"acFileSave", [this] { SaveActive(); }},
        {"acFileSaveAs", [this] { SaveActiveAs(); }},
        {"acFileSaveAll", [this] { SaveAll(); }},
        {"acFileClose", [this] { CloseActiveTab(); }},
        {"acTabsClose", [this] { QTimer::singleShot(0, this, &TFileCommands::CloseActiveTab); }},
        {"acFileCloseAll", [this] { CloseAll(); }},
        {"acFileReload", [this] { ReloadFile(); }},
        {"acViewSaveSession", [this] {
             const QString name = runSessionDialog(true);
             if (!name.isEmpty())
                 SaveDesktop(name);
         }},
        {"acViewLoadSession", [this] {
             const QString name = runSessionDialog(false);
             if (!name.isEmpty())
                 LoadDesktop(name, true);
         }},
        {"acFormatDos", [this] { setLineBreakFormat(int(zv::LineBreakFormat::Dos)); }},
        {"acFormatUnix", [this] { setLineBreakFormat(int(zv::LineBreakFormat::Unix)); }},
        {"acFormatMac", [this] { setLineBreakFormat(int(zv::LineBreakFormat::Mac)); }},
        {"acFormatOem", [this] {
             if (TzvEditorSheet *sheet = CurrentBasicEditSheet())
                 sheet->setOemEditor(!sheet->OemEditor());
         }},
        // Word wrap belongs to this editor only; the settings keep theirs.
        {"acViewWordWrap", [this] {
             if (TZevrinSynEdit *editor = CurrentEditorInHexMode() ? nullptr : CurrentEditor()) {
                 editor->setWrapMode(editor->wrapMode() == QsciScintilla::WrapNone ? QsciScintilla::WrapWord
                                                                                   : QsciScintilla::WrapNone);
                 FWindow.UpdateItems();
             }
         }},
        {"acEditSelectionNormal", [this] { setSelectionMode(false); }},
        {"acEditSelectionColumn", [this] { setSelectionMode(true); }},
    };
    for (const auto &command : commands) {
        const QString name = QLatin1String(command.name);
        QAction *action = FWindow.Action(name);
        if (!action)
            continue;
        // The connection keeps its own copy of the function, so the local table may go out of
        // scope when this method ends.
        connect(action, &QAction::triggered, this, command.run);
        FWindow.setActionAvailable(name, true);
    }
    // The format actions carry no state of their own between uses. Every menu that contains the
    // DOS entry has its marks set just before it opens, so they match the tab active at that
    // moment.
    if (QAction *dos = FWindow.Action(QStringLiteral("acFormatDos")))
        for (QObject *owner : dos->associatedObjects())
            if (auto *menu = qobject_cast<QMenu *>(owner))
                connect(menu, &QMenu::aboutToShow, this, &TFileCommands::markLineBreakFormat);
    if (QMenu *history = FWindow.Menu(QStringLiteral("miFileHistory")))
        connect(history, &QMenu::aboutToShow, this, &TFileCommands::fillHistoryMenu);
    fillHistoryMenu();
}

void TFileCommands::fillHistoryMenu()
{
    QMenu *menu = FWindow.Menu(QStringLiteral("miFileHistory"));
    if (!menu)
        return;
    // The list is built anew each time, and clearing also deletes the old entries together with
    // their connections.
    menu->clear();
    const QStringList items = FHistory.Items();
    for (int i = 0; i < items.size(); ++i) {
        const QString file = items.at(i);
        QString caption = QDir::toNativeSeparators(file);
        caption.replace(QLatin1Char('&'), QLatin1String("&&"));
        // The digit after the ampersand is the access key. Entries one to nine get their own
        // number, the tenth gets 0, and from the eleventh on the digits repeat. Ampersands in the
        // path were doubled above so that they do not make further keys.
        QAction *action = menu->addAction(QStringLiteral("&%1 %2").arg((i + 1) % 10).arg(caption));
        // The history's own order stays as it is when an entry is opened from it.
        connect(action, &QAction::triggered, this, [this, file] { OpenDocument(file, false); });
    }
    menu->setEnabled(!items.isEmpty());
}

void TFileCommands::markLineBreakFormat()
{
    // The array is indexed with the format's numeric value further down, so its order must match
    // the enumeration. Unicode line breaks have no action and return before that access.
    const char *names[] = {"acFormatDos", "acFormatUnix", "acFormatMac"};
    for (const char *name : names)
        if (QAction *a = FWindow.Action(QLatin1String(name)))
            a->setChecked(false);
    TEditorTabSheet *sheet = CurrentEditSheet();
    if (!sheet)
        return;
    const zv::LineBreakFormat format = sheet->lineBreak();
    if (format == zv::LineBreakFormat::Unicode)
        return;
    if (QAction *a = FWindow.Action(QLatin1String(names[int(format)])))
        a->setChecked(true);
}

void TFileCommands::setLineBreakFormat(int format)
{
    if (TEditorTabSheet *sheet = CurrentEditSheet())
        sheet->setLineBreak(zv::LineBreakFormat(format));
    // A click can switch the mark of a checkable action by itself, so the marks are set again from
    // the document; without an editor tab they are all cleared.
    markLineBreakFormat();
}

// An entry with a negative number leaves the highlighter alone. The focus goes back to the text in
// either case, so that typing goes on there and not in the selector.
void TFileCommands::onHighlighterChosen(int entry)
{
    QComboBox *selector = FWindow.HighlighterSelector();
    TZevrinSynEdit *editor = CurrentEditor();
    if (!selector || !editor || !dmEditModule || entry < 0)
        return;
    const int index = selector->itemData(entry).toInt();
    if (index >= 0)
        editor->setHighlighter(dmEditModule->GetHighlighter(index));
    editor->setFocus();
}

// Serves the window, the tab area, the caret panel and the viewports of the editors. Returning
// true stops the event there; false or the base call lets the receiver handle it as usual.
bool TFileCommands::eventFilter(QObject *watched, QEvent *event)
{
    // A refused question both ignores the event and swallows it, so the window's own close
    // handling does not run. Otherwise the event goes on and the window closes in its normal way.
    if (watched == &FWindow && event->type() == QEvent::Close) {
        if (!QueryCloseDocuments(QStringLiteral("Programmende"))) {
            event->ignore();
            return true;
        }
        return false;
    }
    if (watched == &FWindow && event->type() == QEvent::WindowActivate) {
        QTimer::singleShot(0, this, &TFileCommands::CheckFileChanged);
        return false;
    }
    if (event->type() == QEvent::MouseButtonDblClick && watched == FWindow.StatusPanel(0)) {
        QAction *gotoLine = FWindow.Action(QStringLiteral("acEditGoto"));
        if (gotoLine && gotoLine->isEnabled())
            gotoLine->trigger();
        return true;
    }
    // A filtered viewport is known by its parent: it must be an editor, and the watched object its
    // viewport and not some other child.
    const bool editorArea = watched->parent() && qobject_cast<TZevrinSynEdit *>(watched->parent())
                            && static_cast<TZevrinSynEdit *>(watched->parent())->viewport() == watched;
    if (watched == pcEditor || watched == pcEditor->tabBar() || editorArea) {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            // QDragEnterEvent derives from QDragMoveEvent, so one cast fits both types. A drag
            // without URLs is not accepted here and goes on to the editor, which can then take
            // plain text.
            auto *drag = static_cast<QDragMoveEvent *>(event);
            if (drag->mimeData()->hasUrls()) {
                drag->acceptProposedAction();
                return true;
            }
        } else if (event->type() == QEvent::Drop) {
            return handleDrop(static_cast<QDropEvent *>(event));
        }
    }
    return QObject::eventFilter(watched, event);
}

// Opens the dropped files, or in link mode writes their names into the text. False means that no
// local file was among them, and the event goes on to the widget it was dropped on.
bool TFileCommands::handleDrop(QDropEvent *event)
{
    QStringList files;
    for (const QUrl &url : event->mimeData()->urls())
        if (url.isLocalFile())
            files << zv::localFileOfUrl(url);
    if (files.isEmpty())
        return false;
    // Link mode needs the link action or Ctrl and Shift together; comparing the masked modifiers
    // with both flags rules out either key alone.
    const bool link = event->dropAction() == Qt::LinkAction
                      || (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))
                             == (Qt::ControlModifier | Qt::ShiftModifier);
    if (link) {
        // The hex view's hidden text editor takes no names.
        if (TZevrinSynEdit *editor = CurrentEditorInHexMode() ? nullptr : CurrentEditor()) {
            // Each name goes on a line of its own, the last one included, and the block replaces
            // the selection in one step. The bytes are handed over as UTF-8.
            QString text;
            for (const QString &file : files)
                text += QDir::toNativeSeparators(file) + QLatin1Char('\n');
            editor->replaceSelectionBytes(text.toUtf8());
        }
        event->setDropAction(Qt::LinkAction);
    } else {
        for (const QString &file : files)
            LoadFile(file, false);
        event->setDropAction(Qt::CopyAction);
    }
    event->accept();
    return true;
}

// --------------------------------------------------------------- the dialogs

QStringList qtFileDialogFilters(const QString &filters)
{
    // The input alternates descriptions and masks, parted by "|". From "Quellen (*.c)|*.c;*.h"
    // comes "Quellen (*.c *.h)": the description is cut at " (" and the bracket is rebuilt from
    // the masks. A last part without a partner is dropped.
    const QStringList parts = filters.split(QLatin1Char('|'));
    QStringList result;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts.at(i);
        const qsizetype paren = description.indexOf(QLatin1String(" ("));
        if (paren >= 0)
            description.truncate(paren);
        QStringList masks = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        // Qt matches the pattern literally, so "*.*" would leave out names without a dot; "*"
        // shows every file.
        for (QString &mask : masks)
            if (mask == QLatin1String("*.*"))
                mask = QStringLiteral("*");
        result << QStringLiteral("%1 (%2)").arg(description, masks.join(QLatin1Char(' ')));
    }
    return result;
}

QString TFileCommands::dialogFilters() const
{
    QString active = dmEditModule ? dmEditModule->ActiveFilters() : QString();
    active += QStringLiteral("|Comma Separated Values (*.csv)|*.csv|dBase-Dateien (*.dbf)|*.dbf");
    // Without any active filters the fixed part begins with the separator, which would shift
    // descriptions and masks by one; the leading "|" is therefore taken off.
    if (active.startsWith(QLatin1Char('|')))
        active.remove(0, 1);
    return qtFileDialogFilters(active).join(QLatin1String(";;"));
}

// The start folder wins if one is set, then the last folder provided it still exists, and finally
// the program's own folder.
QString TFileCommands::defaultOpenDialogFolder() const
{
    if (!FWindow.startFolder().isEmpty())
        return FWindow.startFolder();
    const QString last = FWindow.LastDir();
    return QFileInfo(last).isDir() ? last : QCoreApplication::applicationDirPath();
}

QStringList TFileCommands::runOpenDialog()
{
    TZvFileDialog dialog(&FWindow, QStringLiteral("Öffnen"), defaultOpenDialogFolder());
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    const QStringList filters = dialogFilters().split(QLatin1String(";;"));
    dialog.setNameFilters(filters);
    // The stored number is checked against the current list, which depends on the active filters
    // and may have become shorter; a number outside it leaves the dialog's own choice.
    const int index = FWindow.LastFilter();
    if (index >= 0 && index < filters.size())
        dialog.selectNameFilter(filters.at(index));
    if (ExecModal(dialog) != QDialog::Accepted)
        return {};
    // Only an accepted dialog changes the start folder; after a cancel the next dialog opens where
    // this one did.
    FWindow.SetStartFolder(dialog.directory().absolutePath());
    return dialog.chosenFiles();
}

QString TFileCommands::runSaveDialog(const QString &suggested)
{
    QString start = suggested;
    // A new document suggests only a name, which is placed in the default folder. A file that
    // already has a full path keeps its own folder, whatever folder was used last. An empty result
    // tells the sheet that the user cancelled.
    if (QFileInfo(suggested).isRelative())
        start = QDir(defaultOpenDialogFolder()).filePath(suggested);
    QFileDialog dialog(&FWindow, QStringLiteral("Speichern unter"), start);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QStringList filters = dialogFilters().split(QLatin1String(";;"));
    dialog.setNameFilters(filters);
    const int index = FWindow.LastFilter();
    if (index >= 0 && index < filters.size())
        dialog.selectNameFilter(filters.at(index));
    // Replacing an existing file is asked (the dialog's own question).
    if (ExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}
