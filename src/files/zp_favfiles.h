#pragma once
// The favourites: folders (folder|title|filter index), files and the global
// tools, kept in the favourites file beside the settings file.
//
// Invariants:
// - A favourites file that exists but cannot be read loads nothing and is
//   copied to "<name>.bak" before the first write over it, so the user's
//   data is never lost to a parse error.
// - A folder entry holds exactly two "|" when written by the program; a
//   folder path containing "|" or a line break cannot be stored in the
//   format and is refused (AcceptableFolder).

#include "zl_xmlprops.h"
#include "zp_edittool.h"

#include <QString>
#include <QList>
#include <QPair>
#include <QStringList>

struct TFavouriteFolder
{
    QString Folder;
    QString Title;
    int Filter = 0;
};

// The entry's fields: without "|" title and folder are the whole entry; with
// one "|" the filter is 0; the filter text is 0 when it is no integer.
TFavouriteFolder ParseFavouriteFolder(const QString &entry);
QString FavouriteFolderEntry(const QString &folder, const QString &title, int filter);
QStringList ExtractFavouriteFolders(const QStringList &entries);
// Empty when the folder can be stored, else the German reason.
QString FavouriteFolderProblem(const QString &folder);
QString FavouriteTitleProblem(const QString &title);

class TFavFiles : public zv::xmlprops::IXmlPersistent
{
public:
    QStringList Files;
    QStringList Folders;
    TEditorToolList Tools;

    QString xmlClassName() const override { return QStringLiteral("TFavFiles"); }
    void writeProperties(zv::xmlprops::TXmlPropertyWriter &writer) const override;
    void readProperties(const zv::xmlprops::TXmlPropertyReader &reader) override;

    // Empties the tools, then reads the file when it exists. A missing file
    // keeps the lists. Returns a German message when the file exists but
    // could not be read (nothing is then assigned), else an empty string.
    QString LoadFromFile(const QString &fileName);
    // Writes the file atomically; returns a German message on failure. A
    // file that could not be read at load is first kept as "<name>.bak".
    QString SaveToFile(const QString &fileName);

private:
    QString FUnreadableFile; // loaded file that failed, not yet kept aside
};

// The enabled state of every favourite and tool command for the active page
// of the side panel (1 folders, 2 files, 3 tools) and its list's selection
// (-1: nothing selected). Commands of the other pages are off; the add
// commands are not listed (always available). Both move commands are off
// with nothing selected.
QList<QPair<QString, bool>> FavouriteActionStates(int page, int selected, int count);

// List edits of the favourite pages; each returns the index to select.
// Delete: the same index, or the last entry when the last was deleted (-1
// when the list became empty). Move: the moved entry's new index (the old
// one when it cannot move).
int DeleteListEntry(QStringList &list, int index);
int MoveListEntry(QStringList &list, int index, int delta);
