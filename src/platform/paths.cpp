/*
 * Compares and assembles path strings without touching the disk. Both comparisons take their case
 * rule from pathCaseSensitivity, so they agree with each other.
 */
#include "paths.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace zv {

Qt::CaseSensitivity pathCaseSensitivity()
{
#ifdef Q_OS_WIN
    return Qt::CaseInsensitive;
#else
    return Qt::CaseSensitive;
#endif
}

bool samePath(const QString &a, const QString &b)
{
    return comparePaths(a, b) == 0;
}

int comparePaths(const QString &a, const QString &b)
{
    // Only the text is compared: "a/../b" and "b" count as different.
    return QString::compare(a, b, pathCaseSensitivity());
}

QString userSettingsFolder()
{
    return joinPath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
                    QStringLiteral("zevrin"));
}

QString changeFileExt(const QString &fileName, const QString &ext)
{
    // The extension starts at the last dot after the last separator.
    const qsizetype slash = std::max(fileName.lastIndexOf(u'/'), fileName.lastIndexOf(u'\\'));
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // In "dir.d/readme" the dot lies before the slash, so it belongs to the folder and nothing is
    // cut. With neither present both are -1 and the name stays whole.
    const QString stem = dot > slash ? fileName.left(dot) : fileName;
    return stem + ext;
}

QString joinPath(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return name;
    const bool folderEnds = folder.endsWith(u'/') || folder.endsWith(u'\\');
    const bool nameStarts = name.startsWith(u'/') || name.startsWith(u'\\');
    // Both sides bring a separator, so the name gives up its own: "a/" and "/b" give "a/b".
    if (folderEnds && nameStarts)
        return folder + name.mid(1);
    if (folderEnds || nameStarts)
        return folder + name;
    return folder + u'/' + name;
}

} // namespace zv
