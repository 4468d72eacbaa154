/*
 * Drives the regular expression search directly, then through the find, replace-all and
 * prompted-replace calls. The direct tests build a RegexPattern, check whether it is valid and
 * search a byte text in either direction; the match found is what expandReplacement needs to fill
 * in groups. The later tests pass the same syntax with ssoRegex set and compare the edited text or
 * the next match. The empty match recurs throughout: a search has to step past it or it would find
 * it again.
 */
#include "regex_pattern.h"
#include "replace_all.h"
#include "replace_prompt.h"
#include "search_core.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace zv;

struct Found
{
    // Byte offsets into the text, with end one past the last byte, so an umlaut in UTF-8 adds two
    // and an empty match has start equal to end.
    qint64 start;
    qint64 end;
};

struct Case
{
    const char *name;
    QByteArray text;
    QString pattern;
    bool matchCase;
    bool wholeWord;
    RegexText reads;
    std::vector<Found> expected; // every match from the start, each search going on after the last
};

std::vector<Found> allMatches(const RegexPattern &re, QByteArrayView text)
{
    std::vector<Found> found;
    qint64 from = 0;
    while (const auto m = re.findForward(text, from, text.size())) {
        found.push_back({m->start, m->end});
        // The next start comes from resumeAfter and not from the end of the match, because an
        // empty match ends where it starts and the loop would never finish.
        from = re.resumeAfter(text, *m, false);
    }
    return found;
}

// The literal is broken after \xDF because a hex escape takes in all hex digits that follow, and
// the e of the word is one.
const QByteArray kAnsiUmlauts = QByteArrayLiteral("Gr\xF6\xDF" "e \xC4rger \xE4rger"); // Größe Ärger ärger in 1252

TEST(RegexPattern, CasesOfTheEngine)
{
    // In the last row x* matches empty at 0, steps over both bytes of ä, takes the x at 2 to 3 and
    // matches empty once more at the end. In the CR LF row the caret matches at 0 and 4 but not at
    // 8, behind the final break.
    const Case cases[] = {
        {"caret at LF lines", "ab\nab\nab", QStringLiteral("^ab"), true, false, RegexText::Utf8, {{0, 2}, {3, 5}, {6, 8}}},
        {"caret at CR LF lines, never between CR and LF", "ab\r\nab\r\n", QStringLiteral("^"), true, false,
         RegexText::Utf8, {{0, 0}, {4, 4}}},
        {"caret at CR lines", "ab\rab", QStringLiteral("^ab"), true, false, RegexText::Utf8, {{0, 2}, {3, 5}}},
        {"dollar before CR LF", "x1\r\nx2\r\n", QStringLiteral("\\d$"), true, false, RegexText::Utf8, {{1, 2}, {5, 6}}},
        {"dollar before CR", "x1\rx2", QStringLiteral("\\d$"), true, false, RegexText::Utf8, {{1, 2}, {4, 5}}},
        {"dot never takes LF", "a\nb", QStringLiteral("a.b"), true, false, RegexText::Utf8, {}},
        {"dot never takes CR", "a\rb", QStringLiteral("a.b"), true, false, RegexText::Utf8, {}},
        {"dot takes an umlaut whole", "a\xC3\xA4" "b", QStringLiteral("a.b"), true, false, RegexText::Utf8, {{0, 4}}},
        {"a break is found by name", "a\r\nb", QStringLiteral("a\\r\\nb"), true, false, RegexText::Utf8, {{0, 4}}},
        {"whole words only", "cat concat cat_x cat", QStringLiteral("cat"), true, true, RegexText::Utf8,
         {{0, 3}, {17, 20}}},
        {"word boundary knows umlauts", "\xC3\xA4" "cat cat", QStringLiteral("cat"), true, true, RegexText::Utf8,
         {{6, 9}}},
        {"whole word around an alternation", "ab abc b", QStringLiteral("ab|b"), true, true, RegexText::Utf8,
         {{0, 2}, {7, 8}}},
        {"ignore case folds umlauts", "\xC3\x84rger \xC3\xA4rger", QStringLiteral("\u00e4rger"), false, false,
         RegexText::Utf8, {{0, 6}, {7, 13}}},
        {"match case keeps them apart", "\xC3\x84rger \xC3\xA4rger", QStringLiteral("\u00e4rger"), true, false,
         RegexText::Utf8, {{7, 13}}},
        {"invalid UTF-8 matches nothing and hides nothing", "a\xFF" "b a\xC3" "b ab", QStringLiteral("a.?b"), true,
         false, RegexText::Utf8, {{8, 10}}},
        {"invalid UTF-8 is no wall for literals", "\xFF\xFEzz\xC0", QStringLiteral("zz"), true, false,
         RegexText::Utf8, {{2, 4}}},
        {"ANSI reads umlauts as bytes", kAnsiUmlauts, QStringLiteral("\u00e4rger"), true, false, RegexText::Ansi1252,
         {{12, 17}}},
        {"ANSI ignores case of high bytes", kAnsiUmlauts, QStringLiteral("\u00e4rger"), false, false,
         RegexText::Ansi1252, {{6, 11}, {12, 17}}},
        {"ANSI letters are word characters", kAnsiUmlauts, QStringLiteral("\\w+"), true, false, RegexText::Ansi1252,
         {{0, 5}, {6, 11}, {12, 17}}},
        {"ANSI high letters in a class", kAnsiUmlauts, QStringLiteral("[\u00c4\u00e4]rger"), true, false,
         RegexText::Ansi1252, {{6, 11}, {12, 17}}},
        {"ANSI dot is one byte", "a\xE4" "b", QStringLiteral("^a.b$"), true, false, RegexText::Ansi1252, {{0, 3}}},
        {"empty matches advance by a character", "\xC3\xA4x", QStringLiteral("x*"), true, false, RegexText::Utf8,
         {{0, 0}, {2, 3}, {3, 3}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const RegexPattern re(c.pattern, c.matchCase, c.wholeWord, c.reads);
        // A failed assertion here ends the whole test, not just this case. The error text is read
        // only on failure, when there is an error to read.
        ASSERT_TRUE(re.isValid()) << qPrintable(re.error()->message);
        const std::vector<Found> found = allMatches(re, c.text);
        ASSERT_EQ(found.size(), c.expected.size());
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].start, c.expected[i].start) << "match " << i;
            EXPECT_EQ(found[i].end, c.expected[i].end) << "match " << i;
        }
    }
}

TEST(RegexPattern, BackwardSearchFindsTheLastMatchBeforeTheCaret)
{
    QByteArray text;
    for (int i = 0; i < 30000; ++i)
        text += "line " + QByteArray::number(i) + " of text\n";
    const RegexPattern re(QStringLiteral("^line 1\\d* "), true, false);
    const qint64 caret = text.indexOf("line 20000 ");
    const auto m = re.findBackward(text, 0, caret);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->start, text.indexOf("line 19999 "));
    EXPECT_EQ(m->end, m->start + 11);
    // The match must end before the caret, not just start before it.
    const auto inside = re.findBackward(text, 0, text.indexOf("line 1 ") + 3);
    EXPECT_FALSE(inside);
    // Far from the caret: the search reaches back through the whole text.
    const auto top = RegexPattern(QStringLiteral("^line 0 "), true, false).findBackward(text, 0, caret);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->start, 0);
    // Overlapping candidates: the greatest start wins.
    const RegexPattern aa(QStringLiteral("aa"), true, false);
    const QByteArray a3 = "aaa";
    const auto last = aa.findBackward(a3, 0, 3);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->start, 1);
}

TEST(RegexPattern, BadPatternSaysWhereInGerman)
{
    const struct
    {
        QString pattern;
        // Counted from 1 in characters, not bytes: "ä[x" has three characters, so the bracket
        // missing at its end is reported at 4, one past the last.
        qint64 position;
        const char *says;
    } cases[] = {
        {QStringLiteral("ab(cd"), 6, "schließende Klammer ) fehlt"},
        {QStringLiteral("ä[x"), 4, "eckige Klammer ] fehlt"},
        {QStringLiteral("*a"), 1, "Wiederholung"},
        {QStringLiteral("abc)"), 4, "ohne öffnende"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(c.pattern));
        const RegexPattern re(c.pattern, true, false);
        ASSERT_FALSE(re.isValid());
        EXPECT_EQ(re.error()->position, c.position);
        EXPECT_TRUE(re.error()->message.contains(QStringLiteral("Position %1").arg(c.position)))
            << qPrintable(re.error()->message);
        EXPECT_TRUE(re.error()->message.contains(QString::fromUtf8(c.says))) << qPrintable(re.error()->message);
        // Searching with an invalid pattern is allowed and finds nothing.
        EXPECT_FALSE(re.findForward("ab(cd", 0, 5));
    }
    // A character ANSI cannot hold makes the pattern unreadable for ANSI text only.
    EXPECT_TRUE(RegexPattern(QStringLiteral("a|\u20ac|\u4e2d"), true, false).isValid());
    EXPECT_FALSE(RegexPattern(QStringLiteral("a|\u4e2d"), true, false, RegexText::Ansi1252).isValid());
}

TEST(RegexPattern, ReplacementFillsInGroups)
{
    const QByteArray text = "name=value";
    const RegexPattern re(QStringLiteral("(\\w+)=(\\w+)(x)?"), true, false);
    const auto m = re.findForward(text, 0, text.size());
    ASSERT_TRUE(m);
    // \3 took no part in the match and \9 does not exist, so both give nothing. A doubled
    // backslash or dollar gives one literal character, and \t is no escape here, so the path keeps
    // its backslash.
    EXPECT_EQ(re.expandReplacement(text, *m, "\\2=\\1 [$0] \\3|\\9|\\\\1 $$2 C:\\temp"),
              QByteArray("value=name [name=value] ||\\1 $2 C:\\temp"));
}

TEST(RegexReplace, ReplaceAllWithGroupsIsOneEdit)
{
    const QByteArray text = "a=1\nb=2\nc=3\n";
    const SearchPattern pattern(QStringLiteral("^(\\w)=(\\d)$"), ssoRegex | ssoMatchCase);
    // The groups are filled in for each match separately, so one template gives 1:a, 2:b and 3:c,
    // and the three matches come back in a single edit.
    const ReplaceEdit edit = ReplaceAll(text, pattern, "\\2:\\1", EditorSelection::caretAt(0),
                                        ssoRegex | ssoMatchCase | ssoReplace | ssoReplaceAll);
    EXPECT_EQ(edit.count, 3);
    EXPECT_EQ(ApplyReplaceEdit(text, edit), QByteArray("1:a\n2:b\n3:c\n"));

    // Backwards from the end, the same three.
    const ReplaceEdit back = ReplaceAll(text, pattern, "$2$1", EditorSelection::caretAt(text.size()),
                                        ssoRegex | ssoMatchCase | ssoBackwards | ssoReplace | ssoReplaceAll);
    // The caret was put at the end because a backward pass covers what lies before it.
    EXPECT_EQ(ApplyReplaceEdit(text, back), QByteArray("1a\n2b\n3c\n"));

    // An empty pattern match at each line start inserts there once.
    const SearchPattern lineStart(QStringLiteral("^"), ssoRegex);
    // The matches are at 0, 4 and 8; offset 12, behind the last break, gets no prefix.
    const ReplaceEdit prefix = ReplaceAll(text, lineStart, "// ", EditorSelection::caretAt(0),
                                          ssoRegex | ssoReplace | ssoReplaceAll | ssoEntireScope);
    EXPECT_EQ(ApplyReplaceEdit(text, prefix), QByteArray("// a=1\n// b=2\n// c=3\n"));
}

TEST(RegexReplace, PromptedReplaceUsesEachMatchsGroups)
{
    const QByteArray text = "x1 x22 x333";
    ReplaceSession session(text, QStringLiteral("x(\\d+)"), QStringLiteral("<\\1>"), EditorSelection::caretAt(0),
                           ssoRegex | ssoReplace | ssoReplaceAll | ssoPrompt);
    session.answer(ReplaceYes);
    ASSERT_TRUE(session.pendingMatchInResult());
    EXPECT_EQ(session.pendingMatchInResult()->start, 4); // "<1> " grew the text by one
    session.answer(ReplaceNo);
    session.answer(ReplaceYes);
    EXPECT_TRUE(session.isFinished());
    EXPECT_EQ(ApplyReplaceEdit(text, session.edit()), QByteArray("<1> x22 <333>"));
}

TEST(RegexSearch, RepeatedFindGetsPastAnEmptyMatchAtTheCaret)
{
    const QByteArray text = "ab\ncd\nef";
    const SearchPattern pattern(QStringLiteral("^"), ssoRegex);
    const auto first = FindNext(text, pattern, EditorSelection::caretAt(1), ssoRegex);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->start, 3);
    // The selection is now the empty match at 3, and searching from its caret would return it
    // again. The search has to move on to the line start at 6, and backwards to the one at 0.
    const auto second = FindNext(text, pattern, SelectionOfMatch(*first, false), ssoRegex);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->start, 6);
    const auto back = FindNext(text, pattern, SelectionOfMatch(*first, true), ssoRegex | ssoBackwards);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->start, 0);
}

} // namespace
