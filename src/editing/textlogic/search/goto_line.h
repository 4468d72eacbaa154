#pragma once
// The line number typed into the go-to box of the toolbar.

#include <QString>

#include <optional>

namespace zv {

// Confirming with Enter: a text that is not a positive integer is refused
// (nothing); a number above the document's line count becomes that count,
// which the box then shows too.
std::optional<int> GotoLineFromEdit(const QString &text, int lineCount);

// The toolbar button: the text as an integer, 1 when it is not one, kept
// within 1 and the line count.
int GotoLineFromButton(const QString &text, int lineCount);

} // namespace zv
