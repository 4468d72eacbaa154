#pragma once
// The file manager's filter box and list rules, without widgets.
//
// Invariants:
// - Entry 0 of the filter box stands for all files; its highlighter is 0.
// - An extension list is upper case and wrapped in ";" on both sides, so a
//   search for ";*.EXT;" finds whole masks only.

#include <QList>
#include <QString>
#include <QStringList>

struct TFileFilterEntry
{
    QString name;        // the filter's description, as the box shows it
    int highlighter = 0; // 0: no highlighter (all files)
    QString masks;       // the text after the filter's first "|", e.g. "*.c;*.h"
};

// ";" + upper-cased masks + ";".
QString FilterExtensionList(const QString &masks);

// The extension of a displayed name as the list compares it: from its last
// dot, "" without a dot.
QString DisplayedExtension(const QString &name);

// Whether the list shows the file under the chosen filter entry. Index 0,
// an index outside the list or an entry without highlighter shows every file;
// otherwise ";*" + upper-cased extension + ";" must occur in the entry's
// extension list.
bool FileListAccepts(const QString &name, int filterIndex, const QList<TFileFilterEntry> &filters);

// Text of the chosen paths for the clipboard: each followed by CR LF.
QString PathsAsText(const QStringList &paths, bool namesOnly);
