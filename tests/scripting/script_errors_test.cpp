// Broken scripts and their messages with row and column; run-time errors;
// the step budget, the abort flag and the recursion limit.
#include "script_test_host.h"

#include <gtest/gtest.h>
#include <chrono>
#include <thread>

using namespace zvpascal;

namespace {

// Feeds faulty or runaway scripts to a ScriptEngine and checks how it reports them. check()
// compiles alone and returns messages; run() compiles first, stops with CompileFailed if that
// fails, and otherwise executes against a RecordingHost until the script ends, fails or hits a
// limit. Two tables drive the parameterized tests, one for messages from check() and one for
// run-time failures. The RunLimits tests set limits, abort or poll callback before or during run()
// and expect RuntimeFailed with a text, mostly a position as well.
struct MessageCase {
    const char *source;
    // Order counts, since the whole joined text is compared. Hints and warnings are part of it, so
    // a script with an unused variable has to list that hint too.
    const char *expected; // all messages, one per line
};

class CompileMessages : public ::testing::TestWithParam<MessageCase>
{
};

TEST_P(CompileMessages, ReportsEachProblemAtItsPosition)
{
    // The engine is new for the row and gets no host: check() needs none, so calls such as NewTab
    // in these sources are compiled but not carried out.
    const MessageCase &c = GetParam();
    ScriptEngine engine;
    const QStringList got = toStringList(engine.check(QString::fromUtf8(c.source)));
    EXPECT_EQ(got.join(QLatin1Char('\n')).toStdString(), std::string(c.expected)) << c.source;
}

const MessageCase kCompileCases[] = {
    {"begin\n  X := 1;\nend.", "[Error] (2:3): Unbekannter Bezeichner 'X'"},
    {"begin\r\n  NewTab;\r\n  X := 1;\r\nend.", "[Error] (3:3): Unbekannter Bezeichner 'X'"},
    {"begin\r  NewTab;\r\tX := 1;\rend.", "[Error] (3:2): Unbekannter Bezeichner 'X'"},
    {"var I: Integer;\nbegin\n  I := 1\n  I := 2;\nend.", "[Error] (4:3): ';' erwartet, aber 'I' gefunden"},
    {"var S: String;\nbegin\n  S := 1 + ;\nend.", "[Error] (3:12): Ausdruck erwartet, aber ';' gefunden"},
    {"var I: Integer;\nbegin\n  I := 'abc';\n  I := True;\nend.",
     "[Error] (3:8): Inkompatible Typen: 'Integer' erwartet, aber 'String' gefunden\n"
     "[Error] (4:8): Inkompatible Typen: 'Integer' erwartet, aber 'Boolean' gefunden"},
    {"begin\n  SetBuffer(1, 2);\n  NewTab(3);\nend.",
     "[Error] (2:3): Zu viele Parameter für 'SetBuffer'\n[Error] (3:3): Zu viele Parameter für 'NewTab'"},
    {"begin\n  SetBuffer;\nend.", "[Error] (2:3): Zu wenige Parameter für 'SetBuffer'"},
    {"begin\n  { offen\nend.", "[Error] (2:3): Kommentar wird nicht geschlossen"},
    {"begin\n  SetBuffer('abc);\nend.", "[Error] (2:13): String wird nicht abgeschlossen"},
    {"begin\n  if 1 then NewTab;\nend.", "[Error] (2:6): Boolescher Ausdruck erwartet, aber 'Integer' gefunden"},
    {"begin\n  Break;\nend.", "[Error] (2:3): Break außerhalb einer Schleife"},
    {"var A: Integer;\n    A: String;\nbegin A := 1; end.", "[Error] (2:5): Bezeichner 'A' ist bereits deklariert"},
    {"procedure P(var X: Integer); begin end;\nbegin\n  P(3);\nend.", "[Error] (3:5): Variable erwartet"},
    {"const C = 1 div 0;\nbegin end.", "[Error] (1:13): Division durch Null"},
    {"type T = record X: Integer; end;\nprocedure P(const R: T; const S: String);\nbegin\n  R.X := 1;\n  S[1] := 'x';\nend;\nbegin end.",
     "[Error] (4:3): Einer Konstanten kann nichts zugewiesen werden\n[Error] (5:3): Einer Konstanten kann nichts zugewiesen werden"},
    {"var S: String;\nbegin\n  S := 'a' - 'b';\nend.", "[Error] (3:12): Operator nicht auf die Typen 'Char' und 'Char' anwendbar"},
    {"procedure P; forward;\nbegin end.", "[Error] (1:11): Ungenügende Forward-Deklaration 'P'"},
    {"var L: TStringList;\nbegin\n  L := TStringList.Create;\n  L.LoadFromURL('http://x');\nend.",
     "[Error] (4:5): Unbekannter Bezeichner 'LoadFromURL'"},
    {"begin\n  SetBuffer('x');\nend", "[Error] (3:4): '.' erwartet, aber Ende des Skripts gefunden"},
    {"var a: array[1..0] of Integer;\nbegin end.",
     "[Hint] (1:5): Variable 'a' wird nie verwendet\n[Error] (1:14): Ungültiger Array-Bereich 1..0"},
    {"begin\n  SetBuffer('a' ~ 'b');\nend.", "[Error] (2:17): Unzulässiges Zeichen '~'"},
    {"function F(X: Integer): Integer;\nbegin\nend;\nvar Unbenutzt: Integer;\nbegin\n  F(1);\nend.",
     "[Warning] (1:10): Rückgabewert der Funktion 'F' wird nie gesetzt\n[Hint] (4:5): Variable 'Unbenutzt' wird nie verwendet"},
    {"begin\n  SetBuffer(99999999999999999999);\nend.", "[Error] (2:13): Zahl ist zu groß"},
    // Unknown names inside the library's constructs stay errors at their place.
    {"var L: TStringList;\nbegin\n  L := TStringList.Create;\n  with L do\n    Addd('x');\nend.",
     "[Error] (5:5): Unbekannter Bezeichner 'Addd'"},
    {"begin\n  try\n  except\n    on E: EGibtsNicht do ;\n  end;\nend.", "[Error] (4:11): Unbekannter Bezeichner 'EGibtsNicht'"},
    {"begin\n  try\n  except\n    on E: Exception do SetBuffer(E.Text);\n  end;\nend.",
     "[Error] (4:36): Unbekannter Bezeichner 'Text'"},
    {"var S: TStream;\nbegin\n  S := TMemoryStream.Create;\n  SetBuffer(S.DataString);\nend.",
     "[Error] (4:15): Unbekannter Bezeichner 'DataString'"},
    {"var S: TStream;\nbegin\n  S := TStream.Create;\nend.", "[Error] (3:16): Unbekannter Bezeichner 'Create'"},
    {"var S: String;\nbegin\n  with S do ;\nend.",
     "[Error] (3:8): 'with' erwartet ein Objekt oder eine Record-Variable, aber 'String' gefunden"},
    {"var I: Integer;\nbegin\n  Include(I, 1);\nend.", "[Error] (3:11): Inkompatible Typen: 'Integer' ist hier nicht erlaubt"},
    {"const A: array[1..2] of Integer = (1, 2, 3);\nbegin end.", "[Error] (1:40): ')' erwartet, aber ',' gefunden"},
    {"var L: TStringList;\nbegin\n  L := TFileStream.Create('x', fmOpenRead);\nend.",
     "[Error] (3:8): Inkompatible Typen: 'TStringList' erwartet, aber 'TFileStream' gefunden"},
};

// The rows run as Broken/CompileMessages, so the plain tests named CompileMessages below form a
// suite of their own.
INSTANTIATE_TEST_SUITE_P(Broken, CompileMessages, ::testing::ValuesIn(kCompileCases));

TEST(CompileMessages, FailedCompileRunsNothingAndListsMessages)
{
    ScriptEngine engine;
    zvtest::RecordingHost host;
    // The first statement is valid and would be recorded if it ran; the error in row 3 has to hold
    // back the whole script.
    const RunResult r = engine.run(QStringLiteral("begin\n  SetBuffer('x');\n  Y := 2;\nend."), host);
    EXPECT_EQ(r.status, RunResult::Status::CompileFailed);
    EXPECT_TRUE(host.calls.isEmpty());
    EXPECT_EQ(r.messageLines(), QStringList{QStringLiteral("[Error] (3:3): Unbekannter Bezeichner 'Y'")});
}

TEST(CompileMessages, NestingBeyondTheLimitIsAnErrorNotACrash)
{
    ScriptEngine engine;
    // These parentheses are never closed, so the source is faulty in any case; what counts is that
    // the compiler returns instead of using up its stack.
    const QString deepParens = QStringLiteral("begin SetBuffer(") + QString(100000, QLatin1Char('(')) + QStringLiteral("'x'");
    // Flat to look at, but addition groups to the left, so the expression tree gets about one
    // level deeper with each of the 100000 terms.
    const QString longChain = QStringLiteral("var I: Integer; begin I := I") + QStringLiteral(" + I").repeated(100000)
                              + QStringLiteral("; end.");
    const QString deepIfs = QStringLiteral("begin ") + QStringLiteral("if True then ").repeated(100000) + QStringLiteral("NewTab; end.");
    const QString deepNots = QStringLiteral("begin if ") + QStringLiteral("not ").repeated(100000) + QStringLiteral("True then NewTab; end.");
    const QString deepTypes = QStringLiteral("var A: ") + QStringLiteral("array of ").repeated(100000) + QStringLiteral("Integer; begin end.");
    // A heading without a body lets the next procedure be read as local to it, so the routines
    // nest 100000 deep.
    const QString deepRoutines = QStringLiteral("procedure P; ").repeated(100000) + QStringLiteral("begin end.");
    for (const QString &src : {deepParens, longChain, deepIfs, deepNots, deepTypes, deepRoutines}) {
        const ScriptMessages m = engine.check(src);
        ASSERT_FALSE(m.empty());
        // Needed beside the check for an empty list, because a hint alone would also fill it.
        EXPECT_TRUE(hasErrors(m));
    }
}

struct RuntimeCase {
    const char *source;
    // The full line as shown to the user, with the fixed prefix in front of the position.
    const char *expected; // the messages list line
};

class RuntimeErrors : public ::testing::TestWithParam<RuntimeCase>
{
};

TEST_P(RuntimeErrors, StopWithPositionAndText)
{
    const RuntimeCase &c = GetParam();
    ScriptEngine engine;
    zvtest::RecordingHost host;
    const RunResult r = engine.run(QString::fromUtf8(c.source), host);
    // CompileFailed would miss the point: each script here has to pass the compiler, and only then
    // fail. An ASSERT, since the text of another kind of result is no use to compare.
    ASSERT_EQ(r.status, RunResult::Status::RuntimeFailed) << c.source;
    EXPECT_EQ(r.messageLines().join(QLatin1Char('\n')).toStdString(), std::string(c.expected));
}

// Zero and the bad index come from variables where the compiler would notice a constant. The
// position names the part that failed: in "  I := 10 div I" it is the operator at column 11, and
// for "  A[I]" the bracket at column 4. Writing S[4] is reported at column 3, where the target
// begins. Arrays name their declared bounds, strings run from 1 to their length, and empty ones
// get a wording of their own because there is no range to give. A call on nil and one on a freed
// object are told apart.
const RuntimeCase kRuntimeCases[] = {
    {"var I: Integer;\nbegin\n  I := 0;\n  I := 10 div I;\nend.",
     "Fehler bei der Skriptausführung: (4:11): Division durch Null"},
    {"var I: Integer;\nbegin\n  I := 0;\n  I := 10 mod I;\nend.",
     "Fehler bei der Skriptausführung: (4:11): Division durch Null"},
    {"var F: Double;\nbegin\n  F := 0;\n  F := 1 / F;\nend.",
     "Fehler bei der Skriptausführung: (4:10): Division durch Null"},
    {"var A: array[1..3] of Integer; I: Integer;\nbegin\n  I := 4;\n  A[I] := 1;\nend.",
     "Fehler bei der Skriptausführung: (4:4): Index 4 außerhalb des gültigen Bereichs (1..3)"},
    {"var D: array of Integer;\nbegin\n  SetBuffer(IntToStr(D[0]));\nend.",
     "Fehler bei der Skriptausführung: (3:23): Index 0 außerhalb des gültigen Bereichs (leeres Feld)"},
    {"var S: String;\nbegin\n  S := 'abc';\n  S[4] := 'x';\nend.",
     "Fehler bei der Skriptausführung: (4:3): Index 4 außerhalb des gültigen Bereichs (1..3)"},
    {"var S: String; C: Char;\nbegin\n  C := S[1];\nend.",
     "Fehler bei der Skriptausführung: (3:9): Index 1 außerhalb des gültigen Bereichs (leere Zeichenkette)"},
    {"var L: TStringList;\nbegin\n  L.Add('x');\nend.",
     "Fehler bei der Skriptausführung: (3:5): Zugriff auf ein nicht erzeugtes Objekt (nil)"},
    {"var L: TStringList;\nbegin\n  L := TStringList.Create;\n  L.Free;\n  SetBuffer(L.Text);\nend.",
     "Fehler bei der Skriptausführung: (5:15): Zugriff auf ein bereits freigegebenes Objekt"},
    {"var L: TStringList;\nbegin\n  L := TStringList.Create;\n  L[0] := 'x';\nend.",
     "Fehler bei der Skriptausführung: (4:3): Listenindex 0 außerhalb des gültigen Bereichs (0 Einträge)"},
    {"begin\n  SetBuffer(IntToStr(StrToInt('12a')));\nend.",
     "Fehler bei der Skriptausführung: (2:22): '12a' ist kein gültiger Integerwert"},
    {"begin\n  SetBuffer(Format('%d', ['x']));\nend.",
     "Fehler bei der Skriptausführung: (2:13): Format '%d' ungültig oder nicht mit dem Argument vereinbar"},
    {"begin\n  SetBuffer(IntToStr(Round(1e300)));\nend.",
     "Fehler bei der Skriptausführung: (2:22): Ungültige Gleitkommaoperation"},
    {"begin\n  SetBuffer(DateToStr(EncodeDate(2023, 2, 29)));\nend.",
     "Fehler bei der Skriptausführung: (2:23): Ungültiges Datum 2023-2-29"},
    {"begin\n  RaiseException(erCustomError, 'Abbruch durch Skript');\nend.",
     "Fehler bei der Skriptausführung: (2:3): Abbruch durch Skript"},
    {"var S: String;\nbegin\n  SetLength(S, -1);\nend.",
     "Fehler bei der Skriptausführung: (3:3): Ungültige Länge -1"},
};

INSTANTIATE_TEST_SUITE_P(Faults, RuntimeErrors, ::testing::ValuesIn(kRuntimeCases));

TEST(RunLimits, EndlessLoopIsStoppedByTheStepBudget)
{
    ScriptEngine engine;
    RunLimits limits;
    // Small enough to end the loops at once; the number comes back in the message, which the test
    // looks for.
    limits.maxSteps = 100000;
    engine.setLimits(limits);
    zvtest::RecordingHost host;
    // Three forms of loop, two of them with empty bodies: an iteration has to cost steps even if
    // it does nothing. The for loop runs to the highest Int64, so it would end in theory, but not
    // in any useful time.
    for (const char *src : {"var I: Integer; begin while True do Inc(I); end.",
                            "begin repeat until False; end.",
                            "var I: Int64; begin for I := 0 to 9223372036854775807 do ; end."}) {
        const RunResult r = engine.run(QString::fromLatin1(src), host);
        ASSERT_EQ(r.status, RunResult::Status::RuntimeFailed) << src;
        EXPECT_TRUE(r.runtimeError.contains(QStringLiteral("nach 100000 Schritten abgebrochen"))) << r.runtimeError.toStdString();
    }
}

TEST(RunLimits, BudgetCannotBeCaughtByTheScript)
{
    ScriptEngine engine;
    RunLimits limits;
    limits.maxSteps = 10000;
    engine.setLimits(limits);
    zvtest::RecordingHost host;
    // The inner except is empty and the outer loop starts again at once. If the script could catch
    // the budget error, this run would never return.
    const RunResult r = engine.run(QStringLiteral("begin repeat try while True do ; except end; until False; end."), host);
    EXPECT_EQ(r.status, RunResult::Status::RuntimeFailed);
}

TEST(RunLimits, AbortFlagSetFromAnotherThreadEndsTheScript)
{
    ScriptEngine engine;
    zvtest::RecordingHost host;
    // Waits 100 ms so that the loop is likely to be running when the flag is set. The engine is
    // captured by reference and has to outlive the thread.
    std::thread esc([&engine] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        engine.requestAbort();
    });
    const auto start = std::chrono::steady_clock::now();
    const RunResult r = engine.run(QStringLiteral("begin\n  while True do ;\nend."), host);
    // Joined before the first ASSERT, because leaving the test with a joinable std::thread would
    // end the whole program.
    esc.join();
    // A generous bound: it tells an abort that took effect from a loop ended much later by
    // something else, without failing on a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    ASSERT_EQ(r.status, RunResult::Status::RuntimeFailed);
    EXPECT_EQ(r.runtimeError, QStringLiteral("(2:3): Das Skript wurde abgebrochen"));
}

TEST(RunLimits, PollCallbackRunsDuringTheScriptAndCanAbortIt)
{
    ScriptEngine engine;
    int polls = 0;
    // Called by the engine from inside run(), on the same thread, so the plain counter needs no
    // lock.
    engine.setPollCallback([&] {
        if (++polls == 3)
            engine.requestAbort();
    });
    zvtest::RecordingHost host;
    const RunResult r = engine.run(QStringLiteral("begin\n  repeat until False;\nend."), host);
    // Exactly three: after the request no further poll takes place, so the flag is acted on before
    // the next one is due.
    EXPECT_EQ(polls, 3);
    ASSERT_EQ(r.status, RunResult::Status::RuntimeFailed);
    EXPECT_EQ(r.runtimeError, QStringLiteral("(2:3): Das Skript wurde abgebrochen"));
}

TEST(RunLimits, DeepRecursionStopsCleanly)
{
    ScriptEngine engine;
    zvtest::RecordingHost host;
    // The call itself stands at column 13 of row 3 and is named in the error. The script has a try
    // around it that would write 'gefangen'; empty output shows that this limit, like the step
    // budget, can't be caught.
    const RunResult r = engine.run(QStringLiteral(
        "function Tief(N: Integer): Integer;\nbegin\n  Result := Tief(N + 1) + 1;\nend;\n"
        "begin\n  try\n    SetBuffer(IntToStr(Tief(0)));\n  except\n    SetBuffer('gefangen');\n  end;\nend."), host);
    ASSERT_EQ(r.status, RunResult::Status::RuntimeFailed);
    EXPECT_EQ(r.runtimeError, QStringLiteral("(3:13): Zu tiefe Rekursion (mehr als 1000 verschachtelte Aufrufe)"));
    EXPECT_TRUE(host.output.isEmpty());
}

TEST(RunLimits, RecursionWithinTheLimitWorks)
{
    ScriptEngine engine;
    zvtest::RecordingHost host;
    // Needs 901 nested calls, for N from 900 down to 0, which stays under the 1000 of the test
    // above. The sum is 900 * 901 / 2 = 405450. The local string gives each call something to set
    // up and release.
    const RunResult r = engine.run(QStringLiteral(
        "function Summe(N: Integer): Integer; var S: String; begin S := IntToStr(N);"
        " if N = 0 then Result := 0 else Result := N + Summe(N - 1); end;\n"
        "begin SetBuffer(IntToStr(Summe(900))); end."), host);
    ASSERT_TRUE(r.ok()) << r.runtimeError.toStdString();
    EXPECT_EQ(host.output, QStringLiteral("405450"));
}

TEST(RunLimits, HugeAllocationsAreRefused)
{
    ScriptEngine engine;
    RunLimits limits;
    // 1048576 characters, low enough for the scripts below to pass it with little memory.
    limits.maxStringLength = 1 << 20;
    engine.setLimits(limits);
    zvtest::RecordingHost host;
    // Some ask for too much at once, others get there in steps. 'xy' doubled 40 times passes the
    // limit by the 20th doubling, with 2097152 characters. StringReplace makes 1000 * 2000 =
    // 2000000. Eleven fields of 100000 make 1100000. In the last one each entry of 500000 is
    // allowed, but Text joins three of them to more than 1500000, so the joined length has to be
    // checked as well.
    for (const char *src : {"var S: String; begin S := StringOfChar('x', 9000000000000); end.",
                            "var A: array of Integer; begin SetLength(A, 9000000000000); end.",
                            "var S: String; I: Integer; begin S := 'xy'; for I := 1 to 40 do S := S + S; end.",
                            "var S: String; begin S := StringReplace(StringOfChar('a', 1000), 'a', StringOfChar('b', 2000), [rfReplaceAll]); end.",
                            "var S: String; begin S := Format('%100000d%100000d%100000d%100000d%100000d%100000d%100000d%100000d%100000d%100000d%100000d', "
                            "[1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11]); end.",
                            "var L: TStringList; I: Integer; S: String; begin L := TStringList.Create; "
                            "for I := 1 to 3 do L.Add(StringOfChar('x', 500000)); S := L.Text; end."}) {
        const RunResult r = engine.run(QString::fromLatin1(src), host);
        ASSERT_EQ(r.status, RunResult::Status::RuntimeFailed) << src;
        // Two wordings are possible, depending on whether a result grew too long or a requested
        // length was refused.
        EXPECT_TRUE(r.runtimeError.contains(QStringLiteral("zu lang")) || r.runtimeError.contains(QStringLiteral("Länge")))
            << r.runtimeError.toStdString();
    }
    // The size of a fixed array is known from its declaration, so this is refused by check()
    // before anything runs.
    EXPECT_TRUE(hasErrors(engine.check(QStringLiteral("var A: array[0..2000000000] of Integer; begin end."))));
}

} // namespace
