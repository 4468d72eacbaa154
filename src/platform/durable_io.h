#pragma once
// Small blocks for writing files that survive a crash or a power cut, and
// the German words for why a file operation failed.
//
// Invariants:
// - Paths go to the system through encodePath (native_path.h), so a name is
//   the same bytes for every call here, also one that is not valid UTF-8.
// - A function that fails leaves errno-derived text in *cause (German,
//   without a trailing full stop) and never leaves a half-created file of
//   its own behind.
// - After ignoreFileSizeSignal() a file-size limit makes write() fail with
//   EFBIG instead of killing the process.
// - Every write, close and fsync made here goes through the fault seam
//   below, so a test can make each of them fail as a full or broken disk
//   would.

#include <QByteArray>
#include <QString>

namespace zv {

// The file a path finally names after following symbolic links (the path
// itself when it is none, or when the links loop).
QString resolveSymbolicLinks(const QString &path);

// The German reason for a system error number; `aboutFolder` chooses the
// wording of a permission error ("Ordner" instead of "Datei").
QString describeFileError(int error, bool aboutFolder = false);

// Test seam: reads a file's attribute flags (FS_IOC_GETFLAGS on Linux);
// false when they cannot be read. Null restores the system's reader.
using FileFlagReader = bool (*)(const QString &path, unsigned *flags);
void setFileFlagReader(FileFlagReader reader);

// Why the system refused to write or replace a file when the file's own
// attributes say so (append-only, immutable); empty otherwise. Asked only
// after a refusal, so the usual save costs no extra system call.
QString attributeRefusal(const QString &path);

// The cause of a failed write: a refusal (EPERM, EACCES) explained by the
// file's attributes when they explain it, else describeFileError.
QString describeWriteError(const QString &path, int error, bool aboutFolder = false);

// SIGXFSZ would end the program with every unsaved edit; a write beyond the
// limit must fail like any other. Safe to call often.
void ignoreFileSizeSignal();

// The longest file name (one path component) the folder's file system takes.
int maxFileNameBytes(const QString &folder);

// `prefix` followed by six random letters or digits.
QString randomName(const QString &prefix);

// Test seam: asked before every write ("Write"), close ("Flush": a network
// file system reports a deferred write error there) and fsync ("Sync").
// Returns the errno the step fails with, 0 to let it run. Null (the
// default) fails nothing.
enum class FileIoStep { Write, Flush, Sync };
using FileIoFault = int (*)(FileIoStep step);
void setFileIoFault(FileIoFault fault);

#ifdef Q_OS_UNIX
// fsync and close through the seam; -1 with errno set on failure.
int syncFile(int fd);
int closeFile(int fd);

// Writes all bytes at the descriptor's position (or at `offset` when it is
// not negative), retrying short writes. False with errno set.
bool writeAllTo(int fd, const char *data, qint64 size, qint64 offset = -1);

// Creates a new file in `folder` whose name starts with `prefix` and ends in
// six random characters; O_EXCL, close-on-exec, mode `mode`. Returns the
// descriptor (or -1 with errno set) and the path in *path.
int createUniqueFile(const QString &folder, const QString &prefix, int mode, QString *path);

// Makes a rename or a new name in the folder durable.
void syncFolder(const QString &folder);
#endif

// Replaces `path` with `bytes` by a temporary file renamed over it, both
// fsynced, the folder too. For the program's own files (records, recovery
// copies): no ownership or link rules. False with *cause on failure.
bool writeFileDurably(const QString &path, const QByteArray &bytes, QString *cause);

// Replaces a file of the user's (settings, favourites, projects) with
// `bytes`: a temporary file beside it, written, fsynced and closed with
// every result checked, then renamed over it; a symbolic link is followed
// and the permission bits are kept. On any failure the temporary file is
// removed and the file is byte for byte as before. Where the folder refuses
// new files but the file may be written, it is overwritten in place after
// its new size was reserved. False with the German *cause.
bool replaceFileContent(const QString &path, const QByteArray &bytes, QString *cause);

// Removes a file and makes the removal durable.
void removeDurably(const QString &path);

} // namespace zv
