#pragma once
// Recovery copies of the open documents and what the next start makes of
// them.
//
// - A changed text document (named or untitled) gets a copy
//   Options/RecoveryInterval seconds (default 30, 0 = off) after its last
//   change, and while it keeps changing no later than that interval after
//   the first change the newest copy lacks. The text is taken on the main
//   thread; the copy is written on one worker thread, so typing never waits
//   for the disk.
// - A copy that can be written nowhere is told once in the status bar; the
//   next copy that succeeds allows the next notice.
// - The copy goes when the document becomes unchanged (saved, reloaded,
//   undone to its saved state) or its tab is closed without saving.
// - SIGTERM and SIGHUP write every copy at once and then leave like closing
//   the window without questions: settings, desktop and history are written
//   by the usual destruction; the copies stay for the next start.
// - A document in the hex view is copied as its edits against the file
//   (the piece list and the added bytes, with the file's size and time);
//   bytes that are in no file (a new hex document, a text shown as bytes)
//   go into the copy whole.
// - At start, copies left by an ended session are listed in the dialog
//   "Wiederherstellung": each is restored into a changed tab or discarded;
//   nothing is written over a file. Edits whose file changed since are
//   refused with a message and kept. Interrupted in-place saves are offered
//   too.

#include "recovery_store.h"
#include "zl_forms.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <functional>
#include <memory>

class QListWidget;
class QSocketNotifier;
class QTimer;
class TEditorTabSheet;
class TFileCommands;
class TwZevrinPadMain;

// The start-up list of leftover copies; checked rows are restored, the
// others discarded. Rejected ("&Später") keeps every copy for next time.
class TwRecovery : public TZevrinDialog
{
    Q_OBJECT
public:
    TwRecovery(const QList<zv::RecoveryCopy> &copies, QWidget *parent = nullptr);
    QListWidget *List() const { return lbCopies; }
    // Per copy: restore (true) or discard.
    QList<bool> Restore() const;

private:
    QListWidget *lbCopies = nullptr;
};

class TRecoveryCommands : public QObject
{
    Q_OBJECT
public:
    static constexpr int kDefaultIntervalSeconds = 30;

    TRecoveryCommands(TwZevrinPadMain &window, TFileCommands &files);
    ~TRecoveryCommands() override;

    int intervalSeconds() const { return FIntervalSeconds; }
    void setIntervalMs(int ms) { FIntervalMs = ms; }

    zv::RecoveryStore &store() { return *FStore; }

    // Copies of every changed document, written before this returns.
    void WriteAllNow();
    // Waits for the worker.
    void WaitForWrites();
    // Lists leftovers and interrupted saves and asks about them.
    void OfferLeftovers();
    // SIGTERM/SIGHUP: copies at once, then the event loop ends.
    void Terminate();
    bool terminating() const { return FTerminating; }
    // Ends the event loop after Terminate(); tests replace it.
    std::function<void()> quit;

private:
    struct Entry
    {
        QString id;
        QTimer *timer = nullptr;
        // Runs from the first change the newest copy lacks: the copy is due
        // one interval later, however often the text changes meanwhile.
        QElapsedTimer uncopiedSince;
        bool queued = false; // a copy exists or is on its way
        std::shared_ptr<QByteArray> lastHash; // touched by the worker only
    };

    void attachNewSheets();
    void attach(TEditorTabSheet *sheet);
    void onContentMaybeChanged(TEditorTabSheet *sheet);
    void onChangedMark(TEditorTabSheet *sheet);
    void writeCopy(TEditorTabSheet *sheet);
    void dropCopy(TEditorTabSheet *sheet);
    // Called on the main thread with the outcome of each copy.
    void copyWritten(bool ok, const QString &cause);
    // The hex view's edits for a copy; fills the copy's hex fields.
    QByteArray hexEdits(TEditorTabSheet *sheet, zv::RecoveryCopy *meta);
    // False when the copy could not be put back (the user was told why).
    bool restore(const zv::RecoveryCopy &copy);
    bool restoreHex(const zv::RecoveryCopy &copy);
    TEditorTabSheet *tabFor(const zv::RecoveryCopy &copy);
    void finishRestore(TEditorTabSheet *sheet);
    void offerInterruptedSaves();
    void installTerminationSignals();

    TwZevrinPadMain &FWindow;
    TFileCommands &FFiles;
    std::unique_ptr<zv::RecoveryStore> FStore;
    QThreadPool FWorker;
    QHash<TEditorTabSheet *, Entry> FEntries;
    int FIntervalSeconds = kDefaultIntervalSeconds;
    int FIntervalMs = kDefaultIntervalSeconds * 1000;
    bool FTerminating = false;
    bool FFailureShown = false;
    QPointer<QSocketNotifier> FSignalNotifier;
};
