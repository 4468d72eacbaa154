#pragma once
// The enabled and checked states of the main window's commands, computed
// from the kind and state of the active tab alone.
//
// Invariants:
// - UpdateItems is a pure function: the same state gives the same result.
// - A command that a tab kind leaves "as it was" is absent from the result
//   (or carries no value for that half), so the window keeps what it had.
// - Every name in the result is an action's component name, or one of the
//   three widget names kUpdateItemsWidgets (selector, go-to box and button).

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

enum class TTabKind { Text, Hex, Find, DBase, Compare, Browser, None };

enum class TMacroState { Stopped, Recording, Playing, Paused };

struct TActiveTabState
{
    TTabKind kind = TTabKind::None;
    // Text and hex view: what the visible editor can do.
    bool canUndo = false;
    bool canRedo = false;
    bool canPaste = false;
    bool hasSelection = false;
    bool wordWrap = false;
    bool columnSelection = false;
    bool untitled = false; // the text tab's document has no file yet
    bool loading = false;  // the text tab's file is still coming in
    bool showWhitespace = false;
    bool showLineEnds = false;
    bool zoomed = false;      // the editor's zoom is not 0
    bool folding = false;     // the editor shows its fold margin
    bool canComment = false;  // the highlighter has comment marks

    // The window around the tab.
    bool previewShown = false;
    int previewPage = 1;      // 1-based page the print preview shows
    int previewPageCount = 0;
    bool fileManagerVisible = false;
    bool multiPanelVisible = false;

    TMacroState macroState = TMacroState::Stopped;
    bool macroRecorded = false; // a recording was ever seen in this run
};

struct TCommandState
{
    std::optional<bool> enabled;
    std::optional<bool> checked;
};

struct TUpdateItemsResult
{
    QHash<QString, TCommandState> commands;
    // The recorded flag after this update; it never goes back to false.
    bool macroRecorded = false;
};

// Widget names whose enabled state UpdateItems decides besides actions.
inline const QStringList kUpdateItemsWidgets = {QStringLiteral("cbHighlighters"),
                                                QStringLiteral("eiEditGoto"),
                                                QStringLiteral("tbEditGoto")};

TUpdateItemsResult UpdateItems(const TActiveTabState &state);
