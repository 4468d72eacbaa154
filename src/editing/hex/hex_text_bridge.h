#pragma once
// Switching a document between its text and its bytes: the text becomes the
// bytes a save would write (encoding with its mark, line-break format, code
// page), and bytes become text as loading a file would read them.
//
// Invariants:
// - textToBytes never drops a character: what the encoding cannot hold is
//   reported and no bytes are given.
// - bytesToText(textToBytes(t)) gives t back with the same encoding and
//   line-break format, also where the bytes alone could not tell them (pure
//   ASCII in a UTF-8 document without mark, a text without any break).

#include "document_file.h"

namespace zv {

EncodedText textToBytes(const QByteArray &utf8, const DocumentFile &document);

// The text, encoding and format for `bytes`; the document's current encoding
// and format are kept where the bytes agree with them.
DecodedText bytesToText(const QByteArray &bytes, const DocumentFile &document);

} // namespace zv
