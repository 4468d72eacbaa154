#pragma once
// A document's file in the hex view: its bytes are written unchanged, with
// the same backup rule and the same safe replacement as a text save, and
// the document is bound to the file only once the write succeeded.

#include "document_file.h"

namespace zv {

class HexBuffer;

// Binds the document to a file whose bytes the hex view has just opened.
void bindHexFile(DocumentFile &document, const QString &fileName);

// Writes the buffer's bytes to fileName, streamed block by block from the
// piece table, so a file of any size the disk holds is saved without being
// held in memory. Whether the target may be written is checked before the
// backup copy is made. On success the document is bound to fileName with
// the new stamp; on failure nothing changes.
SaveResult saveHexBuffer(DocumentFile &document, const QString &fileName, const HexBuffer &buffer);

} // namespace zv
