/*
 * Runs the command line search as a child process and checks its exit code and the paths it
 * prints.
 */
#include "findfiles_fixture.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

// An exit code of -1 stands for a process that did not end normally.
struct CliRun {
    int exitCode;
    QStringList lines;
};

CliRun zvfind(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(ZV_BINARY_DIR "/src/findfiles/zvfind/zvfind"), args);
    EXPECT_TRUE(p.waitForFinished(20000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Sorted so that the order of the search does not matter; the expected lists below must
    // therefore be in sorted order.
    lines.sort();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, lines};
}

} // namespace

TEST(Zvfind, PrintsPathsAndExitCodes)
{
    zvtest::TreeFixture tree;
    tree.file("a.txt", "Hello World");
    tree.file("sub/b.txt", "hello worldwide");
    tree.file("sub/c.log", "HELLO");
    const QString r = tree.root();
    struct Case {
        QStringList args;
        int exitCode;
        QStringList found;
    };
    // The exit code is 0 with matches, 1 without and 2 for bad arguments or a bad pattern. The
    // first case finds nothing because a.txt differs in case and sub is not entered without -r.
    // With -w, "world" does not match in "worldwide", which leaves a.txt.
    const Case cases[] = {
        {{"-p", "hello", r}, 1, {}},
        {{"-r", "-p", "hello", r}, 0, {r + "sub/b.txt"}},
        {{"-r", "-i", "-p", "hello", r}, 0, {r + "a.txt", r + "sub/b.txt", r + "sub/c.log"}},
        {{"-r", "-i", "-w", "-p", "world", "-n", "*.txt", r}, 0, {r + "a.txt"}},
        {{"-r", "-n", "*.log;*.txt", "--sync", r}, 0, {r + "a.txt", r + "sub/b.txt", r + "sub/c.log"}},
        {{"-r", "-v", "-p", "World", r}, 0, {r + "sub/b.txt", r + "sub/c.log"}},
        {{"-r", "-E", "-p", "^[Hh]el+o (w|W)orld$", r}, 0, {r + "a.txt"}},
        {{"-r", "-E", "-p", "hello (world", r}, 2, {}},
        {{"--bogus", r}, 2, {}},
        {{"-p"}, 2, {}},
    };
    for (const Case &c : cases) {
        const CliRun run = zvfind(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_EQ(run.lines, c.found) << c.args.join(' ').toStdString();
    }
}
