#pragma once
// The text side of converting a selection: one string in, one string out.
//
// A document's text stands either for the bytes of an 8-bit code page (an
// ANSI document shown in ANSI mode through the ANSI page, in OEM mode through
// the OEM page) or for Unicode (UTF-8/UTF-16 documents). The conversions act
// on the characters the user sees, so that what they stand for stays
// writable:
// - ANSI<->OEM moves each character's byte through the two code pages; a
//   character that has no byte, or whose result the other page lacks, stays
//   as it is (nothing becomes '?').
// - Case mapping is simple (one code point to one code point) and keeps the
//   length; a character whose other case the document cannot hold stays.
// - The entity conversions ignore the code page.

#include "zl_utils.h"

#include <QString>

namespace zv {

class CodePage;

struct TextCharset
{
    const CodePage &ansi;
    const CodePage &oem;
    // The page the document's text stands for; nullptr for Unicode documents,
    // whose characters are taken through the ANSI page where it has them.
    const CodePage *document = nullptr;
};

// The charset of a document from the code-page settings (Editor/AnsiCodepage,
// Editor/OemCodepage; unknown numbers fall back to 1252 and 850):
// `eightBit` for ANSI documents, `oemMode` when such a document is shown
// through the OEM page.
TextCharset DocumentTextCharset(int ansiCodepage, int oemCodepage, bool eightBit, bool oemMode);

QString ConvertText(TTextConvert kind, const QString &text, const TextCharset &charset);

// Simple per-code-point case mapping; the result has the same length. When
// `keep` is given, characters it cannot hold are left unchanged.
QString SimpleUpperCase(const QString &text, const CodePage *keep = nullptr);
QString SimpleLowerCase(const QString &text, const CodePage *keep = nullptr);

} // namespace zv
