/*
 * Builds a throwaway folder tree for the search tests and turns the absolute paths a search
 * reports back into sorted relative ones, so that expected lists stay independent of the temporary
 * location.
 */
#include "findfiles_fixture.h"

#include "test_util.h"

#include <QDir>
#include <QFileInfo>

namespace zvtest {

TreeFixture::TreeFixture() = default;

QString TreeFixture::root() const
{
    return dir_.path() + QLatin1Char('/');
}

void TreeFixture::file(const QString &relative, const QByteArray &content)
{
    const QString p = path(relative);
    // Writing a file does not create its parent folders, so they are made first.
    QDir().mkpath(QFileInfo(p).absolutePath());
    writeBytes(p, content);
}

void TreeFixture::folder(const QString &relative)
{
    QDir().mkpath(path(relative));
}

QStringList relativeSorted(const QStringList &absolute, const QString &root)
{
    QStringList out;
    for (const QString &p : absolute)
        out.append(p.startsWith(root) ? p.mid(root.size()) : p);
    out.sort();
    return out;
}

} // namespace zvtest
