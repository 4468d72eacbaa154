#pragma once
// A document's file in the hex view: its bytes are written unchanged, with
// the same backup rule and the same safe replacement as a text save, and
// the document is bound to the file only once the write succeeded.

#include "document_file.h"

namespace zv {

// Binds the document to a file whose bytes the hex view has just opened.
void bindHexFile(DocumentFile &document, const QString &fileName);

// Writes `bytes` to fileName (the bytes are complete in memory, so the old
// file is never read while it is being replaced). On success the document
// is bound to fileName with the new time stamp; on failure nothing changes.
SaveResult saveHexBytes(DocumentFile &document, const QString &fileName, const QByteArray &bytes);

} // namespace zv
