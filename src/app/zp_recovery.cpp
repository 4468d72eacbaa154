/*
 * Keeps recovery copies of changed tabs and puts the copies of an ended session back into tabs. A
 * tab's change signals arm its timer, the timer calls writeCopy, and that takes the content on the
 * main thread and queues the disk work; the outcome returns to copyWritten as a queued call.
 * FEntries holds the state of each tab, and a tab's writes and removals run on one worker in
 * queued order, so a removal follows the write it cancels. FTerminating stops the removals that
 * closing tabs and the destructor would otherwise queue. Restoring runs through tabFor, restore or
 * restoreHex, and finishRestore.
 */
#include "zp_recovery.h"

#include "durable_io.h"
#include "file_stamp.h"
#include "hex_editor.h"
#include "interrupted_saves.h"
#include "paths.h"
#include "zl_ini.h"
#include "zl_modal.h"
#include "zl_msgbx.h"
#include "zp_class.h"
#include "zp_filecmds.h"
#include "zp_main.h"
#include "zp_tabs.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QSocketNotifier>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {
// The ini section that holds RecoveryInterval.
const QString kOptions = QStringLiteral("Options");
// One minute in the status bar, since the notice is not repeated while the writes keep failing.
constexpr int kFailureNoticeMs = 60000;

// Builds the row text for the start-up list. An untitled document has no path, so its tab caption
// stands in. A 12-byte text copy of notes.txt reads as the name, two spaces, then the local date
// and "12 Bytes" in parentheses.
QString describe(const zv::RecoveryCopy &copy)
{
    const QString name = copy.fileName.isEmpty() ? copy.caption : QDir::toNativeSeparators(copy.fileName);
    // All four values go into one arg() call, which replaces the markers in a single pass; in
    // chained calls a file name containing "%2" would be taken for a marker.
    return QStringLiteral("%1  (%2%3, %4 Bytes)")
        .arg(name, copy.hex ? QStringLiteral("Hex-Ansicht, ") : QString(),
             QLocale().toString(copy.written, QLocale::ShortFormat), QLocale().toString(copy.textBytes));
}

#ifdef Q_OS_UNIX
// The write end of the socket pair the signal handler wakes the loop with.
int g_signalWriteFd = -1;

// Runs in signal context, where POSIX allows only a few calls, write() among them. It therefore
// just sends one byte; the socket notifier reads it in the event loop and calls Terminate there.
void onTerminationSignal(int)
{
    const char byte = 1;
    // The descriptor is -1 until the handlers are installed and again after the owner is
    // destroyed.
    if (g_signalWriteFd >= 0)
        [[maybe_unused]] const ssize_t n = ::write(g_signalWriteFd, &byte, 1);
}
#endif
} // namespace

// ------------------------------------------------------------------ TwRecovery

TwRecovery::TwRecovery(const QList<zv::RecoveryCopy> &copies, QWidget *parent)
    : TZevrinDialog(parent)
{
    setObjectName(QStringLiteral("wRecovery"));
    setWindowTitle(QStringLiteral("Wiederherstellung"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QLabel *headline = nullptr;
    layout->addWidget(zv::createHeadlineBand(this, headline,
                                             QStringLiteral("Ungespeicherte Änderungen aus der letzten Sitzung")));
    auto *body = new QVBoxLayout;
    body->setContentsMargins(11, 8, 11, 11);
    auto *text = new QLabel(QStringLiteral("Als das Programm zuletzt endete, waren diese Texte nicht gespeichert. "
                                           "Markierte Texte werden in geänderten Tabs wiederhergestellt und "
                                           "können dort gespeichert werden; die anderen werden verworfen. "
                                           "Keine Datei wird dabei überschrieben."),
                            this);
    text->setWordWrap(true);
    body->addWidget(text);
    lbCopies = new QListWidget(this);
    lbCopies->setObjectName(QStringLiteral("lbCopies"));
    // One row per copy, in the order of the list passed in. OfferLeftovers matches rows to copies
    // by index, so the list must not be sorted or filtered.
    for (const zv::RecoveryCopy &copy : copies) {
        auto *item = new QListWidgetItem(describe(copy), lbCopies);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    body->addWidget(lbCopies);
    layout->addLayout(body);
    layout->addWidget(zv::createSeparatorLine(this));
    auto *buttons = new QDialogButtonBox(this);
    buttons->setContentsMargins(11, 0, 11, 11);
    QPushButton *restore = buttons->addButton(QStringLiteral("&Wiederherstellen"), QDialogButtonBox::AcceptRole);
    // Closing the dialog with Esc rejects it as well, and OfferLeftovers then returns before it
    // touches any copy.
    buttons->addButton(QStringLiteral("&Später"), QDialogButtonBox::RejectRole);
    restore->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(520, 320);
}

// Reads the check marks row by row, so entry i belongs to copy i of the constructor's list.
QList<bool> TwRecovery::Restore() const
{
    QList<bool> restore;
    for (int i = 0; i < lbCopies->count(); ++i)
        restore << (lbCopies->item(i)->checkState() == Qt::Checked);
    return restore;
}

// ----------------------------------------------------------- TRecoveryCommands

TRecoveryCommands::TRecoveryCommands(TwZevrinPadMain &window, TFileCommands &files)
    : FWindow(window)
    , FFiles(files)
    , FStore(std::make_unique<zv::RecoveryStore>())
{
    quit = [] { QCoreApplication::exit(0); };
    // A negative setting becomes 0, which turns the copies off.
    FIntervalSeconds = qMax(0, FWindow.IniFile().ReadInteger(kOptions, QStringLiteral("RecoveryInterval"),
                                                            kDefaultIntervalSeconds));
    FIntervalMs = FIntervalSeconds * 1000;
    // With a single thread no two tasks overlap, so the shared lastHash needs no lock and a
    // removal cannot overtake the write queued before it.
    FWorker.setMaxThreadCount(1);
    // New tabs are noticed through the window's update signal; the direct call below takes in
    // those that are already open.
    connect(&FWindow, &TwZevrinPadMain::itemsUpdated, this, &TRecoveryCommands::attachNewSheets);
    attachNewSheets();
    installTerminationSignals();
}

TRecoveryCommands::~TRecoveryCommands()
{
    // Leaving normally: every question about unsaved documents was asked, so
    // their copies are no longer needed. A termination keeps them.
    if (!FTerminating) {
        for (auto it = FEntries.begin(); it != FEntries.end(); ++it) {
            if (it->queued) {
                // The task gets its own copy of the id and the plain store pointer, so it never
                // reads FEntries from the worker thread.
                const QString id = it->id;
                zv::RecoveryStore *store = FStore.get();
                FWorker.start([store, id] { store->remove(id); });
            }
        }
    }
    // The tasks use the store through a raw pointer and must end before FStore is destroyed. After
    // a termination this also lets writes still in the queue finish.
    FWorker.waitForDone();
#ifdef Q_OS_UNIX
    // Only the instance that installed the handlers has a notifier; another one leaves signals and
    // descriptors alone.
    if (FSignalNotifier) {
        // The default handling returns before the descriptors are closed. In the other order a
        // signal arriving in between would make the handler write to a closed descriptor number.
        std::signal(SIGTERM, SIG_DFL);
        std::signal(SIGHUP, SIG_DFL);
        ::close(g_signalWriteFd);
        ::close(int(FSignalNotifier->socket()));
        g_signalWriteFd = -1;
    }
#endif
}

// Called on every update of the window, so it must be repeatable: tabs already in FEntries are
// skipped, which keeps their signals from being connected twice. Tabs that are not editor tabs
// fail the cast and get no copies.
void TRecoveryCommands::attachNewSheets()
{
    for (TzvTabSheet *sheet : FFiles.Sheets()) {
        auto *edit = qobject_cast<TEditorTabSheet *>(sheet);
        if (edit && !FEntries.contains(edit))
            attach(edit);
    }
}

void TRecoveryCommands::attach(TEditorTabSheet *sheet)
{
    Entry entry;
    entry.id = FStore->newDocumentId();
    entry.timer = new QTimer(this);
    entry.timer->setSingleShot(true);
    // Shared with the queued tasks, so the hash outlives the entry when a tab closes while its
    // copy is still being written.
    entry.lastHash = std::make_shared<QByteArray>();
    // The lambda holds a bare tab pointer. The destroyed handler below deletes the timer, so it
    // cannot fire for a tab that is gone.
    connect(entry.timer, &QTimer::timeout, this, [this, sheet] { writeCopy(sheet); });
    FEntries.insert(sheet, entry);

    // Every edit updates the view with the content flag; styling does too,
    // which at worst writes an unchanged text again (skipped by its hash).
    connect(sheet->Editor(), &QsciScintillaBase::SCN_UPDATEUI, this, [this, sheet](int updated) {
        if (updated & QsciScintillaBase::SC_UPDATE_CONTENT)
            onContentMaybeChanged(sheet);
    });
    connect(sheet->HexEditor(), &THexEditor::changed, this, [this, sheet] { onContentMaybeChanged(sheet); });
    // The signal is only a hint that the changed mark may have switched; onChangedMark asks the
    // tab for its present state.
    connect(sheet, &TzvTabSheet::captionChanged, this, [this, sheet] { onChangedMark(sheet); });
    // By the time destroyed is emitted the tab's own class parts are already gone, so the pointer
    // serves only as a key here and must not be dereferenced.
    connect(sheet, &QObject::destroyed, this, [this, sheet] {
        const auto it = FEntries.find(sheet);
        if (it == FEntries.end())
            return;
        // Closed without saving (a saved one has no copy any more).
        if (!FTerminating && it->queued) {
            const QString id = it->id;
            zv::RecoveryStore *store = FStore.get();
            FWorker.start([store, id] { store->remove(id); });
        }
        delete it->timer;
        FEntries.erase(it);
    });
}

// Arms the timer for what is left of the interval since the first uncopied change. With 30000 ms
// and a first change 12 s ago, the timer is set to 18000 ms; another edit 10 s later sets it to
// 8000 ms, so steady typing cannot put the copy off.
void TRecoveryCommands::onContentMaybeChanged(TEditorTabSheet *sheet)
{
    const auto it = FEntries.find(sheet);
    if (it == FEntries.end() || FIntervalSeconds == 0 || !sheet->ContentChanged())
        return;
    if (!it->uncopiedSince.isValid())
        it->uncopiedSince.start();
    // If the event loop was held up beyond the interval, the difference is negative and the copy
    // is due at once.
    const qint64 due = qMax<qint64>(0, FIntervalMs - it->uncopiedSince.elapsed());
    it->timer->start(int(qMin<qint64>(FIntervalMs, due)));
}

void TRecoveryCommands::onChangedMark(TEditorTabSheet *sheet)
{
    if (sheet->ContentChanged())
        onContentMaybeChanged(sheet);
    else
        dropCopy(sheet);
}

// Takes the content on the main thread and leaves hashing and writing to the worker. It is called
// by the timer and also directly by WriteAllNow and finishRestore, hence the repeated check for an
// unchanged tab or an interval of 0.
void TRecoveryCommands::writeCopy(TEditorTabSheet *sheet)
{
    const auto it = FEntries.find(sheet);
    if (it == FEntries.end() || FIntervalSeconds == 0 || !sheet->ContentChanged())
        return;
    it->timer->stop();
    // The next change starts a new interval, because this content no longer counts as uncopied.
    it->uncopiedSince.invalidate();
    zv::RecoveryCopy meta;
    meta.fileName = sheet->Filename();
    meta.caption = sheet->caption();
    meta.encoding = sheet->document().encoding();
    meta.lineBreak = sheet->lineBreak();
    const QByteArray text = sheet->HexEdit() ? hexEdits(sheet, &meta) : sheet->Editor()->textBytes();
    // Set before the task has run, so that a save or a close right after this still queues a
    // removal behind the write.
    it->queued = true;
    zv::RecoveryStore *store = FStore.get();
    FWorker.start([this, store, id = it->id, meta, text, lastHash = it->lastHash] {
        // The hash only serves to recognise content that was already written. File name, encoding
        // and line break are part of it, so the same text under a new name is written again.
        QCryptographicHash hash(QCryptographicHash::Md5);
        hash.addData(text);
        hash.addData(meta.fileName.toUtf8());
        hash.addData(QByteArray::number(int(meta.encoding)) + QByteArray::number(int(meta.lineBreak)));
        const QByteArray digest = hash.result();
        if (digest == *lastHash)
            return;
        QString cause;
        const bool ok = store->write(id, meta, text, &cause);
        // A failed write leaves the old hash in place, so the same text is tried again at the next
        // occasion.
        if (ok)
            *lastHash = digest;
        else
            qWarning("Wiederherstellungskopie nicht geschrieben: %s", qPrintable(cause));
        // Dropped unseen when the commands are gone; they wait for this worker.
        QMetaObject::invokeMethod(this, [this, ok, cause] { copyWritten(ok, cause); }, Qt::QueuedConnection);
    });
}

void TRecoveryCommands::copyWritten(bool ok, const QString &cause)
{
    if (ok) {
        FFailureShown = false;
        return;
    }
    // exchange returns the previous flag: the first failure sets it and shows the notice, later
    // ones return here until a success clears it.
    if (std::exchange(FFailureShown, true))
        return;
    FWindow.statusBar()->showMessage(
        QStringLiteral("Die Wiederherstellungskopie kann nicht geschrieben werden (%1). Ungespeicherte "
                       "Änderungen sind nicht geschützt.")
            .arg(cause),
        kFailureNoticeMs);
}

// Returns the encoded piece list and marks the copy as hex. File size and time are filled in only
// when the buffer still belongs to the tab's file; restoreHex takes a size of 0 or more as the
// sign that the edits need that file.
QByteArray TRecoveryCommands::hexEdits(TEditorTabSheet *sheet, zv::RecoveryCopy *meta)
{
    // Edits against the file keep the copy as small as the edits, whatever
    // the file's size; bytes that are in no file go into the copy whole.
    const zv::HexBuffer &buffer = sheet->HexEditor()->buffer();
    meta->hex = true;
    if (buffer.origin() == zv::HexBuffer::Origin::File && zv::samePath(buffer.originalPath(), sheet->Filename())) {
        meta->fileSize = buffer.originalSize();
        meta->fileTimeNs = buffer.originalStamp().mtimeNs;
        return zv::encodePieceList(buffer.pieceList());
    }
    // Without a matching file the whole content becomes one added piece: 5 bytes give a single
    // piece from 0 with length 5. An empty buffer gives no piece at all.
    zv::HexPieceList whole;
    whole.added = buffer.readAll();
    if (!whole.added.isEmpty())
        whole.pieces.push_back({true, 0, whole.added.size()});
    return zv::encodePieceList(whole);
}

void TRecoveryCommands::dropCopy(TEditorTabSheet *sheet)
{
    const auto it = FEntries.find(sheet);
    if (it == FEntries.end())
        return;
    it->timer->stop();
    it->uncopiedSince.invalidate();
    if (!it->queued)
        return;
    // Cleared so that a second call, or closing the tab later, does not queue another removal.
    it->queued = false;
    zv::RecoveryStore *store = FStore.get();
    FWorker.start([store, id = it->id, lastHash = it->lastHash] {
        store->remove(id);
        // Without this, undoing to the saved state and redoing the same edit would give the known
        // hash, and the worker would skip the write although the copy is gone.
        lastHash->clear();
    });
}

void TRecoveryCommands::WriteAllNow()
{
    // Takes in tabs opened since the last window update, which would otherwise have no entry. The
    // loop can call writeCopy because that changes values in FEntries but neither adds nor removes
    // entries.
    attachNewSheets();
    for (auto it = FEntries.begin(); it != FEntries.end(); ++it) {
        it->timer->stop();
        writeCopy(it.key());
    }
    WaitForWrites();
}

void TRecoveryCommands::WaitForWrites()
{
    FWorker.waitForDone();
}

void TRecoveryCommands::Terminate()
{
    // A second signal, such as SIGHUP after SIGTERM, must not start the sequence again.
    if (FTerminating)
        return;
    // Set before anything else, so that tabs closed from here on keep their copies.
    FTerminating = true;
    FWindow.BeginLeaving();
    WriteAllNow();
    // Ends every event loop, a modal question's included; the program body
    // then leaves instead of going on with its start.
    if (quit)
        quit();
}

void TRecoveryCommands::OfferLeftovers()
{
    offerInterruptedSaves();
    const QList<zv::RecoveryCopy> copies = FStore->leftovers();
    if (copies.isEmpty() || FTerminating)
        return;
    TwRecovery dialog(copies, &FWindow);
    // The dialog runs its own event loop, in which a termination signal can arrive. The flag is
    // checked again afterwards, so that no copy is discarded on an answer the user did not give.
    if (ExecModal(dialog) != QDialog::Accepted || FTerminating)
        return;
    const QList<bool> wanted = dialog.Restore();
    for (qsizetype i = 0; i < copies.size(); ++i) {
        zv::RecoveryCopy copy = copies[i];
        // An unchecked row skips this block and goes straight to discard. A checked one gets there
        // only after its restore succeeded; each failure continues with the next copy.
        if (i < wanted.size() && wanted[i]) {
            if (!copy.readText()) {
                MessageDialog(QStringLiteral("Der Text kann nicht wiederhergestellt werden."),
                              QStringLiteral("Die Kopie %1 ist beschädigt; sie bleibt liegen.")
                                  .arg(QDir::toNativeSeparators(copy.path)),
                              mtError, mbOKOnly);
                continue;
            }
            if (!(copy.hex ? restoreHex(copy) : restore(copy)))
                continue; // told why; the copy stays for another try
        }
        zv::RecoveryStore::discard(copy);
    }
}

// May return null when no tab can be opened, so both callers check the result.
TEditorTabSheet *TRecoveryCommands::tabFor(const zv::RecoveryCopy &copy)
{
    // The file's own unchanged tab (the desktop may have opened it) takes the
    // text, else an empty untitled one, else a new tab.
    TEditorTabSheet *sheet = copy.fileName.isEmpty() ? nullptr : FFiles.UnchangedTextTab(copy.fileName);
    TEditorTabSheet *active = FFiles.CurrentEditSheet();
    if (!sheet && active && active->Filename().isEmpty() && active->isEmpty() && !active->ContentChanged())
        sheet = active;
    if (!sheet)
        sheet = FFiles.OpenEditorTab(QString(), false);
    return sheet;
}

// The changed mark has to be set first, because writeCopy ignores an unchanged tab. The wait at
// the end makes sure the write task has run before OfferLeftovers discards the old copy.
void TRecoveryCommands::finishRestore(TEditorTabSheet *sheet)
{
    sheet->setContentChanged(true);
    sheet->UpdateStatus(usAll);
    // The restored document gets its own copy at once, before the old one goes.
    attachNewSheets();
    writeCopy(sheet);
    WaitForWrites();
}

bool TRecoveryCommands::restore(const zv::RecoveryCopy &copy)
{
    TEditorTabSheet *sheet = tabFor(copy);
    if (!sheet)
        return false;
    // The copy holds text, so a tab showing bytes must leave the hex view first; if it cannot, the
    // copy is kept.
    if (sheet->HexEdit() && !sheet->setHexEdit(false))
        return false;
    // Name, encoding and line break come from the copy, not from the file on disk. They must be in
    // place before finishRestore, since writeCopy reads them back from the tab for the new copy.
    sheet->document().bindWithoutLoading(copy.fileName, copy.encoding, copy.lineBreak);
    if (!copy.fileName.isEmpty()) {
        sheet->setFilename(copy.fileName);
        sheet->setCaption(QFileInfo(copy.fileName).fileName());
    }
    sheet->Editor()->setTextBytes(copy.utf8);
    finishRestore(sheet);
    return true;
}

// Checks the copy and its file before a tab is chosen, so that these refusals leave the open tabs
// untouched.
bool TRecoveryCommands::restoreHex(const zv::RecoveryCopy &copy)
{
    const QString copyName = QDir::toNativeSeparators(copy.path);
    zv::HexPieceList edits;
    if (!zv::decodePieceList(copy.utf8, &edits)) {
        MessageDialog(QStringLiteral("Die Bytes können nicht wiederhergestellt werden."),
                      QStringLiteral("Die Kopie %1 ist beschädigt; sie bleibt liegen.").arg(copyName), mtError,
                      mbOKOnly);
        return false;
    }
    const bool againstFile = copy.fileSize >= 0;
    if (againstFile) {
        // The edits name places in the file as it was; in another file they
        // would put bytes anywhere.
        const zv::FileStamp now = zv::fileStamp(copy.fileName);
        // Size and time must both match. A copy made against 100 bytes is refused when the file
        // now has 101, and also when it still has 100 but a different modification time.
        if (!now.exists || now.size != copy.fileSize || now.mtimeNs != copy.fileTimeNs) {
            MessageDialog(QStringLiteral("Die Bytes können nicht wiederhergestellt werden."),
                          QStringLiteral("Die Datei %1 wurde verändert oder gelöscht, nachdem die Kopie der "
                                         "Änderungen in der Hex-Ansicht geschrieben wurde; die Änderungen passen "
                                         "nicht mehr zu ihr. Die Kopie %2 bleibt liegen.")
                              .arg(QDir::toNativeSeparators(copy.fileName), copyName),
                          mtError, mbOKOnly);
            return false;
        }
    }
    TEditorTabSheet *sheet = tabFor(copy);
    if (!sheet || !sheet->setHexEdit(true))
        return false;
    // The pieces refer to the file's bytes, so the file is loaded into the hex view before the
    // edits are applied. A whole copy brings all its bytes along and starts from an empty buffer.
    if (againstFile) {
        if (!sheet->LoadFile(copy.fileName))
            return false;
        sheet->setCaption(QFileInfo(copy.fileName).fileName());
    } else {
        sheet->HexEditor()->setData(QByteArray());
        if (!copy.fileName.isEmpty()) {
            sheet->document().bindWithoutLoading(copy.fileName, copy.encoding, copy.lineBreak);
            sheet->setFilename(copy.fileName);
            sheet->setCaption(QFileInfo(copy.fileName).fileName());
        }
    }
    if (!sheet->HexEditor()->restoreEdits(edits)) {
        MessageDialog(QStringLiteral("Die Bytes können nicht wiederhergestellt werden."),
                      QStringLiteral("Die Kopie %1 passt nicht zur Datei %2; sie bleibt liegen.")
                          .arg(copyName, QDir::toNativeSeparators(copy.fileName)),
                      mtError, mbOKOnly);
        return false;
    }
    finishRestore(sheet);
    return true;
}

// Yes puts the old content back, No deletes the copy, and Cancel does neither, leaving file and
// copy as they are before the next question is asked.
void TRecoveryCommands::offerInterruptedSaves()
{
    for (const zv::InterruptedSave &save : zv::findInterruptedSaves()) {
        if (FTerminating)
            return;
        const int answer = MessageDialog(
            QStringLiteral("Eine Speicherung wurde unterbrochen."),
            QStringLiteral("Beim Speichern von %1 wurde das Programm beendet; die Datei ist unvollständig. "
                           "Der alte Inhalt liegt in %2.\n\nWollen Sie den alten Inhalt wiederherstellen? "
                           "\"Nein\" behält die Datei, wie sie ist, und löscht die Kopie.")
                .arg(QDir::toNativeSeparators(save.target), QDir::toNativeSeparators(save.copy)),
            mtWarning, mbYesNoCancel);
        // A termination during the question also ends the message box; its result must then not
        // count as an answer.
        if (FTerminating)
            return;
        if (answer == mrYes) {
            QString error;
            if (!zv::restoreInterruptedSave(save, &error))
                MessageDialog(QStringLiteral("Die Datei kann nicht wiederhergestellt werden."), error, mtError,
                              mbOKOnly);
        } else if (answer == mrNo) {
            zv::discardInterruptedSave(save);
        }
    }
}

void TRecoveryCommands::installTerminationSignals()
{
    zv::ignoreFileSizeSignal();
#ifdef Q_OS_UNIX
    if (g_signalWriteFd >= 0)
        return; // another instance (in tests) owns them
    int fds[2];
    // Without the socket pair no handler is installed, and both signals keep the handling they
    // had.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
        return;
    // Set before the handlers are installed, so that the first signal already finds a valid
    // descriptor.
    g_signalWriteFd = fds[0];
    FSignalNotifier = new QSocketNotifier(fds[1], QSocketNotifier::Read, this);
    connect(FSignalNotifier, &QSocketNotifier::activated, this, [this, fd = fds[1]] {
        char byte = 0;
        [[maybe_unused]] const ssize_t n = ::read(fd, &byte, 1);
        Terminate();
    });
    struct sigaction action{};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // System calls interrupted by the signal are restarted where possible instead of failing with
    // EINTR in code that does not expect it.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
#endif
}
