// Projects, the tool runner and the messages list in the whole program.

#include "dialog_answers.h"
#include "editor_settings.h"
#include "test_util.h"
#include "zl_msgbx.h"
#include "zp_addfiles.h"
#include "zp_class.h"
#include "zp_proj.h"
#include "zp_program.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Each test gets a whole program of its own in a temporary folder and drives it through projects()
// or the window's actions. Two things that would wait for a user are replaced: message boxes are
// answered with `answer`, their headlines going to `messages`, and the project file chooser
// returns `chosenFile`, its requests going to `proposals`. An empty `messages` or `proposals`
// therefore proves that nothing was asked.
class ProjectCommands : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes the test framework skip the test body, so no test goes on to
        // use the null `program`.
        ASSERT_TRUE(dir.isValid());
        // The handler reads `answer` when the box appears, not when it is registered, so a test
        // can change the reply between two steps.
        dialogs.on<TwZvMessage>([this](TwZvMessage &m) {
            messages << m.Headline();
            return answer;
        });
        program = std::make_unique<TZevrinProgram>();
        // Each call is recorded as kind, folder and proposed name, such as
        // "save:<folder>|Projekt1.zpj". The reply is an empty name until a test sets chosenFile.
        projects().chooseProjectFile = [this](bool save, const QString &folder, const QString &proposed) {
            proposals << (save ? QStringLiteral("save:") : QStringLiteral("open:")) + folder + QLatin1Char('|') + proposed;
            return chosenFile;
        };
    }
    void TearDown() override { program.reset(); }

    TProjectCommands &projects() { return program->Projects(); }
    TwZevrinPadMain &window() { return program->Window(); }
    bool enabled(const char *name) { return window().Action(QLatin1String(name))->isEnabled(); }
    QString path(const char *name) { return dir.filePath(QLatin1String(name)); }
    // Writes the file through TProject itself, so the tests don't depend on the file format.
    // SaveToFile returns an empty text on success. The check is EXPECT because ASSERT can't be
    // used in a function that returns a value.
    QString writeProject(const char *name, const QString &title, const QStringList &files, bool desktop = false)
    {
        TProject p;
        p.SetTitle(title);
        p.SetFolder(dir.path());
        p.SetFiles(files);
        p.SaveDesktop = desktop;
        EXPECT_TRUE(p.SaveToFile(path(name)).isEmpty());
        return path(name);
    }
    // A null list gives no entries, so a missing widget shows up as a failed comparison instead of
    // a crash.
    QStringList listEntries(QListWidget *list)
    {
        QStringList entries;
        for (int i = 0; list && i < list->count(); ++i)
            entries << list->item(i)->text();
        return entries;
    }

    // The order of these members matters: home is built from dir and must follow it, and program
    // comes last so that it would be destroyed before everything it uses.
    QTemporaryDir dir;
    zvtest::TemporaryHome home{dir}; // settings of its own
    DialogAnswers dialogs;
    int answer = mrOk;
    QStringList messages;
    QStringList proposals;
    QString chosenFile;
    std::unique_ptr<TZevrinProgram> program;
};
} // namespace

TEST_F(ProjectCommands, StartsWithoutProjectAndItsCommandsOff)
{
    EXPECT_FALSE(projects().ActiveProject());
    EXPECT_EQ(window().windowTitle(), QStringLiteral("zevrinPad3"));
    EXPECT_TRUE(enabled("acProjectNew"));
    EXPECT_TRUE(enabled("acProjectOpen"));
    // These four need an active project. Removing files also needs a selected row, see
    // AddAndRemoveFiles.
    for (const char *name : {"acProjectSave", "acProjectClose", "acProjectAddFiles", "acProjectRemoveFiles"})
        EXPECT_FALSE(enabled(name)) << name;
    // Saving a session is the reverse case: it is available while no project is open and goes off
    // once one is.
    EXPECT_TRUE(enabled("acViewSaveSession"));
}

TEST_F(ProjectCommands, ProjectFromCommandLineOpensAsProject)
{
    zvtest::writeBytes(path("a.txt"), "a");
    // The upper-case extension checks that a project is recognised whatever its case. One file
    // lies in the project's folder and one outside, because the list shows the first by its bare
    // name and the second with its full path.
    const QString file = writeProject("Mein.ZPJ", QStringLiteral("Mein Projekt"),
                                      {path("a.txt"), QStringLiteral("/elsewhere/b.txt")});
    window().ProcessParameters({file});
    ASSERT_TRUE(projects().ActiveProject());
    EXPECT_EQ(window().windowTitle(), QStringLiteral("zevrinPad3 - Mein Projekt"));
    EXPECT_EQ(listEntries(projects().ProjectFileList()),
              (QStringList{QStringLiteral("a.txt"), QStringLiteral("/elsewhere/b.txt")}));
    // A project is remembered in the project history and must stay out of the history of ordinary
    // files.
    EXPECT_EQ(program->Files().ProjectHistory().Items(), QStringList{file});
    EXPECT_FALSE(program->Files().FileHistory().Items().contains(file));
    // The project file must not also have been opened as text in a tab.
    for (TzvTabSheet *sheet : program->Files().Sheets())
        EXPECT_NE(sheet->caption(), QStringLiteral("Mein.ZPJ"));
    EXPECT_TRUE(enabled("acProjectClose"));
    EXPECT_FALSE(enabled("acViewSaveSession"));
    EXPECT_FALSE(enabled("acViewLoadSession"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();

    // Closing an unchanged project asks nothing and writes nothing.
    const QByteArray before = zvtest::readBytes(file);
    window().Action(QStringLiteral("acProjectClose"))->trigger();
    EXPECT_FALSE(projects().ActiveProject());
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(zvtest::readBytes(file), before);
    EXPECT_EQ(window().windowTitle(), QStringLiteral("zevrinPad3"));
    EXPECT_TRUE(enabled("acViewSaveSession"));
}

TEST_F(ProjectCommands, BrokenProjectIsReportedAndBindsNothing)
{
    // The text breaks off inside a closing tag, so it can't be read as a complete document.
    zvtest::writeBytes(path("bad.zpj"), "<data><TProject><Title>x</Ti");
    // LoadFile is the general way to open a file; a project arriving here must still be treated as
    // one.
    window().LoadFile(path("bad.zpj"));
    EXPECT_FALSE(projects().ActiveProject());
    EXPECT_EQ(messages, QStringList{QStringLiteral("Das Projekt kann nicht geöffnet werden.")});
    EXPECT_TRUE(program->Files().ProjectHistory().Items().isEmpty());
    EXPECT_EQ(zvtest::readBytes(path("bad.zpj")), QByteArray("<data><TProject><Title>x</Ti"));
}

TEST_F(ProjectCommands, MissingProjectIsClearedProjectUnderThatName)
{
    // Unlike a broken file, a missing one leaves a project active: it has the default title and
    // already carries the requested file name.
    window().OpenProjectFile(path("neu.zpj"));
    ASSERT_TRUE(projects().ActiveProject());
    EXPECT_EQ(messages, QStringList{QStringLiteral("Projektdatei nicht gefunden.")});
    EXPECT_EQ(projects().Project().Filename, path("neu.zpj"));
    EXPECT_EQ(projects().Project().Title(), QStringLiteral("neues Projekt"));
    // Saving creates it without asking for a name.
    projects().Project().Modified = true;
    window().Action(QStringLiteral("acProjectSave"))->trigger();
    EXPECT_TRUE(QFile::exists(path("neu.zpj")));
    // The project had its name from the start, so the chooser was not needed.
    EXPECT_TRUE(proposals.isEmpty());
}

TEST_F(ProjectCommands, ModifiedProjectIsAskedAboutBeforeAnotherOpens)
{
    const QString first = writeProject("eins.zpj", QStringLiteral("Eins"), {});
    const QString second = writeProject("zwei.zpj", QStringLiteral("Zwei"), {});
    projects().OpenProjectFile(first);
    // Changing the title is enough to mark the project as modified, which the question below
    // depends on.
    projects().Project().SetTitle(QStringLiteral("Eins geändert"));

    // Cancel stops the opening as a whole: the first project stays active.
    answer = mrCancel;
    window().OpenProjectFile(second);
    EXPECT_EQ(messages, QStringList{QStringLiteral("Projekt wurde verändert.")});
    EXPECT_EQ(projects().Project().Filename, first);

    // No drops the change: the second project opens and the first file still holds the old title.
    answer = mrNo;
    window().OpenProjectFile(second);
    EXPECT_EQ(projects().Project().Filename, second);
    EXPECT_EQ(window().windowTitle(), QStringLiteral("zevrinPad3 - Zwei"));
    // A separate object reads the files back, so the checks see what is on disk and not the open
    // project's memory.
    TProject reread;
    reread.LoadFromFile(first);
    EXPECT_EQ(reread.Title(), QStringLiteral("Eins"));

    // Yes saves before leaving.
    projects().Project().SetTitle(QStringLiteral("Zwei neu"));
    answer = mrYes;
    window().OpenProjectFile(first);
    reread.LoadFromFile(second);
    EXPECT_EQ(reread.Title(), QStringLiteral("Zwei neu"));
    EXPECT_EQ(projects().Project().Filename, first);
}

TEST_F(ProjectCommands, NewProjectProposesProject1AndGoesToHistory)
{
    // The returned 1 equals QDialog::Accepted, so the title typed here is taken over.
    dialogs.on<TwProjectProperties>([](TwProjectProperties &d) {
        d.edTitle->setText(QStringLiteral("Neu"));
        return 1;
    });
    window().Action(QStringLiteral("acProjectNew"))->trigger();
    ASSERT_TRUE(projects().ActiveProject());
    // A new project counts as modified at once and has no file name yet, which is why the save
    // below goes through the chooser.
    EXPECT_TRUE(projects().Project().Modified);
    EXPECT_EQ(window().windowTitle(), QStringLiteral("zevrinPad3 - Neu"));
    chosenFile = path("Projekt1.zpj");
    window().Action(QStringLiteral("acProjectSave"))->trigger();
    ASSERT_EQ(proposals.size(), 1);
    // The start and the end are checked apart, leaving open which folder is proposed.
    EXPECT_TRUE(proposals.first().startsWith(QStringLiteral("save:"))) << proposals.first().toStdString();
    EXPECT_TRUE(proposals.first().endsWith(QStringLiteral("|Projekt1.zpj"))) << proposals.first().toStdString();
    EXPECT_TRUE(QFile::exists(path("Projekt1.zpj")));
    EXPECT_FALSE(projects().Project().Modified);
    EXPECT_EQ(program->Files().ProjectHistory().Items(), QStringList{path("Projekt1.zpj")});
}

TEST_F(ProjectCommands, PropertiesCancelChangesNothing)
{
    projects().OpenProjectFile(writeProject("p.zpj", QStringLiteral("P"), {}));
    // Both fields are changed before the dialog is left with 2, which counts as cancelling;
    // neither value may reach the project.
    dialogs.on<TwProjectProperties>([](TwProjectProperties &d) {
        d.edTitle->setText(QStringLiteral("anders"));
        d.cbSaveDesktop->setChecked(true);
        return 2;
    });
    window().Action(QStringLiteral("acProjectProperties"))->trigger();
    EXPECT_EQ(projects().Project().Title(), QStringLiteral("P"));
    EXPECT_FALSE(projects().Project().SaveDesktop);
    EXPECT_FALSE(projects().Project().Modified);
}

TEST_F(ProjectCommands, AddAndRemoveFiles)
{
    for (const char *name : {"a.txt", "b.txt", "c.log"})
        zvtest::writeBytes(path(name), "x");
    projects().OpenProjectFile(writeProject("p.zpj", QStringLiteral("P"), {path("a.txt")}));
    // The chooser hands back a mask, which the command expands itself: *.txt finds a.txt and
    // b.txt, a.txt is already in the project and isn't added twice, and c.log doesn't match.
    projects().chooseFilesToAdd = [this](const QString &folder, int) {
        // Compared as QDir, so a different spelling of the same folder doesn't matter.
        EXPECT_EQ(QDir(folder), QDir(dir.path()));
        return QStringList{path("*.txt")};
    };
    window().Action(QStringLiteral("acProjectAddFiles"))->trigger();
    EXPECT_EQ(projects().Project().Files(), (QStringList{path("a.txt"), path("b.txt")}));
    EXPECT_EQ(listEntries(projects().ProjectFileList()), (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
    EXPECT_TRUE(projects().Project().Modified);
    // With no row selected there is nothing to remove; selecting row 1, b.txt, turns the command
    // on.
    EXPECT_FALSE(enabled("acProjectRemoveFiles"));
    projects().ProjectFileList()->setCurrentRow(1);
    ASSERT_TRUE(enabled("acProjectRemoveFiles"));
    window().Action(QStringLiteral("acProjectRemoveFiles"))->trigger();
    EXPECT_EQ(projects().Project().Files(), QStringList{path("a.txt")});
    // Removing the last row moves the selection to the one before it.
    EXPECT_EQ(projects().ProjectFileList()->currentRow(), 0);
}

// Qt's own dialog refuses a name with "*" or "?": the pattern has a field
// and a button of its own; names typed in quotes come in together.
TEST_F(ProjectCommands, AddFilesByPatternAndByQuotedNames)
{
    for (const char *name : {"a.txt", "b.txt", "c.log", "d e.log"})
        zvtest::writeBytes(path(name), "x");
    projects().OpenProjectFile(writeProject("p.zpj", QStringLiteral("P"), {}));
    dialogs.on<TwAddProjectFiles>([](TwAddProjectFiles &d) {
        EXPECT_EQ(d.btAddPattern->text(), QStringLiteral("Nach Muster hinzufügen…"));
        // A mask and a quoted name in one field: the quotes keep "d e.log" together despite its
        // space.
        d.edPattern->setText(QStringLiteral("*.txt \"d e.log\""));
        d.btAddPattern->click();
        // The click closes the dialog with a result of its own, which is passed on unchanged.
        return d.result();
    });
    window().Action(QStringLiteral("acProjectAddFiles"))->trigger();
    EXPECT_EQ(projects().Project().Files(), (QStringList{path("a.txt"), path("b.txt"), path("d e.log")}));

    dialogs.on<TwAddProjectFiles>([](TwAddProjectFiles &d) {
        d.selectFile(QStringLiteral("\"c.log\" \"a.txt\""));
        return int(QDialog::Accepted);
    });
    window().Action(QStringLiteral("acProjectAddFiles"))->trigger();
    // The project keeps its files sorted: c.log comes before "d e.log" although it was added
    // later, and a.txt, chosen again, stays single.
    EXPECT_EQ(projects().Project().Files(),
              (QStringList{path("a.txt"), path("b.txt"), path("c.log"), path("d e.log")}));
}

TEST_F(ProjectCommands, ToolOutputInMessagesAndJumpToLine)
{
    program->Files().NewFile();
    TEditorTabSheet *sheet = program->Files().CurrentEditSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->Editor()->setTextBytes("1\n2\n3\n4\n5\n6\n");
    TEditorTool tool;
    tool.Console = true;
    tool.CaptureOutput = true;
    // %n becomes the file's name without its folder before printf sees it. The output holds the
    // same finding twice with an empty line between; the list below shows it once and drops the
    // empty line.
    tool.CommandLines = QStringList{QStringLiteral("printf \"%n(4) Fehler\\n\\n%n(4) Fehler\\n\""),
                                    QStringLiteral("/bin/echo zweite")};
    // RunTool returns after the commands have ended, so the messages can be compared at once.
    projects().RunTool(tool, path("x y.pas"));
    EXPECT_EQ(window().messages(),
              (QStringList{QStringLiteral("Execute: printf \"%n(4) Fehler\\n\\n%n(4) Fehler\\n\"").replace(
                               QStringLiteral("%n"), QStringLiteral("x y.pas")),
                           QStringLiteral("x y.pas(4) Fehler"), QStringLiteral("Execute: /bin/echo zweite"),
                           QStringLiteral("zweite")}))
        << window().messages().join('|').toStdString();
    projects().JumpToMessage(window().messages().at(1));
    // Messages count lines from 1 and the caret from 0, so "(4)" becomes 3. The jump goes to the
    // open new tab, although that was never saved as "x y.pas".
    EXPECT_EQ(sheet->Editor()->caretLine(), 3);

    // A program that does not exist: a German message, no crash.
    tool.CommandLines = QStringList{QStringLiteral("zv-no-such-tool %f")};
    projects().RunTool(tool, path("x.pas"));
    EXPECT_TRUE(window().messages().contains(
        QStringLiteral("Das Programm \"zv-no-such-tool\" konnte nicht gestartet werden.")))
        << window().messages().join('|').toStdString();
    // A failed start is reported as -1. A command that ends with 0, as in the first run, adds no
    // such line.
    EXPECT_EQ(window().messages().last(), QStringLiteral("Errorlevel = -1"));
}

TEST_F(ProjectCommands, CompilerWithoutConsoleBoxShowsItsErrorsWithTheirColumns)
{
    // A compiler as this system has them: its findings on standard error,
    // the caret indented under the column, exit code 1.
    zvtest::writeBytes(path("cc.sh"), "#!/bin/sh\n"
                                      "echo \"$1:3:5: Fehler: ';' erwartet\" >&2\n"
                                      "printf '    3 | int x\\n      |     ^\\n' >&2\n"
                                      "exit 1\n");
    // The script was written as plain data and can't be started without the execute permission.
    ASSERT_TRUE(QFile::setPermissions(path("cc.sh"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    TEditorTool tool;
    tool.Console = false;
    tool.CaptureOutput = true;
    // The quotes keep the script's path in one piece if the temporary folder's name contains a
    // space.
    tool.CommandLines = QStringList{QLatin1Char('"') + path("cc.sh") + QStringLiteral("\" %n")};
    projects().RunTool(tool, path("x.c"));
    const QStringList shown = window().messages();
    // The first line, with the command and its temporary path, is skipped. The leading spaces must
    // survive, or the caret would no longer stand under its column.
    EXPECT_EQ(shown.mid(1), (QStringList{QStringLiteral("x.c:3:5: Fehler: ';' erwartet"),
                                         QStringLiteral("    3 | int x"), QStringLiteral("      |     ^"),
                                         QStringLiteral("Errorlevel = 1")}))
        << shown.join('|').toStdString();

    // The columns line up only in the editors' fixed-pitch font.
    auto *list = window().findChild<QListWidget *>(QStringLiteral("lbMessages"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->font().family(), EditorFont(readEditorSettings(&window().IniFile())).family());
    // QFontInfo describes the font really in use, which can differ from the one asked for.
    EXPECT_TRUE(QFontInfo(list->font()).fixedPitch());

    // A start that is not waited for captures nothing.
    tool.FireAndForget = true;
    projects().RunTool(tool, path("x.c"));
    // This also relies on each run starting with an empty list; otherwise the line from the run
    // above would still be there.
    EXPECT_FALSE(window().messages().contains(QStringLiteral("Errorlevel = 1")))
        << window().messages().join('|').toStdString();
}

TEST_F(ProjectCommands, ToolOutputInNewTabAndUncapturedConsoleTool)
{
    TEditorTool tool;
    tool.Console = true;
    tool.CaptureOutput = true;
    tool.OutputInNewTab = true;
    tool.CommandLines = QStringList{QStringLiteral("/bin/echo hallo")};
    const int before = program->Files().Sheets().size();
    projects().RunTool(tool, QString());
    ASSERT_EQ(program->Files().Sheets().size(), before + 1);
    TEditorTabSheet *sheet = program->Files().CurrentEditSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->ContentChanged());
    // The first line break is echo's own; the CR LF is added after the command's output.
    EXPECT_EQ(sheet->Editor()->textBytes(), QByteArray("hallo\n\r\n"));
    // The command line itself still goes to the messages when the output goes to a tab.
    EXPECT_TRUE(window().messages().contains(QStringLiteral("Execute: /bin/echo hallo")));

    tool.CaptureOutput = false;
    tool.OutputInNewTab = false;
    projects().RunTool(tool, QString());
    // Without capturing, the bare command and a waiting note are listed, and "hallo" is missing
    // from the messages.
    EXPECT_EQ(window().messages(), (QStringList{QStringLiteral("/bin/echo hallo"), QStringLiteral("Bitte warten...")}));
}

TEST_F(ProjectCommands, CompileWithoutCompilerSaysSo)
{
    // The extension is one that no compiler is set up for.
    zvtest::writeBytes(path("a.unknownext"), "x");
    window().LoadFile(path("a.unknownext"));
    window().Action(QStringLiteral("acToolsCompile"))->trigger();
    EXPECT_EQ(messages, QStringList{QStringLiteral("Kein Compiler definiert")});
}

TEST_F(ProjectCommands, MessagesSavedAsLines)
{
    TEditorTool tool;
    tool.Console = true;
    tool.CaptureOutput = true;
    tool.CommandLines = QStringList{QStringLiteral("/bin/echo eins")};
    projects().RunTool(tool, QString());
    projects().chooseMessagesFile = [this] { return path("m.txt"); };
    window().Action(QStringLiteral("acMessagesSaveToFile"))->trigger();
    // Every line ends with CR LF, the last one included, whatever the system's own line break is.
    EXPECT_EQ(zvtest::readBytes(path("m.txt")), QByteArray("Execute: /bin/echo eins\r\neins\r\n"));
    window().Action(QStringLiteral("acMessagesClear"))->trigger();
    EXPECT_TRUE(window().messages().isEmpty());
}
