// The script library, one row per routine, member or construct: a script
// body and the text it hands to SetBuffer.
#include "script_test_host.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zvpascal;

namespace {

// Builds a complete script from a table row, runs it in a new engine against a recording host and
// compares the collected output with the row's text. script() wraps the row's declarations and
// statements in common variables and two created string lists; the test lends it an empty folder
// through the host's input, which the script reads with GetBuffer. What the script hands to
// SetBuffer comes back in the host's output. caseName turns the row's name into the test's name,
// so a new row in kCases is enough to get a new test. A row passes only if the run ends without an
// error and the text agrees exactly.
struct LibraryCase {
    // Serves twice: it is printed when the row fails, and caseName makes the test name from it.
    // Two names that differ only in blanks or signs would end up as the same test name, which
    // GoogleTest refuses: "Format %s" and "Format *s" would both become "Format__s".
    const char *name;
    // Comes out ahead of the common var section, so it can bring types, constants, routines and
    // variables of its own. Routines placed here can't refer to L, S or the other common
    // variables, which are declared after them; they get their data as arguments. A global name
    // must not repeat a common one, since a second declaration is a compile error: the Byte row
    // uses Z, as B is already a Boolean. Parameters and locals are free in this, so Fmt can have
    // its own F.
    const char *decl; // declarations before the common variables
    // Stands between begin and the closing end. Several SetBuffer calls in one row add up in the
    // output: the Find row sends "True1" and then "False1" and expects "True1False1". Rows that
    // provoke an error catch it in the script and write out its class, its message or a mark,
    // because an uncaught exception would fail the run. L and M start empty, so a row can count on
    // the first Add giving index 0.
    const char *body; // statements; L and M are fresh string lists
    // The whole output, with nothing put between its parts, so numbers run together. In the Seek
    // row the stream holds ten bytes: -3 from the end gives 7, reading two bytes gives "78" and
    // leaves position 9, -5 from there gives 4, and 2 from the beginning gives 2, together
    // "77842". Line breaks made by the lists count too: Text returns CR LF even after an entry
    // that was read with a bare LF.
    const char *expected;
};

// GetBuffer gives a fresh empty folder for the file rows.
QString script(const LibraryCase &c)
{
    // Joins the parts into one program. With a decl of one line the body starts on row 6 of the
    // script, which is where to count from when a message gives a position; an empty decl merely
    // leaves the first row blank. The common variables are declared whether the row uses them or
    // not, so hints about unused ones must not make the run fail. Both parts of the row go through
    // fromUtf8, because the table holds umlauts as UTF-8.
    return QString::fromUtf8(c.decl)
           + QStringLiteral("\nvar L, M: TStringList; S, T: String; I, J: Integer; B: Boolean; D: TDateTime; F: Double;\n"
                            "  V: Variant; Y, Mo, Dd, H, N, Sec, Ms: Word; St, St2: TStream;\n"
                            "begin\n  L := TStringList.Create; M := TStringList.Create;\n")
           + QString::fromUtf8(c.body) + QStringLiteral("\nend.");
}

// Holds no state: what a row needs is created in the test body, so a row can't see the lists or
// files of another and the rows can run in any order or alone. The class gives TEST_P its
// parameter type and the suite its name.
class ScriptLibrary : public ::testing::TestWithParam<LibraryCase>
{
};

// Runs once for each row of kCases. The folder and the host are ready before the run, since a
// script may call GetBuffer in its first statement. The result is checked before the output, so
// that a script that broke off is reported with its own message and not merely as a text that
// differs.
TEST_P(ScriptLibrary, GivesTheExpectedText)
{
    const LibraryCase &c = GetParam();
    // Made anew for the row and deleted with its files when the test ends, also when an ASSERT
    // leaves early. So rows can use fixed names such as l.txt without meeting another row's file,
    // and fehlt.txt is sure to be missing.
    QTemporaryDir dir;
    // If the folder could not be made, path() would be empty, and a row that saves to GetBuffer +
    // '/l.txt' would aim at the root of the file system.
    ASSERT_TRUE(dir.isValid());
    // No limits are set, so the rows run under the engine's defaults. A row that needs long
    // strings or many steps would have to fit within those.
    ScriptEngine engine;
    // Has to live until the comparison at the end, as the output is read after run() has returned.
    zvtest::RecordingHost host;
    // GetBuffer returns this text, which is how a script learns its folder: GetBuffer + '/s.bin'
    // names a file inside it. File rows write and read back within one script. In the fmCreate row
    // five bytes are written and the stream is freed before the file is opened again; the read
    // asks for up to 100 bytes, gets the five there are, and the row ends as "Daten5".
    host.input = dir.path();
    // An exception that the script handles leaves the run successful. In the row that divides 10
    // by I = 0 the handler for EConvertError does not fit, while the next one, for EIntError,
    // does; E.ClassName then gives "EDivByZero", the class that was raised and not the one named
    // in the handler. If no handler fits, the exception goes on to the next try outside, as the
    // row with EListError inside and EConvertError outside shows.
    const RunResult r = engine.run(script(c), host);
    // An ASSERT, because the output of a failed run may stop halfway and comparing it would add
    // nothing. The position in the message refers to the assembled script and not to the row's
    // body.
    ASSERT_TRUE(r.ok()) << c.name << ": " << r.messageLines().join(QLatin1Char('\n')).toStdString();
    // toStdString() gives UTF-8, the form the table is in, so umlauts compare correctly. Stream
    // sizes count those bytes as well: 'Grüße' takes 7 and the added '!' makes 8, while x and ü
    // saved as two lines take 1 + 2 + 2 + 2 = 7, with two bytes for each line break.
    EXPECT_EQ(host.output.toStdString(), std::string(c.expected)) << c.name;
}

// Output follows German habits: decimal comma, dots between thousands, day before month.
// StrToFloat takes either decimal sign, so ' 2,5 ' and '1.25' add up to 3,75. Integers wrap to
// their width: 70000 in a Word leaves 70000 - 65536 = 4464, and 65536 * 65536 leaves 0 in an
// Integer. Round takes a half to the even neighbour: 2.5 gives 2, 3.5 gives 4. Without
// StrictDelimiter a blank splits too, so 'a;b c;d' makes four entries. Assigning '' through Values
// deletes an existing name and adds no new one.
const LibraryCase kCases[] = {
    // ---- TStrings / TStringList ----
    {"Add", "", "I := L.Add('a'); J := L.Add('b'); SetBuffer(IntToStr(I) + IntToStr(J) + L[1]);", "01b"},
    {"Insert", "", "L.Add('a'); L.Add('c'); L.Insert(1, 'b'); L.Insert(3, 'd'); SetBuffer(L.CommaText);", "a,b,c,d"},
    {"Delete", "", "L.CommaText := 'a,b,c'; L.Delete(1); SetBuffer(L.CommaText);", "a,c"},
    {"Clear", "", "L.CommaText := 'a,b'; L.Clear; SetBuffer(IntToStr(L.Count) + '|' + L.Text);", "0|"},
    {"Count", "", "L.Text := 'x'#13#10'y'#10'z'; SetBuffer(IntToStr(L.Count));", "3"},
    {"Strings", "", "L.Add('a'); L.Strings[0] := 'b'; L[0] := L.Strings[0] + 'c'; SetBuffer(L[0]);", "bc"},
    {"Text", "", "L.Text := 'eins'#10'zwei'#13#10; SetBuffer(L.Text);", "eins\r\nzwei\r\n"},
    {"IndexOf", "", "L.CommaText := 'Apfel,Birne'; SetBuffer(IntToStr(L.IndexOf('BIRNE')) + IntToStr(L.IndexOf('Kiwi')));", "1-1"},
    {"Values", "", "L.Add('a=1'); L.Values['b'] := '2'; L.Values['a'] := 'x'; L.Values['c'] := ''; "
                   "SetBuffer(L.Values['A'] + L.Values['b'] + '[' + L.Values['fehlt'] + ']' + L.CommaText);", "x2[]a=x,b=2"},
    {"Values empty deletes", "", "L.CommaText := 'a=1,b=2'; L.Values['a'] := ''; SetBuffer(L.CommaText);", "b=2"},
    {"Names", "", "L.CommaText := 'k=v,ohne,=leer'; SetBuffer(L.Names[0] + '|' + L.Names[1] + '|' + L.Names[2]);", "k||"},
    {"ValueFromIndex", "", "L.CommaText := 'k=v=w,ohne'; L.ValueFromIndex[1] := 'x'; "
                           "SetBuffer(L.ValueFromIndex[0] + '|' + L[1]);", "v=w|=x"},
    {"IndexOfName", "", "L.CommaText := 'a=1,B=2'; SetBuffer(IntToStr(L.IndexOfName('b')) + IntToStr(L.IndexOfName('c')));", "1-1"},
    {"Delimiter", "", "L.Delimiter := ';'; L.DelimitedText := 'a;b c;d'; SetBuffer(IntToStr(L.Count) + L.Delimiter);", "4;"},
    {"DelimitedText", "", "L.Delimiter := ';'; L.Add('a b'); L.Add('c\"d'); L.Add('e'); SetBuffer(L.DelimitedText);",
     "\"a b\";\"c\"\"d\";e"},
    {"StrictDelimiter", "", "L.Delimiter := ';'; L.StrictDelimiter := True; L.DelimitedText := ' a b;\"c;d\";'; "
                            "SetBuffer(IntToStr(L.Count) + '[' + L[0] + '][' + L[1] + '][' + L[2] + ']' + L.DelimitedText);",
     "3[ a b][c;d][] a b;\"c;d\";"},
    {"CommaText", "", "L.CommaText := 'a, \"b c\" ,d'; SetBuffer(IntToStr(L.Count) + L[1] + '|' + L.CommaText);", "3b c|a,\"b c\",d"},
    {"QuoteChar", "", "L.QuoteChar := ''''; L.DelimitedText := '''x y'',z'; L.Add('p q'); SetBuffer(L[0] + '|' + L.DelimitedText);",
     "x y|'x y',z,'p q'"},
    {"Duplicates dupIgnore", "", "L.Sorted := True; L.Duplicates := dupIgnore; L.Add('b'); I := L.Add('B'); L.Add('a'); "
                                 "SetBuffer(IntToStr(I) + L.CommaText);", "0a,b"},
    {"Duplicates dupAccept", "", "L.Sorted := True; L.Duplicates := dupAccept; L.Add('b'); L.Add('b'); L.Add('a'); SetBuffer(L.CommaText);",
     "a,b,b"},
    {"Duplicates dupError", "", "L.Sorted := True; L.Duplicates := dupError; L.Add('b'); "
                                "try L.Add('b'); except on E: EStringListError do SetBuffer(E.ClassName); end;",
     "EStringListError"},
    {"Duplicates only when Sorted", "", "L.Duplicates := dupError; L.Add('b'); L.Add('b'); SetBuffer(IntToStr(L.Count));", "2"},
    {"Sorted", "", "L.CommaText := 'c,a,b'; L.Sorted := True; L.Add('ab'); "
                   "try L[0] := 'z'; except on E: Exception do S := E.Message; end; SetBuffer(L.CommaText + '|' + S);",
     "a,ab,b,c|Operation in einer sortierten Liste nicht erlaubt"},
    {"CaseSensitive", "", "L.CommaText := 'Abc,abc'; B := L.IndexOf('abc') = 0; L.CaseSensitive := True; "
                          "SetBuffer(BoolToStr(B, True) + IntToStr(L.IndexOf('abc')) + IntToStr(L.IndexOf('ABC')));", "True1-1"},
    {"Find", "", "L.CommaText := 'd,b,c'; L.Sorted := True; B := L.Find('C', I); SetBuffer(BoolToStr(B, True) + IntToStr(I)); "
                 "B := L.Find('bb', I); SetBuffer(BoolToStr(B, True) + IntToStr(I));", "True1False1"},
    {"Move", "", "L.CommaText := 'a,b,c,d'; L.Move(0, 2); SetBuffer(L.CommaText);", "b,c,a,d"},
    {"Exchange", "", "L.CommaText := 'a,b,c'; L.Exchange(0, 2); SetBuffer(L.CommaText);", "c,b,a"},
    {"AddStrings", "", "L.CommaText := 'a'; M.CommaText := 'b,c'; L.AddStrings(M); L.AddStrings(L); SetBuffer(L.CommaText);",
     "a,b,c,a,b,c"},
    {"Assign", "", "L.CommaText := 'a'; M.CommaText := 'b,c'; M.Delimiter := ';'; L.Assign(M); M.Clear; "
                   "SetBuffer(L.DelimitedText);", "b;c"},
    {"Objects", "", "L.AddObject('a', M); L.Add('b'); L.Objects[1] := L; L.Sort; "
                    "SetBuffer(BoolToStr(L.Objects[0] = M, True) + TStringList(L.Objects[1]).CommaText + L.Objects[0].ClassName);",
     "Truea,bTStringList"},
    {"Objects follow sorting", "", "L.AddObject('b', M); L.AddObject('a', nil); L.Sorted := True; "
                                   "SetBuffer(BoolToStr(Assigned(L.Objects[0]), True) + BoolToStr(L.Objects[1] = M, True));",
     "FalseTrue"},
    {"Objects as counters", "", "L.CommaText := 'b,a,b,c,b,a'; M.Sorted := True; "
                                "for I := 0 to L.Count - 1 do begin J := M.IndexOf(L[I]); "
                                "if J < 0 then M.AddObject(L[I], TObject(1)) "
                                "else M.Objects[J] := TObject(Integer(M.Objects[J]) + 1); end; "
                                "for I := 0 to M.Count - 1 do S := S + M[I] + '=' + IntToStr(Integer(M.Objects[I])) + ' '; "
                                "SetBuffer(S);", "a=2 b=3 c=1 "},
    {"TObject of a number", "", "L.AddObject('x', TObject(0)); L.AddObject('y', TObject(7)); "
                                "SetBuffer(BoolToStr(Assigned(L.Objects[0]), True) + BoolToStr(L.Objects[0] = nil, True) "
                                "+ BoolToStr(Assigned(L.Objects[1]), True) + BoolToStr(L.Objects[1] = TObject(7), True) "
                                "+ BoolToStr(L.Objects[1] = TObject(8), True) + IntToStr(Integer(nil)) "
                                "+ IntToStr(Integer(TObject(-3))));",
     "FalseTrueTrueTrueFalse0-3"},
    {"A number used as an object", "", "try TStringList(TObject(5)).Add('x'); except on E: Exception do "
                                       "SetBuffer(E.ClassName + ': ' + E.Message); end;",
     "EAccessViolation: Zugriff auf die Zahl 5 als Objekt"},
    {"BeginUpdate EndUpdate", "", "L.BeginUpdate; try L.Add('a'); finally L.EndUpdate; end; L.EndUpdate; SetBuffer(L.Text);", "a\r\n"},
    {"LoadFromFile SaveToFile", "", "L.Text := 'Zeile ä'#10'zwei'; L.SaveToFile(GetBuffer + '/l.txt'); M.LoadFromFile(GetBuffer + '/l.txt'); "
                                    "SetBuffer(IntToStr(M.Count) + M[0]);", "2Zeile ä"},
    {"LoadFromFile missing file", "", "try L.LoadFromFile(GetBuffer + '/fehlt.txt'); except on E: EFOpenError do "
                                      "SetBuffer(E.ClassName + ' ' + BoolToStr(Pos('fehlt.txt', E.Message) > 0, True)); end;",
     "EFOpenError True"},
    {"LoadFromStream SaveToStream", "", "St := TMemoryStream.Create; L.CommaText := 'x,ü'; L.SaveToStream(St); "
                                        "St.Position := 0; M.LoadFromStream(St); SetBuffer(IntToStr(St.Size) + M.CommaText);",
     "7x,ü"},
    {"Sort German collation", "", "L.CommaText := 'Zebra,äpfel,Apfel,apfel,Öl,ober'; L.Sort; SetBuffer(L.CommaText);",
     "Apfel,apfel,äpfel,ober,Öl,Zebra"},
    {"Sort case-sensitive", "", "L.CaseSensitive := True; L.CommaText := 'b,B,a,A'; L.Sort; SetBuffer(L.CommaText);", "a,A,b,B"},
    {"Free", "", "L.Free; try L.Add('x'); except on E: Exception do SetBuffer(E.ClassName + ': ' + E.Message); end;",
     "EAccessViolation: Zugriff auf ein bereits freigegebenes Objekt"},

    // ---- streams ----
    {"TStream Write Read", "", "St := TMemoryStream.Create; I := St.Write('abcdef', 4); St.Position := 1; J := St.Read(S, 10); "
                               "SetBuffer(IntToStr(I) + IntToStr(J) + S);", "43bcd"},
    {"TStream Read into S[1]", "", "St := TStringStream.Create('xyz'); S := '12345'; St.Read(S[2], 2); SetBuffer(S);", "1xy45"},
    {"TStream Seek", "", "St := TStringStream.Create('0123456789'); I := St.Seek(-3, soFromEnd); St.Read(S, 2); "
                         "J := St.Seek(-5, soFromCurrent); SetBuffer(IntToStr(I) + S + IntToStr(J) + IntToStr(St.Seek(2, soFromBeginning)));",
     "77842"},
    {"TStream Position Size", "", "St := TMemoryStream.Create; St.Write('abc', 3); I := St.Position; St.Size := 1; "
                                  "SetBuffer(IntToStr(I) + IntToStr(St.Size) + IntToStr(St.Position));", "311"},
    {"TStream CopyFrom", "", "St := TStringStream.Create('Hallo'); St2 := TStringStream.Create(''); I := St2.CopyFrom(St, 0); "
                             "St.Position := 1; St2.CopyFrom(St, 2); SetBuffer(IntToStr(I) + TStringStream(St2).DataString);",
     "5Halloal"},
    {"TFileStream fmCreate fmOpenRead", "", "S := GetBuffer + '/s.bin'; St := TFileStream.Create(S, fmCreate); St.Write('Daten', 5); St.Free; "
                                            "St := TFileStream.Create(S, fmOpenRead or fmShareDenyWrite); St.Read(T, 100); "
                                            "SetBuffer(T + IntToStr(St.Size)); St.Free;", "Daten5"},
    {"TFileStream fmOpenWrite", "", "S := GetBuffer + '/w.bin'; St := TFileStream.Create(S, fmCreate); St.Write('abcdef', 6); St.Free; "
                                    "St := TFileStream.Create(S, fmOpenWrite or fmShareExclusive); St.Position := 2; St.Write('XY', 2); St.Free; "
                                    "L.LoadFromFile(S); SetBuffer(L[0]);", "abXYef"},
    {"TFileStream fmOpenReadWrite", "", "S := GetBuffer + '/rw.bin'; St := TFileStream.Create(S, fmCreate or fmShareDenyNone); St.Write('123', 3); St.Free; "
                                        "St := TFileStream.Create(S, fmOpenReadWrite); St.Seek(0, soFromEnd); St.Write('4', 1); "
                                        "St.Position := 0; St.Read(T, 10); St.Free; SetBuffer(T);", "1234"},
    {"TFileStream error", "", "try St := TFileStream.Create(GetBuffer + '/gibtsnicht/x', fmOpenRead); "
                              "except on E: EFOpenError do SetBuffer(E.ClassName + ' ' + BoolToStr(Pos('kann nicht geöffnet werden', E.Message) > 0, True)); end; "
                              "try St := TFileStream.Create(GetBuffer + '/gibtsnicht/x', fmCreate); "
                              "except on E: EStreamError do SetBuffer(' ' + E.ClassName); end;",
     "EFOpenError True EFCreateError"},
    {"TMemoryStream", "", "St := TMemoryStream.Create; St.Write('abc', 3); TMemoryStream(St).SaveToFile(GetBuffer + '/m.bin'); "
                          "TMemoryStream(St).Clear; TMemoryStream(St).LoadFromFile(GetBuffer + '/m.bin'); St.Read(S, 3); "
                          "SetBuffer(S + St.ClassName);", "abcTMemoryStream"},
    {"TStringStream DataString", "", "St := TStringStream.Create('Grüße'); St.Seek(0, soFromEnd); TStringStream(St).WriteString('!'); "
                                     "SetBuffer(TStringStream(St).DataString + IntToStr(St.Size));", "Grüße!8"},

    // ---- language ----
    {"with one object", "", "with L do begin Add('a'); Add('b'); Delimiter := '|'; S := DelimitedText; end; SetBuffer(S + IntToStr(L.Count));",
     "a|b2"},
    {"with several objects", "", "with L, M do begin Add('x'); Sorted := True; end; "
                                 "SetBuffer(IntToStr(L.Count) + IntToStr(M.Count) + BoolToStr(M.Sorted, True) + BoolToStr(L.Sorted, True));",
     "01TrueFalse"},
    {"with record", "type TP = record X, Y: Integer; end; var P: TP;",
     "with P do begin X := 3; Y := X * 2; end; SetBuffer(IntToStr(P.X + P.Y));", "9"},
    {"try except on E: Exception", "", "try I := StrToInt('x1'); except on E: Exception do SetBuffer('[' + E.Message + ']'); end;",
     "['x1' ist kein gültiger Integerwert]"},
    {"on chooses the handler by class", "", "try I := 0; I := 10 div I; except on E: EConvertError do SetBuffer('K'); "
                                            "on E: EIntError do SetBuffer(E.ClassName); else SetBuffer('sonst'); end;",
     "EDivByZero"},
    {"except else", "", "try raise Exception.Create('x'); except on EConvertError do SetBuffer('K'); else SetBuffer('sonst'); end;",
     "sonst"},
    {"unhandled class passes on", "", "try try StrToFloat('q'); except on E: EListError do SetBuffer('L'); end; "
                                      "except on E: EConvertError do SetBuffer('außen ' + E.ClassName); end;",
     "außen EConvertError"},
    {"E.Message", "", "try raise Exception.Create('alt'); except on E: Exception do begin E.Message := E.Message + '!'; SetBuffer(E.Message); end; end;",
     "alt!"},
    {"E.ClassName", "", "try raise EConvertError.CreateFmt('%d Fehler', [2]); except on E: Exception do SetBuffer(E.ClassName + ' ' + E.Message); end;",
     "EConvertError 2 Fehler"},
    {"raise re-raises", "", "try try raise EListError.Create('innen'); except raise; end; except on E: EListError do SetBuffer(E.Message); end;",
     "innen"},
    {"raise Exception.Create", "", "try raise Exception.Create('Abbruch'); except SetBuffer(GetExceptionMessage); end;", "Abbruch"},
    {"try finally", "", "try try S := 'a'; raise Exception.Create('x'); finally S := S + 'f'; end; except S := S + 'e'; end; SetBuffer(S);",
     "afe"},
    {"open array argument", "function Join(const A: array of String): String; var K: Integer; begin Result := ''; "
                            "for K := Low(A) to High(A) do Result := Result + A[K] + IntToStr(Length(A)); end;",
     "SetBuffer(Join(['a', 'b']) + Join([]));", "a2b2"},
    {"open array from static array", "function Sum(const A: array of Integer): Integer; var K: Integer; begin Result := 0; "
                                     "for K := 0 to High(A) do Result := Result + A[K]; end; var Z: array[1..3] of Integer;",
     "Z[1] := 1; Z[2] := 2; Z[3] := 4; SetBuffer(IntToStr(Sum(Z)) + IntToStr(Sum([5, 6])));",
     "711"},
    {"array of const argument", "function Fmt(const F: String; const A: array of const): String; begin "
                                "Result := Format(F, A) + IntToStr(Length(A)) + VarToStr(A[1]); end;",
     "SetBuffer(Fmt('%s-%d', ['x', 7]));", "x-727"},
    {"typed constant array", "const Tage: array[1..3] of String = ('Mo', 'Di', 'Mi'); Feld: array[0..1, 0..1] of Integer = ((1, 2), (3, 4));",
     "SetBuffer(Tage[2] + IntToStr(Feld[1, 0]) + IntToStr(High(Tage)));", "Di33"},
    {"sets with in", "type TFarbe = (Rot, Gruen, Blau); const Warm = [Rot];",
     "SetBuffer(BoolToStr(Rot in Warm, True) + BoolToStr('x' in ['a'..'z'], True) + BoolToStr(5 in [1, 3], True));", "TrueTrueFalse"},
    {"Include", "type TFarbe = (Rot, Gruen, Blau); var Menge: set of TFarbe;",
     "Include(Menge, Blau); Include(Menge, Rot); SetBuffer(BoolToStr(Blau in Menge, True) + BoolToStr(Gruen in Menge, True));", "TrueFalse"},
    {"Exclude", "var Zeichen: set of Char;", "Zeichen := ['a', 'b']; Exclude(Zeichen, 'a'); Exclude(Zeichen, 'z'); "
                                             "SetBuffer(BoolToStr('a' in Zeichen, True) + BoolToStr('b' in Zeichen, True));", "FalseTrue"},
    {"Variant Integer", "", "V := 41; V := V + 1; I := V; SetBuffer(IntToStr(I) + ' ' + V);", "42 42"},
    {"Variant Double", "", "V := 2.5; F := V * 2; S := V; SetBuffer(FloatToStr(F) + ' ' + S);", "5 2,5"},
    {"Variant String", "", "V := '12'; I := V; V := V + 'x'; SetBuffer(IntToStr(I + 1) + V);", "1312x"},
    {"Variant Boolean", "", "V := True; B := V; S := V; I := V; SetBuffer(BoolToStr(B, True) + S + IntToStr(I));", "TrueTrue-1"},
    {"Variant comparison", "", "V := '10'; SetBuffer(BoolToStr(V = 10, True) + BoolToStr(V > 9, True));", "TrueTrue"},
    {"Variant bad conversion", "", "V := 'abc'; try I := V; except on E: EVariantError do SetBuffer(E.Message); end;",
     "Variant des Typs (String) kann nicht in den Typ (Integer) umgewandelt werden"},

    // ---- SysUtils ----
    {"Format %d %u %x", "", "SetBuffer(Format('%d|%5d|%-4d|%.3d|%u|%x|%.4x|%X', [-5, 42, 7, 9, -1, 255, 26, -1]));",
     "-5|   42|7   |009|4294967295|FF|001A|FFFFFFFF"},
    {"Format %s", "", "SetBuffer(Format('[%s][%5s][%-5s][%.2s]', ['ab', 'ab', 'ab', 'abc']));", "[ab][   ab][ab   ][ab]"},
    {"Format %f %e %g", "", "SetBuffer(Format('%f|%.1f|%8.3f|%e|%.3e|%g|%g', [3.14159, -2.25, 2.5, 1234.5, 0.000123, 0.5, 1234567.0]));",
     "3,14|-2,3|   2,500|1,23450000000000E+003|1,23E-004|0,5|1234567"},
    {"Format %n %m %p", "", "SetBuffer(Format('%n|%.0n|%m|%p', [1234567.891, 9999.5, 1234.5, 255]));",
     "1.234.567,89|10.000|1.234,50 €|000000FF"},
    {"Format * width and index", "", "SetBuffer(Format('[%*d][%-*s][%3:s]', [4, 7, 3, 'ab']));", "[   7][ab ][ab]"},
    {"FormatFloat", "", "SetBuffer(FormatFloat('#,##0.00', 1234567.891) + '|' + FormatFloat('0.###', 2.5) + '|' + FormatFloat('000', 7) "
                        "+ '|' + FormatFloat('#.##', 0.5) + '|' + FormatFloat('0.00;(0.00);null', -3.456) + '|' + FormatFloat('0.0;-0.0;null', 0) "
                        "+ '|' + FormatFloat('0.00E+00', 12345) + '|' + FormatFloat('\"Summe: \"0.0 €', 9.96));",
     "1.234.567,89|2,5|007|,5|(3,46)|null|1,23E+04|Summe: 10,0 €"},
    {"FloatToStr", "", "SetBuffer(FloatToStr(0.1 + 0.2) + ' ' + FloatToStr(-1.5) + ' ' + FloatToStr(1E20) + ' ' + FloatToStr(100));",
     "0,3 -1,5 1E20 100"},
    {"FloatToStrF", "", "SetBuffer(FloatToStrF(1234.5678, ffFixed, 8, 2) + '|' + FloatToStrF(1234.5678, ffNumber, 8, 1) + '|' "
                        "+ FloatToStrF(1234.5, ffCurrency, 8, 2) + '|' + FloatToStrF(1234.5, ffExponent, 4, 2) + '|' + FloatToStrF(1234.5678, ffGeneral, 5, 0));",
     "1234,57|1.234,6|1.234,50 €|1,235E+03|1234,6"},
    {"StrToFloat", "", "SetBuffer(FloatToStr(StrToFloat(' 2,5 ') + StrToFloat('1.25'))); "
                       "try StrToFloat('x'); except on E: EConvertError do SetBuffer('!'); end;", "3,75!"},
    {"StrToIntDef", "", "SetBuffer(IntToStr(StrToIntDef('12', 0) + StrToIntDef('zwölf', 100) + StrToIntDef('5000000000', 1)));", "113"},
    {"IntToHex", "", "SetBuffer(IntToHex(255, 4) + ' ' + IntToHex(-1, 8) + ' ' + IntToHex(Int64(-1), 16) + ' ' + IntToHex(10, 1));",
     "00FF FFFFFFFF FFFFFFFFFFFFFFFF A"},
    {"BoolToStr", "", "SetBuffer(BoolToStr(True) + BoolToStr(False) + BoolToStr(True, True) + BoolToStr(False, True));", "-10TrueFalse"},
    {"AnsiPos", "", "SetBuffer(IntToStr(AnsiPos('ß', 'Straße')) + IntToStr(AnsiPos('x', 'abc')));", "50"},
    {"AnsiCompareText", "", "SetBuffer(IntToStr(AnsiCompareText('äpfel', 'Birne')) + IntToStr(AnsiCompareText('ABC', 'abc')) "
                            "+ IntToStr(AnsiCompareText('z', 'Ä')));", "-101"},
    {"AnsiSameText", "", "SetBuffer(BoolToStr(AnsiSameText('ÄRGER', 'ärger'), True) + BoolToStr(AnsiSameText('a', 'b'), True));", "TrueFalse"},
    {"CompareText", "", "SetBuffer(IntToStr(CompareText('abc', 'ABD')) + IntToStr(CompareText('b', 'A')) + IntToStr(CompareText('x', 'X')));", "-110"},
    {"SameText", "", "SetBuffer(BoolToStr(SameText('Hallo', 'HALLO'), True) + BoolToStr(SameText('ä', 'Ä'), True));", "TrueFalse"},
    {"LastDelimiter", "", "SetBuffer(IntToStr(LastDelimiter('/\\.', 'c:\\dir/datei.txt')) + IntToStr(LastDelimiter(';', 'abc')));", "130"},
    {"StringReplace", "", "SetBuffer(StringReplace('aXa', 'a', 'b', []) + StringReplace('aXa', 'a', 'b', [rfReplaceAll]) "
                          "+ StringReplace('aXA', 'a', 'b', [rfReplaceAll, rfIgnoreCase]) + StringReplace('aXA', 'x', '-', [rfIgnoreCase]));",
     "bXabXbbXba-A"},
    {"Trim TrimLeft TrimRight", "", "S := #9' a b '#13#10; SetBuffer('[' + Trim(S) + '][' + TrimLeft(S) + '][' + TrimRight(S) + ']');",
     "[a b][a b \r\n][\t a b]"},
    {"QuotedStr", "", "SetBuffer(QuotedStr('It''s') + QuotedStr(''));", "'It''s'''"},
    {"AnsiQuotedStr", "", "SetBuffer(AnsiQuotedStr('Sag \"Hi\"', '\"'));", "\"Sag \"\"Hi\"\"\""},
    {"StringOfChar", "", "SetBuffer(StringOfChar('=', 5) + StringOfChar('x', 0) + '|');", "=====|"},
    {"ExtractFileName", "", "SetBuffer(ExtractFileName('/home/u/a.b.txt') + '|' + ExtractFileName('C:\\Daten\\x.pas') + '|' + ExtractFileName('ohne'));",
     "a.b.txt|x.pas|ohne"},
    {"ExtractFileExt", "", "SetBuffer(ExtractFileExt('/a/b.tar.gz') + '|' + ExtractFileExt('/a.d/name') + '|' + ExtractFileExt('x.'));", ".gz||."},
    {"ExtractFilePath", "", "SetBuffer(ExtractFilePath('/home/u/a.txt') + '|' + ExtractFilePath('a.txt') + '|' + ExtractFilePath('C:\\x\\y.pas'));",
     "/home/u/||C:\\x\\"},
    {"ExtractFileDir", "", "SetBuffer(ExtractFileDir('/home/u/a.txt') + '|' + ExtractFileDir('/a.txt') + '|' + ExtractFileDir('C:\\a.txt'));",
     "/home/u|/|C:\\"},
    {"ChangeFileExt", "", "SetBuffer(ChangeFileExt('/a.d/b.txt', '.bak') + '|' + ChangeFileExt('/a.d/b', '.pas') + '|' + ChangeFileExt('x.txt', ''));",
     "/a.d/b.bak|/a.d/b.pas|x"},
    {"IncludeTrailingPathDelimiter", "", "SetBuffer(IncludeTrailingPathDelimiter('/tmp') + '|' + IncludeTrailingPathDelimiter('/tmp/'));",
     "/tmp/|/tmp/"},
    {"FileExists", "", "L.SaveToFile(GetBuffer + '/da.txt'); SetBuffer(BoolToStr(FileExists(GetBuffer + '/da.txt'), True) "
                       "+ BoolToStr(FileExists(GetBuffer + '/weg.txt'), True) + BoolToStr(FileExists(GetBuffer), True));", "TrueFalseFalse"},
    {"DirectoryExists", "", "SetBuffer(BoolToStr(DirectoryExists(GetBuffer), True) + BoolToStr(DirectoryExists(GetBuffer + '/nein'), True));",
     "TrueFalse"},

    // ---- Math ----
    {"Power", "", "SetBuffer(FloatToStr(Power(2, 10)) + ' ' + FloatToStr(Power(9, 0.5)));", "1024 3"},
    {"Exp Ln", "", "SetBuffer(FloatToStr(Exp(0)) + ' ' + FloatToStr(Ln(Exp(2))) + ' '); try Ln(0); except on E: EInvalidOp do SetBuffer('!'); end;",
     "1 2 !"},
    {"Sin Cos ArcTan", "", "SetBuffer(FloatToStr(Sin(0)) + ' ' + FloatToStr(Cos(0)) + ' ' + FormatFloat('0.0000', ArcTan(1) * 4));", "0 1 3,1416"},
    {"Sqrt", "", "SetBuffer(FloatToStr(Sqrt(2.25)));", "1,5"},
    {"Round", "", "SetBuffer(IntToStr(Round(2.5)) + IntToStr(Round(3.5)) + IntToStr(Round(-2.6)) + IntToStr(Round(1E10)));", "24-310000000000"},
    {"Trunc", "", "SetBuffer(IntToStr(Trunc(2.9)) + IntToStr(Trunc(-2.9)));", "2-2"},
    {"Frac", "", "SetBuffer(FloatToStr(Frac(2.75)) + ' ' + FloatToStr(Frac(-1.5)));", "0,75 -0,5"},
    {"Int", "", "SetBuffer(FloatToStr(Int(2.75)) + ' ' + FloatToStr(Int(-1.5)));", "2 -1"},
    {"Abs", "", "SetBuffer(IntToStr(Abs(-7)) + ' ' + FloatToStr(Abs(-1.25)));", "7 1,25"},
    {"Random", "", "B := True; for I := 1 to 200 do begin J := Random(5); F := Random; B := B and (J >= 0) and (J < 5) and (F >= 0) and (F < 1); end; "
                   "SetBuffer(BoolToStr(B, True) + IntToStr(Random(0)));", "True0"},
    {"Random without Randomize repeats", "", "S := IntToStr(Random(1000000)) + IntToStr(Random(1000000)); SetBuffer(IntToStr(Length(S) div 100));", "0"},
    {"Randomize", "", "Randomize; I := Random(10); SetBuffer(BoolToStr((I >= 0) and (I < 10), True));", "True"},
    {"Max Min", "", "SetBuffer(IntToStr(Max(3, 7)) + IntToStr(Min(3, 7)) + ' ' + FloatToStr(Max(1, 2.5)) + ' ' + FloatToStr(Min(-1.5, 2)));",
     "73 2,5 -1,5"},

    // ---- dates ----
    {"Now Date Time", "", "D := Now; SetBuffer(BoolToStr((Date <= D) and (D - Date < 1) and (Frac(Date) = 0) and (Time >= 0) and (Time < 1), True));",
     "True"},
    {"EncodeDate", "", "D := EncodeDate(2024, 2, 29); SetBuffer(FloatToStr(D) + ' '); try EncodeDate(2023, 2, 29); "
                       "except on E: EConvertError do SetBuffer('!'); end;", "45351 !"},
    {"DecodeDate", "", "DecodeDate(EncodeDate(1999, 12, 31) + 1, Y, Mo, Dd); SetBuffer(Format('%d-%d-%d', [Y, Mo, Dd]));", "2000-1-1"},
    {"EncodeTime", "", "SetBuffer(TimeToStr(EncodeTime(13, 5, 9, 0)) + ' ' + FloatToStr(EncodeTime(12, 0, 0, 0)));", "13:05:09 0,5"},
    {"DecodeTime", "", "DecodeTime(EncodeTime(23, 59, 58, 250), H, N, Sec, Ms); SetBuffer(Format('%d:%d:%d.%d', [H, N, Sec, Ms]));", "23:59:58.250"},
    {"StrToDate", "", "SetBuffer(DateToStr(StrToDate('1.2.2026')) + ' ' + DateToStr(StrToDate('24.12.99'))); "
                      "try StrToDate('2026-01-01'); except on E: EConvertError do SetBuffer(' !'); end;", "01.02.2026 24.12.1999 !"},
    {"DateToStr", "", "SetBuffer(DateToStr(EncodeDate(2026, 3, 7)));", "07.03.2026"},
    {"TimeToStr", "", "SetBuffer(TimeToStr(EncodeTime(7, 8, 9, 0)));", "07:08:09"},
    {"DateTimeToStr", "", "SetBuffer(DateTimeToStr(EncodeDate(2026, 3, 7) + EncodeTime(7, 8, 9, 0)) + '|' + DateTimeToStr(EncodeDate(2026, 3, 7)));",
     "07.03.2026 07:08:09|07.03.2026"},
    {"FormatDateTime", "", "SetBuffer(FormatDateTime('dddd, d. mmmm yyyy hh:nn', EncodeDate(2026, 12, 15) + EncodeTime(9, 5, 0, 0)) "
                           "+ '|' + FormatDateTime('ddd dd.mm.yy', EncodeDate(2026, 3, 1)));",
     "Dienstag, 15. Dezember 2026 09:05|So 01.03.26"},
    {"IsLeapYear", "", "SetBuffer(BoolToStr(IsLeapYear(2024), True) + BoolToStr(IsLeapYear(1900), True) + BoolToStr(IsLeapYear(2000), True));",
     "TrueFalseTrue"},
    {"IncMonth", "", "SetBuffer(DateToStr(IncMonth(EncodeDate(2026, 1, 31))) + ' ' + DateToStr(IncMonth(EncodeDate(2026, 3, 15), -3)));",
     "28.02.2026 15.12.2025"},
    {"IncDay", "", "SetBuffer(DateToStr(IncDay(EncodeDate(2026, 12, 31))) + ' ' + DateToStr(IncDay(EncodeDate(2026, 3, 1), -1)));",
     "01.01.2027 28.02.2026"},
    {"DaysBetween", "", "SetBuffer(IntToStr(DaysBetween(EncodeDate(2026, 1, 1), EncodeDate(2026, 12, 31))) + ' ' "
                        "+ IntToStr(DaysBetween(EncodeDate(2026, 1, 2), EncodeDate(2026, 1, 1) + EncodeTime(12, 0, 0, 0))));", "364 0"},
    {"DayOfWeek", "", "SetBuffer(IntToStr(DayOfWeek(EncodeDate(2026, 12, 13))) + IntToStr(DayOfWeek(EncodeDate(2026, 12, 19))));", "17"},

    // ---- numbers ----
    {"Integer wraps at 32 bits", "", "I := High(Integer); Inc(I); J := 2147483647; J := J + 1; SetBuffer(IntToStr(High(Integer)) + ' ' + IntToStr(I) + ' ' + IntToStr(J));",
     "2147483647 -2147483648 -2147483648"},
    {"Integer multiplication wraps", "", "I := 65536; I := I * I + 5; SetBuffer(IntToStr(I) + ' ' + IntToStr(MaxInt));", "5 2147483647"},
    {"Cardinal wraps", "var C: Cardinal;", "C := 0; Dec(C); SetBuffer(IntToStr(C) + ' ' + IntToStr(High(Cardinal))); C := C + 2; SetBuffer(' ' + IntToStr(C));",
     "4294967295 4294967295 1"},
    {"Int64 is 64 bits", "var G: Int64;", "G := High(Integer); G := G + 1; SetBuffer(IntToStr(G) + ' ' + IntToStr(High(Int64)) + ' ' + IntToStr(G * G));",
     "2147483648 9223372036854775807 4611686018427387904"},
    {"Byte holds 0..255", "var Z: Byte;", "Z := 255; Inc(Z); SetBuffer(IntToStr(Z)); Z := 250; Z := Z + 10; SetBuffer(' ' + IntToStr(Z) + ' ' + IntToStr(High(Byte)));",
     "0 4 255"},
    {"Word holds 0..65535", "var W: Word;", "W := 0; Dec(W); SetBuffer(IntToStr(W)); W := 70000; SetBuffer(' ' + IntToStr(W));", "65535 4464"},
    {"AnsiUpperCase keeps the length", "", "SetBuffer(AnsiUpperCase('straße äöü') + IntToStr(Length(AnsiUpperCase('ß'))));", "STRAßE ÄÖÜ1"},
    {"AnsiLowerCase", "", "SetBuffer(AnsiLowerCase('ÄÖÜ ABC'));", "äöü abc"},
    {"UpperCase ASCII only", "", "SetBuffer(UpperCase('abc äöü ß'));", "ABC äöü ß"},
    {"LowerCase ASCII only", "", "SetBuffer(LowerCase('ABC ÄÖÜ'));", "abc ÄÖÜ"},
};

std::string caseName(const ::testing::TestParamInfo<LibraryCase> &info)
{
    std::string n;
    // GoogleTest takes letters, digits and underscores in such a name, so blanks, dots and signs
    // turn into underscores: "E.Message" becomes "E_Message" and "Format %d %u %x" becomes
    // "Format__d__u__x". isalnum is undefined for negative values other than EOF, and a plain char
    // can be negative, hence the cast.
    for (const char *c = info.param.name; *c; ++c)
        n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    // Nothing is added to make the result unique or to fill an empty one; the names in kCases have
    // to see to both.
    return n;
}

// Has to come after kCases and caseName, which it uses. ValuesIn copies the rows, but the pointers
// in them still refer to string literals, which last as long as the program; a row must not point
// to a buffer that goes away. The first row's full name is
// Names/ScriptLibrary.GivesTheExpectedText/Add.
INSTANTIATE_TEST_SUITE_P(Names, ScriptLibrary, ::testing::ValuesIn(kCases), caseName);

} // namespace
