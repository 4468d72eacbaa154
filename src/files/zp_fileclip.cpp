/*
 * Turns a list of paths into clipboard data and back. Writing offers the same files in several
 * formats, and reading takes the URLs from the first source that has them but lets the cut mark of
 * KDE have the last word.
 */
#include "zp_fileclip.h"

#include "native_path.h"

#include <QMimeData>

namespace {
const QString kGnome = QStringLiteral("x-special/gnome-copied-files");
const QString kKdeCut = QStringLiteral("application/x-kde-cutselection");
} // namespace

std::unique_ptr<QMimeData> FileClipboardData(const QStringList &paths, bool cut)
{
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    QByteArray gnome = cut ? "cut" : "copy";
    for (const QString &path : paths) {
        const QUrl url = zv::urlOfLocalFile(path);
        urls.append(url);
        gnome += '\n' + url.toEncoded();
    }
    data->setUrls(urls);
    data->setData(kGnome, gnome);
    if (cut)
        data->setData(kKdeCut, "1");
    return data;
}

TFileClipboardContent ReadFileClipboard(const QMimeData *data)
{
    TFileClipboardContent content;
    if (!data)
        return content;
    QList<QUrl> urls = data->urls();
    if (data->hasFormat(kGnome)) {
        const QList<QByteArray> lines = data->data(kGnome).split('\n');
        if (!lines.isEmpty()) {
            content.cut = lines.first().trimmed() == "cut";
            if (urls.isEmpty())
                for (qsizetype i = 1; i < lines.size(); ++i)
                    if (!lines.at(i).trimmed().isEmpty())
                        urls.append(QUrl::fromEncoded(lines.at(i).trimmed()));
        }
    }
    // Overrides the GNOME verb when present: "copy" there with "1" here gives a cut.
    if (data->hasFormat(kKdeCut))
        content.cut = data->data(kKdeCut).trimmed() == "1";
    // Remote URLs are dropped, so paths can be empty while cut is set.
    for (const QUrl &url : urls)
        if (url.isLocalFile())
            content.paths.append(zv::localFileOfUrl(url));
    return content;
}
