/*
 * Pins down how version numbers become text, how a file version string is taken apart, and which
 * web addresses follow from a project's data. TzvVersionInfo supplies the parsed strings, and
 * TzvProjectInfo either takes them over in Loaded or keeps the values set by hand. The tests need
 * no window; they compare strings and count one signal. The expected addresses depend on the same
 * padded minor number that the version text uses.
 */
#include "zl_about_info.h"

#include <QSignalSpy>
#include <QUrlQuery>
#include <gtest/gtest.h>

TEST(VersionString, FollowsTheReleaseKindRules)
{
    // The minor number is padded to two digits, so 2 gives "02" while 12 stays "12". A build of 0
    // is left out. For a release candidate the build follows "RC" directly instead of standing
    // after a point: 1, 0, 2 gives "1.00 RC2", whereas a beta of 3, 10, 4 gives "3.10.4 beta".
    const struct {
        quint16 major, minor, build;
        TZevrinReleaseType release;
        const char *expected;
    } cases[] = {
        {3, 2, 0, rtFinalRelease, "3.02"},
        {3, 12, 0, rtFinalRelease, "3.12"},
        {3, 2, 7, rtFinalRelease, "3.02.7"},
        {3, 10, 4, rtBetaRelease, "3.10.4 beta"},
        {3, 10, 0, rtBetaRelease, "3.10 beta"},
        {2, 5, 1, rtAlphaRelease, "2.05.1 alpha"},
        {2, 5, 0, rtAlphaRelease, "2.05 alpha"},
        {1, 0, 2, rtReleaseCandidate, "1.00 RC2"},
        {1, 0, 0, rtReleaseCandidate, "1.00 RC"},
    };
    for (const auto &c : cases) {
        TzvProjectInfo info;
        info.setVersionMajor(c.major);
        info.setVersionMinor(c.minor);
        info.setVersionBuild(c.build);
        info.setVersionRelease(c.release);
        EXPECT_EQ(info.VersionString(), QString::fromLatin1(c.expected));
    }
}

TEST(VersionInfo, FileVersionSplitsAtPointsOrCommas)
{
    // At most three separators split the text, and the rest stays in the last part: "4.1.7.12.9"
    // gives 4, 1, 7 and "12.9". Parts missing after a valid start are empty, as with "3.2". Text
    // that is empty or not a number gives the placeholder in all four fields.
    const struct {
        const char *fileVersion;
        const char *major, *minor, *release, *build;
    } cases[] = {
        {"3.2.0.0", "3", "2", "0", "0"},
        {"3,2,0,0", "3", "2", "0", "0"},
        {"3.2", "3", "2", "", ""},
        {"4.1.7.12.9", "4", "1", "7", "12.9"},
        {"", "<info not available>", "<info not available>", "<info not available>", "<info not available>"},
        {"drei", "<info not available>", "<info not available>", "<info not available>", "<info not available>"},
    };
    for (const auto &c : cases) {
        TzvVersionInfo info;
        // InternalName is passed along to show that an unreadable file version does not spoil the
        // other fields.
        info.setStrings({{QStringLiteral("FileVersion"), QString::fromLatin1(c.fileVersion)},
                         {QStringLiteral("InternalName"), QStringLiteral("zvpad3")}});
        SCOPED_TRACE(c.fileVersion);
        EXPECT_EQ(info.MajorVersion, QString::fromLatin1(c.major));
        EXPECT_EQ(info.MinorVersion, QString::fromLatin1(c.minor));
        EXPECT_EQ(info.Release, QString::fromLatin1(c.release));
        EXPECT_EQ(info.Build, QString::fromLatin1(c.build));
        EXPECT_EQ(info.Internalname, QStringLiteral("zvpad3"));
    }
}

TEST(VersionInfo, TheRunningProgramCarriesTheBuildVersionOtherFilesNone)
{
    // Default construction already describes the running program, without a call to GetInfo.
    TzvVersionInfo own;
    EXPECT_EQ(own.FileVersion, QStringLiteral("3.2.0.0"));
    EXPECT_EQ(own.ProductName, QStringLiteral("zevrinPad3"));

    TzvVersionInfo other;
    // A path other than the program's own replaces what the constructor filled in with the
    // placeholder.
    other.GetInfo(QStringLiteral("/bin/sh"));
    EXPECT_EQ(other.CompanyName, TzvVersionInfo::kNotAvailable);
    EXPECT_EQ(other.MajorVersion, TzvVersionInfo::kNotAvailable);
}

TEST(ProjectInfo, LoadedTakesTheBuildVersionAndAnnouncesTheName)
{
    TzvProjectInfo info;
    info.setProjectName(QStringLiteral("zevrinPad3"));
    info.setProjectIdent(QStringLiteral("zvpad3"));
    info.setVersionMajor(3);
    info.setUseVersionInfo(true);
    // The spy is created after the setters, so the single emission counted below belongs to
    // Loaded.
    QSignalSpy named(&info, &TzvProjectInfo::projectNameChanged);
    info.Loaded();
    EXPECT_EQ(info.VersionString(), QStringLiteral("3.02"));
    EXPECT_EQ(info.ProjectName(), QStringLiteral("zevrinPad3"));
    ASSERT_EQ(named.size(), 1);
    EXPECT_EQ(named[0][0].toString(), QStringLiteral("zevrinPad3"));
}

TEST(ProjectInfo, WithoutVersionInformationTheDesignedValuesStay)
{
    TzvProjectInfo info;
    info.setProjectName(QStringLiteral("Entwurf"));
    info.setVersionMajor(3);
    info.setVersionMinor(1);
    info.setVersionBuild(5);
    info.setUseVersionInfo(true);
    TzvVersionInfo none;
    // An empty set of strings stands for a program without version information. Loaded must then
    // ignore it, even though its use is switched on, and keep 3, 1 and 5 as "3.01.5".
    none.setStrings({});
    info.Loaded(none);
    EXPECT_EQ(info.ProjectName(), QStringLiteral("Entwurf"));
    EXPECT_EQ(info.VersionString(), QStringLiteral("3.01.5"));
}

TEST(ProjectInfo, CheckPageCarriesIdentAndTwoDigitMinorOnly)
{
    TzvProjectInfo info;
    info.setProjectIdent(QStringLiteral("zvpad3"));
    info.setVersionMajor(3);
    info.setVersionMinor(2);
    // Build 9 and the beta kind are set only to show that they stay out of the address, which
    // carries 3.02 and nothing more.
    info.setVersionBuild(9);
    info.setVersionRelease(rtBetaRelease);
    EXPECT_EQ(info.ProjectHomepage(), QStringLiteral("www.zevrin.example"));
    EXPECT_EQ(info.SupportEMail(), QStringLiteral("support@zevrin.example"));
    EXPECT_EQ(info.UpdateCheckPage(), QStringLiteral("www.zevrin.example/vercheck.php?product=zvpad3&version=3.02"));
    EXPECT_EQ(info.UpdateCheckUrl().toString(),
              QStringLiteral("http://www.zevrin.example/vercheck.php?product=zvpad3&version=3.02"));
    EXPECT_EQ(info.HomepageUrl().toString(), QStringLiteral("http://www.zevrin.example"));

    // An identifier cannot smuggle further query items into the address.
    info.setProjectIdent(QStringLiteral("a&version=9.99"));
    // Parsing the finished address again shows what a server would see. Exactly one version item
    // is left, and the "&" and "=" of the identifier come back as part of the product value, so
    // they must have been percent-encoded.
    const QUrlQuery query(info.UpdateCheckUrl());
    EXPECT_EQ(query.allQueryItemValues(QStringLiteral("version")), QStringList{QStringLiteral("3.02")});
    EXPECT_EQ(query.queryItemValue(QStringLiteral("product"), QUrl::FullyDecoded), QStringLiteral("a&version=9.99"));
}

TEST(ProjectInfo, BannerSplitsTheBrandWord)
{
    EXPECT_EQ(zv::splitBannerName(QStringLiteral("zevrinPad3")),
              qMakePair(QStringLiteral("zevrin"), QStringLiteral("Pad3")));
    EXPECT_EQ(zv::splitBannerName(QStringLiteral("OtherPad")), qMakePair(QStringLiteral("OtherPad"), QString()));
    // One letter short of the brand word is no match, so the name stays whole and the second part
    // is empty.
    EXPECT_EQ(zv::splitBannerName(QStringLiteral("zevri")), qMakePair(QStringLiteral("zevri"), QString()));
}
