/*
 * Covers text search and what is done with the matches: the scope a search runs in, the list of
 * results with lines and columns, the model that shows it, and the history of search terms.
 * Options and an EditorSelection settle where a search starts, which way it goes and where it must
 * stop; a match can be turned back into a selection to search on from. CollectSearchResults
 * gathers matches into a list, which the model then takes over. Match positions are byte offsets
 * into UTF-8 text, while columns count characters.
 */
#include "search_core.h"
#include "search_history.h"
#include "search_result_model.h"
#include "search_results.h"

#include <QColor>

#include <gtest/gtest.h>

namespace {

using namespace zv;

// Byte offset of the n-th (0-based) occurrence of `what` in the UTF-8 text.
qint64 nth(const QByteArray &text, const char *what, int n)
{
    // Begins at -1 so that the first round looks from 0. The occurrence asked for must exist,
    // since a failed search also gives -1 and the next round would start over.
    qint64 pos = -1;
    for (int i = 0; i <= n; ++i)
        pos = text.indexOf(what, pos + 1);
    return pos;
}

std::optional<SearchMatch> find(const QByteArray &text, const QString &pattern, const EditorSelection &sel,
                                TSearchOptions options)
{
    return FindNext(text, SearchPattern(pattern, options), sel, options);
}

// foo starts at 0, 6, 12, 18 and 24, and the text is 27 bytes long.
const QByteArray kFive = QByteArrayLiteral("foo 1 foo 2 foo 3 foo 4 foo");

TEST(SearchCore, ExtendedListFromTheCaretBeforeTheThirdOfFive)
{
    const EditorSelection caret = EditorSelection::caretAt(nth(kFive, "foo", 2) - 1);
    SearchResultList results;
    const auto first = CollectSearchResults(kFive, SearchPattern(QStringLiteral("foo"), {}), caret, {}, results);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->start, nth(kFive, "foo", 2)); // the third stays selected
    ASSERT_EQ(results.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(results.at(i).blockBegin, nth(kFive, "foo", 2 + i));
        EXPECT_EQ(results.selection(i).caret, results.at(i).blockEnd);
    }
}

TEST(SearchCore, ExtendedListWithEntireScopeOrSelectedOnlyHoldsOneEntry)
{
    const EditorSelection caret = EditorSelection::caretAt(nth(kFive, "foo", 3));
    SearchResultList results;
    CollectSearchResults(kFive, SearchPattern(QStringLiteral("foo"), {}), caret, ssoEntireScope, results);
    // The entire scope gives just the first match of the text, at 0, although the caret stands at
    // 18 and four more matches follow.
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results.at(0).blockBegin, 0);

    const EditorSelection selection{nth(kFive, "foo", 1), nth(kFive, "foo", 3) + 3, nth(kFive, "foo", 1)};
    CollectSearchResults(kFive, SearchPattern(QStringLiteral("foo"), {}), selection, ssoSelectedOnly, results);
    // The same list is filled again, so this also shows that the earlier entry is gone.
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results.at(0).blockBegin, nth(kFive, "foo", 1));
}

TEST(SearchCore, ScopeDirectionAndNoWrapAround)
{
    const qint64 second = nth(kFive, "foo", 1);
    const qint64 fourth = nth(kFive, "foo", 3);
    // Offset 7 lies inside the second foo, so neither direction may return it: forwards goes on to
    // 12, backwards to 0 because the second ends behind the caret.
    const EditorSelection midCaret = EditorSelection::caretAt(second + 1);
    const EditorSelection atEnd = EditorSelection::caretAt(kFive.size());
    const EditorSelection selection{second, fourth + 3, fourth + 3}; // caret at the selection's end

    struct Case
    {
        const char *name;
        EditorSelection sel;
        TSearchOptions options;
        qint64 expectedStart; // -1: not found
    };
    // Selected only sets the bounds, and the entire scope moves the start from the caret to the
    // edge of those bounds. That is why the caret at the selection's end finds nothing without it.
    // In the last row the selection 6 to 8 holds just "fo", too little for a match.
    const Case cases[] = {
        {"forward from the caret", midCaret, {}, nth(kFive, "foo", 2)},
        {"backward from the caret", midCaret, ssoBackwards, 0},
        {"forward does not wrap", atEnd, {}, -1},
        {"backward from the start does not wrap", EditorSelection::caretAt(0), ssoBackwards, -1},
        {"entire scope starts at the top", atEnd, ssoEntireScope, 0},
        {"entire scope backwards starts at the end", EditorSelection::caretAt(0), ssoEntireScope | ssoBackwards,
         nth(kFive, "foo", 4)},
        {"selected only from its start", selection, ssoSelectedOnly | ssoEntireScope, second},
        {"selected only backwards from its end", selection, ssoSelectedOnly | ssoBackwards | ssoEntireScope, fourth},
        {"selected only from a caret at its end", selection, ssoSelectedOnly, -1},
        {"selected only ignored without a selection", midCaret, ssoSelectedOnly, nth(kFive, "foo", 2)},
        {"a match must lie inside the selection", EditorSelection{second, second + 2, second},
         ssoSelectedOnly | ssoEntireScope, -1},
    };
    for (const Case &c : cases) {
        const auto m = find(kFive, QStringLiteral("foo"), c.sel, c.options);
        EXPECT_EQ(m ? m->start : -1, c.expectedStart) << c.name;
    }
}

TEST(SearchCore, BackwardMatchPutsTheCaretAtItsStartAndRepeats)
{
    EditorSelection sel = EditorSelection::caretAt(kFive.size());
    QList<qint64> starts;
    while (const auto m = find(kFive, QStringLiteral("foo"), sel, ssoBackwards)) {
        starts.append(m->start);
        // The caret goes to the start of the match; left at its end, the next backward search
        // would return the same match and the loop would not end.
        sel = SelectionOfMatch(*m, true);
        EXPECT_EQ(sel.caret, m->start);
    }
    EXPECT_EQ(starts, (QList<qint64>{nth(kFive, "foo", 4), nth(kFive, "foo", 3), nth(kFive, "foo", 2),
                                     nth(kFive, "foo", 1), 0}));
}

TEST(SearchCore, WholeWordAndCaseWithUmlauts)
{
    const QByteArray text = QStringLiteral("Grüber über überall _über über2 (ÜBER) Über").toUtf8();
    struct Case
    {
        const char16_t *pattern;
        TSearchOptions options;
        int expectedCount;
    };
    // Underscore and digits belong to words, brackets do not, so whole words leaves über, (ÜBER)
    // and Über out of seven. ber finds nothing because the ü before it counts as a letter.
    const Case cases[] = {
        {u"über", {}, 7},
        {u"über", ssoMatchCase, 5},
        {u"über", ssoWholeWord, 3},
        {u"über", ssoWholeWord | ssoMatchCase, 1},
        {u"ÜBER", ssoWholeWord, 3},
        {u"ber", ssoWholeWord, 0},
        {u"grÜber", {}, 1},
    };
    for (const Case &c : cases) {
        const SearchPattern pattern(QString::fromUtf16(c.pattern), c.options);
        int count = 0;
        qint64 from = 0;
        while (const auto m = pattern.findForward(text, from, text.size())) {
            ++count;
            from = m->end;
        }
        EXPECT_EQ(count, c.expectedCount) << QString::fromUtf16(c.pattern).toStdString() << " " << int(c.options);
        // Backwards finds the same number.
        int back = 0;
        qint64 to = text.size();
        while (const auto m = pattern.findBackward(text, 0, to)) {
            ++back;
            to = m->start;
        }
        EXPECT_EQ(back, c.expectedCount) << QString::fromUtf16(c.pattern).toStdString();
    }
}

TEST(SearchCore, CaseFoldingAcrossByteLengths)
{
    // U+212A KELVIN SIGN folds to "k": a three-byte character matches one byte.
    const QByteArray text = QStringLiteral("x\u212Ay Ky").toUtf8();
    const SearchPattern pattern(QStringLiteral("ky"), {});
    const auto first = pattern.findForward(text, 0, text.size());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->start, 1);
    // 1 + 3 + 1: the end has to come from the text, as the pattern's own two bytes would give 3.
    EXPECT_EQ(first->end, 5);
    const auto second = pattern.findForward(text, first->end, text.size());
    ASSERT_TRUE(second);
    EXPECT_EQ(text.mid(second->start, second->end - second->start), QByteArray("Ky"));
}

TEST(SearchCore, EmptyPatternFindsNothing)
{
    EXPECT_FALSE(find(kFive, QString(), EditorSelection(), {}));
    EXPECT_FALSE(find(QByteArray(), QStringLiteral("a"), EditorSelection(), ssoBackwards));
}

TEST(SearchResults, LinesColumnsAndPooledLineTexts)
{
    // Lines end with CR LF, a lone CR and LF; "é" takes two bytes.
    const QByteArray text = QStringLiteral("ab\r\néé foo foo\rfoo\n\tq foo").toUtf8();
    SearchResultList results;
    CollectSearchResults(text, SearchPattern(QStringLiteral("foo"), {}), EditorSelection(), {}, results);
    ASSERT_EQ(results.size(), 4);
    // Line and column of the caret, which stands behind each match.
    const std::array<std::pair<int, int>, 4> lineColumn = {{{1, 7}, {1, 11}, {2, 4}, {3, 7}}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(results.at(i).line, lineColumn[i].first) << i;
        EXPECT_EQ(results.at(i).column, lineColumn[i].second) << i;
    }
    EXPECT_EQ(results.lineText(0), QStringLiteral("éé foo foo"));
    EXPECT_EQ(results.at(0).textOffset, results.at(1).textOffset); // one line stored once
    EXPECT_EQ(results.lineText(2), QStringLiteral("foo"));
    EXPECT_EQ(results.lineText(3), QStringLiteral("\tq foo"));

    // The same matches backwards, in descending order.
    CollectSearchResults(text, SearchPattern(QStringLiteral("foo"), {}), EditorSelection::caretAt(text.size()),
                         ssoBackwards, results);
    ASSERT_EQ(results.size(), 4);
    EXPECT_EQ(results.at(0).line, 3);
    EXPECT_EQ(results.at(3).line, 1);
    // Backwards the caret stands before the match, after three characters, so the column is 4 and
    // not 7.
    EXPECT_EQ(results.at(3).column, 4);
    EXPECT_EQ(results.selection(0).caret, results.at(0).blockBegin);

    // The match lies at 24 to 27, so in a text of 5 bytes all three positions end up at 5.
    const EditorSelection clamped = results.clampedSelection(0, 5);
    EXPECT_EQ(clamped, (EditorSelection{5, 5, 5}));

    // A match across a line break belongs to its caret's line.
    CollectSearchResults(text, SearchPattern(QStringLiteral("foo\r"), {}), EditorSelection(), {}, results);
    ASSERT_EQ(results.size(), 1);
    // Only the foo before the lone CR matches; the caret behind the CR is already on the next
    // line, at column 1, and that line's text is stored.
    EXPECT_EQ(results.at(0).line, 2);
    EXPECT_EQ(results.at(0).column, 1);
    EXPECT_EQ(results.lineText(0), QStringLiteral("foo"));
}

TEST(SearchResults, LongLinesAreShownAroundTheMatch)
{
    // One long line of "é" (two bytes each) with a match far inside it.
    const QByteArray text = QString(6000, QChar(0x00E9)).toUtf8() + "foo" + QString(6000, QChar(0x00E9)).toUtf8()
        + "\nshort foo";
    SearchResultList results;
    CollectSearchResults(text, SearchPattern(QStringLiteral("foo"), {}), EditorSelection(), {}, results);
    ASSERT_EQ(results.size(), 2);
    EXPECT_EQ(results.lineText(0).size(), 12003);
    const QString shown = results.shownText(0);
    EXPECT_TRUE(shown.startsWith(QChar(0x2026)));
    EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
    EXPECT_TRUE(shown.contains(QStringLiteral("\u00E9foo\u00E9")));
    EXPECT_LT(shown.size(), 1100);
    // Cutting between the two bytes of an é would decode to this character.
    EXPECT_FALSE(shown.contains(QChar(QChar::ReplacementCharacter)));
    EXPECT_EQ(results.shownText(1), QStringLiteral("short foo"));
    // Counted in the whole line, 6003 characters before the caret plus 1, not in the shortened
    // text.
    EXPECT_EQ(results.at(0).column, 6004);
}

TEST(SearchResults, ModelShowsLineNumbersAndControlCharactersAsDots)
{
    const QByteArray text = QByteArrayLiteral("x\n\tfoo\x01");
    SearchResultList results;
    CollectSearchResults(text, SearchPattern(QStringLiteral("foo"), {}), EditorSelection(), {}, results);
    SearchResultModel model;
    model.setResults(std::move(results));
    ASSERT_EQ(model.rowCount(), 1);
    ASSERT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Zeile"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Inhalt"));
    // The list counts lines from 0, the model shows them from 1.
    EXPECT_EQ(model.index(0, 0).data().toInt(), 2);
    EXPECT_EQ(model.index(0, 1).data().toString(), QStringLiteral("\u00B7foo\u00B7"));
    EXPECT_EQ(model.index(0, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(240, 240, 240));
    model.clear();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST(SearchHistory, MostRecentFirstWithoutCaseDuplicates)
{
    SearchHistory history;
    history.add(QStringLiteral("alpha"));
    history.add(QStringLiteral("Über"));
    history.add(QString());
    history.add(QStringLiteral("über"));
    // The empty term is dropped, and a term differing only in case replaces the older one, with
    // its new spelling at the front.
    EXPECT_EQ(history.items(), (QStringList{QStringLiteral("über"), QStringLiteral("alpha")}));
    history.add(QStringLiteral("ALPHA"));
    EXPECT_EQ(history.items(), (QStringList{QStringLiteral("ALPHA"), QStringLiteral("über")}));
}

// A column block is searched piece by piece: nothing beside the block and
// nothing that runs from one row's piece across the line break into the next.
TEST(SearchCore, ColumnBlockIsSearchedRowByRow)
{
    const QByteArray text = "ab ab ab\nab ab ab\nab ab ab\n"; // rows start at 0, 9, 18
    // The bounds run from 2 to 24, but each row's piece is four bytes and holds just its middle
    // ab; the one at 6 starts where the piece ends.
    EditorSelection block{2, 24, 24, {{2, 6}, {11, 15}, {20, 24}}};
    const auto starts = [&](TSearchOptions options, const QString &pattern) {
        QList<qint64> found;
        SearchScope scope = SearchScopeFor(text.size(), block, options);
        while (const auto m = FindInScope(text, SearchPattern(pattern, options), scope)) {
            found << m->start;
            // Moves on past the match on the side the search is heading for; otherwise it would be
            // found again.
            scope.from = options.testFlag(ssoBackwards) ? m->start : m->end;
        }
        return found;
    };
    const TSearchOptions inBlock = ssoSelectedOnly | ssoEntireScope;
    EXPECT_EQ(starts(inBlock, QStringLiteral("ab")), (QList<qint64>{3, 12, 21}));
    EXPECT_EQ(starts(inBlock | ssoBackwards, QStringLiteral("ab")), (QList<qint64>{21, 12, 3}));
    // The breaks at 8 and 17 lie between the pieces, so the block gives nothing while the whole
    // text gives two matches.
    EXPECT_TRUE(starts(inBlock, QStringLiteral("b\na")).isEmpty());
    EXPECT_EQ(starts(ssoEntireScope, QStringLiteral("b\na")).size(), 2);
    // From the caret: the caret at the block's last corner leaves nothing forwards.
    EXPECT_TRUE(starts(ssoSelectedOnly, QStringLiteral("ab")).isEmpty());
    // Without "selected only" the block does not matter.
    EXPECT_EQ(starts(ssoEntireScope, QStringLiteral("ab")).size(), 9);
    // A block of width zero holds nothing.
    block.columnRows = {{2, 2}, {11, 11}};
    EXPECT_TRUE(starts(inBlock, QStringLiteral("ab")).isEmpty());
}

} // namespace
