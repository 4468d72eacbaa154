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

// A regular file opened and checked as readRegularFile checks it, for
// reading in blocks (the file need not fit in memory twice).
class RegularFile
{
public:
    RegularFile() = default;
    ~RegularFile();
    RegularFile(const RegularFile &) = delete;
    RegularFile &operator=(const RegularFile &) = delete;

    // Read means open; NotFound and Failed come with readRegularFile's
    // messages. The result's bytes stay empty.
    FileReadResult open(const QString &path, qint64 maxBytes = kDefaultMaxFileSize);
    qint64 size() const { return m_size; }
    qint64 mtimeNs() const { return m_mtimeNs; }
    const FileStamp &stamp() const { return m_stamp; }
    // Reads on from where the last read stopped until `size` bytes are in
    // or the file ends: the count, or -1 with a German *error.
    qint64 read(char *data, qint64 size, QString *error);
    bool rewind();
    // Size and modification time are still those seen at open.
    bool unchanged() const;

private:
    QString m_path;
    int m_fd = -1;
    qint64 m_size = 0;
    qint64 m_mtimeNs = -1;
    FileStamp m_stamp;
};

} // namespace zv
