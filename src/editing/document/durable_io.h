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

#include <QByteArray>
#include <QString>

namespace zv {

// The German reason for a system error number; `aboutFolder` chooses the
// wording of a permission error ("Ordner" instead of "Datei").
QString describeFileError(int error, bool aboutFolder = false);

// SIGXFSZ would end the program with every unsaved edit; a write beyond the
// limit must fail like any other. Safe to call often.
void ignoreFileSizeSignal();

// The longest file name (one path component) the folder's file system takes.
int maxFileNameBytes(const QString &folder);

// `prefix` followed by six random letters or digits.
QString randomName(const QString &prefix);

#ifdef Q_OS_UNIX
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

// Removes a file and makes the removal durable.
void removeDurably(const QString &path);

} // namespace zv
