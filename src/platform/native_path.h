#pragma once
// File names as the system sees them.
//
// On Unix a file name is any string of bytes without NUL; it need not be
// valid UTF-8. decodePath/encodePath carry such a name through a QString and
// back without losing a byte:
// - valid UTF-8 decodes as QString::fromUtf8 would;
// - every byte of an invalid sequence becomes the lone low surrogate
//   U+DC00 + byte (U+DC80..U+DCFF); valid UTF-8 never yields a lone
//   surrogate, so the mapping is unambiguous;
// - encodePath turns such a lone surrogate back into its byte and everything
//   else into UTF-8.
// Invariant: encodePath(decodePath(b)) == b for every byte string b.
//
// On Windows names are UTF-16 and both are QFile::encodeName/decodeName.
//
// Every path that reaches the system (open, stat, rename, opendir) goes
// through encodePath; QFile and QFileInfo re-encode lossily and are only for
// pure string work (fileName(), suffix(), absolutePath()) on such paths.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace zv {

QString decodePath(const QByteArray &bytes);
QByteArray encodePath(const QString &path);

// The program's arguments (without the program name): on Unix the raw argv
// bytes through decodePath, elsewhere QCoreApplication::arguments().
// argc/argv are the ones left after QApplication took its own options.
QStringList commandLineArguments(int argc, const char *const *argv);

// A dropped or pasted file URL as a path, and a path as a URL for others;
// QUrl::toLocalFile/fromLocalFile lose the bytes of a name that is not UTF-8.
// localFileOfUrl gives an empty string for a URL that is not a local file.
QString localFileOfUrl(const QUrl &url);
QUrl urlOfLocalFile(const QString &path);

// What a path names, following symbolic links.
enum class PathType { Missing, Folder, RegularFile, Other };
PathType pathType(const QString &path);

inline bool pathExists(const QString &path)
{
    return pathType(path) != PathType::Missing;
}
inline bool isFolderPath(const QString &path)
{
    return pathType(path) == PathType::Folder;
}
inline bool isRegularFilePath(const QString &path)
{
    return pathType(path) == PathType::RegularFile;
}

// Opens `file` read-only on the file the path names (QFile::open(path) would
// re-encode the name lossily). False on failure, with errno set on Unix.
bool openForReading(QFile &file, const QString &path);

// What a symbolic link points to, as an absolute clean path; an empty string
// when `path` is not a symbolic link.
QString symbolicLinkTarget(const QString &path);

} // namespace zv
