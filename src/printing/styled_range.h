#pragma once
// Reads highlighted text out of an editor for the exporters: styles the
// range first (a big document is otherwise styled only near the screen),
// then turns the style numbers into runs and looks.

#include "styled_text.h"

#include <QtGlobal>

class THighlighter;
class TZevrinSynEdit;

namespace zv {

// The bytes [from, to) of the editor with their looks. An editor without a
// highlighter is styled by `general` (the registry's general highlighter)
// in a hidden copy of the range; without either, all text is plain.
TStyledText StyledRange(TZevrinSynEdit &editor, qint64 from, qint64 to, THighlighter *general);

} // namespace zv
