/*
 * Builds the script page and carries Pascal text between its editor, script files, the window's
 * text tabs and the script runner. Commands arrive as actions, which a toolbar and a context menu
 * both show; the window may swap in its own actions for some of them. A run takes the text as it
 * stands, and its messages go to the host only when it fails. Copying asks the host for the
 * current editor each time, so no pointer to a tab's editor is kept. Opening and saving share one
 * remembered folder, which moves only after a file was really read or written.
 */
#include "zp_scred.h"

#include "codepage.h"
#include "file_reader.h"
#include "safe_file_writer.h"
#include "zl_filedialog.h"
#include "zl_ini.h"
#include "zl_modal.h"
#include "zl_msgbx.h"
#include "zp_class.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
const QString kSection = QStringLiteral("Scripts");
const QString kFilter = QStringLiteral("Pascal-Skripte (*.pas)");

QString programFolder()
{
    return QCoreApplication::applicationDirPath();
}

// Scripts written elsewhere may be ANSI; UTF-8 is taken when the bytes are
// valid UTF-8, so no byte of either kind is lost.
QString decodeScript(const QByteArray &bytes)
{
    QByteArray body = bytes;
    // The three mark bytes are cut off so that they don't turn into a character before the
    // script's first word. Bytes after a mark are taken as UTF-8 without the check below.
    if (body.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(body.mid(3));
    if (zv::isValidUtf8(body))
        return QString::fromUtf8(body);
    // A lone byte 0xFC, for example, is not valid UTF-8 and becomes "ü" here.
    return zv::CodePage::windows1252().decode(body);
}

// The owner becomes the action's parent. ShareCommands relies on this to tell the frame's own
// actions from those of the window.
QAction *makeAction(QObject *owner, const char *name, const QString &caption, const char *icon)
{
    auto *action = new QAction(QIcon::fromTheme(QString::fromLatin1(icon)), caption, owner);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}
} // namespace

TfrScriptEditor::TfrScriptEditor(IScriptEditorHost &host, const TzvIniFile *ini, THighlighter *pascal,
                                 QWidget *parent)
    : QWidget(parent), FHost(host)
{
    setObjectName(QStringLiteral("frScriptEditor"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    tbScriptEditor = new QToolBar(this);
    tbScriptEditor->setObjectName(QStringLiteral("tbScriptEditor"));
    tbScriptEditor->setMovable(false);
    tbScriptEditor->setFloatable(false);
    tbScriptEditor->setIconSize(QSize(16, 16));
    tbScriptEditor->setStyleSheet(QStringLiteral("QToolBar { border: 0px; }"));
    layout->addWidget(tbScriptEditor);

    // The editor settings come with the control; group undo is not among
    // them, and the gutter counts at least four digits.
    edScript = new TZevrinSynEdit(this, ini);
    edScript->setObjectName(QStringLiteral("edScript"));
    edScript->setHighlighter(pascal);
    // With this policy the editor emits customContextMenuRequested instead of opening a menu of
    // its own. The position comes in the editor's coordinates, hence the mapping to the screen.
    edScript->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(edScript, 1);

    pmScriptEditor = new QMenu(this);
    pmScriptEditor->setObjectName(QStringLiteral("pmScriptEditor"));
    connect(edScript, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { pmScriptEditor->popup(edScript->mapToGlobal(pos)); });

    // The toolbar must exist by now, because the toggle action is connected to it, and fillBars
    // needs the actions that are created here.
    createActions();
    fillBars();
    SetScriptText(zvpascal::defaultScript());
    // Holds until LoadSettings reads the stored folder.
    FLastDir = programFolder();
}

TfrScriptEditor::~TfrScriptEditor() = default;

void TfrScriptEditor::createActions()
{
    acScriptExecute = makeAction(this, "acScriptExecute", QStringLiteral("Skript &ausführen"),
                                 "system-run");
    acScriptExecute->setStatusTip(
        QStringLiteral("Führt das Skript des Skript-Editors mit dem Inhalt das aktiven Editors aus."));
    acScriptNew = makeAction(this, "acScriptNew", QStringLiteral("&Neues Skript beginnen"), "document-new");
    acScriptOpen = makeAction(this, "acScriptOpen", QStringLiteral("Skript &öffnen"), "document-open");
    acScriptSave = makeAction(this, "acScriptSave", QStringLiteral("Skript &speichern"), "document-save");
    acScriptCopyToTab = makeAction(this, "acScriptCopyToTab", QStringLiteral("Inhalt in aktuellen Editor &kopieren"),
                                   "go-next");
    acScriptCopyToNewTab = makeAction(this, "acScriptCopyToNewTab",
                                      QStringLiteral("&Inhalt in neuen Editor kopieren"), "tab-new");
    acScriptCopyFromTab = makeAction(this, "acScriptCopyFromTab",
                                     QStringLiteral("Inhalt aus aktuellem Editor &einfügen"), "go-previous");
    acToggleToolbar = makeAction(this, "acToggleToolbar", QStringLiteral("S&ymbolleiste anzeigen"), "");
    acToggleToolbar->setCheckable(true);
    acToggleToolbar->setChecked(true);

    connect(acScriptExecute, &QAction::triggered, this, &TfrScriptEditor::Execute);
    connect(acScriptNew, &QAction::triggered, this, &TfrScriptEditor::NewScript);
    connect(acScriptOpen, &QAction::triggered, this, &TfrScriptEditor::OpenScript);
    connect(acScriptSave, &QAction::triggered, this, &TfrScriptEditor::SaveScript);
    connect(acScriptCopyToTab, &QAction::triggered, this, &TfrScriptEditor::CopyToTab);
    connect(acScriptCopyToNewTab, &QAction::triggered, this, &TfrScriptEditor::CopyToNewTab);
    connect(acScriptCopyFromTab, &QAction::triggered, this, &TfrScriptEditor::CopyFromTab);
    // Uses toggled and not triggered, so that a change made by setChecked in LoadSettings reaches
    // the toolbar as well as a click does.
    connect(acToggleToolbar, &QAction::toggled, tbScriptEditor, &QWidget::setVisible);
}

// Can be called again at any time, since both bars are emptied first. ShareCommands does so after
// exchanging actions.
void TfrScriptEditor::fillBars()
{
    tbScriptEditor->clear();
    tbScriptEditor->addAction(acScriptExecute);
    tbScriptEditor->addSeparator();
    tbScriptEditor->addActions({acScriptNew, acScriptOpen, acScriptSave});
    tbScriptEditor->addSeparator();
    tbScriptEditor->addActions({acScriptCopyFromTab, acScriptCopyToTab, acScriptCopyToNewTab});

    // QMenu::clear deletes only actions the menu itself owns, such as its separators. The commands
    // have other parents and survive.
    pmScriptEditor->clear();
    pmScriptEditor->addAction(acScriptExecute);
    pmScriptEditor->setDefaultAction(acScriptExecute);
    pmScriptEditor->addSeparator();
    pmScriptEditor->addActions({acScriptNew, acScriptOpen, acScriptSave});
    pmScriptEditor->addSeparator();
    pmScriptEditor->addActions({acScriptCopyToTab, acScriptCopyToNewTab, acScriptCopyFromTab});
    pmScriptEditor->addSeparator();
    pmScriptEditor->addAction(acToggleToolbar);
}

// A null argument leaves the present action in place. The connections made in createActions vanish
// with a deleted action and are not made again here, so the given actions must bring their own.
void TfrScriptEditor::ShareCommands(QAction *execute, QAction *newScript, QAction *open, QAction *save)
{
    // Holds the addresses of the members, so the loop can overwrite them.
    const std::pair<QPointer<QAction> *, QAction *> shared[] = {
        {&acScriptExecute, execute}, {&acScriptNew, newScript}, {&acScriptOpen, open}, {&acScriptSave, save}};
    for (const auto &[own, theirs] : shared) {
        // Without the second test, passing the frame's own action would delete it and then store
        // the dead pointer.
        if (!theirs || *own == theirs)
            continue;
        // Only an action the frame created is deleted. On a second call the member may hold one of
        // the window's actions, which is merely let go.
        if (*own && (*own)->parent() == this)
            delete own->data();
        *own = theirs;
    }
    // Deleted actions have dropped out of the bars; refilling puts the new ones in the usual order
    // and sets the menu's default action again.
    fillBars();
}

void TfrScriptEditor::LoadSettings(const TzvIniFile &ini)
{
    const QString folder = ini.ReadString(kSection, QStringLiteral("LastDir"), programFolder());
    // An entry that is present but empty counts as missing.
    FLastDir = folder.isEmpty() ? programFolder() : folder;
    const bool toolbar = ini.ReadBool(kSection, QStringLiteral("Toolbar"), true);
    acToggleToolbar->setChecked(toolbar);
    // setChecked emits nothing when the state stays the same, so the visibility is also set
    // directly.
    tbScriptEditor->setVisible(toolbar);
}

void TfrScriptEditor::SaveSettings(TzvIniFile &ini) const
{
    ini.WriteString(kSection, QStringLiteral("LastDir"), FLastDir);
    // Stores the check mark and not isVisible(), which is false whenever the whole page is hidden.
    ini.WriteBool(kSection, QStringLiteral("Toolbar"), acToggleToolbar->isChecked());
}

QString TfrScriptEditor::ScriptText() const
{
    return QString::fromUtf8(edScript->textBytes());
}

void TfrScriptEditor::SetScriptText(const QString &text)
{
    edScript->setTextBytes(text.toUtf8());
}

// The check is made for each dialog and leaves FLastDir alone, so a folder that is only absent for
// a while, such as one on a removable drive, is used again once it is back.
QString TfrScriptEditor::dialogFolder() const
{
    return QFileInfo(FLastDir).isDir() ? FLastDir : programFolder();
}

void TfrScriptEditor::rememberFolderOf(const QString &fileName)
{
    FLastDir = QFileInfo(fileName).absolutePath();
}

void TfrScriptEditor::Abort()
{
    // The runner does not exist before the first Execute.
    if (FRun)
        FRun->Abort();
}

void TfrScriptEditor::Execute()
{
    // The event loop keeps turning during a run, so this can be reached again before the first
    // call has returned.
    if (Running())
        return;
    // The runner is made once and kept for later runs. window() is read here because a frame that
    // has no parent yet would return itself.
    if (!FRun) {
        FRun = std::make_unique<TScriptRun>(FHost, window());
        // Yes aborts the script and lets the window close after the run; any other answer keeps
        // both going.
        FRun->confirmStopForClose = [] {
            return MessageDialog(QStringLiteral("Ein Skript läuft noch"),
                                 QStringLiteral("Soll das Skript abgebrochen und das Programm beendet werden?"),
                                 mtConfirmation, mbYesNo) == mrYes;
        };
    }
    // Returns only when the script has ended. The text is copied out beforehand, so the worker
    // never reads the widget.
    const zvpascal::RunResult result = FRun->Run(ScriptText());
    if (!result.ok())
        FHost.ShowScriptMessages(result.messageLines());
}

void TfrScriptEditor::NewScript()
{
    FHost.ShowScriptEditorPage();
    SetScriptText(zvpascal::defaultScript());
}

void TfrScriptEditor::OpenScript()
{
    TZvFileDialog dialog(window(), QStringLiteral("Skript-Datei öffnen"), dialogFolder(), kFilter);
    dialog.setObjectName(QStringLiteral("dScriptOpen"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("pas"));
    // An accepted dialog with an empty list is treated like a cancelled one, because constFirst()
    // needs an element.
    if (ExecModal(dialog) != QDialog::Accepted || dialog.chosenFiles().isEmpty())
        return;
    const QString fileName = dialog.chosenFiles().constFirst();
    // The reader takes the name's bytes as they are on disk and refuses
    // what is no regular file or too big for memory.
    const zv::FileReadResult read = zv::readRegularFile(fileName);
    if (read.status != zv::FileReadResult::Read) {
        MessageDialog(QStringLiteral("Skript-Datei kann nicht gelesen werden"),
                      read.status == zv::FileReadResult::NotFound
                          ? QStringLiteral("%1\nDie Datei wurde nicht gefunden.").arg(QDir::toNativeSeparators(fileName))
                          : read.error,
                      mtError, msgButton(mbOK));
        // Leaves before the editor is touched, so a failed read keeps the current script and the
        // remembered folder.
        return;
    }
    SetScriptText(decodeScript(read.bytes));
    rememberFolderOf(fileName);
}

void TfrScriptEditor::SaveScript()
{
    TZvFileDialog dialog(window(), QStringLiteral("Skript speichern"), dialogFolder(), kFilter);
    dialog.setObjectName(QStringLiteral("dScriptSave"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("pas"));
    // Replacing an existing file is asked (the dialog's own question).
    if (ExecModal(dialog) != QDialog::Accepted || dialog.chosenFiles().isEmpty())
        return;
    const QString fileName = dialog.chosenFiles().constFirst();
    // The same safe writer as a text tab: the old file stays whole on failure.
    QString error;
    // The bytes go out as the editor's UTF-8 with no mark added, so a script opened as
    // Windows-1252 is saved as UTF-8.
    if (!zv::writeFileSafely(fileName, edScript->textBytes(), &error)) {
        MessageDialog(QStringLiteral("Skript kann nicht gespeichert werden"),
                      QStringLiteral("%1\n%2").arg(QDir::toNativeSeparators(fileName), error), mtError,
                      msgButton(mbOK));
        return;
    }
    rememberFolderOf(fileName);
}

// Replaces the whole document, whatever is selected, as one undo step. Callers must pass an editor
// that is not null and not read-only. The host is told last, when the text is already in place.
void TfrScriptEditor::copyInto(TZevrinSynEdit *editor)
{
    editor->beginUndoAction();
    editor->replaceRangeBytes(0, editor->byteLength(), edScript->textBytes());
    editor->endUndoAction();
    FHost.ScriptCopiedToEditor(editor);
}

void TfrScriptEditor::CopyToTab()
{
    TZevrinSynEdit *editor = FHost.ScriptEditor();
    // With no editor, or one that is read-only such as a compare pane, the script goes to a new
    // tab instead.
    if (!editor || editor->isReadOnly()) {
        CopyToNewTab();
        return;
    }
    copyInto(editor);
}

void TfrScriptEditor::CopyToNewTab()
{
    FHost.ScriptNewTab();
    // The editor must be asked for after ScriptNewTab, which makes the new tab current; a pointer
    // taken earlier would mean the old tab.
    if (TZevrinSynEdit *editor = FHost.ScriptEditor(); editor && !editor->isReadOnly())
        copyInto(editor);
}

void TfrScriptEditor::CopyFromTab()
{
    TZevrinSynEdit *editor = FHost.ScriptEditor();
    // A read-only editor is fine here, since it is only read.
    if (!editor)
        return;
    SetScriptText(QString::fromUtf8(editor->textBytes()));
    edScript->setFocus();
}
