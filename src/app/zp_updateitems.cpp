/*
 * Turns a snapshot of the active tab into enabled and checked values keyed by command name. A
 * table with one row per group of commands and one cell per tab kind gives the base answer; the
 * editor and macro steps then add what depends on the live state. All steps write into the same
 * result, where a later write replaces an earlier one, so the loading step has to run last. With
 * the print preview open only its page commands are computed.
 */
#include "zp_updateitems.h"

#include <array>
#include <initializer_list>

namespace {
// Columns of a row: text, hex, find, dBase, compare, browser, none.
enum Cell : char { On, Off, Keep };
using Row = std::array<Cell, 7>;

// The enumerator's number is the index into a Row, so the order of TTabKind and the order of the
// cells must stay the same: Hex is 1 and reads the second cell.
int column(TTabKind kind)
{
    return static_cast<int>(kind);
}

// Names that share one row of answers; a command that needs a different cell for even one tab kind
// has to move to another group.
struct Group
{
    Row row;
    std::initializer_list<const char *> names;
};

// Commands whose state depends on the tab kind only.
const Group kKindGroups[] = {
    {{On, Off, Off, Off, Off, Off, Keep}, {"acFilePrint", "acFilePrintPreview"}},
    {{On, Off, Off, Off, Keep, Off, Keep}, {"cbHighlighters", "eiEditGoto", "tbEditGoto"}},
    {{On, On, Off, On, Keep, Off, Off}, {"acFormatOem"}},
    {{On, On, Off, Off, Off, Off, Off},
     {"acEditSelectAll", "acEditReplace", "acFileSave", "acFileSaveAs", "acFileReload", "acViewHex",
      "acToolsCompile", "acFormatDos", "acFormatUnix", "acFormatMac", "acEditFindExtendedDown",
      "acEditFindExtendedUp"}},
    {{On, On, Off, Off, On, Off, Off}, {"acEditFind", "acEditFindBackwards", "acEditGoto"}},
    {{On, On, On, Off, On, Off, Off}, {"acEditFindAgain"}},
    {{On, Off, Off, Off, On, Off, Off}, {"acEditFindWord", "acEditFindWordBackwards"}},
    {{On, On, Off, Off, Off, On, Off}, {"acViewSyncManager"}},
    {{On, Off, Off, Off, Off, Off, Off},
     {"acEditCopyAsHTML", "acEditCopyAsRTF", "acEditCopyAsHTMLText", "acEditCopyAsRTFText",
      "acEditSortLines", "acEditInsertGUID", "acFormatUppercase", "acFormatLowercase",
      "acFormatConvertToOem", "acFormatConvertToAnsi", "acFormatConvertToHTML",
      "acFormatConvertHTMLToAnsi", "acFormatIndent", "acFormatUndent", "acFileSendAsText",
      "acFileExportAsHTML", "acFileExportAsRTF", "acEditSelectionNormal",
      "acEditSelectionColumn", "acGotoBookmark0", "acGotoBookmark1", "acGotoBookmark2",
      "acGotoBookmark3", "acGotoBookmark4", "acGotoBookmark5", "acGotoBookmark6", "acGotoBookmark7",
      "acGotoBookmark8", "acGotoBookmark9", "acSetBookmark0", "acSetBookmark1", "acSetBookmark2",
      "acSetBookmark3", "acSetBookmark4", "acSetBookmark5", "acSetBookmark6", "acSetBookmark7",
      "acSetBookmark8", "acSetBookmark9"}},
    {{On, Off, Off, Off, Off, Off, Off},
     {"acViewShowWhitespace", "acViewShowLineEnds", "acViewZoomIn", "acViewZoomOut"}},
};

// Commands that follow the editor where the row says "on": text and hex
// give the editor's own answer, the other kinds off or keep.
const Row kEditorRow = {On, On, Off, Off, Keep, Off, Keep};
// Hex is off here whatever the editor reports: with canPaste true in a hex tab, acEditPaste still
// comes out disabled.
const Row kTextOnlyEditorRow = {On, Off, Off, Off, Keep, Off, Keep};
// An untitled document has no file to attach.
const Row kTextRow = {On, Off, Off, Off, Off, Off, Off};

// Indexing creates a missing entry, and only this half gets a value; the checked half stays empty
// unless setChecked fills it.
void setEnabled(TUpdateItemsResult &r, const QString &name, bool enabled)
{
    r.commands[name].enabled = enabled;
}

void setChecked(TUpdateItemsResult &r, const QString &name, bool checked)
{
    r.commands[name].checked = checked;
}

// Applies a cell; `onValue` is what "on" means for this command.
void applyCell(TUpdateItemsResult &r, const char *name, Cell cell, bool onValue = true)
{
    // Leaving before the map is touched is what makes "keep" work: the enabled half gets no value,
    // so the window does not change it.
    if (cell == Keep)
        return;
    // The caller's condition counts only for an "on" cell; "off" gives false even when the
    // condition is true.
    setEnabled(r, QLatin1String(name), cell == On ? onValue : false);
}

// These depend on the panels alone and not on the tab kind; the width and height commands need a
// visible panel to work on.
void updatePanels(TUpdateItemsResult &r, const TActiveTabState &s)
{
    setChecked(r, QStringLiteral("acViewFileManager"), s.fileManagerVisible);
    for (const char *name : {"acViewExpandFilemanager", "acViewSetFilemanagerMinWidth",
                             "acViewSetFilemanagerMaxWidth", "acViewRestoreFilemanagerWidths"})
        setEnabled(r, QLatin1String(name), s.fileManagerVisible);
    setChecked(r, QStringLiteral("acViewMultiPanel"), s.multiPanelVisible);
    for (const char *name : {"acViewExpandMultipanel", "acViewSetMultipanelMinHeight",
                             "acViewSetMultipanelMaxHeight", "acViewRestoreMultipanelHeights"})
        setEnabled(r, QLatin1String(name), s.multiPanelVisible);
}

void updateEditorCommands(TUpdateItemsResult &r, const TActiveTabState &s)
{
    const int c = column(s.kind);
    applyCell(r, "acEditUndo", kEditorRow[c], s.canUndo);
    applyCell(r, "acEditRedo", kEditorRow[c], s.canRedo);
    applyCell(r, "acEditPaste", kTextOnlyEditorRow[c], s.canPaste);
    applyCell(r, "acEditCut", kTextOnlyEditorRow[c], s.hasSelection);
    applyCell(r, "acEditCopy", kTextOnlyEditorRow[c], s.hasSelection);
    // Without a condition "on" means true, so word wrap can be switched in every text tab; its
    // check mark is set separately below.
    applyCell(r, "acViewWordWrap", kTextOnlyEditorRow[c]);
    applyCell(r, "acFileSendAsAttachment", kTextRow[c], !s.untitled);
    applyCell(r, "acViewFoldAll", kTextRow[c], s.folding);
    applyCell(r, "acViewUnfoldAll", kTextRow[c], s.folding);
    applyCell(r, "acFormatToggleComment", kTextRow[c], s.canComment);
    applyCell(r, "acViewZoomReset", kTextRow[c], s.zoomed);
    // Other kinds get no value for these marks, so they keep showing what the last text tab had.
    if (s.kind == TTabKind::Text) {
        setChecked(r, QStringLiteral("acViewWordWrap"), s.wordWrap);
        setChecked(r, QStringLiteral("acViewShowWhitespace"), s.showWhitespace);
        setChecked(r, QStringLiteral("acViewShowLineEnds"), s.showLineEnds);
        setChecked(r, QStringLiteral("acEditSelectionNormal"), !s.columnSelection);
        setChecked(r, QStringLiteral("acEditSelectionColumn"), s.columnSelection);
    }
    // The table enables acViewHex for both kinds, so the mark has to be written for both: set in
    // hex view, cleared on the way back to text.
    if (s.kind == TTabKind::Text || s.kind == TTabKind::Hex)
        setChecked(r, QStringLiteral("acViewHex"), s.kind == TTabKind::Hex);
}

void updateMacroCommands(TUpdateItemsResult &r, const TActiveTabState &s)
{
    const QString record = QStringLiteral("acMacroRecord");
    const QString stop = QStringLiteral("acMacroStop");
    const QString play = QStringLiteral("acMacroPlay");
    const bool hex = s.kind == TTabKind::Hex;
    // Macros belong to an editor, so without one all three commands are switched off explicitly,
    // whatever the macro state is.
    if (s.kind != TTabKind::Text && !hex) {
        setEnabled(r, record, false);
        setEnabled(r, stop, false);
        setEnabled(r, play, false);
        return;
    }
    // In hex view each of these values becomes false, so a recording begun in a text tab cannot be
    // stopped from a hex tab.
    switch (s.macroState) {
    case TMacroState::Stopped:
        setEnabled(r, record, !hex);
        setEnabled(r, play, !hex && s.macroRecorded);
        setEnabled(r, stop, false);
        break;
    case TMacroState::Recording:
        setEnabled(r, record, false);
        setEnabled(r, play, false);
        setEnabled(r, stop, !hex);
        // Play becomes available once recording has stopped, but only if the caller passes this
        // flag back in with the next state.
        r.macroRecorded = true;
        break;
    // Nothing is written during playback, so the three commands keep their earlier state unless
    // loading switches them off.
    case TMacroState::Playing:
    case TMacroState::Paused:
        break;
    }
}

// Page 1 of 3 enables only next and last, page 3 of 3 only first and previous. With the defaults,
// page 1 of 0, both comparisons fail and all four are off.
void updatePreview(TUpdateItemsResult &r, const TActiveTabState &s)
{
    const bool after = s.previewPage > 1;
    const bool before = s.previewPage < s.previewPageCount;
    setEnabled(r, QStringLiteral("acPreviewFirstPage"), after);
    setEnabled(r, QStringLiteral("acPreviewPrevPage"), after);
    setEnabled(r, QStringLiteral("acPreviewNextPage"), before);
    setEnabled(r, QStringLiteral("acPreviewLastPage"), before);
}

// While a file comes in, nothing may read, change or write its half text:
// every command of the tab's kind and of its editor is off.
void disableWhileLoading(TUpdateItemsResult &r)
{
    // This goes by name and ignores the cells, so even a command marked "keep" is disabled.
    for (const Group &group : kKindGroups)
        for (const char *name : group.names)
            setEnabled(r, QLatin1String(name), false);
    // These names are not in the table; a command added to updateEditorCommands or
    // updateMacroCommands must be added here too, or it stays usable during loading.
    for (const char *name : {"acEditUndo", "acEditRedo", "acEditPaste", "acEditCut", "acEditCopy", "acViewWordWrap",
                             "acFileSendAsAttachment", "acMacroRecord", "acMacroPlay", "acMacroStop",
                             "acViewFoldAll", "acViewUnfoldAll", "acFormatToggleComment", "acViewZoomReset"})
        setEnabled(r, QLatin1String(name), false);
}

// The page commands live on the preview's bar; outside the preview there is
// no page to go to.
void disablePreviewCommands(TUpdateItemsResult &r)
{
    for (const char *name : {"acPreviewFirstPage", "acPreviewPrevPage", "acPreviewNextPage", "acPreviewLastPage"})
        setEnabled(r, QLatin1String(name), false);
}
} // namespace

TUpdateItemsResult UpdateItems(const TActiveTabState &state)
{
    TUpdateItemsResult result;
    // Copied before the preview's early return, so that opening the preview does not lose the
    // flag.
    result.macroRecorded = state.macroRecorded;
    // Every command other than the page commands is absent from this result and so stays as it was
    // before the preview.
    if (state.previewShown) {
        updatePreview(result, state);
        return result;
    }
    updatePanels(result, state);
    disablePreviewCommands(result);
    const int c = column(state.kind);
    // For a Find tab the index is 2, which enables acEditFindAgain and disables acFormatOem.
    for (const Group &group : kKindGroups)
        for (const char *name : group.names)
            applyCell(result, name, group.row[c]);
    updateEditorCommands(result, state);
    updateMacroCommands(result, state);
    // Must stay last to overwrite the values set above; it changes only the enabled half, so check
    // marks remain correct.
    if (state.loading)
        disableWhileLoading(result);
    return result;
}
