#pragma once
// TfrTextDiff: the compare tab's frame. Two read-only editor panes show two
// text files line-aligned, with placeholder rows where one side has no line,
// changed rows coloured and each pane's gutter numbering the lines of its own
// file. The comparison runs on a worker thread, so the window stays
// responsive; it can be cancelled and is cancelled when the frame goes.
//
// Files are read on worker threads too, under the text tabs' size limit
// (Options/MaxFileSizeMB and the free memory); no worker touches a widget.
//
// The frame reaches nothing outside itself: it asks for a status refresh
// through UpdateStatusRequested (4 after a file was loaded) and takes the
// open dialog's filters and start folder from its owner.
#include "Diff.h"
#include "diff_rows.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class QAction;
class QLabel;
class QSplitter;
class QThread;
class QToolBar;
class TZevrinSynEdit;
class TzvIniFile;
struct TDiffSideText;
namespace zv {
struct DocumentSettings;
}

class TfrTextDiff : public QWidget
{
    Q_OBJECT
public:
    // The panes take the Editor display settings of ini (defaults without).
    explicit TfrTextDiff(QWidget *parent = nullptr, const TzvIniFile *ini = nullptr);
    ~TfrTextDiff() override;

    // Loads each existing file into its pane; does not compare.
    void Init(const QString &firstFile, const QString &secondFile);
    // Starts reading an existing file for one pane on a worker; false (and
    // nothing changed) when it is no file. When the text has arrived the
    // pane shows it and `then` learns whether it did: a file the text tabs
    // would refuse (too big, unreadable) is reported and changes nothing, a
    // file gone meanwhile is ignored. LoadFinished follows once no side is
    // being read any more.
    bool LoadSide(TDiffSide side, const QString &fileName, std::function<void(bool loaded)> then = {});
    bool IsLoading() const { return FLoading[0] || FLoading[1]; }

    // What choosing a file does once the user confirmed it: loads the side,
    // forgets the last result and compares when both sides have a file.
    void OpenFile(TDiffSide side, const QString &fileName);

    // Runs the comparison on a worker (which reads the files again); while
    // a side is still being read, it runs as soon as that is done. False
    // when one is already running or waiting.
    bool Compare();
    bool IsComparing() const { return FWorker != nullptr || FCompareWhenLoaded; }
    void CancelCompare();
    void NextDifference();
    void PreviousDifference();
    void SetSideBySide(bool sideBySide);

    // The open dialog: Qt filter strings, the selected one, and where it starts.
    void setOpenDialogFilters(const QStringList &filters, int selected);
    void setStartFolderProvider(std::function<QString()> provider);

    QString LeftFilename() const { return FLeftFilename; }
    QString RightFilename() const { return FRightFilename; }
    const TDiffRows &Rows() const { return FRows; }
    bool AutoSync() const { return FAutoSync; }

    TZevrinSynEdit *edLeft = nullptr;
    TZevrinSynEdit *edRight = nullptr;
    QAction *acDiffFile1 = nullptr;
    QAction *acDiffFile2 = nullptr;
    QAction *acDiffCompare = nullptr;
    QAction *acDiffAlignHorz = nullptr;
    QAction *acDiffAlignVert = nullptr;
    QAction *acDiffNext = nullptr;
    QAction *acDiffPrev = nullptr;

signals:
    void UpdateStatusRequested(int what);
    // Every side that was being read has arrived (or was refused).
    void LoadFinished();
    // After every comparison: completed is false when it was cancelled or
    // failed; a failure also brings a German message.
    void CompareFinished(bool completed);
    void CompareFailed(const QString &message);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TZevrinSynEdit *pane(TDiffSide side) const { return side == TDiffSide::Left ? edLeft : edRight; }
    TZevrinSynEdit *createPane(QWidget *parent, const TzvIniFile *ini);
    void chooseFile(TDiffSide side);
    bool applySide(TDiffSide side, const QString &path, const TDiffSideText &text);
    zv::DocumentSettings readSettings() const;
    void onCompareDone();
    void stopWorker();
    void showRows();
    void clearRows();
    void fillGutter(TDiffSide side);
    void followScroll(TZevrinSynEdit *from, TZevrinSynEdit *to);
    void moveBothTo(int row);
    void balanceSplitter();

    TDiff *Diff = nullptr;
    const TzvIniFile *FIni = nullptr;
    bool FLoading[2] = {false, false};
    quint64 FLoadGeneration[2] = {0, 0};
    bool FCompareWhenLoaded = false;
    TDiffRows FRows;
    QString FLeftFilename;
    QString FRightFilename;
    bool FAutoSync = true;
    bool FSyncing = false;
    bool FSideBySide = true;
    QLabel *txLeft = nullptr;
    QLabel *txRight = nullptr;
    QSplitter *spDiff = nullptr;
    QToolBar *tbDiff = nullptr;
    QStringList FFilters;
    int FFilterIndex = 0;
    std::function<QString()> FStartFolder;

    QThread *FWorker = nullptr;
    QStringList FPending1;
    QStringList FPending2;
    bool FCompleted = false;
    QString FError;
    int FFilledFirst[2] = {-1, -1};
    int FFilledLast[2] = {-1, -1};
};
