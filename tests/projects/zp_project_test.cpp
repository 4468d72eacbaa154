/*
 * Checks how TProject keeps, saves and loads its state, how file patterns are merged into a
 * project's list, and which steps follow when a project is about to be left. Tests that touch the
 * disk work in a QTemporaryDir, which starts empty and is removed at the end. Saved files are
 * compared as raw bytes where the layout matters and loaded into a second object where the values
 * matter. The save query gets its question, save and desktop steps as callbacks, so its decisions
 * can be counted without a window.
 */
#include "zp_project.h"

#include "test_util.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
// One byte is enough, since the tests using this look at whether the file exists and not at its
// content.
void touch(const QString &path)
{
    zvtest::writeBytes(path, "x");
}
} // namespace

TEST(Project, ClearKeepsMainFileAndDesktopFlag)
{
    TProject p;
    p.SetMainFile(QStringLiteral("/src/a/main.pas"));
    p.SaveDesktop = true;
    p.SetFiles({QStringLiteral("/src/a/x.pas")});
    // The returned tool is not used; the call puts an entry in place, so that the count of 0 after
    // Clear means something.
    p.Tool();
    p.Filename = QStringLiteral("/p.zpj");
    p.Clear();
    EXPECT_EQ(p.Title(), QStringLiteral("neues Projekt"));
    EXPECT_EQ(p.MainFile(), QStringLiteral("/src/a/main.pas"));
    EXPECT_TRUE(p.SaveDesktop);
    // SetMainFile had filled the folder with /src/a. Clear empties it although the main file
    // stays, so an empty folder beside a main file is a legal state.
    EXPECT_TRUE(p.Folder().isEmpty());
    EXPECT_TRUE(p.Files().isEmpty());
    EXPECT_EQ(p.Tools.Count(), 0);
    EXPECT_TRUE(p.Filename.isEmpty());
    EXPECT_FALSE(p.Modified);
}

TEST(Project, MainFileFillsEmptyFolder)
{
    TProject p;
    p.SetMainFile(QStringLiteral("/src/a/main.pas"));
    // The folder was empty, so it is taken from the main file's path, without a trailing
    // separator.
    EXPECT_EQ(p.Folder(), QStringLiteral("/src/a"));
    p.SetFolder(QStringLiteral("/other"));
    // A folder that is already set wins over the one of a new main file.
    p.SetMainFile(QStringLiteral("/src/b/main.pas"));
    EXPECT_EQ(p.Folder(), QStringLiteral("/other"));
    // Emptying the folder derives it again, from the main file that is current now:
    // /src/b/main.pas gives /src/b.
    p.SetFolder(QString());
    EXPECT_EQ(p.Folder(), QStringLiteral("/src/b"));
}

TEST(Project, SortPutsFolderFilesFirstAlsoWithoutTrailingSeparator)
{
    QStringList files = {QStringLiteral("/z/b.txt"), QStringLiteral("/p/sub/a.txt"), QStringLiteral("/p/B.txt"),
                         QStringLiteral("/a/c.txt"), QStringLiteral("/p/a.txt")};
    for (const QString &folder : {QStringLiteral("/p"), QStringLiteral("/p/")}) {
        QStringList sorted = files;
        TProject::SortFileList(sorted, folder);
        // Files directly in /p come first, compared without case: by character code B.txt would
        // stand before a.txt. The others follow by path, and /p/sub/a.txt is one of them because
        // its own folder is /p/sub.
        EXPECT_EQ(sorted, (QStringList{QStringLiteral("/p/a.txt"), QStringLiteral("/p/B.txt"),
                                       QStringLiteral("/a/c.txt"), QStringLiteral("/p/sub/a.txt"),
                                       QStringLiteral("/z/b.txt")}))
            << folder.toStdString();
    }
}

TEST(Project, SaveAndLoadRoundTripWithToolAndDesktopRule)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("p.zpj"));
    const QString desktop = dir.filePath(QStringLiteral("p.zpd"));
    TProject p;
    // The angle brackets have to be escaped in the saved XML, or the title would come back as a
    // tag.
    p.SetTitle(QStringLiteral("Mein <Projekt>"));
    p.SetMainFile(dir.filePath(QStringLiteral("main.c")));
    p.FilterIndex = 3;
    p.SpecialTool = true;
    p.Tool().CommandLines = QStringList{QStringLiteral("make %n")};
    p.SetFiles({dir.filePath(QStringLiteral("b.c")), QStringLiteral("/x/a.c")});
    // Stands for the desktop of an earlier save. SaveDesktop is not set on this project, so saving
    // has to delete the file.
    touch(desktop);
    ASSERT_TRUE(p.SaveToFile(file).isEmpty());
    EXPECT_FALSE(QFile::exists(desktop)) << "a project without desktop removes the old desktop file";
    EXPECT_FALSE(p.Modified);
    const QByteArray bytes = zvtest::readBytes(file);
    // The layout itself is fixed, with CRLF line ends and indents of two blanks. A writer that
    // changes it fails here even if it can still read its own files.
    EXPECT_TRUE(bytes.startsWith("<data PropFormat=\"node\">\r\n  <TProject>")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("<Tools>\r\n      <o>")) << bytes.constData();

    TProject q;
    // Old values in the target show whether loading replaces them or merely adds to them.
    q.SetMainFile(QStringLiteral("/stale/main"));
    q.SetFiles({QStringLiteral("/stale/file")});
    ASSERT_EQ(q.LoadFromFile(file).status, TProject::TLoad::Loaded);
    EXPECT_EQ(q.Title(), QStringLiteral("Mein <Projekt>"));
    EXPECT_EQ(q.MainFile(), dir.filePath(QStringLiteral("main.c")));
    EXPECT_EQ(q.Folder(), QDir::cleanPath(dir.path()));
    EXPECT_EQ(q.FilterIndex, 3);
    EXPECT_TRUE(q.SpecialTool);
    EXPECT_EQ(q.Tool().CommandLines, QStringList{QStringLiteral("make %n")});
    EXPECT_EQ(q.Files(), (QStringList{dir.filePath(QStringLiteral("b.c")), QStringLiteral("/x/a.c")}));
    EXPECT_EQ(q.Filename, file);
    EXPECT_FALSE(q.Modified);

    // Now the desktop file has to survive the save. Modified is set by hand because SaveToFile
    // leaves an unchanged project's file alone.
    q.SaveDesktop = true;
    q.Modified = true;
    touch(desktop);
    ASSERT_TRUE(q.SaveToFile().isEmpty());
    EXPECT_TRUE(QFile::exists(desktop));
}

TEST(Project, UnchangedProjectIsNotRewritten)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("p.zpj"));
    TProject p;
    p.SetTitle(QStringLiteral("A"));
    ASSERT_TRUE(p.SaveToFile(file).isEmpty());
    // The comment behind the XML is no part of the project's data, so rewriting the file would
    // drop it. Finding it at the end proves that SaveToFile wrote nothing.
    zvtest::writeBytes(file, zvtest::readBytes(file) + "<!-- mine -->");
    ASSERT_EQ(p.LoadFromFile(file).status, TProject::TLoad::Loaded);
    ASSERT_TRUE(p.SaveToFile().isEmpty());
    EXPECT_TRUE(zvtest::readBytes(file).endsWith("<!-- mine -->"));
}

TEST(Project, MissingFileIsClearedProjectUnderThatName)
{
    QTemporaryDir dir;
    TProject p;
    p.SetTitle(QStringLiteral("old"));
    p.SetFiles({QStringLiteral("/a")});
    const QString file = dir.filePath(QStringLiteral("neu.zpj"));
    // A missing file has a status of its own, apart from Failed: the object is cleared and takes
    // the new name.
    EXPECT_EQ(p.LoadFromFile(file).status, TProject::TLoad::Missing);
    EXPECT_EQ(p.Filename, file);
    EXPECT_EQ(p.Title(), QStringLiteral("neues Projekt"));
    EXPECT_TRUE(p.Files().isEmpty());
}

TEST(Project, BrokenFileBindsNothing)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("kaputt.zpj"));
    // Three ways to fail: XML that ends inside a tag, a number field without a number, and
    // well-formed XML that holds no TProject.
    for (const QByteArray &bytes : {QByteArray("<data><TProject><Title>x</Tit"),
                                    QByteArray("<data><TProject><FilterIndex>zz</FilterIndex></TProject></data>"),
                                    QByteArray("<data><TFavFiles/></data>")}) {
        zvtest::writeBytes(file, bytes);
        TProject p;
        p.SetTitle(QStringLiteral("keep"));
        p.Filename = QStringLiteral("/old.zpj");
        const TProject::TLoadResult r = p.LoadFromFile(file);
        EXPECT_EQ(r.status, TProject::TLoad::Failed) << bytes.constData();
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_EQ(p.Title(), QStringLiteral("keep"));
        // The old name has to stay. Bound to the broken file, the object could overwrite it at the
        // next save.
        EXPECT_EQ(p.Filename, QStringLiteral("/old.zpj"));
        EXPECT_EQ(zvtest::readBytes(file), bytes);
    }
}

TEST(Project, AddFilesWithWildcardOnceEach)
{
    QTemporaryDir dir;
    for (const char *name : {"a.txt", "b.txt", "c.log", "d.TXT"})
        touch(dir.filePath(QLatin1String(name)));
    // A folder whose name fits *.txt; it must not get into the list.
    QDir(dir.path()).mkdir(QStringLiteral("sub.txt"));
    const QString a = dir.filePath(QStringLiteral("a.txt"));
    // The path in a is listed twice and matched once more by *.txt, yet comes out once. The result
    // is sorted with the files of the given folder first, which puts /else/z.c last.
    const QStringList result =
        AddProjectFiles({a, QStringLiteral("/else/z.c"), a}, {dir.filePath(QStringLiteral("*.txt")),
                                                              dir.filePath(QStringLiteral("c.log"))},
                        dir.path());
    // Patterns match without regard to case, as the file dialogs do.
    EXPECT_EQ(result, (QStringList{a, dir.filePath(QStringLiteral("b.txt")), dir.filePath(QStringLiteral("c.log")),
                                   dir.filePath(QStringLiteral("d.TXT")), QStringLiteral("/else/z.c")}));
}

TEST(Project, SaveProjectQueryDecisions)
{
    struct Case
    {
        bool active, modified, desktop;
        TProjectAnswer answer;
        bool saveSucceeds;
        bool expected;
        // Expected numbers of callback calls, so a row also fails when a step runs that should
        // not.
        int asked, saved, desktops;
    } cases[] = {
        {false, true, true, TProjectAnswer::Yes, true, true, 0, 0, 0},
        {true, false, false, TProjectAnswer::Yes, true, true, 0, 0, 0},
        {true, false, true, TProjectAnswer::Yes, true, true, 0, 0, 1},
        {true, true, true, TProjectAnswer::Cancel, true, false, 1, 0, 0},
        {true, true, true, TProjectAnswer::No, true, true, 1, 0, 0},
        {true, true, true, TProjectAnswer::Yes, true, true, 1, 1, 1},
        {true, true, false, TProjectAnswer::Yes, true, true, 1, 1, 0},
        {true, true, true, TProjectAnswer::Yes, false, false, 1, 1, 0},
    };
    int row = 0;
    for (const Case &c : cases) {
        TProject p;
        p.SetTitle(QStringLiteral("P"));
        p.Modified = c.modified;
        p.SaveDesktop = c.desktop;
        int asked = 0, saved = 0, desktops = 0;
        QString askedTitle;
        TProjectQuery q;
        q.ask = [&](const QString &title) {
            ++asked;
            askedTitle = title;
            return c.answer;
        };
        // The callback returns nothing, so success shows in Modified alone. In the last row it
        // stays set, and the query has to return false without saving the desktop.
        q.save = [&] {
            ++saved;
            if (c.saveSucceeds)
                p.Modified = false;
        };
        q.saveDesktop = [&] { ++desktops; };
        // An inactive project passes without a question, even a modified one. An unmodified active
        // one just saves its desktop if it wants one. No lets the caller go on but skips the
        // desktop as well, while Cancel returns false.
        EXPECT_EQ(SaveProjectQuery(c.active, p, q), c.expected) << row;
        EXPECT_EQ(asked, c.asked) << row;
        EXPECT_EQ(saved, c.saved) << row;
        EXPECT_EQ(desktops, c.desktops) << row;
        if (asked) {
            EXPECT_EQ(askedTitle, QStringLiteral("P"));
        }
        ++row;
    }
}
