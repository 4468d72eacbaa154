#pragma once
// The document tabs and the file commands of the main window: new, open,
// save, close, reload, the file history, the questions before unsaved
// documents are closed, the check for files changed by other programs, and
// files dropped onto the tab control.

#include "desktop/desktop_file.h"
#include "zp_history.h"
#include "zp_tabs.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QLabel;
class TwZevrinPadMain;
class THexEditor;
class TZevrinSynEdit;
class TTabMenu;
class TzvDocumentTabs;

// A dialog filter string of the form "Beschreibung (*.a,*.b)|*.a;*.b|…" as
// the name filters of a Qt file dialog.
QStringList qtFileDialogFilters(const QString &filters);

class TFileCommands : public QObject
{
    Q_OBJECT
public:
    explicit TFileCommands(TwZevrinPadMain &window);
    ~TFileCommands() override;

    // Properties through which every command reaches the active tab.
    TzvTabSheet *CurrentSheet() const;
    TEditorTabSheet *CurrentEditSheet() const;
    TzvEditorSheet *CurrentBasicEditSheet() const;
    TZevrinSynEdit *CurrentEditor() const;
    THexEditor *CurrentHexEditor() const;
    bool CurrentEditorInHexMode() const;

    QList<TzvTabSheet *> Sheets() const;
    // The text tabs with their text: a desktop tab not read yet is read
    // first. Every command that needs the text of tabs it does not show
    // goes through these.
    QList<TEditorTabSheet *> TextSheets();
    // The unchanged text tab of that file (read first if need be), or none.
    TEditorTabSheet *UnchangedTextTab(const QString &fileName);
    int NewFileCounter() const { return FNewFileCounter; }
    TFileHistory &FileHistory() { return FHistory; }
    TFileHistory &ProjectHistory() { return FProjectHistory; }

    void NewFile();
    void OpenFile(bool hex);
    void LoadFile(const QString &fileName, bool hex);
    void OpenDocument(const QString &fileName, bool hex);
    TEditorTabSheet *OpenEditorTab(const QString &fileName, bool hex);
    // Places any kind of sheet directly after the active tab and activates it.
    void InsertSheet(TzvTabSheet *sheet);
    void AddToFileHistory(const QString &fileName);
    void AddToProjectHistory(const QString &fileName);

    bool SaveActive();
    bool SaveActiveAs();
    void SaveAll();
    void CloseActiveTab();
    void CloseAll();
    // Closes every tab but that one, after the questions about the others.
    void CloseOthers(TzvTabSheet *keep);
    void ReloadFile();
    void CheckFileChanged();
    // Asks about the changed documents that would be closed: all of them,
    // or all but `keep`.
    bool QueryCloseDocuments(const QString &caption, const TzvTabSheet *keep = nullptr);

    // The desktop of the open text tabs: an empty name is the settings file.
    // A file that cannot be written is reported.
    void SaveDesktop(const QString &fileName);
    void LoadDesktop(const QString &fileName, bool closeOpenTabs);

    // What is set to run before the closing questions (the project's own query).
    std::function<bool()> saveProjectQuery;
    // Opens an existing ".DBF" file (any letter case) in a dBase tab; set by
    // the dBase commands. Without it such files open as text.
    std::function<void(const QString &fileName)> OpenDBaseTab;
    // Opens a ".zpj" file (any letter case, also a missing one) as the
    // project; set by the project commands. Without it such files open as text.
    std::function<void(const QString &fileName)> OpenProjectFile;
    // Shows the file manager pane at the file's folder with the file
    // selected; set by the file manager commands.
    std::function<void(const QString &fileName)> ShowInFileManager;

    // The file of a text tab, read or not; empty for other tabs.
    static QString TabFileName(const TzvTabSheet *sheet);
    TTabMenu *TabMenu() const { return FTabMenu; }

signals:
    // A file was opened through LoadFile: the file manager moves to its folder.
    void fileLoaded(const QString &fileName);
    // The extended search list belongs to a tab that is going away.
    void searchResultsOwnerClosed(TEditorTabSheet *sheet);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TEditorTabSheet *createEditorSheet(const QString &caption);
    void attachSheet(TzvTabSheet *sheet, int index);
    void refreshTabText(TzvTabSheet *sheet);
    void showTabText(TzvTabSheet *sheet, int index);
    QIcon sheetIcon(const TzvTabSheet *sheet);
    void removeSheet(TzvTabSheet *sheet);
    // The active tab's own widget takes the keys after a close.
    void focusCurrentSheet();
    void connectActions();
    void setSelectionMode(bool column);
    // The active text tab's encoding and line-break format after the
    // status panels.
    void createFormatPanels();
    void showFormatPanels();
    void fillHistoryMenu();
    void onCurrentTabChanged();
    void onHighlighterChosen(int entry);
    void markLineBreakFormat();
    void setLineBreakFormat(int format);
    bool handleDrop(QDropEvent *event);
    QString dialogFilters() const;
    QString defaultOpenDialogFolder() const;
    QStringList runOpenDialog();
    QString runSaveDialog(const QString &suggested);
    QString runSessionDialog(bool save);
    zv::DesktopLayout currentDesktop() const;
    // Puts the read tab in the unread one's place; none (and the tab gone)
    // when its file cannot be read any more.
    TEditorTabSheet *loadDesktopTab(TDesktopTabSheet *pending);
    void loadCurrentDesktopTab();
    TEditorSheetHost sheetHost();

    TwZevrinPadMain &FWindow;
    QLabel *FEncodingPanel = nullptr;
    QLabel *FLineBreakPanel = nullptr;
    TzvDocumentTabs *pcEditor;
    TTabMenu *FTabMenu = nullptr;
    QHash<int, QIcon> FSheetIcons;
    TFileHistory FHistory{QStringLiteral("History")};
    TFileHistory FProjectHistory{QStringLiteral("ProjectHistory")};
    int FNewFileCounter = 0;
    bool FInFileChangedQuestion = false;
    QDeadlineTimer FQuietUntil;
    class EditTarget;
    std::unique_ptr<EditTarget> FEditTarget;
};
