// The search and replace dialog as the commands fill it and read it back.

#include "searchui_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace zv;

TEST_F(SearchUi, FindDialogHidesTheReplaceRowAndOffersNoSelectionScopeWithoutSelection)
{
    setText("abc");
    // The expectations sit inside the handler, which would be skipped without a sound if the
    // dialog did not open. The flag turns that case into a failure.
    bool checked = false;
    dialogs.on<TwZvSearchReplace>([&](TwZvSearchReplace &form) {
        checked = true;
        EXPECT_EQ(form.windowTitle(), "Text Suchen");
        EXPECT_EQ(form.txHeadline->text(), "Geben Sie das gewünschte Suchmuster ein.");
        // isVisibleTo asks whether the widget would show once the form does, so the check does not
        // depend on the form being on screen.
        EXPECT_FALSE(form.cbReplaceText->isVisibleTo(&form));
        EXPECT_FALSE(form.btReplaceAll->isVisibleTo(&form));
        EXPECT_FALSE(form.cbPrompt->isVisibleTo(&form));
        EXPECT_FALSE(form.cbMacros->isVisibleTo(&form));
        EXPECT_FALSE(form.rbSelectedText->isEnabled());
        EXPECT_TRUE(form.rbWholeText->isChecked());
        EXPECT_TRUE(form.rbDown->isChecked());
        EXPECT_TRUE(form.rbCursor->isChecked());
        return 2;
    });
    trigger("acEditFind");
    EXPECT_TRUE(checked);

    // The find dialog is lower than the replace dialog by the hidden row.
    TwZvSearchReplace find(TZvFindReplaceType::frtFind);
    TwZvSearchReplace replace(TZvFindReplaceType::frtReplace);
    EXPECT_LT(find.sizeHint().height(), replace.sizeHint().height());
}

TEST_F(SearchUi, ReplaceDialogPreselectsTheSelectionAndTakesOverTheLastOptions)
{
    setText("abc abc");
    // Positions 0 to 3 cover the first "abc", which is what enables and preselects the selection
    // scope.
    editor().setSelectionPositions(0, 3);
    bool checked = false;
    dialogs.on<TwZvSearchReplace>([&](TwZvSearchReplace &form) {
        checked = true;
        EXPECT_EQ(form.windowTitle(), "Text ersetzen");
        EXPECT_EQ(form.txHeadline->text(), "Geben Sie das gewünschte Suchmuster und den Ersetzungstext ein.");
        EXPECT_TRUE(form.rbSelectedText->isEnabled());
        EXPECT_TRUE(form.rbSelectedText->isChecked());
        EXPECT_TRUE(form.cbMacros->isVisibleTo(&form));
        EXPECT_FALSE(form.cbMacros->isChecked());
        EXPECT_TRUE(form.cbPrompt->isChecked());
        EXPECT_TRUE(form.cbMatchCase->isChecked()); // from the find before
        return 2;
    });
    // The options must be set before the trigger, because the dialog takes its check boxes from
    // them when it opens.
    search->SearchOptions = ssoMatchCase | ssoPrompt;
    trigger("acEditReplace");
    EXPECT_TRUE(checked);
    EXPECT_EQ(textNow(), "abc abc");
}

TEST_F(SearchUi, LineBreakMacroSearchesForRealBreaksAndTheHistoryKeepsTheTypedText)
{
    trigger("acFormatDos"); // "\n" stands for the document's own break
    setText("a\r\nb a b");
    // The typed a\nb is a backslash and an n. With macros on it becomes a, CR, LF, b, which
    // matches the first four bytes of the text; the later "a b" has a blank between its letters
    // and stays. With the prompt off no question interrupts the replacement.
    answerDialog(QStringLiteral("a\\nb"), QStringLiteral("x"), 12, [](TwZvSearchReplace &form) {
        form.cbMacros->setChecked(true);
        form.cbPrompt->setChecked(false);
    });
    trigger("acEditReplace");
    EXPECT_EQ(textNow(), "x a b");
    EXPECT_EQ(search->dReplace.FindHistory().items(), QStringList{"a\\nb"});
    EXPECT_EQ(search->FindText, "a\r\nb");
}

TEST_F(SearchUi, CancelledDialogChangesNeitherTextsNorOptions)
{
    setText("abc");
    search->FindText = QStringLiteral("keep");
    answerDialog(QStringLiteral("other"), QString(), 2);
    trigger("acEditFind");
    EXPECT_EQ(search->FindText, "keep");
    EXPECT_TRUE(search->dFind.FindHistory().items().isEmpty());
    // The test sets no options itself, so ssoPrompt alone is the state from before the dialog.
    EXPECT_EQ(search->SearchOptions, TSearchOptions(ssoPrompt));
}
