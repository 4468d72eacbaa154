#pragma once
// Commenting lines in and out with a language's comment marks, on plain
// lines: the caller hands in the lines a selection touches and puts the
// result back as one edit.
//
// Invariants:
// - Blank lines are never changed, and never decide the direction.
// - When every other line is commented, the marks come off (with the one
//   blank that commenting put after an opening mark and before a closing
//   one); otherwise every such line gets them, at the smallest indentation
//   of the lines, so the block keeps its shape. Toggling twice gives the
//   lines back.
// - With a line mark the block marks are not used; a line is wrapped in the
//   block marks on its own, so each line can be toggled again by itself.

#include <QString>
#include <QStringList>

namespace zv {

struct CommentDelimiters
{
    QString line;       // "//", "#", ...; empty when the language has none
    QString blockOpen;  // used only without a line mark
    QString blockClose;
    bool available() const { return !line.isEmpty() || (!blockOpen.isEmpty() && !blockClose.isEmpty()); }
};

// The lines commented, or uncommented when every non-blank one already is.
// Without marks the lines come back unchanged.
QStringList ToggleLineComments(const QStringList &lines, const CommentDelimiters &marks);

} // namespace zv
