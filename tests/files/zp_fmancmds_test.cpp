// The file manager and favourites as the program attaches them.

#include "dialog_answers.h"
#include "test_util.h"
#include "zl_ini.h"
#include "zl_msgbx.h"
#include "zp_filelist.h"
#include "zp_program.h"
#include "zp_tool.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QDir>
#include <QKeyEvent>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {
// Polls in steps of 10 ms for about five seconds at most. qWait keeps the event loop running, so
// listings and focus changes can arrive in the meantime. The condition is asked once more after
// the loop, so one that turns true during the last wait still counts; it must therefore bear being
// called repeatedly.
bool waitFor(const std::function<bool()> &condition)
{
    for (int i = 0; i < 500 && !condition(); ++i)
        QTest::qWait(10);
    return condition();
}

// Gives each test a temporary folder with work/a.txt and the empty folder work/sub, a home of its
// own, and prepared answers for dialogs. A test may start the program several times; the settings
// in the temporary home carry over from one run to the next.
class FileManagerProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir().mkpath(dir.filePath("work/sub"));
        zvtest::writeBytes(dir.filePath("work/a.txt"), "a");
        // The answer for dialogs a test has registered no handler for, so that an unexpected modal
        // dialog does not hold up the run.
        dialogs.otherwise(QDialog::Rejected);
    }
    // The caller owns the program. Tests that look at what a run leaves behind put it in a block
    // of its own, so that it is destroyed before the files are read or changed.
    std::unique_ptr<TZevrinProgram> start()
    {
        auto program = std::make_unique<TZevrinProgram>();
        program->Window().resize(1200, 850);
        program->Window().show();
        QApplication::processEvents();
        return program;
    }
    // Without a name this is the folder itself, with no slash at the end. The comparisons with
    // Path() and with favourite entries depend on that form.
    QString work(const QString &name = QString()) const
    {
        return name.isEmpty() ? dir.filePath("work") : dir.filePath("work/" + name);
    }
    // Must stay ahead of home, which is constructed from it; members are initialised in the order
    // of their declaration and destroyed in reverse.
    QTemporaryDir dir;
    zvtest::TemporaryHome home{dir}; // settings of its own
    DialogAnswers dialogs;
};
} // namespace

TEST_F(FileManagerProgram, FavouritesAndPaneSettingsSurviveARestart)
{
    QString favourites;
    {
        auto program = start();
        TFileManagerCommands &fm = program->FileManager();
        favourites = fm.FavouritesFileName();
        ASSERT_TRUE(fm.Pane()->BrowseTo(work("sub")));
        fm.Pane()->SetFilterIndex(2);
        // Takes the place of the edit dialog. The arguments arrive filled from the pane: its
        // folder, the last part of the path as title, and its filter. Changes go back through the
        // references, and true accepts them.
        fm.editFolderFavourite = [this](QString &title, QString &folder, int &filter) {
            EXPECT_EQ(folder, work("sub"));
            EXPECT_EQ(title, "sub");
            EXPECT_EQ(filter, 2);
            folder = work();
            title = "Arbeit";
            return true;
        };
        program->Window().Action("acFavFoldersAdd")->trigger();
        // An entry is folder, title and filter index joined by bars. The filter stays 2 because
        // the callback leaves it alone.
        EXPECT_EQ(fm.FolderList()->Entries(), QStringList{work() + "|Arbeit|2"});
    }
    // Read after the first program is gone and before the second starts, so this is what the first
    // run left on disk.
    EXPECT_TRUE(zvtest::readBytes(favourites).contains(("<l0>" + work() + "|Arbeit|2</l0>").toUtf8()));
    auto program = start();
    EXPECT_EQ(program->FileManager().FolderList()->Entries(), QStringList{work() + "|Arbeit|2"});
    EXPECT_EQ(program->FileManager().FolderList()->SelectedIndex(), 0);
    // The tree and the filter box come back where they were left.
    EXPECT_EQ(program->FileManager().Pane()->Path(), work("sub"));
    EXPECT_EQ(program->FileManager().Pane()->FilterIndex(), 2);
    EXPECT_EQ(program->Window().LastDir(), work("sub"));
}

TEST_F(FileManagerProgram, UnreadableFavouritesAreReportedAndKeptAside)
{
    QString favourites;
    {
        // This run only serves to learn the file name. It has to end before the broken content is
        // written, or its own saving could replace that content.
        auto program = start();
        favourites = program->FileManager().FavouritesFileName();
    }
    // Cut off in the middle of an element, so it cannot be parsed as complete XML.
    const QByteArray broken = "<data><TFavFiles><Files Count='1'><l0>/wichtig";
    zvtest::writeBytes(favourites, broken);
    QStringList warnings;
    // Registered between the two runs, so only messages of the second start are counted.
    dialogs.on<TwZvMessage>([&](TwZvMessage &) {
        warnings << "shown";
        return int(mrOk);
    });
    {
        auto program = start();
        EXPECT_EQ(warnings.size(), 1);
        EXPECT_EQ(program->FileManager().FileList()->count(), 0);
    }
    // The copy must hold the unreadable bytes unchanged, so that the user can still rescue entries
    // from it. The favourites file itself has been written anew by then and starts with a regular
    // header.
    EXPECT_EQ(zvtest::readBytes(favourites + ".bak"), broken);
    EXPECT_TRUE(zvtest::readBytes(favourites).startsWith("<data PropFormat=\"node\">\r\n"));
}

TEST_F(FileManagerProgram, OldToolSectionIsImportedOnceInFileOrder)
{
    QString ini;
    {
        auto program = start();
        ini = program->Window().IniFile().FileName();
    }
    {
        // The ini file is edited while no program is running, and this object is gone before the
        // next start reads the section.
        TzvIniFile file(ini, {});
        file.WriteString("Tools", ".pas;.dpr", "dcc %f^echo ok");
        file.WriteString("Tools", ".c", "gcc %f");
    }
    {
        auto program = start();
        TFileManagerCommands &fm = program->FileManager();
        ASSERT_EQ(fm.Favourites().Tools.Count(), 2);
        // The title is the key without its first dot, followed by "-Compiler": ".pas;.dpr" becomes
        // "pas;.dpr-Compiler". The .pas entry stays first although .c would sort before it.
        EXPECT_EQ(fm.ToolList()->Entries(), (QStringList{"pas;.dpr-Compiler", "c-Compiler"}));
        EXPECT_TRUE(fm.Favourites().Tools.Items(0)->CaptureOutput);
        // With the section removed, a later start finds nothing to import again.
        EXPECT_FALSE(program->Window().IniFile().SectionExists("Tools"));
        // Loaded while the program is still running, which shows that the imported tools are
        // stored at once and not only on exit. An empty result from LoadFromFile means success.
        TFavFiles stored;
        EXPECT_EQ(stored.LoadFromFile(fm.FavouritesFileName()), QString());
        EXPECT_EQ(stored.Tools.Count(), 2);
    }
}

TEST_F(FileManagerProgram, CommandStatesFollowThePageAndTheSelection)
{
    auto program = start();
    TwZevrinPadMain &w = program->Window();
    TFileManagerCommands &fm = program->FileManager();
    fm.FolderList()->SetEntries({work() + "|A|0", work("sub") + "|B|0"});
    auto *pages = w.findChild<QTabWidget *>("pcFileManager");
    pages->setCurrentIndex(1);
    // Setting the entries selects the first one, so it can move down but not up.
    EXPECT_TRUE(w.Action("acFavFoldersMoveDown")->isEnabled());
    EXPECT_FALSE(w.Action("acFavFoldersMoveUp")->isEnabled());
    EXPECT_FALSE(w.Action("acFavFilesOpen")->isEnabled());
    // Index -1 clears the selection. Commands that work on an entry go off, while adding needs
    // none and stays available.
    fm.FolderList()->SelectIndex(-1);
    EXPECT_FALSE(w.Action("acFavFoldersMoveDown")->isEnabled());
    EXPECT_FALSE(w.Action("acFavFoldersGoto")->isEnabled());
    EXPECT_TRUE(w.Action("acFavFoldersAdd")->isEnabled());
    pages->setCurrentIndex(0);
    // An entry is selected again, yet its page is hidden; the folder commands need both.
    fm.FolderList()->SelectIndex(0);
    EXPECT_FALSE(w.Action("acFavFoldersEdit")->isEnabled()); // not on its page

    // "Gehe zu" shows the folder in the file manager with the favourite's filter.
    pages->setCurrentIndex(1);
    fm.FolderList()->SetEntries({work("sub") + "|B|1"});
    // trigger() has no effect on a disabled action, so this step also depends on the new single
    // entry being selected and on the favourites page being in front.
    w.Action("acFavFoldersGoto")->trigger();
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_EQ(fm.Pane()->Path(), work("sub"));
    EXPECT_EQ(fm.Pane()->FilterIndex(), 1);
}

TEST_F(FileManagerProgram, FileBrowserTabsAreReusedUnlessManyAreWanted)
{
    auto program = start();
    TFileManagerCommands &fm = program->FileManager();
    TzvDocumentTabs *tabs = program->Window().pcEditorWidget();
    const int before = tabs->count();
    TFileManagerTabSheet *first = fm.OpenFileBrowser(work(), 0);
    // The second call hands back the first sheet, moved to the new folder, so the number of tabs
    // grows by one in total.
    TFileManagerTabSheet *second = fm.OpenFileBrowser(work("sub"), 0);
    EXPECT_EQ(first, second);
    EXPECT_EQ(tabs->count(), before + 1);
    EXPECT_EQ(qobject_cast<TfrFileManager *>(second->Frame())->Path(), work("sub"));
    EXPECT_EQ(tabs->currentWidget(), second);
    // Changed while the program runs and effective on the next call, so the option is not merely
    // read at startup.
    program->Window().IniFile().WriteBool("Options", "MultipleFileManagerTabs", true);
    fm.OpenFileBrowser(work(), 0);
    EXPECT_EQ(tabs->count(), before + 2);
    // Opening from the browser puts the file into a text tab.
    auto *frame = qobject_cast<TfrFileManager *>(first->Frame());
    // The signal is raised directly, which tests the connection to the editor without needing a
    // loaded list or a mouse click.
    emit frame->openFileRequested(work("a.txt"), false);
    EXPECT_EQ(program->Files().CurrentEditSheet()->Filename(), work("a.txt"));
}

TEST_F(FileManagerProgram, BrowserTabBehindATextTabLeavesTheStatusBarAlone)
{
    auto program = start();
    TFileManagerTabSheet *browser = program->FileManager().OpenFileBrowser(work(), 0);
    auto *frame = qobject_cast<TfrFileManager *>(browser->Frame());
    // The listing arrives asynchronously. The text counts files only: work holds a.txt and a
    // subfolder, and the result is one.
    ASSERT_TRUE(waitFor([&] { return frame->StatusText() == QStringLiteral("1 Datei"); }));
    program->Files().LoadFile(work("a.txt"), false);
    // This panel is shared: it shows the file name for a text tab and the frame's status text for
    // a browser tab.
    QLabel *name = program->Window().StatusPanel(3);
    const QString shown = QDir::toNativeSeparators(work("a.txt"));
    ASSERT_EQ(name->text(), shown);

    // The browser's folder changes while the text tab is in front.
    ASSERT_TRUE(frame->BrowseTo(work("sub")));
    ASSERT_TRUE(waitFor([&] { return frame->StatusText() == QStringLiteral("0 Dateien"); }));
    // The wait above proves that the frame has already updated its own text; only the shared panel
    // must stay as it was.
    EXPECT_EQ(name->text(), shown);

    // Bringing the tab to the front must show the text that changed while it was hidden.
    program->Window().pcEditorWidget()->setCurrentWidget(browser);
    EXPECT_EQ(name->text(), QStringLiteral("0 Dateien"));
}

TEST_F(FileManagerProgram, ShiftDoubleClickOpensTheHexViewAndTheBrowserShowsItsFilter)
{
    auto program = start();
    TfrFileManager *pane = program->FileManager().Pane();
    ASSERT_TRUE(pane->BrowseTo(work()));
    ASSERT_TRUE(waitFor([&] { return !pane->ListModel()->isLoading() && pane->ListModel()->rowOf("a.txt") >= 0; }));
    program->Window().Action("acViewFocusFilemanager")->trigger();
    QAbstractItemView *list = pane->FileList();
    // Row rectangles are only useful once the list has been laid out, hence the wait for a
    // viewport of some height before a click position is computed.
    ASSERT_TRUE(waitFor([&] { return list->isVisible() && list->viewport()->height() > 20; }));
    const QModelIndex item = pane->ListModel()->index(pane->ListModel()->rowOf("a.txt"), 0);
    list->scrollTo(item);
    const QPoint at = list->visualRect(item).center();
    // A plain click first selects just this row. Shift is held for the double click alone, as it
    // would otherwise also ask the view for a range selection.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::ShiftModifier, at);
    TEditorTabSheet *sheet = program->Files().CurrentEditSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->Filename(), work("a.txt"));
    EXPECT_TRUE(sheet->HexEdit());

    TFileManagerTabSheet *browser = program->FileManager().OpenFileBrowser(work(), 2);
    auto *frame = qobject_cast<TfrFileManager *>(browser->Frame());
    // isVisibleTo asks whether the box would show if the frame did, so the answer does not depend
    // on the state of the window around it.
    EXPECT_TRUE(frame->cbFileManagerFilters->isVisibleTo(frame));
    EXPECT_EQ(frame->cbFileManagerFilters->currentIndex(), 2);
}

TEST_F(FileManagerProgram, NewSearchStartsInTheFileManagersFolder)
{
    auto program = start();
    TfrFileManager *pane = program->FileManager().Pane();
    ASSERT_TRUE(pane->BrowseTo(work("sub")));
    program->Window().Action("acFileFindFiles")->trigger();
    TzvTabSheet *sheet = program->Files().CurrentSheet();
    ASSERT_TRUE(sheet && sheet->SheetType() == tstFilefind);
    auto *location = sheet->findChild<QComboBox *>(QStringLiteral("edLocation"));
    ASSERT_TRUE(location);
    EXPECT_EQ(location->currentText(), work("sub"));
}

TEST_F(FileManagerProgram, PaneFollowsFilesAndSynchronisesOnlyWithAFile)
{
    auto program = start();
    TfrFileManager *pane = program->FileManager().Pane();
    ASSERT_TRUE(pane->BrowseTo(work("sub")));
    program->Files().NewFile();
    program->Window().Action("acViewSyncManager")->trigger(); // unsaved new tab: nothing
    EXPECT_EQ(pane->Path(), work("sub"));
    program->Files().LoadFile(work("a.txt"), false);
    // Loading a file moves the pane by itself. The pane is sent away again next, so that the later
    // return can only come from the synchronise command.
    EXPECT_EQ(pane->Path(), work());
    ASSERT_TRUE(pane->BrowseTo(work("sub")));
    program->Window().Action("acViewSyncManager")->trigger();
    EXPECT_EQ(pane->Path(), work());
    // The folder changes at once, but the file can be selected only when the listing has it, so
    // this part is waited for.
    ASSERT_TRUE(waitFor([&] { return pane->SelectedFiles() == QStringList{work("a.txt")}; }));

    program->Window().Action("acViewFocusFilemanager")->trigger();
    EXPECT_TRUE(waitFor([&] { return pane->FileList()->hasFocus(); }));
}

TEST_F(FileManagerProgram, ToolShortcutOfAWindowCommandIsRefused)
{
    auto program = start();
    TFileManagerCommands &fm = program->FileManager();
    QString refused;
    dialogs.on<TwEditTool>([&](TwEditTool &d) {
        d.edTitle->setText("Make");
        // Straight to the field, as in the shown modal dialog, where the
        // window's own shortcuts are not active (the dialog here is never
        // shown, so the application would hand the keys to the window).
        QObject *field = d.edShortCut;
        QKeyEvent open(QEvent::KeyPress, Qt::Key_O, Qt::ControlModifier); // "Öffnen..."
        field->event(&open);
        // Read before the next key is sent, since an accepted shortcut may change the message.
        refused = d.txShortCutRefused->text();
        QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::AltModifier | Qt::ControlModifier);
        field->event(&f9);
        return 1;
    });
    program->Window().Action("acToolsAdd")->trigger();
    EXPECT_EQ(refused, QStringLiteral("Dieses Tastenkürzel ist bereits belegt: Öffnen..."));
    ASSERT_EQ(fm.Favourites().Tools.Count(), 1);
    // Ctrl and Alt together give 0xC000 and F9 gives 0x78, so 0xC078 is stored. The refused Ctrl+O
    // has left no trace in it.
    EXPECT_EQ(fm.Favourites().Tools.Items(0)->ShortCut, 0xC000 + 0x78);
    EXPECT_EQ(fm.ToolList()->Entries(), QStringList{"Make"});
    // A cancelled new tool leaves nothing behind.
    dialogs.on<TwEditTool>([](TwEditTool &) { return 2; });
    program->Window().Action("acToolsAdd")->trigger();
    EXPECT_EQ(fm.Favourites().Tools.Count(), 1);
}
