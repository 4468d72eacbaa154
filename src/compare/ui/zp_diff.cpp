/*
 * Shows two text files in a pair of read-only editor panes and lines them up row by row once they
 * have been compared. A file is read on a pool thread and its result goes to applySide, which
 * fills the pane; Compare() then starts a thread of its own that runs the engine. That thread
 * leaves its outcome in FPending1, FPending2, FCompleted and FError, which carry no lock, so the
 * GUI thread reads them after the thread has finished. From there showRows builds the row table,
 * writes the padded text and sets markers, while the gutter is filled as rows become visible. The
 * engine must be idle before it is cleared, which is why stopWorker comes first.
 */
#include "zp_diff.h"

#include "compare_texts.h"
#include "text_lines.h"

#include "codepage.h"
#include "native_path.h"
#include "text_codec.h"
#include "document_settings.h"
#include "file_reader.h"
#include "zl_filedialog.h"
#include "zl_modal.h"
#include "zl_msgbx.h"
#include "zp_class.h"
#include "zp_syn.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QPromise>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QScrollBar>
#include <QSplitter>
#include <QThread>
#include <QThreadPool>
#include <QToolBar>
#include <QVBoxLayout>

#include <new>

// What reading one side's file gave: its lines, nothing (gone), or why not.
struct TDiffSideText
{
    // Missing is the default, so a result that is returned early without a status counts as a file
    // that is gone.
    enum Status { Read, Missing, Failed } status = Missing;
    QString error;
    QStringList lines;
};

namespace {

// createPane sets up this margin and both markers in every pane, and showRows and clearRows rely
// on the same numbers. The marker numbers must differ from each other, and stay below 25, where
// Scintilla's folding markers begin.
constexpr int kGutterMargin = 2;
constexpr int kAddedOrDeletedMarker = 20;
constexpr int kModifiedMarker = 21;

// Takes red from the high byte: 0xFF8000 becomes 255, 128, 0. Bits above the lower 24 are masked
// away.
QColor colourOf(quint32 rgb)
{
    return QColor(int(rgb >> 16) & 0xFF, int(rgb >> 8) & 0xFF, int(rgb) & 0xFF);
}

// Shows a full path shortened with an ellipsis in its middle to fit.
class TPathLabel : public QLabel
{
public:
    using QLabel::QLabel;
    // The full path is kept in its own field because text() holds just the shortened form.
    void setPath(const QString &path)
    {
        FPath = path;
        setToolTip(path);
        elide();
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        elide();
    }

private:
    // Shortens from FPath and not from the text shown, so a label that grows again regains the
    // parts it had dropped. A width of 100 leaves 92 pixels for the text; below 8 the result is
    // held at 0 instead of going negative.
    void elide() { setText(fontMetrics().elidedText(FPath, Qt::ElideMiddle, std::max(0, width() - 8))); }
    QString FPath;
};

// The header declares the labels as plain QLabel, since TPathLabel is local to this file. The cast
// holds because the constructor creates both labels as TPathLabel; a label of another type must
// not be passed.
TPathLabel *pathLabel(QLabel *label)
{
    return static_cast<TPathLabel *>(label);
}

// The file's text as a text tab would show it, as lines. Runs on a worker:
// touches no widget. The reader refuses what a text tab would refuse (too
// big for the setting or for the memory, not a regular file).
TDiffSideText readSideText(const QString &fileName, const zv::DocumentSettings &settings)
{
    TDiffSideText side;
    zv::FileReadResult read = zv::readRegularFile(fileName, settings.maxFileSize);
    // The status is still Missing here, which applySide ignores without a message, unlike Failed.
    if (read.status == zv::FileReadResult::NotFound)
        return side;
    if (read.status != zv::FileReadResult::Read) {
        side.status = TDiffSideText::Failed;
        side.error = read.error;
        return side;
    }
    const zv::DecodedText decoded = zv::decodeText(read.bytes, zv::CodePage::windows1252(), settings.detectUtf8);
    // Lets go of the raw bytes before the text is widened to UTF-16 and split, so that fewer
    // copies of a large file are held at the same time.
    read.bytes.clear();
    side.lines = splitTextLines(QString::fromUtf8(decoded.utf8));
    side.status = TDiffSideText::Read;
    return side;
}

QAction *makeAction(QWidget *owner, const QString &caption, const QString &hint, const char *icon)
{
    auto *action = new QAction(QIcon::fromTheme(QString::fromLatin1(icon)), caption, owner);
    action->setToolTip(hint);
    action->setStatusTip(hint);
    return action;
}

} // namespace

// Builds actions, toolbar and panes before connecting anything, because the connections capture
// the finished editor pointers.
TfrTextDiff::TfrTextDiff(QWidget *parent, const TzvIniFile *ini) : QWidget(parent), Diff(new TDiff(this)), FIni(ini)
{
    setObjectName(QStringLiteral("frTextDiff"));
    acDiffFile1 = makeAction(this, QStringLiteral("Datei &1"), QStringLiteral("Erste Datei öffnen"), "document-open");
    acDiffFile2 = makeAction(this, QStringLiteral("Datei &2"), QStringLiteral("Zweite Datei öffnen"), "document-open");
    acDiffCompare = makeAction(this, QStringLiteral("&Vergleichen"), QStringLiteral("Dateien vergleichen"), "view-refresh");
    acDiffAlignHorz = makeAction(this, QStringLiteral("&Nebeneinander"), QStringLiteral("Dateien nebeneinander anordnen"),
                                 "view-split-left-right");
    acDiffAlignVert = makeAction(this, QStringLiteral("&Übereinander"), QStringLiteral("Dateien übereinander anordnen"),
                                 "view-split-top-bottom");
    acDiffNext = makeAction(this, QStringLiteral("&Nächster Unterschied"), QStringLiteral("Geht zum nächsten Unterschied"),
                            "go-down");
    acDiffPrev = makeAction(this, QStringLiteral("V&origer Unterschied"), QStringLiteral("Geht zum vorigen Unterschied"),
                            "go-up");
    acDiffAlignHorz->setCheckable(true);
    acDiffAlignVert->setCheckable(true);
    acDiffAlignHorz->setChecked(true);

    tbDiff = new QToolBar(QStringLiteral("Verzeichnisse"), this);
    tbDiff->setFloatable(false);
    tbDiff->setMovable(false);
    tbDiff->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tbDiff->addAction(acDiffFile1);
    tbDiff->addAction(acDiffFile2);
    tbDiff->addSeparator();
    tbDiff->addAction(acDiffCompare);
    tbDiff->addAction(acDiffPrev);
    tbDiff->addAction(acDiffNext);
    tbDiff->addSeparator();
    tbDiff->addAction(acDiffAlignHorz);
    tbDiff->addAction(acDiffAlignVert);

    spDiff = new QSplitter(Qt::Horizontal, this);
    spDiff->setHandleWidth(3);
    spDiff->setChildrenCollapsible(false);
    // The order matters: the left panel is created first and so becomes splitter index 0, the left
    // or upper one.
    for (TDiffSide side : {TDiffSide::Left, TDiffSide::Right}) {
        auto *panel = new QWidget(spDiff);
        panel->setMinimumSize(30, 30);
        auto *layout = new QVBoxLayout(panel);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto *label = new TPathLabel(panel);
        label->setFixedHeight(20);
        layout->addWidget(label);
        TZevrinSynEdit *editor = createPane(panel, ini);
        layout->addWidget(editor, 1);
        if (side == TDiffSide::Left) {
            txLeft = label;
            edLeft = editor;
        } else {
            txRight = label;
            edRight = editor;
        }
    }
    spDiff->setStretchFactor(0, 1);
    spDiff->setStretchFactor(1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tbDiff);
    layout->addWidget(spDiff, 1);

    // Each pane leads the other in turn, so scrolling in either one moves both. The guard in
    // followScroll keeps the two directions from answering each other.
    for (const auto &sides : {std::pair{edLeft, edRight}, std::pair{edRight, edLeft}}) {
        // Named copies: clang before 16 cannot capture structured bindings.
        TZevrinSynEdit *from = sides.first;
        TZevrinSynEdit *to = sides.second;
        connect(from->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, from, to] { followScroll(from, to); });
        connect(from->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this, from, to] { followScroll(from, to); });
        connect(from, &QsciScintilla::cursorPositionChanged, this, [this, from, to] {
            if (FAutoSync)
                followScroll(from, to);
        });
        connect(from, &TZevrinSynEdit::OnChangeHighlighter, this, [to](TZevrinSynEdit *sender) {
            to->setHighlighter(sender->Highlighter());
        });
    }
    // Scintilla sends this notification after scrolling as well as after text or selection
    // changes, so fillGutter is called often and has to return quickly when the visible range is
    // the same.
    connect(edLeft, &QsciScintillaBase::SCN_UPDATEUI, this, [this] { fillGutter(TDiffSide::Left); });
    connect(edRight, &QsciScintillaBase::SCN_UPDATEUI, this, [this] { fillGutter(TDiffSide::Right); });

    connect(acDiffFile1, &QAction::triggered, this, [this] { chooseFile(TDiffSide::Left); });
    connect(acDiffFile2, &QAction::triggered, this, [this] { chooseFile(TDiffSide::Right); });
    connect(acDiffCompare, &QAction::triggered, this, [this] { Compare(); });
    connect(acDiffNext, &QAction::triggered, this, &TfrTextDiff::NextDifference);
    connect(acDiffPrev, &QAction::triggered, this, &TfrTextDiff::PreviousDifference);
    connect(acDiffAlignHorz, &QAction::triggered, this, [this] { SetSideBySide(true); });
    connect(acDiffAlignVert, &QAction::triggered, this, [this] { SetSideBySide(false); });
}

TfrTextDiff::~TfrTextDiff()
{
    // The comparison thread works on the engine and on members of this frame, so it must have
    // ended before they are destroyed. File reads need no waiting: their task holds its own path,
    // settings and promise, and nothing of the frame.
    stopWorker();
}

// Cancels a running comparison and waits for it, dropping its result; the
// engine is not touched while its run is still going.
void TfrTextDiff::stopWorker()
{
    if (!FWorker)
        return;
    FWorker->disconnect(this);
    Diff->Cancel();
    while (!FWorker->wait(10))
        Diff->Cancel(); // a run that had not yet begun clears the flag as it starts
    // wait() has returned true, so the thread has ended; Qt aborts the program when a QThread is
    // destroyed while still running.
    delete FWorker;
    FWorker = nullptr;
    FPending1.clear();
    FPending2.clear();
    // Compare() disabled the action for the run, and onCompareDone is not what ends the run on
    // this path.
    acDiffCompare->setEnabled(true);
}

TZevrinSynEdit *TfrTextDiff::createPane(QWidget *parent, const TzvIniFile *ini)
{
    auto *editor = new TZevrinSynEdit(parent, ini);
    // The pane's gutter numbers the lines of its file, not its rows.
    EditorSettings settings = editor->settings();
    settings.showLineNumbers = false;
    editor->applySettings(settings);
    editor->setMarginType(kGutterMargin, QsciScintilla::TextMarginRightJustified);
    // An empty mask keeps marker symbols out of this margin; the markers are meant to colour the
    // row's background.
    editor->setMarginMarkerMask(kGutterMargin, 0);
    // The gutter stays hidden until showRows knows how many digits it needs.
    editor->setMarginWidth(kGutterMargin, 0);
    editor->markerDefine(QsciScintilla::Background, kAddedOrDeletedMarker);
    editor->setMarkerBackgroundColor(colourOf(TDiffRows::kAddedOrDeletedRgb), kAddedOrDeletedMarker);
    editor->markerDefine(QsciScintilla::Background, kModifiedMarker);
    editor->setMarkerBackgroundColor(colourOf(TDiffRows::kModifiedRgb), kModifiedMarker);
    // Scintilla refuses text changes from code too while read-only is set, so applySide and
    // showRows lift it around their writes.
    editor->setReadOnly(true);
    // Lets eventFilter see Tab before the editor handles it.
    editor->installEventFilter(this);
    return editor;
}

// Reads the settings anew at each call, so a changed size limit applies to the next load or
// comparison. It is called on the GUI thread and the result is copied into the worker, which
// therefore never touches FIni.
zv::DocumentSettings TfrTextDiff::readSettings() const
{
    return FIni ? zv::DocumentSettings::read(*FIni) : zv::DocumentSettings();
}

void TfrTextDiff::Init(const QString &firstFile, const QString &secondFile)
{
    // The refresh ignores whether the load succeeded. Two started loads ask for two refreshes, and
    // when neither starts, the request below is sent once directly.
    const auto refresh = [this](bool) { emit UpdateStatusRequested(4); };
    const bool left = LoadSide(TDiffSide::Left, firstFile, refresh);
    const bool right = LoadSide(TDiffSide::Right, secondFile, refresh);
    if (!left && !right)
        emit UpdateStatusRequested(4);
}

bool TfrTextDiff::LoadSide(TDiffSide side, const QString &fileName, std::function<void(bool loaded)> then)
{
    if (fileName.isEmpty() || !zv::isRegularFilePath(fileName))
        return false;
    const QString path = QFileInfo(fileName).absoluteFilePath();
    const int i = int(side);
    // A newer choice for the side supersedes a read still running.
    const quint64 generation = ++FLoadGeneration[i];
    FLoading[i] = true;
    // Shared because the pool's task is stored as a copyable function, while a QPromise can only
    // be moved.
    auto promise = std::make_shared<QPromise<TDiffSideText>>();
    auto *watcher = new QFutureWatcher<TDiffSideText>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, side, path, generation, then] {
        watcher->deleteLater();
        const int i = int(side);
        // Example: file A is chosen as generation 1, then B as 2 before A has arrived. A's result
        // finds 1 against 2 and is dropped without calling its callback, and FLoading stays set
        // for B.
        if (generation != FLoadGeneration[i] || watcher->future().resultCount() == 0)
            return;
        // Cleared before the callback runs, because OpenFile's callback may call Compare(), which
        // would otherwise take this side as still being read.
        FLoading[i] = false;
        const bool loaded = applySide(side, path, watcher->future().result());
        if (then)
            then(loaded);
        // With two sides under way, just the later arrival gets in here.
        if (!FLoading[0] && !FLoading[1]) {
            if (FCompareWhenLoaded) {
                // Must be reset first: Compare() returns false at once while the flag is set.
                FCompareWhenLoaded = false;
                Compare();
            }
            emit LoadFinished();
        }
    });
    // The watcher is connected before it gets the future, so a read that ends quickly cannot
    // finish unnoticed.
    watcher->setFuture(promise->future());
    promise->start();
    QThreadPool::globalInstance()->start([promise, path, settings = readSettings()] {
        promise->addResult(readSideText(path, settings));
        promise->finish();
    });
    return true;
}

// Runs on the GUI thread. The file name changes only after a successful read, so a missing or
// refused file leaves pane, label and name as they were.
bool TfrTextDiff::applySide(TDiffSide side, const QString &path, const TDiffSideText &text)
{
    if (text.status == TDiffSideText::Missing)
        return false; // gone meanwhile: ignored like a file that never was
    if (text.status == TDiffSideText::Failed) {
        MessageDialog(QStringLiteral("Die Datei kann nicht verglichen werden."), text.error, mtError, mbOKOnly);
        return false;
    }
    TZevrinSynEdit *editor = pane(side);
    editor->setReadOnly(false);
    // The lines are joined with LF whatever breaks the file used, so each line is one editor row,
    // even in a file with CR alone.
    editor->setTextBytes(text.lines.join(u'\n').toUtf8());
    editor->setReadOnly(true);
    editor->setHighlighter(HighlighterForFile(path));
    (side == TDiffSide::Left ? FLeftFilename : FRightFilename) = path;
    pathLabel(side == TDiffSide::Left ? txLeft : txRight)->setPath(QDir::toNativeSeparators(path));
    return true;
}

void TfrTextDiff::setOpenDialogFilters(const QStringList &filters, int selected)
{
    FFilters = filters;
    // With three filters a selection of 7 becomes 2 and -1 becomes 0. For an empty list the inner
    // max keeps the upper bound at 0, since std::clamp needs a range that is not reversed.
    FFilterIndex = std::clamp(selected, 0, std::max(0, int(filters.size()) - 1));
}

void TfrTextDiff::setStartFolderProvider(std::function<QString()> provider)
{
    FStartFolder = std::move(provider);
}

void TfrTextDiff::chooseFile(TDiffSide side)
{
    // The provider is asked each time the dialog opens, so the start folder can change between
    // calls.
    TZvFileDialog dialog(this, QString(), FStartFolder ? FStartFolder() : QString());
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(FFilters);
    if (!FFilters.isEmpty())
        dialog.selectNameFilter(FFilters.value(FFilterIndex));
    if (ExecModal(dialog) != QDialog::Accepted || dialog.chosenFiles().isEmpty())
        return;
    OpenFile(side, dialog.chosenFiles().constFirst());
}

void TfrTextDiff::OpenFile(TDiffSide side, const QString &fileName)
{
    const TDiffSide other = side == TDiffSide::Left ? TDiffSide::Right : TDiffSide::Left;
    LoadSide(side, fileName, [this, other](bool loaded) {
        if (!loaded)
            return;
        // The engine may still be in use by a running comparison, so that has to end before
        // Clear(). This happens only once the new file is shown; a failed load leaves the running
        // comparison and the last result alone.
        stopWorker();
        Diff->Clear();
        clearRows();
        emit UpdateStatusRequested(4);
        // The other side may still be on its way: Compare waits for it.
        if (!(other == TDiffSide::Left ? FLeftFilename : FRightFilename).isEmpty() || FLoading[int(other)])
            Compare();
    });
}

bool TfrTextDiff::Compare()
{
    // One comparison at a time: the engine and the pending lists are shared. CancelCompare or
    // stopWorker has to end a run before another can start.
    if (FWorker || FCompareWhenLoaded)
        return false;
    if (FLoading[0] || FLoading[1]) {
        FCompareWhenLoaded = true;
        return true;
    }
    clearRows();
    // A side with a file is read again on the worker, so the comparison sees
    // the file as it is now; a side without one gives the pane's lines.
    const QString names[2] = {FLeftFilename, FRightFilename};
    // Widgets belong to the GUI thread, so pane text is taken here and handed to the worker as a
    // copy.
    QStringList shown[2];
    for (TDiffSide side : {TDiffSide::Left, TDiffSide::Right})
        if (names[int(side)].isEmpty())
            shown[int(side)] = splitTextLines(QString::fromUtf8(pane(side)->textBytes()));
    // Reset before the thread starts, so a run that stops early counts as not completed and no
    // earlier message is shown again.
    FCompleted = false;
    FError.clear();
    acDiffCompare->setEnabled(false);
    // File names and settings are captured by value, because the GUI may change its own while the
    // thread reads.
    FWorker = QThread::create([this, left = names[0], right = names[1], leftShown = shown[0],
                               rightShown = shown[1], settings = readSettings()] {
        try {
            // A file gone since it was loaded compares as the pane shows it.
            const auto lines = [&settings, this](const QString &name, const QStringList &fallback,
                                                 QStringList &out) {
                if (name.isEmpty()) {
                    out = fallback;
                    return true;
                }
                TDiffSideText text = readSideText(name, settings);
                if (text.status == TDiffSideText::Failed) {
                    FError = text.error;
                    return false;
                }
                out = text.status == TDiffSideText::Read ? std::move(text.lines) : fallback;
                return true;
            };
            // Stops at the first side that fails: the second file is then not read, FError keeps
            // the first message and FCompleted stays false.
            if (!lines(left, leftShown, FPending1) || !lines(right, rightShown, FPending2))
                return;
            // Returns false when the run was cancelled, which leaves FError empty, so
            // onCompareDone shows no message box.
            FCompleted = compareLines(*Diff, FPending1, FPending2);
        } catch (const TDiffError &e) {
            // Exceptions are turned into a message here because one that left the thread function
            // would end the program.
            FError = QString::fromUtf8(e.what());
        } catch (const std::bad_alloc &) {
            FError = QStringLiteral("Für den Vergleich dieser Dateien reicht der Speicher nicht.");
        }
    });
    // finished is emitted in the worker thread, and since the frame lives in the GUI thread the
    // slot is queued there, where it may use widgets.
    connect(FWorker, &QThread::finished, this, &TfrTextDiff::onCompareDone);
    FWorker->start();
    return true;
}

void TfrTextDiff::CancelCompare()
{
    // A comparison that is still waiting for its files is simply forgotten, and no CompareFinished
    // follows. For a running one Cancel is a request: CompareFinished comes when the thread has
    // ended.
    FCompareWhenLoaded = false;
    if (FWorker)
        Diff->Cancel();
}

void TfrTextDiff::onCompareDone()
{
    // Deleted later because this slot handles the thread's own signal. FWorker is cleared before
    // the signals below, so a handler may start the next comparison.
    FWorker->deleteLater();
    FWorker = nullptr;
    acDiffCompare->setEnabled(true);
    if (FCompleted)
        showRows();
    // showRows needs the lines, so they are released only after it; a cancelled or failed run
    // drops them too.
    FPending1.clear();
    FPending2.clear();
    if (!FError.isEmpty()) {
        emit CompareFailed(FError);
        auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("zevrinPad3"), FError, QMessageBox::Ok, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        // open() does not block, so CompareFinished is sent while the box is still showing.
        box->open();
    }
    emit CompareFinished(FCompleted);
}

void TfrTextDiff::clearRows()
{
    // An empty row table also turns fillGutter off. The pane text is left as it is; only colours
    // and numbers go.
    FRows.clear();
    for (TDiffSide side : {TDiffSide::Left, TDiffSide::Right}) {
        TZevrinSynEdit *editor = pane(side);
        editor->markerDeleteAll(kAddedOrDeletedMarker);
        editor->markerDeleteAll(kModifiedMarker);
        editor->clearMarginText();
        editor->setMarginWidth(kGutterMargin, 0);
        // -1 stands for no range filled yet, so the next fillGutter does not skip its work.
        FFilledFirst[int(side)] = FFilledLast[int(side)] = -1;
    }
}

void TfrTextDiff::showRows()
{
    FRows.build(*Diff, FPending1, FPending2);
    // Both gutters get the width of the longer file: 120 and 1500 lines give 4 digits, and the
    // margin below is measured with five nines, leaving one digit of space. Two empty files still
    // count as one digit.
    const int widest = int(QString::number(std::max(FPending1.size(), FPending2.size())).size());
    for (TDiffSide side : {TDiffSide::Left, TDiffSide::Right}) {
        TZevrinSynEdit *editor = pane(side);
        // Painting is held back so that a large result is not redrawn for each marker.
        editor->setUpdatesEnabled(false);
        editor->setReadOnly(false);
        editor->setTextBytes(FRows.paneText(side).toUtf8());
        editor->setReadOnly(true);
        // Markers belong to rows, so the text with its placeholder rows must be in place first.
        for (int row = 0; row < FRows.rowCount(); ++row) {
            const TDiffRowKind kind = FRows.kind(row);
            if (kind != TDiffRowKind::Unchanged)
                editor->markerAdd(row, kind == TDiffRowKind::Modified ? kModifiedMarker : kAddedOrDeletedMarker);
        }
        editor->setMarginWidth(kGutterMargin, QString(widest + 1, u'9'));
        editor->setUpdatesEnabled(true);
        // Replacing the text makes the remembered range stale even if the same rows are visible,
        // so it is reset to force a fill.
        FFilledFirst[int(side)] = FFilledLast[int(side)] = -1;
        fillGutter(side);
    }
}

// Only the rows on screen get their gutter text; the range filled last is
// remembered so that an update that does not scroll costs nothing.
void TfrTextDiff::fillGutter(TDiffSide side)
{
    if (FRows.rowCount() == 0)
        return;
    TZevrinSynEdit *editor = pane(side);
    const QPair<int, int> range = editor->visibleLineRange();
    const int i = int(side);
    if (range.first == FFilledFirst[i] && range.second == FFilledLast[i])
        return;
    FFilledFirst[i] = range.first;
    FFilledLast[i] = range.second;
    // The range is cut to the rows that exist: with rows 0 to 39 visible and 12 rows in the
    // result, filling stops at row 11.
    for (int row = std::max(range.first, 0); row <= range.second && row < FRows.rowCount(); ++row)
        editor->setMarginText(row, FRows.gutterText(side, row), QsciScintillaBase::STYLE_LINENUMBER);
}

void TfrTextDiff::followScroll(TZevrinSynEdit *from, TZevrinSynEdit *to)
{
    // Setting the other scroll bar calls this method again in the opposite direction before
    // setValue returns. Without the guard a shorter pane would pull the longer one back: from 500,
    // a pane that ends at 300 would send 300 back.
    if (FSyncing)
        return;
    FSyncing = true;
    to->verticalScrollBar()->setValue(from->verticalScrollBar()->value());
    to->horizontalScrollBar()->setValue(from->horizontalScrollBar()->value());
    FSyncing = false;
}

void TfrTextDiff::moveBothTo(int row)
{
    // A negative row means that there is no further difference, and both panes stay where they
    // are.
    if (row < 0)
        return;
    // Setting the caret in one pane would otherwise scroll the other through cursorPositionChanged
    // while both are being placed.
    FAutoSync = false;
    for (TZevrinSynEdit *editor : {edLeft, edRight}) {
        const QPair<int, int> visible = editor->visibleLineRange();
        // Centres the row: with rows 100 to 139 visible, 40 fit, so row 250 gets 230 as its first
        // visible row. Row 5 would give -15 and is held at 0.
        const int screenRows = std::max(1, visible.second - visible.first + 1);
        editor->setCaret(row, 0);
        editor->setFirstVisibleLine(std::max(0, row - screenRows / 2));
    }
    FAutoSync = true;
}

void TfrTextDiff::NextDifference()
{
    // The search starts from the left caret in both directions, wherever the focus is. moveBothTo
    // puts both carets on the same row, so repeated calls step through the differences.
    moveBothTo(FRows.nextDifference(edLeft->caretLine()));
}

void TfrTextDiff::PreviousDifference()
{
    moveBothTo(FRows.previousDifference(edLeft->caretLine()));
}

void TfrTextDiff::SetSideBySide(bool sideBySide)
{
    FSideBySide = sideBySide;
    spDiff->setOrientation(sideBySide ? Qt::Horizontal : Qt::Vertical);
    // Both states are set explicitly because the actions are not in an exclusive group: clicking
    // the checked one would uncheck it. setChecked does not emit triggered, so this method is not
    // called again.
    acDiffAlignHorz->setChecked(sideBySide);
    acDiffAlignVert->setChecked(!sideBySide);
    balanceSplitter();
}

void TfrTextDiff::balanceSplitter()
{
    const int total = FSideBySide ? spDiff->width() : spDiff->height();
    // The second part takes the odd pixel: 801 is split into 400 and 401.
    spDiff->setSizes({total / 2, total - total / 2});
}

void TfrTextDiff::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Every resize returns the splitter to halves, so a position the user dragged lasts until the
    // next one.
    balanceSplitter();
}

bool TfrTextDiff::eventFilter(QObject *watched, QEvent *event)
{
    // The event type is tested first, since the cast to QKeyEvent is valid only for key events.
    // With a modifier such as Ctrl, Tab keeps its usual handling.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Tab
        && static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier) {
        if (watched == edLeft || watched == edRight) {
            (watched == edLeft ? edRight : edLeft)->setFocus(Qt::TabFocusReason);
            // Consumes the key, so it moves the focus to the other pane and does not reach the
            // editor.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
