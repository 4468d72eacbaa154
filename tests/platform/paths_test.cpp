/*
 * Compares paths under the platform's case rule, locates the user's settings folder, and joins
 * paths or swaps extensions as plain string work.
 */
#include "paths.h"

#include <gtest/gtest.h>

#include <QDir>

TEST(Paths, CaseRuleFollowsThePlatform)
{
#ifdef Q_OS_WIN
    EXPECT_TRUE(zv::samePath("C:/A/Datei.TXT", "c:/a/datei.txt"));
#else
    EXPECT_FALSE(zv::samePath("/a/Datei.txt", "/a/datei.txt"));
#endif
    EXPECT_TRUE(zv::samePath("/a/b.txt", "/a/b.txt"));
    EXPECT_LT(zv::comparePaths("/a/a", "/a/b"), 0);
}

TEST(Paths, UserSettingsFolderIsZevrinBelowTheConfigFolder)
{
    const QString folder = zv::userSettingsFolder();
    // Just the end is fixed; what comes before depends on the user's environment.
    EXPECT_TRUE(folder.endsWith("/zevrin"));
    EXPECT_TRUE(QDir::isAbsolutePath(folder));
}

TEST(Paths, JoinAndChangeExtension)
{
    // An empty folder adds no separator, as "/x.ini" would point to the root.
    EXPECT_EQ(zv::joinPath("", "x.ini"), "x.ini");
    EXPECT_EQ(zv::joinPath("/a", "x.ini"), "/a/x.ini");
    EXPECT_EQ(zv::joinPath("/a/", "x.ini"), "/a/x.ini");
    EXPECT_EQ(zv::joinPath("/a/", "/x.ini"), "/a/x.ini");
    // The dot in the folder name starts no extension.
    EXPECT_EQ(zv::changeFileExt("/a.b/zvpad3", ".ini"), "/a.b/zvpad3.ini");
    EXPECT_EQ(zv::changeFileExt("/a/zvpad3.ini", ".xml"), "/a/zvpad3.xml");
    EXPECT_EQ(zv::changeFileExt("/a/zvpad3.exe", ".ini"), "/a/zvpad3.ini");
}
