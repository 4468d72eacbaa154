/*
 * Keeps the favourites in memory, moves them to and from their XML file, and holds the text format
 * of a folder entry and the index arithmetic of the favourite pages. Loading fills a second object
 * and hands its lists over on success. A failed load leaves the file's name in FUnreadableFile,
 * and SaveToFile uses that name to copy the file before writing over it, so one object has to
 * serve a load and the saves that follow. The free functions keep no state between calls.
 */
#include "zp_favfiles.h"

#include <QFile>
#include <QFileInfo>

using namespace zv::xmlprops;

// Cuts at the first two bars. "/a|Docs|3" gives folder /a, title Docs and filter 3; "/a|Docs" ends
// with filter 0; in "/a|Docs|3|x" the filter text is "3|x", which is no integer, so the filter is
// 0.
TFavouriteFolder ParseFavouriteFolder(const QString &entry)
{
    TFavouriteFolder result{entry, entry, 0};
    const qsizetype bar = entry.indexOf(QLatin1Char('|'));
    if (bar < 0)
        return result;
    result.Folder = entry.left(bar);
    result.Title = entry.mid(bar + 1);
    const qsizetype second = result.Title.indexOf(QLatin1Char('|'));
    if (second >= 0) {
        bool ok = false;
        const int filter = result.Title.mid(second + 1).trimmed().toInt(&ok);
        result.Filter = ok ? filter : 0;
        result.Title = result.Title.left(second);
    }
    return result;
}

QString FavouriteFolderEntry(const QString &folder, const QString &title, int filter)
{
    return folder + QLatin1Char('|') + title + QLatin1Char('|') + QString::number(filter);
}

QStringList ExtractFavouriteFolders(const QStringList &entries)
{
    QStringList folders;
    for (const QString &entry : entries)
        folders.append(ParseFavouriteFolder(entry).Folder);
    return folders;
}

// A bar in the path would end the folder field early when the entry is parsed: "/a|b" would come
// back as folder /a.
QString FavouriteFolderProblem(const QString &folder)
{
    if (folder.contains(QLatin1Char('|')))
        return QStringLiteral("Ein Verzeichnis mit dem Zeichen \"|\" im Namen kann nicht als Favorit "
                              "gespeichert werden.");
    if (folder.contains(QLatin1Char('\n')) || folder.contains(QLatin1Char('\r')))
        return QStringLiteral("Ein Verzeichnis mit einem Zeilenumbruch im Namen kann nicht als Favorit "
                              "gespeichert werden.");
    return QString();
}

QString FavouriteTitleProblem(const QString &title)
{
    if (title.contains(QLatin1Char('|')))
        return QStringLiteral("Die Bezeichnung darf das Zeichen \"|\" nicht enthalten.");
    if (title.contains(QLatin1Char('\n')) || title.contains(QLatin1Char('\r')))
        return QStringLiteral("Die Bezeichnung darf keinen Zeilenumbruch enthalten.");
    return QString();
}

void TFavFiles::writeProperties(TXmlPropertyWriter &writer) const
{
    writer.writeStrings(QStringLiteral("Files"), Files);
    writer.writeStrings(QStringLiteral("Folders"), Folders);
    Tools.writeProperties(writer, QStringLiteral("Tools"));
}

void TFavFiles::readProperties(const TXmlPropertyReader &reader)
{
    Files = reader.readStrings(QStringLiteral("Files"));
    Folders = reader.readStrings(QStringLiteral("Folders"));
    Tools.readProperties(reader, QStringLiteral("Tools"));
}

QString TFavFiles::LoadFromFile(const QString &fileName)
{
    Tools.Clear();
    if (!QFileInfo::exists(fileName))
        return QString();
    TFavFiles fresh;
    // The qualified name is needed, because inside the class LoadFromFile alone finds this member.
    const TXmlLoadResult result = zv::xmlprops::LoadFromFile(fresh, fileName);
    if (!result.ok()) {
        // Marks the file for SaveToFile; the mark outlives this call until a copy is made or a
        // later load succeeds.
        FUnreadableFile = fileName;
        return QStringLiteral("Die Favoriten aus \"%1\" können nicht gelesen werden (%2). Das Programm "
                              "beginnt mit leeren Favoriten; die Datei wird vor dem nächsten Speichern "
                              "als \"%1.bak\" aufbewahrt.")
            .arg(fileName, result.error);
    }
    Files = fresh.Files;
    Folders = fresh.Folders;
    Tools = std::move(fresh.Tools);
    FUnreadableFile.clear();
    return QString();
}

QString TFavFiles::SaveToFile(const QString &fileName)
{
    // Comparing QFileInfo objects lets two spellings of one path match. Saving under another name
    // makes no copy and keeps the mark.
    if (!FUnreadableFile.isEmpty() && QFileInfo(FUnreadableFile) == QFileInfo(fileName)
        && QFileInfo::exists(fileName)) {
        const QString backup = fileName + QStringLiteral(".bak");
        // QFile::copy refuses an existing target, so an earlier .bak has to go first.
        QFile::remove(backup);
        // Without the copy nothing is written, and the mark stays set, so the next save tries
        // again.
        if (!QFile::copy(fileName, backup))
            return QStringLiteral("Die unlesbare Favoritendatei \"%1\" kann nicht als \"%2\" aufbewahrt "
                                  "werden; sie bleibt unverändert.")
                .arg(fileName, backup);
        FUnreadableFile.clear();
    }
    return zv::xmlprops::SaveToFile(*this, fileName);
}

QList<QPair<QString, bool>> FavouriteActionStates(int page, int selected, int count)
{
    // With 3 entries and row 0 selected, down is on and up is off; a selection of -1 turns off all
    // three flags.
    const bool has = selected >= 0 && selected < count;
    const bool up = has && selected > 0;
    const bool down = has && selected < count - 1;
    QList<QPair<QString, bool>> states;
    auto add = [&](int onPage, std::initializer_list<const char *> names, bool enabled) {
        for (const char *name : names)
            states.append({QLatin1String(name), page == onPage && enabled});
    };
    add(1,
        {"acFavFoldersEdit", "acFavFoldersDelete", "acFavFoldersOpen", "acFavFoldersGoto", "acFavFoldersBrowse",
         "acFavFoldersSearch"},
        has);
    add(1, {"acFavFoldersMoveUp"}, up);
    add(1, {"acFavFoldersMoveDown"}, down);
    add(2, {"acFavFilesDelete", "acFavFilesOpen"}, has);
    add(2, {"acFavFilesMoveUp"}, up);
    add(2, {"acFavFilesMoveDown"}, down);
    add(3, {"acToolsEdit", "acToolsDelete"}, has);
    add(3, {"acToolsUp"}, up);
    add(3, {"acToolsDown"}, down);
    return states;
}

int DeleteListEntry(QStringList &list, int index)
{
    // An index outside the list removes nothing: -1 stays -1, and 5 in a list of 3 gives 2.
    if (index < 0 || index >= list.size())
        return index < list.size() ? index : int(list.size()) - 1;
    list.removeAt(index);
    // Deleting index 2 of 3 selects 1; deleting the sole entry gives min(0, -1) = -1.
    return std::min(index, int(list.size()) - 1);
}

int MoveListEntry(QStringList &list, int index, int delta)
{
    const int target = index + delta;
    if (index < 0 || index >= list.size() || target < 0 || target >= list.size())
        return index;
    list.swapItemsAt(index, target);
    return target;
}
