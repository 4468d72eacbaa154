#pragma once
// Reading a whole file for the editor, refusing what must not be read.
//
// Invariants:
// - The file is opened without blocking and its type is checked on the open
//   handle, so a FIFO, device, socket or folder swapped in after a check
//   by name is refused before a byte is read (a FIFO would block forever).
// - The size is checked before reading: a file larger than the caller's
//   limit, or than the memory the program can safely use for it, is refused
//   with a German message; nothing is allocated for it.
// - The time stamp is that of the handle read, in nanoseconds; so are the
//   size and inode of the stamp.

#include "file_stamp.h"

#include <QByteArray>
#include <QString>

namespace zv {

struct FileReadResult
{
    enum Status { Read, NotFound, Failed };
    Status status = NotFound;
    QString error; // German; set when Failed
    bool tooBig = false; // Failed because the file exceeds what may be loaded
    QByteArray bytes;
    qint64 mtimeNs = -1;
    FileStamp stamp; // of the handle read
};

// The default of the size setting: 4 GB.
constexpr qint64 kDefaultMaxFileSize = qint64(4096) * 1024 * 1024;

// How many bytes of a file the program can load without running out of
// memory: the editor holds the text several times over while loading.
qint64 safeLoadLimit();

FileReadResult readRegularFile(const QString &path, qint64 maxBytes = kDefaultMaxFileSize);

} // namespace zv
