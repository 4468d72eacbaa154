#include "styling_record.h"

#include <gtest/gtest.h>

namespace {
const LexerState kPlain{0, 0};
const LexerState kInComment{1, 0};

TEST(StylingRecord, AnEditKeepsTheOldPassBelowItAsARunThatMovesWithTheText)
{
    StylingRecord record;
    record.extendChain(0, 1000, {});
    ASSERT_EQ(record.verifiedEnd(), 1000);
    // Ten bytes typed into the line [100, 150); the line before is dirty too.
    record.textChanging(50, 150, 10, kPlain);
    EXPECT_EQ(record.verifiedEnd(), 50);
    ASSERT_EQ(record.runs().size(), 1u);
    EXPECT_EQ(record.runs().begin()->first, 160);
    EXPECT_EQ(record.runs().begin()->second.end, 1010);
    EXPECT_EQ(record.runs().begin()->second.start, kPlain);
    EXPECT_EQ(record.firstGap(0, 1010), std::make_pair(qint64(50), qint64(160)));
}

TEST(StylingRecord, AChainMeetingARunInItsStateTakesItOver)
{
    StylingRecord record;
    record.extendChain(0, 1000, {});
    record.textChanging(50, 150, -20, kPlain); // the rest of the text moves up by 20
    record.extendChain(50, 130, kPlain);
    ASSERT_NE(record.runAt(130), nullptr);
    EXPECT_EQ(record.joinRunAt(130), 980);
    EXPECT_EQ(record.verifiedEnd(), 980);
    EXPECT_TRUE(record.runs().empty());
}

TEST(StylingRecord, AStaleRunCountsAsUnstyledButKeepsItsPassForLater)
{
    StylingRecord record;
    record.startRun(500, kPlain);
    record.extendChain(500, 900, {});
    EXPECT_TRUE(record.isStyled(500, 900));
    // A chain reaching the run's middle in another state: the rest of the
    // run starts in the state its own pass had there, and is stale.
    record.extendChain(0, 600, kPlain);
    record.markStale(600);
    EXPECT_EQ(record.verifiedEnd(), 600);
    EXPECT_FALSE(record.isStyled(600, 700));
    EXPECT_EQ(record.firstGap(0, 900), std::make_pair(qint64(600), qint64(900)));
    EXPECT_EQ(record.chainEndBefore(600), 600);
    ASSERT_NE(record.runAt(600), nullptr);
    EXPECT_EQ(record.runAt(600)->start, kPlain);
    EXPECT_EQ(record.runAt(600)->end, 900);
}

TEST(StylingRecord, AGuessedStartInsideARunEndsThatRun)
{
    StylingRecord record;
    record.startRun(100, kInComment);
    record.extendChain(100, 800, {});
    record.startRun(400, kPlain);
    EXPECT_EQ(record.runAt(100)->end, 400);
    EXPECT_EQ(record.chainEndBefore(400), 400);
    record.extendChain(400, 450, {});
    EXPECT_EQ(record.runAt(400)->end, 450);
    EXPECT_FALSE(record.isStyled(450, 500));
}

TEST(StylingRecord, DeletingAcrossRunsKeepsWhatLiesOutsideTheEditedLines)
{
    struct Case
    {
        qint64 dirtyFrom, dirtyTo, delta;
        std::vector<std::pair<qint64, qint64>> runs; // start, end afterwards
    };
    const Case cases[] = {
        {0, 100, -50, {{150, 350}, {350, 550}}},   // before both runs
        {250, 320, -10, {{200, 250}, {310, 390}, {390, 590}}}, // inside the first
        {350, 700, -300, {{200, 350}}},            // over the end of the first and all of the second
    };
    for (const Case &c : cases) {
        StylingRecord record;
        record.startRun(200, kPlain);
        record.extendChain(200, 400, {});
        record.startRun(400, kInComment);
        record.extendChain(400, 600, {});
        record.textChanging(c.dirtyFrom, c.dirtyTo, c.delta, kPlain);
        std::vector<std::pair<qint64, qint64>> runs;
        for (const auto &[start, run] : record.runs())
            runs.emplace_back(start, run.end);
        EXPECT_EQ(runs, c.runs) << c.dirtyFrom << ".." << c.dirtyTo;
    }
}
} // namespace
