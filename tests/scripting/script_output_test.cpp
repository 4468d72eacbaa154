// Small scripts and the text they hand to SetBuffer.
#include "script_test_host.h"

#include <gtest/gtest.h>

using namespace zvpascal;

namespace {

// One script with the text it must produce. The table below is built from these by aggregate
// initialisation, so the field order name, source, expected has to match the order inside each
// row. The members are bare pointers to string literals, which live for the whole program, so
// copying a case into the test parameter is cheap and leaves nothing to free.
struct OutputCase {
    // Serves as the label in failure messages and, with its punctuation replaced, as the suffix of
    // the generated test name. It must therefore stay unique after that replacement, not just as
    // written.
    const char *name;
    // A complete Pascal program, read as UTF-8. Adjacent literals are joined by the C++ compiler
    // without a separator, so each piece needs its own trailing space or punctuation where the
    // script needs one.
    const char *source;
    // Everything the script passes to SetBuffer, joined in call order rather than just the last
    // call. The "string list text" row makes three calls, and its expected ending "10." is "1"
    // from the second call followed by "0." from the third.
    const char *expected;
};

// Needs no set-up of its own: the engine and host are created inside the test body, and the base
// class only supplies GetParam().
class ScriptOutput : public ::testing::TestWithParam<OutputCase>
{
};

// Runs one row of the table from start to end: the script must finish without an error, and only
// then is the collected output compared. Scripts that are meant to fail at run time don't fit here
// and need a test of their own, unless they catch the exception themselves.
TEST_P(ScriptOutput, ProducesExpectedBuffer)
{
    const OutputCase &c = GetParam();
    ScriptEngine engine;
    // A new host for each case matters because output accumulates over SetBuffer calls; a shared
    // one would start with the text of the previous case.
    zvtest::RecordingHost host;
    // Mixes CRLF and LF and leaves the last line without a break. The "string list text" row reads
    // this through GetBuffer and expects three lines, each written back with CRLF, including the
    // last. Changing this text means changing that row as well.
    host.input = QStringLiteral("zeile eins\r\nZeile zwei\nletzte");
    const RunResult r = engine.run(QString::fromUtf8(c.source), host);
    // ASSERT ends the test here, so a script that fails to run reports its own messages instead of
    // a misleading difference in the output.
    ASSERT_TRUE(r.ok()) << c.name << ": " << r.messageLines().join(QLatin1Char('\n')).toStdString();
    // Both sides are compared as UTF-8 bytes, so rows with umlauts depend on the compiler keeping
    // the literals in this source as UTF-8.
    EXPECT_EQ(host.output.toStdString(), std::string(c.expected)) << c.name;
}

const OutputCase kCases[] = {
    {"strings",
     "var S: String; begin S := 'Hallo Welt'; "
     "SetBuffer(Copy(S, 7, 4) + '|' + IntToStr(Pos('l', S)) + '|' + IntToStr(Pos('xyz', S)) + '|' "
     "+ Copy(S, 7) + '|' + IntToStr(Length(S))); end.",
     "Welt|3|0|Welt|10"},
    {"string routines",
     "var S: String; begin S := '  ab  '; "
     "SetBuffer('[' + Trim(S) + '][' + TrimLeft(S) + '][' + TrimRight(S) + ']' + UpperCase('abcä') + LowerCase('ABCÄ') "
     "+ AnsiUpperCase('äöü') + AnsiLowerCase('ÄÖÜ') + StringOfChar('-', 3) + QuotedStr('It''s')); end.",
     "[ab][ab  ][  ab]ABCäabcÄÄÖÜäöü---'It''s'"},
    {"delete insert setlength",
     "var S: String; begin S := 'abcdef'; Delete(S, 2, 3); Insert('XY', S, 2); SetLength(S, 6); "
     "S[6] := '!'; SetBuffer(S); end.",
     "aXYef!"},
    {"string replace",
     "begin SetBuffer(StringReplace('a.b.A', 'a', 'x', []) + ' ' + StringReplace('a.b.A', 'a', 'x', [rfReplaceAll]) "
     "+ ' ' + StringReplace('a.b.A', 'a', 'x', [rfReplaceAll, rfIgnoreCase])); end.",
     "x.b.A x.b.A x.b.x"},
    {"compare text",
     "begin SetBuffer(IntToStr(CompareText('abc', 'ABD')) + IntToStr(CompareText('B', 'a')) "
     "+ BoolToStr(SameText('Hallo', 'HALLO'), True) + BoolToStr('a' < 'b', True)); end.",
     "-11TrueTrue"},
    {"literals",
     "begin SetBuffer('It''s' + #65#$42 + '''' + #13#10); end.",
     "It'sAB'\r\n"},
    {"conversions",
     "begin SetBuffer(IntToStr(StrToInt(' 42')) + ' ' + IntToStr(StrToInt('$ff')) + ' ' + IntToStr(StrToIntDef('x', 7)) "
     "+ ' ' + FloatToStr(StrToFloat('2,5') * 2) + ' ' + FloatToStr(1 / 3) + ' ' + IntToHex(255, 4) + ' ' + IntToHex(-1, 2)); end.",
     "42 255 7 5 0,333333333333333 00FF FFFFFFFF"},
    {"format",
     "begin SetBuffer(Format('%d|%5d|%-5d|%.3d|%x|%s|%6s|%-6s|%.2f|%8.3f|%n|%%|%e', "
     "[42, 42, 42, 7, 255, 'abc', 'abc', 'abc', 3.14159, 2.5, 1234567.891, 12345.678])); end.",
     "42|   42|42   |007|FF|abc|   abc|abc   |3,14|   2,500|1.234.567,89|%|1,23456780000000E+004"},
    {"integer arithmetic",
     "var A: Int64; begin A := 9223372036854775807; "
     "SetBuffer(IntToStr(A + 1) + ' ' + IntToStr(-7 div 2) + ' ' + IntToStr(-7 mod 2) + ' ' + IntToStr(Int64(1) shl 40) "
     "+ ' ' + IntToStr(256 shr 4) + ' ' + IntToStr(6 and 3) + ' ' + IntToStr(6 or 3) + ' ' + IntToStr(6 xor 3) "
     "+ ' ' + IntToStr(Abs(-5)) + ' ' + IntToStr(Sqr(12)) + ' ' + IntToStr(Round(2.5)) + ' ' + IntToStr(Round(3.5)) "
     "+ ' ' + IntToStr(Trunc(-2.7)) + ' ' + FloatToStr(Sqrt(16))); end.",
     "-9223372036854775808 -3 -1 1099511627776 16 2 7 5 5 144 2 4 -2 4"},
    {"ordinals",
     "type TFarbe = (Rot, Gruen, Blau); var F: TFarbe; C: Char; begin F := Succ(Rot); C := 'a'; Inc(C, 2); "
     "SetBuffer(IntToStr(Ord(F)) + IntToStr(Ord(High(TFarbe))) + C + Chr(Ord(Pred('b'))) + IntToStr(Ord(True)) "
     "+ IntToStr(High(Byte)) + BoolToStr(Odd(3), True)); end.",
     "12ca1255True"},
    {"if and boolean logic",
     "var S: String; I: Integer; begin I := 0; "
     "if (I <> 0) and (10 div I > 1) then S := 'x' else S := 'kurz'; "
     "if (I = 0) or (10 div I > 1) then S := S + '+'; "
     "if not (I > 0) xor False then S := S + '!'; SetBuffer(S); end.",
     "kurz+!"},
    {"case with ranges and strings",
     "var S: String; I: Integer; begin for I := 0 to 12 do case I of 0: S := S + 'n'; 1..3, 5: S := S + 'a'; "
     "10: ; else S := S + '.'; end; "
     "case LowerCase('Beta') of 'alpha': S := S + 'A'; 'beta': S := S + 'B'; else S := S + '?'; end; "
     "case 'x' of 'a'..'m': S := S + '1'; 'n'..'z': S := S + '2'; end; SetBuffer(S); end.",
     "naaa.a......B2"},
    {"loops with break and continue",
     "var S: String; I, J: Integer; begin "
     "for I := 1 to 10 do begin if I mod 2 = 0 then Continue; if I > 7 then Break; S := S + IntToStr(I); end; "
     "for I := 3 downto 1 do S := S + IntToStr(I); "
     "J := 0; while J < 3 do begin Inc(J); if J = 2 then Continue; S := S + 'w'; end; "
     "repeat Dec(J); if J = 1 then Break; until J = 0; "
     "for I := 5 to 1 do S := S + 'nie'; "
     "SetBuffer(S + IntToStr(J)); end.",
     "1357321ww1"},
    {"records copy on assignment",
     "type TPunkt = record X, Y: Integer; Name: String; end; "
     "var P, Q: TPunkt; A: array[0..1] of TPunkt; "
     "procedure Setze(var R: TPunkt); begin R.X := 99; end; "
     "function Verschoben(R: TPunkt): TPunkt; begin R.X := R.X + 1; Result := R; end; "
     "begin P.X := 1; P.Y := 2; P.Name := 'p'; Q := P; Q.X := 5; A[1] := Q; A[1].Y := 7; Setze(A[0]); "
     "P := Verschoben(P); "
     "SetBuffer(Format('%d %d %d %d %d %s', [P.X, Q.X, Q.Y, A[1].Y, A[0].X, Q.Name])); end.",
     "2 5 2 7 99 p"},
    {"static and dynamic arrays",
     "var A: array[1..3] of Integer; M: array[0..1, 0..2] of Integer; D, E: array of String; I, J: Integer; S: String; "
     "begin for I := Low(A) to High(A) do A[I] := I * 10; "
     "for I := 0 to 1 do for J := 0 to 2 do M[I, J] := I * 3 + J; "
     "SetLength(D, 2); D[0] := 'a'; D[1] := 'b'; E := D; E[0] := 'z'; SetLength(D, 3); D[2] := 'c'; "
     "S := IntToStr(A[2]) + IntToStr(M[1][2]) + IntToStr(M[1, 0]) + D[0] + D[1] + D[2] + IntToStr(Length(D)) "
     "+ IntToStr(High(D)) + IntToStr(Length(A)); SetBuffer(S); end.",
     "2053zbc323"},
    {"sets",
     "type TTag = (Mo, Di, Mi, Don); var T: set of TTag; C: set of Char; S: String; "
     "begin T := [Mo, Mi]; T := T + [Don] - [Mo]; C := ['a'..'c', 'x']; "
     "if Mi in T then S := S + '1'; if not (Mo in T) then S := S + '2'; if 'b' in C then S := S + '3'; "
     "if [Mi] <= T then S := S + '4'; if T * [Di, Don] = [Don] then S := S + '5'; SetBuffer(S); end.",
     "12345"},
    {"routines: var, const, default, forward, nested, recursion, Exit",
     "function Fak(N: Integer): Integer; begin if N <= 1 then Exit(1); Result := N * Fak(N - 1); end; "
     "procedure Tausche(var A, B: String); var T: String; begin T := A; A := B; B := T; end; "
     "function Rand(const S: String; Zeichen: Char = '*'): String; begin Rand := Zeichen + S + Zeichen; end; "
     "function Gerade(N: Integer): Boolean; forward; "
     "function Ungerade(N: Integer): Boolean; begin if N = 0 then Result := False else Result := Gerade(N - 1); end; "
     "function Gerade(N: Integer): Boolean; begin if N = 0 then Result := True else Result := Ungerade(N - 1); end; "
     "function Aussen(N: Integer): Integer; var Summe: Integer; "
     "  procedure Addiere(K: Integer); begin Summe := Summe + K; end; "
     "begin Summe := 0; Addiere(N); Addiere(N); Result := Summe; end; "
     "var X, Y: String; begin X := 'x'; Y := 'y'; Tausche(X, Y); "
     "SetBuffer(IntToStr(Fak(10)) + X + Y + Rand('a') + Rand('b', '#') + BoolToStr(Gerade(10), True) + IntToStr(Aussen(21))); end.",
     "3628800yx*a*#b#True42"},
    {"exceptions",
     "var S: String; I: Integer; "
     "procedure Pruefe(N: Integer); begin if N > 2 then RaiseException(erCustomError, 'zu gross: ' + IntToStr(N)); end; "
     "begin "
     "try Pruefe(5); S := 'nie'; except S := GetExceptionMessage; end; "
     "try try S := S + '|a'; I := 0; I := 1 div I; finally S := S + '|f'; end; except S := S + '|' + GetExceptionMessage; end; "
     "try raise Exception.Create('eigen'); except S := S + '|' + GetExceptionMessage; end; "
     "try try RaiseException('innen'); except raise; end; except S := S + '|' + GetExceptionMessage; end; "
     "SetBuffer(S); end.",
     "zu gross: 5|a|f|Division durch Null|eigen|innen"},
    {"string list basics",
     "var L: TStringList; S: String; I: Integer; begin L := TStringList.Create; try "
     "L.Add('b'); L.Add('a'); I := L.Add('c'); L.Insert(0, 'z'); L.Delete(1); L[0] := L[0] + '!'; L.Strings[1] := 'A'; "
     "S := IntToStr(I) + IntToStr(L.Count) + IntToStr(L.IndexOf('C')) + IntToStr(L.IndexOf('q')) + ':' + L.CommaText; "
     "L.Sort; S := S + ':' + L.CommaText; L.Clear; S := S + IntToStr(L.Count); "
     "finally L.Free; end; SetBuffer(S); end.",
     "232-1:z!,A,c:A,c,z!0"},
    {"string list text",
     "var L: TStringList; begin L := TStringList.Create; L.Text := GetBuffer; L[1] := UpperCase(L[1]); "
     "SetBuffer(IntToStr(L.Count) + L.Text); L.Text := 'a'#13#10; SetBuffer(IntToStr(L.Count)); L.Text := ''; "
     "SetBuffer(IntToStr(L.Count) + L.Text + '.'); L.Free; end.",
     "3zeile eins\r\nZEILE ZWEI\r\nletzte\r\n10."},
    {"string list comma text and sorted",
     "var L: TStringList; S: String; begin L := TStringList.Create; "
     "L.CommaText := 'b, \"x y\",a,\"q\"\"uote\",'; S := IntToStr(L.Count) + L[1] + '|' + L[3] + '|' + L.CommaText; "
     "L.Clear; L.Sorted := True; L.Add('m'); L.Add('B'); L.Add('a'); L.Add('b'); "
     "S := S + '|' + L.CommaText + IntToStr(L.IndexOf('M')); "
     "L.Clear; L.Add(''); S := S + '|' + L.CommaText; L.Free; SetBuffer(S); end.",
     "5x y|q\"uote|b,\"x y\",a,\"q\"\"uote\",|a,B,m2|\"\""},
    {"dates",
     "var D: TDateTime; J, M, T: Integer; begin D := EncodeDate(2024, 3, 1); DecodeDate(D - 1, J, M, T); "
     "SetBuffer(Format('%d-%d-%d ', [J, M, T]) + DateToStr(D) + ' ' + IntToStr(DayOfWeek(D)) + ' ' "
     "+ FormatDateTime('dddd, d. mmmm yyyy', D) + ' ' + FormatDateTime('dd/mm/yy hh:nn', D + 0.5) + ' ' "
     "+ FloatToStr(EncodeDate(1899, 12, 31)) + BoolToStr(Now > D, True) + BoolToStr(Date <= Now, True)); end.",
     "2024-2-29 01.03.2024 6 Freitag, 1. März 2024 01.03.24 12:00 1TrueTrue"},
    {"html tags",
     "begin SetBuffer(DeleteHTMLTags('<p class=\"x\">Hallo <b>Welt</b></p><!-- weg --><script>var a = 1 < 2;</script> 1 < 2')); end.",
     "Hallo Welt 1 < 2"},
    {"identifiers ignore case, comments of all kinds",
     "PROGRAM Demo; uses SysUtils; VAR wert: INTEGER; (* alt *) { neu } // Zeile\n"
     "BEGIN Wert := 3; WERT := wErT * 2; SETBUFFER(inttostr(WERT)); END.",
     "6"},
    {"float arithmetic",
     "var F: Double; I: Integer; begin I := 3; F := I / 2 + 1; F := F * 2 - 0.5; "
     "SetBuffer(FloatToStr(F) + ' ' + FloatToStr(1e20) + ' ' + FloatToStr(0.00001) + ' ' + FloatToStr(Int(-2.5)) "
     "+ ' ' + FloatToStr(Frac(2.25)) + ' ' + FloatToStr(Abs(-1.5)) + ' ' + FloatToStr(Max(1, 2.5)) + ' ' + IntToStr(Min(3, -4))); end.",
     "4,5 1E20 1E-5 -2 0,25 1,5 2,5 -4"},
    {"constants and typed constants",
     "const Anzahl = 3 * 4; Name = 'Ab' + 'c'; Grenze: Integer = Anzahl div 5; Zeichen = #9; "
     "begin SetBuffer(IntToStr(Anzahl) + Name + IntToStr(Grenze) + IntToStr(Ord(Zeichen)) + IntToStr(MaxInt)); end.",
     "12Abc292147483647"},
};

// Registers one test per row, so a new row in the table needs no further code. The lambda turns
// the free-text name into one GoogleTest accepts, which allows only letters, digits and
// underscores and rejects duplicates.
INSTANTIATE_TEST_SUITE_P(Scripts, ScriptOutput, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<OutputCase> &info) {
                             std::string n;
                             // Each rejected character becomes its own underscore, so "ignore
                             // case, comments" turns into "ignore_case__comments" with two in a
                             // row. The cast is needed because isalnum is undefined for negative
                             // char values.
                             for (const char *p = info.param.name; *p; ++p)
                                 n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return n;
                         });

// Pins the layout of the built-in script: its line count, a few exact lines, and CRLF as the only
// kind of line break.
TEST(DefaultScript, HasTwentyFourLinesWithoutFinalBreak)
{
    const QString s = defaultScript();
    // split keeps empty parts, so blank lines count, and a break at the very end would add an
    // empty 25th entry. 24 entries therefore mean 23 breaks.
    const QStringList lines = s.split(QStringLiteral("\r\n"));
    // Has to be an ASSERT, since the fixed indexes below would be out of range on a shorter list.
    ASSERT_EQ(lines.size(), 24);
    EXPECT_EQ(lines.first(), QStringLiteral("var"));
    EXPECT_EQ(lines[9], QStringLiteral("  { Alternativ kann eine Stringliste für die einzelnen Zeilen zur Manipulation verwendet werden }"));
    EXPECT_EQ(lines[21], QStringLiteral("  NewTab;           { Öffnet eine neue Editorlasche und aktiviert sie }"));
    EXPECT_EQ(lines.last(), QStringLiteral("end."));
    EXPECT_FALSE(s.endsWith(QLatin1Char('\n')));
    // Each CRLF contains one LF, so equal counts prove that no LF stands without a CR before it.
    EXPECT_EQ(s.count(QLatin1Char('\n')), s.count(QStringLiteral("\r\n")));
}

// Checks the built-in script unmodified, first through check() alone and then by running it
// against a host that records its calls.
TEST(DefaultScript, CompilesCleanAndCopiesSelectionWithBreakIntoNewTab)
{
    ScriptEngine engine;
    EXPECT_TRUE(engine.check(defaultScript()).empty());
    zvtest::RecordingHost host;
    host.input = QStringLiteral("abc");
    const RunResult r = engine.run(defaultScript(), host);
    ASSERT_TRUE(r.ok()) << r.messageLines().join(QLatin1Char('\n')).toStdString();
    // Compares the whole call log, so order and number of calls both count: the tab has to be
    // opened before the text is set, otherwise the text would not go to the new tab. The input
    // "abc" has no line break, yet the text handed over ends with CRLF.
    EXPECT_EQ(host.calls, QStringList({QStringLiteral("GetBuffer"), QStringLiteral("NewTab"), QStringLiteral("SetBuffer:abc\r\n")}));
}

// Edits the built-in script the way a user would, by taking away the comment braces around its
// optional part, and checks that this part then works.
TEST(DefaultScript, UpperCasesLinesWhenTheLineIsUncommented)
{
    QString script = defaultScript();
    // Removes the two lines holding just a brace, which turns the text between them into code. The
    // search includes the six spaces and the CRLF; if the script's indentation changes, replace
    // finds nothing, the part stays a comment and the comparison below fails.
    script.replace(QStringLiteral("      {\r\n"), QString()).replace(QStringLiteral("      }\r\n"), QString());
    ScriptEngine engine;
    zvtest::RecordingHost host;
    // The umlaut shows that upper-casing goes beyond ASCII, and the single LF without a final
    // break shows that line breaks are normalised: two lines go in, and both come out ending in
    // CRLF.
    host.input = QStringLiteral("äb\ncd");
    ASSERT_TRUE(engine.run(script, host).ok());
    EXPECT_EQ(host.output, QStringLiteral("ÄB\r\nCD\r\n"));
}

// A run-time error does not roll back what the script has already handed to the host.
TEST(ScriptRun, SetBufferCallsBeforeAnErrorStayDone)
{
    ScriptEngine engine;
    zvtest::RecordingHost host;
    const RunResult r = engine.run(QStringLiteral("var I: Integer; begin SetBuffer('x'); I := 0; I := 5 div I; SetBuffer('y'); end."), host);
    // Checks for the run-time status specifically, because a script rejected before it started
    // would also not be ok but would have produced no output.
    EXPECT_EQ(r.status, RunResult::Status::RuntimeFailed);
    EXPECT_EQ(host.output, QStringLiteral("x"));
}

} // namespace
