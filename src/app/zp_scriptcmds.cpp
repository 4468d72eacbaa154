/*
 * Connects the script editor page and the keyboard macros to the window's actions. The constructor
 * creates the script frame in its page and hands it this object, whose methods give scripts access
 * to the editor, new tabs and the messages list. Macro actions go to FRecorder, whose state
 * changes make the window update its items and ask for the state through MacroStateProvider. Both
 * the script and the macro side get no editor while the current tab is in the hex view.
 */
#include "zp_scriptcmds.h"

#include "zl_ini.h"
#include "zp_class.h"
#include "zp_filecmds.h"
#include "zp_main.h"
#include "zp_syn.h"

#include <QAction>
#include <QListWidget>
#include <QVBoxLayout>

namespace {
// Translates the recorder's state into the window's own type. The switch has no default, so
// compilers can warn when a state is added; the return after it covers values outside the
// enumeration.
TMacroState macroStateOf(TMacroRecorder::State state)
{
    switch (state) {
    case TMacroRecorder::State::Stopped: return TMacroState::Stopped;
    case TMacroRecorder::State::Recording: return TMacroState::Recording;
    case TMacroRecorder::State::Playing: return TMacroState::Playing;
    }
    return TMacroState::Stopped;
}
} // namespace

TScriptCommands::TScriptCommands(TwZevrinPadMain &window, TFileCommands &files, TdmEditModule &editModule)
    : FWindow(window), FFiles(files), FEditModule(editModule)
{
    QWidget *page = window.Page(QStringLiteral("tsScriptEditor"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    FFrame = new TfrScriptEditor(*this, &window.IniFile(), editModule.highlighterByComponent(QStringLiteral("syPascal")),
                                 page);
    layout->addWidget(FFrame);
    FFrame->LoadSettings(window.IniFile());
    FFrame->ShareCommands(window.Action(QStringLiteral("acScriptExecute")),
                          window.Action(QStringLiteral("acScriptNew")),
                          window.Action(QStringLiteral("acScriptOpen")),
                          window.Action(QStringLiteral("acScriptSave")));
    // The script actions go straight to the frame's slots, whereas the macro actions below go
    // through this class.
    for (auto [name, slot] : {std::pair{"acScriptExecute", &TfrScriptEditor::Execute},
                              std::pair{"acScriptNew", &TfrScriptEditor::NewScript},
                              std::pair{"acScriptOpen", &TfrScriptEditor::OpenScript},
                              std::pair{"acScriptSave", &TfrScriptEditor::SaveScript}}) {
        const QString component = QString::fromLatin1(name);
        connect(window.Action(component), &QAction::triggered, FFrame, slot);
        window.setActionAvailable(component, true);
    }

    connectAction("acMacroRecord", &TScriptCommands::RecordMacro);
    connectAction("acMacroStop", &TScriptCommands::StopMacro);
    connectAction("acMacroPlay", &TScriptCommands::PlayMacro);
    // The function captures this object, so the destructor has to take it out of the window again.
    window.MacroStateProvider = [this] { return macroStateOf(FRecorder.state()); };
    // UpdateItems is overloaded; qOverload<>() picks the version without parameters.
    connect(&FRecorder, &TMacroRecorder::stateChanged, &window, qOverload<>(&TwZevrinPadMain::UpdateItems));
    window.UpdateItems();
}

TScriptCommands::~TScriptCommands()
{
    // Comes first, so that no later update of the window can call into an object that is being
    // destroyed.
    FWindow.MacroStateProvider = nullptr;
    try {
        FFrame->SaveSettings(FWindow.IniFile());
    } catch (const EIniFileError &error) {
        // An exception leaving a destructor would end the program, so a failed write of the
        // settings is only logged.
        qWarning("Einstellungen des Skript-Editors nicht gespeichert: %s", qPrintable(error.message()));
    }
}

void TScriptCommands::connectAction(const char *name, void (TScriptCommands::*slot)())
{
    const QString component = QString::fromLatin1(name);
    connect(FWindow.Action(component), &QAction::triggered, this, slot);
    FWindow.setActionAvailable(component, true);
}

// ---- What a script reaches ----

TZevrinSynEdit *TScriptCommands::ScriptEditor()
{
    // The hidden text editor of a tab in the hex view is not what the user sees.
    if (FFiles.CurrentEditorInHexMode())
        return nullptr;
    return FFiles.CurrentEditor();
}

void TScriptCommands::ScriptNewTab()
{
    FFiles.NewFile();
}

void TScriptCommands::ShowScriptMessages(const QStringList &lines)
{
    // The old messages go first, so the list shows this call's lines alone; an empty list of lines
    // just clears it.
    if (auto *list = FWindow.findChild<QListWidget *>(QStringLiteral("lbMessages")))
        list->clear();
    for (const QString &line : lines)
        FWindow.AddMessage(line);
}

void TScriptCommands::ShowScriptEditorPage()
{
    FWindow.ShowMultipanel(FWindow.Page(QStringLiteral("tsScriptEditor")));
}

void TScriptCommands::ScriptCopiedToEditor(TZevrinSynEdit *editor)
{
    editor->setHighlighter(FEditModule.highlighterByComponent(QStringLiteral("syPascal")));
    // The status is updated only when the editor belongs to the current tab.
    if (TEditorTabSheet *sheet = FFiles.CurrentEditSheet(); sheet && sheet->Editor() == editor)
        sheet->UpdateStatus(usAll);
    editor->setFocus();
}

// ---- Keyboard macros ----

TZevrinSynEdit *TScriptCommands::macroEditor() const
{
    // Null makes recording and playback do nothing, so a macro never acts on the text editor
    // hidden behind the hex view.
    if (FFiles.CurrentEditorInHexMode())
        return nullptr;
    return FFiles.CurrentEditor();
}

void TScriptCommands::RecordMacro()
{
    if (TZevrinSynEdit *editor = macroEditor())
        FRecorder.RecordMacro(editor);
}

void TScriptCommands::StopMacro()
{
    // Stopping needs no editor, so only the view is checked here instead of asking macroEditor.
    if (!FFiles.CurrentEditorInHexMode())
        FRecorder.Stop();
}

void TScriptCommands::PlayMacro()
{
    if (TZevrinSynEdit *editor = macroEditor())
        FRecorder.PlaybackMacro(editor);
}
