#pragma once
// The project: files grouped under a title, a main file and a folder, with a
// file filter for the file manager, an optional own tool and an optional
// desktop file beside the project file (same name, ".zpd"). Without widgets.
//
// Invariants:
// - Files is always in project order (SortFileList) after a load or an add.
// - A load that fails for any reason but a missing file changes nothing: the
//   object keeps what it held (a broken file is never replaced by an empty
//   project on the next save).
// - SaveToFile does not touch a file that already holds the unchanged
//   project under the same name.

#include "zl_xmlprops.h"
#include "zp_edittool.h"

#include <QString>
#include <QStringList>
#include <functional>

class TProject : public zv::xmlprops::IXmlPersistent
{
public:
    TProject() { Clear(); }

    // Empties Tools and Files, Title "neues Projekt", Filename and Folder
    // empty, FilterIndex 0, SpecialTool false, not modified. MainFile and
    // SaveDesktop keep their values.
    void Clear();

    QString Title() const { return FTitle; }
    void SetTitle(const QString &title);
    QString MainFile() const { return FMainFile; }
    // Also fills an empty Folder with the main file's folder.
    void SetMainFile(const QString &fileName);
    QString Folder() const { return FFolder; }
    // An empty folder while MainFile is set stores the main file's folder.
    void SetFolder(const QString &folder);
    QStringList Files() const { return FFiles; }
    // Copies the list and marks the project modified.
    void SetFiles(const QStringList &files);

    int FilterIndex = 0;
    bool SpecialTool = false;
    bool SaveDesktop = false;
    TEditorToolList Tools;
    QString Filename; // empty for a project never saved
    bool Modified = false;

    // The first item of Tools; an empty collection gets a new tool first.
    TEditorTool &Tool();

    enum class TLoad { Loaded, Missing, Failed };
    struct TLoadResult
    {
        TLoad status = TLoad::Loaded;
        QString error; // German, for Failed
    };
    // Missing: the cleared project under that name. Failed: nothing changed.
    TLoadResult LoadFromFile(const QString &fileName);
    // Writes atomically, binds the name, deletes a desktop file beside it
    // when SaveDesktop is off. Returns the German reason on failure (nothing
    // bound then).
    QString SaveToFile(const QString &fileName);
    QString SaveToFile() { return Filename.isEmpty() ? QString() : SaveToFile(Filename); }

    // The desktop file beside the project file ("" for a new project).
    QString DesktopFileName() const;
    // The file's folder is the project folder (by the platform's path rule).
    bool InFolder(const QString &fileName) const;
    // Files in the folder first, each group ordered by full path.
    static void SortFileList(QStringList &files, const QString &folder);

    QString xmlClassName() const override { return QStringLiteral("TProject"); }
    void writeProperties(zv::xmlprops::TXmlPropertyWriter &writer) const override;
    void readProperties(const zv::xmlprops::TXmlPropertyReader &reader) override;

private:
    QString FTitle;
    QString FMainFile;
    QString FFolder;
    QStringList FFiles;
};

// The folder part of a path without a trailing separator; "/" for a file
// in the root.
QString FolderOf(const QString &fileName);

// The project's files with the chosen names added: a name holding "*" or
// "?" stands for the files (not folders) its pattern matches in its folder;
// names equal to one already there are left out; the result is in project
// order.
QStringList AddProjectFiles(const QStringList &current, const QStringList &chosen, const QString &folder);

// May the active project be left? Asks about a modified project (Yes saves
// through `save`, which may be cancelled; No leaves it unsaved); saves the
// desktop when the project keeps one and was not abandoned.
enum class TProjectAnswer { Yes, No, Cancel };
struct TProjectQuery
{
    std::function<TProjectAnswer(const QString &title)> ask;
    std::function<void()> save;
    std::function<void()> saveDesktop;
};
bool SaveProjectQuery(bool active, const TProject &project, const TProjectQuery &query);
