{ Einen CSV-Block mit Semikolon umstellen: Nachname zuerst, Beträge mit
  zwei Nachkommastellen, Ausgabe mit Komma als Trenner }
var
  Lines, Fields, Output: TStringList;
  I: Integer;
begin
  Lines := TStringList.Create;
  Fields := TStringList.Create;
  Output := TStringList.Create;
  try
    Lines.Text := GetBuffer;
    Fields.Delimiter := ';';
    Fields.StrictDelimiter := True;
    Output.Delimiter := ',';
    for I := 0 to Lines.Count - 1 do
    begin
      if Trim(Lines[I]) = '' then
        Continue;
      Fields.DelimitedText := Lines[I];
      Output.Clear;
      Output.Add(Fields[1]);
      Output.Add(Fields[0]);
      if I = 0 then
        Output.Add(Fields[2])
      else
        Output.Add(FormatFloat('0.00', StrToFloat(Fields[2])));
      Lines[I] := Output.DelimitedText;
    end;
    SetBuffer(Lines.Text);
  finally
    Lines.Free;
    Fields.Free;
    Output.Free;
  end;
end.
