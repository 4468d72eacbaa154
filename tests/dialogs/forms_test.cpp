#include "zl_forms.h"
#include "zl_msgbx.h"

#include <gtest/gtest.h>

TEST(FormPlacement, CentresAndClampsToTheWorkArea)
{
    const QRect screen(0, 0, 1920, 1080);
    const QRect work(0, 0, 1920, 1040);
    struct Case
    {
        const char *name;
        QSize size;
        QRect owner;
        QPoint expected;
    };
    const Case cases[] = {
        {"centred over the main window", {400, 200}, {100, 100, 800, 600}, {300, 300}},
        {"no main window: centred on the screen", {400, 200}, {}, {760, 440}},
        {"larger than the owner, not left of 0", {1000, 800}, {0, 0, 400, 300}, {0, 0}},
        {"pulled back from the bottom right", {400, 300}, {1700, 900, 400, 300}, {1520, 740}},
        {"larger than the work area ends negative", {2000, 1100}, {}, {-80, -60}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(zv::centredDialogPosition(c.size, c.owner, screen, work), c.expected);
    }
}

// A warning shown while the main window is built but not yet shown (a
// settings file that cannot be read) is centred on the screen, not over the
// hidden window's default place.
TEST(FormPlacement, AWarningBeforeTheMainWindowIsShownIsCentredOnTheScreen)
{
    TZevrinForm main;
    main.setGeometry(0, 0, 300, 200);
    ASSERT_FALSE(main.isVisible());
    auto dlg = CreateMessageDialog(QStringLiteral("Warnung"), QStringLiteral("Text"), mtWarning, mtWarning,
                                   TMsgDlgButtons(msgButton(mbOK)), 0);
    dlg->show();
    const QPoint offset = dlg->frameGeometry().center() - zv::workAreaOfMainWindow().center();
    EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << ',' << offset.y();
    dlg->hide();
}
