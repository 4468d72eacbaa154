#pragma once
// Copying, moving and deleting files for the file manager's commands. The
// functions touch the disk and are meant for a worker thread.
//
// Invariants:
// - Nothing is ever overwritten: a name that exists in the target folder
//   gets " (2)", " (3)", ... before its extension.
// - A move deletes a source only after its copy is complete; within one
//   file system it is a rename, which either happens or does not.
// - A folder is never copied or moved into itself.
// - Names reach the system through the path codec (native_fileops.h), so a
//   name that is not valid UTF-8 is copied, moved and deleted as it is; a
//   symbolic link inside a folder is never followed by a delete.
// - A copied file appears under its name only when complete and keeps the
//   source's permissions.

#include <QString>
#include <QStringList>

struct TTransferResult
{
    QStringList created; // the new paths, in the order of the sources
    QStringList errors;  // German messages, one per source that failed
};

QString FreeTargetName(const QString &folder, const QString &name);
TTransferResult TransferFiles(const QStringList &sources, const QString &targetFolder, bool move);

// Moves each path to the trash; returns the paths that could not be moved.
QStringList MoveFilesToTrash(const QStringList &paths);
// Deletes for good; returns German messages for the paths that failed.
QStringList DeleteFilesPermanently(const QStringList &paths);
