/*
 * Follows command-line arguments from one start to another: they are joined into a single line,
 * split again, and handed to a target that loads files, opens projects or sets a folder. The tests
 * check each step alone, then building and parsing together, since the two must agree on quoting.
 * A recording target stands in for the program, so the file list is judged by the calls it makes.
 */
#include "zl_cmdline.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zv;

TEST(CommandLine, NewInstanceSwitchInAnyCase)
{
    EXPECT_TRUE(isNewInstanceSwitch(QStringLiteral("/N")));
    EXPECT_TRUE(isNewInstanceSwitch(QStringLiteral("/n")));
    EXPECT_FALSE(isNewInstanceSwitch(QStringLiteral("/new")));
    EXPECT_FALSE(isNewInstanceSwitch(QStringLiteral("N")));
}

TEST(CommandLine, StripEnclosingQuotes)
{
    EXPECT_EQ(stripEnclosingQuotes(QStringLiteral("\"a b\"")), QStringLiteral("a b"));
    EXPECT_EQ(stripEnclosingQuotes(QStringLiteral("'x'")), QStringLiteral("x"));
    // A lone quote is both first and last character, but is no pair and must stay. Mismatched
    // quotes stay as well.
    EXPECT_EQ(stripEnclosingQuotes(QStringLiteral("\"")), QStringLiteral("\""));
    EXPECT_EQ(stripEnclosingQuotes(QStringLiteral("\"a'")), QStringLiteral("\"a'"));
    EXPECT_EQ(stripEnclosingQuotes(QStringLiteral("\"\"")), QString());
}

TEST(CommandLine, ForwardedLineQuotesBlanksAndExpandsPaths)
{
    // Relative names are joined to the sender's folder, because the receiver may run in another
    // one. The switch must pass unchanged although it starts with a slash like an absolute path.
    const QString line = buildForwardedLine(
        {QStringLiteral("a b.txt"), QStringLiteral("/N"), QStringLiteral("c.txt"),
         QStringLiteral("/abs/d.txt")},
        QStringLiteral("/home/u/X"));
    EXPECT_EQ(line, QStringLiteral("\"/home/u/X/a b.txt\" /N /home/u/X/c.txt /abs/d.txt"));
}

TEST(CommandLine, ParseForwardedLine)
{
    // Runs of blanks separate arguments and yield no empty ones; only a quoted empty pair does. A
    // quote left open takes the rest of the line.
    const struct
    {
        const char *line;
        QStringList args;
    } cases[] = {
        {"/p/a.txt \"/p/with blank/b.txt\"", {"/p/a.txt", "/p/with blank/b.txt"}},
        {"   ", {}},
        {"  /a   /b  ", {"/a", "/b"}},
        {"\"/open quote", {"/open quote"}},
        {"\"\" x", {"", "x"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(parseForwardedLine(QString::fromUtf8(c.line)), c.args) << c.line;
}

TEST(CommandLine, RoundTripThroughTheForwardedLine)
{
    const QStringList args = {QStringLiteral("/x/one two/file name.txt"), QStringLiteral("/y/plain.cpp"),
                              QStringLiteral("/z/ümlaut ß.txt")};
    EXPECT_EQ(parseForwardedLine(buildForwardedLine(args, QStringLiteral("/"))), args);
    // A name of 406 characters must arrive uncut.
    const QString longName = QStringLiteral("/long/") + QString(400, QLatin1Char('n'));
    EXPECT_EQ(parseForwardedLine(buildForwardedLine({longName}, QStringLiteral("/"))),
              QStringList{longName});
}

namespace {
struct Recorder : IFileListTarget
{
    // One list for all four kinds of call, so a test can also check the order between them.
    QStringList calls;
    void LoadFile(const QString &f, bool) override { calls << "load " + f; }
    void OpenProjectFile(const QString &f) override { calls << "project " + f; }
    void AddMessage(const QString &t) override { calls << "message " + t; }
    void SetStartFolder(const QString &f) override { calls << "folder " + f; }
};

void touch(const QString &path)
{
    QFile f(path);
    // ASSERT_TRUE returns from this helper only; the calling test still runs on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}
} // namespace

TEST(OpenFileList, OpensFilesProjectsAndTheFirstFolder)
{
    QTemporaryDir tmp;
    const QString d = tmp.path();
    QDir(d).mkdir(QStringLiteral("sub"));
    touch(d + "/a.txt");
    touch(d + "/p.ZPJ");

    Recorder r;
    // Relative names are resolved against d, and the switch produces no call. The first folder
    // becomes the start folder, reported after everything else; the second mention of it is
    // treated as a missing file.
    OpenFileList({d + "/sub", "a.txt", "/n", "p.ZPJ", "missing.txt", d + "/sub"}, true, r, d);
    EXPECT_EQ(r.calls, (QStringList{
                           "load " + d + "/a.txt",
                           "project " + d + "/p.ZPJ",
                           "message Datei \"" + QDir::toNativeSeparators(d + "/missing.txt") + "\" existiert nicht.",
                           "message Datei \"" + QDir::toNativeSeparators(d + "/sub") + "\" existiert nicht.",
                           "folder " + d + "/sub",
                       }));
}

TEST(OpenFileList, StartFolderFallsBackToCurrentFolderOnlyAtStartup)
{
    QTemporaryDir tmp;
    Recorder atStart;
    // With an empty list the flag alone decides: true falls back to the given folder, false makes
    // no call, so a forwarded empty line leaves the start folder alone.
    OpenFileList({}, true, atStart, tmp.path());
    EXPECT_EQ(atStart.calls, QStringList{"folder " + tmp.path()});

    Recorder forwarded;
    OpenFileList({}, false, forwarded, tmp.path());
    EXPECT_TRUE(forwarded.calls.isEmpty());
}
