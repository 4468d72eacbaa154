#pragma once
// File-system operations on names as the system sees them (native_path.h):
// every path goes to the system through encodePath, so a name that is not
// valid UTF-8 is renamed, made, removed or listed under its own bytes.
// QFile::rename, QDir::mkdir, QFile::remove and QDirIterator would re-encode
// such a name lossily and miss the file.
//
// Each function that can fail returns false with errno set on Unix; on
// Windows they are the Qt calls and errno says nothing.

#include <QString>
#include <QStringList>

namespace zv {

// Whether the name is taken in its folder: a symbolic link counts even when
// it points nowhere (lstat, not stat).
bool pathEntryExists(const QString &path);
// Whether the path itself is a symbolic link.
bool isSymbolicLinkPath(const QString &path);

// The absolute path without symbolic links, "." or ".."; an empty string
// when the path does not exist.
QString canonicalPath(const QString &path);

// The names in a folder besides "." and "..", hidden ones too, unsorted.
// Empty when the folder cannot be read.
QStringList folderEntryNames(const QString &folder);

// A path that came through a lossy decoding (Qt's own file dialog and folder
// model show a byte that is not UTF-8 as U+FFFD) matched back to the names
// on disk: each missing name holding U+FFFD is replaced by the one entry of
// its folder that decodes lossily to it. The path comes back unchanged when
// it exists, holds no U+FFFD, or a name matches no entry or more than one.
QString resolveLossyPath(const QString &path);

// Renames `from` to `to`, never replacing an existing `to` (errno EEXIST).
// Works on files, folders and links alike; fails with EXDEV across file
// systems.
bool renameNoReplace(const QString &from, const QString &to);

// Makes one folder (its parent must exist); EEXIST when the name is taken.
// `mode` is before the umask; Windows ignores it.
bool makeFolder(const QString &path, int mode = 0777);

// Removes a file or a symbolic link itself, never a link's target.
bool removeFile(const QString &path);

// Removes a folder with everything in it. Symbolic links inside are removed,
// never followed. Goes on past entries it cannot remove and returns false
// (errno of the first failure) when anything is left.
bool removeTree(const QString &path);

} // namespace zv
