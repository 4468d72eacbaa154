/*
 * Checks the about box from its captions down to the addresses its links hand to the desktop. Each
 * test fills a TzvProjectInfo, gives it to the box through showProject, or to the free functions
 * that the help commands use, and then reads the public labels. Addresses never reach a browser or
 * mail program in the link tests, because FakeOpener replaces the opener for as long as it lives.
 * The last test needs no project data and looks only at placement and title bar buttons.
 */
#include "dialog_answers.h"
#include "zl_about.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Build number and release kind are left untouched, which is why the expected version is plain
// "3.02" without a suffix.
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
        // The lambda keeps a pointer to this object, so it must not stay installed longer than the
        // object lives. A copy of a FakeOpener would not receive any addresses, as the lambda
        // writes to the one that was constructed.
        zv::setUrlOpener([this](const QUrl &url) {
            opened.append(url.toString());
            return true;
        });
    }
    // An empty function takes the recording lambda out again, so later tests do not call into a
    // destroyed object.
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
    // A name that does not begin with the brand word goes whole into the first label, and the
    // second one is hidden.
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
    // The list keeps the order of the clicks. The version in the query is the padded form, so 3
    // and 2 give 3.02.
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
    // The handler has to be registered before AboutBox is called, since that call hands back no
    // box to inspect. The caption is therefore copied out while the box still exists.
    answers.on<TwZevrinAbout>([&](TwZevrinAbout &box) {
        shownVersion = box.txVersion->text();
        return int(QDialog::Accepted);
    });
    AboutBox(info, QPixmap(), nullptr);
    EXPECT_EQ(shownVersion, QStringLiteral("Version 3.02"));
}

// The box opens centred over its owner like every dialog, with the close
// button only.
TEST(AboutBox, OpensCentredOverItsOwnerWithoutMinimiseOrMaximise)
{
    QWidget owner;
    owner.setGeometry(100, 80, 700, 500);
    owner.show();
    TwZevrinAbout box(&owner);
    box.show();
    // Odd and even sizes can shift a centre by a pixel, so a small distance is accepted. The
    // length is |x| + |y|: an offset of (1, -1) gives 2 and passes, (2, 1) gives 3 and fails.
    const QPoint offset = box.frameGeometry().center() - owner.frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << ',' << offset.y();
    EXPECT_FALSE(box.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(box.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(box.windowFlags() & Qt::WindowCloseButtonHint);
}
