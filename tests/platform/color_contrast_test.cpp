/*
 * Measures the contrast between two colours, adjusts a colour until it reads well on given
 * backgrounds, and maps desktop portal numbers to a colour scheme. The adjusted colours are judged
 * with the same ratio function that the first test pins to known values, so a failure there puts
 * the second test in doubt too.
 */
#include "color_contrast.h"
#include "desktop_color_scheme.h"

#include <gtest/gtest.h>

using namespace zv;

TEST(ColorContrast, KnownRatios)
{
    // The ratio ignores the order of the colours and runs from 1 to 21: black on white gives (1 +
    // 0.05) / (0 + 0.05) = 21. The two greys lie on either side of 4.5.
    const struct
    {
        QColor a, b;
        double ratio;
    } cases[] = {
        {Qt::black, Qt::white, 21.0},
        {Qt::white, Qt::black, 21.0},
        {QColor(0x77, 0x77, 0x77), Qt::white, 4.48},
        {QColor(0x76, 0x76, 0x76), Qt::white, 4.54},
        {Qt::red, Qt::white, 4.0},
        {QColor(0x12, 0x34, 0x56), QColor(0x12, 0x34, 0x56), 1.0},
    };
    for (const auto &c : cases)
        EXPECT_NEAR(contrastRatio(c.a, c.b), c.ratio, 0.01) << c.a.name().toStdString() << " on " << c.b.name().toStdString();
}

TEST(ColorContrast, ReadableOnKeepsHueAndReachesTheFloor)
{
    const QList<QColor> dark{QColor(0x1E, 0x1E, 0x1E), QColor(0x2C, 0x2C, 0x2C)};
    const QList<QColor> light{Qt::white};
    const struct
    {
        QColor color;
        QList<QColor> backgrounds;
    } cases[] = {
        {QColor(0x00, 0x00, 0xFF), dark}, {QColor(0x00, 0x80, 0x00), dark}, {QColor(0x80, 0x00, 0x00), dark},
        {Qt::black, dark},                {QColor(0xFF, 0xFF, 0x00), light}, {QColor(0xC0, 0xC0, 0xC0), light},
    };
    for (const auto &c : cases) {
        const QColor readable = readableOn(c.color, c.backgrounds, 4.5);
        // The floor has to hold on each background of the list, not just on one.
        for (const QColor &background : c.backgrounds)
            EXPECT_GE(contrastRatio(readable, background), 4.5) << c.color.name().toStdString();
        // Greys and black have no hue to compare, so the check is limited to saturated colours.
        if (c.color.hslSaturationF() > 0.5f) {
            EXPECT_NEAR(readable.hslHueF(), c.color.hslHueF(), 0.02) << c.color.name().toStdString();
        }
    }
    // A colour that already reads well stays as it is.
    EXPECT_EQ(readableOn(QColor(0xEE, 0xEE, 0xEE), dark, 4.5), QColor(0xEE, 0xEE, 0xEE));
}

TEST(DesktopColorScheme, PortalNumbers)
{
    EXPECT_EQ(desktopColorSchemeFromPortal(0), DesktopColorScheme::NoPreference);
    EXPECT_EQ(desktopColorSchemeFromPortal(1), DesktopColorScheme::Dark);
    EXPECT_EQ(desktopColorSchemeFromPortal(2), DesktopColorScheme::Light);
    // A number outside 0 to 2 counts as no preference.
    EXPECT_EQ(desktopColorSchemeFromPortal(7), DesktopColorScheme::NoPreference);
}
