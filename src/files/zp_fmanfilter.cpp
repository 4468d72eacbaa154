/*
 * Decides by comparing text alone which file names pass a filter entry, and turns path lists into
 * clipboard text, without touching the disk.
 */
#include "zp_fmanfilter.h"

QString FilterExtensionList(const QString &masks)
{
    return QLatin1Char(';') + masks.toUpper() + QLatin1Char(';');
}

QString DisplayedExtension(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

bool FileListAccepts(const QString &name, int filterIndex, const QList<TFileFilterEntry> &filters)
{
    if (filterIndex <= 0 || filterIndex >= filters.size())
        return true;
    const TFileFilterEntry &entry = filters.at(filterIndex);
    if (entry.highlighter <= 0)
        return true;
    // With masks "*.c;*.cpp", "Main.cpp" gives ";*.CPP;" and is found in ";*.C;*.CPP;". A name
    // without a dot gives ";*;", which needs a bare "*" mask.
    const QString key = QStringLiteral(";*") + DisplayedExtension(name).toUpper() + QLatin1Char(';');
    return FilterExtensionList(entry.masks).contains(key);
}

QString PathsAsText(const QStringList &paths, bool namesOnly)
{
    QString text;
    for (const QString &path : paths) {
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        text += (namesOnly && slash >= 0 ? path.mid(slash + 1) : path) + QStringLiteral("\r\n");
    }
    return text;
}
