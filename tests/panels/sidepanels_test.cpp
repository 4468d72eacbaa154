// The side panels in a real main window offscreen: what the pages insert
// reaches the current editor, files reach the collection panel in one batch.

#include "dialog_answers.h"
#include "zl_datespec.h"
#include "zl_msgbx.h"
#include "zl_yearplan.h"
#include "zp_charmap.h"
#include "zp_class.h"
#include "zp_clipbrd.h"
#include "zp_featuretabs.h"
#include "zp_ffind.h"
#include "zp_filecmds.h"
#include "zp_fpanl.h"
#include "zp_main.h"
#include "zp_sidepanels.h"
#include "zp_syn.h"
#include "zp_tabs.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDockWidget>
#include <QListView>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Builds a complete main window for each test, with an open empty document as the target for
// insertions. The helper objects take references to the window and to the file commands, so these
// are created first and released last. Message boxes are answered by the handler set in SetUp,
// which also notes their headlines in asked for tests to compare.
class SidePanels : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        module = std::make_unique<TdmEditModule>();
        window = std::make_unique<TwZevrinPadMain>();
        module->setIniFile(&window->IniFile());
        files = std::make_unique<TFileCommands>(*window);
        tabs = std::make_unique<TFeatureTabs>(*window, *files);
        panels = std::make_unique<TSidePanels>(*window, *files);
        // Answering the message box here keeps a modal dialog from blocking the test run.
        dialogs.on<TwZvMessage>([this](TwZvMessage &dialog) {
            asked << dialog.Headline();
            return int(mrOk);
        });
        // editor() dereferences the current editor without a check, so a document has to be open
        // before any test body runs.
        files->NewFile();
    }

    void TearDown() override
    {
        // The order is the reverse of SetUp: panels and tabs use files and window, and the module
        // holds a pointer to the window's ini file.
        panels.reset();
        tabs.reset();
        files.reset();
        window.reset();
        module.reset();
    }

    TZevrinSynEdit &editor() const { return *files->CurrentEditor(); }
    // Gives the page now in front in the bottom tab widget, looked up by object name.
    QWidget *currentMultipanelPage() const
    {
        return window->findChild<QTabWidget *>(QStringLiteral("pcMessages"))->currentWidget();
    }

    QTemporaryDir dir;
    DialogAnswers dialogs;
    std::unique_ptr<TdmEditModule> module;
    std::unique_ptr<TwZevrinPadMain> window;
    std::unique_ptr<TFileCommands> files;
    std::unique_ptr<TFeatureTabs> tabs;
    std::unique_ptr<TSidePanels> panels;
    QStringList asked;
};

TEST_F(SidePanels, FramesSitInTheirPages)
{
    EXPECT_TRUE(window->Page(QStringLiteral("tsFilePanel"))->isAncestorOf(panels->FilePanel()));
    EXPECT_TRUE(window->Page(QStringLiteral("tsClipboard"))->isAncestorOf(panels->Clipboard()));
    EXPECT_TRUE(window->Page(QStringLiteral("tsMessagesCharMap"))->isAncestorOf(panels->CharMap()));
    EXPECT_TRUE(window->Page(QStringLiteral("tsCalendar"))->isAncestorOf(panels->Calendar()));
    EXPECT_EQ(panels->Calendar()->Year(), QDate::currentDate().year());
    // The calendar opens on the current year with today already selected.
    EXPECT_TRUE(panels->Calendar()->IsSelected(QDate::currentDate()));
    for (const char *name : {"acClipboardPaste", "acClipboardClear", "acClipboardSave"})
        EXPECT_TRUE(window->isActionAvailable(QLatin1String(name))) << name;
}

TEST_F(SidePanels, FoundFilesArriveAsOneBatchAndShowThePage)
{
    TFindFileTabSheet *sheet = tabs->NewFindFileTab(dir.path(), 0);
    ASSERT_TRUE(sheet);
    auto *finder = window->findChild<zv::findfiles::TfrFileFinder *>();
    ASSERT_TRUE(finder);
    // A reset of the model counts as one batch; adding the files one at a time could show up as
    // several.
    QSignalSpy reset(&panels->FilePanel()->List(), &QAbstractItemModel::modelReset);
    // The finder's signal is emitted directly, so no search has to run. b.txt is listed twice and
    // must arrive once.
    emit finder->copyToFileList({dir.filePath(QStringLiteral("b.txt")), dir.filePath(QStringLiteral("a.txt")),
                                 dir.filePath(QStringLiteral("b.txt"))});
    EXPECT_EQ(panels->FilePanel()->List().Count(), 2);
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(currentMultipanelPage(), window->Page(QStringLiteral("tsFilePanel")));
    // The window's own way of adding a file ends in the same list, so a path that is already there
    // adds nothing.
    window->AddFileToList(dir.filePath(QStringLiteral("a.txt")));
    EXPECT_EQ(panels->FilePanel()->List().Count(), 2);
}

TEST_F(SidePanels, ClipboardEntryPastesWithTheEditorsLineBreak)
{
    TfrClipboard &page = *panels->Clipboard();
    // The entry goes straight into the history, which keeps the test independent of the system
    // clipboard and of monitoring.
    page.History().Add(QStringLiteral("abc"));
    page.List()->setCurrentIndex(page.History().index(0));
    window->Action(QStringLiteral("acClipboardPaste"))->trigger();
    // The expected line end is taken from the editor, since its mode can differ by platform or
    // setting.
    const QByteArray eol = editor().eolMode() == QsciScintilla::EolWindows ? "\r\n"
                           : editor().eolMode() == QsciScintilla::EolMac  ? "\r"
                                                                          : "\n";
    EXPECT_EQ(editor().textBytes(), "abc" + eol);

    window->Action(QStringLiteral("acClipboardClear"))->trigger();
    EXPECT_EQ(page.History().Count(), 0);
    window->Action(QStringLiteral("acClipboardSave"))->trigger();
    // The attempt to save ends in exactly one message, which the handler from SetUp recorded.
    EXPECT_EQ(asked, QStringList{QStringLiteral("Speichern nicht möglich")});
}

TEST_F(SidePanels, MonitoringShowsTheClipboardPageAndFollowsTheSetting)
{
    auto *sidePages = window->findChild<QTabWidget *>(QStringLiteral("pcFileManager"));
    const int index = sidePages->indexOf(window->Page(QStringLiteral("tsClipboard")));
    // The page stays hidden as long as monitoring is off.
    EXPECT_FALSE(sidePages->isTabVisible(index));
    panels->Clipboard()->SetMonitoring(true);
    EXPECT_TRUE(sidePages->isTabVisible(index));
    // The state exists in the panel and in the window and is passed on in both directions. A
    // change on one side must reach the other, whichever side starts it.
    EXPECT_TRUE(window->MonitorClipboard());
    QApplication::clipboard()->setText(QStringLiteral("eins"));
    QCoreApplication::processEvents();
    EXPECT_EQ(panels->Clipboard()->History().Count(), 1);
    panels->Clipboard()->SetMonitoring(false);
    EXPECT_FALSE(window->MonitorClipboard());
    // The options dialog switches it through the window.
    window->SetMonitorClipboard(true);
    EXPECT_TRUE(panels->Clipboard()->Monitoring());
    window->SetMonitorClipboard(false);
    EXPECT_FALSE(panels->Clipboard()->Monitoring());
}

TEST_F(SidePanels, CharacterMapTypesRespectingOverwriteAndInsertsForms)
{
    editor().setTextBytes("xyz");
    // The caret stands between x and y, so the first character is inserted there, and the next
    // one, in overwrite mode, replaces the y.
    editor().setCaret(0, 1);
    TfrCharMap &map = *panels->CharMap();
    map.SetCurrentCode(228);
    QTest::keyClick(map.Grid(), Qt::Key_Return);
    EXPECT_EQ(editor().textBytes(), QByteArray("x\xc3\xa4yz"));
    editor().setOverwriteMode(true);
    QTest::keyClick(map.Grid(), Qt::Key_Return);
    EXPECT_EQ(editor().textBytes(), QByteArray("x\xc3\xa4\xc3\xa4z"));
    // Column 4 counts characters, not bytes: x, ä, ä and z are four characters but six bytes in
    // UTF-8.
    editor().setCaret(0, 4);
    QTest::keyClick(map.Grid(), Qt::Key_Return); // at the end of the line it adds
    EXPECT_EQ(editor().textBytes(), QByteArray("x\xc3\xa4\xc3\xa4z\xc3\xa4"));
    editor().setOverwriteMode(false);
    editor().setTextBytes("");
    // The hex field gives its digits without the "$", whereas the HTML field gives the entity
    // complete with "&" and ";".
    QTest::mouseDClick(map.HexField(), Qt::LeftButton);
    QTest::mouseDClick(map.HtmlField(), Qt::LeftButton);
    EXPECT_EQ(editor().textBytes(), QByteArray("E4&auml;"));
}

TEST_F(SidePanels, NothingGoesIntoTheHexView)
{
    editor().setTextBytes("abc");
    // Both assertions guard the test: if the sheet stayed in text view, the insertions below would
    // say nothing about the hex view.
    ASSERT_TRUE(files->CurrentEditSheet()->setHexEdit(true));
    ASSERT_TRUE(files->CurrentEditorInHexMode());
    panels->Clipboard()->History().Add(QStringLiteral("neu"));
    panels->Clipboard()->List()->setCurrentIndex(panels->Clipboard()->History().index(0));
    window->Action(QStringLiteral("acClipboardPaste"))->trigger();
    panels->CharMap()->SetCurrentCode(65);
    QTest::keyClick(panels->CharMap()->Grid(), Qt::Key_Return);
    // Third route after paste and character map: a direct insertion, with text of the kind the
    // calendar produces.
    panels->InsertText(QStringLiteral("24.12.2024"));
    // The view goes back to text before comparing, so the check reads the document and not the hex
    // display.
    ASSERT_TRUE(files->CurrentEditSheet()->setHexEdit(false));
    EXPECT_EQ(editor().textBytes(), QByteArray("abc"));
}

TEST_F(SidePanels, CharacterMapFollowsTheMultipanelsDock)
{
    window->addDockWidget(Qt::LeftDockWidgetArea, window->MultiPanel());
    // Moving the dock must switch the layout at once; no events are processed in between.
    EXPECT_EQ(panels->CharMap()->Layout(), TCharmapLayout::Tall);
    window->addDockWidget(Qt::BottomDockWidgetArea, window->MultiPanel());
    EXPECT_EQ(panels->CharMap()->Layout(), TCharmapLayout::Wide);
}

TEST_F(SidePanels, CalendarDoubleClickInsertsTheSelectedDates)
{
    TYearPlanner &calendar = *panels->Calendar();
    calendar.resize(615, 300);
    calendar.SetYear(2024);
    EXPECT_EQ(calendar.GetCellData(QDate(2024, 5, 9))->CellHint,
              QStringLiteral("09.05.2024  KW: 19  (Christi Himmelfahrt)"));
    // The dates are given in reverse order; the inserted range still starts with the earlier one.
    calendar.SelectCells(QDate(2024, 3, 5), QDate(2024, 3, 3));
    // The double click lands on the 4th, inside the selection, and has to keep the range instead
    // of reducing it to that day.
    QTest::mouseDClick(&calendar, Qt::LeftButton, {}, calendar.DayRect(QDate(2024, 3, 4)).center());
    EXPECT_EQ(editor().textBytes(), QByteArray("03.03.2024 - 05.03.2024"));
    editor().setTextBytes("");
    calendar.SelectCells(QDate(2024, 12, 24), QDate(2024, 12, 24));
    QTest::mouseDClick(&calendar, Qt::LeftButton, {}, calendar.DayRect(QDate(2024, 12, 24)).center());
    // When both ends are the same day, a single date is inserted instead of a range.
    EXPECT_EQ(editor().textBytes(), QByteArray("24.12.2024"));
}

} // namespace
