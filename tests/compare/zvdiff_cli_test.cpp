/*
 * Starts the zvdiff program as a separate process and checks its exit code and both output
 * streams. The code is 0 for files that compare equal, 1 for differences and 2 for trouble such as
 * an unreadable file or a missing argument. Results go to standard output and error messages to
 * standard error.
 */
#include "test_util.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

namespace {

struct CliRun {
    int exitCode;
    QString out;
    QString err;
};

CliRun zvdiff(const QStringList &args)
{
    QProcess p;
    // The arguments go over as a list, so paths need no quoting.
    p.start(QStringLiteral(ZVDIFF_EXE), args);
    p.waitForFinished(30000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

TEST(ZvDiffCli, PrintsStatisticsAndOneLinePerDifference)
{
    QTemporaryDir dir;
    zvtest::writeBytes(dir.filePath("1.txt"), "a\nX\nY\nZ\nb\n  Gleich\nweg\n");
    zvtest::writeBytes(dir.filePath("2.txt"), "a\nP\nb\ngleich\t\nneu\n");
    const CliRun r = zvdiff({dir.filePath("1.txt"), dir.filePath("2.txt")});
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("Unverändert: 3, hinzugefügt: 0, gelöscht: 2, geändert: 2\n"
                                    "~\t2\t2\tX\tP\n"
                                    "-\t3\t-\tY\n"
                                    "-\t4\t-\tZ\n"
                                    "~\t7\t5\tweg\tneu\n"));
}

TEST(ZvDiffCli, EqualFilesAndTrouble)
{
    QTemporaryDir dir;
    zvtest::writeBytes(dir.filePath("1.txt"), "Eins\r\nzwei\r\n");
    zvtest::writeBytes(dir.filePath("2.txt"), "eins\nZ W E I\n");
    const CliRun same = zvdiff({dir.filePath("1.txt"), dir.filePath("2.txt")});
    EXPECT_EQ(same.exitCode, 0);
    EXPECT_EQ(same.out, QStringLiteral("Unverändert: 2, hinzugefügt: 0, gelöscht: 0, geändert: 0\n"));

    const CliRun missing = zvdiff({dir.filePath("1.txt"), dir.filePath("fehlt.txt")});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.err.contains("kann nicht gelesen werden"));
    // Trouble must not leave half a report behind.
    EXPECT_TRUE(missing.out.isEmpty());

    EXPECT_EQ(zvdiff({dir.filePath("1.txt")}).exitCode, 2);
}

} // namespace
