// Find, replace, repeat, word search, the extended result list and go to
// line, through the window's commands on a real editor.

#include "searchui_fixture.h"

#include <QFile>
#include <QRadioButton>
#include <QStatusBar>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace zv;

TEST_F(SearchUi, FindsForwardAndBackwardFromTheCaretWithoutWrapping)
{
    setText("foo a foo b foo");
    editor().setSelectionPositions(4, 4);
    answerDialog(QStringLiteral("foo"), QString(), 1);
    trigger("acEditFind");
    EXPECT_EQ(editor().anchorPosition(), 6);
    EXPECT_EQ(editor().caretPosition(), 9);

    trigger("acEditFindAgain");
    EXPECT_EQ(editor().caretPosition(), 15);
    trigger("acEditFindAgain"); // no wrap-around
    EXPECT_EQ(asked, QStringList{"Suche erfolglos.|Der Suchbegriff 'foo' wurde nicht gefunden."});
    EXPECT_EQ(editor().anchorPosition(), 12); // the last match stays selected
    EXPECT_EQ(editor().caretPosition(), 15);

    // Backwards from the caret: the match ending there first, caret at its start.
    trigger("acEditFindBackwards");
    EXPECT_EQ(editor().caretPosition(), 12);
    trigger("acEditFindBackwards");
    EXPECT_EQ(editor().caretPosition(), 6);
    EXPECT_EQ(editor().anchorPosition(), 9);
    EXPECT_EQ(textNow(), "foo a foo b foo");
}

TEST_F(SearchUi, RepeatWithoutSearchTextOpensTheFindDialog)
{
    setText("abc");
    int shown = 0;
    dialogs.on<TwZvSearchReplace>([&](TwZvSearchReplace &) {
        ++shown;
        return 2;
    });
    trigger("acEditFindAgain");
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(SearchUi, ReplacePromptAnswersDecideEachMatchAndAllIsOneUndoStep)
{
    const QByteArray original = "x1 x2 x3 x4 x5";
    setText(original);
    // "Alles ersetzen" with the prompt: yes, no, yes to all.
    answers = {mrYes, mrNo, mrYesToAll};
    answerDialog(QStringLiteral("x"), QStringLiteral("yy"), 12);
    trigger("acEditReplace");
    EXPECT_EQ(textNow(), "yy1 x2 yy3 yy4 yy5");
    ASSERT_EQ(asked.size(), 3);
    EXPECT_EQ(asked.first(), "Bestätigung|Dieses Vorkommen von 'x' durch 'yy' ersetzen?");
    undo();
    EXPECT_EQ(textNow(), original);
}

TEST_F(SearchUi, CancelInThePromptKeepsTheReplacementsMadeSoFar)
{
    setText("a a a");
    answers = {mrYes, mrCancel};
    answerDialog(QStringLiteral("a"), QStringLiteral("b"), 12);
    trigger("acEditReplace");
    EXPECT_EQ(textNow(), "b a a");
    EXPECT_EQ(asked.size(), 2);
}

TEST_F(SearchUi, ReplaceAllWithoutPromptIsOneUndoStepAndReportsNothing)
{
    QByteArray original;
    for (int i = 0; i < 2000; ++i)
        original += "Über über ÜBER\r\n";
    setText(original);
    answerDialog(QStringLiteral("über"), QStringLiteral("x"), 12,
                 [](TwZvSearchReplace &form) { form.cbPrompt->setChecked(false); });
    trigger("acEditReplace");
    EXPECT_EQ(textNow(), QByteArray("x x x\r\n").repeated(2000));
    EXPECT_TRUE(asked.isEmpty());
    undo();
    EXPECT_EQ(textNow(), original);
}

TEST_F(SearchUi, ReplaceWithoutMatchSaysSo)
{
    setText("abc");
    answerDialog(QStringLiteral("zz"), QStringLiteral("y"), 1);
    trigger("acEditReplace");
    EXPECT_EQ(asked, QStringList{"Suche erfolglos.|Der Suchbegriff 'zz' wurde nicht gefunden. Es wurde daher kein "
                                 "Text ersetzt."});
}

TEST_F(SearchUi, RepeatAfterReplaceAsksAgainAlsoAfterReplaceAll)
{
    setText("a a a a");
    answerDialog(QStringLiteral("a"), QStringLiteral("b"), 1); // OK: one match, with prompt
    answers = {mrYes};
    trigger("acEditReplace");
    EXPECT_EQ(textNow(), "b a a a");
    answers = {mrYes};
    trigger("acEditFindAgain");
    EXPECT_EQ(textNow(), "b b a a");
    EXPECT_EQ(asked.size(), 2);

    // After replacing everything without asking, F3 asks before it replaces.
    setText("a a a a");
    editor().setSelectionPositions(0, 0);
    answerDialog(QStringLiteral("a"), QStringLiteral("c"), 12,
                 [](TwZvSearchReplace &form) { form.cbPrompt->setChecked(false); });
    trigger("acEditReplace");
    EXPECT_EQ(textNow(), "c c c c");
    setText("a a");
    editor().setSelectionPositions(0, 0);
    asked.clear();
    answers = {mrYes};
    trigger("acEditFindAgain");
    EXPECT_EQ(textNow(), "c a");
    EXPECT_EQ(asked.size(), 1);
}

TEST_F(SearchUi, WordSearchAndResultButtonsNeverReplace)
{
    setText("alpha beta alpha beta alpha");
    answerDialog(QStringLiteral("beta"), QStringLiteral("GONE"), 12,
                 [](TwZvSearchReplace &form) { form.cbPrompt->setChecked(false); });
    trigger("acEditReplace");
    ASSERT_EQ(textNow(), "alpha GONE alpha GONE alpha");
    const QByteArray afterReplace = textNow();

    editor().setSelectionPositions(1, 1); // inside the first "alpha"
    trigger("acEditFindWord");
    EXPECT_EQ(selected(), "alpha");
    EXPECT_EQ(editor().anchorPosition(), 11);
    trigger("acEditFindWordBackwards");
    EXPECT_EQ(selected(), "alpha");

    search->cbFindText()->setEditText(QStringLiteral("alpha"));
    trigger("acEditFindExtendedDown");
    trigger("acEditFindExtendedDown");
    trigger("acEditFindExtendedUp");
    EXPECT_EQ(textNow(), afterReplace);
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(SearchUi, ExtendedSearchListsMatchesFromTheCaretAndKeepsTheFirstSelected)
{
    window->SetExtendedSearch(true);
    setText("m\nm\nxx m\nm\nm\n"); // five matches
    editor().setSelectionPositions(3, 3); // before the third
    trigger("acEditFind"); // no dialog: the page with the combo
    search->cbFindText()->setEditText(QStringLiteral("m"));
    trigger("acEditFindExtendedDown");

    const SearchResultModel &model = search->Results();
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), "3");
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), "xx m");
    EXPECT_EQ(model.data(model.index(2, 0)).toString(), "5");
    EXPECT_EQ(editor().anchorPosition(), 7);
    EXPECT_EQ(editor().caretPosition(), 8);
    EXPECT_EQ(search->stSearchResult()->model()->rowCount(), 3);
    EXPECT_EQ(search->cbFindText()->findText(QStringLiteral("m")), 0); // in the history

    // "Textanfang" makes every search start at the same place: one entry.
    search->dFind.Options |= froEntireScope;
    search->FindText = QStringLiteral("m");
    search->ExecuteSearch();
    EXPECT_EQ(model.rowCount(), 1);
}

// The combo feeds its line edit directly, so Enter has to be a real key
// press on the combo to show that it reaches the search.
TEST_F(SearchUi, EnterInTheExtendedSearchComboFillsTheList)
{
    window->SetExtendedSearch(true);
    setText("m\nm\nxx m\n");
    editor().setSelectionPositions(0, 0);
    search->cbFindText()->setEditText(QStringLiteral("m"));
    QTest::keyClick(search->cbFindText(), Qt::Key_Return);
    EXPECT_EQ(search->Results().rowCount(), 3);
}

// Switching the option off while "Suche" is in front brings "Mitteilungen"
// forward, not the next page.
TEST_F(SearchUi, SwitchingTheExtendedSearchOffWhileShownBringsTheMessagesForward)
{
    auto *pages = window->findChild<QTabWidget *>(QStringLiteral("pcMessages"));
    ASSERT_NE(pages, nullptr);
    QWidget *searchPage = window->Page(QStringLiteral("tsMessagesSearch"));
    window->SetExtendedSearch(true);
    EXPECT_TRUE(pages->isTabVisible(pages->indexOf(searchPage)));
    pages->setCurrentWidget(searchPage);
    window->SetExtendedSearch(false);
    EXPECT_FALSE(pages->isTabVisible(pages->indexOf(searchPage)));
    EXPECT_EQ(pages->currentWidget(), window->Page(QStringLiteral("tsMessagesOutput")));
}

TEST_F(SearchUi, DoubleClickJumpsToItsTabAndClampsAfterEdits)
{
    window->SetExtendedSearch(true);
    setText("one two one two one");
    TEditorTabSheet *owner = files->CurrentEditSheet();
    search->cbFindText()->setEditText(QStringLiteral("one"));
    trigger("acEditFindExtendedDown");
    ASSERT_EQ(search->Results().rowCount(), 3);

    files->NewFile();
    ASSERT_NE(files->CurrentEditSheet(), owner);
    search->JumpToResult(1);
    EXPECT_EQ(files->CurrentEditSheet(), owner);
    EXPECT_EQ(selected(), "one");
    EXPECT_EQ(editor().anchorPosition(), 8);

    setText("short"); // the list is older than the text now
    search->JumpToResult(2);
    EXPECT_LE(editor().caretPosition(), 5);
    EXPECT_LE(editor().anchorPosition(), 5);
    search->JumpToResult(99); // out of range: nothing
    search->JumpToResult(-1);

    // Closing the tab whose matches are listed empties the list.
    files->CloseActiveTab();
    EXPECT_EQ(search->Results().rowCount(), 0);
    EXPECT_EQ(search->LastExtendedSearchEditorTabSheet(), nullptr);
}

TEST_F(SearchUi, TickingAnOptionMakesTheNextButtonPressANewSearch)
{
    window->SetExtendedSearch(true);
    setText("Abc abc ABC");
    search->cbFindText()->setEditText(QStringLiteral("abc"));
    trigger("acEditFindExtendedDown");
    EXPECT_EQ(search->Results().rowCount(), 3);
    search->cbFindTextMatchCase()->click();
    EXPECT_TRUE(search->FindText.isEmpty());
    editor().setSelectionPositions(0, 0);
    trigger("acEditFindExtendedDown");
    EXPECT_EQ(search->Results().rowCount(), 1);
    EXPECT_EQ(editor().anchorPosition(), 4);

    trigger("acEditFindExtendedClear");
    EXPECT_EQ(search->Results().rowCount(), 0);
    EXPECT_TRUE(search->cbFindText()->currentText().isEmpty());
}

TEST_F(SearchUi, HistoryKeepsOneEntryPerTextWithoutRegardToCase)
{
    setText("Über über");
    answerDialog(QStringLiteral("Über"), QString(), 1);
    trigger("acEditFind");
    answerDialog(QStringLiteral("über"), QString(), 1);
    trigger("acEditFind");
    EXPECT_EQ(search->dFind.FindHistory().items(), QStringList{"über"});
}

TEST_F(SearchUi, GotoBoxRejectsNonNumbersAndClampsToTheLastLine)
{
    QByteArray lines;
    for (int i = 1; i <= 120; ++i)
        lines += "line\n";
    setText(lines.chopped(1));
    QLineEdit *edit = window->GotoEdit();
    const struct
    {
        const char *typed;
        const char *shown;
        int caretLine; // 0-based; -1: caret not moved
    } cases[] = {{"7", "7", 6}, {"0", "7", -1}, {"abc", "7", -1}, {"99999", "120", 119}};
    for (const auto &c : cases) {
        editor().setCaret(50, 2);
        edit->setText(QLatin1String(c.typed));
        search->GotoFromEdit();
        EXPECT_EQ(edit->text(), QLatin1String(c.shown)) << c.typed;
        EXPECT_EQ(editor().caretLine(), c.caretLine < 0 ? 50 : c.caretLine) << c.typed;
        if (c.caretLine >= 0) {
            EXPECT_EQ(editor().caretColumn(), 0) << c.typed;
        }
    }
    edit->setText(QStringLiteral("x"));
    search->GotoFromButton(); // not a number: line 1
    EXPECT_EQ(editor().caretLine(), 0);
}

TEST_F(SearchUi, GotoDialogStartsAtTheCaretLine)
{
    setText("a\nb\nc\nd");
    editor().setCaret(2, 1);
    QString offered;
    dialogs.on<TwZvMessage>([&](TwZvMessage &dlg) {
        offered = dlg.edParameter()->text();
        dlg.edParameter()->setText(QStringLiteral("2"));
        return int(mrOk);
    });
    trigger("acEditGoto");
    EXPECT_EQ(offered, "3");
    EXPECT_EQ(editor().caretLine(), 1);
}

// "\n" stands for the document's own line break: an LF file finds its breaks.
TEST_F(SearchUi, LineBreakMacroMatchesTheDocumentsOwnBreak)
{
    const QString path = dir.filePath("unix.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("a\nb\na\nb\n");
    file.close();
    files->LoadFile(path, false);
    answerDialog(QStringLiteral("a\\nb"), QStringLiteral("x"), TwZvSearchReplace::ResultReplaceAll,
                 [](TwZvSearchReplace &form) {
                     form.cbMacros->setChecked(true);
                     form.cbPrompt->setChecked(false);
                 });
    trigger("acEditReplace");
    EXPECT_EQ(textNow(), "x\nx\n");
}

// Enter types the document's own break, so "\n" finds a break typed a
// moment ago in a CR LF file.
TEST_F(SearchUi, EnterInACrLfDocumentTypesCrLfAndTheLineBreakMacroFindsIt)
{
    const QString path = dir.filePath("dos.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("ab\r\n");
    file.close();
    files->LoadFile(path, false);
    editor().setCaret(0, 1);
    QTest::keyClick(&editor(), Qt::Key_Return);
    EXPECT_EQ(textNow(), "a\r\nb\r\n");
    editor().setCaret(0, 0);
    answerDialog(QStringLiteral("a\\nb"), QStringLiteral("x"), TwZvSearchReplace::ResultReplaceAll,
                 [](TwZvSearchReplace &form) {
                     form.cbMacros->setChecked(true);
                     form.cbPrompt->setChecked(false);
                 });
    trigger("acEditReplace");
    EXPECT_EQ(textNow(), "x\r\n");
}

// The Format commands change the break Enter types, in the new tab too.
TEST_F(SearchUi, FormatCommandsSetTheBreakThatEnterTypes)
{
    struct Case { const char *action; QByteArray typed; };
    for (const Case &c : {Case{"acFormatUnix", "\n"}, Case{"acFormatMac", "\r"}, Case{"acFormatDos", "\r\n"}}) {
        trigger("acFileNew");
        trigger(c.action);
        QTest::keyClick(&editor(), Qt::Key_Return);
        EXPECT_EQ(textNow(), c.typed) << c.action;
    }
}

// "Ja" shows its replacement before the next question; the whole run stays
// one undo step. "Alles ersetzen" tells in the status bar how many it replaced.
TEST_F(SearchUi, PromptShowsEachReplacementAndReplaceAllCounts)
{
    setText("a a a");
    QList<QByteArray> seen;
    QList<int> replies = {mrYes, mrNo, mrYes};
    dialogs.on<TwZvMessage>([&](TwZvMessage &) {
        seen << textNow();
        return replies.isEmpty() ? int(mrCancel) : replies.takeFirst();
    });
    answerDialog(QStringLiteral("a"), QStringLiteral("bb"), TwZvSearchReplace::ResultReplaceAll,
                 [](TwZvSearchReplace &form) {
                     form.cbPrompt->setChecked(true);
                     form.rbTop->setChecked(true);
                 });
    trigger("acEditReplace");
    EXPECT_EQ(seen, (QList<QByteArray>{"a a a", "bb a a", "bb a a"}));
    EXPECT_EQ(textNow(), "bb a bb");
    undo();
    EXPECT_EQ(textNow(), "a a a");

    setText("x x x");
    answerDialog(QStringLiteral("x"), QStringLiteral("y"), TwZvSearchReplace::ResultReplaceAll,
                 [](TwZvSearchReplace &form) {
                     form.cbPrompt->setChecked(false);
                     form.rbTop->setChecked(true);
                 });
    trigger("acEditReplace");
    EXPECT_EQ(textNow(), "y y y");
    EXPECT_EQ(window->statusBar()->currentMessage(), QStringLiteral("3 Vorkommen ersetzt."));
}

// Replacing in a column block touches the block only: the same word beside
// the block on its rows stays, and a match reaching out of a row is no match.
TEST_F(SearchUi, ReplaceInAColumnBlockStaysInsideTheBlock)
{
    setText("ab ab ab\nab ab ab\nab ab ab\n");
    editor().SendScintilla(QsciScintillaBase::SCI_SETSELECTIONMODE, QsciScintillaBase::SC_SEL_RECTANGLE);
    editor().SendScintilla(QsciScintillaBase::SCI_SETRECTANGULARSELECTIONANCHOR, 2UL); // line 1, column 2
    editor().SendScintilla(QsciScintillaBase::SCI_SETRECTANGULARSELECTIONCARET, 15UL); // line 2, column 6
    answerDialog(QStringLiteral("ab"), QStringLiteral("X"), TwZvSearchReplace::ResultReplaceAll,
                 [](TwZvSearchReplace &form) {
                     form.cbPrompt->setChecked(false);
                     form.rbSelectedText->setChecked(true);
                     form.rbTop->setChecked(true);
                 });
    trigger("acEditReplace");
    EXPECT_EQ(textNow(), "ab X ab\nab X ab\nab ab ab\n");
    undo();
    EXPECT_EQ(textNow(), "ab ab ab\nab ab ab\nab ab ab\n");
}
