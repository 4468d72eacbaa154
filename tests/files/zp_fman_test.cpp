/*
 * Drives the file manager frame, the favourite lists and the folder dialog as live widgets and
 * checks the outcome in temporary folders, on the clipboard and in signals. Listing, thumbnails,
 * pasting and deleting finish after the call that starts them, so the tests poll with waitFor or
 * create a signal spy before triggering the command. Questions and error messages go to callbacks
 * the tests replace, so no window waits for a user. The Unix part runs the same commands on a name
 * that is not valid UTF-8 and uses system calls to lay out and inspect the raw bytes.
 */
#include "zp_favfiles.h"
#include "zp_fileclip.h"
#include "zp_favpages.h"
#include "zp_filelist.h"
#include "zp_fman.h"
#include "zp_foldr.h"

#include "dialog_answers.h"
#include "raw_files.h"
#include "test_util.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include "native_fileops.h"
#include "native_path.h"

#include <QStandardPaths>
#include <algorithm>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
QList<TFileFilterEntry> filters()
{
    // The tests address these by position: 0 takes every file, 1 the three C and C++ extensions.
    return {{"Alle Dateien (*.*)", 0, "*.*"}, {"C++ Dateien", 1, "*.c;*.cpp;*.h"}};
}

// Gives up after 500 rounds of 10 ms, about five seconds. qWait runs the event loop, without which
// results from a worker would not be delivered. The condition is evaluated once more at the end,
// so it must be harmless to repeat.
bool waitFor(const std::function<bool()> &condition)
{
    for (int i = 0; i < 500 && !condition(); ++i)
        QTest::qWait(10);
    return condition();
}

// The shown names, in a fixed order (the list's own order follows the locale).
QStringList shownNames(TfrFileManager &frame)
{
    QStringList names;
    for (int row = 0; row < frame.ListModel()->rowCount(); ++row)
        names << frame.ListModel()->fileName(row);
    names.sort();
    return names;
}

// Gives each test its own folder of small files. Every file contains its own name, so reading one
// back later tells which original it came from.
class FileManagerFrame : public ::testing::Test
{
protected:
    // The names cover the filter's edge cases: an upper-case extension, none at all, a further
    // extension after a matching one, and a hidden file.
    void SetUp() override
    {
        for (const char *name : {"main.cpp", "B.H", "notes.txt", "README", "x.cpp.bak", ".hidden.c"})
            zvtest::writeBytes(dir.filePath(name), name);
        // A folder whose name matches "*.cpp": if it stays out of the list, that is because it is
        // a folder and not because of its name.
        QDir(dir.path()).mkdir("sub.cpp");
    }
    // Shows the frame and returns once the listing is complete. Both conditions are needed: the
    // folder may be set while rows are still being read, and an idle model may still show another
    // folder.
    void load(TfrFileManager &frame, int filter = 0)
    {
        frame.resize(600, 400);
        frame.show();
        frame.Init(dir.path(), filter);
        ASSERT_TRUE(waitFor([&] { return frame.ListModel()->folder() == dir.path() && !frame.ListModel()->isLoading(); }));
    }
    // Outlives the frames, which are locals of the test body; the fixture and this folder go after
    // them.
    QTemporaryDir dir;
    DialogAnswers dialogs;
};
} // namespace

TEST_F(FileManagerFrame, ListsFilesOnlyUnderTheChosenFilter)
{
    TfrFileManager pane(TFileManagerMode::Pane, filters());
    load(pane);
    EXPECT_EQ(pane.Path(), dir.path());
    // The pane shows hidden files; folders never.
    EXPECT_EQ(shownNames(pane), (QStringList{".hidden.c", "B.H", "README", "main.cpp", "notes.txt", "x.cpp.bak"}));
    // "B.H" matches "*.h" regardless of case, while "x.cpp.bak" drops out because its last
    // extension counts. The names are checked without waiting, so a filter change has to take
    // effect on the loaded list at once.
    pane.SetFilterIndex(1);
    EXPECT_EQ(shownNames(pane), (QStringList{".hidden.c", "B.H", "main.cpp"}));
    pane.SetFilterIndex(0);
    EXPECT_EQ(pane.ListModel()->rowCount(), 6);

    TfrFileManager browser(TFileManagerMode::Browser, filters());
    load(browser, 1);
    EXPECT_EQ(shownNames(browser), (QStringList{"B.H", "main.cpp"})); // no hidden files here
    EXPECT_EQ(browser.FilterIndex(), 1);
    EXPECT_EQ(browser.cbPathBar->currentText(), dir.path());
}

TEST_F(FileManagerFrame, BrowsingToSomethingThatIsNoFolderLeavesTheTree)
{
    TfrFileManager pane(TFileManagerMode::Pane, filters());
    load(pane);
    // An existing file and a missing path are both refused with false, and the path shown before
    // stays.
    EXPECT_FALSE(pane.BrowseTo(dir.filePath("main.cpp")));
    EXPECT_FALSE(pane.BrowseTo(dir.filePath("nothing")));
    EXPECT_EQ(pane.Path(), dir.path());
}

TEST_F(FileManagerFrame, EnterOpensExistingFilesAndIsAlwaysConsumed)
{
    TfrFileManager pane(TFileManagerMode::Pane, filters());
    load(pane);
    QSignalSpy opened(&pane, &TfrFileManager::openFileRequested);
    // Selection takes the bare name, whereas the signal carries the full path.
    pane.SelectFile("notes.txt");
    QTest::keyClick(pane.FileList(), Qt::Key_Return);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.at(0).at(0).toString(), dir.filePath("notes.txt"));
    // The file vanished meanwhile: nothing opens, and the list does not get the key.
    QFile::remove(dir.filePath("notes.txt"));
    // An item view emits activated when Enter reaches it. No such signal means the frame took the
    // key although it opened nothing.
    QSignalSpy activated(pane.FileList(), &QAbstractItemView::activated);
    QTest::keyClick(pane.FileList(), Qt::Key_Return);
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(activated.size(), 0);
}

TEST_F(FileManagerFrame, CopyNamesAndPasteWithoutOverwriting)
{
    TfrFileManager pane(TFileManagerMode::Pane, filters());
    load(pane);
    pane.SelectFile("main.cpp");
    pane.FrameAction("acFileManagerCopyToClipboard")->trigger();
    // Even a single path ends with CR LF.
    EXPECT_EQ(QApplication::clipboard()->text(), dir.filePath("main.cpp") + "\r\n");
    pane.FrameAction("acFileManagerCopyFilenameToClipboard")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "main.cpp\r\n");

    pane.FrameAction("acFileManagerCopy")->trigger();
    EXPECT_TRUE(pane.FrameAction("acFileManagerPaste")->isEnabled());
    // The spy has to exist before the command starts. Its wait() reports a signal that arrives
    // while it is waiting, so the test relies on the paste finishing through the event loop and
    // not inside trigger().
    QSignalSpy finished(&pane, &TfrFileManager::fileCommandFinished);
    pane.FrameAction("acFileManagerPaste")->trigger(); // into the same folder
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(zvtest::readBytes(dir.filePath("main.cpp")), "main.cpp");
    // The number goes before the extension, and the content shows that the new file is a copy of
    // main.cpp.
    EXPECT_EQ(zvtest::readBytes(dir.filePath("main (2).cpp")), "main.cpp");
}

TEST_F(FileManagerFrame, CutAndPasteMovesTheFile)
{
    QTemporaryDir other;
    TfrFileManager pane(TFileManagerMode::Pane, filters());
    load(pane);
    pane.SelectFile("notes.txt");
    pane.FrameAction("acFileManagerCut")->trigger();
    // Cutting just marks the clipboard content; the file is moved by the later paste.
    EXPECT_TRUE(ReadFileClipboard(QApplication::clipboard()->mimeData()).cut);
    // Paste writes into the folder shown, so the pane has to change folders between the two
    // commands.
    ASSERT_TRUE(pane.BrowseTo(other.path()));
    ASSERT_TRUE(waitFor([&] { return !pane.ListModel()->isLoading(); }));
    QSignalSpy finished(&pane, &TfrFileManager::fileCommandFinished);
    pane.FrameAction("acFileManagerPaste")->trigger();
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_FALSE(QFile::exists(dir.filePath("notes.txt")));
    EXPECT_EQ(zvtest::readBytes(other.filePath("notes.txt")), "notes.txt");
}

TEST_F(FileManagerFrame, DeleteFallsBackToAQuestionWhenThereIsNoTrash)
{
    TfrFileManager pane(TFileManagerMode::Pane, filters());
    load(pane);
    QStringList asked;
    // Notes the paths and agrees, so the list afterwards also tells whether the question was put
    // at all.
    pane.confirmPermanentDelete = [&](const QStringList &paths) {
        asked = paths;
        return true;
    };
    pane.SelectFile("README");
    QSignalSpy finished(&pane, &TfrFileManager::fileCommandFinished);
    pane.FrameAction("acFileManagerDelete")->trigger();
    // Each attempt ends with its own signal: first the one for the trash, then, if the question
    // was put, the one for the permanent deletion. With a working trash a second wait would run
    // into its timeout.
    ASSERT_TRUE(finished.wait(5000));
    if (!asked.isEmpty()) { // no trash on this machine: asked, then deleted for good
        ASSERT_TRUE(finished.wait(5000));
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("README")));
}

TEST_F(FileManagerFrame, RenameRefusesAnExistingName)
{
    TfrFileManager pane(TFileManagerMode::Pane, filters());
    load(pane);
    QStringList errors;
    pane.showError = [&](const QString &headline, const QString &) { errors << headline; };
    // Proposes a name that is already taken; the rename must report one error and leave the
    // content of B.H alone.
    pane.askName = [](const QString &, const QString &, const QString &) { return QStringLiteral("B.H"); };
    pane.SelectFile("main.cpp");
    pane.FrameAction("acFileManagerRename")->trigger();
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(zvtest::readBytes(dir.filePath("B.H")), "B.H");
    pane.askName = [](const QString &, const QString &, const QString &) { return QStringLiteral("haupt.cpp"); };
    // Nothing is selected again here: after the refusal main.cpp must still be the selected file.
    // The result is checked directly, so renaming has to be finished when trigger() returns.
    pane.FrameAction("acFileManagerRename")->trigger();
    EXPECT_TRUE(QFile::exists(dir.filePath("haupt.cpp")));
    EXPECT_FALSE(QFile::exists(dir.filePath("main.cpp")));
}

TEST_F(FileManagerFrame, ViewStylesAndThumbnails)
{
    // Wider than high, so the width is the side expected to fill kThumbnailSize.
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::red);
    // Has to be on disk before load(), as the row is looked up without another refresh.
    ASSERT_TRUE(image.save(dir.filePath("bild.png")));
    TfrFileManager browser(TFileManagerMode::Browser, filters());
    load(browser);
    browser.UpdateSettings(0, TfrFileManager::vsThumbnails);
    EXPECT_TRUE(browser.FrameAction("acFileManagerViewImage")->isChecked());
    const int row = browser.ListModel()->rowOf("bild.png");
    ASSERT_GE(row, 0);
    const QModelIndex index = browser.ListModel()->index(row, 0);
    browser.ListModel()->data(index, Qt::DecorationRole); // asks the worker
    // The type of the decoration tells when the thumbnail is there: the test asks again until the
    // variant holds a QPixmap.
    ASSERT_TRUE(waitFor([&] {
        return browser.ListModel()->data(index, Qt::DecorationRole).typeId() == QMetaType::QPixmap;
    }));
    const QPixmap thumb = browser.ListModel()->data(index, Qt::DecorationRole).value<QPixmap>();
    EXPECT_EQ(thumb.width(), TFileListModel::kThumbnailSize);
    browser.UpdateSettings(0, 7); // unknown: unchanged
    EXPECT_EQ(browser.CurrentViewStyle(), TfrFileManager::vsThumbnails);
    // load() has shown the frame, so an invisible tree is the command's doing; a child of a frame
    // never shown would be invisible anyway.
    browser.FrameAction("acFileManagerDisplayTree")->trigger();
    EXPECT_FALSE(browser.vetTreeView->isVisible());
}

TEST(FavouriteLists, DropsAppendFilesWithoutTouchingTheSelection)
{
    TFavouriteList list(TFavouriteList::Files);
    list.SetEntries({"/a.txt", "/b.txt"});
    list.SelectIndex(1);
    QMimeData data;
    // One new path, one already listed and one without an extension: all three are appended in
    // this order, and the duplicate is kept.
    data.setUrls({QUrl::fromLocalFile("/c.txt"), QUrl::fromLocalFile("/a.txt"), QUrl::fromLocalFile("/ordner")});
    list.show();
    // An item view receives drags at its viewport, and the enter event comes before the drop as in
    // a real drag. Both events just point to data, which must therefore outlive them.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(list.Entries(), (QStringList{"/a.txt", "/b.txt", "/c.txt", "/a.txt", "/ordner"}));
    // Index 1 still means "/b.txt", because new entries go to the end.
    EXPECT_EQ(list.SelectedIndex(), 1);
}

TEST(FavouriteLists, EnterRunsTheSelectedToolAsADoubleClickDoes)
{
    TFavouriteList tools(TFavouriteList::Tools);
    tools.SetEntries({"Make", "Lint"});
    tools.SelectIndex(1);
    QSignalSpy activated(&tools, &TFavouriteList::entryActivated);
    // Built by hand instead of with keyClick, so that its accepted flag can be read after
    // delivery.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&tools, &enter);
    EXPECT_TRUE(enter.isAccepted()); // goes no further
    ASSERT_EQ(activated.size(), 1);
    EXPECT_EQ(activated.first().first().toInt(), 1);
    // Qt gives the keypad's Enter a key code of its own, so it needs a check besides Key_Return.
    QTest::keyClick(&tools, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(activated.size(), 2);

    // Only the tool list runs something on Enter.
    TFavouriteList files(TFavouriteList::Files);
    files.SetEntries({"/a.txt"});
    QSignalSpy opened(&files, &TFavouriteList::entryActivated);
    QTest::keyClick(&files, Qt::Key_Return);
    EXPECT_TRUE(opened.isEmpty());
}

TEST(FavouriteLists, FoldersShowTheirTitles)
{
    TFavouriteList list(TFavouriteList::Folders);
    list.SetEntries({"/home/anna/src|Quellen|3", "/home/anna"});
    // Filling the list selects its first entry; an empty list, as set further down, gives -1.
    EXPECT_EQ(list.SelectedIndex(), 0);
    EXPECT_EQ(list.item(0)->text(), "Quellen");
    EXPECT_EQ(list.item(1)->text(), "/home/anna"); // an old entry: the path is the title
    // The item shows the title, but Entry returns the stored text unchanged, including path and
    // filter.
    EXPECT_EQ(list.Entry(0), "/home/anna/src|Quellen|3");
    list.SetEntries({});
    EXPECT_EQ(list.SelectedIndex(), -1);
}

TEST(FavouriteFolderDialog, RefusesWhatTheFileCannotHold)
{
    TwFavFolderEdit dialog({"Alle Dateien", "C++", "Pascal"});
    // The third value is a position in the filter box. With three names 0 to 2 are valid, so 2
    // selects "Pascal", while -1 and 3 further down select nothing.
    dialog.LoadValues("Quellen", "/src", 2);
    EXPECT_EQ(dialog.cbFilter->currentIndex(), 2);
    EXPECT_TRUE(dialog.Confirm());
    dialog.edTitle->setText("Que|llen");
    // A refusal keeps the dialog usable: the reason appears in txProblem, and the next attempt
    // checks the fields anew.
    EXPECT_FALSE(dialog.Confirm());
    EXPECT_TRUE(dialog.txProblem->text().contains("|"));
    dialog.edTitle->setText("Quellen");
    dialog.edFolder->setText("/a\nb");
    EXPECT_FALSE(dialog.Confirm());
    dialog.LoadValues("T", "/src", -1);
    EXPECT_EQ(dialog.cbFilter->currentIndex(), -1);
    dialog.LoadValues("T", "/src", 3); // beyond the list: nothing selected
    EXPECT_EQ(dialog.cbFilter->currentIndex(), -1);

    DialogAnswers answers;
    // Stands in for the user while Execute runs. The returned 1 is the value of QDialog::Accepted.
    answers.on<TwFavFolderEdit>([](TwFavFolderEdit &d) {
        d.edTitle->setText("Neu");
        d.cbFilter->setCurrentIndex(1);
        return 1;
    });
    // Execute takes these three as input and output. After acceptance they hold the fields'
    // values, so the folder, which the handler leaves alone, stays "/src".
    QString title = "T", folder = "/src";
    int filter = 0;
    EXPECT_TRUE(dialog.Execute(title, folder, filter));
    EXPECT_EQ(title, "Neu");
    EXPECT_EQ(folder, "/src");
    EXPECT_EQ(filter, 1);
}

#ifdef Q_OS_UNIX
// A file whose name is not valid UTF-8 (Latin-1 "café.txt") is renamed,
// copied, moved and deleted by the file manager's own commands under its own
// bytes, and a new folder gets the bytes of its decoded name. Qt's name
// conversion would turn the byte into U+FFFD and miss the file.
namespace {
// In UTF-8 the byte E9 opens a sequence of three bytes, and a dot cannot continue it, so the name
// is invalid. A hex escape in C++ also swallows any hex digits that follow, so the next character
// in such literals must not be one.
const QByteArray kRawName = "caf\xe9.txt";

using zvtest::rawEntries;

QByteArray readRaw(const QByteArray &path)
{
    return zvtest::readRawFile(path);
}

// Uses lstat so that a symbolic link to a folder does not count as a folder.
bool isRawFolder(const QByteArray &path)
{
    struct stat st{};
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The trash in the user's data folder, where deleted files lie in "files" and their origins in
// "info".
QString trashFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
}

// A folder holding the raw file and "sub", shown in a file manager pane
// whose messages and questions are recorded instead of shown.
struct RawFolder
{
    // Under the home folder, so the trash is on the same file system.
    QTemporaryDir dir{QDir::homePath() + QStringLiteral("/rawnames-XXXXXX")};
    // Initialised from dir, so it has to stay declared after it. The raw names are appended to
    // these bytes without passing through QString.
    QByteArray folder = QFile::encodeName(dir.path());
    TfrFileManager pane{TFileManagerMode::Pane, filters()};
    QStringList errors;
    QStringList asked;
    // A failed ASSERT leaves just setUp(), not the test calling it, so callers check this flag
    // before they go on.
    bool ready = false; // set up without a failure

    // QTemporaryDir would miss the names that are not UTF-8.
    ~RawFolder() { zv::removeTree(dir.path()); }

    // A separate method because the ASSERT macros return without a value, which a constructor does
    // not allow.
    void setUp()
    {
        ASSERT_TRUE(dir.isValid());
        // O_EXCL makes the call fail if the name exists already. The mode is compared later by the
        // copy case; the usual umask 022 takes nothing from 0640.
        const int fd = ::open((folder + '/' + kRawName).constData(), O_WRONLY | O_CREAT | O_EXCL, 0640);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "inhalt", 6), 6);
        ::close(fd);
        ASSERT_EQ(::mkdir((folder + "/sub").constData(), 0755), 0);
        pane.showError = [this](const QString &headline, const QString &text) {
            errors << headline + QLatin1Char('|') + text;
        };
        // Agrees to a permanent deletion but records it, so that a delete that bypassed the trash
        // is noticed.
        pane.confirmPermanentDelete = [this](const QStringList &paths) {
            asked << paths;
            return true;
        };
        pane.resize(600, 400);
        pane.show();
        pane.Init(dir.path(), 0);
        ASSERT_TRUE(showsFolder(dir.path()));
        ready = true;
    }
    // Waits for the listing after Init or BrowseTo, which the selection and paste steps build on.
    bool showsFolder(const QString &path)
    {
        return waitFor([&] { return pane.ListModel()->folder() == path && !pane.ListModel()->isLoading(); });
    }
    // Selects the raw file and runs a command of the frame on it.
    void trigger(const char *action)
    {
        pane.SelectFile(zv::decodePath(kRawName));
        // Makes sure the command meets the raw file and not some other selection or none.
        ASSERT_EQ(pane.SelectedFiles(), QStringList{zv::decodePath(folder + '/' + kRawName)});
        pane.FrameAction(action)->trigger();
    }
    // For commands that end with fileCommandFinished. Rename, copy, cut and new folder are
    // triggered without it, as their effect is there when trigger() returns.
    void waitForWorker(const char *action)
    {
        QSignalSpy finished(&pane, &TfrFileManager::fileCommandFinished);
        pane.FrameAction(action)->trigger();
        ASSERT_TRUE(finished.wait(5000));
    }
    // Changes the pane's folder first, since that is where Paste puts the files.
    void pasteInto(const QString &path)
    {
        ASSERT_TRUE(pane.BrowseTo(path));
        ASSERT_TRUE(showsFolder(path));
        waitForWorker("acFileManagerPaste");
    }
};
} // namespace

TEST(RawFileNames, FileCommandsKeepTheBytesOfTheName)
{
    DialogAnswers dialogs;
    struct Case
    {
        const char *what;
        std::function<void(RawFolder &)> run;
        // The comparison goes by position, so the expected names stand in byte order: "caf\xe9
        // (2).txt" comes before "caf\xe9.txt" because a space (20) sorts before a dot (2E).
        QList<QByteArray> top; // the names in the folder afterwards
        QList<QByteArray> sub; // and in its subfolder
    };
    const QByteArray renamed = "tr\xe8s.txt";
    const QByteArray newFolder = "Ordner \xe4";
    const Case cases[] = {
        {"rename to another name that is not UTF-8",
         [&](RawFolder &t) {
             t.pane.askName = [&](const QString &, const QString &, const QString &value) {
                 // The dialog must be offered a text that encodes back to the very same bytes, or
                 // accepting it unchanged would rename the file.
                 EXPECT_EQ(zv::encodePath(value), kRawName); // offered as it is
                 return zv::decodePath(renamed);
             };
             t.trigger("acFileManagerRename");
         },
         {"sub", renamed},
         {}},
        {"copy into the subfolder",
         [](RawFolder &t) {
             t.trigger("acFileManagerCopy");
             t.pasteInto(t.dir.filePath("sub"));
             struct stat st{};
             ASSERT_EQ(::stat((t.folder + "/sub/" + kRawName).constData(), &st), 0);
             // The mask leaves the permission bits and drops the file type that st_mode also
             // holds.
             EXPECT_EQ(st.st_mode & 0777, 0640u); // the copy keeps the mode
         },
         {kRawName, "sub"},
         {kRawName}},
        {"copy into its own folder gets a free name",
         [](RawFolder &t) {
             // Without a change of folder the paste meets its own source, so the copy has to take
             // the name with " (2)".
             t.trigger("acFileManagerCopy");
             t.waitForWorker("acFileManagerPaste");
         },
         {"caf\xe9 (2).txt", kRawName, "sub"},
         {}},
        {"move into the subfolder",
         [](RawFolder &t) {
             t.trigger("acFileManagerCut");
             t.pasteInto(t.dir.filePath("sub"));
         },
         {"sub"},
         {kRawName}},
        {"new folder named from a decoded name",
         [&](RawFolder &t) {
             t.pane.askName = [&](const QString &, const QString &, const QString &) {
                 return zv::decodePath(newFolder);
             };
             // Needs no selected file, so the action is triggered directly and not through
             // trigger().
             t.pane.FrameAction("acFileManagerNewFolder")->trigger();
         },
         {newFolder, kRawName, "sub"},
         {}},
        {"delete into the trash",
         [](RawFolder &t) {
             // Emptied first, so that the listing below can hold nothing but this file and its
             // name is free there.
             zv::removeTree(trashFolder());
             t.pane.SelectFile(zv::decodePath(kRawName));
             t.waitForWorker("acFileManagerDelete");
             const QByteArray trash = QFile::encodeName(trashFolder());
             EXPECT_EQ(rawEntries(trash + "/files"), QList<QByteArray>{kRawName});
             EXPECT_EQ(readRaw(trash + "/files/" + kRawName), "inhalt");
             // The origin is stored percent-encoded: byte E9 becomes "%E9", while slashes stay as
             // they are. The info file carries the raw name plus ".trashinfo".
             EXPECT_TRUE(readRaw(trash + "/info/" + kRawName + ".trashinfo")
                             .startsWith("[Trash Info]\nPath=" + t.folder.toPercentEncoding("/") + "/caf%E9.txt\n"));
         },
         {"sub"},
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder and pane for each case, so no case sees another's files or recorded
        // messages.
        RawFolder t;
        t.setUp();
        // The failure is already reported; running the case on a half-built folder would just add
        // misleading ones.
        if (!t.ready)
            continue;
        c.run(t);
        EXPECT_EQ(rawEntries(t.folder), c.top);
        EXPECT_EQ(rawEntries(t.folder + "/sub"), c.sub);
        // EF BF BD is U+FFFD in UTF-8. Finding it in a name means the name went through a lossy
        // conversion.
        for (const QByteArray &name : rawEntries(t.folder) + rawEntries(t.folder + "/sub"))
            EXPECT_FALSE(name.contains("\xef\xbf\xbd")) << name.toStdString();
        // In these cases a name ending in ".txt" is the file and must have kept its content; the
        // others, "sub" and the new one, must be folders.
        for (const QByteArray &name : c.top) {
            if (name.endsWith(".txt")) {
                EXPECT_EQ(readRaw(t.folder + '/' + name), "inhalt") << name.toStdString();
            } else {
                EXPECT_TRUE(isRawFolder(t.folder + '/' + name)) << name.toStdString();
            }
        }
        for (const QByteArray &name : c.sub)
            EXPECT_EQ(readRaw(t.folder + "/sub/" + name), "inhalt") << name.toStdString();
        EXPECT_TRUE(t.errors.isEmpty()) << t.errors.join('\n').toStdString();
        // A recorded question means the file was to be deleted for good, which its absence from
        // the folder alone would not reveal.
        EXPECT_TRUE(t.asked.isEmpty()) << "the trash refused it";
    }
}

TEST(RawFileNames, ThumbnailOfAnImageWhoseNameIsNotUtf8)
{
    DialogAnswers dialogs;
    RawFolder t;
    t.setUp();
    ASSERT_TRUE(t.ready);
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(t.dir.filePath("bild.png")));
    // Saved under a plain name and then renamed with raw bytes, because the file name passed to Qt
    // would go through its name conversion.
    ASSERT_EQ(::rename((t.folder + "/bild.png").constData(), (t.folder + "/b\xe4r.png").constData()), 0);
    // The pane was listed before the image existed, so it is read again and the test waits for the
    // new row.
    t.pane.Refresh();
    ASSERT_TRUE(waitFor([&] { return t.pane.ListModel()->rowOf(zv::decodePath("b\xe4r.png")) >= 0; }));
    t.pane.UpdateSettings(0, TfrFileManager::vsThumbnails);
    // The row is looked up by name after the refresh, since its position depends on the list's
    // sort order.
    const QModelIndex index = t.pane.ListModel()->index(t.pane.ListModel()->rowOf(zv::decodePath("b\xe4r.png")), 0);
    t.pane.ListModel()->data(index, Qt::DecorationRole); // asks the worker
    ASSERT_TRUE(waitFor([&] {
        return t.pane.ListModel()->data(index, Qt::DecorationRole).typeId() == QMetaType::QPixmap;
    }));
    EXPECT_EQ(t.pane.ListModel()->data(index, Qt::DecorationRole).value<QPixmap>().width(),
              TFileListModel::kThumbnailSize);
}
#endif
