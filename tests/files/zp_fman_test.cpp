#include "zp_favfiles.h"
#include "zp_fileclip.h"
#include "zp_favpages.h"
#include "zp_filelist.h"
#include "zp_fman.h"
#include "zp_foldr.h"

#include "dialog_answers.h"
#include "test_util.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

namespace {
QList<TFileFilterEntry> filters()
{
    return {{"Alle Dateien (*.*)", 0, "*.*"}, {"C++ Dateien", 1, "*.c;*.cpp;*.h"}};
}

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

class FileManagerFrame : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char *name : {"main.cpp", "B.H", "notes.txt", "README", "x.cpp.bak", ".hidden.c"})
            zvtest::writeBytes(dir.filePath(name), name);
        QDir(dir.path()).mkdir("sub.cpp");
    }
    void load(TfrFileManager &frame, int filter = 0)
    {
        frame.resize(600, 400);
        frame.show();
        frame.Init(dir.path(), filter);
        ASSERT_TRUE(waitFor([&] { return frame.ListModel()->folder() == dir.path() && !frame.ListModel()->isLoading(); }));
    }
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
    EXPECT_FALSE(pane.BrowseTo(dir.filePath("main.cpp")));
    EXPECT_FALSE(pane.BrowseTo(dir.filePath("nothing")));
    EXPECT_EQ(pane.Path(), dir.path());
}

TEST_F(FileManagerFrame, EnterOpensExistingFilesAndIsAlwaysConsumed)
{
    TfrFileManager pane(TFileManagerMode::Pane, filters());
    load(pane);
    QSignalSpy opened(&pane, &TfrFileManager::openFileRequested);
    pane.SelectFile("notes.txt");
    QTest::keyClick(pane.FileList(), Qt::Key_Return);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.at(0).at(0).toString(), dir.filePath("notes.txt"));
    // The file vanished meanwhile: nothing opens, and the list does not get the key.
    QFile::remove(dir.filePath("notes.txt"));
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
    EXPECT_EQ(QApplication::clipboard()->text(), dir.filePath("main.cpp") + "\r\n");
    pane.FrameAction("acFileManagerCopyFilenameToClipboard")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "main.cpp\r\n");

    pane.FrameAction("acFileManagerCopy")->trigger();
    EXPECT_TRUE(pane.FrameAction("acFileManagerPaste")->isEnabled());
    QSignalSpy finished(&pane, &TfrFileManager::fileCommandFinished);
    pane.FrameAction("acFileManagerPaste")->trigger(); // into the same folder
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(zvtest::readBytes(dir.filePath("main.cpp")), "main.cpp");
    EXPECT_EQ(zvtest::readBytes(dir.filePath("main (2).cpp")), "main.cpp");
}

TEST_F(FileManagerFrame, CutAndPasteMovesTheFile)
{
    QTemporaryDir other;
    TfrFileManager pane(TFileManagerMode::Pane, filters());
    load(pane);
    pane.SelectFile("notes.txt");
    pane.FrameAction("acFileManagerCut")->trigger();
    EXPECT_TRUE(ReadFileClipboard(QApplication::clipboard()->mimeData()).cut);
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
    pane.confirmPermanentDelete = [&](const QStringList &paths) {
        asked = paths;
        return true;
    };
    pane.SelectFile("README");
    QSignalSpy finished(&pane, &TfrFileManager::fileCommandFinished);
    pane.FrameAction("acFileManagerDelete")->trigger();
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
    pane.askName = [](const QString &, const QString &, const QString &) { return QStringLiteral("B.H"); };
    pane.SelectFile("main.cpp");
    pane.FrameAction("acFileManagerRename")->trigger();
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(zvtest::readBytes(dir.filePath("B.H")), "B.H");
    pane.askName = [](const QString &, const QString &, const QString &) { return QStringLiteral("haupt.cpp"); };
    pane.FrameAction("acFileManagerRename")->trigger();
    EXPECT_TRUE(QFile::exists(dir.filePath("haupt.cpp")));
    EXPECT_FALSE(QFile::exists(dir.filePath("main.cpp")));
}

TEST_F(FileManagerFrame, ViewStylesAndThumbnails)
{
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(dir.filePath("bild.png")));
    TfrFileManager browser(TFileManagerMode::Browser, filters());
    load(browser);
    browser.UpdateSettings(0, TfrFileManager::vsThumbnails);
    EXPECT_TRUE(browser.FrameAction("acFileManagerViewImage")->isChecked());
    const int row = browser.ListModel()->rowOf("bild.png");
    ASSERT_GE(row, 0);
    const QModelIndex index = browser.ListModel()->index(row, 0);
    browser.ListModel()->data(index, Qt::DecorationRole); // asks the worker
    ASSERT_TRUE(waitFor([&] {
        return browser.ListModel()->data(index, Qt::DecorationRole).typeId() == QMetaType::QPixmap;
    }));
    const QPixmap thumb = browser.ListModel()->data(index, Qt::DecorationRole).value<QPixmap>();
    EXPECT_EQ(thumb.width(), TFileListModel::kThumbnailSize);
    browser.UpdateSettings(0, 7); // unknown: unchanged
    EXPECT_EQ(browser.CurrentViewStyle(), TfrFileManager::vsThumbnails);
    browser.FrameAction("acFileManagerDisplayTree")->trigger();
    EXPECT_FALSE(browser.vetTreeView->isVisible());
}

TEST(FavouriteLists, DropsAppendFilesWithoutTouchingTheSelection)
{
    TFavouriteList list(TFavouriteList::Files);
    list.SetEntries({"/a.txt", "/b.txt"});
    list.SelectIndex(1);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/c.txt"), QUrl::fromLocalFile("/a.txt"), QUrl::fromLocalFile("/ordner")});
    list.show();
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(list.Entries(), (QStringList{"/a.txt", "/b.txt", "/c.txt", "/a.txt", "/ordner"}));
    EXPECT_EQ(list.SelectedIndex(), 1);
}

TEST(FavouriteLists, FoldersShowTheirTitles)
{
    TFavouriteList list(TFavouriteList::Folders);
    list.SetEntries({"/home/anna/src|Quellen|3", "/home/anna"});
    EXPECT_EQ(list.SelectedIndex(), 0);
    EXPECT_EQ(list.item(0)->text(), "Quellen");
    EXPECT_EQ(list.item(1)->text(), "/home/anna"); // an old entry: the path is the title
    EXPECT_EQ(list.Entry(0), "/home/anna/src|Quellen|3");
    list.SetEntries({});
    EXPECT_EQ(list.SelectedIndex(), -1);
}

TEST(FavouriteFolderDialog, RefusesWhatTheFileCannotHold)
{
    TwFavFolderEdit dialog({"Alle Dateien", "C++", "Pascal"});
    dialog.LoadValues("Quellen", "/src", 2);
    EXPECT_EQ(dialog.cbFilter->currentIndex(), 2);
    EXPECT_TRUE(dialog.Confirm());
    dialog.edTitle->setText("Que|llen");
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
    answers.on<TwFavFolderEdit>([](TwFavFolderEdit &d) {
        d.edTitle->setText("Neu");
        d.cbFilter->setCurrentIndex(1);
        return 1;
    });
    QString title = "T", folder = "/src";
    int filter = 0;
    EXPECT_TRUE(dialog.Execute(title, folder, filter));
    EXPECT_EQ(title, "Neu");
    EXPECT_EQ(folder, "/src");
    EXPECT_EQ(filter, 1);
}
