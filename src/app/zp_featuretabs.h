#pragma once
// The tabs that host a feature frame: find in files and the text compare.
// They are created from the File menu and placed like every other tab.

#include "search_options.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <QString>

class TFileCommands;
class TwZevrinPadMain;
class TFindFileTabSheet;
class TTextDiffTabSheet;

class TFeatureTabs : public QObject
{
    Q_OBJECT
public:
    TFeatureTabs(TwZevrinPadMain &window, TFileCommands &files);

    // FilterIndex is the 0-based index into the highlighter filters; 0 or an
    // unknown index searches every file.
    TFindFileTabSheet *NewFindFileTab(const QString &folder, int filterIndex);
    TTextDiffTabSheet *NewTextDiffTab(const QString &firstFile, const QString &secondFile);

    // Set while a file manager is attached: its folder starts a new search
    // and the compare tab's open dialog, the favourite folders fill the
    // search's "Ort:" list.
    std::function<QString()> fileManagerFolder;
    // The index of the file manager's filter box; a new search takes it.
    std::function<int()> fileManagerFilter;
    std::function<QStringList()> favouriteFolders;
    // The window's simple search in the current editor; a file opened from
    // the search without a match in the preview is searched with it, so that
    // "Suche wiederholen" goes on in that file.
    std::function<void(const QString &findText, zv::TSearchOptions options)> simpleSearch;

private:
    QString defaultFolder() const;

    TwZevrinPadMain &FWindow;
    TFileCommands &FFiles;
};
