#pragma once
// The state of a file on disk that tells whether someone wrote it.
//
// Time, size and inode together: a writer that keeps the time and the size
// (or renames a new file over the old one) is still seen. The modification time is kept at the file system's full precision
// (nanoseconds where it has them), not in the two-second steps of DOS times.

#include <QString>

#include <cstdint>

namespace zv {

struct FileStamp
{
    bool exists = false;
    std::int64_t size = -1;    // -1 for anything but a regular file
    std::int64_t mtimeNs = 0;  // since the epoch; 0 when unknown
    std::uint64_t inode = 0;   // a file renamed over the old one has another; 0 when unknown
    bool operator==(const FileStamp &) const = default;
};

// Follows symbolic links; a dangling link does not exist.
FileStamp fileStamp(const QString &path);

} // namespace zv
