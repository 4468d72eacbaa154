#pragma once
// RTF from highlighted text: one font, a colour table of the looks' colours,
// each look as a group with \cf, \b, \i, \ul.
//
// Invariants:
// - The result is 7-bit ASCII; \ { } are escaped, every other character
//   above 127 is a \uN? escape (N signed 16-bit, "?" as the one fallback
//   character of \uc1), characters outside the Basic Multilingual Plane as
//   a surrogate pair of two escapes.
// - Line breaks (CR LF, CR, LF) become \par, tabs \tab; other control
//   characters and NUL bytes are dropped.
// - Malformed UTF-8 bytes come out as U+FFFD.

#include "styled_text.h"

namespace zv {

QByteArray ExportRtf(const TStyledText &text);

} // namespace zv
