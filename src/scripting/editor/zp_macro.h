#pragma once
// smRecorder: the one keyboard macro of the program, recorded in a text
// editor and played back into any editor.
//
// Invariants:
// - A recording belongs to the editor it started in; switching tabs does not
//   end it, and closing that editor keeps what was recorded so far.
// - Playback is one undo step in its editor and changes no recording.
// - The recorded flag goes to true the first time a recording starts and
//   never back.

#include <QObject>
#include <QPointer>
#include <memory>

class QsciMacro;
class QsciScintilla;

class TMacroRecorder : public QObject
{
    Q_OBJECT
public:
    enum class State { Stopped, Recording, Playing };

    explicit TMacroRecorder(QObject *parent = nullptr);
    ~TMacroRecorder() override;

    State state() const { return FState; }
    bool Recorded() const { return FRecorded; }
    // The recorded keys in QsciMacro's text form.
    QString MacroText() const { return FMacroText; }

    // Starts a new recording in `editor`; the previous macro is dropped.
    void RecordMacro(QsciScintilla *editor);
    void Stop();
    // Plays the macro into `editor`; false without one or while recording.
    bool PlaybackMacro(QsciScintilla *editor);

signals:
    void stateChanged();

private:
    void setState(State state);

    State FState = State::Stopped;
    bool FRecorded = false;
    QString FMacroText;
    QPointer<QsciScintilla> FEditor;
    std::unique_ptr<QsciMacro> FRecording;
};
