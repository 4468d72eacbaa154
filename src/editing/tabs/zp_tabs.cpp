/*
 * Implements the tab pages: the text and hex editor tab, the desktop entry, the framed pages and
 * the text comparison. An editor tab shows its document in one of two views; FHexEdit tells which
 * one holds the content, and the other is kept empty. Encoding, line break and file name live in
 * FDocument, so loading, saving and switching views have to keep it in step with the view. Changes
 * end in UpdateStatus(), which fills the status panels, and in signals to the surroundings. Code
 * that fills a view blocks its signals and afterwards calls the needed handlers itself.
 */
#include "zp_tabs.h"

#include "hex_editor.h"
#include "hex_file.h"
#include "file_reader.h"
#include "hex_text_bridge.h"
#include "highlighter.h"
#include "native_path.h"
#include "zl_ini.h"
#include "zl_msgbx.h"
#include "zp_class.h"
#include "zp_syn.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

// ---------------------------------------------------------------- TzvTabSheet

TzvTabSheet::TzvTabSheet(QWidget *parent)
    : QWidget(parent)
{
}

// The plain sheet has nothing to show; sheets with content override this.
void TzvTabSheet::UpdateStatus(int) {}

void TzvTabSheet::setCaption(const QString &caption)
{
    // An unchanged caption emits nothing, so callers may set it again freely.
    if (caption == FCaption)
        return;
    FCaption = caption;
    emit captionChanged(this);
}

void TzvTabSheet::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    UpdateStatus(usAll);
}

void TzvTabSheet::setPanel(int index, const QString &text)
{
    // An index outside the panels or an empty slot is skipped silently, so a sheet can update its
    // status before it has been given panels.
    if (index >= 0 && index < int(FStatusBar.size()) && FStatusBar[index])
        FStatusBar[index]->setText(text);
}

void TzvTabSheet::clearPanels(int from, int to)
{
    // Both ends are included: clearPanels(1, 3) empties three panels.
    for (int i = from; i <= to; ++i)
        setPanel(i, QString());
}

// ------------------------------------------------------------- TzvEditorSheet

void TzvEditorSheet::syncHighlighterList(const THighlighter *highlighter)
{
    if (!FHighlighterList)
        return;
    // The registry's list index is compared with the data of the entries, not with their row,
    // because the two can differ when the list leaves out highlighters. Without a registry,
    // without a highlighter or for syGeneral this is -1, and entry 0 is selected.
    const int wanted = dmEditModule && highlighter ? dmEditModule->HighlighterIndex(highlighter) : -1;
    int entry = 0;
    for (int i = 0; i < FHighlighterList->count(); ++i) {
        if (wanted >= 0 && FHighlighterList->itemData(i).toInt() == wanted) {
            entry = i;
            break;
        }
    }
    if (FHighlighterList->count() > 0 && FHighlighterList->currentIndex() != entry) {
        // The change comes from the program; without the blocker the list would report it like a
        // choice by the user.
        const QSignalBlocker block(FHighlighterList);
        FHighlighterList->setCurrentIndex(entry);
    }
}

// ------------------------------------------------------------ TEditorTabSheet

namespace {
QString encodingName(zv::TextEncoding encoding)
{
    // Both UTF-8 forms, with and without a mark, get the same name. Encodings not named here are
    // shown as ANSI.
    switch (encoding) {
    case zv::TextEncoding::Utf8:
    case zv::TextEncoding::Utf8NoMark: return QStringLiteral("UTF-8");
    case zv::TextEncoding::Utf16LE: return QStringLiteral("UTF-16 LE");
    case zv::TextEncoding::Utf16BE: return QStringLiteral("UTF-16 BE");
    default: return QStringLiteral("ANSI");
    }
}
} // namespace

// Builds both views at once and puts them on a stack, the text view in front. Without a settings
// file the document starts with default settings.
TEditorTabSheet::TEditorTabSheet(const TzvIniFile *ini, const TEditorSheetHost &host, QWidget *parent)
    : TzvEditorSheet(parent)
    , FIniFile(ini)
    , FHost(host)
    , FDocument(ini ? zv::DocumentSettings::read(*ini) : zv::DocumentSettings())
{
    FSheetType = tstEdit;
    FViews = new QStackedLayout(this);
    FViews->setContentsMargins(0, 0, 0, 0);
    FEditor = new TZevrinSynEdit(this, ini);
    FEditor->setFrameShape(QFrame::NoFrame);
    FViews->addWidget(FEditor);
    // Both views pass their events through eventFilter(), where the tab's own keys are taken
    // before the editor sees them.
    FEditor->installEventFilter(this);
    FHexEditor = new THexEditor(this);
    FHexEditor->setFrameShape(QFrame::NoFrame);
    FViews->addWidget(FHexEditor);
    FHexEditor->installEventFilter(this);
    applyHexFont();
    // The hex view's handlers test FHexEdit, so that signals from the hidden view change neither
    // the status nor the changed mark.
    connect(FHexEditor, &THexEditor::selectionChanged, this, [this] {
        if (FHexEdit)
            UpdateStatus(usCaret);
    });
    // The hex buffer itself knows when no saved state is reachable any more.
    connect(FHexEditor, &THexEditor::modificationChanged, this, [this](bool modified) {
        if (FHexEdit)
            showContentChanged(modified);
    });
    connect(FHexEditor, &THexEditor::insertModeChanged, this, [this] {
        if (FHexEdit)
            UpdateStatus(usInsertMode);
    });

    connect(FEditor, &QsciScintilla::cursorPositionChanged, this, [this] { UpdateStatus(usCaret); });
    connect(FEditor, &QsciScintilla::selectionChanged, this, [this] { UpdateStatus(usCaret); });
    // Back at the editor's save point is unchanged only while that point is
    // the saved state.
    connect(FEditor, &QsciScintilla::modificationChanged, this, [this](bool modified) {
        // FTextSavePointLost covers the case where the editor calls its text unmodified although
        // that text was never saved, for example after a changed document was switched from hex to
        // text.
        if (!FHexEdit)
            showContentChanged(modified || FTextSavePointLost);
    });
    // Every path that assigns a highlighter with signals enabled reaches the OEM switch through
    // this connection; paths that block the signals call onHighlighterChanged() themselves.
    connect(FEditor, &TZevrinSynEdit::OnChangeHighlighter, this, [this] { onHighlighterChanged(); });
    setFocusProxy(FEditor);
}

TEditorTabSheet::~TEditorTabSheet() = default;

bool TEditorTabSheet::isEmpty() const
{
    return FHexEdit ? FHexEditor->dataSize() == 0 : FEditor->byteLength() == 0;
}

// Moves the content from one view to the other and returns false, with the old view still in
// place, when the user declines or the data is too big. Everything that can refuse comes before
// the first change to a view. The target is filled first, then the source emptied, then FHexEdit
// and the visible widget change together. The changed mark is carried over, because a switch of
// view is neither an edit nor a save.
bool TEditorTabSheet::setHexEdit(bool on)
{
    if (on == FHexEdit)
        return true;
    // Taken before the views are filled, since filling them gives them new save points that say
    // nothing about the file.
    const bool changed = FContentChanged;
    if (on) {
        // The hex view shows the bytes the document's encoding gives, not the editor's internal
        // UTF-8. Characters that encoding lacks make the result not ok.
        zv::EncodedText bytes = zv::textToBytes(FEditor->textBytes(), FDocument);
        if (!bytes.ok()) {
            const int answer = MessageDialog(
                QStringLiteral("Der Text kann nicht in seiner Kodierung als Bytes gezeigt werden."),
                QStringLiteral("Die Zeichen \"%1\" gibt es in der Kodierung %2 nicht.\n\n"
                               "Wählen Sie \"Ja\" um den Text als UTF-8 zu zeigen oder brechen Sie "
                               "die Aktion ab.")
                    .arg(bytes.unencodable.left(40), encodingName(FDocument.encoding())),
                mtConfirmation, TMsgDlgButtons(msgButton(mbYes) | msgButton(mbCancel)));
            if (answer != mrYes)
                return false;
            // The encoding has to change before the second conversion, because textToBytes() reads
            // it from FDocument.
            FDocument.setEncoding(zv::TextEncoding::Utf8NoMark);
            bytes = zv::textToBytes(FEditor->textBytes(), FDocument);
        }
        FHexEditor->setData(bytes.bytes);
        {
            // The text lives in the bytes now; the hidden view keeps none.
            const QSignalBlocker block(FEditor);
            // Signals are blocked so that emptying the view doesn't look like an edit by the user.
            FEditor->setTextBytes(QByteArray());
        }
        FHexEdit = true;
        FViews->setCurrentWidget(FHexEditor);
        setFocusProxy(FHexEditor);
    } else {
        // The hex view holds any size; the text view only what a load would take.
        const qint64 limit = FDocument.settings().maxFileSize;
        // The limit is in bytes, and shifting by 20 turns it into whole megabytes for the message:
        // 52428800 >> 20 is 50.
        if (FHexEditor->dataSize() > limit) {
            MessageDialog(QStringLiteral("Die Bytes können nicht als Text gezeigt werden."),
                          QStringLiteral("Die Daten sind zu groß für die Textansicht (%1 MB). Gezeigt werden "
                                         "Texte bis %2 MB; die Grenze steht in Options/MaxFileSizeMB.")
                              .arg(FHexEditor->dataSize() >> 20)
                              .arg(limit >> 20),
                          mtError, mbOKOnly);
            return false;
        }
        // Bytes edited in the hex view may now read as another encoding or line break than before.
        // FDocument takes over what the decoder found, so that a later save writes the text the
        // way it was read.
        const zv::DecodedText text = zv::bytesToText(FHexEditor->data(), FDocument);
        FDocument.setEncoding(text.encoding);
        FDocument.setLineBreak(text.lineBreak);
        {
            const QSignalBlocker block(FEditor);
            FEditor->setTextBytes(text.utf8);
        }
        // The bytes live in the text now; the hex view keeps none.
        FHexEditor->setData(QByteArray());
        FHexEdit = false;
        FViews->setCurrentWidget(FEditor);
        setFocusProxy(FEditor);
    }
    // Focus moves along when the window is visible and the view is enabled; in a hidden window the
    // focus proxy set above is enough.
    if (window()->isVisible() && FViews->currentWidget()->isEnabled())
        FViews->currentWidget()->setFocus();
    // The view just filled stands at a save point of its own; the document's
    // mark decides whether that point is the saved state.
    markViewsChanged(changed);
    emit captionChanged(this);
    UpdateStatus(usAll);
    return true;
}

void TEditorTabSheet::applyHexFont()
{
    // The hex view follows the text editor's font and the document's current code page, so this
    // has to run again after the code page changes.
    FHexEditor->setFont(FEditor->editorFont());
    FHexEditor->setCodePage(FDocument.codePage());
}

void TEditorTabSheet::setFilename(const QString &fileName)
{
    // Signals stay enabled here, so a changed highlighter also switches the OEM mode through
    // onHighlighterChanged().
    FEditor->setHighlighter(HighlighterForFile(fileName));
    // The document keeps the name; binding without a load goes through it.
    if (fileName.isEmpty())
        FDocument = zv::DocumentFile(FDocument.settings());
    UpdateStatus(usFileName);
}

void TEditorTabSheet::setContentChanged(bool value)
{
    markViewsChanged(value);
}

// Brings the save points of the views and the visible mark into line with one answer: does the
// content differ from the file? Loading itself leaves this to its caller, while saving, resetting
// and switching views end here.
void TEditorTabSheet::markViewsChanged(bool changed)
{
    // Changed: no state that undo or redo reaches is the saved one any more.
    // Unchanged: the state shown is the saved one.
    FTextSavePointLost = changed && !FHexEdit;
    // FTextSavePointLost has to be settled before this call: setSavePoint() emits
    // modificationChanged(false), and the handler combines that with the flag. With the flag still
    // set, the tab would show as changed again.
    if (!changed && FEditor->isModified())
        FEditor->setSavePoint();
    if (FHexEdit) {
        // Blocked because showContentChanged() below reports the result once for both views.
        const QSignalBlocker block(FHexEditor);
        FHexEditor->setModified(changed);
    }
    showContentChanged(changed);
}

void TEditorTabSheet::showContentChanged(bool value)
{
    // Repeated reports of the same state end here, so the caption and status signals go out on
    // real changes.
    if (value == FContentChanged)
        return;
    FContentChanged = value;
    emit captionChanged(this);
    UpdateStatus(usModified);
}

bool TEditorTabSheet::loadHexFile(const QString &fileName)
{
    // A missing file returns false without a message, as in LoadFile(); the caller decides what to
    // tell the user.
    if (!zv::pathExists(fileName))
        return false;
    QString error;
    if (!FHexEditor->openFile(fileName, &error)) {
        MessageDialog(QStringLiteral("Die Datei kann nicht geöffnet werden."), error, mtError, mbOKOnly);
        return false;
    }
    // Bound after the file has been opened, so a failed open leaves the document with its old
    // name.
    zv::bindHexFile(FDocument, fileName);
    {
        // The hidden text view takes the highlighter for the name, and with it
        // the OEM mode the highlighter asks for.
        const QSignalBlocker block(FEditor);
        FEditor->setTextBytes(QByteArray());
        FEditor->setHighlighter(HighlighterForFile(fileName));
    }
    // Needed because the blocker above held back the editor's signal.
    onHighlighterChanged();
    UpdateStatus(usFileName);
    UpdateStatus(usCaret);
    return true;
}

// Loads into the view that is active. Returns false without a message when the file isn't found,
// and after a message when it can't be read; a file that is too big leads to the offer of the hex
// view.
bool TEditorTabSheet::LoadFile(const QString &fileName)
{
    if (FHexEdit)
        return loadHexFile(fileName);
    // A separate loader takes the file first. FDocument is replaced after success, so a failed
    // load leaves the tab's name, encoding and text untouched.
    zv::DocumentFile loader(FDocument.settings());
    const zv::LoadResult result = loader.LoadFile(fileName);
    if (result.status == zv::LoadResult::NotFound)
        return false;
    if (result.status == zv::LoadResult::Failed) {
        if (result.tooBig)
            return offerHexView(fileName, result.error);
        MessageDialog(QStringLiteral("Die Datei kann nicht geöffnet werden."), result.error, mtError,
                      mbOKOnly);
        return false;
    }
    FDocument = std::move(loader);
    {
        // The highlighter goes in while the editor is empty: assigning it to a
        // big text would style the whole text at once instead of what is shown.
        const QSignalBlocker block(FEditor);
        FEditor->setTextBytes(QByteArray());
        FEditor->setHighlighter(HighlighterForFile(fileName));
        FEditor->setTextBytes(result.utf8);
    }
    // The signals were blocked above, so the OEM mode of the new highlighter is applied here,
    // after the text is in the editor; setOemEditor() then converts that text if the code page
    // changes.
    onHighlighterChanged();
    UpdateStatus(usFileName);
    UpdateStatus(usCaret);
    return true;
}

bool TEditorTabSheet::offerHexView(const QString &fileName, const QString &why)
{
    // The hex view reads the file block by block as it is shown, so a file
    // too big for the text view can still be looked at and searched.
    const int answer =
        MessageDialog(QStringLiteral("Die Datei ist zu groß für die Textansicht."),
                      why + QStringLiteral("\n\nSoll die Datei in der Hex-Ansicht geöffnet werden? Die Hex-Ansicht liest "
                                           "die Datei nur stückweise."),
                      mtConfirmation, TMsgDlgButtons(msgButton(mbYes) | msgButton(mbNo)));
    // The view is switched before the file is loaded, and the switch can itself be refused when
    // the present text can't be shown in its encoding. On "No" nothing has been touched.
    if (answer != mrYes || !setHexEdit(true))
        return false;
    return loadHexFile(fileName);
}

// Saves the hex view's bytes: check the size, read everything, check the reading, write, then open
// the written file again. The order matters because the hex view may still be reading from the
// very file that is replaced. Until the write has succeeded, each failure returns false with the
// edits still in the tab.
bool TEditorTabSheet::writeHexDocument(const QString &fileName, bool bindName)
{
    // A save holds all bytes in memory (below); more than the program can
    // safely hold would end it with every other tab's edits.
    if (const qint64 limit = zv::safeLoadLimit(); FHexEditor->dataSize() > limit) {
        MessageDialog(QStringLiteral("Die Datei kann nicht gespeichert werden."),
                      QStringLiteral("Die Daten sind zu groß zum Speichern (%1 MB); der freie Arbeitsspeicher reicht "
                                     "für %2 MB. Die Änderungen bleiben im Tab erhalten.")
                          .arg(FHexEditor->dataSize() >> 20)
                          .arg(limit >> 20),
                      mtError, mbOKOnly);
        return false;
    }
    // Noted now because reopening the file replaces the view's content. Without a selection both
    // values are the caret position, which restores a bare caret.
    const qint64 anchor = FHexEditor->hasSelection() ? FHexEditor->selectionStart() : FHexEditor->caretPosition();
    const qint64 caret = FHexEditor->hasSelection() ? FHexEditor->selectionEnd() : FHexEditor->caretPosition();
    // The whole content is in memory before the file is replaced: a lazy
    // read must never meet bytes the write is overwriting.
    const QByteArray bytes = FHexEditor->data();
    // Asked after data(), because reading all bytes is what brings a failed read to light. Writing
    // such incomplete bytes would replace the file with damaged content.
    if (FHexEditor->buffer().readFailed()) {
        MessageDialog(QStringLiteral("Die Datei kann nicht gespeichert werden."),
                      QStringLiteral("Die Datei %1 wurde von einem anderen Programm gekürzt; ein Teil ihrer "
                                     "Bytes konnte nicht mehr gelesen werden. Laden Sie die Datei neu.")
                          .arg(QDir::toNativeSeparators(Filename())),
                      mtError, mbOKOnly);
        return false;
    }
    const zv::SaveResult result = zv::saveHexBytes(FDocument, fileName, bytes);
    if (!result.ok) {
        MessageDialog(QStringLiteral("Die Datei kann nicht gespeichert werden."), result.error, mtError, mbOKOnly);
        return false;
    }
    if (!result.warning.isEmpty())
        MessageDialog(QStringLiteral("Sicherungskopie"), result.warning, mtWarning, mbOKOnly);
    // From now on the bytes are read from the file just written; what could
    // be undone referred to the old one.
    if (!FHexEditor->openFile(fileName, nullptr))
        FHexEditor->setData(bytes);
    // The content has the same length as before, so the noted positions still fit.
    FHexEditor->setSelection(anchor, caret);
    if (bindName) {
        {
            const QSignalBlocker block(FEditor);
            FEditor->setHighlighter(HighlighterForFile(fileName));
        }
        // Called directly because the editor's signal was blocked; it switches the OEM mode, which
        // in hex view changes the code page but not the bytes.
        onHighlighterChanged();
        setCaption(QFileInfo(fileName).fileName());
    }
    setContentChanged(false);
    UpdateStatus(usFileName);
    return true;
}

// Writes the active view to disk. bindName is true for Save As: the document then takes the new
// name, and highlighter and caption follow it. Returns false when the user cancels or the write
// fails; the tab isn't marked as saved in that case.
bool TEditorTabSheet::writeDocument(const QString &fileName, bool bindName)
{
    if (FHexEdit)
        return writeHexDocument(fileName, bindName);
    QByteArray text = FEditor->textBytes();
    // Checked before anything is written, so the user can choose UTF-8 or cancel instead of losing
    // characters the encoding lacks.
    const QString unencodable = FDocument.unencodableCharacters(text, fileName);
    if (!unencodable.isEmpty()) {
        const int answer = MessageDialog(
            QStringLiteral("Die Datei kann nicht in ihrer Kodierung gespeichert werden."),
            QStringLiteral("Die Zeichen \"%1\" gibt es in der Kodierung %2 nicht.\n\n"
                           "Wählen Sie \"Ja\" um die Datei als UTF-8 zu speichern oder brechen Sie "
                           "die Aktion ab.")
                .arg(unencodable.left(40), encodingName(FDocument.encoding())),
            mtConfirmation, TMsgDlgButtons(msgButton(mbYes) | msgButton(mbCancel)));
        if (answer != mrYes)
            return false;
        FDocument.setEncoding(zv::TextEncoding::Utf8NoMark);
    }
    const zv::SaveResult result = bindName ? FDocument.SaveFileAs(fileName, text) : FDocument.SaveFile(text);
    if (!result.ok) {
        MessageDialog(QStringLiteral("Die Datei kann nicht gespeichert werden."), result.error,
                      mtError, mbOKOnly);
        return false;
    }
    if (!result.warning.isEmpty())
        MessageDialog(QStringLiteral("Sicherungskopie"), result.warning, mtWarning, mbOKOnly);
    if (bindName) {
        FEditor->setHighlighter(HighlighterForFile(fileName));
        setCaption(QFileInfo(fileName).fileName());
    }
    // The handler for modificationChanged may run here while FTextSavePointLost is still set, and
    // would then keep the changed mark. setContentChanged(false) has to follow, since it clears
    // the flag and settles the mark.
    FEditor->setSavePoint();
    setContentChanged(false);
    UpdateStatus(usFileName);
    return true;
}

bool TEditorTabSheet::SaveFile()
{
    // A document without a name has no target yet, so saving turns into Save As.
    if (Filename().isEmpty())
        return SaveFileAs();
    return writeDocument(Filename(), false);
}

bool TEditorTabSheet::SaveFileAs()
{
    const QString suggested = Filename().isEmpty() ? caption() : Filename();
    // Without a callback from the host the name stays empty, which counts as cancelled. A new
    // document offers its caption as the suggested name.
    const QString chosen = FHost.saveAsName ? FHost.saveAsName(suggested) : QString();
    if (chosen.isEmpty()) {
        // A cancelled Save As leaves the document marked as changed.
        setContentChanged(true);
        return false;
    }
    return writeDocument(chosen, true);
}

// Turns the tab back into an empty, unnamed and unchanged document. Both views are emptied, but
// FHexEdit stays, so the tab keeps showing the view it had.
void TEditorTabSheet::Reset(const QString &caption)
{
    {
        const QSignalBlocker block(FEditor);
        FEditor->setTextBytes(QByteArray());
    }
    FHexEditor->setData(QByteArray());
    // A fresh document drops the file name and keeps the settings read at construction.
    FDocument = zv::DocumentFile(FDocument.settings());
    FEditor->setHighlighter(nullptr);
    // With no highlighter this switches the OEM mode off. If the editor's signal has already done
    // so, setOemEditor() returns at once.
    onHighlighterChanged();
    setCaption(caption);
    setContentChanged(false);
    UpdateStatus(usAll);
}

// Switches between the ANSI and OEM reading of the same bytes. The document converts the text
// first and may refuse; editor, hex view and FOemEditor follow after success, so they don't drift
// apart.
void TEditorTabSheet::setOemEditor(bool value)
{
    if (value == FOemEditor)
        return;
    QString unencodable;
    // In the hex view the bytes stay as they are; only their table changes.
    const auto text = FDocument.setOemEditor(value, FHexEdit ? QByteArray() : FEditor->textBytes(), &unencodable);
    if (!text) {
        MessageDialog(QStringLiteral("Der OEM-Modus kann nicht gewechselt werden."),
                      QStringLiteral("Die Zeichen \"%1\" gibt es in der anderen Codepage nicht.")
                          .arg(unencodable.left(40)),
                      mtError, mbOKOnly);
        // The state hasn't changed, but it is emitted so that a control which already shows the
        // new value can go back.
        emit oemStateChanged(FOemEditor);
        return;
    }
    FOemEditor = value;
    // Text that reads the same in both code pages, such as plain ASCII, is left alone. Otherwise
    // the caret is restored by line and column, because the same character position can have
    // another byte offset in the new UTF-8 text.
    if (!FHexEdit && *text != FEditor->textBytes()) {
        const int line = FEditor->caretLine();
        const int column = FEditor->caretColumn();
        {
            const QSignalBlocker block(FEditor);
            FEditor->setTextBytes(*text);
            FEditor->setCaret(line, column);
        }
        // The same bytes read again: the text's new save point is the saved
        // state only when the document had none to lose.
        markViewsChanged(FContentChanged);
    }
    // The document's code page has changed by now, so applyHexFont() hands the new one to the hex
    // view.
    FEditor->setOemMode(value);
    applyHexFont();
    emit oemStateChanged(value);
}

void TEditorTabSheet::onHighlighterChanged()
{
    const THighlighter *h = FEditor->Highlighter();
    // The highlighter decides in both directions: syBatches, with tag 1, switches the OEM mode on,
    // while syCpp, with tag 0, or no highlighter switches it off.
    setOemEditor(h && h->Tag() == 1);
}

QString TEditorTabSheet::caretText() const
{
    // Lines and columns count from 0 in the editor and from 1 for the user: the start of the text
    // shows as "1:1".
    return QStringLiteral("%1:%2").arg(FEditor->caretLine() + 1).arg(FEditor->caretColumn() + 1);
}

// Refreshes the panels that belong to what, or the whole bar for usAll: 0 is the position, 1 the
// changed mark, 2 the insert mode and 3 the file name.
void TEditorTabSheet::UpdateStatus(int what)
{
    const bool all = what == usAll;
    if (all || what == usCaret)
        setPanel(0, FHexEdit ? FHexEditor->selectionText() : caretText());
    if (all || what == usModified)
        setPanel(1, FContentChanged ? QStringLiteral("Geändert") : QString());
    // For the hex view the inequality works as an exclusive or. In insert mode usInsertMode shows
    // "Einfügen", while usHexInsertKey shows "Überschreiben", because the key press is reported
    // before the view has handled it.
    if (all || what == usInsertMode || what == usHexInsertKey) {
        // The Insert key of the hex view shows the mode it is about to give.
        const bool insert = FHexEdit ? FHexEditor->insertMode() != (what == usHexInsertKey)
                                     : !FEditor->overwriteMode();
        setPanel(2, insert ? QStringLiteral("Einfügen") : QStringLiteral("Überschreiben"));
    }
    if (all || what == usFileName) {
        setPanel(3, QDir::toNativeSeparators(Filename()));
        syncHighlighterList(FEditor->Highlighter());
        emit oemStateChanged(FOemEditor);
    }
    // Changing the insert mode affects no other control, so those two updates don't ask for a
    // refresh.
    if (what != usInsertMode && what != usHexInsertKey)
        emit updateItemsRequested();
}

bool TEditorTabSheet::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FEditor && event->type() == QEvent::KeyPress && !FHexEdit) {
        auto *key = static_cast<QKeyEvent *>(event);
        // The keypad flag is removed so that Enter on the keypad works like the main one.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (mods == Qt::ControlModifier && key->key() == Qt::Key_Tab) {
            // The key is consumed even without a callback, so Ctrl+Tab doesn't put a tab into the
            // text.
            if (FHost.switchTab)
                FHost.switchTab(true);
            return true;
        }
        // Shift+Tab commonly arrives as Key_Backtab, but can also come as Key_Tab with Shift; both
        // forms go to the previous tab.
        if ((mods == (Qt::ControlModifier | Qt::ShiftModifier) && key->key() == Qt::Key_Backtab)
            || (mods == (Qt::ControlModifier | Qt::ShiftModifier) && key->key() == Qt::Key_Tab)) {
            if (FHost.switchTab)
                FHost.switchTab(false);
            return true;
        }
        if (mods == Qt::ControlModifier && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            openWordAtCaret();
            return true;
        }
        // The filter runs before the editor toggles its mode. The update waits for the next turn
        // of the event loop and then reads the new mode; the event itself goes on to the editor.
        if (mods == Qt::NoModifier && key->key() == Qt::Key_Insert)
            QTimer::singleShot(0, this, [this] { UpdateStatus(usInsertMode); });
    }
    if (watched == FHexEditor && event->type() == QEvent::KeyPress && FHexEdit) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier)
            UpdateStatus(usHexInsertKey);
    }
    // Accepting the override makes Qt deliver the combination as an ordinary key press instead of
    // a shortcut, so that it reaches the Ctrl+Tab branches above.
    if (watched == FEditor && event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if ((mods & Qt::ControlModifier) && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
            event->accept();
            return true;
        }
    }
    return TzvEditorSheet::eventFilter(watched, event);
}

// Opens the file named by the word at the caret, taken from the folder of the current file and
// given its extension: "utils" in main.cpp leads to utils.cpp beside it. Without a word, a file
// name of its own or such a file, it shows the open dialog instead.
void TEditorTabSheet::openWordAtCaret()
{
    const QString word = FEditor->wordAtLineIndex(FEditor->caretLine(), FEditor->caretColumn());
    const QFileInfo self(Filename());
    QString candidate;
    if (!word.isEmpty()) {
        candidate = QDir(self.absolutePath()).filePath(word);
        if (!self.suffix().isEmpty())
            candidate += QLatin1Char('.') + self.suffix();
    }
    if (!candidate.isEmpty() && !Filename().isEmpty() && zv::isRegularFilePath(candidate)) {
        if (FHost.openFile)
            FHost.openFile(candidate);
    } else if (FHost.showOpenDialog) {
        FHost.showOpenDialog();
    }
}

// ----------------------------------------------------------- TDesktopTabSheet

TDesktopTabSheet::TDesktopTabSheet(const zv::DesktopEntry &entry, QWidget *parent)
    : TzvTabSheet(parent)
    , FEntry(entry)
{
    // Carries the entry and a caption but no editor, yet reports the same sheet type as a real
    // editor tab; code that needs an editor can't go by the type alone.
    FSheetType = tstEdit;
    setCaption(QFileInfo(entry.fileName).fileName());
}

// ------------------------------------------------------------ TFramedTabSheet

TFramedTabSheet::TFramedTabSheet(TTabSheetType type, const QString &caption, QWidget *parent)
    : TzvTabSheet(parent)
{
    FSheetType = type;
    setCaption(caption);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void TFramedTabSheet::setFrame(QWidget *frame)
{
    FFrame = frame;
    // The sheet becomes the frame's parent and thereby its owner. The layout comes from the
    // constructor, and the focus proxy passes the sheet's focus on to the frame.
    frame->setParent(this);
    layout()->addWidget(frame);
    setFocusProxy(frame);
}

void TFramedTabSheet::UpdateStatus(int what)
{
    // A tstDBase sheet clears panel 3 as well. The others fill it from FStatusText, and just for
    // usAll and usFileName, so a caret update leaves the text there as it is.
    if (FSheetType == tstDBase) {
        clearPanels(0, 3);
    } else {
        clearPanels(0, 2);
        if (what == usAll || what == usFileName)
            setPanel(3, FStatusText ? FStatusText() : QString());
    }
    if (what != usInsertMode && what != usHexInsertKey)
        emit updateItemsRequested();
}

// ---------------------------------------------------------- TTextDiffTabSheet

TTextDiffTabSheet::TTextDiffTabSheet(QWidget *parent)
    : TzvEditorSheet(parent)
{
    FSheetType = tstTextDiff;
    setCaption(QStringLiteral("Vergleich"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void TTextDiffTabSheet::setFrame(QWidget *frame, TZevrinSynEdit *left, TZevrinSynEdit *right)
{
    FFrame = frame;
    FLeft = left;
    FRight = right;
    frame->setParent(this);
    layout()->addWidget(frame);
    // Either editor may be null and is then skipped. Both report caret moves, and the status shows
    // whichever one is current.
    for (TZevrinSynEdit *editor : {left, right}) {
        if (!editor)
            continue;
        connect(editor, &QsciScintilla::cursorPositionChanged, this, [this] { UpdateStatus(usCaret); });
    }
}

TZevrinSynEdit *TTextDiffTabSheet::CurrentEditor() const
{
    // The left editor is the answer whenever the right one lacks the focus, even if the focus is
    // elsewhere. Before setFrame() there may be no editor at all, so callers have to test for
    // null.
    if (FRight && FRight->hasFocus())
        return FRight;
    return FLeft;
}

void TTextDiffTabSheet::UpdateStatus(int what)
{
    TZevrinSynEdit *editor = CurrentEditor();
    setPanel(0, editor ? QStringLiteral("%1:%2").arg(editor->caretLine() + 1).arg(editor->caretColumn() + 1)
                       : QString());
    clearPanels(1, 3);
    if (what == usAll || what == usFileName) {
        // The highlighter list follows the current side; without an editor it goes back to its
        // first entry.
        syncHighlighterList(editor ? editor->Highlighter() : nullptr);
        emit oemStateChanged(FOemEditor);
    }
    if (what != usInsertMode && what != usHexInsertKey)
        emit updateItemsRequested();
}

void TTextDiffTabSheet::setOemEditor(bool value)
{
    if (value == FOemEditor)
        return;
    FOemEditor = value;
    // Here the mode is just passed to the editors: unlike in the editor tab, no document is
    // involved that would convert the text or refuse the change.
    for (TZevrinSynEdit *editor : {FLeft.data(), FRight.data()})
        if (editor)
            editor->setOemMode(value);
    emit oemStateChanged(value);
}
