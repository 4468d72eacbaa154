#pragma once
// Projects and tools in the main window: the "&Projekt" menu, the project
// toolbar and side-panel page, the project history, running tools
// (selected, compile, shortcuts) with their output in "Mitteilungen" or a
// new tab, and the commands of the messages list.
//
// Invariants:
// - The window has one project object; it is active between ActivateProject
//   and CloseProject. The project commands other than new and open are
//   available only while it is active, the session commands only while not.
// - The question about unsaved project changes comes before any other
//   project is opened or created.
// - While a tool runs the window takes no input but Esc (which ends the
//   run) and keeps painting; one run at a time.

#include "zp_project.h"

#include <QListWidget>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class TEditorTool;
class TFileCommands;
class TFileManagerCommands;
class TwZevrinPadMain;

class TwProjectProperties;

class TProjectCommands : public QObject
{
    Q_OBJECT
public:
    TProjectCommands(TwZevrinPadMain &window, TFileCommands &files, TFileManagerCommands &fileManager);
    ~TProjectCommands() override;

    TProject &Project() { return FProject; }
    bool ActiveProject() const { return FActiveProject; }
    QListWidget *ProjectFileList() const { return lbProjectFiles; }

    // Opens a ".zpj" file as the project (asking about the active one first).
    void OpenProjectFile(const QString &fileName, bool addToHistory = true);
    bool SaveProjectQuery();
    bool CloseProject();
    void ActivateProject();
    // Runs a tool for a file; returns when the run and its output are done
    // (a fire-and-forget start returns at once).
    void RunTool(const TEditorTool &tool, const QString &fileName);
    void RunSelectedTool();
    void Compile();
    void JumpToMessage(const QString &message);
    // The messages take the editors' fixed-pitch font, so that a column a
    // compiler marks lines up with the text above it.
    void UpdateMessagesFont();

    // File dialogs; tests replace them. Empty result: cancelled.
    std::function<QString(bool save, const QString &folder, const QString &proposed)> chooseProjectFile;
    std::function<QStringList(const QString &folder, int filterIndex)> chooseFilesToAdd;
    std::function<QString()> chooseMessagesFile;

private:
    void buildProjectPage();
    void connectProjectCommands();
    void connectToolCommands();
    void connectMessageCommands();
    void fillHistoryMenu();
    void fillFileList();
    void updateProjectActions();
    void updateToolActions();
    void updateMessageActions();
    void setEnabled(const char *name, bool enabled);
    bool saveProject();
    void saveProjectAs();
    // The properties dialog with the filter names, open filters and the
    // compile command's shortcut of the moment.
    std::unique_ptr<TwProjectProperties> createPropertiesDialog();
    void newProject();
    void openProject();
    void editProperties();
    void addFiles();
    void removeFile();
    void openSelectedFile();
    bool saveForTool(bool ask);
    void runShortCutTool(int shortCut);
    void placeOutput(const TEditorTool &tool, const class TToolOutput &output);
    void saveMessages();
    void copyMessagesToNewTab();
    QStringList messageLines() const;
    QString fileManagerFolder() const;

    TwZevrinPadMain &FWindow;
    TFileCommands &FFiles;
    TFileManagerCommands &FFileManager;
    TProject FProject;
    bool FActiveProject = false;
    bool FActivating = false;
    bool FRunning = false;
    QPointer<QListWidget> lbProjectFiles;
    QPointer<QListWidget> lbMessages;
    QPointer<QMenu> FHistoryMenu;
};
