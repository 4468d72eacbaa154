/*
 * Checks the regular expression search by running the same patterns through the search engine and
 * through grep -E over one folder tree. Both helpers return sorted paths relative to the tree's
 * root, so the order in which files are visited does not matter. The expected lists are not
 * written down: grep's answer is the reference, and it must not be empty.
 */
#include "DAFindFile.h"

#include "findfiles_fixture.h"

#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace zv::findfiles;

namespace {

QStringList engineFinds(const QString &root, const QString &pattern)
{
    TFindFile engine;
    // The list is read right after Execute returns, so the search runs on the calling thread.
    engine.SetThreaded(false);
    engine.Criteria().Files().SetLocation(root);
    engine.Criteria().Files().SetFileName(QStringLiteral("*.*"));
    engine.Criteria().Files().SetSubfolders(true);
    engine.Criteria().Content().SetPhrase(pattern);
    engine.Criteria().Content().SetOptions(csoCaseSensitive | csoRegex);
    QStringList found;
    // Location and name are joined without a separator, so the location must end in a slash for
    // the path to equal grep's.
    engine.OnFileMatch = [&found](TFindFile &, const TFileDetails &d) { found.append(d.Location + d.Name); };
    engine.Execute();
    return zvtest::relativeSorted(found, root);
}

QStringList grepFinds(const QString &root, const QString &pattern)
{
    QProcess grep;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // In the C locale grep works on bytes, so files that are not valid UTF-8 are handled the same
    // whatever the user's locale.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    grep.setProcessEnvironment(env);
    // Option r descends into folders, l prints only file names and E selects extended syntax. The
    // double dash keeps a pattern that starts with a dash from being read as an option.
    grep.start(QStringLiteral("grep"), {QStringLiteral("-rlE"), QStringLiteral("--"), pattern, root});
    grep.waitForFinished(-1);
    QStringList found;
    for (const QByteArray &line : grep.readAllStandardOutput().split('\n')) {
        // The output ends in a newline, so the split leaves an empty last entry.
        if (!line.isEmpty())
            found.append(QString::fromUtf8(line));
    }
    return zvtest::relativeSorted(found, root);
}

} // namespace

TEST(RegexFindInFiles, SameFilesAsGrepE)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("grep")).isEmpty());
    zvtest::TreeFixture tree;
    tree.file(QStringLiteral("a/match_start.c"), "foo12 = 1;\n");
    tree.file(QStringLiteral("a/match_end.c"), "int x;\nreturn bar7");
    tree.file(QStringLiteral("a/near_miss.c"), "foo bar baz12\nfo12 ba3\n");
    tree.file(QStringLiteral("a/b/include.h"), "// x\n#include <vector>\n");
    tree.file(QStringLiteral("a/b/include_indented.h"), "  #include <vector>\n");
    tree.file(QStringLiteral("a/b/xy.txt"), "xaby xaaay\n");
    tree.file(QStringLiteral("a/b/xy_long.txt"), "xababy qq q\n");
    tree.file(QStringLiteral("a/b/qq_end.txt"), "first\nlast qq\n");
    tree.file(QStringLiteral("crlf.txt"), "one\r\nbar99\r\n");
    // The literal is split because the letter e is a hex digit and would otherwise become part of
    // the escape before it.
    tree.file(QStringLiteral("ansi.txt"), "Gr\xF6\xDF" "e foo3 \xE4\n");
    tree.file(QStringLiteral("utf8.txt"), "Gr\xC3\xB6\xC3\x9F" "e bar0\n");
    // The length is given because the data starts with a zero byte, where a plain C string would
    // end.
    tree.file(QStringLiteral("binary.bin"), QByteArray("\x00\x01foo9\x00", 7));
    tree.file(QStringLiteral("empty.txt"), QByteArray());
    tree.file(QStringLiteral("big.log"), QByteArray(600 * 1024, 'z') + "\nbar5\n");
    const QString patterns[] = {
        QStringLiteral("(foo|bar)[0-9]+"),
        QStringLiteral("^#include [<\"]"),
        QStringLiteral("x[a-c]{2,3}y|qq$"),
        QStringLiteral("o[0-9]|z{3}$"),
    };
    for (const QString &pattern : patterns) {
        SCOPED_TRACE(qPrintable(pattern));
        const QStringList grep = grepFinds(tree.root(), pattern);
        // Two empty lists would agree and prove nothing, for instance if grep had rejected the
        // pattern.
        EXPECT_FALSE(grep.isEmpty());
        EXPECT_EQ(engineFinds(tree.root(), pattern), grep);
    }
}
