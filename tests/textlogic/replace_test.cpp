/*
 * Checks text replacement in its two forms: ReplaceAll, which works in one call, and
 * ReplaceSession, which can ask about a match and wait for an answer. Both produce a ReplaceEdit,
 * and ApplyReplaceEdit builds the new text from it and the source, so results are compared as
 * whole strings. In a session the pending match has two positions, one in the source and one in
 * the text as replaced so far, and an answer moves the session on.
 */
#include "replace_all.h"
#include "replace_prompt.h"

#include <gtest/gtest.h>

namespace {

using namespace zv;

QByteArray replaceAll(const QByteArray &text, const char *find, const char *by, const EditorSelection &sel,
                      TSearchOptions options, qint64 *count = nullptr)
{
    const ReplaceEdit edit =
        ReplaceAll(text, SearchPattern(QString::fromUtf8(find), options), QByteArrayView(by), sel, options);
    if (count)
        *count = edit.count;
    return ApplyReplaceEdit(text, edit);
}

TEST(ReplaceAll, ScopesAndDirections)
{
    // foo starts at 0, 6, 12, 18 and 24, so a caret at 12 leaves three matches ahead and two
    // behind.
    const QByteArray five = "foo 1 foo 2 foo 3 foo 4 foo";
    const qint64 third = five.indexOf("foo 3");
    // Covers 6 to 21, the second to the fourth foo, with the caret at its start.
    const EditorSelection selection{five.indexOf("foo 2"), five.indexOf("foo 4") + 3, five.indexOf("foo 2")};
    struct Case
    {
        const char *name;
        EditorSelection sel;
        TSearchOptions options;
        const char *expected;
        qint64 count;
    };
    const Case cases[] = {
        {"from the caret", EditorSelection::caretAt(third), {}, "foo 1 foo 2 Xx 3 Xx 4 Xx", 3},
        {"entire scope", EditorSelection::caretAt(third), ssoEntireScope, "Xx 1 Xx 2 Xx 3 Xx 4 Xx", 5},
        {"backwards from the caret", EditorSelection::caretAt(third), ssoBackwards, "Xx 1 Xx 2 foo 3 foo 4 foo", 2},
        {"selected only", selection, ssoSelectedOnly | ssoEntireScope, "foo 1 Xx 2 Xx 3 Xx 4 foo", 3},
        {"nothing found", EditorSelection::caretAt(five.size()), {}, "foo 1 foo 2 foo 3 foo 4 foo", 0},
    };
    for (const Case &c : cases) {
        // Starts at -1 so that a count never written cannot pass for the 0 of the row without a
        // match.
        qint64 count = -1;
        EXPECT_EQ(replaceAll(five, "foo", "Xx", c.sel, c.options, &count), QByteArray(c.expected)) << c.name;
        EXPECT_EQ(count, c.count) << c.name;
    }
}

TEST(ReplaceAll, OnePassEditCoversFirstToLastMatch)
{
    const QByteArray text = "head über mid ÜBER tail";
    const ReplaceEdit edit = ReplaceAll(text, SearchPattern(QStringLiteral("über"), {}), "ä", EditorSelection(), {});
    EXPECT_EQ(edit.count, 2);
    EXPECT_EQ(edit.from, text.indexOf("über"));
    EXPECT_EQ(edit.to, text.indexOf(" tail"));
    EXPECT_EQ(edit.text, QByteArray("ä mid ä"));
    // The edit replaces 5 to 20, and its text takes 9 bytes because ä takes two, which puts the
    // caret at 14.
    EXPECT_EQ(edit.caretAfter, edit.from + edit.text.size());
    EXPECT_EQ(ApplyReplaceEdit(text, edit), QByteArray("head ä mid ä tail"));
}

TEST(ReplaceAll, SelfOverlappingPatternDependsOnDirection)
{
    const QByteArray text = "aaaaa";
    // Matches do not overlap: forwards they are 0 to 2 and 2 to 4 and the last a is left,
    // backwards 3 to 5 and 1 to 3 and the first is left.
    EXPECT_EQ(replaceAll(text, "aa", "X", EditorSelection(), {}), QByteArray("XXa"));
    EXPECT_EQ(replaceAll(text, "aa", "X", EditorSelection::caretAt(5), ssoBackwards), QByteArray("aXX"));
}

TEST(ReplaceAll, ReplacementContainingThePatternDoesNotLoop)
{
    qint64 count = 0;
    EXPECT_EQ(replaceAll("a a", "a", "aa", EditorSelection(), {}, &count), QByteArray("aa aa"));
    EXPECT_EQ(count, 2);
}

// Runs a prompted session with the given answers (one per question).
struct PromptRun
{
    QByteArray result;
    qint64 count = 0;
    // Answers used up, which is fewer than the matches when an answer ends the asking.
    int questions = 0;
    EditorSelection after;
};

PromptRun runPrompt(const QByteArray &text, TSearchOptions options, const QList<int> &answers,
                    const EditorSelection &start = EditorSelection())
{
    ReplaceSession session(text, QStringLiteral("foo"), QStringLiteral("Xx"), start, options);
    PromptRun run;
    while (!session.isFinished()) {
        // Running out of answers leaves the session unfinished, and the edit holds what was
        // replaced until then. The backward row relies on this: three answers for four matches.
        if (run.questions >= answers.size())
            break;
        const SearchMatch inResult = *session.pendingMatchInResult();
        const SearchMatch original = *session.pendingMatch();
        // The pending match is not replaced yet, so earlier replacements may shift it but not
        // change its length.
        EXPECT_EQ(inResult.end - inResult.start, original.end - original.start);
        session.answer(answers.at(run.questions++));
    }
    run.result = ApplyReplaceEdit(text, session.edit());
    run.count = session.replacedCount();
    run.after = session.selectionAfter(start);
    return run;
}

TEST(ReplacePrompt, AnswersDecideEachMatch)
{
    const QByteArray text = "foo foo foo foo";
    const TSearchOptions all = ssoReplace | ssoReplaceAll | ssoPrompt;
    struct Case
    {
        const char *name;
        TSearchOptions options;
        // 6 is yes, 7 no, 2 cancel and 14 yes to all, so {7, 14} skips the first match and
        // replaces the other three after two questions.
        QList<int> answers;
        const char *expected;
        int questions;
    };
    const Case cases[] = {
        {"yes, no, yes, no", all, {6, 7, 6, 7}, "Xx foo Xx foo", 4},
        {"cancel keeps what was replaced", all, {6, 2}, "Xx foo foo foo", 2},
        {"yes to all stops asking", all, {7, 14}, "foo Xx Xx Xx", 2},
        {"an unknown answer stops", all, {6, 1}, "Xx foo foo foo", 2},
        {"single replace asks once", ssoReplace | ssoPrompt, {6}, "Xx foo foo foo", 1},
        {"single replace skipped", ssoReplace | ssoPrompt, {7}, "foo foo foo foo", 1},
        {"yes to all in a single replace goes on", ssoReplace | ssoPrompt, {14}, "Xx Xx Xx Xx", 1},
        {"without prompt: all", ssoReplace | ssoReplaceAll, {}, "Xx Xx Xx Xx", 0},
        {"without prompt: one", TSearchOptions(ssoReplace), {}, "Xx foo foo foo", 0},
        {"backwards from the end", all | ssoBackwards | ssoEntireScope, {6, 7, 6}, "foo Xx foo Xx", 3},
    };
    for (const Case &c : cases) {
        const PromptRun run = runPrompt(text, c.options, c.answers);
        EXPECT_EQ(run.result, QByteArray(c.expected)) << c.name;
        EXPECT_EQ(run.questions, c.questions) << c.name;
        // The source holds no Xx, so each one in the expected text is one replacement.
        EXPECT_EQ(run.count, QByteArray(c.expected).count("Xx")) << c.name;
    }
}

TEST(ReplacePrompt, PendingMatchFollowsEarlierReplacementsAndCaretMovesOn)
{
    const QByteArray text = "foo foo foo";
    ReplaceSession session(text, QStringLiteral("foo"), QStringLiteral("longer"), EditorSelection(),
                           ssoReplace | ssoReplaceAll | ssoPrompt);
    session.answer(ReplaceYes);
    ASSERT_TRUE(session.pendingMatch());
    EXPECT_EQ(session.pendingMatch()->start, 4);
    EXPECT_EQ(session.pendingMatchInResult()->start, 7); // "longer " is three bytes longer than "foo "
    session.answer(ReplaceNo);
    EXPECT_EQ(session.selectionAfter(EditorSelection()).caret, 10); // behind the skipped match
    session.answer(ReplaceYes);
    EXPECT_TRUE(session.isFinished());
    const QByteArray result = ApplyReplaceEdit(text, session.edit());
    EXPECT_EQ(result, QByteArray("longer foo longer"));
    // The last replacement ends the text, so the caret stands at 17.
    EXPECT_EQ(session.selectionAfter(EditorSelection()).caret, result.size());
}

TEST(ReplacePrompt, NothingFound)
{
    ReplaceSession session("abc", QStringLiteral("foo"), QStringLiteral("x"), EditorSelection::caretAt(1),
                           ssoReplace | ssoPrompt);
    // Without a match the session is finished before any answer, and the caret passed in comes
    // back.
    EXPECT_TRUE(session.isFinished());
    EXPECT_FALSE(session.foundAny());
    EXPECT_EQ(session.edit().count, 0);
    EXPECT_EQ(session.selectionAfter(EditorSelection::caretAt(1)).caret, 1);
}

} // namespace
