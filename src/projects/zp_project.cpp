/*
 * Holds a project's data, loads and saves it as XML, keeps its file list in order and decides
 * whether the active project may be left. Loading fills a separate object and moves it over this
 * one only on success; saving binds the name and clears Modified only after the write succeeded.
 * SaveProjectQuery relies on that: a project still modified after the save callback counts as not
 * saved. The path helpers at the top bring folders to one form, with forward slashes and a closing
 * separator, before they are compared.
 */
#include "zp_project.h"

#include "paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {
// An empty folder becomes "/", so callers test for an empty folder first.
QString withSeparator(QString folder)
{
    folder = QDir::fromNativeSeparators(folder);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// "/src/a.pas" gives "/src/"; a name without a slash gives an empty string, since lastIndexOf
// returns -1 and left(0) is taken.
QString folderWithSeparator(const QString &fileName)
{
    const QString name = QDir::fromNativeSeparators(fileName);
    return name.left(name.lastIndexOf(QLatin1Char('/')) + 1);
}
} // namespace

// "/src/a.pas" gives "/src", "/a.pas" gives "/" and "a.pas" gives an empty string.
QString FolderOf(const QString &fileName)
{
    const QString name = QDir::fromNativeSeparators(fileName);
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QString();
    if (slash == 0)
        return QStringLiteral("/");
    return name.left(slash);
}

// The constructor runs this too, so it is also the source of a new project's default title.
void TProject::Clear()
{
    Tools.Clear();
    FFiles.clear();
    FTitle = QStringLiteral("neues Projekt");
    Filename.clear();
    FFolder.clear();
    FilterIndex = 0;
    SpecialTool = false;
    Modified = false;
}

void TProject::SetTitle(const QString &title)
{
    if (title != FTitle)
        Modified = true;
    FTitle = title;
}

// Leaves Modified alone, as SetFolder does; a caller that makes a user's change sets the flag
// itself. A folder that is already set survives a change of the main file.
void TProject::SetMainFile(const QString &fileName)
{
    FMainFile = fileName;
    if (FFolder.isEmpty() && !fileName.isEmpty())
        FFolder = FolderOf(fileName);
}

void TProject::SetFolder(const QString &folder)
{
    FFolder = folder.isEmpty() && !FMainFile.isEmpty() ? FolderOf(FMainFile) : folder;
}

void TProject::SetFiles(const QStringList &files)
{
    FFiles = files;
    Modified = true;
}

// The reference stays valid while the tool is in the collection, because the list holds its tools
// by pointer. Adding the missing tool does not mark the project modified.
TEditorTool &TProject::Tool()
{
    if (Tools.Count() == 0)
        Tools.Add();
    return *Tools.Items(0);
}

bool TProject::InFolder(const QString &fileName) const
{
    // Without the first test an empty project folder would turn into "/" and match files in the
    // root. Only the folder directly holding the file is compared, so "/src/sub/a.pas" is not in
    // "/src".
    return !FFolder.isEmpty() && zv::samePath(folderWithSeparator(fileName), withSeparator(FFolder));
}

void TProject::SortFileList(QStringList &files, const QString &folder)
{
    const QString prefix = withSeparator(folder);
    const bool hasFolder = !folder.isEmpty();
    // With folder "/p", the list "/a/x.pas", "/p/b.pas", "/p/A.pas" becomes "/p/A.pas",
    // "/p/b.pas", "/a/x.pas". The stable sort keeps names that differ only in case in their given
    // order.
    std::stable_sort(files.begin(), files.end(), [&](const QString &a, const QString &b) {
        const bool inA = hasFolder && zv::samePath(folderWithSeparator(a), prefix);
        const bool inB = hasFolder && zv::samePath(folderWithSeparator(b), prefix);
        if (inA != inB)
            return inA;
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
}

QString TProject::DesktopFileName() const
{
    return Filename.isEmpty() ? QString() : zv::changeFileExt(Filename, QStringLiteral(".zpd"));
}

// The property names must match those in readProperties. Filename and Modified are not stored;
// loading sets them.
void TProject::writeProperties(zv::xmlprops::TXmlPropertyWriter &writer) const
{
    writer.writeString(QStringLiteral("Title"), FTitle);
    writer.writeString(QStringLiteral("MainFile"), FMainFile);
    writer.writeString(QStringLiteral("Folder"), FFolder);
    writer.writeInteger(QStringLiteral("FilterIndex"), FilterIndex);
    writer.writeBool(QStringLiteral("SpecialTool"), SpecialTool);
    writer.writeBool(QStringLiteral("SaveDesktop"), SaveDesktop);
    Tools.writeProperties(writer, QStringLiteral("Tools"));
    writer.writeStrings(QStringLiteral("Files"), FFiles);
}

void TProject::readProperties(const zv::xmlprops::TXmlPropertyReader &reader)
{
    // In declaration order through the setters, as the stored format expects.
    FTitle = reader.readString(QStringLiteral("Title"));
    // Both are emptied first so that SetMainFile derives the folder from the main file being read
    // rather than keeping an old one. A stored folder then replaces it, and an empty stored folder
    // falls back to the derived one.
    FMainFile.clear();
    FFolder.clear();
    SetMainFile(reader.readString(QStringLiteral("MainFile")));
    SetFolder(reader.readString(QStringLiteral("Folder")));
    FilterIndex = reader.readInteger(QStringLiteral("FilterIndex"));
    SpecialTool = reader.readBool(QStringLiteral("SpecialTool"));
    SaveDesktop = reader.readBool(QStringLiteral("SaveDesktop"));
    Tools.readProperties(reader, QStringLiteral("Tools"));
    // Assigned directly, since SetFiles would mark the project modified.
    FFiles = reader.readStrings(QStringLiteral("Files"));
}

TProject::TLoadResult TProject::LoadFromFile(const QString &fileName)
{
    if (!QFileInfo(fileName).isFile()) {
        if (QFileInfo(fileName).exists())
            return {TLoad::Failed, QStringLiteral("\"%1\" ist keine Datei.").arg(QDir::toNativeSeparators(fileName))};
        Clear();
        Filename = fileName;
        return {TLoad::Missing, {}};
    }
    // Reading goes into a separate object, so an error part way through leaves this one as it was.
    TProject fresh;
    const zv::xmlprops::TXmlLoadResult result = zv::xmlprops::LoadFromFile(fresh, fileName);
    if (!result.ok()) {
        QString reason = result.error;
        if (reason.isEmpty())
            reason = QStringLiteral("Die Datei enthält kein Projekt.");
        return {TLoad::Failed, reason};
    }
    SortFileList(fresh.FFiles, fresh.FFolder);
    fresh.Filename = fileName;
    fresh.Modified = false;
    *this = std::move(fresh);
    return {};
}

QString TProject::SaveToFile(const QString &fileName)
{
    // Writing is skipped only if all three hold: a new name or a file deleted meanwhile forces a
    // write even without changes.
    const bool unchanged = !Modified && fileName == Filename && QFileInfo(fileName).isFile();
    if (!unchanged) {
        if (QString error = zv::xmlprops::SaveToFile(*this, fileName); !error.isEmpty())
            return error;
    }
    Filename = fileName;
    // DesktopFileName is built from Filename, so the new name must be bound before this removes
    // the desktop file beside it.
    if (!SaveDesktop)
        QFile::remove(DesktopFileName());
    Modified = false;
    return QString();
}

// Current names go in before the chosen ones, so a chosen name that repeats one is dropped.
// Duplicates within the current list collapse as well.
QStringList AddProjectFiles(const QStringList &current, const QStringList &chosen, const QString &folder)
{
    QStringList result;
    auto add = [&result](const QString &name) {
        for (const QString &present : std::as_const(result))
            if (present.compare(name, zv::pathCaseSensitivity()) == 0)
                return;
        result << name;
    };
    QStringList sorted = current;
    sorted.sort(Qt::CaseInsensitive);
    for (const QString &name : std::as_const(sorted))
        add(name);
    for (const QString &name : chosen) {
        const QString pattern = QFileInfo(name).fileName();
        if (!pattern.contains(QLatin1Char('*')) && !pattern.contains(QLatin1Char('?'))) {
            add(name);
            continue;
        }
        const QString patternFolder = FolderOf(name);
        QDir dir(patternFolder.isEmpty() ? QStringLiteral(".") : patternFolder);
        const QStringList hits =
            dir.entryList({pattern}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        for (const QString &hit : hits)
            add(zv::joinPath(patternFolder, hit));
    }
    TProject::SortFileList(result, folder);
    return result;
}

// Returns true when the project may be left. With no active project it asks and saves nothing.
bool SaveProjectQuery(bool active, const TProject &project, const TProjectQuery &query)
{
    if (active && project.Modified) {
        switch (query.ask(project.Title())) {
        case TProjectAnswer::Cancel:
            return false;
        case TProjectAnswer::No:
            // Leaves at once, so the desktop of an abandoned project is not saved either.
            return true;
        case TProjectAnswer::Yes:
            query.save();
            // The save callback returns nothing; a cancelled or failed save shows in Modified
            // still being set. The callback must therefore act on this same project object.
            if (project.Modified)
                return false;
            if (project.SaveDesktop)
                query.saveDesktop();
            return true;
        }
    }
    if (active && project.SaveDesktop)
        query.saveDesktop();
    return true;
}
