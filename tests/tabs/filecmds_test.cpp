// The document tabs and file commands, driven through the real main window
// offscreen; dialogs are answered through the test answerer.

#include "dialog_answers.h"
#include "test_util.h"
#include "zl_ini.h"
#include "zl_msgbx.h"
#include "zp_class.h"
#include "zp_exit.h"
#include "zp_filecmds.h"
#include "zp_main.h"
#include "zp_syn.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QMimeData>
#include <QUrl>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using zvtest::readBytes;
using zvtest::writeBytes;

class FileCommands : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        module = std::make_unique<TdmEditModule>();
        window = std::make_unique<TwZevrinPadMain>();
        module->setIniFile(&window->IniFile());
        files = std::make_unique<TFileCommands>(*window);
        dialogs = std::make_unique<DialogAnswers>();
        dialogs->on<QFileDialog>([this](QFileDialog &dlg) {
            if (nextSaveName.isEmpty())
                return int(QDialog::Rejected);
            dlg.selectFile(nextSaveName);
            return int(QDialog::Accepted);
        });
        dialogs->on<TwZvMessage>([this](TwZvMessage &dlg) {
            asked << dlg.Headline();
            return answers.isEmpty() ? int(mrCancel) : answers.takeFirst();
        });
    }

    void TearDown() override
    {
        dialogs.reset();
        files.reset();
        window.reset();
        module.reset();
    }

    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        writeBytes(path, bytes);
        return path;
    }

    QTabWidget *tabs() const { return window->pcEditorWidget(); }
    QStringList captions() const
    {
        QStringList result;
        for (TzvTabSheet *sheet : files->Sheets())
            result << sheet->caption();
        return result;
    }
    void type(const QString &text) { files->CurrentEditor()->replaceSelectionBytes(text.toUtf8()); }

    QTemporaryDir dir;
    zvtest::TemporaryHome home{dir}; // settings of its own
    std::unique_ptr<TdmEditModule> module;
    std::unique_ptr<TwZevrinPadMain> window;
    std::unique_ptr<TFileCommands> files;
    std::unique_ptr<DialogAnswers> dialogs;
    QList<int> answers;
    QStringList asked;
    QString nextSaveName;
};

TEST_F(FileCommands, StartsWithOneUntitledTabThatAnOpenedFileReuses)
{
    EXPECT_EQ(captions(), QStringList{"Unbenannt 1"});
    const QString a = file("a.cpp", "int a;\n");
    files->LoadFile(a, false);
    EXPECT_EQ(captions(), QStringList{"a.cpp"});
    EXPECT_EQ(files->CurrentEditSheet()->Filename(), a);
    EXPECT_EQ(files->CurrentEditor()->Highlighter(), module->GetHighlighter(1)); // C++
    EXPECT_EQ(files->FileHistory().Items(), QStringList{a});

    // With text in the active tab, the next file opens right after it.
    files->NewFile();
    type("x");
    tabs()->setCurrentIndex(0);
    files->LoadFile(file("b.txt", "b"), false);
    EXPECT_EQ(captions(), (QStringList{"a.cpp", "b.txt", "Unbenannt 2"}));
    EXPECT_EQ(tabs()->currentIndex(), 1);
}

TEST_F(FileCommands, AnEmptyTabWithUnsavedChangesIsNotReused)
{
    type("gone");
    files->CurrentEditor()->selectAll(true);
    type(""); // empty again, but changed
    ASSERT_TRUE(files->CurrentEditSheet()->ContentChanged());
    files->LoadFile(file("a.txt", "a"), false);
    EXPECT_EQ(captions(), (QStringList{"Unbenannt 1", "a.txt"}));
}

TEST_F(FileCommands, MissingOrUnreadableFilesChangeNoTab)
{
    files->LoadFile(dir.filePath("missing.txt"), false);
    EXPECT_EQ(captions(), QStringList{"Unbenannt 1"});
    EXPECT_EQ(asked.size(), 1);
    EXPECT_TRUE(files->FileHistory().Items().isEmpty());
}

TEST_F(FileCommands, ClosingTabsActivatesTheRightNeighbour)
{
    for (const char *name : {"1.txt", "2.txt", "3.txt", "4.txt"})
        files->LoadFile(file(name, name), false);
    tabs()->setCurrentIndex(1);
    files->CloseActiveTab();
    EXPECT_EQ(captions(), (QStringList{"1.txt", "3.txt", "4.txt"}));
    EXPECT_EQ(files->CurrentSheet()->caption(), "3.txt");
    tabs()->setCurrentIndex(2);
    files->CloseActiveTab();
    EXPECT_EQ(files->CurrentSheet()->caption(), "3.txt");
}

TEST_F(FileCommands, TheLastTabIsResetAndALoneEmptyOneLeftAlone)
{
    files->CloseActiveTab();
    EXPECT_EQ(captions(), QStringList{"Unbenannt 1"});
    files->LoadFile(file("a.txt", "a"), false);
    files->CloseActiveTab();
    EXPECT_EQ(captions(), QStringList{"Unbenannt 2"});
    EXPECT_TRUE(files->CurrentEditSheet()->Filename().isEmpty());
    EXPECT_TRUE(files->CurrentEditSheet()->isEmpty());
}

TEST_F(FileCommands, ClosingAChangedTabAsksAndCancelKeepsIt)
{
    files->LoadFile(file("a.txt", "a"), false);
    files->NewFile();
    type("changed");
    answers = {mrCancel};
    files->CloseActiveTab();
    EXPECT_EQ(asked, QStringList{"Der zu schließende Text wurde verändert."});
    EXPECT_EQ(tabs()->count(), 2);
    answers = {mrNo};
    files->CloseActiveTab();
    EXPECT_EQ(captions(), QStringList{"a.txt"});
}

TEST_F(FileCommands, CloseAllWithSeveralChangedDocuments)
{
    files->LoadFile(file("a.txt", "a"), false);
    type("1");
    files->LoadFile(file("b.txt", "b"), false);
    type("2");
    QString caption;
    dialogs->on<TwSaveOpenBuffers>([&caption](TwSaveOpenBuffers &dlg) {
        caption = dlg.windowTitle();
        dlg.finish(TwSaveOpenBuffers::Cancel);
        return dlg.result();
    });
    files->CloseAll();
    EXPECT_EQ(caption, "Alle schließen");
    EXPECT_EQ(captions(), (QStringList{"a.txt", "b.txt"}));

    dialogs->on<TwSaveOpenBuffers>([](TwSaveOpenBuffers &dlg) {
        dlg.finish(TwSaveOpenBuffers::SaveNone);
        return dlg.result();
    });
    files->CloseAll();
    ASSERT_EQ(tabs()->count(), 1);
    EXPECT_TRUE(files->CurrentEditSheet()->Filename().isEmpty());
    EXPECT_EQ(readBytes(dir.filePath("a.txt")), QByteArray("a"));
}

TEST_F(FileCommands, SavedUneditedFilesComeBackByteForByte)
{
    // Every byte but the two of a line break, which normalises mixed breaks.
    QByteArray every;
    for (int i = 0; i < 256; ++i)
        if (i != '\r' && i != '\n')
            every.append(char(i));
    every.append("\r\n");
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"ansi.txt", every},
        {"nul.bin", QByteArray("a\0b\r\nc\r\n", 8)},
        {"utf16be.txt", QByteArray("\xFE\xFF\x00h\x00i\x00\n", 8)},
        {"utf8.txt", QByteArray("gr\xC3\xBC\xC3\x9F\x65\n")},
        {"odd16.txt", QByteArray("\xFF\xFEh\x00i", 5)},
        {"bad-utf8.txt", QByteArray("a\xC3\x28z\n")},
        {"nobreak.txt", QByteArray("last line")},
        {"unix.txt", QByteArray("a\nb\n")},
        {"mac.txt", QByteArray("a\rb")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = file(c.name, c.bytes);
        files->LoadFile(path, false);
        ASSERT_EQ(files->CurrentEditSheet()->Filename(), path);
        ASSERT_TRUE(files->SaveActive());
        EXPECT_EQ(readBytes(path), c.bytes);
    }
}

TEST_F(FileCommands, FailedSaveAsKeepsTheDocumentChangedAndUnbound)
{
    type("text");
    nextSaveName = dir.filePath("no-such-folder/x.txt");
    EXPECT_FALSE(files->SaveActive());
    EXPECT_TRUE(files->CurrentEditSheet()->ContentChanged());
    EXPECT_TRUE(files->CurrentEditSheet()->Filename().isEmpty());

    nextSaveName.clear(); // cancelled
    EXPECT_FALSE(files->SaveActiveAs());
    EXPECT_TRUE(files->CurrentEditSheet()->ContentChanged());

    nextSaveName = dir.filePath("x.txt");
    EXPECT_TRUE(files->SaveActive());
    EXPECT_FALSE(files->CurrentEditSheet()->ContentChanged());
    EXPECT_EQ(files->CurrentSheet()->caption(), "x.txt");
    EXPECT_EQ(readBytes(nextSaveName), QByteArray("text"));
}

TEST_F(FileCommands, FileChangedOutsideAsksOncePerActivation)
{
    const QString path = file("w.txt", "one");
    files->LoadFile(path, false);
    files->CheckFileChanged();
    EXPECT_TRUE(asked.isEmpty());

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("two");
    f.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
    f.close();

    answers = {mrNo};
    files->CheckFileChanged();
    EXPECT_EQ(asked, QStringList{"Der Text wurde verändert."});
    files->CheckFileChanged(); // the window reactivating as the question closes
    EXPECT_EQ(asked.size(), 1);

    QTest::qWait(450);
    answers = {mrYes};
    files->CheckFileChanged();
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(files->CurrentEditor()->textBytes(), QByteArray("onetwo"));
    EXPECT_FALSE(files->CurrentEditSheet()->ContentChanged());

    QTest::qWait(450);
    QFile::remove(path);
    files->CheckFileChanged();
    EXPECT_EQ(asked.size(), 2);
}

TEST_F(FileCommands, StatusBarShowsCaretModifiedAndFile)
{
    const QString path = file("s.txt", QByteArray("line\n").repeated(20));
    files->LoadFile(path, false);
    files->CurrentEditor()->setCaret(11, 4);
    EXPECT_EQ(window->StatusPanel(0)->text(), "12:5");
    EXPECT_EQ(window->StatusPanel(1)->text(), "");
    type("x");
    EXPECT_EQ(window->StatusPanel(1)->text(), "Geändert");
    EXPECT_EQ(window->StatusPanel(3)->text(), QDir::toNativeSeparators(path));
    EXPECT_EQ(tabs()->tabText(tabs()->currentIndex()), "s.txt*");
}

TEST_F(FileCommands, CtrlTabCyclesThroughTheTabs)
{
    files->LoadFile(file("a.txt", "a"), false);
    files->LoadFile(file("b.txt", "b"), false);
    files->LoadFile(file("c.txt", "c"), false);
    QTest::keyClick(files->CurrentEditor(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(files->CurrentSheet()->caption(), "a.txt");
    QTest::keyClick(files->CurrentEditor(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(files->CurrentSheet()->caption(), "c.txt");
}

TEST_F(FileCommands, DesktopRoundTripKeepsCaretsBookmarksAndActiveTab)
{
    const QString a = file("a.txt", QByteArray("line\n").repeated(30));
    const QString b = file("b.txt", QByteArray("text\n").repeated(30));
    files->LoadFile(a, false);
    files->CurrentEditor()->SetBookMark(3, 11, 4);
    files->CurrentEditor()->setCaret(20, 2);
    files->NewFile(); // untitled tabs are not recorded
    files->LoadFile(b, false);
    files->CurrentEditor()->setCaret(5, 1);
    const QString session = dir.filePath("s.zpd");
    files->SaveDesktop(session);

    const TzvIniFile stored(session, {});
    EXPECT_EQ(stored.ReadInteger("Tabs", "Count", -1), 2);
    EXPECT_EQ(stored.ReadInteger("Tabs", "Active", -1), 1);
    EXPECT_EQ(stored.ReadInteger("Tabs", "0_BookMark3X", 0), 5);
    EXPECT_EQ(stored.ReadInteger("Tabs", "0_BookMark3Y", 0), 12);

    answers = {mrNo};
    dialogs->on<TwSaveOpenBuffers>([](TwSaveOpenBuffers &dlg) {
        dlg.finish(TwSaveOpenBuffers::SaveNone);
        return dlg.result();
    });
    files->LoadDesktop(session, true);
    ASSERT_EQ(captions(), (QStringList{"a.txt", "b.txt"}));
    EXPECT_EQ(files->CurrentSheet()->caption(), "b.txt");
    EXPECT_EQ(files->CurrentEditor()->caretLine(), 5);
    auto *first = qobject_cast<TEditorTabSheet *>(tabs()->widget(0));
    int line = 0, column = 0;
    ASSERT_TRUE(first->Editor()->GetBookMark(3, &line, &column));
    EXPECT_EQ(line, 11);
    EXPECT_EQ(column, 4);
    EXPECT_EQ(first->Editor()->caretLine(), 20);

    // Already open files are skipped; missing ones too.
    QFile::remove(b);
    files->LoadDesktop(session, false);
    EXPECT_EQ(captions(), (QStringList{"a.txt", "b.txt"}));
}

TEST_F(FileCommands, ExitWritesTheAutomaticDesktopAndHistoryOrErasesTheDesktop)
{
    const QString a = file("a.txt", "a\nb\n");
    files->LoadFile(a, false);
    files.reset(); // what the program does at exit, before the window writes its settings
    EXPECT_EQ(window->IniFile().ReadString("Tabs", "0_Filename", ""), a);
    EXPECT_EQ(window->IniFile().ReadString("History", "MRU1", ""), a);

    window->IniFile().WriteBool("Options", "SaveDesktop", false);
    files = std::make_unique<TFileCommands>(*window);
    files.reset();
    EXPECT_FALSE(window->IniFile().SectionExists("Tabs"));
}

// A file dropped onto the text area opens like one dropped onto the tabs.
TEST_F(FileCommands, DropOntoTheTextOpensTheFile)
{
    files->LoadFile(file("first.txt", "one"), false);
    const QString dropped = file("dropped.txt", "two");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(dropped)});
    QWidget *area = files->CurrentEditor()->viewport();
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &drop);
    EXPECT_EQ(captions(), (QStringList{"first.txt", "dropped.txt"}));
    EXPECT_EQ(files->CurrentEditor()->textBytes(), QByteArray("two"));
    EXPECT_EQ(readBytes(dir.filePath("first.txt")), QByteArray("one"));
}

// ------------------------------------------------- big files on the worker

namespace {
// A file big enough to be read on the worker, with ordinary lines.
QByteArray bigText()
{
    static const QByteArray text = [] {
        const QByteArray line = "int zeile = 42; // ein Kommentar mit einigen Worten\n";
        QByteArray all;
        all.reserve((40 << 20) + line.size());
        while (all.size() < (40 << 20))
            all.append(line);
        return all;
    }();
    return text;
}

void waitWhileLoading(TEditorTabSheet *sheet)
{
    while (sheet && sheet->Loading())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

QStringList folderListing(const QString &path)
{
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}
} // namespace

TEST_F(FileCommands, ABigFileComesInWholeWithNothingToUndo)
{
    const QString big = file("big.cpp", bigText());
    files->LoadFile(big, false);
    TEditorTabSheet *sheet = files->CurrentEditSheet();
    ASSERT_TRUE(sheet->Loading());
    EXPECT_TRUE(files->FileHistory().Items().isEmpty()); // not before it is in
    waitWhileLoading(sheet);
    EXPECT_TRUE(sheet->Editor()->textBytes() == bigText());
    EXPECT_EQ(sheet->Filename(), big);
    EXPECT_EQ(sheet->document().lineBreak(), zv::LineBreakFormat::Unix);
    EXPECT_FALSE(sheet->ContentChanged());
    EXPECT_EQ(files->FileHistory().Items(), QStringList{big});
    EXPECT_FALSE(sheet->Editor()->isUndoAvailable());
    sheet->Editor()->undo();
    EXPECT_EQ(sheet->Editor()->byteLength(), bigText().size());
    EXPECT_FALSE(sheet->ContentChanged());
}

TEST_F(FileCommands, UndoRightAfterALoadHasNothingToUndo)
{
    type("vorher");
    files->LoadFile(file("small.txt", "klein\n"), false);
    TZevrinSynEdit *editor = files->CurrentEditor();
    EXPECT_FALSE(editor->isUndoAvailable());
    editor->undo();
    EXPECT_EQ(editor->textBytes(), QByteArray("klein\n"));
    EXPECT_FALSE(files->CurrentEditSheet()->ContentChanged());
}

TEST_F(FileCommands, SaveIsRefusedWhileLoading)
{
    const QString big = file("big.txt", bigText());
    files->LoadFile(big, false);
    TEditorTabSheet *sheet = files->CurrentEditSheet();
    ASSERT_TRUE(sheet->Loading());
    window->UpdateItems();
    for (const char *name : {"acFileSave", "acFileSaveAs", "acFileReload", "acViewHex", "acFormatOem", "acEditFind",
                             "acEditReplace", "acEditUndo"})
        EXPECT_FALSE(window->Action(QLatin1String(name))->isEnabled()) << name;
    nextSaveName = dir.filePath("copy.txt");
    EXPECT_FALSE(files->SaveActive());
    EXPECT_FALSE(files->SaveActiveAs());
    EXPECT_FALSE(QFile::exists(nextSaveName));
    waitWhileLoading(sheet);
    EXPECT_TRUE(window->Action(QStringLiteral("acFileSave"))->isEnabled());
    EXPECT_TRUE(readBytes(big) == bigText());
}

TEST_F(FileCommands, ACancelledLoadLeavesNoTabNoHistoryAndWritesNothing)
{
    type("x"); // the untitled tab is not reused
    const QString big = file("big.txt", bigText());
    const QStringList before = folderListing(dir.path());
    files->LoadFile(big, false);
    ASSERT_TRUE(files->CurrentEditSheet()->Loading());
    EXPECT_EQ(captions(), (QStringList{"Unbenannt 1", "big.txt"}));
    answers = {mrYes};
    files->CloseActiveTab();
    EXPECT_EQ(asked, QStringList{"Laden abbrechen?"});
    QApplication::processEvents();
    EXPECT_EQ(captions(), QStringList{"Unbenannt 1"});
    EXPECT_TRUE(files->FileHistory().Items().isEmpty());
    EXPECT_EQ(folderListing(dir.path()), before);
    EXPECT_TRUE(readBytes(big) == bigText());
}

TEST_F(FileCommands, ACancelledLoadLeavesAReusedUntitledTabEmpty)
{
    const QString big = file("big.txt", bigText());
    files->LoadFile(big, false);
    TEditorTabSheet *sheet = files->CurrentEditSheet();
    ASSERT_TRUE(sheet->Loading());
    answers = {mrYes};
    files->CloseActiveTab();
    QApplication::processEvents();
    EXPECT_EQ(captions(), QStringList{"Unbenannt 1"});
    EXPECT_EQ(files->CurrentEditSheet(), sheet);
    EXPECT_EQ(sheet->Editor()->byteLength(), 0);
    EXPECT_TRUE(sheet->Filename().isEmpty());
    EXPECT_FALSE(sheet->ContentChanged());
    EXPECT_TRUE(files->FileHistory().Items().isEmpty());
}

TEST_F(FileCommands, KeysAreHeldBackWhileLoadingAndEscAsks)
{
    const QString big = file("big.txt", bigText());
    files->LoadFile(big, false);
    TEditorTabSheet *sheet = files->CurrentEditSheet();
    ASSERT_TRUE(sheet->Loading());
    QTest::keyClick(sheet->Editor(), Qt::Key_A);
    answers = {mrNo};
    QTest::keyClick(sheet->Editor(), Qt::Key_Escape);
    waitWhileLoading(sheet);
    EXPECT_EQ(asked, QStringList{"Laden abbrechen?"});
    EXPECT_TRUE(sheet->Editor()->textBytes() == bigText());
    EXPECT_FALSE(sheet->ContentChanged());
}
