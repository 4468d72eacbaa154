/*
 * Opens the two tabs that are not plain editors, file search and text comparison, and wires them
 * to the main window. The constructor hooks up the menu actions; each New… method builds a sheet
 * with its frame, connects the callbacks, inserts the sheet and only then initialises the frame.
 * Folder, filter, favourites and simple search come from optional callbacks, each tested before
 * use and, where there is one, replaced by a fallback.
 */
#include "zp_featuretabs.h"

#include "highlighter.h"
#include "zp_class.h"
#include "zp_diff.h"
#include "zp_ffind.h"
#include "zp_filecmds.h"
#include "zp_main.h"
#include "zp_syn.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

TFeatureTabs::TFeatureTabs(TwZevrinPadMain &window, TFileCommands &files)
    : QObject(&window)
    , FWindow(window)
    , FFiles(files)
{
    if (QAction *find = window.Action(QStringLiteral("acFileFindFiles"))) {
        // A new search starts where the file manager stands, with its filter.
        connect(find, &QAction::triggered, this, [this] {
            const QString folder = fileManagerFolder ? fileManagerFolder() : QString();
            // An empty folder from the file manager falls back to defaultFolder(); the window's
            // last filter is used only when no filter callback is set.
            NewFindFileTab(folder.isEmpty() ? defaultFolder() : folder,
                           fileManagerFilter ? fileManagerFilter() : FWindow.LastFilter());
        });
        window.setActionAvailable(QStringLiteral("acFileFindFiles"), true);
    }
    if (QAction *diff = window.Action(QStringLiteral("acFileDiff"))) {
        connect(diff, &QAction::triggered, this, [this] {
            TEditorTabSheet *sheet = FFiles.CurrentEditSheet();
            NewTextDiffTab(sheet ? sheet->Filename() : QString(), QString());
        });
        window.setActionAvailable(QStringLiteral("acFileDiff"), true);
    }
}

// Tries the folder of the active tab's file, then the window's start folder, then the home
// directory. A tab without a file name is passed over.
QString TFeatureTabs::defaultFolder() const
{
    if (TEditorTabSheet *sheet = FFiles.CurrentEditSheet(); sheet && !sheet->Filename().isEmpty())
        return QFileInfo(sheet->Filename()).absolutePath();
    if (!FWindow.startFolder().isEmpty())
        return FWindow.startFolder();
    return QDir::homePath();
}

TFindFileTabSheet *TFeatureTabs::NewFindFileTab(const QString &folder, int filterIndex)
{
    // Read before InsertSheet, which makes the new tab the active one; afterwards the selection of
    // the editor the user came from could no longer be reached this way.
    TZevrinSynEdit *editor = FFiles.CurrentEditor();
    const QString selected = editor ? QString::fromUtf8(editor->selectedBytes()) : QString();

    auto *sheet = new TFindFileTabSheet;
    auto *frame = new zv::findfiles::TfrFileFinder;
    sheet->setFrame(frame);
    frame->SetEditorSettings(&FWindow.IniFile());
    sheet->setStatusTextProvider([frame] { return frame->property("statusTextValue").toString(); });
    // The status bar shows the text of the active tab only: a search that
    // ends in a tab behind others, or in one being closed, writes nothing.
    sheet->beforeClose = [this, sheet, frame] {
        // Disconnected before StopSearch, so that a status text sent while stopping cannot refill
        // the property cleared below.
        disconnect(frame, &zv::findfiles::TfrFileFinder::statusText, sheet, nullptr);
        frame->StopSearch();
        frame->setProperty("statusTextValue", QString());
        if (FFiles.CurrentSheet() == sheet)
            sheet->UpdateStatus(usFileName);
    };
    connect(frame, &zv::findfiles::TfrFileFinder::statusText, sheet, [this, sheet, frame](const QString &text) {
        // The text is kept even when the tab is in the background; the status text provider reads
        // it from the property once the tab is shown.
        frame->setProperty("statusTextValue", text);
        if (FFiles.CurrentSheet() == sheet)
            sheet->UpdateStatus(usFileName);
    });
    // The found files reach the file collection panel as one batch.
    connect(frame, &zv::findfiles::TfrFileFinder::copyToFileList, &FWindow, &TwZevrinPadMain::AddFilesToList);
    connect(frame, &zv::findfiles::TfrFileFinder::openFile, this,
            [this](const zv::findfiles::FoundFileOpenRequest &request) {
                FFiles.LoadFile(request.path, false);
                TEditorTabSheet *opened = FFiles.CurrentEditSheet();
                // Loading may leave another tab active, for instance when the file could not be
                // opened; the selection must not be applied to that one.
                if (!opened || opened->Filename() != QFileInfo(request.path).absoluteFilePath())
                    return;
                TZevrinSynEdit *target = opened->Editor();
                // An exact position wins over the phrase. With only a phrase, the window's search
                // runs if it is set; without it a plain phrase is looked up from the start of the
                // text, and a regular expression selects nothing.
                if (request.hasSelection) {
                    target->setSelection(request.lineFrom, request.indexFrom, request.lineTo, request.indexTo);
                    target->ensureCursorVisible();
                } else if (!request.phrase.isEmpty() && simpleSearch) {
                    zv::TSearchOptions options;
                    if (request.matchCase)
                        options |= zv::ssoMatchCase;
                    if (request.wholeWord)
                        options |= zv::ssoWholeWord;
                    if (request.regex)
                        options |= zv::ssoRegex;
                    simpleSearch(request.phrase, options);
                } else if (!request.phrase.isEmpty() && !request.regex) {
                    // Without the window's search commands: select the first match.
                    target->findFirst(request.phrase, false, request.matchCase, request.wholeWord, false, true, 0, 0);
                }
            });

    QString mask = QStringLiteral("*.*");
    // The index counts the entries of the file manager's filter box, which
    // lists the active highlighters only.
    const QList<QPair<QString, int>> entries = dmEditModule ? dmEditModule->AssignFileFilters()
                                                            : QList<QPair<QString, int>>();
    // Entry 0 and an index out of range keep *.*. Without dmEditModule the list is empty and fails
    // this test, so the pointer is not used below.
    if (filterIndex > 0 && filterIndex < entries.size()) {
        if (THighlighter *h = dmEditModule->GetHighlighter(entries.at(filterIndex).second)) {
            const QString filter = h->filter();
            // A filter reads as description, bar, patterns: "Text|*.txt;*.log" gives the mask
            // "*.txt;*.log". Without a bar the mask stays *.*.
            const qsizetype bar = filter.indexOf(QLatin1Char('|'));
            if (bar >= 0)
                mask = filter.mid(bar + 1);
        }
    }
    FFiles.InsertSheet(sheet);
    frame->Init(mask, folder);
    if (favouriteFolders)
        frame->SetLocationHistory(favouriteFolders());
    sheet->UpdateStatus(usAll);
    // An empty selection leaves the phrase as Init and the frame set it up.
    if (!selected.isEmpty())
        frame->SetPhrase(selected);
    // The tab is active now; the phrase is what the user types first.
    if (FWindow.isVisible() && sheet->isVisible())
        frame->FocusPhrase();
    FWindow.UpdateItems();
    return sheet;
}

// Either name may be empty: the menu command passes the active tab's file on the left and nothing
// on the right.
TTextDiffTabSheet *TFeatureTabs::NewTextDiffTab(const QString &firstFile, const QString &secondFile)
{
    auto *sheet = new TTextDiffTabSheet;
    auto *frame = new TfrTextDiff(nullptr, &FWindow.IniFile());
    sheet->setFrame(frame, frame->edLeft, frame->edRight);
    sheet->setHighlighterList(FWindow.HighlighterSelector());
    sheet->beforeClose = [frame] { frame->CancelCompare(); };
    connect(frame, &TfrTextDiff::UpdateStatusRequested, sheet, &TTextDiffTabSheet::UpdateStatus);
    if (dmEditModule) {
        const QStringList filters = qtFileDialogFilters(dmEditModule->ActiveFilters());
        // The last filter is clamped to the list: with 5 filters an index of 7 becomes 4, and with
        // an empty list it becomes 0.
        frame->setOpenDialogFilters(filters, qBound(0, FWindow.LastFilter(), qMax(0, int(filters.size()) - 1)));
    }
    // Evaluated whenever the frame asks, so the folder follows the file manager or the active tab
    // at that moment, not at the tab's creation.
    frame->setStartFolderProvider([this] {
        const QString folder = fileManagerFolder ? fileManagerFolder() : QString();
        return folder.isEmpty() ? defaultFolder() : folder;
    });
    FFiles.InsertSheet(sheet);
    frame->Init(firstFile, secondFile);
    sheet->UpdateStatus(usAll);
    FWindow.UpdateItems();
    return sheet;
}
