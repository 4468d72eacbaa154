// The find-in-files tab inside the whole program: the phrase field takes the
// first keys, F3 steps through the preview's matches, a file opened without
// a match in the preview goes on with F3 in its editor, and a tab closed
// while it searches leaves nothing in the status bar.

#include "dialog_answers.h"
#include "found_files_model.h"
#include "test_util.h"
#include "zp_class.h"
#include "zp_ffind.h"
#include "zp_program.h"
#include "zp_syn.h"
#include "zp_tabs.h"

#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeView>
#include <Qsci/qscilexer.h>
#include <QTest>
#include <gtest/gtest.h>

using zv::findfiles::TfrFileFinder;

namespace {

// Members are destroyed in reverse order, so the program goes before the dialog answers and the
// folder it works in.
class FindFileTab : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Both lines hold the phrase at column 2, after one letter and a blank. It is six letters
        // long, so a selected match runs from index 2 to index 8.
        zvtest::writeBytes(dir.filePath("a.txt"), "x needle\ny needle\n");
        dialogs.otherwise(QDialog::Accepted);
        program = std::make_unique<TZevrinProgram>();
        program->Window().show();
        sheet = program->FeatureTabs().NewFindFileTab(dir.path(), 0);
        // A fatal assertion in SetUp keeps the test body from running, so the tests use these
        // pointers without checking them again.
        ASSERT_NE(sheet, nullptr);
        frame = qobject_cast<TfrFileFinder *>(sheet->Frame());
        ASSERT_NE(frame, nullptr);
        phrase = frame->findChild<QLineEdit *>(QStringLiteral("edPhrase"));
        ASSERT_NE(phrase, nullptr);
        frame->findChild<QLineEdit *>(QStringLiteral("edFilename"))->setText(QStringLiteral("*.txt"));
    }

    // Types the phrase, starts the search with Enter and returns once the single hit is shown in
    // the preview. The current file mask must leave exactly one file with the phrase, since the
    // row count is checked against 1.
    void findNeedle()
    {
        QTest::keyClicks(phrase, QStringLiteral("needle"));
        QTest::keyClick(phrase, Qt::Key_Return);
        QElapsedTimer t;
        t.start();
        // The test has no event loop of its own, so events are pumped by hand. The limit of ten
        // seconds turns a search that hangs into a failure at the next check.
        while (frame->Searching() && t.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        ASSERT_FALSE(frame->Searching());
        ASSERT_EQ(frame->FoundFiles()->rowCount(), 1);
        // The list may have made the row current itself when it got the focus.
        frame->FoundFilesView()->setCurrentIndex(frame->FoundFiles()->index(0, 0));
        // The preview gets its own ten seconds, however long the search took.
        t.restart();
        while (frame->PreviewLoading() && t.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        ASSERT_FALSE(frame->PreviewLoading());
        // A finished load alone does not prove that the preview shows the file.
        ASSERT_FALSE(frame->Preview()->text().isEmpty());
    }

    // Returns start line, start index, end line and end index, counted from 0. Without a selection
    // QScintilla sets the four values to -1, which equals no expected list here.
    static QList<int> selectionOf(QsciScintilla *editor)
    {
        int lineFrom = -1, indexFrom = -1, lineTo = -1, indexTo = -1;
        editor->getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
        return {lineFrom, indexFrom, lineTo, indexTo};
    }

    // Goes through the window's action instead of a key press, so it does not depend on which
    // widget would get the key. Triggering a disabled action does nothing.
    void findAgain() { program->Window().Action(QStringLiteral("acEditFindAgain"))->trigger(); }

    QTemporaryDir dir;
    DialogAnswers dialogs;
    std::unique_ptr<TZevrinProgram> program;
    TFindFileTabSheet *sheet = nullptr;
    TfrFileFinder *frame = nullptr;
    QLineEdit *phrase = nullptr;
};

} // namespace

TEST_F(FindFileTab, PhraseHasTheFocusAndEnterSearches)
{
    // This asks the window for its focus child, which does not need the window to be the active
    // one on the desktop.
    EXPECT_EQ(program->Window().focusWidget(), phrase);
    findNeedle();
    EXPECT_EQ(selectionOf(frame->Preview()), (QList<int>{0, 2, 0, 8}));
}

TEST_F(FindFileTab, F3StepsThroughThePreviewsMatches)
{
    findNeedle();
    // Checked first because triggering a disabled action would fail only later, as a selection
    // that did not move.
    ASSERT_TRUE(program->Window().Action(QStringLiteral("acEditFindAgain"))->isEnabled());
    findAgain();
    EXPECT_EQ(selectionOf(frame->Preview()), (QList<int>{1, 2, 1, 8}));
    // Stepping must stay in the preview and not switch to an editor tab.
    EXPECT_EQ(program->Files().CurrentSheet(), sheet);
}

TEST_F(FindFileTab, OpeningWithoutASelectionSearchesSoF3GoesOnInTheFile)
{
    findNeedle();
    // The match selected by the search would otherwise still be there when the file is opened.
    frame->Preview()->setCursorPosition(0, 0); // no selection in the preview
    frame->OpenSelected();
    TEditorTabSheet *opened = program->Files().CurrentEditSheet();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->Filename(), QFileInfo(dir.filePath("a.txt")).absoluteFilePath());
    // With nothing selected in the preview, the opened editor still shows the first match, found
    // by the phrase.
    EXPECT_EQ(selectionOf(opened->Editor()), (QList<int>{0, 2, 0, 8}));
    // The phrase must also become the program's search text, as the next step in the editor
    // depends on it.
    EXPECT_EQ(program->Search().FindText, QStringLiteral("needle"));
    findAgain();
    EXPECT_EQ(selectionOf(opened->Editor()), (QList<int>{1, 2, 1, 8}));
}

TEST_F(FindFileTab, ClosedWhileSearchingLeavesNoStatusText)
{
    // Together with a.txt there are 41 files to search, so the search has work left when the tab
    // is closed.
    for (int i = 0; i < 40; ++i)
        zvtest::writeBytes(dir.filePath(QStringLiteral("f%1.txt").arg(i)), "needle");
    for (const bool threaded : {false, true}) {
        SCOPED_TRACE(threaded ? "threaded" : "calling thread");
        // The first pass has closed the tab made by SetUp, so the second needs a new one and its
        // frame. The phrase stays empty in both, so the name mask alone selects files.
        if (threaded) {
            sheet = program->FeatureTabs().NewFindFileTab(dir.path(), 0);
            frame = qobject_cast<TfrFileFinder *>(sheet->Frame());
        }
        frame->findChild<QCheckBox *>(QStringLiteral("cbThreaded"))->setChecked(threaded);
        frame->findChild<QLineEdit *>(QStringLiteral("edFilename"))->setText(QStringLiteral("*.txt"));
        // Fetched while the tab still exists, because the sheet cannot be asked once it is closed.
        const TStatusPanels panels = sheet->StatusBar();
        ASSERT_TRUE(panels[3]);
        // Becomes null when the frame is destroyed, which both ends the wait below and proves that
        // the tab was really freed.
        QPointer<TfrFileFinder> gone(frame);
        // Closed as soon as the search has begun (inside its own event pump
        // when it runs on the calling thread).
        QObject::connect(frame, &TfrFileFinder::statusText, frame, [this](const QString &text) {
            if (text == QStringLiteral("Suche läuft..."))
                program->Files().CloseActiveTab();
        });
        frame->StartSearch();
        QElapsedTimer t;
        t.start();
        while (gone && t.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            // No event loop runs here to free the closed tab.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        ASSERT_TRUE(gone.isNull());
        // Messages still queued at the moment of destruction get 50 ms to arrive, so a late status
        // text would be seen.
        QTest::qWait(50);
        // The text is searched for a part and not compared as a whole, so other contents of the
        // panel do not matter.
        EXPECT_FALSE(panels[3]->text().contains(QStringLiteral("Suche"))) << qPrintable(panels[3]->text());
    }
}

TEST_F(FindFileTab, PreviewLooksLikeTheTabTheFileOpensIn)
{
    const QString path = dir.filePath("b.cpp");
    zvtest::writeBytes(path, "int needle = 0;\n");
    // a.txt also holds the phrase, so the mask has to change before findNeedle, which accepts one
    // hit only.
    frame->findChild<QLineEdit *>(QStringLiteral("edFilename"))->setText(QStringLiteral("*.cpp"));
    findNeedle();
    TZevrinSynEdit *preview = frame->Preview();
    ASSERT_NE(preview->Highlighter(), nullptr);
    // Compared as pointers: the preview must use the very highlighter that the lookup by file name
    // gives.
    EXPECT_EQ(preview->Highlighter(), HighlighterForFile(path));

    frame->OpenSelected();
    TEditorTabSheet *opened = program->Files().CurrentEditSheet();
    ASSERT_NE(opened, nullptr);
    TZevrinSynEdit *editor = opened->Editor();
    EXPECT_EQ(preview->Highlighter(), editor->Highlighter());
    ASSERT_NE(preview->lexer(), nullptr);
    ASSERT_NE(editor->lexer(), nullptr);
    // Preview and editor may have separate lexer objects, so the language names are compared as
    // text.
    EXPECT_STREQ(preview->lexer()->language(), editor->lexer()->language());
    EXPECT_EQ(preview->editorFont(), editor->editorFont());
    EXPECT_EQ(preview->tabWidth(), editor->tabWidth());
    EXPECT_EQ(preview->paper(), editor->paper());
    // Only whether the margin is shown has to agree, as its width may differ.
    EXPECT_EQ(preview->marginWidth(0) > 0, editor->marginWidth(0) > 0);
    // The one intended difference: text in the preview cannot be edited.
    EXPECT_TRUE(preview->isReadOnly());
}
