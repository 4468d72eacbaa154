{ Platzhalter in einer Vorlage durch ein festes Datum ersetzen }
const
  Stand: array[1..3] of Integer = (2026, 12, 15);
var
  D: TDateTime;
  S: String;
begin
  D := EncodeDate(Stand[1], Stand[2], Stand[3]) + EncodeTime(9, 30, 0, 0);
  S := GetBuffer;
  S := StringReplace(S, '{DATUM}', DateToStr(D), [rfReplaceAll]);
  S := StringReplace(S, '{LANG}', FormatDateTime('dddd, d. mmmm yyyy', D), [rfReplaceAll, rfIgnoreCase]);
  S := StringReplace(S, '{ZEIT}', FormatDateTime('hh:nn', D), [rfReplaceAll]);
  S := StringReplace(S, '{FRIST}', DateToStr(IncDay(D, 14)), [rfReplaceAll]);
  SetBuffer('// Erstellt: ' + DateTimeToStr(D) + #13#10 + S);
end.
