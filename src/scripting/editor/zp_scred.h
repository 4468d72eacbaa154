#pragma once
// TfrScriptEditor: the page "Skript-Editor" of the multipanel. The user
// writes a Pascal script in edScript and runs it against the current editor
// of the window; the frame reaches the window only through its host.
//
// Invariants:
// - Each command exists once: the window's actions for execute, new, open
//   and save may stand in the toolbar and context menu (ShareCommands).
// - The script editor itself is never a target of a script or a macro.
// - Both file dialogs start in one folder, LastDir; a folder that does not
//   exist falls back to the program's folder.

#include "zp_scriptrun.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class QAction;
class QMenu;
class QToolBar;
class THighlighter;
class TzvIniFile;
class TZevrinSynEdit;

class IScriptEditorHost : public IScriptTarget
{
public:
    // Clears the messages list, adds one entry per line and shows "Mitteilungen".
    virtual void ShowScriptMessages(const QStringList &lines) = 0;
    // Shows the multipanel with the page of the script editor.
    virtual void ShowScriptEditorPage() = 0;
    // The script was copied into this editor of a text tab: it gets the
    // Pascal highlighter, its tab updates its status, it takes the focus.
    virtual void ScriptCopiedToEditor(TZevrinSynEdit *editor) = 0;
};

class TfrScriptEditor : public QWidget
{
    Q_OBJECT
public:
    TfrScriptEditor(IScriptEditorHost &host, const TzvIniFile *ini, THighlighter *pascal,
                    QWidget *parent = nullptr);
    ~TfrScriptEditor() override;

    void LoadSettings(const TzvIniFile &ini);
    void SaveSettings(TzvIniFile &ini) const;

    // Puts the window's actions in place of the frame's own four.
    void ShareCommands(QAction *execute, QAction *newScript, QAction *open, QAction *save);

    // Commands.
    void Execute();
    void NewScript();
    void OpenScript();
    void SaveScript();
    void CopyToTab();
    void CopyToNewTab();
    void CopyFromTab();

    QString ScriptText() const;
    void SetScriptText(const QString &text);
    TZevrinSynEdit *Editor() const { return edScript; }
    QToolBar *Toolbar() const { return tbScriptEditor; }
    QMenu *ContextMenu() const { return pmScriptEditor; }
    QString LastDir() const { return FLastDir; }
    bool Running() const { return FRun && FRun->Running(); }
    // Ends a running script (the Esc key does the same).
    void Abort();

private:
    void createActions();
    void fillBars();
    void copyInto(TZevrinSynEdit *editor);
    void rememberFolderOf(const QString &fileName);
    QString dialogFolder() const;

    IScriptEditorHost &FHost;
    TZevrinSynEdit *edScript = nullptr;
    QToolBar *tbScriptEditor = nullptr;
    QMenu *pmScriptEditor = nullptr;
    QPointer<QAction> acScriptExecute;
    QPointer<QAction> acScriptNew;
    QPointer<QAction> acScriptOpen;
    QPointer<QAction> acScriptSave;
    QAction *acScriptCopyToTab = nullptr;
    QAction *acScriptCopyToNewTab = nullptr;
    QAction *acScriptCopyFromTab = nullptr;
    QAction *acToggleToolbar = nullptr;
    std::unique_ptr<TScriptRun> FRun;
    QString FLastDir;
};
