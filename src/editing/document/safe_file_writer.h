#pragma once
// Replacing a file's content without ever leaving a half-written file.
//
// The normal road is a temporary file in the same folder renamed over the
// target (QSaveFile), which keeps the target's permissions. A symbolic link
// is followed, so the file it points to is replaced and the link stays. Where
// a rename would do harm or cannot work (a hard link would be split, a file
// of another owner would change owner, the folder refuses new files) the
// target is overwritten in place, after its old content was copied to a
// safety file in the temporary folder; if the write fails the old content is
// put back. On any failure the target keeps its old content.

#include <QByteArray>
#include <QString>

namespace zv {

// The file a path finally names after following symbolic links (the path
// itself when it is none, or when the links loop).
QString resolveSymbolicLinks(const QString &path);

// False with a German *error when the content could not be written.
bool writeFileSafely(const QString &path, const QByteArray &bytes, QString *error);

// Copies a file, replacing `to` only once the copy is complete.
bool copyFileReplacing(const QString &from, const QString &to);

} // namespace zv
