/*
 * Runs the close decision against scripted answers instead of dialogs. Each test fills a Script,
 * passes its callbacks to QueryCloseDocuments, then compares the result with what the callbacks
 * recorded. One changed document is asked about by name, several go through a shared question, and
 * a false result means that closing must not go on.
 */
#include "zp_closequery.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {
struct Script
{
    // In the single question, 6 saves, 7 closes without saving and 2 cancels, as the table in
    // OneChangedDocument shows.
    int one = 6;
    SeveralAnswer several = SeveralAnswer::Cancel;
    QList<int> ticked;
    QList<int> failing;
    QList<int> saved;
    QStringList askedOne;
    int askedSeveral = 0;

    CloseQuery query()
    {
        // The callbacks capture this, so the Script must outlive the query. A save is recorded
        // before its outcome is known, so failed attempts count too.
        return {[this](const QString &n) { askedOne << n; return one; },
                [this](const QStringList &, QList<int> &t) { ++askedSeveral; t = ticked; return several; },
                [this](int i) { saved << i; return !failing.contains(i); }};
    }
};
} // namespace

TEST(CloseQuery, NothingChangedAsksNothing)
{
    Script s;
    EXPECT_TRUE(QueryCloseDocuments({}, s.query()));
    EXPECT_TRUE(s.askedOne.isEmpty());
    EXPECT_EQ(s.askedSeveral, 0);
}

TEST(CloseQuery, OneChangedDocument)
{
    const struct
    {
        int answer;
        bool saveFails;
        bool result;
        int saves;
    } cases[] = {{6, false, true, 1}, {6, true, false, 1}, {7, false, true, 0}, {2, false, false, 0}};
    for (const auto &c : cases) {
        Script s;
        s.one = c.answer;
        if (c.saveFails)
            s.failing = {0};
        EXPECT_EQ(QueryCloseDocuments({"/a.txt"}, s.query()), c.result) << c.answer;
        EXPECT_EQ(s.saved.size(), c.saves);
        EXPECT_EQ(s.askedOne, QStringList{"/a.txt"});
    }
}

TEST(CloseQuery, SeveralChangedDocuments)
{
    const QStringList names = {"/a", "Unbenannt 2", "/c"};
    {
        Script s;
        s.several = SeveralAnswer::SaveNone;
        EXPECT_TRUE(QueryCloseDocuments(names, s.query()));
        EXPECT_TRUE(s.saved.isEmpty());
    }
    {
        Script s;
        s.several = SeveralAnswer::Cancel;
        EXPECT_FALSE(QueryCloseDocuments(names, s.query()));
        EXPECT_TRUE(s.saved.isEmpty());
    }
    {
        Script s;
        s.several = SeveralAnswer::SaveTicked;
        // These are positions in names: 0 and 2 save "/a" and "/c" and leave the middle one
        // unsaved.
        s.ticked = {0, 2};
        EXPECT_TRUE(QueryCloseDocuments(names, s.query()));
        EXPECT_EQ(s.saved, (QList<int>{0, 2}));
    }
    {
        Script s; // the first failing save stops the rest
        s.several = SeveralAnswer::SaveAll;
        s.failing = {1};
        EXPECT_FALSE(QueryCloseDocuments(names, s.query()));
        // Index 1 is listed because it was attempted; index 2 is never reached.
        EXPECT_EQ(s.saved, (QList<int>{0, 1}));
    }
}
