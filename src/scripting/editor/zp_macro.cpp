#include "zp_macro.h"

#include "zp_macro_actions.h"

#include <Qsci/qscimacro.h>
#include <Qsci/qsciscintilla.h>

TMacroRecorder::TMacroRecorder(QObject *parent) : QObject(parent) {}

TMacroRecorder::~TMacroRecorder()
{
    if (FState == State::Recording && FEditor)
        FRecording->endRecording();
}

void TMacroRecorder::setState(State state)
{
    if (FState == state)
        return;
    FState = state;
    if (state == State::Recording)
        FRecorded = true;
    emit stateChanged();
}

void TMacroRecorder::RecordMacro(QsciScintilla *editor)
{
    if (!editor || FState != State::Stopped)
        return;
    // The macro object must outlive its editor (the tab may close while it
    // records), so it does not stay the editor's child; it speaks to the
    // editor only while FEditor says the editor still exists.
    FRecording = std::make_unique<QsciMacro>(editor);
    FRecording->setParent(nullptr);
    FEditor = editor;
    FMacroText.clear();
    FRecording->startRecording();
    setState(State::Recording);
}

void TMacroRecorder::Stop()
{
    if (FState != State::Recording)
        return;
    if (FEditor)
        FRecording->endRecording();
    FMacroText = FRecording->save();
    FRecording.reset();
    FEditor = nullptr;
    setState(State::Stopped);
}

bool TMacroRecorder::PlaybackMacro(QsciScintilla *editor)
{
    if (!editor || FState != State::Stopped || FMacroText.isEmpty())
        return false;
    const QList<TMacroAction> actions = ActionsForPlayback(ParseMacroText(FMacroText));
    setState(State::Playing);
    editor->beginUndoAction();
    for (const TMacroAction &action : actions)
        editor->SendScintilla(action.msg, action.wParam, action.text.constData());
    editor->endUndoAction();
    setState(State::Stopped);
    return true;
}
