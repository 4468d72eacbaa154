#pragma once
// HTML from highlighted text: a full UTF-8 document with a style sheet, or
// a fragment (one <pre> with inline styles) for the clipboard.
//
// Invariants:
// - The markup is valid UTF-8; & < > " in the text are escaped, NUL bytes
//   dropped, every line break becomes "\n".
// - A look equal to the base font (base colour, no bold/italic/underline)
//   gets no element of its own.
// - No background is exported, neither of a style nor of the page: the
//   reader's own page colour stays.

#include "styled_text.h"

namespace zv {

QByteArray ExportHtml(const TStyledText &text, bool fragment);

// Appends the text with & < > " escaped.
void appendHtmlEscaped(QByteArray &out, const char *data, qsizetype length);

} // namespace zv
