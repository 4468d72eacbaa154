// The zvscript command: standard input to GetBuffer, SetBuffer to standard
// output, messages to standard error with exit code 1.
#include "test_util.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The exit code -1 stands for a run that did not end normally, so a crash cannot pass for a script
// error with code 1.
struct RunOutput {
    int exitCode = -1;
    QByteArray out, err;
};

// Saves the script in a temporary directory that lives until the return, because the runner opens
// the file by its path. Options in extra go before that path.
RunOutput runScript(const QByteArray &script, const QByteArray &input, const QStringList &extra = {})
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("skript.pas"));
    zvtest::writeBytes(path, script);
    QProcess p;
    p.start(QStringLiteral(ZV_BINARY_DIR "/src/scripting/zvscript/zvscript"), extra + QStringList{path});
    p.write(input);
    // Closing the channel signals the end of standard input. Without it a runner that reads to the
    // end would wait until the timeout.
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(), p.readAllStandardError()};
}

TEST(Zvscript, TransformsStandardInputToStandardOutput)
{
    // The LF input comes back with CR LF because L.Text joins the lines that way. NewTab leaves no
    // trace in the output.
    const RunOutput r = runScript(
        "var L: TStringList; I: Integer;\nbegin\n  L := TStringList.Create;\n  L.Text := GetBuffer;\n"
        "  for I := 0 to L.Count - 1 do L[I] := AnsiUpperCase(L[I]);\n  NewTab;\n  SetBuffer(L.Text);\n  L.Free;\nend.",
        "erste\nzweite äö\n");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, QByteArray("ERSTE\r\nZWEITE ÄÖ\r\n"));
    EXPECT_TRUE(r.err.isEmpty());
}

TEST(Zvscript, CompileErrorGoesToStandardErrorWithExitCodeOne)
{
    const RunOutput r = runScript("begin\n  SetBuffer(Unbekannt);\nend.", "");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.isEmpty());
    // Lines and columns count from 1: two blanks and the ten characters of "SetBuffer(" put the
    // name at column 13.
    EXPECT_EQ(r.err, QByteArray("[Error] (2:13): Unbekannter Bezeichner 'Unbekannt'\n"));
}

TEST(Zvscript, RuntimeErrorKeepsOutputWrittenBefore)
{
    const RunOutput r = runScript("var I: Integer;\nbegin\n  SetBuffer('vorher');\n  I := 1 div I;\nend.", "");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, QByteArray("vorher"));
    EXPECT_EQ(r.err, QByteArray("Fehler bei der Skriptausführung: (4:10): Division durch Null\n"));
}

TEST(Zvscript, StepBudgetOptionAndMissingFile)
{
    // The loop has no exit of its own, so only the limit of 1000 steps can end it.
    const RunOutput r = runScript("begin while True do ; end.", "", {QStringLiteral("--max-steps"), QStringLiteral("1000")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("abgebrochen"));

    // Started directly, since runScript would create the script file that has to be absent here.
    QProcess p;
    p.start(QStringLiteral(ZV_BINARY_DIR "/src/scripting/zvscript/zvscript"), {QStringLiteral("/nicht/vorhanden.pas")});
    p.waitForFinished(60000);
    EXPECT_EQ(p.exitCode(), 1);
}

// Each acceptance script NAME.pas turns NAME.in into exactly NAME.out.
class AcceptanceScript : public ::testing::TestWithParam<const char *>
{
};

TEST_P(AcceptanceScript, TurnsItsInputIntoTheExpectedOutput)
{
    const QString base = QStringLiteral(ZV_SCRIPT_ACCEPTANCE_DIR "/") + QLatin1String(GetParam());
    auto read = [](const QString &path) {
        QFile f(path);
        // EXPECT and not ASSERT, because a fatal assertion returns void and the lambda returns the
        // bytes. If opening fails, the test goes on with empty data.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        return f.readAll();
    };
    const RunOutput r = runScript(read(base + QStringLiteral(".pas")), read(base + QStringLiteral(".in")));
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The files are read without text translation, so line breaks must match byte for byte.
    EXPECT_EQ(r.out, read(base + QStringLiteral(".out")));
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
}

// A new acceptance script needs its name in this list besides its three files.
INSTANTIATE_TEST_SUITE_P(Users, AcceptanceScript, ::testing::Values("values", "csv", "number_lines", "date_stamp"));

} // namespace
