/*
 * Runs the comparison engine on integer and UTF-16 sequences and checks the records, counters and
 * run state it leaves behind. Fixed examples spell out the exact records, while random inputs are
 * checked against rules that hold for any result and against a separately computed longest common
 * subsequence. The remaining tests cover clearing, cancelling from another thread, reuse after a
 * cancelled run and large inputs that share nothing. Records come in input order, and the helpers
 * here rely on that when they walk both inputs in step.
 */
#include "Diff.h"

#include <gtest/gtest.h>

#include <QThread>

#include <random>
#include <string>
#include <vector>

namespace {

// Widens letter by letter, 'a' becoming 97, so one example string can feed both the integer and
// the character form.
std::vector<qint32> ints(const std::string &letters)
{
    return std::vector<qint32>(letters.begin(), letters.end());
}

// An expected record. An added or deleted element exists in one input only: the other side then
// has element 0 and the index of the last element already passed there, or -1 if there was none.
struct Rec {
    TChangeKind kind;
    int i1, i2;
    char e1, e2;
};

bool operator==(const Rec &r, const TCompareRec &c)
{
    return r.kind == c.Kind && r.i1 == c.oldIndex1 && r.i2 == c.oldIndex2 && r.e1 == c.int1
           && r.e2 == c.int2;
}

std::string show(const TDiff &diff)
{
    // Indexed by the record's kind, so the order here has to follow the values of TChangeKind.
    static const char *names[] = {"None", "Add", "Delete", "Modify"};
    std::string s;
    for (const TCompareRec &c : diff.CompareList()) {
        // An absent element is 0 and is printed as the digit '0', which keeps NUL characters out
        // of the failure message. A changed letter reads like "Modify(1,1,bx)".
        s += std::string(names[c.Kind]) + "(" + std::to_string(c.oldIndex1) + ","
             + std::to_string(c.oldIndex2) + "," + (c.int1 ? char(c.int1) : '0')
             + (c.int2 ? char(c.int2) : '0') + ") ";
    }
    return s;
}

struct Example {
    const char *name;
    std::string a, b;
    std::vector<Rec> records;
    // Given in the order matches, adds, deletes, modifies.
    TDiffStats stats;
};

class DiffExamples : public ::testing::TestWithParam<Example> {};

TEST_P(DiffExamples, GiveTheExpectedRecordsInBothForms)
{
    const Example &ex = GetParam();
    const std::vector<qint32> a = ints(ex.a), b = ints(ex.b);
    const std::u16string ca(ex.a.begin(), ex.a.end()), cb(ex.b.begin(), ex.b.end());

    TDiff intDiff;
    ASSERT_TRUE(intDiff.Execute(a.data(), b.data(), int(a.size()), int(b.size())));
    TDiff chrDiff;
    ASSERT_TRUE(chrDiff.Execute(ca.data(), cb.data(), int(ca.size()), int(cb.size())));

    for (const TDiff *diff : {&intDiff, &chrDiff}) {
        // Fatal, because the loop below indexes the expected records by the engine's count.
        ASSERT_EQ(diff->Count(), int(ex.records.size())) << show(*diff);
        for (int r = 0; r < diff->Count(); ++r)
            EXPECT_TRUE(ex.records[size_t(r)] == diff->Compares(r)) << "record " << r << ": " << show(*diff);
        EXPECT_EQ(diff->DiffStats().matches, ex.stats.matches);
        EXPECT_EQ(diff->DiffStats().adds, ex.stats.adds);
        EXPECT_EQ(diff->DiffStats().deletes, ex.stats.deletes);
        EXPECT_EQ(diff->DiffStats().modifies, ex.stats.modifies);
    }
}

// In "ab" against "ba" a match lies between the deletion and the addition, so they stay two
// records; in "abd" against "axd" they meet and become one modification. The names at the front
// become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Engine, DiffExamples,
    ::testing::Values(
        Example{"BothEmpty", "", "", {}, {0, 0, 0, 0}},
        Example{"Identical", "abc", "abc",
                {{ckNone, 0, 0, 'a', 'a'}, {ckNone, 1, 1, 'b', 'b'}, {ckNone, 2, 2, 'c', 'c'}},
                {3, 0, 0, 0}},
        Example{"FirstEmpty", "", "xyz",
                {{ckAdd, -1, 0, 0, 'x'}, {ckAdd, -1, 1, 0, 'y'}, {ckAdd, -1, 2, 0, 'z'}},
                {0, 3, 0, 0}},
        Example{"SecondEmpty", "xy", "", {{ckDelete, 0, -1, 'x', 0}, {ckDelete, 1, -1, 'y', 0}},
                {0, 0, 2, 0}},
        Example{"AddInFront", "b", "ab", {{ckAdd, -1, 0, 0, 'a'}, {ckNone, 0, 1, 'b', 'b'}},
                {1, 1, 0, 0}},
        Example{"OneModified", "abd", "axd",
                {{ckNone, 0, 0, 'a', 'a'}, {ckModify, 1, 1, 'b', 'x'}, {ckNone, 2, 2, 'd', 'd'}},
                {2, 0, 0, 1}},
        Example{"TwoByThree", "aXYb", "aPQRb",
                {{ckNone, 0, 0, 'a', 'a'},
                 {ckModify, 1, 1, 'X', 'P'},
                 {ckModify, 2, 2, 'Y', 'Q'},
                 {ckAdd, 2, 3, 0, 'R'},
                 {ckNone, 3, 4, 'b', 'b'}},
                {2, 1, 0, 2}},
        Example{"SwapKeepsDeleteAndAddApart", "ab", "ba",
                {{ckDelete, 0, -1, 'a', 0}, {ckNone, 1, 0, 'b', 'b'}, {ckAdd, 1, 1, 0, 'a'}},
                {1, 1, 1, 0}},
        Example{"FiveEdits", "abeabba", "ebabae",
                {{ckDelete, 0, -1, 'a', 0},
                 {ckDelete, 1, -1, 'b', 0},
                 {ckNone, 2, 0, 'e', 'e'},
                 {ckDelete, 3, 0, 'a', 0},
                 {ckNone, 4, 1, 'b', 'b'},
                 {ckAdd, 4, 2, 0, 'a'},
                 {ckNone, 5, 3, 'b', 'b'},
                 {ckNone, 6, 4, 'a', 'a'},
                 {ckAdd, 6, 5, 0, 'e'}},
                {4, 2, 3, 0}},
        // Surplus deletions after a fold name the second input's element of
        // the modification before them, so oldIndex2 never goes back.
        Example{"FoldKeepsIndexesAscending", "aXYZb", "aPb",
                {{ckNone, 0, 0, 'a', 'a'},
                 {ckModify, 1, 1, 'X', 'P'},
                 {ckDelete, 2, 1, 'Y', 0},
                 {ckDelete, 3, 1, 'Z', 0},
                 {ckNone, 4, 2, 'b', 'b'}},
                {2, 0, 2, 1}},
        Example{"FoldOfAdditions", "aPb", "aXYZb",
                {{ckNone, 0, 0, 'a', 'a'},
                 {ckModify, 1, 1, 'P', 'X'},
                 {ckAdd, 1, 2, 0, 'Y'},
                 {ckAdd, 1, 3, 0, 'Z'},
                 {ckNone, 2, 4, 'b', 'b'}},
                {2, 2, 0, 1}}),
    [](const ::testing::TestParamInfo<Example> &info) { return std::string(info.param.name); });

// Plain table method, independent of the engine: t[i][j] is the longest common subsequence of the
// first i elements of a and the first j of b. Row and column 0 stay 0, which covers empty inputs.
// Time and memory grow with the product of the lengths, so this suits only short inputs.
int lcsLength(const std::vector<qint32> &a, const std::vector<qint32> &b)
{
    std::vector<std::vector<int>> t(a.size() + 1, std::vector<int>(b.size() + 1, 0));
    for (size_t i = 1; i <= a.size(); ++i)
        for (size_t j = 1; j <= b.size(); ++j)
            t[i][j] = a[i - 1] == b[j - 1] ? t[i - 1][j - 1] + 1 : std::max(t[i - 1][j], t[i][j - 1]);
    return t[a.size()][b.size()];
}

// Everything a caller relies on, checked against the inputs and a plain LCS.
void expectSoundResult(const TDiff &diff, const std::vector<qint32> &a, const std::vector<qint32> &b)
{
    const TDiffStats s = diff.DiffStats();
    const int lcs = lcsLength(a, b);
    ASSERT_EQ(s.matches, lcs);
    // A modification stands for one deletion plus one addition and so counts twice. For "aXYZb"
    // against "aPb" the common length is 2: 0 + 2 + 2 * 1 equals 5 + 3 - 2 * 2. A larger left side
    // would mean the result is not minimal.
    ASSERT_EQ(s.adds + s.deletes + 2 * s.modifies, int(a.size() + b.size()) - 2 * lcs);
    ASSERT_EQ(s.matches + s.adds + s.deletes + s.modifies, diff.Count());

    int next1 = 0, next2 = 0; // next element of each input not yet shown
    TChangeKind previous = ckNone;
    for (const TCompareRec &c : diff.CompareList()) {
        const bool has1 = c.Kind != ckAdd, has2 = c.Kind != ckDelete;
        if (has1) {
            ASSERT_EQ(c.oldIndex1, next1++);
            ASSERT_EQ(c.int1, a[size_t(c.oldIndex1)]);
        } else {
            // The side without an element repeats the index shown last, which is -1 as long as
            // nothing of that input has been shown.
            ASSERT_EQ(c.oldIndex1, next1 - 1);
            ASSERT_EQ(c.int1, 0);
        }
        if (has2) {
            ASSERT_EQ(c.oldIndex2, next2++);
            ASSERT_EQ(c.int2, b[size_t(c.oldIndex2)]);
        } else {
            ASSERT_EQ(c.oldIndex2, next2 - 1);
            ASSERT_EQ(c.int2, 0);
        }
        if (c.Kind == ckNone) {
            ASSERT_EQ(c.int1, c.int2);
        }
        // Within a block the pairs come first and the surplus follows, so a modification may not
        // come after a lone addition or deletion.
        if (c.Kind == ckModify) {
            ASSERT_TRUE(previous == ckNone || previous == ckModify) << "modification after a surplus";
        }
        // Neighbouring deletions and additions must have been folded into modifications; only a
        // match may separate them.
        ASSERT_FALSE((previous == ckDelete && c.Kind == ckAdd) || (previous == ckAdd && c.Kind == ckDelete))
            << "deletion and addition left unfolded";
        previous = c.Kind;
    }
    // Both inputs must have been used up, otherwise trailing elements would be missing from the
    // result.
    ASSERT_EQ(next1, int(a.size()));
    ASSERT_EQ(next2, int(b.size()));
}

TEST(DiffProperty, MinimalAndOrderedOnRandomInputs)
{
    // The fixed seed makes a failing round repeatable.
    std::mt19937 rng(20261215);
    for (int round = 0; round < 4000; ++round) {
        // Between 2 and 6 different letters: so few that many alignments tie, which is where a
        // search can go wrong.
        const int alphabet = 2 + int(rng() % 5);
        auto randomSeq = [&](int maxLen) {
            // Lengths run from 0 to 14, so empty inputs occur too.
            std::vector<qint32> s(rng() % (maxLen + 1));
            for (qint32 &v : s)
                v = 'a' + qint32(rng() % alphabet);
            return s;
        };
        const std::vector<qint32> a = randomSeq(14);
        std::vector<qint32> b = randomSeq(14);
        if (round % 3 == 0) { // a near copy: few edits, long snakes
            b = a;
            // Up to three replacements, drawn from two letters more than the alphabet, so some can
            // have no partner in a.
            for (int e = int(rng() % 4); e > 0 && !b.empty(); --e)
                b[rng() % b.size()] = 'a' + qint32(rng() % (alphabet + 2));
        }
        TDiff diff;
        ASSERT_TRUE(diff.Execute(a.data(), b.data(), int(a.size()), int(b.size())));
        // The checks sit in a helper, so its failure messages would not tell which inputs were
        // being compared without this trace.
        SCOPED_TRACE("round " + std::to_string(round) + ": " + std::string(a.begin(), a.end())
                     + " / " + std::string(b.begin(), b.end()));
        expectSoundResult(diff, a, b);

        const std::u16string ca(a.begin(), a.end()), cb(b.begin(), b.end());
        TDiff chrDiff;
        ASSERT_TRUE(chrDiff.Execute(ca.data(), cb.data(), int(ca.size()), int(cb.size())));
        ASSERT_EQ(chrDiff.Count(), diff.Count());
        for (int r = 0; r < diff.Count(); ++r) {
            ASSERT_EQ(chrDiff.Compares(r).Kind, diff.Compares(r).Kind);
            // The character form must make the same choices among equally short results, not
            // merely find one of the same length.
            ASSERT_EQ(chrDiff.Compares(r).chr1(), char16_t(diff.Compares(r).int1));
        }
    }
}

TEST(DiffProperty, LongerSequencesStayMinimal)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 60; ++round) {
        std::vector<qint32> a(200 + rng() % 200);
        for (qint32 &v : a)
            v = qint32(rng() % 30);
        std::vector<qint32> b;
        for (qint32 v : a) { // edits of every kind, with keys seen elsewhere
            // Of ten draws, 0 drops the element, 1 inserts a key in front of it, 2 replaces it and
            // the rest keep it. New keys go up to 39 while a stops at 29, so some are unknown to
            // a.
            const unsigned r = rng() % 10;
            if (r == 0)
                continue;
            if (r == 1)
                b.push_back(qint32(rng() % 40));
            b.push_back(r == 2 ? qint32(rng() % 40) : v);
        }
        TDiff diff;
        ASSERT_TRUE(diff.Execute(a.data(), b.data(), int(a.size()), int(b.size())));
        SCOPED_TRACE("round " + std::to_string(round));
        expectSoundResult(diff, a, b);
    }
}

TEST(Diff, ClearForgetsTheResult)
{
    const std::vector<qint32> a = ints("abc"), b = ints("abd");
    TDiff diff;
    ASSERT_TRUE(diff.Execute(a.data(), b.data(), 3, 3));
    diff.Clear();
    EXPECT_EQ(diff.Count(), 0);
    EXPECT_EQ(diff.DiffStats().matches, 0);
    EXPECT_EQ(diff.DiffStats().modifies, 0);
    // Asking for a record outside the emptied list is allowed and gives a neutral one: kind
    // ckNone, index -1.
    EXPECT_EQ(diff.Compares(0).Kind, ckNone);
    EXPECT_EQ(diff.Compares(-1).oldIndex1, -1);
}

// Many differences over a small alphabet: the search takes far longer than
// the test waits, so the run is certainly still going when it is cancelled.
TEST(Diff, CancelStopsARunningComparisonAndASecondRunIsRefused)
{
    std::mt19937 rng(3);
    std::vector<qint32> a(200000), b(200000);
    for (qint32 &v : a)
        v = qint32(rng() % 4);
    for (qint32 &v : b)
        v = qint32(rng() % 4);

    TDiff diff;
    // Starts as true so that the false expected later can only come from Execute. The worker
    // writes it, so it may be read only once the thread has ended.
    bool result = true;
    QThread *worker = QThread::create([&] { result = diff.Execute(a.data(), b.data(), 200000, 200000); });
    worker->start();
    // Without this wait the small comparison below could start first and would not be refused.
    while (!diff.Executing())
        QThread::usleep(100);

    const std::vector<qint32> x = ints("ab"), y = ints("ba");
    EXPECT_FALSE(diff.Execute(x.data(), y.data(), 2, 2));

    // Execute clears the flag as it starts, so repeat until the run ends.
    for (int tries = 0; tries < 1000 && !worker->wait(10); ++tries)
        diff.Cancel();
    ASSERT_TRUE(worker->wait(1000));
    delete worker;
    // A cancelled run leaves no partial records, and the cancelled flag stays set until the next
    // Execute.
    EXPECT_FALSE(result);
    EXPECT_TRUE(diff.Cancelled());
    EXPECT_EQ(diff.Count(), 0);
    EXPECT_FALSE(diff.Executing());

    // The same object must work again: "ab" against "ba" gives a deletion, a match and an
    // addition.
    ASSERT_TRUE(diff.Execute(x.data(), y.data(), 2, 2));
    EXPECT_FALSE(diff.Cancelled());
    EXPECT_EQ(diff.Count(), 3);
}

// Inputs without a common element cost linear time; a quadratic search over
// these would not finish within the test's time limit.
TEST(Diff, UnrelatedInputsAreAllModifications)
{
    const int n = 300000;
    std::vector<qint32> a(n), b(n + 5);
    // Even numbers here and odd ones in b, so no element can match.
    for (int i = 0; i < n; ++i)
        a[size_t(i)] = 2 * i;
    for (int i = 0; i < n + 5; ++i)
        b[size_t(i)] = 2 * i + 1;
    TDiff diff;
    ASSERT_TRUE(diff.Execute(a.data(), b.data(), n, n + 5));
    EXPECT_EQ(diff.DiffStats().modifies, n);
    EXPECT_EQ(diff.DiffStats().adds, 5);
    // The last record is one of the five surplus additions, so it repeats the last index of a,
    // 299999.
    EXPECT_EQ(diff.Compares(n + 4).oldIndex1, n - 1);
}

} // namespace
