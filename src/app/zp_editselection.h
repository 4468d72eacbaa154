#pragma once
// Caret and selection of an editor control as the text logic sees them:
// byte positions into the UTF-8 text.

#include "search_core.h"
#include "zp_class.h"

#include <algorithm>

inline zv::EditorSelection EditorSelectionOf(const TZevrinSynEdit &editor)
{
    const qint64 anchor = editor.anchorPosition();
    const qint64 caret = editor.caretPosition();
    return {std::min(anchor, caret), std::max(anchor, caret), caret, editor.columnBlockRanges()};
}

// The caret stands at one end of the block; the anchor at the other.
inline void SetEditorSelection(TZevrinSynEdit &editor, const zv::EditorSelection &selection)
{
    const qint64 anchor = selection.caret == selection.blockBegin ? selection.blockEnd : selection.blockBegin;
    editor.setSelectionPositions(anchor, selection.caret);
}

// Replaces bytes [from, to) as one undo step.
inline void ReplaceAsOneEdit(TZevrinSynEdit &editor, qint64 from, qint64 to, const QByteArray &utf8)
{
    editor.beginUndoAction();
    editor.replaceRangeBytes(from, to, utf8);
    editor.endUndoAction();
}
