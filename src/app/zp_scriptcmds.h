#pragma once
// The script editor on the multipanel page "Skript-Editor" and the keyboard
// macro recorder, attached to the window: the commands of "E&xtras" and the
// toolbar "Makrorecorder", and what a script reaches of the window.
//
// Invariants:
// - Scripts and macros act on the active text tab's editor (or the active
//   compare pane); in the hex view a script reads nothing and writes nothing
//   and the macro commands do nothing.
// - The recorder's state reaches the command states only through the
//   window's UpdateItems.

#include "zp_macro.h"
#include "zp_scred.h"

#include <QObject>

class TdmEditModule;
class TFileCommands;
class TwZevrinPadMain;

class TScriptCommands : public QObject, private IScriptEditorHost
{
    Q_OBJECT
public:
    TScriptCommands(TwZevrinPadMain &window, TFileCommands &files, TdmEditModule &editModule);
    ~TScriptCommands() override;

    TfrScriptEditor &Frame() { return *FFrame; }
    TMacroRecorder &Recorder() { return FRecorder; }

    void RecordMacro();
    void StopMacro();
    void PlayMacro();

private:
    TZevrinSynEdit *ScriptEditor() override;
    void ScriptNewTab() override;
    void ShowScriptMessages(const QStringList &lines) override;
    void ShowScriptEditorPage() override;
    void ScriptCopiedToEditor(TZevrinSynEdit *editor) override;

    void connectAction(const char *name, void (TScriptCommands::*slot)());
    TZevrinSynEdit *macroEditor() const;

    TwZevrinPadMain &FWindow;
    TFileCommands &FFiles;
    TdmEditModule &FEditModule;
    TMacroRecorder FRecorder;
    TfrScriptEditor *FFrame = nullptr;
};
