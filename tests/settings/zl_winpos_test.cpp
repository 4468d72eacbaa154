/*
 * Checks that a stored window rectangle is brought back onto an available screen, and that a
 * widget's geometry survives being saved to and loaded from an ini section. The second test also
 * edits the file between saving and loading.
 */
#include "zl_winpos.h"

#include <gtest/gtest.h>

TEST(WindowPosition, ClampedToTheScreenThatHoldsMostOfIt)
{
    const QList<QRect> screens = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    struct Case { QRect stored; QRect expected; };
    // With no overlap the first screen is used: x becomes 1920 - 800 = 1120 and y 1080 - 600 =
    // 480.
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

#include "test_util.h"

#include <QTemporaryDir>
#include <QWidget>

TEST(WindowPosition, WidgetRoundTripThroughTheSettingsFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("win.ini");
    TzvIniFile ini(file, {});
    QWidget form;
    form.setGeometry(10, 20, 300, 200);
    SaveWindowPosition(ini, &form, "Dlg");
    EXPECT_EQ(ini.ReadInteger("Dlg", "Left", -1), 10);
    EXPECT_EQ(ini.ReadInteger("Dlg", "Width", -1), 300);
    EXPECT_FALSE(ini.ReadBool("Dlg", "Maximized", true));

    // Rewritten behind the open ini object, so loading must see the new contents. Hex 0x190 is
    // 400; the absent Top and Height leave the widget's 0 and 150.
    zvtest::writeBytes(file, "[Dlg]\nWidth=0x190\nLeft=30\n");
    QWidget other;
    other.setGeometry(0, 0, 100, 150);
    LoadWindowPosition(ini, &other, "Dlg");
    EXPECT_EQ(other.geometry(), QRect(30, 0, 400, 150));
}
