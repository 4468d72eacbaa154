/*
 * Covers the recent-file list: its order and limit, how it compares names, and its storage as
 * numbered MRU keys. Items run from newest to oldest, both in memory and in the ini section.
 */
#include "zl_ini.h"
#include "zp_history.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(FileHistory, NewestFirstAtMostTenMovedOnReopen)
{
    TFileHistory h(QStringLiteral("History"));
    // Twelve additions to a list of ten push out /f1 and /f2, so /f3 is the oldest left.
    for (int i = 1; i <= 12; ++i)
        h.Add(QStringLiteral("/f%1").arg(i));
    ASSERT_EQ(h.Items().size(), 10);
    EXPECT_EQ(h.Items().first(), QStringLiteral("/f12"));
    EXPECT_EQ(h.Items().last(), QStringLiteral("/f3"));
    h.Add(QStringLiteral("/f5"));
    EXPECT_EQ(h.Items().first(), QStringLiteral("/f5"));
    EXPECT_EQ(h.Items().size(), 10);
    EXPECT_EQ(h.Items().count(QStringLiteral("/f5")), 1);
}

TEST(FileHistory, CaseRuleFollowsThePlatform)
{
    TFileHistory h(QStringLiteral("History"));
    h.Add(QStringLiteral("/a/File.txt"));
    h.Add(QStringLiteral("/a/file.txt"));
#ifdef Q_OS_WIN
    EXPECT_EQ(h.Items().size(), 1);
#else
    EXPECT_EQ(h.Items().size(), 2);
#endif
}

TEST(FileHistory, SavesLoadsAndDeletesSurplusKeys)
{
    QTemporaryDir dir;
    TzvIniFile ini(dir.filePath(QStringLiteral("h.ini")), {});
    for (int i = 1; i <= 10; ++i)
        ini.WriteString(QStringLiteral("History"), QStringLiteral("MRU%1").arg(i), QStringLiteral("/old%1").arg(i));
    // Loading closes the gap left by this key, so /old3 moves up to index 1.
    ini.WriteString(QStringLiteral("History"), QStringLiteral("MRU2"), QString());

    TFileHistory h(QStringLiteral("History"));
    h.Load(ini);
    EXPECT_EQ(h.Items().size(), 9); // the empty value is skipped
    EXPECT_EQ(h.Items().at(1), QStringLiteral("/old3"));

    TFileHistory small(QStringLiteral("History"));
    small.Add(QStringLiteral("/x"));
    // Saving one item must also remove MRU3 to MRU10, or old names would return at the next load.
    small.Save(ini);
    EXPECT_EQ(ini.ReadSection(QStringLiteral("History")), QStringList{QStringLiteral("MRU1")});
}
