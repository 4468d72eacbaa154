#pragma once
// Runs a Pascal script on a worker thread against the editors of the GUI
// thread.
//
// Invariants:
// - The engine never touches a widget: GetBuffer, SetBuffer and NewTab reach
//   the GUI thread through blocking queued calls and run there.
// - While a script runs the window keeps painting, but of the user's input
//   only Esc gets through: it sets the engine's abort flag. Closing the
//   window asks first; the window closes after the script has stopped.
// - Every editor a script writes into gets the whole run as one undo step.
// - Run() returns only after the worker has ended.

#include "script_engine.h"

#include <QObject>
#include <QPointer>
#include <functional>

class QsciScintilla;
class TZevrinSynEdit;

// What a script reaches of the program; every call comes on the GUI thread.
class IScriptTarget
{
public:
    virtual ~IScriptTarget() = default;
    // The editor a script reads: the active text tab's editor or the active
    // pane of a compare tab; null without one and in the hex view.
    virtual TZevrinSynEdit *ScriptEditor() = 0;
    // Opens a new empty text tab and makes it current.
    virtual void ScriptNewTab() = 0;
};

class TScriptRun : public QObject
{
    Q_OBJECT
public:
    TScriptRun(IScriptTarget &target, QWidget *window, QObject *parent = nullptr);
    ~TScriptRun() override;

    // Compiles and runs `source`; the event loop turns while it runs.
    zvpascal::RunResult Run(const QString &source);
    bool Running() const { return FRunning; }
    // Ends a running script at its next step (Esc does the same).
    void Abort();

    zvpascal::ScriptEngine &Engine() { return FEngine; }
    // Asked when the window is to close while a script runs; true stops the
    // script and lets the window close afterwards.
    std::function<bool()> confirmStopForClose;

    // GUI side of the host routines.
    QString GetBuffer();
    void SetBuffer(const QString &buffer);
    void NewTab();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void endUndoSteps();

    IScriptTarget &FTarget;
    QPointer<QWidget> FWindow;
    zvpascal::ScriptEngine FEngine;
    QList<QPointer<QsciScintilla>> FUndoOpen; // editors inside the run's undo step
    bool FRunning = false;
    bool FAsking = false;
    bool FCloseAfterRun = false;
};
