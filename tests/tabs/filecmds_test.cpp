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
#include "desktop/desktop_file.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using zvtest::readBytes;
using zvtest::writeBytes;

// Each test gets its own module, main window and file commands over a temporary folder. Replies to
// dialogs are set in nextSaveName and answers before the step that raises the dialog; asked
// collects the headlines of message boxes for checking afterwards.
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
        // An empty nextSaveName cancels the file dialog. The name is not cleared after use, so it
        // answers later file dialogs too until the test changes it.
        dialogs->on<QFileDialog>([this](QFileDialog &dlg) {
            if (nextSaveName.isEmpty())
                return int(QDialog::Rejected);
            dlg.selectFile(nextSaveName);
            return int(QDialog::Accepted);
        });
        dialogs->on<TwZvMessage>([this](TwZvMessage &dlg) {
            asked << dlg.Headline();
            // Replies are used up from the front, one for each question. With none left a question
            // is cancelled, so tests that expect only a report need not queue anything.
            return answers.isEmpty() ? int(mrCancel) : answers.takeFirst();
        });
    }

    void TearDown() override
    {
        // The file commands go before the window they were built on. The answerer goes before
        // both, so a dialog raised while they shut down would no longer reach the handlers above.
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

    TzvDocumentTabs *tabs() const { return window->pcEditorWidget(); }
    QStringList captions() const
    {
        QStringList result;
        for (TzvTabSheet *sheet : files->Sheets())
            result << sheet->caption();
        return result;
    }
    // Replaces the selection directly, without key events. The bytes are UTF-8 whatever the file's
    // encoding; the conversion happens on saving.
    void type(const QString &text) { files->CurrentEditor()->replaceSelectionBytes(text.toUtf8()); }
    // Text tabs that have read their file (closed ones are freed first).
    qsizetype readTabs() const
    {
        // A widget waiting for deferred deletion is still a child of the window, so without this
        // step findChildren would count tabs that are already closed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window->findChildren<TEditorTabSheet *>().size();
    }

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
    // The untitled number goes on counting: the first tab was number 1 although a.cpp has since
    // taken it over, so the new one is number 2.
    EXPECT_EQ(captions(), (QStringList{"a.cpp", "b.txt", "Unbenannt 2"}));
    EXPECT_EQ(tabs()->currentIndex(), 1);
}

// Reuse needs both no text and no change. After "gone" is deleted the tab is empty but still
// marked as changed, so a.txt gets a tab beside it.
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
    // The one message is the report of the failed load; it is cancelled because no reply is
    // queued.
    EXPECT_EQ(asked.size(), 1);
    EXPECT_TRUE(files->FileHistory().Items().isEmpty());
}

// The right neighbour takes over where there is one: closing index 1 of four shows 3.txt, which
// moves into that place. Closing 4.txt at the end has no right neighbour, so the left one, again
// 3.txt, becomes active.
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

// Keys typed right after a close go into the text of the tab now shown, not
// into whatever widget follows the closed editor in the tab order.
TEST_F(FileCommands, ClosingATabGivesTheFocusToTheNewActiveEditor)
{
    // A widget has the keyboard focus only in an active window, so the window is shown and
    // activated before any focus check.
    window->show();
    QApplication::setActiveWindow(window.get());
    // The two commands leave different successors: Close leaves one of the other files active,
    // Close all leaves a single untitled tab. Both must end with the focus in an editor.
    for (const char *command : {"acFileClose", "acFileCloseAll"}) {
        for (const char *name : {"1.txt", "2.txt", "3.txt"})
            files->LoadFile(file(name, name), false);
        files->CurrentEditor()->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(files->CurrentEditor()->hasFocus());
        window->Action(QLatin1String(command))->trigger();
        // Events are processed before the check so that a focus change arriving late from the
        // closed tab would be noticed.
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), files->CurrentEditor()) << command;
    }
}

// The column mode lasts: Shift+arrows and a drag select rectangles, plain
// arrows only move the caret, and the menu keeps its tick until "Normale
// Auswahl".
TEST_F(FileCommands, ColumnModeLastsThroughShiftArrowsAndDrags)
{
    window->resize(800, 600);
    window->show();
    QAction *column = window->Action(QStringLiteral("acEditSelectionColumn"));
    QAction *normal = window->Action(QStringLiteral("acEditSelectionNormal"));
    TZevrinSynEdit *ed = files->CurrentEditor();
    ed->setTextBytes("abcdef\nabcdef\nabcdef\n");
    ed->setCaret(0, 0);
    QTest::keyClick(ed, Qt::Key_Right); // the caret's column for up and down
    column->trigger();
    using Rows = QList<QPair<qint64, qint64>>;

    QTest::keyClick(ed, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(ed, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(ed, Qt::Key_Right, Qt::ShiftModifier);
    // Each line takes seven bytes with its break. The selection starts at column 1 and two steps
    // to the right take it to column 3, so the first row is 1 to 3 and the second 7+1 to 7+3,
    // which is 8 to 10.
    EXPECT_EQ(ed->columnBlockRanges(), (Rows{{1, 3}, {8, 10}}));
    // The menu state is refreshed by hand, so the tick is compared with the editor's state at this
    // moment.
    window->UpdateItems();
    EXPECT_TRUE(column->isChecked());

    // A plain arrow drops the selection but must not end the mode, so the tick is checked again
    // with nothing selected.
    QTest::keyClick(ed, Qt::Key_Right);
    EXPECT_FALSE(ed->hasSelectedText());
    window->UpdateItems();
    EXPECT_TRUE(column->isChecked());

    // A drag from line 1, column 2 to line 3, column 4.
    QWidget *view = ed->viewport();
    // Byte 2 is column 2 of the first line; byte 18 is 2 times 7 plus 4, column 4 of the third
    // line.
    const QPoint from = ed->pointOfPosition(2);
    const QPoint to = ed->pointOfPosition(18);
    // Half a line height moves both points from the upper edge of their lines to the middle, so
    // that a rounding difference cannot hit the line above.
    const QPoint inside(0, ed->textHeight(0) / 2);
    QMouseEvent press(QEvent::MouseButtonPress, from + inside, view->mapToGlobal(from + inside), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &press);
    // In a drag the move event itself has no button, while the held buttons still include the left
    // one. The events are built by hand to carry exactly this state.
    QMouseEvent move(QEvent::MouseMove, to + inside, view->mapToGlobal(to + inside), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to + inside, view->mapToGlobal(to + inside), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view, &release);
    // The same columns 2 to 4 on three lines, each seven bytes further on: 2 to 4, 9 to 11 and 16
    // to 18.
    EXPECT_EQ(ed->columnBlockRanges(), (Rows{{2, 4}, {9, 11}, {16, 18}}));
    window->UpdateItems();
    EXPECT_TRUE(column->isChecked());

    normal->trigger();
    ed->setCaret(0, 1);
    QTest::keyClick(ed, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_TRUE(ed->columnBlockRanges().isEmpty());
    // A normal selection from column 1 runs through the line break, which a rectangle would not
    // contain. Only the start is compared, leaving open how far the caret goes into the second
    // line.
    EXPECT_TRUE(ed->selectedBytes().startsWith("bcdef\n"));
    EXPECT_TRUE(normal->isChecked());
}

// Five tabs with six-letter names at a usual width: every caption whole, the
// active one with room for its bold letters; what does not fit scrolls.
TEST_F(FileCommands, TabCaptionsAreWholeAndTheBoldActiveOneIsNotCut)
{
    window->resize(800, 600);
    window->show();
    for (const char *name : {"abcdef", "ghijkl", "mnopqr", "stuvwx", "yzabcd"})
        files->LoadFile(file(name, name), false);
    TzvDocumentTabBar *bar = tabs()->tabBar();
    ASSERT_GE(bar->count(), 5);

    // Each caption whole in bold, beside the close mark, inside its tab.
    QFont bold = bar->font();
    bold.setBold(true);
    const int current = bar->currentIndex();
    for (int i = 0; i < bar->count(); ++i) {
        const QString caption = bar->tabText(i);
        const int boldWidth = QFontMetrics(bold).horizontalAdvance(caption);
        // If bold were no wider than regular in this font, the comparison below would prove
        // nothing, so the test stops here.
        ASSERT_GT(boldWidth, bar->fontMetrics().horizontalAdvance(caption));
        const QRect tab = bar->tabRect(i);
        const QRect close = bar->closeRect(i);
        EXPECT_TRUE(tab.contains(close)) << i;
        // The room between the tab's left edge and the close mark must hold the bold caption. This
        // is asked of inactive tabs too, because each of them may become active.
        EXPECT_GE(close.left() - tab.left(), boldWidth) << i;
    }
    // Becoming active changes no width, so nothing moves or gets cut.
    const int width = bar->tabRect(0).width();
    tabs()->setCurrentIndex(0);
    EXPECT_EQ(bar->tabRect(0).width(), width);
    tabs()->setCurrentIndex(current);

    // What does not fit scrolls, and the active tab is scrolled into view.
    window->resize(200, 600);
    // The new size has to reach the tab bar before its scroll state is read.
    QApplication::processEvents();
    EXPECT_TRUE(bar->scrollButtonsShown());
    // Both ends are tried: the first tab must not begin left of the bar, and the last must not end
    // beyond its right edge.
    tabs()->setCurrentIndex(0);
    EXPECT_GE(bar->tabRect(0).left(), 0);
    tabs()->setCurrentIndex(bar->count() - 1);
    EXPECT_LE(bar->tabRect(bar->count() - 1).right(), bar->width());
}

// A press on a tab activates it, a drag moves it with its page, and its
// close mark closes that tab, not the active one.
TEST_F(FileCommands, TabStripActivatesMovesAndClosesByMouse)
{
    window->resize(800, 600);
    window->show();
    for (const char *name : {"one", "two", "three"})
        files->LoadFile(file(name, name), false);
    TzvDocumentTabBar *bar = tabs()->tabBar();
    ASSERT_EQ(captions(), (QStringList{"one", "two", "three"}));
    // A point six pixels from the left edge is on the tab but away from the close mark, which sits
    // behind the caption.
    const auto inTab = [bar](int i) {
        const QRect r = bar->tabRect(i);
        return QPoint(r.left() + 6, r.center().y());
    };

    // The file loaded last is active, so a click on the first tab has to change something.
    QTest::mouseClick(bar, Qt::LeftButton, {}, inTab(0));
    EXPECT_EQ(tabs()->currentIndex(), 0);

    QTest::mousePress(bar, Qt::LeftButton, {}, inTab(0));
    // The target is taken before the move, while tab 1 is still "two". Dropping "one" on its
    // centre swaps the two, and the moved tab stays active at its new index 1.
    const QPoint to = bar->tabRect(1).center();
    QMouseEvent move(QEvent::MouseMove, QPointF(to), bar->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, to);
    EXPECT_EQ(captions(), (QStringList{"two", "one", "three"}));
    EXPECT_EQ(bar->tabText(1), QStringLiteral("one"));
    EXPECT_EQ(tabs()->currentIndex(), 1);
    EXPECT_EQ(files->CurrentSheet()->caption(), QStringLiteral("one"));

    // Tab 2 is "three" while "one" at index 1 is active. Closing the active tab by mistake would
    // leave "two" and "three" instead.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->closeRect(2).center());
    QApplication::processEvents();
    EXPECT_EQ(captions(), (QStringList{"two", "one"}));
    EXPECT_EQ(bar->count(), 2);
}

TEST_F(FileCommands, TheLastTabIsResetAndALoneEmptyOneLeftAlone)
{
    // Closing a lone empty tab does nothing, which shows in the unchanged number 1. Closing the
    // only tab with a file leaves an empty tab with the next number, 2.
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
    // No closes the tab and drops its text, while the Cancel above kept both tabs. Each reply is
    // queued just before the close it belongs to.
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
    // finish() ends the dialog as a choice by the user would, and result() passes the same value
    // on to the answerer. The window title is copied here because the dialog is only at hand
    // inside the handler.
    dialogs->on<TwSaveOpenBuffers>([&caption](TwSaveOpenBuffers &dlg) {
        caption = dlg.windowTitle();
        dlg.finish(TwSaveOpenBuffers::Cancel);
        return dlg.result();
    });
    files->CloseAll();
    EXPECT_EQ(caption, "Alle schließen");
    EXPECT_EQ(captions(), (QStringList{"a.txt", "b.txt"}));

    // The first handler stays registered, but the newest match is asked first, so from here on the
    // choice is to save nothing.
    dialogs->on<TwSaveOpenBuffers>([](TwSaveOpenBuffers &dlg) {
        dlg.finish(TwSaveOpenBuffers::SaveNone);
        return dlg.result();
    });
    files->CloseAll();
    ASSERT_EQ(tabs()->count(), 1);
    EXPECT_TRUE(files->CurrentEditSheet()->Filename().isEmpty());
    // The typed "1" was dropped with the tab, so the file on disk still has its first content.
    EXPECT_EQ(readBytes(dir.filePath("a.txt")), QByteArray("a"));
}

TEST_F(FileCommands, SavedUneditedFilesComeBackByteForByte)
{
    // Every byte but the two of a line break, which normalises mixed breaks.
    QByteArray every;
    // The 254 remaining values include some, such as 0x81, that Windows-1252 leaves unassigned.
    // They must survive loading and saving too.
    for (int i = 0; i < 256; ++i)
        if (i != '\r' && i != '\n')
            every.append(char(i));
    every.append("\r\n");
    // Literals with zero bytes are given a length, since QByteArray would otherwise stop at the
    // first zero. Among the cases are a UTF-16 text of five bytes, cut off in the middle of its
    // second character, and a C3 followed by 28, which is not valid UTF-8.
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
        // Had the load failed, the tab of the previous case would still be active and SaveActive()
        // would write that file, so the name is checked first.
        ASSERT_EQ(files->CurrentEditSheet()->Filename(), path);
        ASSERT_TRUE(files->SaveActive());
        EXPECT_EQ(readBytes(path), c.bytes);
    }
}

// A script written in a new tab runs: no CR after "python3". A file that
// exists keeps its own encoding and breaks, and the status bar names both.
TEST_F(FileCommands, NewTabsSaveUtf8WithLfWhileACrLfAnsiFileStaysSo)
{
    const auto panel = [this](const char *name) { return window->findChild<QLabel *>(QLatin1String(name))->text(); };
    // Return is sent as a real key so that the editor picks the line break: LF in the new tab,
    // CR+LF in dos.txt. The umlauts show the encoding in the same way.
    const auto typeLines = [this] {
        type(QStringLiteral("#!/usr/bin/env python3"));
        QTest::keyClick(files->CurrentEditor(), Qt::Key_Return);
        type(QStringLiteral("print(\"Grüße\")"));
    };
    typeLines();
    EXPECT_EQ(panel("sbEncoding"), QStringLiteral("UTF-8"));
    EXPECT_EQ(panel("sbLineBreak"), QStringLiteral("LF"));
    nextSaveName = dir.filePath("skript.py");
    ASSERT_TRUE(files->SaveActive());
    // The literal is split before the "e" because a hex escape takes in every hex digit that
    // follows it.
    EXPECT_EQ(readBytes(nextSaveName), QByteArray("#!/usr/bin/env python3\nprint(\"Gr\xC3\xBC\xC3\x9F" "e\")"));

    // FC DF is not valid UTF-8, so the file is taken as ANSI.
    const QString dos = file("dos.txt", "Gr\xFC\xDF" "e\r\n");
    files->LoadFile(dos, false);
    EXPECT_EQ(panel("sbEncoding"), QStringLiteral("ANSI (1252)"));
    EXPECT_EQ(panel("sbLineBreak"), QStringLiteral("CR+LF"));
    files->CurrentEditor()->setCaret(1, 0);
    typeLines();
    ASSERT_TRUE(files->SaveActive());
    // The ü was typed as the two bytes C3 BC but is saved as the single byte FC, in the file's own
    // encoding.
    EXPECT_EQ(readBytes(dos), QByteArray("Gr\xFC\xDF" "e\r\n#!/usr/bin/env python3\r\nprint(\"Gr\xFC\xDF" "e\")"));
}

// The options keep the Windows defaults within reach; a value out of bounds
// gives the default.
TEST_F(FileCommands, NewTabsTakeTheStoredEncodingAndBreak)
{
    // The expected bytes show the numbering. Encoding 0 is UTF-8 without a mark, 1 ANSI, 2 UTF-16
    // beginning with FF FE, 3 UTF-16 beginning with FE FF; line break 0 is LF, 1 CR+LF, 2 CR. The
    // last case has both values out of bounds and must give the same form as 0 and 0.
    const struct
    {
        int encoding;
        int lineBreak;
        QByteArray bytes;
    } cases[] = {
        {1, 1, "\xE4\r\nb"},
        {2, 2, QByteArray("\xFF\xFE\xE4\0\r\0b\0", 8)},
        {3, 0, QByteArray("\xFE\xFF\0\xE4\0\n\0b", 8)},
        {0, 2, "\xC3\xA4\rb"},
        {9, -1, "\xC3\xA4\nb"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.encoding);
        // Both values are stored before NewFile(), because they apply to tabs made afterwards, not
        // to the one already open.
        window->IniFile().WriteInteger(QStringLiteral("Editor"), QStringLiteral("NewFileEncoding"), c.encoding);
        window->IniFile().WriteInteger(QStringLiteral("Editor"), QStringLiteral("NewFileLineBreak"), c.lineBreak);
        files->NewFile();
        type(QStringLiteral("ä"));
        QTest::keyClick(files->CurrentEditor(), Qt::Key_Return);
        type(QStringLiteral("b"));
        // The encoding differs in each case, so each case writes a file of its own.
        nextSaveName = dir.filePath(QStringLiteral("neu%1.txt").arg(c.encoding));
        ASSERT_TRUE(files->SaveActive());
        EXPECT_EQ(readBytes(nextSaveName), c.bytes);
    }
}

TEST_F(FileCommands, FailedSaveAsKeepsTheDocumentChangedAndUnbound)
{
    type("text");
    // The folder does not exist, so the dialog is accepted but the write fails. The tab must not
    // take on the new name, or the next save would go there without asking.
    nextSaveName = dir.filePath("no-such-folder/x.txt");
    EXPECT_FALSE(files->SaveActive());
    EXPECT_TRUE(files->CurrentEditSheet()->ContentChanged());
    EXPECT_TRUE(files->CurrentEditSheet()->Filename().isEmpty());

    nextSaveName.clear(); // cancelled
    EXPECT_FALSE(files->SaveActiveAs());
    EXPECT_TRUE(files->CurrentEditSheet()->ContentChanged());

    nextSaveName = dir.filePath("x.txt");
    // The tab still has no file name, so a plain save asks for one again and this time succeeds.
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
    // Qt can set a file's time only while the file is open, so this comes before close().
    f.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
    f.close();

    answers = {mrNo};
    files->CheckFileChanged();
    EXPECT_EQ(asked, QStringList{"Der Text wurde verändert."});
    files->CheckFileChanged(); // the window reactivating as the question closes
    EXPECT_EQ(asked.size(), 1);

    // A second check straight after an answer stays silent. Waiting 450 ms gets past that pause,
    // so the same change, declined before, is asked about again.
    QTest::qWait(450);
    answers = {mrYes};
    files->CheckFileChanged();
    EXPECT_EQ(asked.size(), 2);
    // Yes reads the file again, with the part appended outside, and leaves the tab unchanged.
    EXPECT_EQ(files->CurrentEditor()->textBytes(), QByteArray("onetwo"));
    EXPECT_FALSE(files->CurrentEditSheet()->ContentChanged());

    QTest::qWait(450);
    QFile::remove(path);
    // A file that is gone raises no question, and the text stays in its tab.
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

// The third of three tabs is active at the start, so one step forward wraps to the first and one
// step back wraps to the last. With Shift held the key arrives as Backtab.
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
    // With true the open tabs are closed before the desktop is loaded; with false, as further
    // down, its entries are added to them.
    files->LoadDesktop(session, true);
    ASSERT_EQ(captions(), (QStringList{"a.txt", "b.txt"}));
    EXPECT_EQ(files->CurrentSheet()->caption(), "b.txt");
    EXPECT_EQ(files->CurrentEditor()->caretLine(), 5);
    tabs()->setCurrentIndex(0); // a desktop tab reads its file when first shown
    // The sheet is fetched only after the tab was shown. A desktop tab that has not read its file
    // is no TEditorTabSheet yet, so the cast would give null.
    auto *first = qobject_cast<TEditorTabSheet *>(tabs()->widget(0));
    ASSERT_TRUE(first);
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

// A desktop of many files is there at once: only the tab shown reads
// its file, the others keep their stored entries and give them back
// unchanged, and a command that needs their text reads them first.
TEST_F(FileCommands, DesktopOfManyFilesReadsOnlyTheShownTabAndWritesTheRestBackUnchanged)
{
    constexpr int kFiles = 300;
    zv::DesktopLayout layout;
    for (int i = 0; i < kFiles; ++i) {
        zv::DesktopEntry entry;
        entry.fileName = file(QStringLiteral("f%1.txt").arg(i), QStringLiteral("one\ntwo %1\nthree\n").arg(i).toUtf8());
        // Entries 7, 107 and 207 are hex tabs without caret or bookmarks; among the others those
        // with odd numbers carry two bookmarks. This mix has to survive in tabs that are never
        // shown.
        entry.hex = i % 100 == 7;
        if (!entry.hex) {
            entry.line = 1 + i % 3;
            entry.column = 1 + i % 3;
            if (i % 2)
                entry.bookmarks = {{3, 2, 2}, {7, 3, 1}};
        }
        layout.entries << entry;
    }
    layout.active = 151;
    const QString session = dir.filePath("many.zpd");
    {
        TzvIniFile ini(session, {});
        zv::WriteDesktop(ini, layout);
    }
    // Kept as the reference that every later SaveDesktop() is compared with.
    const QByteArray stored = readBytes(session);

    files->LoadDesktop(session, false);
    ASSERT_EQ(tabs()->count(), kFiles); // the empty untitled tab gave its place
    EXPECT_EQ(readTabs(), 1);
    // Tabs not yet shown have neither a text sheet nor an editor, so 300 entries cost one of each.
    EXPECT_EQ(window->findChildren<TZevrinSynEdit *>().size(), 1);
    ASSERT_TRUE(files->CurrentEditSheet());
    EXPECT_EQ(files->CurrentEditSheet()->Filename(), layout.entries[151].fileName);
    // Entry 151 was stored with line and column 1 + 151 % 3 = 2, counting from one, which is 1 in
    // the editor.
    EXPECT_EQ(files->CurrentEditor()->caretLine(), 1);
    EXPECT_EQ(files->CurrentEditor()->caretColumn(), 1);

    const QString again = dir.filePath("again.zpd");
    files->SaveDesktop(again);
    EXPECT_EQ(readBytes(again), stored);

    // Showing a tab reads it, with its stored caret and bookmarks.
    tabs()->setCurrentIndex(43);
    TEditorTabSheet *shown = files->CurrentEditSheet();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->Filename(), layout.entries[43].fileName);
    EXPECT_TRUE(shown->Editor()->textBytes().contains("two 43"));
    int line = 0, column = 0;
    ASSERT_TRUE(shown->Editor()->GetBookMark(7, &line, &column));
    EXPECT_EQ(line, 2);
    EXPECT_EQ(column, 0);
    EXPECT_EQ(readTabs(), 2);
    // The active index is part of the file, so the first active tab is shown again before saving;
    // otherwise the bytes would differ for that reason alone.
    tabs()->setCurrentIndex(151);
    files->SaveDesktop(again);
    EXPECT_EQ(readBytes(again), stored);
}

// Commands that need the text of every tab (save all, the tabs' texts)
// read the desktop tabs nobody has shown yet.
TEST_F(FileCommands, TabsNotShownYetAreReadForCommandsThatNeedTheirText)
{
    zv::DesktopLayout layout;
    for (int i = 0; i < 4; ++i) {
        zv::DesktopEntry entry;
        entry.fileName = file(QStringLiteral("t%1.txt").arg(i), QStringLiteral("needle %1\n").arg(i).toUtf8());
        layout.entries << entry;
    }
    layout.active = 0;
    const QString session = dir.filePath("few.zpd");
    {
        TzvIniFile ini(session, {});
        zv::WriteDesktop(ini, layout);
    }
    files->LoadDesktop(session, false);
    ASSERT_EQ(readTabs(), 1);

    QStringList found;
    // TextSheets() reads the three missing tabs on the way. The checks below see to it that this
    // changes neither the active tab nor the order.
    for (TEditorTabSheet *sheet : files->TextSheets())
        if (sheet->Editor()->textBytes().contains("needle 2"))
            found << sheet->Filename();
    EXPECT_EQ(found, QStringList{layout.entries[2].fileName});
    EXPECT_EQ(readTabs(), 4);
    EXPECT_EQ(tabs()->currentIndex(), 0);
    EXPECT_EQ(captions(), (QStringList{"t0.txt", "t1.txt", "t2.txt", "t3.txt"}));

    // Save all writes every tab, so none may be left out for not being read.
    // The files are made old before they are read: a stamp changed after the
    // read would rightly ask before overwriting.
    const QDateTime old = QDateTime::currentDateTime().addDays(-3);
    for (const zv::DesktopEntry &entry : std::as_const(layout.entries)) {
        QFile f(entry.fileName);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    // Loading with true starts over, so three tabs are unread again and the read one has the new,
    // older file time.
    files->LoadDesktop(session, true);
    ASSERT_EQ(readTabs(), 1);
    files->SaveAll();
    for (int i = 0; i < layout.entries.size(); ++i) {
        const QString name = layout.entries[i].fileName;
        // Saving leaves the bytes as they were, so only the newer file time proves that each file
        // was written. One day is a wide margin between the three days old stamp and now.
        EXPECT_GT(QFileInfo(name).lastModified(), old.addDays(1)) << name.toStdString();
        EXPECT_EQ(readBytes(name), QStringLiteral("needle %1\n").arg(i).toUtf8());
    }
}

TEST_F(FileCommands, ExitWritesTheAutomaticDesktopAndHistoryOrErasesTheDesktop)
{
    const QString a = file("a.txt", "a\nb\n");
    files->LoadFile(a, false);
    files.reset(); // what the program does at exit, before the window writes its settings
    EXPECT_EQ(window->IniFile().ReadString("Tabs", "0_Filename", ""), a);
    EXPECT_EQ(window->IniFile().ReadString("History", "MRU1", ""), a);

    // The first exit left a "Tabs" section behind, so the second one, with the option off, has
    // something to erase.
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
    // The events go to the viewport because that is the widget under the mouse in a scrolling text
    // area.
    QWidget *area = files->CurrentEditor()->viewport();
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &drop);
    // first.txt has text and is not reused, so the dropped file opens beside it, and nothing is
    // inserted into the first text.
    EXPECT_EQ(captions(), (QStringList{"first.txt", "dropped.txt"}));
    EXPECT_EQ(files->CurrentEditor()->textBytes(), QByteArray("two"));
    EXPECT_EQ(readBytes(dir.filePath("first.txt")), QByteArray("one"));
}

// ------------------------------------------------- big files on the worker

namespace {
// A file big enough to be read on the worker, with ordinary lines.
QByteArray bigText()
{
    // Built once and shared by the tests that need it. The loop may go past 40 MiB by less than
    // one line, hence the extra line in the reserve.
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
    // The call sleeps until an event arrives, so the end of loading has to bring one. The sheet
    // must outlive the wait; a null sheet returns at once.
    while (sheet && sheet->Loading())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

QStringList folderListing(const QString &path)
{
    // Hidden entries are listed too, so a leftover temporary file with a leading dot would be
    // noticed.
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}
} // namespace

TEST_F(FileCommands, ABigFileComesInWholeWithNothingToUndo)
{
    const QString big = file("big.cpp", bigText());
    files->LoadFile(big, false);
    TEditorTabSheet *sheet = files->CurrentEditSheet();
    // If the file were read at once, the checks around the end of loading would show nothing, so
    // the test insists on a load in progress.
    ASSERT_TRUE(sheet->Loading());
    EXPECT_TRUE(files->FileHistory().Items().isEmpty()); // not before it is in
    waitWhileLoading(sheet);
    // Compared inside EXPECT_TRUE, so that a failure does not print two texts of 40 MiB.
    EXPECT_TRUE(sheet->Editor()->textBytes() == bigText());
    EXPECT_EQ(sheet->Filename(), big);
    EXPECT_EQ(sheet->document().lineBreak(), zv::LineBreakFormat::Unix);
    EXPECT_FALSE(sheet->ContentChanged());
    EXPECT_EQ(files->FileHistory().Items(), QStringList{big});
    EXPECT_FALSE(sheet->Editor()->isUndoAvailable());
    // An undo at this point must not take the loaded text out again or mark the tab as changed.
    sheet->Editor()->undo();
    EXPECT_EQ(sheet->Editor()->byteLength(), bigText().size());
    EXPECT_FALSE(sheet->ContentChanged());
}

TEST_F(FileCommands, UndoRightAfterALoadHasNothingToUndo)
{
    // The edit keeps the untitled tab from being reused, so small.txt opens in a tab of its own
    // with nothing to undo.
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
    // The name is set so that a save dialog would be accepted. The commands are then called
    // directly, past their disabled menu items, and have to refuse by themselves.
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
    // Listed after the big file is written, so the comparison at the end shows only what the
    // cancelled load left behind.
    const QStringList before = folderListing(dir.path());
    files->LoadFile(big, false);
    ASSERT_TRUE(files->CurrentEditSheet()->Loading());
    EXPECT_EQ(captions(), (QStringList{"Unbenannt 1", "big.txt"}));
    answers = {mrYes};
    files->CloseActiveTab();
    EXPECT_EQ(asked, QStringList{"Laden abbrechen?"});
    // Lets the rest of the cancelling happen before tabs, history and folder are looked at.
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
    // A tab made for the load is removed, but a reused one stays as the same object. It also gets
    // back its old caption, number 1, and not the next number as after closing a loaded file.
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
    // No lets the load go on. The "A" typed before must be dropped, not kept for later, or it
    // would turn up in the text after loading.
    answers = {mrNo};
    QTest::keyClick(sheet->Editor(), Qt::Key_Escape);
    waitWhileLoading(sheet);
    EXPECT_EQ(asked, QStringList{"Laden abbrechen?"});
    EXPECT_TRUE(sheet->Editor()->textBytes() == bigText());
    EXPECT_FALSE(sheet->ContentChanged());
}
