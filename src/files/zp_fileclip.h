#pragma once
// Files on the clipboard in the forms the desktops exchange: text/uri-list,
// x-special/gnome-copied-files ("copy" or "cut", then one URL per line) and
// application/x-kde-cutselection ("1" for a cut).

#include <QList>
#include <QStringList>
#include <QUrl>
#include <memory>

class QMimeData;

std::unique_ptr<QMimeData> FileClipboardData(const QStringList &paths, bool cut);

struct TFileClipboardContent
{
    QStringList paths; // local files only
    bool cut = false;
};
TFileClipboardContent ReadFileClipboard(const QMimeData *data);
