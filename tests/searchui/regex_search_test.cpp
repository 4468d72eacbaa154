/*
 * Runs the window's search commands on a real editor and checks the text, the selection and the
 * messages shown. A test sets the text, prepares the dialog with answerDialog and only then
 * triggers the command that opens it; the lambda sets the form's options. Questions and error
 * messages are gathered in asked, while answers holds the replies to the prompts in order. The
 * extended search test needs no dialog and works on the controls of the page instead.
 */
#include "searchui_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

// Regular expressions through the search and replace dialog and the
// extended search page.

TEST_F(SearchUi, RegexReplaceAllWithGroupsIsOneUndoStep)
{
    const QByteArray original = "name=Max\r\nort=Köln\r\nplz=50667\r\n";
    setText(original);
    // The replacement mixes both group notations, \2 and $1. The anchors work per line, and the
    // second group must stop before the CR, or it would land in front of the arrow.
    answerDialog(QStringLiteral("^(\\w+)=(.*)$"), QStringLiteral("\\2 ← $1"), 12, [](TwZvSearchReplace &form) {
        form.cbRegex->setChecked(true);
        form.cbPrompt->setChecked(false);
        form.rbTop->setChecked(true);
    });
    trigger("acEditReplace");
    EXPECT_EQ(textNow(), "Max ← name\r\nKöln ← ort\r\n50667 ← plz\r\n");
    EXPECT_TRUE(asked.isEmpty());
    // One undo has to bring back all three lines.
    undo();
    EXPECT_EQ(textNow(), original);
}

TEST_F(SearchUi, RegexReplaceWithPromptIsOneUndoStep)
{
    const QByteArray original = "a1 b22 c333";
    setText(original);
    // One reply per match: a1 becomes 1a, b22 stays, c333 becomes 333c.
    answers = {mrYes, mrNo, mrYes};
    answerDialog(QStringLiteral("([a-z])(\\d+)"), QStringLiteral("$2\\1"), 12,
                 [](TwZvSearchReplace &form) { form.cbRegex->setChecked(true); });
    trigger("acEditReplace");
    EXPECT_EQ(textNow(), "1a b22 333c");
    EXPECT_EQ(asked.size(), 3);
    undo();
    EXPECT_EQ(textNow(), original);
}

TEST_F(SearchUi, BadRegexSaysWhereAndChangesNothing)
{
    // The text equals the faulty pattern, so falling back to a plain search would show up as a
    // replacement.
    setText("a(b");
    answerDialog(QStringLiteral("a(b"), QStringLiteral("x"), 12,
                 [](TwZvSearchReplace &form) { form.cbRegex->setChecked(true); });
    trigger("acEditReplace");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.first().startsWith(QStringLiteral("Ungültiger regulärer Ausdruck.|")));
    // The missing parenthesis is noticed at the end of the three characters, which is position 4
    // counted from 1.
    EXPECT_TRUE(asked.first().contains(QStringLiteral("Position 4"))) << qPrintable(asked.first());
    EXPECT_EQ(textNow(), "a(b");

    // F3 with the same text says it again instead of "nicht gefunden".
    asked.clear();
    trigger("acEditFindAgain");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.first().startsWith(QStringLiteral("Ungültiger regulärer Ausdruck.|")));
}

TEST_F(SearchUi, RegexFindForwardAndBackwardFromTheCaret)
{
    setText("x1\nab12\ncd3\nx45");
    // Position 5 lies behind the letters of "ab12", so that line can no longer match and "cd3" at
    // 8 comes first.
    editor().setSelectionPositions(5, 5);
    answerDialog(QStringLiteral("^[a-z]+\\d+$"), QString(), 1,
                 [](TwZvSearchReplace &form) { form.cbRegex->setChecked(true); });
    trigger("acEditFind");
    EXPECT_EQ(selected(), "cd3");
    trigger("acEditFindAgain");
    EXPECT_EQ(selected(), "x45");
    trigger("acEditFindBackwards"); // the match ending at the caret first, as plain searches do
    EXPECT_EQ(selected(), "x45");
    // A backward search leaves the caret at the start of the match, so the next one goes on to
    // "cd3" instead of finding "x45" again.
    EXPECT_EQ(editor().caretPosition(), 12);
    trigger("acEditFindBackwards");
    EXPECT_EQ(selected(), "cd3");
    trigger("acEditFindBackwards");
    EXPECT_EQ(selected(), "ab12"); // the last match before the caret, not the first of the text
}

TEST_F(SearchUi, RegexBoxTurnsTheLineBreakMacroOff)
{
    // The text holds a backslash and an "n", not a break. The pattern escapes the backslash, and
    // the macro would spoil it by replacing the "\n" inside.
    setText("a\\nb");
    // Starts as true so that the check below fails if the dialog never opens.
    bool macrosEnabledWhileRegex = true;
    answerDialog(QStringLiteral("a\\\\nb"), QStringLiteral("x"), 12, [&](TwZvSearchReplace &form) {
        EXPECT_TRUE(form.cbMacros->isEnabled());
        // Ticked before the regex box on purpose: that box must clear a macro option already set,
        // not just disable it.
        form.cbMacros->setChecked(true);
        form.cbRegex->setChecked(true);
        macrosEnabledWhileRegex = form.cbMacros->isEnabled();
        EXPECT_FALSE(form.cbMacros->isChecked());
        form.cbPrompt->setChecked(false);
    });
    trigger("acEditReplace");
    EXPECT_FALSE(macrosEnabledWhileRegex);
    EXPECT_EQ(search->FindText, "a\\\\nb"); // not turned into a break
    EXPECT_EQ(textNow(), "x");
}

TEST_F(SearchUi, WholeWordWrapsTheExpressionInWordBoundaries)
{
    // "concat" stays because no word boundary precedes its "cat", while "cats" is replaced as a
    // whole, leaving no "s" behind.
    setText("cat concat cats cat");
    answerDialog(QStringLiteral("cats?"), QStringLiteral("dog"), 12, [](TwZvSearchReplace &form) {
        form.cbRegex->setChecked(true);
        form.cbWholeWord->setChecked(true);
        form.cbPrompt->setChecked(false);
        form.rbTop->setChecked(true);
    });
    trigger("acEditReplace");
    EXPECT_EQ(textNow(), "dog concat dog dog");
}

TEST_F(SearchUi, ExtendedSearchListsRegexMatches)
{
    window->SetExtendedSearch(true);
    setText("v1 = 3;\nx = v22;\nv = 4;\n");
    search->cbFindTextRegex()->click();
    search->cbFindText()->setEditText(QStringLiteral("v\\d+"));
    editor().setSelectionPositions(0, 0);
    trigger("acEditFindExtendedDown");
    // The lone "v" in the third line has no digit, so two rows remain.
    ASSERT_EQ(search->Results().rowCount(), 2);
    EXPECT_EQ(selected(), "v1");
    // With the text unchanged, a second press moves on to the next match.
    trigger("acEditFindExtendedDown");
    EXPECT_EQ(selected(), "v22");
}
