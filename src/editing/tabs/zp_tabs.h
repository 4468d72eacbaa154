#pragma once
// The pages of the document tab control: a text document (with a place for
// its hex view), a find-in-files search, a dBase table, a text comparison and
// a file browser. Every kind reports its state into the shared four-panel
// status bar through UpdateStatus.

#include "desktop/desktop_file.h"
#include "document_file.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include <QComboBox>
#include <QLabel>
class QProgressBar;
class QStackedLayout;
class THexEditor;
class TZevrinSynEdit;
class THighlighter;
class TzvIniFile;
namespace zv {
class BackgroundLoader;
}

enum TTabSheetType { tstGeneric = 0, tstEdit, tstFilefind, tstDBase, tstTextDiff, tstFileManager };

// The four panels of the main window's status bar.
using TStatusPanels = std::array<QPointer<QLabel>, 4>;

enum TUpdateStatus {
    usAll = 0,
    usCaret = 1,
    usModified = 2,
    usInsertMode = 3,
    usFileName = 4,
    usActions = 5,
    usHexInsertKey = 6,
};

class TzvTabSheet : public QWidget
{
    Q_OBJECT
public:
    explicit TzvTabSheet(QWidget *parent = nullptr);

    TTabSheetType SheetType() const { return FSheetType; }
    void setStatusBar(const TStatusPanels &panels) { FStatusBar = panels; }
    const TStatusPanels &StatusBar() const { return FStatusBar; }

    virtual void UpdateStatus(int what);
    // The tab the tab control shows; only it writes the status bar.
    bool isActiveSheet() const;
    // Runs just before the tab is removed and freed (a search or a
    // comparison stops first).
    std::function<void()> beforeClose;
    void aboutToClose()
    {
        if (beforeClose)
            beforeClose();
    }
    // The text the tab shows (without the changed marker).
    QString caption() const { return FCaption; }
    void setCaption(const QString &caption);

signals:
    // The command states depend on this sheet and must be computed again.
    void updateItemsRequested();
    void captionChanged(TzvTabSheet *sheet);

protected:
    void showEvent(QShowEvent *event) override;
    void setPanel(int index, const QString &text);
    void clearPanels(int from, int to);

    TTabSheetType FSheetType = tstGeneric;

private:
    TStatusPanels FStatusBar;
    QString FCaption;
};

class TzvEditorSheet : public TzvTabSheet
{
    Q_OBJECT
public:
    using TzvTabSheet::TzvTabSheet;

    bool OemEditor() const { return FOemEditor; }
    virtual void setOemEditor(bool value) { FOemEditor = value; }
    void setHighlighterList(QComboBox *combo) { FHighlighterList = combo; }
    QComboBox *HighlighterList() const { return FHighlighterList; }

signals:
    // The check mark of the OEM command follows the sheet.
    void oemStateChanged(bool oem);

protected:
    // Selects the selector entry of that highlighter, entry 0 when none.
    void syncHighlighterList(const THighlighter *highlighter);

    bool FOemEditor = false;
    QPointer<QComboBox> FHighlighterList;
};

// What a text document asks of the program around it.
struct TEditorSheetHost
{
    // The save dialog: the chosen file name, or empty when cancelled.
    std::function<QString(const QString &suggested)> saveAsName;
    // Ctrl+Enter: open this file (it exists) in a text tab.
    std::function<void(const QString &fileName)> openFile;
    // Ctrl+Enter on a name that does not exist: the open dialog.
    std::function<void()> showOpenDialog;
    // Ctrl+Tab / Ctrl+Shift+Tab.
    std::function<void(bool forward)> switchTab;
};

class TEditorTabSheet : public TzvEditorSheet
{
    Q_OBJECT
public:
    TEditorTabSheet(const TzvIniFile *ini, const TEditorSheetHost &host, QWidget *parent = nullptr);
    ~TEditorTabSheet() override;

    TZevrinSynEdit *Editor() const { return FEditor; }
    // The bytes of the same document; visible only in the hex view.
    THexEditor *HexEditor() const { return FHexEditor; }
    bool HexEdit() const { return FHexEdit; }
    // Switches between text and hex view through the document's encoding.
    // False (and no switch) when the text holds characters the encoding
    // cannot write and the user does not take UTF-8 for them.
    bool setHexEdit(bool on);

    QString Filename() const { return FDocument.Filename(); }
    // Binds a name without touching the file: the highlighter follows it.
    void setFilename(const QString &fileName);
    // The one changed state of the document, asked by both views and every
    // switch. Setting it decides for both views: false makes the state shown
    // the saved one; true leaves no saved state that undo or redo could reach
    // (so undoing an edit made after a switch never clears it).
    bool ContentChanged() const { return FContentChanged; }
    void setContentChanged(bool value);
    qint64 TimeStamp() const { return FDocument.TimeStamp(); }
    bool FileChanged() const { return FDocument.FileChanged(); }
    bool isEmpty() const;

    zv::DocumentFile &document() { return FDocument; }
    const zv::DocumentFile &document() const { return FDocument; }

    // False (and nothing changed) when the file does not exist; a file that
    // cannot be read is reported and changes nothing either. In the hex view
    // the bytes are shown unchanged and read only as far as they are shown.
    // A big file going into an empty tab is read and decoded on a worker:
    // LoadFile returns true at once, the tab shows its progress and holds
    // back the user's input, and loadEnded tells how it went.
    bool LoadFile(const QString &fileName);
    // A big file is still coming in.
    bool Loading() const { return FLoading; }
    // Asks "Laden abbrechen?" while a file is coming in; "Ja" stops it and
    // empties the tab (loadEnded(false)). True when no load goes on anymore.
    bool askCancelLoad();
    bool SaveFile();
    bool SaveFileAs();
    // Empties the text and forgets the file (the last tab is reset instead of closed).
    void Reset(const QString &caption);

    zv::LineBreakFormat lineBreak() const { return FDocument.lineBreak(); }
    // Enter then types this break too.
    void setLineBreak(zv::LineBreakFormat format);

    void setOemEditor(bool value) override;
    void UpdateStatus(int what) override;

    // The line and column (both from 1) the status bar shows.
    QString caretText() const;

signals:
    // A load on the worker ended: loaded (also when the file went to the hex
    // view), or not (refused, failed or cancelled: the tab is as before).
    void loadEnded(bool loaded);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Asks before a file another program wrote since the load or the last
    // save is overwritten; false when the user keeps it.
    bool mayOverwrite(const QString &fileName);
    void startBackgroundLoad(const QString &fileName);
    void takeLoadedBlock();
    void endBackgroundLoad(bool cancelled);
    void showLoadProgress();
    QString loadProgressText() const;
    bool heldBackWhileLoading(QEvent *event);
    bool writeDocument(const QString &fileName, bool bindName);
    bool writeHexDocument(const QString &fileName, bool bindName);
    bool loadHexFile(const QString &fileName);
    // Asks whether a file too big for the text view opens in the hex view.
    bool offerHexView(const QString &fileName, const QString &why);
    void applyHexFont();
    // Sets the views' save points for the mark, then shows it.
    void markViewsChanged(bool changed);
    // Shows the mark (tab, status bar) without touching the views.
    void showContentChanged(bool value);
    void openWordAtCaret();
    void onHighlighterChanged();
    // The editor types the document's break (a U+2028 document holds LF).
    void followLineBreak();

    const TzvIniFile *FIniFile;
    TEditorSheetHost FHost;
    TZevrinSynEdit *FEditor = nullptr;
    THexEditor *FHexEditor = nullptr;
    QStackedLayout *FViews = nullptr;
    zv::DocumentFile FDocument;
    bool FContentChanged = false;
    // The text editor's save point is not the saved state (it was set by
    // putting a changed text in): reaching it again leaves the text changed.
    bool FTextSavePointLost = false;
    bool FHexEdit = false;
    bool FLoading = false;
    std::unique_ptr<zv::BackgroundLoader> FLoad;
    QString FLoadFileName;
    QString FCaptionBeforeLoad;
    THighlighter *FHighlighterBeforeLoad = nullptr;
    bool FLoadBegun = false;
    bool FAskingCancel = false;
    qint64 FLoadedBytes = 0;
    QProgressBar *FProgress = nullptr;
};

// A text tab of a desktop that has not been shown yet. It has no editor and
// has read no file: it keeps the stored entry (file, view, caret,
// bookmarks), which a desktop written meanwhile gets back unchanged. The
// file commands put a TEditorTabSheet in its place when it is first shown
// or its text is needed.
class TDesktopTabSheet : public TzvTabSheet
{
    Q_OBJECT
public:
    explicit TDesktopTabSheet(const zv::DesktopEntry &entry, QWidget *parent = nullptr);
    const zv::DesktopEntry &Entry() const { return FEntry; }
    QString Filename() const { return FEntry.fileName; }

private:
    zv::DesktopEntry FEntry;
};

// Hosts the frame of one of the other kinds; the frame comes with its feature
// (the dBase tab TdBaseTabSheet lives with its frame in zp_dbase).
class TFramedTabSheet : public TzvTabSheet
{
    Q_OBJECT
public:
    TFramedTabSheet(TTabSheetType type, const QString &caption, QWidget *parent = nullptr);
    void setFrame(QWidget *frame);
    QWidget *Frame() const { return FFrame; }
    // The frame's status text for panel 3 (find in files, file browser).
    void setStatusTextProvider(std::function<QString()> provider) { FStatusText = std::move(provider); }
    void UpdateStatus(int what) override;

private:
    QPointer<QWidget> FFrame;
    std::function<QString()> FStatusText;
};

class TFindFileTabSheet : public TFramedTabSheet
{
    Q_OBJECT
public:
    explicit TFindFileTabSheet(QWidget *parent = nullptr)
        : TFramedTabSheet(tstFilefind, QStringLiteral("Suchen"), parent) {}
};

class TFileManagerTabSheet : public TFramedTabSheet
{
    Q_OBJECT
public:
    explicit TFileManagerTabSheet(QWidget *parent = nullptr)
        : TFramedTabSheet(tstFileManager, QStringLiteral("Datei-Browser"), parent) {}
};

// The compare tab: its frame shows two editors; the status bar follows the
// one with the focus (the left one when neither has it).
class TTextDiffTabSheet : public TzvEditorSheet
{
    Q_OBJECT
public:
    explicit TTextDiffTabSheet(QWidget *parent = nullptr);
    void setFrame(QWidget *frame, TZevrinSynEdit *left, TZevrinSynEdit *right);
    QWidget *Frame() const { return FFrame; }
    TZevrinSynEdit *CurrentEditor() const;
    void UpdateStatus(int what) override;
    void setOemEditor(bool value) override;

private:
    QPointer<QWidget> FFrame;
    QPointer<TZevrinSynEdit> FLeft;
    QPointer<TZevrinSynEdit> FRight;
};
