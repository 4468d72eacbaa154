#include "zl_winpos.h"

#include <gtest/gtest.h>

TEST(WindowPosition, ClampedToTheScreenThatHoldsMostOfIt)
{
    const QList<QRect> screens = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    struct Case { QRect stored; QRect expected; };
    const Case cases[] = {
        {QRect(100, 100, 800, 600), QRect(100, 100, 800, 600)},     // fits
        {QRect(5000, 3000, 800, 600), QRect(1120, 480, 800, 600)},  // on a monitor that is gone
        {QRect(-300, -50, 800, 600), QRect(0, 0, 800, 600)},
        {QRect(3000, 10, 800, 600), QRect(2400, 10, 800, 600)},     // second screen, moved in
        {QRect(0, 0, 4000, 3000), QRect(0, 0, 1920, 1080)},        // too big: shrunk
    };
    for (const Case &c : cases)
        EXPECT_EQ(clampToScreens(c.stored, screens), c.expected);
}
