#pragma once
// Files under names that are plain bytes, for the tests of names that are not
// valid UTF-8: QFile and QDir would re-encode such a name and miss the file.

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace zvtest {

// The file's bytes, or "<missing>" when it cannot be opened.
inline QByteArray readRawFile(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return "<missing>";
    QByteArray bytes;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, n);
    ::close(fd);
    return bytes;
}

// Creates or truncates the file; false when it cannot be written whole.
inline bool writeRawFile(const QByteArray &path, const QByteArray &bytes, int mode = 0644)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0)
        return false;
    const bool whole = ::write(fd, bytes.constData(), size_t(bytes.size())) == ssize_t(bytes.size());
    return ::close(fd) == 0 && whole;
}

// The folder's entry names without "." and "..", sorted; `withFolders`
// false leaves out subfolders.
inline QList<QByteArray> rawEntries(const QByteArray &folder, bool withFolders = true)
{
    QList<QByteArray> names;
    if (DIR *d = ::opendir(folder.constData())) {
        while (const dirent *entry = ::readdir(d)) {
            const QByteArray name(entry->d_name);
            if (name == "." || name == ".." || (!withFolders && entry->d_type == DT_DIR))
                continue;
            names << name;
        }
        ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace zvtest
#endif
