#include "dialog_answers.h"
#include "zl_about.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
void fillProgramInfo(TzvProjectInfo &info)
{
    info.setProjectName(QStringLiteral("zevrinPad3"));
    info.setProjectIdent(QStringLiteral("zvpad3"));
    info.setVersionMajor(3);
    info.setVersionMinor(2);
}

// Records the addresses the program asks the desktop to open.
class FakeOpener
{
public:
    FakeOpener()
    {
        zv::setUrlOpener([this](const QUrl &url) {
            opened.append(url.toString());
            return true;
        });
    }
    ~FakeOpener() { zv::setUrlOpener({}); }
    QStringList opened;
};
} // namespace

TEST(AboutBox, BannerShowsTheBrandInGreyAndTheRestInOrange)
{
    TzvProjectInfo info;
    fillProgramInfo(info);
    TwZevrinAbout box;
    box.showProject(info);
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Info über zevrinPad3"));
    EXPECT_EQ(box.txName1->text(), QStringLiteral("zevrin"));
    EXPECT_EQ(box.txName2->text(), QStringLiteral("Pad3"));
    EXPECT_FALSE(box.txName2->isHidden());
    EXPECT_EQ(box.txName1->palette().color(QPalette::WindowText), QColor(204, 204, 204));
    EXPECT_EQ(box.txName2->palette().color(QPalette::WindowText), QColor(255, 166, 0));
    EXPECT_EQ(box.txVersion->text(), QStringLiteral("Version 3.02"));
    EXPECT_EQ(box.txEMail->text(), QStringLiteral("support@zevrin.example"));
    EXPECT_EQ(box.txUrl->text(), QStringLiteral("www.zevrin.example"));
    EXPECT_FALSE(box.txCheckUpdate->isHidden());

    TzvProjectInfo other;
    fillProgramInfo(other);
    other.setProjectName(QStringLiteral("Notizblock"));
    TwZevrinAbout plain;
    plain.showProject(other);
    EXPECT_EQ(plain.txName1->text(), QStringLiteral("Notizblock"));
    EXPECT_TRUE(plain.txName2->isHidden());
}

TEST(AboutBox, WithoutIdentThereIsNoUpdateRow)
{
    TzvProjectInfo info;
    fillProgramInfo(info);
    info.setProjectIdent(QString());
    TwZevrinAbout box;
    box.showProject(info);
    EXPECT_TRUE(box.txUpdate->isHidden());
    EXPECT_TRUE(box.txCheckUpdate->isHidden());
    EXPECT_TRUE(box.UpdateCheck().isEmpty());
}

TEST(AboutBox, LinksOpenMailHomepageAndCheckPage)
{
    FakeOpener opener;
    TzvProjectInfo info;
    fillProgramInfo(info);
    TwZevrinAbout box;
    box.showProject(info);
    box.show();
    QTest::mouseClick(box.txEMail, Qt::LeftButton);
    QTest::mouseClick(box.txUrl, Qt::LeftButton);
    QTest::mouseClick(box.txCheckUpdate, Qt::LeftButton);
    EXPECT_EQ(opener.opened, (QStringList{QStringLiteral("mailto:support@zevrin.example"),
                                          QStringLiteral("http://www.zevrin.example"),
                                          QStringLiteral("http://www.zevrin.example/vercheck.php?product=zvpad3&version=3.02")}));
}

TEST(AboutBox, HelpCommandsOpenHomepageAndCheckPageAndShowTheBox)
{
    FakeOpener opener;
    TzvProjectInfo info;
    fillProgramInfo(info);
    DisplayHomepage(info);
    UpdateCheck(info);
    EXPECT_EQ(opener.opened, (QStringList{QStringLiteral("http://www.zevrin.example"),
                                          QStringLiteral("http://www.zevrin.example/vercheck.php?product=zvpad3&version=3.02")}));

    DialogAnswers answers;
    QString shownVersion;
    answers.on<TwZevrinAbout>([&](TwZevrinAbout &box) {
        shownVersion = box.txVersion->text();
        return int(QDialog::Accepted);
    });
    AboutBox(info, QPixmap(), nullptr);
    EXPECT_EQ(shownVersion, QStringLiteral("Version 3.02"));
}

TEST(AboutBox, PlacedBesideTheOwnerAndInsideTheWorkArea)
{
    const QRect work(0, 0, 1600, 900);
    const QSize size(440, 310);
    const QPoint owner(100, 80);
    EXPECT_EQ(zv::aboutBoxPosition(&owner, size, work), QPoint(150, 130));
    const QPoint corner(1400, 800);
    EXPECT_EQ(zv::aboutBoxPosition(&corner, size, work), QPoint(1600 - 440 - 50, 900 - 310 - 50));
    EXPECT_EQ(zv::aboutBoxPosition(nullptr, size, work), QPoint(800 - 220, 450 - 155));
}
