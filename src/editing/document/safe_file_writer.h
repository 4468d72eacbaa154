#pragma once
// Replacing a file's content without ever leaving a half-written file.
//
// The normal road is a temporary file in the same folder, fsynced and
// renamed over the target; the folder is fsynced after the rename. The new
// file gets the old one's mode, group and extended attributes (ACLs too);
// where it could not keep one of them, the save goes in place instead. A
// name too long for a temporary name beside it gets a short hidden one. A
// symbolic link is followed, so the file it points to is replaced and the
// link stays. The temporary name is recorded (interrupted_saves.h) before
// the file exists, so after a crash the next start removes exactly that
// file and nothing that merely looks like one.
//
// Where a rename would do harm or cannot work (a hard link would be split,
// a file of another owner would change owner, the folder refuses new
// files, an attribute cannot be kept) the target is overwritten in place:
// first a named, fsynced copy of its old content is made in the same folder
// (else, or when that file system is full, in the user's cache folder) and
// recorded (interrupted_saves.h), then
// the target is overwritten and fsynced, and only then copy and record go.
// A failed overwrite puts the old content back; a crash leaves the record,
// and the next start offers the copy. A save that fails gives back every
// block it took (a half-written copy, the room reserved for the new size).
//
// On any failure the target keeps its old content and the German message
// names the cause (full disk, no permission for the file or the folder, a
// file-size limit, ...). A file-size limit never kills the program.

#include "byte_source.h"
#include "durable_io.h" // resolveSymbolicLinks

#include <QByteArray>
#include <QString>

namespace zv {

// False with a German *error when the content could not be written.
bool writeFileSafely(const QString &path, const QByteArray &bytes, QString *error);
// The same for content made piece by piece; a write in place goes through
// it twice (once for the record's size and hash).
bool writeFileSafely(const QString &path, const ByteSource &content, QString *error);

// The checks a save makes before it touches anything: the target, when it
// exists, is a regular file this user may write. False with a German *error.
bool mayReplaceFile(const QString &path, QString *error);

// Copies a file, replacing `to` only once the copy is complete.
bool copyFileReplacing(const QString &from, const QString &to);

// Test seam: called with the name of each step of a save as it is reached
// ("temp-created", "renamed", "copy-created",
// "copy-chunk", "record-complete", "overwrite-chunk", "overwritten",
// "copy-removed", ...). Null (the default) observes nothing.
using SaveStepObserver = void (*)(const char *step);
void setSaveStepObserver(SaveStepObserver observer);

} // namespace zv
