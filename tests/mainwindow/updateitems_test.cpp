/*
 * Tests the rule that turns the state of the active tab into enabled and checked marks for the
 * commands. UpdateItems() is called as a plain function, with no window involved. A command has
 * three possible outcomes, on, off or left as it was, and expectCell() keeps the last one apart
 * from off. The first tests compare whole tables across the seven kinds of tab; the later ones
 * vary one part of the state at a time, such as the panels, the preview or the macro recorder.
 */
#include "zp_updateitems.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// The order fixes the columns of the tables below: cells[k] belongs to kKinds[k]. A new kind needs
// a column in each table and a higher bound in the loops that count to 7.
constexpr TTabKind kKinds[] = {TTabKind::Text,    TTabKind::Hex,     TTabKind::Find, TTabKind::DBase,
                               TTabKind::Compare, TTabKind::Browser, TTabKind::None};

// One cell of the command-state table: enabled, disabled, or left as it was.
enum Cell { On, Off, Keep };

// Commands with the same outcome for all kinds share one row. A command whose outcome differs in a
// single column needs a row of its own.
struct KindRow
{
    std::vector<const char *> commands;
    Cell cells[7]; // text, hex, find, dBase, compare, browser, none
};

// The command-state table of the main window, transcribed row by row from
// the window's design by hand (not derived from the production table).
const KindRow kKindRows[] = {
    {{"acFilePrint", "acFilePrintPreview"}, {On, Off, Off, Off, Off, Off, Keep}},
    {{"cbHighlighters", "eiEditGoto", "tbEditGoto"}, {On, Off, Off, Off, Keep, Off, Keep}},
    {{"acFormatOem"}, {On, On, Off, On, Keep, Off, Off}},
    {{"acEditSelectAll", "acEditReplace", "acFileSave", "acFileSaveAs", "acFileReload", "acViewHex",
      "acToolsCompile", "acFormatDos", "acFormatUnix", "acFormatMac", "acEditFindExtendedDown",
      "acEditFindExtendedUp"},
     {On, On, Off, Off, Off, Off, Off}},
    {{"acEditFind", "acEditFindBackwards", "acEditGoto"}, {On, On, Off, Off, On, Off, Off}},
    {{"acEditFindAgain"}, {On, On, On, Off, On, Off, Off}},
    {{"acEditFindWord", "acEditFindWordBackwards"}, {On, Off, Off, Off, On, Off, Off}},
    {{"acViewSyncManager"}, {On, On, Off, Off, Off, On, Off}},
    {{"acEditCopyAsHTML", "acEditCopyAsRTF", "acEditCopyAsHTMLText", "acEditCopyAsRTFText", "acEditSortLines",
      "acEditInsertGUID", "acFormatUppercase", "acFormatLowercase", "acFormatConvertToOem",
      "acFormatConvertToAnsi", "acFormatConvertToHTML", "acFormatConvertHTMLToAnsi", "acFormatIndent",
      "acFormatUndent", "acFileSendAsText", "acFileSendAsAttachment", "acFileExportAsHTML",
      "acFileExportAsRTF", "acEditSelectionNormal", "acEditSelectionColumn", "acGotoBookmark0",
      "acGotoBookmark1", "acGotoBookmark2", "acGotoBookmark3", "acGotoBookmark4", "acGotoBookmark5",
      "acGotoBookmark6", "acGotoBookmark7", "acGotoBookmark8", "acGotoBookmark9", "acSetBookmark0",
      "acSetBookmark1", "acSetBookmark2", "acSetBookmark3", "acSetBookmark4", "acSetBookmark5",
      "acSetBookmark6", "acSetBookmark7", "acSetBookmark8", "acSetBookmark9"},
     {On, Off, Off, Off, Off, Off, Off}},
    {{"acViewWordWrap"}, {On, Off, Off, Off, Keep, Off, Keep}},
    {{"acViewShowWhitespace", "acViewShowLineEnds", "acViewZoomIn", "acViewZoomOut"},
     {On, Off, Off, Off, Off, Off, Off}},
};

// Compares one command of a result with its expected cell. The trace adds the command and the kind
// to a failure, which would otherwise point at the same few lines for every cell.
void expectCell(const TUpdateItemsResult &result, const char *command, Cell cell, TTabKind kind)
{
    const auto it = result.commands.constFind(QLatin1String(command));
    // A command that is absent and one whose entry leaves enabled unset both give nullopt. Keep
    // accepts either form, because both leave the action as it was.
    const std::optional<bool> enabled = it == result.commands.cend() ? std::nullopt : it->enabled;
    SCOPED_TRACE(::testing::Message() << command << " kind " << int(kind));
    switch (cell) {
    case On:
        EXPECT_EQ(enabled, std::optional<bool>(true));
        break;
    case Off:
        EXPECT_EQ(enabled, std::optional<bool>(false));
        break;
    case Keep:
        EXPECT_FALSE(enabled.has_value());
        break;
    }
}

TActiveTabState stateOf(TTabKind kind)
{
    TActiveTabState s;
    s.kind = kind;
    return s;
}
} // namespace

TEST(UpdateItems, KindDecidesEveryCommandOfTheTable)
{
    for (int k = 0; k < 7; ++k) {
        // Everything but the kind has its default value here. A command marked On in this table
        // therefore needs nothing else from the editor; those that do are tested separately below.
        const TUpdateItemsResult result = UpdateItems(stateOf(kKinds[k]));
        for (const KindRow &row : kKindRows)
            for (const char *command : row.commands)
                expectCell(result, command, row.cells[k], kKinds[k]);
    }
}

// Undo/redo, paste, cut/copy follow the editor where the table says so;
// a compare tab and no tab leave them as the previous tab set them.
TEST(UpdateItems, EditCommandsFollowTheEditorOnlyInTextAndHex)
{
    struct Case
    {
        const char *command;
        Cell cellsWhenEditorCan[7];
    };
    // The cells hold for an editor that can do everything. Paste, cut and copy are still off in
    // the hex view, where undo and redo remain possible.
    const Case cases[] = {
        {"acEditUndo", {On, On, Off, Off, Keep, Off, Keep}},
        {"acEditRedo", {On, On, Off, Off, Keep, Off, Keep}},
        {"acEditPaste", {On, Off, Off, Off, Keep, Off, Keep}},
        {"acEditCut", {On, Off, Off, Off, Keep, Off, Keep}},
        {"acEditCopy", {On, Off, Off, Off, Keep, Off, Keep}},
    };
    for (int k = 0; k < 7; ++k) {
        TActiveTabState can = stateOf(kKinds[k]);
        can.canUndo = can.canRedo = can.canPaste = can.hasSelection = true;
        const TUpdateItemsResult withEditor = UpdateItems(can);
        const TUpdateItemsResult without = UpdateItems(stateOf(kKinds[k]));
        for (const Case &c : cases) {
            const Cell cell = c.cellsWhenEditorCan[k];
            expectCell(withEditor, c.command, cell, kKinds[k]);
            // Without those abilities On turns into Off, while Off and Keep stay. Undo on a text
            // tab goes from on to off, but on a compare tab it is undecided in both runs.
            expectCell(without, c.command, cell == On ? Off : cell, kKinds[k]);
        }
    }
}

TEST(UpdateItems, CheckMarksOfHexAndWordWrap)
{
    TActiveTabState text = stateOf(TTabKind::Text);
    text.wordWrap = true;
    const TUpdateItemsResult r = UpdateItems(text);
    EXPECT_EQ(r.commands.value(QStringLiteral("acViewHex")).checked, std::optional<bool>(false));
    EXPECT_EQ(r.commands.value(QStringLiteral("acViewWordWrap")).checked, std::optional<bool>(true));
    EXPECT_EQ(UpdateItems(stateOf(TTabKind::Hex)).commands.value(QStringLiteral("acViewHex")).checked,
              std::optional<bool>(true));
    // value() returns a default entry for a missing command, so this holds whether the command is
    // absent or merely has no check mark. It must not read as unchecked, which would be a
    // decision.
    for (TTabKind kind : {TTabKind::Find, TTabKind::DBase, TTabKind::Compare, TTabKind::Browser, TTabKind::None})
        EXPECT_FALSE(UpdateItems(stateOf(kind)).commands.value(QStringLiteral("acViewHex")).checked.has_value());
}

// Folding needs the editor's fold margin, commenting the highlighter's marks,
// the original size a zoom; they act on a text tab only. Blanks and line ends carry the editor's marks.
TEST(UpdateItems, FoldingCommentsAndVisibleBlanksFollowTheEditor)
{
    for (int k = 0; k < 7; ++k) {
        TActiveTabState can = stateOf(kKinds[k]);
        can.folding = can.canComment = can.zoomed = true;
        const TUpdateItemsResult with = UpdateItems(can);
        const TUpdateItemsResult without = UpdateItems(stateOf(kKinds[k]));
        for (const char *command : {"acViewFoldAll", "acViewUnfoldAll", "acFormatToggleComment", "acViewZoomReset"}) {
            // The abilities are set for all seven kinds, but they count on a text tab alone. A
            // find tab with folding set still gets Off, not Keep.
            expectCell(with, command, kKinds[k] == TTabKind::Text ? On : Off, kKinds[k]);
            expectCell(without, command, Off, kKinds[k]);
        }
    }
    TActiveTabState text = stateOf(TTabKind::Text);
    text.folding = text.canComment = true;
    // Loading overrides the abilities set above. It also switches off zooming in, which a text tab
    // otherwise allows without any further condition.
    text.loading = true;
    for (const char *command : {"acViewFoldAll", "acFormatToggleComment", "acViewZoomIn"})
        expectCell(UpdateItems(text), command, Off, TTabKind::Text);

    for (bool shown : {false, true}) {
        TActiveTabState s = stateOf(TTabKind::Text);
        s.showWhitespace = shown;
        // The two flags are always opposite, so a rule that mixed them up would fail in both
        // rounds.
        s.showLineEnds = !shown;
        const TUpdateItemsResult r = UpdateItems(s);
        EXPECT_EQ(r.commands.value(QStringLiteral("acViewShowWhitespace")).checked, std::optional<bool>(shown));
        EXPECT_EQ(r.commands.value(QStringLiteral("acViewShowLineEnds")).checked, std::optional<bool>(!shown));
    }
}

TEST(UpdateItems, PanelItemsFollowThePanelsVisibility)
{
    // One panel is shown while the other is hidden, so a mark taken from the wrong panel is
    // noticed. Besides the check mark, a hidden panel disables the command that changes its size.
    for (bool shown : {false, true}) {
        TActiveTabState s;
        s.fileManagerVisible = shown;
        s.multiPanelVisible = !shown;
        const TUpdateItemsResult r = UpdateItems(s);
        EXPECT_EQ(r.commands.value(QStringLiteral("acViewFileManager")).checked, std::optional<bool>(shown));
        EXPECT_EQ(r.commands.value(QStringLiteral("acViewSetFilemanagerMaxWidth")).enabled, std::optional<bool>(shown));
        EXPECT_EQ(r.commands.value(QStringLiteral("acViewMultiPanel")).checked, std::optional<bool>(!shown));
        EXPECT_EQ(r.commands.value(QStringLiteral("acViewExpandMultipanel")).enabled, std::optional<bool>(!shown));
    }
}

TEST(UpdateItems, PreviewChangesOnlyThePageCommands)
{
    struct Case
    {
        int page, count;
        bool firstPrev, nextLast;
    };
    // Pages count from 1. On page 1 of 3 there is nothing before, so first and previous are off
    // and next and last are on; on page 3 of 3 it is the reverse. A single page switches all four
    // off.
    for (const Case c : {Case{1, 3, false, true}, Case{2, 3, true, true}, Case{3, 3, true, false},
                         Case{1, 1, false, false}}) {
        TActiveTabState s = stateOf(TTabKind::Text);
        s.previewShown = true;
        s.previewPage = c.page;
        s.previewPageCount = c.count;
        const TUpdateItemsResult r = UpdateItems(s);
        // Four entries and no more: during the preview the rule says nothing about the other
        // commands, although the tab behind it is a text tab. They keep the state they had.
        EXPECT_EQ(r.commands.size(), 4);
        // enabled is an optional, and an empty one does not equal false. A missing command
        // therefore fails here even where off is expected.
        EXPECT_EQ(r.commands.value(QStringLiteral("acPreviewFirstPage")).enabled, c.firstPrev);
        EXPECT_EQ(r.commands.value(QStringLiteral("acPreviewPrevPage")).enabled, c.firstPrev);
        EXPECT_EQ(r.commands.value(QStringLiteral("acPreviewNextPage")).enabled, c.nextLast);
        EXPECT_EQ(r.commands.value(QStringLiteral("acPreviewLastPage")).enabled, c.nextLast);
    }
}

TEST(UpdateItems, MacroCommandsFollowTheRecorder)
{
    struct Case
    {
        TTabKind kind;
        TMacroState state;
        bool recordedBefore;
        // An empty value means that the rule does not decide the command, which is different from
        // switching it off.
        std::optional<bool> record, stop, play;
        bool recordedAfter;
    };
    // Recording on a text or hex tab sets the recorded flag, on a browser tab it does not. Once
    // set, the flag survives a change to a tab where macros cannot be played, so play is available
    // again on the next text tab. While a macro is playing none of the three commands is decided.
    const Case cases[] = {
        {TTabKind::Text, TMacroState::Stopped, false, true, false, false, false},
        {TTabKind::Text, TMacroState::Recording, false, false, true, false, true},
        {TTabKind::Text, TMacroState::Stopped, true, true, false, true, true},
        {TTabKind::Hex, TMacroState::Stopped, true, false, false, false, true},
        {TTabKind::Hex, TMacroState::Recording, false, false, false, false, true},
        {TTabKind::Browser, TMacroState::Recording, false, false, false, false, false},
        {TTabKind::None, TMacroState::Stopped, true, false, false, false, true},
        {TTabKind::Text, TMacroState::Playing, true, std::nullopt, std::nullopt, std::nullopt, true},
    };
    for (const Case &c : cases) {
        TActiveTabState s = stateOf(c.kind);
        s.macroState = c.state;
        // The flag goes in with the state and comes back in the result, so the caller has to carry
        // it over to the next call.
        s.macroRecorded = c.recordedBefore;
        const TUpdateItemsResult r = UpdateItems(s);
        SCOPED_TRACE(::testing::Message() << "kind " << int(c.kind) << " state " << int(c.state));
        EXPECT_EQ(r.commands.value(QStringLiteral("acMacroRecord")).enabled, c.record);
        EXPECT_EQ(r.commands.value(QStringLiteral("acMacroStop")).enabled, c.stop);
        EXPECT_EQ(r.commands.value(QStringLiteral("acMacroPlay")).enabled, c.play);
        EXPECT_EQ(r.macroRecorded, c.recordedAfter);
    }
}
