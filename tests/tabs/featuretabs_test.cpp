// The find-in-files and compare tabs, reached through their File menu commands.

#include "dialog_answers.h"
#include "test_util.h"
#include "zl_msgbx.h"
#include "zp_class.h"
#include "zp_diff.h"
#include "zp_featuretabs.h"
#include "zp_ffind.h"
#include "zp_filecmds.h"
#include "zp_main.h"
#include "zp_syn.h"

#include <QAction>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

// Builds the window first, then the file commands on it, then the feature tabs on both; each test
// starts from a fresh set in its own temporary folder.
class FeatureTabs : public ::testing::Test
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
        // Any message box is answered with No, so a question about a changed text cannot fail a
        // test as an unanswered dialog.
        answers.on<TwZvMessage>([](TwZvMessage &) { return int(mrNo); });
        window->resize(1100, 800);
        window->show();
    }

    void TearDown() override
    {
        // Users go before what they use. Resetting here, not in the member destructors, also keeps
        // answers and home alive meanwhile, so a dialog raised or a setting written during
        // shutdown is still caught.
        tabs.reset();
        files.reset();
        window.reset();
        module.reset();
    }

    void shoot(const char *name)
    {
        // Saves a picture only when the variable names a folder; ordinary runs skip it.
        if (const QString folder = qEnvironmentVariable("ZV_SCREENSHOT_DIR"); !folder.isEmpty())
            window->grab().save(folder + "/" + name + ".png");
    }

    QTemporaryDir dir;
    zvtest::TemporaryHome home{dir}; // settings of its own
    std::unique_ptr<TdmEditModule> module;
    std::unique_ptr<TwZevrinPadMain> window;
    std::unique_ptr<TFileCommands> files;
    DialogAnswers answers;
    std::unique_ptr<TFeatureTabs> tabs;
};

TEST_F(FeatureTabs, FindInFilesTabOpensAFoundFileAtItsMatch)
{
    zvtest::writeBytes(dir.filePath("a.txt"), "nothing\nhere is the needle\n");
    files->LoadFile(dir.filePath("a.txt"), false);
    QAction *find = window->Action("acFileFindFiles");
    ASSERT_TRUE(find && find->isEnabled());
    find->trigger();
    ASSERT_EQ(files->CurrentSheet()->SheetType(), tstFilefind);
    EXPECT_EQ(files->CurrentSheet()->caption(), "Suchen");
    // The loaded file took over the initial untitled tab at index 0, so the search tab is the
    // second one.
    EXPECT_EQ(window->pcEditorWidget()->currentIndex(), 1);

    // The static_cast relies on the sheet type asserted above; the frame's own type is checked by
    // qobject_cast.
    auto *frame = qobject_cast<zv::findfiles::TfrFileFinder *>(
        static_cast<TFindFileTabSheet *>(files->CurrentSheet())->Frame());
    ASSERT_TRUE(frame);
    shoot("find_in_files");
    zv::findfiles::FoundFileOpenRequest request;
    request.path = dir.filePath("a.txt");
    request.phrase = "needle";
    // The signal stands in for a click on a search hit. The file is already open, so its tab has
    // to come to the front with the phrase selected.
    emit frame->openFile(request);
    ASSERT_EQ(files->CurrentSheet()->SheetType(), tstEdit);
    EXPECT_EQ(files->CurrentEditor()->selectedBytes(), QByteArray("needle"));

    // Closing the search tab leaves the others.
    window->pcEditorWidget()->setCurrentIndex(1);
    files->CloseActiveTab();
    QTest::qWait(10);
    for (TzvTabSheet *sheet : files->Sheets())
        EXPECT_NE(sheet->SheetType(), tstFilefind);
}

TEST_F(FeatureTabs, CompareTabTakesTheActiveFileAsFirst)
{
    zvtest::writeBytes(dir.filePath("one.txt"), "a\nb\nc\n");
    files->LoadFile(dir.filePath("one.txt"), false);
    QAction *diff = window->Action("acFileDiff");
    ASSERT_TRUE(diff && diff->isEnabled());
    diff->trigger();
    auto *sheet = qobject_cast<TTextDiffTabSheet *>(files->CurrentSheet());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->caption(), "Vergleich");
    auto *frame = qobject_cast<TfrTextDiff *>(sheet->Frame());
    ASSERT_TRUE(frame);
    // The text may arrive after the tab does, so the test polls for up to five seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame->edLeft->textBytes().contains("b"); }, 5000));
    shoot("compare");
    // Editor commands in a compare tab work on its left side.
    EXPECT_EQ(files->CurrentEditor(), frame->edLeft);
}

#include "zp_panelcmds.h"

#include <QDockWidget>

TEST_F(FeatureTabs, MultipanelExpandsAndReducesBetweenItsLimits)
{
    TPanelCommands panels(*window);
    QDockWidget *multipanel = window->MultiPanel();
    multipanel->show();
    QTest::qWait(20);
    QAction *expand = window->Action("acViewExpandMultipanel");
    ASSERT_TRUE(expand && expand->isEnabled());
    const int before = multipanel->height();
    ASSERT_LT(before, window->MultiPanelMaxHeight);
    expand->trigger();
    QTest::qWait(20);
    // The same command toggles: from below the maximum it expands, from the maximum it reduces.
    EXPECT_EQ(multipanel->height(), window->MultiPanelMaxHeight);
    expand->trigger();
    QTest::qWait(20);
    // Reduced to the minimum, or to the least the panel's content allows.
    EXPECT_EQ(multipanel->height(),
              qMax(window->MultiPanelMinHeight, multipanel->minimumSizeHint().height()));

    // The maximum becomes the current, reduced height. That height is at least the minimum, so the
    // two limits must stay in order.
    window->Action("acViewSetMultipanelMaxHeight")->trigger();
    EXPECT_EQ(window->MultiPanelMaxHeight, multipanel->height());
    EXPECT_LE(window->MultiPanelMinHeight, window->MultiPanelMaxHeight);
    window->Action("acViewRestoreMultipanelHeights")->trigger();
    EXPECT_EQ(window->MultiPanelMinHeight, 100);
    EXPECT_EQ(window->MultiPanelMaxHeight, 250);
}
