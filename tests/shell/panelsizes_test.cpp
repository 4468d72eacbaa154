/*
 * Pins down the arithmetic for toggling a panel between two sizes and for taking a new limit from
 * its current size. No widgets are needed, as the functions work on plain numbers.
 */
#include "zp_panelsizes.h"

#include <gtest/gtest.h>

using namespace zv;

TEST(PanelSizes, ExpandThenReduce)
{
    const PanelLimits defaults{190, 444};
    // Below the minimum the panel grows to 444; at or beyond the maximum it drops to 190.
    EXPECT_EQ(expandOrReduce(185, defaults), 444);
    EXPECT_EQ(expandOrReduce(444, defaults), 190);
    EXPECT_EQ(expandOrReduce(500, defaults), 190);
}

TEST(PanelSizes, LimitsFromTheCurrentSizeKeepMinimumBelowMaximum)
{
    const struct
    {
        const char *name;
        bool minimum;
        int current;
        PanelLimits before;
        PanelLimits after;
    } cases[] = {
        {"new minimum", true, 150, {100, 250}, {150, 250}},
        {"minimum beyond the maximum swaps", true, 300, {100, 250}, {250, 300}},
        {"new maximum", false, 300, {100, 250}, {100, 300}},
        {"maximum below the minimum swaps", false, 80, {100, 250}, {80, 100}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A current size that crosses the other limit trades places with it: minimum 300 against
        // maximum 250 gives 250 to 300.
        const PanelLimits got = c.minimum ? withMinimumFrom(c.current, c.before) : withMaximumFrom(c.current, c.before);
        EXPECT_EQ(got.minimum, c.after.minimum);
        EXPECT_EQ(got.maximum, c.after.maximum);
        EXPECT_LE(got.minimum, got.maximum);
    }
}
