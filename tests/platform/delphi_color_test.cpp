/*
 * Converts colour numbers to and from QColor, where a number holds blue, green and red channels, a
 * system colour index or one of the special values for none and default. System colours are
 * resolved through a palette.
 */
#include "delphi_color.h"

#include <gtest/gtest.h>

using zv::DelphiColor;

TEST(DelphiColor, RgbNumbersAreBlueGreenRed)
{
    // Red sits in the lowest byte, so 0x0000FF is pure red, and RGB 12 34 56 becomes 0x563412.
    EXPECT_EQ(DelphiColor(0x0000FF).toQColor(), QColor(255, 0, 0));
    EXPECT_EQ(DelphiColor(0xFF8000).toQColor(), QColor(0, 0x80, 0xFF));
    EXPECT_EQ(DelphiColor::fromQColor(QColor(0x12, 0x34, 0x56)).number(), 0x563412);
    EXPECT_EQ(DelphiColor::fromQColor(QColor()).number(), DelphiColor::clNone);
}

TEST(DelphiColor, SystemColoursFollowThePalette)
{
    QPalette palette;
    palette.setColor(QPalette::Active, QPalette::Base, QColor(1, 2, 3));
    palette.setColor(QPalette::Active, QPalette::Text, QColor(4, 5, 6));
    // -16777211 is 0xFF000005: the high byte marks a system colour, the low byte is index 5.
    const DelphiColor window(-16777211);
    EXPECT_TRUE(window.isSystem());
    EXPECT_EQ(window.systemIndex(), 5);
    EXPECT_EQ(window.toQColor(palette), QColor(1, 2, 3));
    EXPECT_EQ(DelphiColor(DelphiColor::clWindowText).toQColor(palette), QColor(4, 5, 6));
    EXPECT_FALSE(DelphiColor(qint32(0xFF0000FF)).toQColor(palette).isValid()); // unknown index
}

TEST(DelphiColor, NoneAndDefaultKeepTheirNumbers)
{
    // 536870911 is 0x1FFFFFFF.
    const DelphiColor none(536870911);
    EXPECT_TRUE(none.isNone());
    EXPECT_FALSE(none.toQColor().isValid());
    EXPECT_EQ(none.number(), 536870911);
    const DelphiColor def(DelphiColor::clDefault);
    EXPECT_TRUE(def.isDefault());
    EXPECT_FALSE(def.toQColor().isValid());
    EXPECT_EQ(DelphiColor().number(), DelphiColor::clNone);
}
