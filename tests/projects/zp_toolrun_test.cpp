/*
 * Checks the way from a tool's command line to started processes and from their output to message
 * lines. Placeholders are filled in within each argument, TToolRun hands the commands one by one
 * to an IToolLauncher, and the output gathers in segments that MessageLines and TMessageFeeder
 * turn into lines. TFakeLauncher answers at once from a script, which makes modes, folders and
 * order checkable, while the later tests start real programs through TProcessLauncher. A run may
 * finish inside Start or later in the event loop, and runToEnd covers both.
 */
#include "zp_toolrun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QEventLoop>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

TEST(ToolRun, PlaceholdersOfOneFile)
{
    // Two dots in the name show that %b and %m cut off the last suffix alone: main.tar.pas becomes
    // main.tar.
    const QString f = QStringLiteral("/home/u/src/main.tar.pas");
    // The forms with an s give the same values as the short ones here, and capitals work like
    // small letters. An unknown %x or a single % stays as it is.
    const struct
    {
        const char *text, *expected;
    } cases[] = {
        {"%d", ""},
        {"%p", "/home/u/src"},
        {"%f", "/home/u/src/main.tar.pas"},
        {"%n", "main.tar.pas"},
        {"%b", "/home/u/src/main.tar"},
        {"%m", "main.tar"},
        {"%sf|%sb|%sm|%sp|%sn", "/home/u/src/main.tar.pas|/home/u/src/main.tar|main.tar|/home/u/src|main.tar.pas"},
        {"%F-%N-%SN", "/home/u/src/main.tar.pas-main.tar.pas-main.tar.pas"},
        {"100% %x %", "100% %x %"},
        {"-o%m.o", "-omain.tar.o"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ExpandPlaceholders(QString::fromUtf8(c.text), f), QString::fromUtf8(c.expected)) << c.text;
    // For a file in the root the folder is the separator itself, not an empty path.
    EXPECT_EQ(ExpandPlaceholders(QStringLiteral("%p"), QStringLiteral("/x.c")), QStringLiteral("/"));
    // The drive is found in a Windows path on this system too; the Unix path in the table has none
    // and gives an empty string.
    EXPECT_EQ(ExpandPlaceholders(QStringLiteral("%d"), QStringLiteral("C:\\x.c")), QStringLiteral("C:"));
    // The dot in the folder /a.b must not be taken for the start of a suffix. Makefile has none,
    // so nothing is cut off.
    EXPECT_EQ(ExpandPlaceholders(QStringLiteral("%m|%b"), QStringLiteral("/a.b/Makefile")),
              QStringLiteral("Makefile|/a.b/Makefile"));
}

TEST(ToolRun, ExpansionInsideEachArgument)
{
    const struct
    {
        const char *line, *file;
        QStringList expected;
    } cases[] = {
        // A blank in the file name stays inside its argument.
        {"gcc -c %f -o %b.o", "/my dir/a b.c", {"gcc", "-c", "/my dir/a b.c", "-o", "/my dir/a b.o"}},
        // Quotes group the command line's own words.
        {"\"/opt/my tool/run\" \"--name=%n x\"", "/p/a.c", {"/opt/my tool/run", "--name=a.c x"}},
        // A placeholder inside the folder name is not expanded again.
        {"cat %f", "/tmp/%f %n/x.txt", {"cat", "/tmp/%f %n/x.txt"}},
        // A line feed in a file name neither ends the command nor adds one.
        {"wc %f", "/tmp/a\nrm -rf x", {"wc", "/tmp/a\nrm -rf x"}},
        // Quotes and semicolons in a name are no syntax.
        {"echo %n", "/t/a\";b'c.txt", {"echo", "a\";b'c.txt"}},
        // "%d" is empty here and leaves no empty argument.
        {"tool %d %p", "/t/a.c", {"tool", "/t"}},
        // Single quotes group as a Linux user writes them, without a shell.
        {"sh -c 'echo a; exit 0'", "/t/a.c", {"sh", "-c", "echo a; exit 0"}},
        {"'/opt/my tool/run' '--name=%n x'", "/p/a.c", {"/opt/my tool/run", "--name=a.c x"}},
        {"echo 'sagt \"ja\"' \"it's\" x'y z'", "/t/a.c", {"echo", "sagt \"ja\"", "it's", "xy z"}},
        // A value filled in is never split or unquoted, whatever its quotes.
        {"echo '%n' \"%n\"", "/t/it's \"a\" b.c", {"echo", "it's \"a\" b.c", "it's \"a\" b.c"}},
        // Stored tools with backslashes keep them, quoted or not.
        {"\"C:\\Program Files\\Tool\\run.exe\" /c %f", "/t/a.c",
         {"C:\\Program Files\\Tool\\run.exe", "/c", "/t/a.c"}},
        {"copy a\\b 'c\\d e\\' \"f\\\"", "/t/a.c", {"copy", "a\\b", "c\\d e\\", "f\\"}},
        // Three double quotes inside double quotes stand for one.
        {"echo \"a\"\"\"b\"", "/t/a.c", {"echo", "a\"b"}},
    };
    for (const auto &c : cases) {
        // The result has to be as if the line were split into words first and the values filled in
        // afterwards. Otherwise a blank, quote or line feed in a file name could change the number
        // of arguments.
        const std::optional<TToolCommand> cmd = ExpandCommandLine(QString::fromUtf8(c.line), QString::fromUtf8(c.file));
        ASSERT_TRUE(cmd) << c.line;
        EXPECT_EQ(QStringList{cmd->program} + cmd->arguments, c.expected) << c.line;
    }
    // Without a single word there is nothing to start, so no command comes back. That holds for
    // blanks as well as for a line whose one placeholder turns out empty.
    EXPECT_FALSE(ExpandCommandLine(QStringLiteral("   "), QStringLiteral("/a")));
    EXPECT_FALSE(ExpandCommandLine(QStringLiteral("%d"), QStringLiteral("/a")));
}

TEST(ToolRun, Utf8ValidatorInPieces)
{
    const struct
    {
        QByteArray bytes;
        bool valid;
    } cases[] = {
        {"plain ascii text, longer than eight bytes", true},
        {"gr\xc3\xbc\xc3\x9f", true},
        {"\xe2\x82\xac \xf0\x9f\x98\x80", true},
        {"M\xfcller", false},
        {"\xc3", false},
        {"\xc0\xaf", false},
        {"\xed\xa0\x80", false},
        {"\xf4\x90\x80\x80", false},
    };
    for (const auto &c : cases) {
        // The cut runs from 0 to the full length, so characters get divided between two calls and
        // empty pieces occur too. The verdict must not depend on where the cut falls.
        for (int split = 0; split <= c.bytes.size(); ++split) {
            TUtf8Validator v;
            v.Feed(c.bytes.left(split));
            v.Feed(c.bytes.mid(split));
            // Valid is asked after the last piece, so a character still unfinished by then makes
            // the text invalid.
            EXPECT_EQ(v.Valid(), c.valid) << c.bytes.toHex().constData() << " split " << split;
        }
    }
}

TEST(ToolRun, MessageLinesKeepLeadingBlanksTrimTabsEmptyAndRepeats)
{
    TToolOutput out;
    out.AppendText(QStringLiteral("Execute: cc x\r\n\r\n"));
    // CRLF, LF and a lone CR each end a line. The tab becomes two blanks, and blanks at the end go
    // while those at the start stay. Lines without content vanish, and so does a line equal to the
    // one before it: the second "same" is dropped, the one after "other" stays.
    out.AppendBytes("  a\tb  \r\n\r\n   \nsame\nsame\r\nother\rsame\n", true);
    // The flag tells that these bytes are not UTF-8, so they are read in a one-byte code page and
    // still give Müller.
    out.AppendBytes("M\xfcller\n", false);
    out.AppendText(QStringLiteral("\r\nErrorlevel = 2"));
    EXPECT_EQ(MessageLines(out), (QStringList{QStringLiteral("Execute: cc x"), QStringLiteral("  a  b"),
                                              QStringLiteral("same"), QStringLiteral("other"),
                                              QStringLiteral("same"), QStringLiteral("Müller"),
                                              QStringLiteral("Errorlevel = 2")}));
}

TEST(ToolRun, MessageFeederKeepsLastLinesInSmallSteps)
{
    TToolOutput out;
    QByteArray bytes;
    for (int i = 0; i < 1000; ++i)
        bytes += "line " + QByteArray::number(i) + "\n";
    out.AppendBytes(bytes, true);
    TMessageFeeder feeder(out, 100);
    int steps = 0;
    // Step returns true once all the text is taken in. Its argument limits the work of one call,
    // so a caller can do other things between steps.
    while (!feeder.Step(500))
        ++steps;
    // The text is 8890 characters long; more than ten steps show that it was not taken in at one
    // go.
    EXPECT_GT(steps, 10);
    ASSERT_EQ(feeder.Lines().size(), 100u);
    EXPECT_EQ(feeder.Lines().front(), QStringLiteral("line 900"));
    EXPECT_EQ(feeder.Lines().back(), QStringLiteral("line 999"));
}

TEST(ToolRun, MessageLineJumps)
{
    // The result 0 means that the message names no line. Of file(12,5) the first number counts and
    // the column is ignored. In the warning for main.c:40:7 the 40 wins over the 3 in brackets
    // further on, and call(1, 2, 3) is not taken for a position.
    const struct
    {
        const char *message;
        int line;
    } cases[] = {
        {"x(12) y", 12},
        {"C:\\src\\main.pas(34) Error: unknown", 34},
        {"other.pas(7)", 7},
        {"file(12,5) Fatal", 12},
        {"main.c:12: error: x", 12},
        {"/src/main.c:40:7: warning: f(3) unused", 40},
        {"main.c:9", 9},
        {"no number here", 0},
        {"name(abc) text", 0},
        {"name(0) text", 0},
        {"call(1, 2, 3)", 0},
        {"Errorlevel = 2", 0},
        {"Execute: make", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MessageLineNumber(QString::fromUtf8(c.message)), c.line) << c.message;
}

namespace {
// Records every start and answers from a script of results.
class TFakeLauncher : public IToolLauncher
{
public:
    struct Call
    {
        QStringList words;
        TLaunchMode mode;
        QString folder;
    };
    std::vector<Call> calls;
    QList<int> results;
    // Calls done before returning, so a whole chain can run inside TToolRun::Start. Once the
    // script of results is used up, commands succeed with 0.
    void Launch(const TToolCommand &command, TLaunchMode mode, const QString &folder, Done done) override
    {
        // Recorded before done is called, because done may lead straight to the next Launch, and
        // the calls would then be listed in the wrong order.
        calls.push_back({QStringList{command.program} + command.arguments, mode, folder});
        const int result = results.isEmpty() ? 0 : results.takeFirst();
        done(result, {"out " + command.program.toUtf8() + "\n"}, true, QString());
    }
    void Cancel() override {}
};

// Starts the tool and waits for its end, but for ten seconds at most, so that a run that hangs
// fails the checks that follow instead of blocking the whole test program.
void runToEnd(TToolRun &run, const TEditorTool &tool, const QString &file)
{
    QEventLoop loop;
    // Connected before Start, as finished may already be sent from within it.
    QObject::connect(&run, &TToolRun::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    run.Start(tool, file);
    // A quit sent before exec has no effect. Entering the loop after a run that is already over
    // would therefore wait for the timer.
    if (run.Running())
        loop.exec();
}
} // namespace

TEST(ToolRun, ChainStopsAtFirstFailure)
{
    TFakeLauncher launcher;
    // The 2 ends the chain, so the third result is left over.
    launcher.results = {0, 2, 0};
    TToolRun run(launcher);
    QStringList messages;
    QObject::connect(&run, &TToolRun::message, [&](const QString &m) { messages << m; });
    TEditorTool tool;
    tool.Console = true;
    // The empty line is passed over and is no command of its own: the second launch is "second a".
    tool.CommandLines = QStringList{QStringLiteral("first %n"), QString(), QStringLiteral("second %m"),
                                    QStringLiteral("third")};
    runToEnd(run, tool, QStringLiteral("/w/a.c"));
    ASSERT_EQ(launcher.calls.size(), 2u);
    EXPECT_EQ(launcher.calls[0].words, (QStringList{QStringLiteral("first"), QStringLiteral("a.c")}));
    EXPECT_EQ(launcher.calls[1].words, (QStringList{QStringLiteral("second"), QStringLiteral("a")}));
    EXPECT_EQ(launcher.calls[0].mode, TLaunchMode::Capture);
    EXPECT_EQ(launcher.calls[0].folder, QStringLiteral("/w"));
    EXPECT_EQ(messages, (QStringList{QStringLiteral("first a.c"), QStringLiteral("Bitte warten..."),
                                     QStringLiteral("second a"), QStringLiteral("Bitte warten...")}));
    // Each command's part opens with its Execute line. The error level is added for the failed
    // command, while the first one, ending with 0, gets none.
    EXPECT_EQ(run.Output().ToText(), QStringLiteral("Execute: first a.c\r\n\r\nout first\n\r\n"
                                                    "Execute: second a\r\n\r\nout second\n\r\nErrorlevel = 2"));
}

TEST(ToolRun, LaunchModesAndNewTabMessages)
{
    // Console comes before FireAndForget, and that before CaptureOutput. A console tool captures
    // even with fire set, a detached one ignores capture, and with none of the three the run waits
    // without capturing.
    const struct
    {
        bool console, fire, capture;
        TLaunchMode mode;
    } cases[] = {{true, true, false, TLaunchMode::Capture},  {false, true, false, TLaunchMode::Detached},
                 {false, false, false, TLaunchMode::Wait},   {false, false, true, TLaunchMode::Capture},
                 {false, true, true, TLaunchMode::Detached}, {true, false, true, TLaunchMode::Capture}};
    for (const auto &c : cases) {
        TFakeLauncher launcher;
        TToolRun run(launcher);
        QStringList messages;
        QObject::connect(&run, &TToolRun::message, [&](const QString &m) { messages << m; });
        TEditorTool tool;
        tool.Console = c.console;
        tool.FireAndForget = c.fire;
        tool.CaptureOutput = c.capture;
        tool.OutputInNewTab = true;
        tool.CommandLines = QStringList{QStringLiteral("t")};
        runToEnd(run, tool, QString());
        ASSERT_EQ(launcher.calls.size(), 1u);
        EXPECT_EQ(launcher.calls[0].mode, c.mode);
        EXPECT_TRUE(launcher.calls[0].folder.isEmpty());
        // For a new tab the Execute line is sent as a message instead, which keeps it out of the
        // text that the tab shows.
        EXPECT_EQ(messages, (QStringList{QStringLiteral("t"), QStringLiteral("Execute: t"),
                                         QStringLiteral("Bitte warten...")}));
        EXPECT_FALSE(run.Output().ToText().contains(QStringLiteral("Execute")));
    }
}

TEST(ToolRun, RealProcessCapturesOutputInFileFolder)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("my file.txt"));
    TProcessLauncher launcher;
    TToolRun run(launcher);
    TEditorTool tool;
    tool.Console = true;
    // The last command relies on backslashes passing through unchanged, so that printf itself
    // turns them into a tab, a line feed and the byte with the octal number 374.
    tool.CommandLines = QStringList{QStringLiteral("/bin/echo Name: %n"), QStringLiteral("pwd"),
                                    QStringLiteral("sh -c 'echo eins; echo zwei; exit 0'"),
                                    QStringLiteral("printf \"a\\tb\\nM\\374ller\\n\"")};
    const QString before = QDir::currentPath();
    runToEnd(run, tool, file);
    // The folder is set for the started process alone. The current folder of this program is
    // shared by all its code and must not move.
    EXPECT_EQ(QDir::currentPath(), before);
    const QStringList lines = MessageLines(run.Output());
    EXPECT_TRUE(lines.contains(QStringLiteral("Name: my file.txt"))) << lines.join('|').toStdString();
    // Either spelling is right, as the temporary folder may be reached through a symbolic link
    // that pwd resolves.
    EXPECT_TRUE(lines.contains(QDir(dir.path()).canonicalPath()) || lines.contains(dir.path()))
        << lines.join('|').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("a  b"))) << lines.join('|').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("eins")) && lines.contains(QStringLiteral("zwei")))
        << lines.join('|').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Müller"))) << "not UTF-8: read as cp1252";
    EXPECT_FALSE(lines.last().startsWith(QStringLiteral("Errorlevel")));
}

// Megabytes of output are handed on in pieces; no line and no character
// may break where one piece ends, also in a line longer than any piece.
TEST(ToolRun, LargeOutputArrivesWholeThroughItsPieces)
{
    QTemporaryDir dir;
    QByteArray lines;
    int count = 0;
    while (lines.size() < (3 << 20))
        lines += "Zeile " + QByteArray::number(++count) + ": Grüße aus Köln\n";
    QByteArray longLine;
    // The four characters take 2 + 2 + 2 + 3 = 9 bytes, so the end of a piece can fall inside one
    // of them.
    while (longLine.size() < (9 << 20))
        longLine += "äöü€";
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {{"lines.txt", lines}, {"long.txt", longLine + "\nEnde\n"}};
    for (const auto &c : cases) {
        const QString file = dir.filePath(QLatin1String(c.name));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.bytes);
        out.close();
        TProcessLauncher launcher;
        TToolRun run(launcher);
        TEditorTool tool;
        tool.Console = true;
        tool.CommandLines = QStringList{QStringLiteral("cat %f")};
        runToEnd(run, tool, file);
        // Shows that the output did arrive in pieces; in one segment there would be no seams to
        // check.
        EXPECT_GT(run.Output().segments.size(), 3) << c.name;
        EXPECT_EQ(run.Output().ToText(), QStringLiteral("Execute: cat ") + file + QStringLiteral("\r\n\r\n")
                                             + QString::fromUtf8(c.bytes) + QStringLiteral("\r\n"))
            << c.name;
        if (c.bytes == lines) {
            // Every line is a line of its own in the list: the last ones kept
            // are exactly the file's last lines.
            const QStringList shown = MessageLines(run.Output());
            ASSERT_EQ(shown.size(), 100000);
            EXPECT_EQ(shown.first(), QStringLiteral("Zeile %1: Grüße aus Köln").arg(count - 99999));
            EXPECT_EQ(shown.last(), QStringLiteral("Zeile %1: Grüße aus Köln").arg(count));
        }
    }
}

TEST(ToolRun, MissingProgramAndExitCodeReported)
{
    TProcessLauncher launcher;
    TToolRun run(launcher);
    TEditorTool tool;
    tool.Console = true;
    tool.CommandLines = QStringList{QStringLiteral("/nonexistent/zv-tool x"), QStringLiteral("/bin/echo never")};
    runToEnd(run, tool, QStringLiteral("/tmp/a.c"));
    QStringList lines = MessageLines(run.Output());
    EXPECT_TRUE(lines.contains(QStringLiteral("Das Programm \"/nonexistent/zv-tool\" konnte nicht gestartet werden.")))
        << lines.join('|').toStdString();
    // A program that can't be started counts as failed with -1 and ends the chain as an exit code
    // other than 0 does.
    EXPECT_EQ(lines.last(), QStringLiteral("Errorlevel = -1"));
    EXPECT_FALSE(lines.contains(QStringLiteral("never")));

    if (QStandardPaths::findExecutable(QStringLiteral("false")).isEmpty())
        GTEST_SKIP() << "no false";
    tool.CommandLines = QStringList{QStringLiteral("false"), QStringLiteral("/bin/echo never")};
    // The same TToolRun is started a second time, after its first run has ended.
    runToEnd(run, tool, QStringLiteral("/tmp/a.c"));
    lines = MessageLines(run.Output());
    EXPECT_EQ(lines.last(), QStringLiteral("Errorlevel = 1"));
}

TEST(ToolRun, CancelEndsAWaitingRun)
{
    if (QStandardPaths::findExecutable(QStringLiteral("sleep")).isEmpty())
        GTEST_SKIP() << "no sleep";
    TProcessLauncher launcher;
    TToolRun run(launcher);
    TEditorTool tool;
    tool.Console = true;
    tool.CommandLines = QStringList{QStringLiteral("sleep 30"), QStringLiteral("/bin/echo never")};
    // Set before the run starts, but it can fire only in the event loop of runToEnd, when sleep
    // has been launched.
    QTimer::singleShot(100, &run, [&run] { run.Cancel(); });
    QElapsedTimer clock;
    clock.start();
    runToEnd(run, tool, QString());
    // The sleep takes 30 seconds and runToEnd gives up after 10, so an end within 5 comes from
    // Cancel.
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_TRUE(run.Cancelled());
    EXPECT_EQ(MessageLines(run.Output()).last(), QStringLiteral("Abgebrochen."));
}
